// The code boxes of the slip pages against the row's kind, through a person's hands against the real
// server: a typed line is taken only when the barcode it stands for passes its general check digit,
// on every page that takes typed lines; a code in the box of a page the row's kind does not show
// (a scan routed by the bank alone) is never checked nor cut, on leaving or at the save.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <string>

#include "modality/CorteBoleto.h"
#include "modality/LeitorCodBar.h"
#include "modality/bancos/Modalidade_rules.h"
#include "tests/modality/ModalidadeTest.h"
#include "tests/serial/SerialTest.h"

namespace {

using testsupport::Exec;
using testsupport::Scalar;

// The Banco do Brasil slip of 1.520,00; the same line with 9 at position 33 passes its three field digits
// and fails the barcode's.
const char* const kLinhaCerta = modalidadetest::kLinhaBB1520;
const char* const kLinhaErrada = "00192914187776317066790743915002916730000152000";
const char* const kCodigoBB = "00193373700000001000500940144816060680935031";
const char* const kCodigoCerto = modalidadetest::kCodigoBB1520;

// The slip's pieces a cut writes (but the bank, which some banks' save writes whatever the kind): none
// of them may reach a row whose kind does not use the box.
const char* const kPedacos =
    "coalesce(moeda, '') || coalesce(digito_codigo_barra::text, '') || "
    "coalesce(fator_vencimento, '') || coalesce(valor_documento::text, '') || coalesce(campo_livre, '')";

// A bank (Bradesco in the layout given, which picks its page) and a kind of its selector.
struct Tipo {
  int banco;
  const char* leiaute;
  const char* tipo;
};
std::string Nome(const Tipo& t) { return std::to_string(t.banco) + (t.leiaute ? std::string(" ") + t.leiaute : ""); }

class Caixas : public modalidadetest::Modalidade {
 protected:
  void SetUp() override {
    ::setenv("ClientName", "CAIXA-07", 1);
    Modalidade::SetUp();
    Exec(conn, R"SQL(
      DELETE FROM velor_pcp.parametro_balanca; DELETE FROM velor_fin.modalidade_pagamento_banco;
      UPDATE velor_fin.titulo_pagar SET valor = 1520 WHERE sequencial_titulo_pagar = 101;
      INSERT INTO velor_fin.banco (codigo_banco, nome, leiaute_pagfor, remessa_pagamento_eletronico) VALUES
        (41, 'BANRISUL', 'CNAB 240', 'S'), (422, 'SAFRA', 'CNAB 240', 'S'), (637, 'SOFISA', 'CNAB 240', 'S'),
        (756, 'SICOOB', 'CNAB 240', 'S');
      INSERT INTO velor_fin.modalidade_pagamento_banco (codigo_banco, modalidade_pagamento, descricao_modalidade) VALUES
        (41, '03', 'DOC'), (41, '30', 'Títulos do Próprio Banco'), (422, 'DOC', 'DOC'),
        (422, 'COB', 'Cobrança de Outros Bancos'), (637, '03', 'DOC'), (637, '30', 'Títulos do Próprio Banco'),
        (756, '03', 'DOC'), (756, '31', 'Títulos de Outros Bancos');
    )SQL");
    AbreTitulo(101);
    tipoBB = Scalar(
        conn, "SELECT id_tipo_codbar FROM velor_fin.tipo_codbar WHERE codigo_banco = 1 AND codigo_barra_padrao = 1");
  }
  void TearDown() override {
    ::unsetenv("ClientName");
    Modalidade::TearDown();
  }

