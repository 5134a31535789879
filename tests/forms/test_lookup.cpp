// The lookup of a code edit through a person's hands: F3 and the search button open the shared
// search dialog and the chosen code is checked as a typed one; the exit step shows the name or
// refuses the code with a message, keeping the focus in the edit.

#include <gtest/gtest.h>

#include <string>

#include "forms/C_Lookup.h"
#include "forms/C_PesquisaGlobal5.h"
#include "platform/ui/data/EntryMarks.h"
#include "tests/forms/FormsTest.h"

namespace {

using formstest::FormsTest;
using testsupport::Exec;

const char* const kNaoEncontrado = "Fornecedor não cadastrado!";

class TF_Ficha : public ui::Form {
 public:
  explicit TF_Ficha(rtl::Component* owner) : Form(owner) {
    SetName("F_Ficha");
    E_Codigo = Novo<ui::Edit>("E_Codigo");
    psqCodigo = new ui::SpeedButton(this);
    psqCodigo->SetName("psqCodigo");
    psqCodigo->SetParent(this);
    L_Nome = new ui::Label(this);
    L_Nome->SetName("L_Nome");
    L_Nome->SetParent(this);
    E_Outro = Novo<ui::Edit>("E_Outro");
    Lookup = new forms::TLookup(this, E_Codigo, psqCodigo);
    Lookup->Tabela = "PESQ_FORN";
    Lookup->CampoChave = "CODIGO";
    Lookup->CampoNome = "NOME";
    Lookup->CondicaoExtra = "ATIVO = 1";
    Lookup->MensagemNaoEncontrado = kNaoEncontrado;
    Lookup->Nome = L_Nome;
  }
  ui::Edit* E_Codigo;
  ui::SpeedButton* psqCodigo;
  ui::Label* L_Nome;
  ui::Edit* E_Outro;
  forms::TLookup* Lookup;

 private:
  template <class T>
  T* Novo(const char* nome) {
    auto* c = new T(this);
    c->SetName(nome);
    c->SetParent(this);
    return c;
  }
};

class Lookup : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    Exec(conn, "CREATE TEMP TABLE pesq_forn (codigo varchar(10), nome varchar(60), ativo numeric(1))");
    Exec(conn, "INSERT INTO pesq_forn VALUES ('10', 'ACME', 1), ('20', 'D''AVILA LTDA', 1), ('30', 'VELHO', 0)");
    busca = ui::CreateForm<forms::TF_PesquisaGlobal5>(&app);
    ficha = ui::CreateForm<TF_Ficha>(&app);
    ficha->Lookup->Pesquisa = [this] {
      return busca->Open("SELECT CODIGO, NOME FROM PESQ_FORN WHERE ATIVO = 1", 1, 2, 3, forms::pgWordSearch,
                         "CODIGO");
    };
    ficha->Show();
  }
  void TearDown() override {
    ficha->Free();
    busca->Free();
    FormsTest::TearDown();
  }
  forms::TF_PesquisaGlobal5* busca = nullptr;
  TF_Ficha* ficha = nullptr;
};

TEST_F(Lookup, TheExitStepAcceptsOrRefusesTheTypedCode) {
  struct Caso {
    const char* codigo;
    bool aceito;
    const char* nome;
  } casos[] = {
      {"10", true, "ACME"}, {" 20 ", true, "D'AVILA LTDA"}, {"30", false, ""},  // not active
      {"99", false, ""},    {"1'0", false, ""},                                  // a quote is part of the code
      {"", true, ""},
  };
  for (const Caso& c : casos) {
    ficha->L_Nome->SetCaption("antes");
    user.Focus(*ficha->E_Codigo);
    user.Type(*ficha->E_Codigo, c.codigo);
    if (!c.aceito) presenter.ExpectMessage(ui::MsgDlgType::Warning, kNaoEncontrado);
    user.Key(*ficha->E_Codigo, "Tab");
    EXPECT_EQ(ficha->E_Outro->Focused(), c.aceito) << c.codigo;
    EXPECT_EQ(ficha->E_Codigo->Focused(), !c.aceito) << c.codigo;
    EXPECT_EQ(ficha->L_Nome->Caption(), c.nome) << c.codigo;
    if (!c.aceito) {
      user.Type(*ficha->E_Codigo, "");
      user.Key(*ficha->E_Codigo, "Tab");
    }
  }
}

