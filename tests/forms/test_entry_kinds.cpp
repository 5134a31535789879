// Every box of every stored window knows what it takes: a text box or an editable grid column over a
// number, a code or a check digit has a declared kind, and every one-line box no field backs has a kind
// of its own, plain text named as such.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frame/Colunas.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Editors.h"
#include "platform/ui/NumEdit.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/EntryMarks.h"
#include "platform/ui/data/FieldCaptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/Grid.h"
#include "tests/forms/FormsTest.h"
#include "tests/forms/TodasAsJanelas.h"

namespace {

class EntryKinds : public formstest::FormsTest {
 protected:
  // Whether the column is a number in the table the box's rows go to (in any table when the box's data
  // set writes nowhere), or a check digit kept as text.
  bool WantsAKind(const std::string& column, const std::string& table) {
    const std::string c = rtl::LowerCase(column);
    if (c.rfind("digito_", 0) == 0) return true;
    const std::string where = "table_schema like 'velor%' and column_name = '" + c + "'";
    const std::string inTable = where + " and table_name = '" + rtl::LowerCase(table) + "'";
    const bool known = !table.empty() && testsupport::Scalar(conn, "select count(*) from information_schema.columns where " + inTable) != "0";
    return testsupport::Scalar(conn, "select count(*) from information_schema.columns where " + (known ? inTable : where) +
                            " and data_type in ('numeric', 'integer', 'bigint', 'smallint')") != "0";
  }

  // A window built on its own has no rows to tell its table: a line for the column in any table serves.
  static bool DeclaredInSomeTable(const std::string& column) {
    for (const data::ColumnKind& k : frame::Colunas()) {
      const std::string name = k.column;
      if (rtl::SameText(name.substr(name.find('.') + 1), column)) return true;
    }
    return false;
  }

  // The box a person types one line into: a custom edit that is no memo nor an editor's inner edit,
  // or a compound editor that is no memo, whose inner edit carries its kind.
  static ui::CustomEdit* OneLineBox(rtl::Component* c) {
    if (dynamic_cast<ui::InnerEdit*>(c) || dynamic_cast<ui::CustomMemo*>(c)) return nullptr;
    if (auto* edit = dynamic_cast<ui::CustomEdit*>(c)) return edit;
    if (dynamic_cast<ui::cxDBMemo*>(c)) return nullptr;
    if (auto* editor = dynamic_cast<ui::CustomTextEditor*>(c)) return editor->InnerEdit();
    return nullptr;
  }

  // Whether a text typed over the column reaches it with no kind where its number or code wants one.
  bool LacksAKind(const std::string& column, const std::string& table) {
    return !data::IsDeclared(column, table) && !DeclaredInSomeTable(column) && WantsAKind(column, table);
  }

  // A grid column a person types into: an editable text, button or calculator cell.
  static bool Typed(const ui::cxGridDBColumn& c) {
    const ui::ColumnEditor k = c.Properties().Kind;
    return c.GridView().OptionsData().Editing && c.Options().Editing && !c.Properties().ReadOnly &&
           (k == ui::ColumnEditor::Text || k == ui::ColumnEditor::ButtonEdit || k == ui::ColumnEditor::CalcEdit);
  }

  void GridColumn(const ui::cxGridDBColumn& c, std::vector<std::string>& missing) {
    const data::DataSource* s = c.GridView().DataController().DataSource();
    const std::string& column = c.DataBinding().FieldName();
    if (Typed(c) && !column.empty() && LacksAKind(column, data::TableOf(s ? s->DataSet() : nullptr)))
      missing.push_back(c.GridView().Name() + "." + c.Name() + " (a grid column over " + column + ")");
  }

  void GridColumns(ui::DBGrid& grid, std::vector<std::string>& missing) {
    if (!(grid.Options() & ui::dgEditing) || grid.ReadOnly()) return;
    const data::DataSource* s = grid.DataSource();
    for (int i = 0; i < grid.ColumnCount(); ++i) {
      const ui::DBGridColumn& c = grid.Columns(i);
      if (!c.ReadOnly() && !c.FieldName().empty() && LacksAKind(c.FieldName(), data::TableOf(s ? s->DataSet() : nullptr)))
        missing.push_back(grid.Name() + " (a grid column over " + c.FieldName() + ")");
    }
  }