  // A new row of that bank and kind, picked in the bank's selector; the script acts inside the window.
  void NovaDoBanco(const Tipo& t, const std::function<void()>& script, bool grava = false) {
    if (t.leiaute)
      Exec(conn,
           std::string("UPDATE velor_fin.banco SET leiaute_pagfor = '") + t.leiaute + "' WHERE codigo_banco = 237");
    registro = modality::RegistroDe(t.banco, t.leiaute ? t.leiaute : "");
    ASSERT_NE(registro, nullptr) << t.banco;
    NovaLinha([&] {
      Banco(std::to_string(t.banco));
      user.Choose(Ctl(registro->seletor), t.tipo);
      ASSERT_FALSE(Texto("MODALIDADE_PAGAMENTO").empty()) << "the kind picked";
      script();
    }, grava);
  }
  const modality::PaginaBoleto& Pagina() const { return registro->boleto; }
  // The page the slip box stands on.
  std::string PaginaDaCaixa() {
    for (auto* c = dynamic_cast<ui::Control*>(w->FindComponent(Pagina().edit)); c; c = c->Parent())
      if (dynamic_cast<ui::TabSheet*>(c)) return c->Name();
    return {};
  }
  int Gravadas() { return std::stoi(Scalar(conn, "SELECT count(*) FROM velor_fin.titulo_pagar_modalidade")); }
  std::string Gravada(const std::string& colunas) {
    return Scalar(conn, "SELECT " + colunas + " FROM velor_fin.titulo_pagar_modalidade");
  }