TEST_F(Lookup, F3SearchesWritesTheCodeAndChecksIt) {
  user.Focus(*ficha->E_Codigo);
  presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
    user.Type(*busca->Word_Search, "d'av");
    user.Key(*busca->Word_Search, "Enter");  // one row: chosen at once
  });
  user.Key(*ficha->E_Codigo, "F3");
  EXPECT_EQ(ficha->E_Codigo->Text(), "20");
  EXPECT_EQ(ficha->L_Nome->Caption(), "D'AVILA LTDA");
  EXPECT_TRUE(ficha->E_Codigo->Focused());
  EXPECT_EQ(ficha->Lookup->NomeAceito().AsString(), "D'AVILA LTDA");
}

TEST_F(Lookup, ACancelledSearchLeavesTheEditAlone) {
  user.Type(*ficha->E_Codigo, "10");
  presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) { user.Key(*busca->DBGrid1, "Esc"); });
  user.Click(*ficha->psqCodigo);
  EXPECT_EQ(ficha->E_Codigo->Text(), "10");
  EXPECT_EQ(ficha->L_Nome->Caption(), "");
  EXPECT_TRUE(ficha->E_Codigo->Focused());
}

TEST_F(Lookup, AChosenCodeThatTheCheckRefusesKeepsTheFocus) {
  // The search lists a code that the check's extra condition does not take.
  ficha->Lookup->Pesquisa = [this] {
    return busca->Open("SELECT CODIGO, NOME FROM PESQ_FORN", 1, 2, 3, forms::pgWordSearch, "CODIGO");
  };
  user.Focus(*ficha->E_Outro);
  presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
    user.Type(*busca->Word_Search, "VELHO");
    user.Key(*busca->Word_Search, "Enter");
  });
  presenter.ExpectMessage(ui::MsgDlgType::Warning, kNaoEncontrado);
  user.Click(*ficha->psqCodigo);
  EXPECT_EQ(ficha->E_Codigo->Text(), "30");
  EXPECT_TRUE(ficha->E_Codigo->Focused());
  EXPECT_TRUE(ficha->Lookup->NomeAceito().IsNull());
}

// A code edit reads its key as the box's kind reads it: "1.250" is the code 1250, a code below 1 is one
// the look-up does not find, told in its words, and what no code can be is refused naming the box.
TEST_F(Lookup, ACodeKeyIsReadAsItsKindReadsIt) {
  Exec(conn, "CREATE TEMP TABLE pesq_num (codigo numeric(6), nome varchar(60), ativo numeric(1))");
  Exec(conn, "INSERT INTO pesq_num VALUES (1250, 'MIL E TANTOS', 1)");
  ficha->Lookup->Tabela = "PESQ_NUM";
  ui::NameEntry(*ficha->E_Codigo, data::EntryMark::Code);
  auto* rotulo = new ui::Label(ficha);
  rotulo->SetParent(ficha);
  rotulo->SetCaption("Fornecedor");
  rotulo->SetFocusControl(ficha->E_Codigo);
  struct Caso {
    const char* codigo;
    const char* nome;       // shown when taken
    ui::MsgDlgType tipo;
    std::string mensagem;   // empty: taken
  } casos[] = {
      {" 1.250 ", "MIL E TANTOS", ui::MsgDlgType::Warning, ""},
      {"1250", "MIL E TANTOS", ui::MsgDlgType::Warning, ""},
      {"0", "", ui::MsgDlgType::Warning, kNaoEncontrado},
      {"-3", "", ui::MsgDlgType::Warning, kNaoEncontrado},
      {"12,5", "", ui::MsgDlgType::Error,
       "'12,5' não é um número inteiro válido: o campo \"Fornecedor\" aceita só números inteiros."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    ficha->L_Nome->SetCaption("antes");
    user.Type(*ficha->E_Codigo, c.codigo);
    if (!c.mensagem.empty()) presenter.ExpectMessage(c.tipo, c.mensagem);
    user.Key(*ficha->E_Codigo, "Tab");
    EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
    EXPECT_EQ(ficha->E_Codigo->Focused(), !c.mensagem.empty());
    if (c.mensagem.empty()) {
      EXPECT_EQ(ficha->L_Nome->Caption(), c.nome);
    }
    user.Type(*ficha->E_Codigo, "");
    user.Key(*ficha->E_Codigo, "Tab");
  }
}

}  // namespace