  // The boxes and grid columns of the window, at any depth, that lack the kind they need.
  void Walk(rtl::Component& owner, std::vector<std::string>& missing) {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
      rtl::Component* c = owner.Components(i);
      ui::CustomEdit* box = OneLineBox(c);
      if (auto* column = dynamic_cast<ui::cxGridDBColumn*>(c)) {
        GridColumn(*column, missing);
      } else if (auto* grid = dynamic_cast<ui::DBGrid*>(c)) {
        GridColumns(*grid, missing);
      } else if (auto* bound = dynamic_cast<ui::DataBound*>(c); bound && box) {
        if (ui::EntryMarkOf(*c) == data::EntryMark::Text &&
            LacksAKind(bound->DataField(), data::TableOf(bound->DataLink().DataSet())))
          missing.push_back(c->Name() + " (" + bound->DataField() + ")");
      } else if (box && !ui::HasEntryKind(*box)) {
        missing.push_back(c->Name() + (dynamic_cast<ui::NumEdit*>(c) ? " (a number box)" : " (a box no field backs)"));
      }
      Walk(*c, missing);
    }
  }
};

// Every box over a code kept in text, in every stored window, refuses a code one character past the
// text's length whole, naming the box, whether typed, keyed one by one or pasted, and the field keeps
// nothing of it. Each box is driven over a row of its own table's column, apart from its window.
TEST_F(EntryKinds, EveryBoxOverACodeKeptInTextRefusesItWholePastItsLength) {
  auto* mesa = new ui::Form(app_.get());
  mesa->SetName("F_Mesa");
  auto* outra = new ui::Edit(mesa);  // where Tab goes from the box
  outra->SetName("E_Outra");
  outra->SetParent(mesa);
  mesa->Show();
  std::set<std::string> alcancadas;
  for (const auto& [nome, cria] : testsupport::TodasAsJanelas()) {
    ui::Form* janela = cria(app_.get());
    std::vector<ui::DBEdit*> caixas;
    std::function<void(rtl::Component&)> junta = [&](rtl::Component& dono) {
      for (int i = 0; i < dono.ComponentCount(); ++i) {
        if (auto* e = dynamic_cast<ui::DBEdit*>(dono.Components(i))) caixas.push_back(e);
        junta(*dono.Components(i));
      }
    };
    junta(*janela);
    for (ui::DBEdit* caixa : caixas) {
      const std::string coluna = caixa->DataField();
      // A dialog built alone has not the rows of the window it serves: the table of a code's line serves.
      std::string tabela = data::TableOf(caixa->DataLink().DataSet());
      for (const data::ColumnKind& k : frame::Colunas()) {
        const std::string nome = k.column;
        const size_t ponto = nome.find('.');
        if (tabela.empty() && k.kind == data::EntryMark::TextCode && ponto != std::string::npos &&
            rtl::SameText(nome.substr(ponto + 1), coluna))
          tabela = nome.substr(0, ponto);
      }
      if (coluna.empty() || data::DeclaredKind(coluna, tabela) != data::EntryMark::TextCode) continue;
      SCOPED_TRACE(std::string(nome) + "." + caixa->Name() + " (" + tabela + "." + coluna + ")");
      const int tamanho = std::stoi(testsupport::Scalar(
          conn, "select character_maximum_length from information_schema.columns where table_schema like 'velor%' "
                "and table_name = '" + rtl::LowerCase(tabela) + "' and column_name = '" + rtl::LowerCase(coluna) +
                    "'"));
      const std::string rotulo = ui::CaptionOfControl(*caixa);
      EXPECT_NE(rotulo, "") << "a box the clerk can tell";
      auto* linha = new data::MemDataSet(janela);
      linha->AddColumn(coluna, data::FieldType::String, tamanho);
      auto* grava = new data::UpdateSQL(janela);
      grava->ModifySQL().Add("update velor." + tabela + " set " + coluna + " = :" + coluna);
      linha->SetUpdateObject(grava);
      auto* fonte = new data::DataSource(janela);
      fonte->SetDataSet(linha);
      linha->Open();
      linha->Append();
      caixa->SetDataSource(fonte);
      EXPECT_EQ(ui::EntryMarkOf(*caixa), data::EntryMark::TextCode) << "the window marks it otherwise";
      caixa->SetParent(mesa);
      auto* etiqueta = new ui::Label(mesa);  // the box's label as its window shows it
      etiqueta->SetParent(mesa);
      etiqueta->SetCaption(rotulo);
      etiqueta->SetFocusControl(caixa);
      caixa->SetVisible(true);
      caixa->SetEnabled(true);
      const std::string longo(static_cast<size_t>(tamanho) + 1, '7');
      const std::string recusa = "Texto longo demais para o campo \"" + rotulo + "\": ele aceita até " +
                                 std::to_string(tamanho) + " caracteres.";
      const std::pair<const char*, std::function<void()>> vias[] = {
          {"typed", [&] { user.Type(*caixa, longo); }},
          {"keyed", [&] {
             user.Type(*caixa, "");
             user.TypeKeys(*caixa, longo);
           }},
          {"pasted", [&] {
             user.Type(*caixa, "");
             ui::Clipboard().SetAsText(" " + longo + " ");
             caixa->PasteFromClipboard();
           }},
      };
      for (const auto& [via, entra] : vias) {
        SCOPED_TRACE(via);
        std::string visto;
        presenter.OnMessage = [&](const ui::MessageRequest& r) -> std::optional<ui::ModalResult> {
          visto = r.Text;
          return ui::mrOk;
        };
        entra();
        EXPECT_EQ(caixa->Text(), longo) << "the box cuts nothing";
        user.Key(*caixa, "Tab");
        presenter.OnMessage = nullptr;
        EXPECT_EQ(visto, recusa);
        EXPECT_EQ(mesa->ActiveControl(), caixa) << "the clerk stays on the box";
        EXPECT_EQ(linha->FieldByName(coluna).AsString(), "") << "nothing of it is kept";
        caixa->SetText("");
        caixa->DataLink().Reset();
      }
      user.Type(*caixa, " " + longo.substr(1) + " ");
      user.Key(*caixa, "Tab");
      EXPECT_EQ(linha->FieldByName(coluna).AsString(), longo.substr(1)) << "a code of the text's length is taken";
      delete etiqueta;
      caixa->SetParent(nullptr);
      caixa->SetDataSource(nullptr);
      alcancadas.insert(tabela + "." + coluna);
    }
    janela->Free();
  }
  mesa->Free();
  for (const char* coluna : {"TITULO_PAGAR_MODALIDADE.RENAVAM", "TITULO_PAGAR_MODALIDADE.PLACA",
                             "TITULO_PAGAR_MODALIDADE.UNIDADE_FEDERATIVA",
                             "TITULO_PAGAR_MODALIDADE.NUMERO_REFERENCIA_TRIBUTO",
                             "TITULO_PAGAR_MODALIDADE.INSCRICAO_ESTADUAL",
                             "PARAMETRO_PAGAMENTO_ELETRONICO.CODIGO_ESPECIE_MOVIMENTO",
                             "PARAMETRO_PAGAMENTO_INSS.CODIGO"})
    EXPECT_TRUE(alcancadas.count(coluna)) << coluna << ": no box over it was driven";
}