  const modality::RegistroBanco* registro = nullptr;
  std::string tipoBB;
};

// Every slip page, on a kind it checks: the line whose general digit disagrees is refused on leaving
// and at the save, with the typed-line message; the right line is cut and stored with its digit.
TEST_F(Caixas, EveryPageTakesATypedLineOnlyWhenItsBarcodesGeneralDigitAgrees) {
  const Tipo paginas[] = {
      {1, nullptr, "Pagamento de Títulos de outros Bancos"},
      {33, nullptr, "Liquidação de Títulos outros Bancos"},
      {41, nullptr, "Títulos do Próprio Banco"},
      {237, "CNAB 240", "Pagamento de Títulos de Outros Bancos"},
      {237, "PAGFOR", "Título de Terceiro (Boleto Bancário)"},
      {341, nullptr, "PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS"},
      {356, nullptr, "Pagamento de Títulos de Outros Bancos"},
      {399, nullptr, "Liquidação de Títulos em Carteira em outros Bancos"},
      {409, nullptr, "Pagamento de Títulos de Outros Bancos"},
      {422, nullptr, "Cobrança de Outros Bancos"},
      {637, nullptr, "Títulos do Próprio Banco"},
      {745, nullptr, "Pagamento de título bancário (Ficha de Compensação)"},
      {756, nullptr, "Títulos de Outros Bancos"},
  };
  for (const auto& c : paginas) {
    SCOPED_TRACE(Nome(c));
    Exec(conn, "DELETE FROM velor_fin.titulo_pagar_modalidade");
    NovaDoBanco(c, [&] {
      Campo("CODIGO_BANCO_FORNECEDOR").SetAsString("1");
      Campo("ID_TIPO_CODBAR").SetAsString(tipoBB);
      user.Choose(Ctl(Pagina().radio), "Linha Digitável");
      user.Type(Ctl(Pagina().edit), kLinhaErrada);
      presenter.ExpectMessage(ui::MsgDlgType::Error, modality::kMsgDacLinhaDigitavel);
      user.Key(Ctl(Pagina().edit), "Tab");
      EXPECT_EQ(w->ActiveControl(), &Ctl(Pagina().edit));
      EXPECT_TRUE(Campo("DIGITO_CODIGO_BARRA").IsNull());
      presenter.ExpectMessage(ui::MsgDlgType::Error, modality::kMsgDacLinhaDigitavel);
      user.Click(*w->B_Grava);
      EXPECT_TRUE(w->IsShowing());
      EXPECT_EQ(Gravadas(), 0) << "the save stores nothing";
      user.Type(Ctl(Pagina().edit), kLinhaCerta);
      user.Key(Ctl(Pagina().edit), "Tab");
      EXPECT_EQ(Texto("DIGITO_CODIGO_BARRA"), "8");
    }, true);
    EXPECT_FALSE(w->IsShowing());
    EXPECT_EQ(Gravada("codigo_banco_modalidade || '/' || digito_codigo_barra || '/' || fator_vencimento || '/' || "
                      "valor_documento || '/' || campo_livre"),
              std::to_string(c.banco) + "/8/1673/1520.00/2914177763170669074391500");
  }
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// A scan lands in the box the reader routes it to by the bank, whatever the kind. On a credit kind
// the box is none of the row's: nothing is said, nothing cut, and the row is saved as the clerk left
// it, with or without a barcode type to cut by.
TEST_F(Caixas, AScanInTheSlipBoxOfACreditRowIsNeitherCheckedNorCutAndTheRowIsSaved) {
  const Tipo creditos[] = {
      {1, nullptr, "DOC/TED - Documento de Crédito"},
      {33, nullptr, "Transferências para outros bancos (DOC, TED CIP e TED STR)"},
      {41, nullptr, "DOC"},
      {237, "CNAB 240", "DOC/TED\t"},
      {237, "PAGFOR", "DOC - Documento Ordem de Crédito"},
      {341, nullptr, "DOC \"C\""},
      {356, nullptr, "Crédito em Conta Corrente"},
      {399, nullptr, "DOC - Documento de Crédito"},
      {409, nullptr, "Crédito em Conta Corrente de Outros Bancos (DOC / TED)"},
      {422, nullptr, "DOC"},
      {637, nullptr, "DOC"},
      {745, nullptr, "DOC COMPE"},
      {756, nullptr, "DOC"},
  };
  for (const auto& c : creditos) {
    for (bool comTipo : {true, false}) {
      SCOPED_TRACE(Nome(c) + (comTipo ? " with" : " without") + " a barcode type");
      Exec(conn, "DELETE FROM velor_fin.titulo_pagar_modalidade");
      NovaDoBanco(c, [&] {
        if (comTipo) Campo("ID_TIPO_CODBAR").SetAsString(tipoBB);
        else Campo("ID_TIPO_CODBAR").Clear();
        w->ComDataPacketLeitorPacket(nullptr, std::string(kCodigoBB) + "\r\n");
        const char* caixa = modality::EditDoLeitor(c.banco, Texto("MODALIDADE_PAGAMENTO"), c.leiaute ? c.leiaute : "");
        ASSERT_NE(caixa, nullptr);
        EXPECT_EQ(Ctl(caixa).Text(), kCodigoBB) << "routed as the reader routes: " << caixa;
        EXPECT_TRUE(Campo("CAMPO_LIVRE").IsNull());
        EXPECT_TRUE(Campo("FATOR_VENCIMENTO").IsNull());
        Campo("VALOR").SetAsString("1520");
      }, true);
      EXPECT_FALSE(w->IsShowing()) << "saved without a word about the box";
      EXPECT_EQ(Gravada("codigo_banco_modalidade || '/' || coalesce(id_tipo_codbar::text, '') || '/' || " +
                        std::string(kPedacos)),
                std::to_string(c.banco) + "/" + (comTipo ? tipoBB : "") + "/");
    }
  }
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// The same through the serial port: a scan on a credit row stays in the box unsaid and uncut, the row
// is saved; once the clerk picks a slip kind, the code in the box is the row's and is cut.
TEST_F(Caixas, AScannedCodeFollowsTheRowsKindThroughThePort) {
  serialtest::EventLoop();
  serialtest::Pty pty;
  ASSERT_TRUE(pty.Ok());
  Exec(conn, "INSERT INTO velor_pcp.parametro_balanca VALUES (1, 'CAIXA-07', '" + pty.Slave() +
                 "', 9600, 8, 1, 'Nenhum', 'Nenhum')");
  NovaDoBanco({1, nullptr, "DOC/TED - Documento de Crédito"}, [&] {
    ASSERT_TRUE(w->ComPortLeitor->Connected());
    Campo("ID_TIPO_CODBAR").Clear();
    pty.Write(std::string(kCodigoBB) + "\r\n");
    ASSERT_TRUE(serialtest::PumpUntil([&] { return Ctl("edtCodBarBB").Text() == kCodigoBB; }));
    EXPECT_TRUE(Campo("CAMPO_LIVRE").IsNull());
    Campo("VALOR").SetAsString("1000");
  }, true);
  EXPECT_FALSE(w->IsShowing());
  EXPECT_EQ(Gravada("modalidade_pagamento || '/' || " + std::string(kPedacos)), "03/");
  NovaDoBanco({1, nullptr, "Pagamento de Títulos de outros Bancos"}, [&] {
    Campo("CODIGO_BANCO_FORNECEDOR").SetAsString("1");
    Campo("ID_TIPO_CODBAR").SetAsString(tipoBB);
    pty.Write(std::string(kCodigoCerto) + "\r\n");
    ASSERT_TRUE(serialtest::PumpUntil([&] { return Texto("CAMPO_LIVRE") == "2914177763170669074391500"; }));
    Campo("VALOR").SetAsString("520");
  }, true);
  EXPECT_EQ(Scalar(conn, "SELECT string_agg(modalidade_pagamento || ':' || coalesce(campo_livre, '-'), ',' ORDER BY "
                         "id_titulo_pagar_modalidade) FROM velor_fin.titulo_pagar_modalidade"),
            "03:-,31:2914177763170669074391500");
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

}  // namespace

namespace {

// Leaving the slip box and Enter cut the code on every kind of the bank, also on a kind whose page
// is not the slip page: Bradesco CNAB 240's kinds without a page of their own leave the slip page of
// the kind picked before on screen, and the clerk types there. The row is saved with the fields the
// code gave.
TEST_F(Caixas, LeavingTheSlipBoxOrEnterCutsTheCodeWhateverTheKind) {
  const struct {
    const char* tipo;
    bool linhaDigitavel;  // else a barcode, with Enter
  } casos[] = {
      {"Pagamento com Autenticação\t", true},
      {"Pagamento com Autenticação\t", false},
      {"Débito em Conta Corrente\t", true},
      {"Cadastro de favorecidos \t", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + (c.linhaDigitavel ? " typed line" : " barcode"));
    Exec(conn, "DELETE FROM velor_fin.titulo_pagar_modalidade");
    std::string codigo;
    NovaDoBanco({237, "CNAB 240", "Pagamento de Títulos de Outros Bancos"}, [&] {
      user.Choose(Ctl(registro->seletor), c.tipo);
      codigo = Texto("MODALIDADE_PAGAMENTO");
      const char* doTipo = modality::PaginaDoCodigo(*registro, codigo);
      ASSERT_NE(doTipo ? doTipo : "", PaginaDaCaixa()) << "a kind whose page is not the slip page";
      ASSERT_TRUE(Ctl(Pagina().edit).IsShowing()) << "the slip page stays on screen";
      Campo("CODIGO_BANCO_FORNECEDOR").SetAsString("1");
      Campo("ID_TIPO_CODBAR").SetAsString(tipoBB);
      if (c.linhaDigitavel) {
        user.Choose(Ctl(Pagina().radio), "Linha Digitável");
        user.Type(Ctl(Pagina().edit), kLinhaCerta);
        user.Key(Ctl(Pagina().edit), "Tab");
      } else {
        user.Choose(Ctl(Pagina().radio), "Código de Barra");
        user.Type(Ctl(Pagina().edit), kCodigoCerto);
        user.Key(Ctl(Pagina().edit), "Enter");
      }
      EXPECT_EQ(Texto("CAMPO_LIVRE"), "2914177763170669074391500");
    }, true);
    EXPECT_FALSE(w->IsShowing());
    EXPECT_EQ(Gravada("modalidade_pagamento || '/' || digito_codigo_barra || '/' || fator_vencimento || '/' || "
                      "valor_documento || '/' || campo_livre"),
              codigo + "/8/1673/1520.00/2914177763170669074391500");
  }
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// A layout row stored before the registry refused it, starting before the code or giving no
// character (Banco do Brasil's first piece of the free field), makes the slip entry refuse the code
// by the row's name: the free field is never stored shorter or shifted. A code that is only short
// of a sound layout is told by its count alone.
TEST_F(Caixas, ALayoutRowOutsideTheCodeIsNamedAndTheCodeRefused) {
  const std::string livre1 = "tipo = 1 AND descricao = 'CAMPO LIVRE 1' AND id_tipo_codbar = " + tipoBB;
  const struct {
    const char* posicao;
    const char* tamanho;
  } casos[] = {{"0", "5"}, {"-3", "5"}, {"5", "0"}, {"5", "-5"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.posicao) + "/" + c.tamanho);
    Exec(conn, std::string("UPDATE velor_fin.config_boleto SET posicao = ") + c.posicao + ", tamanho = " + c.tamanho +
                   " WHERE " + livre1);
    const std::string mensagem =
        std::string("Atenção! O leiaute deste tipo de código de barras tem um campo que não fica dentro do código "
                    "informado: CAMPO LIVRE 1 (CAMPO_LIVRE), posição ") +
        c.posicao + " e tamanho " + c.tamanho +
        "!\rO código não pode ser cortado. Corrija a posição e o tamanho no cadastro de bancos.";
    NovaDoBanco({1, nullptr, "Pagamento de Títulos de outros Bancos"}, [&] {
      Campo("CODIGO_BANCO_FORNECEDOR").SetAsString("1");
      Campo("ID_TIPO_CODBAR").SetAsString(tipoBB);
      Campo("VALOR").SetAsString("1520");
      user.Choose(Ctl(Pagina().radio), "Linha Digitável");
      user.Type(Ctl(Pagina().edit), kLinhaCerta);
      presenter.ExpectMessage(ui::MsgDlgType::Error, mensagem);
      user.Key(Ctl(Pagina().edit), "Tab");
      EXPECT_TRUE(Campo("CAMPO_LIVRE").IsNull());
      EXPECT_TRUE(Campo("FATOR_VENCIMENTO").IsNull());
      presenter.ExpectMessage(ui::MsgDlgType::Error, mensagem);
      user.Click(*w->B_Grava);
      EXPECT_TRUE(w->IsShowing());
    });
    EXPECT_EQ(Gravadas(), 0);
  }
  Exec(conn, "UPDATE velor_fin.config_boleto SET posicao = 5, tamanho = 5 WHERE " + livre1);
  NovaDoBanco({1, nullptr, "Pagamento de Títulos de outros Bancos"}, [&] {
    Campo("CODIGO_BANCO_FORNECEDOR").SetAsString("1");
    Campo("ID_TIPO_CODBAR").SetAsString(tipoBB);
    user.Choose(Ctl(Pagina().radio), "Linha Digitável");
    user.Type(Ctl(Pagina().edit), std::string(kLinhaCerta).substr(0, 46));
    presenter.ExpectMessage(ui::MsgDlgType::Error,
                            "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização "
                            "desse banco!\rExistem campos parametrizados que vão até a posição 47 e o código de barras "
                            "informado possui apenas 46 posições.");
    user.Key(Ctl(Pagina().edit), "Enter");
    EXPECT_TRUE(Campo("CAMPO_LIVRE").IsNull());
    user.Type(Ctl(Pagina().edit), kLinhaCerta);
    user.Key(Ctl(Pagina().edit), "Tab");
  }, true);
  EXPECT_EQ(Gravada("campo_livre"), "2914177763170669074391500");
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

// The page a code box stands on is the page of the row's kind. A bill-payment kind ("11") of a bank
// whose kinds come from its record shows its bills page, not its slip page; a credit kind shows its
// account page. The slip box keeps its code while the window lives: a stored row of such a kind,
// shown for change after a slip row was cut and saved, saves without a word and gets no slip fields
// from it, though it has a favoured bank and a barcode type to cut by.
TEST_F(Caixas, ACodeLeftInTheSlipBoxOfAnotherKindsRowIsNotCutAtTheSave) {
  Exec(conn, "INSERT INTO velor_fin.modalidade_pagamento_banco (codigo_banco, modalidade_pagamento, "
             "descricao_modalidade) VALUES (41, '11', 'Contas com Código de Barras'), "
             "(637, '11', 'Contas com Código de Barras')");
  const struct {
    Tipo boleto;
    const char* codigo;
    const char* descricao;
    const char* pagina;  // the page the kind shows
  } casos[] = {
      {{41, nullptr, "Títulos do Próprio Banco"}, "11", "Contas com Código de Barras",
       "tabBanrisulContasTributosComCodigoBarras"},
      {{637, nullptr, "Títulos do Próprio Banco"}, "11", "Contas com Código de Barras",
       "tabSofisaContasTributosComCodigoBarras"},
      {{41, nullptr, "Títulos do Próprio Banco"}, "03", "DOC", "tabBanrisulContaCorrente"},
      {{422, nullptr, "Cobrança de Outros Bancos"}, "DOC", "DOC", "tabSafraContaCorrente"},
      {{637, nullptr, "Títulos do Próprio Banco"}, "03", "DOC", "tabSofisaContaCorrente"},
      {{756, nullptr, "Títulos de Outros Bancos"}, "03", "DOC", "TbSCreditoCCSicoob"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(Nome(c.boleto) + " " + c.codigo);
    Exec(conn, "DELETE FROM velor_fin.titulo_pagar_modalidade");
    Linha(7, c.boleto.banco, c.codigo, c.descricao, "codigo_banco_fornecedor = 1, id_tipo_codbar = " + tipoBB);
    NovaDoBanco(c.boleto, [&] {
      Campo("CODIGO_BANCO_FORNECEDOR").SetAsString("1");
      Campo("ID_TIPO_CODBAR").SetAsString(tipoBB);
      user.Type(Ctl(Pagina().edit), kCodigoCerto);
      user.Key(Ctl(Pagina().edit), "Tab");
      Campo("VALOR").SetAsString("520");
    }, true);
    ASSERT_EQ(Gravada("count(*) FILTER (WHERE campo_livre = '2914177763170669074391500')"), "1");
    AbreTitulo(101);
    data::Query& m = *d->Q_Titulo_Modalidade;
    ASSERT_TRUE(m.Locate("ID_TITULO_PAGAR_MODALIDADE", rtl::Variant(7)));
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::Form&) {
      EXPECT_EQ(Ctl(Pagina().edit).Text(), kCodigoCerto) << "the code of the row before";
      EXPECT_EQ(modality::PaginaDoCodigo(*registro, c.codigo), std::string(c.pagina));
      EXPECT_TRUE(Aba(c.pagina).TabVisible());
      EXPECT_FALSE(Aba(PaginaDaCaixa().c_str()).TabVisible()) << "the slip page is not the kind's";
      user.Click(*w->B_Grava);
    });
    w->AlteraRegistro(m);
    EXPECT_FALSE(w->IsShowing()) << "saved without a word about the slip box";
    EXPECT_EQ(Scalar(conn, "SELECT modalidade_pagamento || ':' || " + std::string(kPedacos) +
                               " FROM velor_fin.titulo_pagar_modalidade WHERE id_titulo_pagar_modalidade = 7"),
              std::string(c.codigo) + ":");
  }
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

}  // namespace