// The look-up boxes of each window: those whose look-up tells a code it does not find in its own
// words (or leaves it to the save's), and those that only show the name of the code found, as their
// windows give them.
struct Consultas {
  const char* janela;
  const char* comMensagem;
  const char* semMensagem;
};
constexpr Consultas kConsultas[] = {
    {"TF_Parametro_Pagamento_Eletronico", "edt_OcorrenciaDesconto edt_OcorrenciaAcrescimo", ""},
    {"TF_Parametro_Pagamento_Eletronico_Detalhe_Banco", "", "DBEdit2 DBEdit5 DBEdit6"},
    {"TF_Titulo_Pagar_Detalhe", "DBEdit20 DBEdit13 DBEdit2 DBEdit18 edtFavorecido", "DBEdit4 DBEdit10 Edit2"},
    {"TF_BancoCopiaConfigBoleto", "", "NumEdit1"},
    {"TF_Titulo_Pagar_Detalhe_Custo", "DBEdit2 DBEdit3", ""},
    {"TF_Titulo_Pagar_Detalhe_Ocorrencia", "", "DBEdit1"},
    {"TF_Titulo_Pagar_Detalhe_Modalidade",
     "DBEdit2 dbeCodBancoFornBradesco dbtCodBancoFornBradesco DBEdit156 edtBanrisulBancoFornecedor "
     "edtSafraBancoFornecedor edtSofisaBancoFornecedor",
     "DBEdit19 edBanco DBEdit6 DBEdit13 dbeCodBancoForn dbeCodBancoFornReal dbeCodBancoFornUnb dbeCodBancoFornCtb "
     "dbeCodBancoFornItau dbeCodBancoFornSantander DBEdit115 DBEdtCodBancoFornSicoob edtBanrisulBancoFornecedorTT "
     "edtSafraBancoFornecedorTT edtSofisaBancoFornecedorTT dbtCodBancoFornBB dbtCodBancoFornReal dbtCodBancoFornUnb "
     "dbtCodBancoFornCtb dbtCodBancoFornItau dbtCodBancoFornSantander dbtTipoCodBarBB dbtTipoCodBarSantander "
     "dbtTipoCodBarBradesco dbtTipoCodBar dbtTipoCodBarItau dbtTipoCodBarReal dbtTipoCodBarHSBC dbtTipoCodBarUnb "
     "dbtTipoCodBarCtb DBEdTipoCodBarSicoob edtBanrisulTipoCodBarraTT edtSafraTipoCodBarraTT edtSofisaTipoCodBarraTT"},
    {"TF_GerarParcelasContasPagar", "EditEmpresaLocal", ""},
};

std::vector<std::string> Nomes(const char* lista) {
  std::vector<std::string> nomes;
  for (std::string& n : rtl::Split(lista, ' '))
    if (!n.empty()) nomes.push_back(std::move(n));
  return nomes;
}

bool Listada(const char* lista, const std::string& nome) {
  const std::vector<std::string> nomes = Nomes(lista);
  return std::find(nomes.begin(), nomes.end(), nome) != nomes.end();
}

// A look-up box: one a person types a code from 1 into, whose exit step finds the code.
bool Consulta(rtl::Component& c, ui::CustomEdit& box) {
  auto* controle = dynamic_cast<ui::WinControl*>(&c);
  if (!controle || !controle->OnExit) return false;
  if (auto* bound = dynamic_cast<ui::DataBound*>(&c))
    return data::DeclaredKind(bound->DataField(), data::TableOf(bound->DataLink().DataSet())) == data::EntryMark::Code;
  const ui::CustomEdit::EntryName& e = box.Entry();
  return e.kind == static_cast<int>(data::EntryMark::Code) ||
         (!e.column.empty() && data::DeclaredKind(e.column) == data::EntryMark::Code);
}

// Every look-up box of every window is one the table above knows. Where the look-up tells a code it
// does not find, 0 and below reach it as such a code; decimals and letters stay the reader's, naming the
// box. Where it does not, the box refuses what is below 1 in the reader's words, so that no code is
// taken without a word.
TEST_F(EntryKinds, EveryLookUpBoxLeavesZeroAndBelowToItsLookUpWhereItTellsACodeNotFound) {
  for (const auto& [nome, cria] : testsupport::TodasAsJanelas()) {
    const Consultas* conhecidas = nullptr;
    for (const Consultas& k : kConsultas)
      if (std::string(k.janela) == nome) conhecidas = &k;
    ui::Form* janela = cria(app_.get());
    std::vector<std::string> achadas;
    std::function<void(rtl::Component&)> anda = [&](rtl::Component& dono) {
      for (int i = 0; i < dono.ComponentCount(); ++i) {
        rtl::Component* c = dono.Components(i);
        ui::CustomEdit* box = OneLineBox(c);
        if (box && Consulta(*c, *box)) {
          achadas.push_back(c->Name());
          SCOPED_TRACE(std::string(nome) + "." + c->Name());
          const bool comMensagem = conhecidas && Listada(conhecidas->comMensagem, c->Name());
          int digitos = 0;
          const data::EntryMark kind = ui::EntryMarkOf(*c, &digitos);
          auto le = [&](const char* texto) { return data::ReadEntry(data::EntryShape{}, texto, kind, "Caixa"); };
          if (comMensagem) {
            EXPECT_EQ(le(" 0 "), "0");
            EXPECT_EQ(le("-2"), "-2");
            EXPECT_THROW(le("1,5"), rtl::EConvertError);
            EXPECT_THROW(le("A1"), rtl::EConvertError);
          } else if (conhecidas && Listada(conhecidas->semMensagem, c->Name())) {
            EXPECT_THROW(le("0"), rtl::EConvertError);
            EXPECT_THROW(le("-2"), rtl::EConvertError);
          } else {
            ADD_FAILURE() << "a look-up box the table does not know";
          }
        }
        anda(*c);
      }
    };
    anda(*janela);
    janela->Free();
    // And the table names no box the window has not.
    for (const char* lista : {conhecidas ? conhecidas->comMensagem : "", conhecidas ? conhecidas->semMensagem : ""})
      for (const std::string& n : Nomes(lista))
        EXPECT_NE(std::find(achadas.begin(), achadas.end(), n), achadas.end()) << nome << "." << n;
  }
}

TEST_F(EntryKinds, EveryBoxOverANumberACodeOrADigitHasADeclaredKind) {
  for (const auto& [nome, cria] : testsupport::TodasAsJanelas()) {
    ui::Form* janela = cria(app_.get());
    std::vector<std::string> missing;
    Walk(*janela, missing);
    for (const std::string& m : missing) ADD_FAILURE() << nome << ": " << m << " has no declared kind";
    janela->Free();
  }
}

// The walk's own selection leaves no class out: a window made here holds, of each class the walk
// covers, one box that lacks its kind beside one that has it, and the walk names each of the first
// and none of the second. NUMERO_NOTA_FISCAL is a number column no line declares.
TEST_F(EntryKinds, TheWalkNamesABoxOfEachClassThatLacksItsKind) {
  auto* janela = new ui::Form(app_.get());
  janela->SetName("F_Caixas");
  auto* itens = new data::Query(janela);
  auto* fonte = new data::DataSource(janela);
  fonte->SetDataSet(itens);
  auto novo = [&]<class C>(C* c, const char* nome) {
    c->SetName(nome);
    c->SetParent(janela);
    return c;
  };
  auto sobre = [&](const char* nome, const char* coluna) {
    ui::DBEdit* e = novo(new ui::DBEdit(janela), nome);
    e->SetDataSource(fonte);
    e->SetDataField(coluna);
  };
  sobre("E_Nota", "NUMERO_NOTA_FISCAL");
  sobre("E_Banco", "CODIGO_BANCO");
  sobre("E_Nome", "NOME_FORNECEDOR");
  novo(new ui::NumEdit(janela), "N_Solto");
  ui::NameEntry(*novo(new ui::NumEdit(janela), "N_Contagem"), data::EntryMark::Count);
  novo(new ui::Edit(janela), "E_Solto");
  ui::NameEntry(*novo(new ui::Edit(janela), "E_Texto"), data::EntryMark::Text);
  auto* grade = novo(new ui::cxGrid(janela), "cxGrade");
  auto* visao = grade->CreateView<ui::cxGridDBTableView>("cxGradeVisao");
  visao->DataController().SetDataSource(fonte);
  visao->AddColumn("NUMERO_NOTA_FISCAL", "Nota", "cxGradeNota");
  visao->AddColumn("NUMERO_NOTA_FISCAL", "Nota lida", "cxGradeNotaLida").Properties().ReadOnly = true;
  visao->AddColumn("CODIGO_BANCO", "Banco", "cxGradeBanco");
  auto* dbgrid = novo(new ui::DBGrid(janela), "DBGrade");
  dbgrid->SetDataSource(fonte);
  dbgrid->AddColumn("NUMERO_NOTA_FISCAL", "Nota");
  auto* lida = novo(new ui::DBGrid(janela), "DBGradeLida");
  lida->SetDataSource(fonte);
  lida->AddColumn("NUMERO_NOTA_FISCAL", "Nota");
  lida->SetReadOnly(true);

  std::vector<std::string> missing;
  Walk(*janela, missing);
  std::sort(missing.begin(), missing.end());
  EXPECT_EQ(missing, (std::vector<std::string>{"DBGrade (a grid column over NUMERO_NOTA_FISCAL)",
                                                "E_Nota (NUMERO_NOTA_FISCAL)", "E_Solto (a box no field backs)",
                                                "N_Solto (a number box)",
                                                "cxGradeVisao.cxGradeNota (a grid column over NUMERO_NOTA_FISCAL)"}));
  janela->Free();
}

}  // namespace
