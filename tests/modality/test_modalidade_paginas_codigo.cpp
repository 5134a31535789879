// Every page of the payment-modality window that writes the row from a code, once each way the page
// offers it (the barcode, the typed line or its four blocks, the reader's port), as a clerk gives it,
// under the entry guard the tests run with: what the code gives is what is stored. The table is
// held against the bank records, so a page a record gains is a page the table must drive.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "modality/bancos/Modalidade_rules.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/data/DBControls.h"
#include "tests/modality/ModalidadeTest.h"
#include "tests/serial/SerialTest.h"

namespace {

using testsupport::Exec;
using testsupport::Scalar;

// A Banco do Brasil slip of 1.520,00: its typed line and its barcode, cut by the bank's layouts.
const char* const kLinhaBoleto = modalidadetest::kLinhaBB1520;
const char* const kCodigoBoleto = modalidadetest::kCodigoBB1520;
const char* const kBoletoGravado = "8/1673/1520.00/2914177763170669074391500";
// A tax collection code of 123,45 due on 31/12/2026, and its typed line of four blocks.
const char* const kTributo = "86880000001234512345678202612310000000000002";
const char* const kTributoLinha = "868800000013234512345675820261231001000000000027";

enum class Via { CodigoBarra, LinhaDigitavel, Blocos, Leitor };
enum class Pagina {
  Boleto,          // a slip page, the code cut by the barcode type's layout
  ContasNoBoleto,  // a slip page whose kind takes a collection code
  Contas,          // a collection page: barcode or blocks
};

struct PaginaDeCodigo {
  int banco;
  const char* leiaute;  // Bradesco's, which picks its tab
  const char* tipo;     // the kind picked in the bank's selector
  Pagina pagina;
  std::vector<Via> vias;
  const char* valorDocumento = "-";  // the slip's value a collection code writes, "-" when none
};

const char* NomeDa(Via v) {
  switch (v) {
    case Via::CodigoBarra: return "barcode";
    case Via::LinhaDigitavel: return "typed line";
    case Via::Blocos: return "blocks";
    case Via::Leitor: return "reader";
  }
  return "";
}

class PaginasDeCodigo : public modalidadetest::Modalidade {
 protected:
  void SetUp() override {
    ::setenv("ClientName", "CAIXA-07", 1);
    Modalidade::SetUp();
    Exec(conn, R"SQL(
      DELETE FROM velor_pcp.parametro_balanca; DELETE FROM velor_fin.modalidade_pagamento_banco;
      UPDATE velor_fin.titulo_pagar SET data_emissao = DATE '2026-12-01' WHERE sequencial_titulo_pagar = 101;
      INSERT INTO velor_fin.banco (codigo_banco, nome, leiaute_pagfor, remessa_pagamento_eletronico) VALUES
        (41, 'BANRISUL', 'CNAB 240', 'S'), (422, 'SAFRA', 'CNAB 240', 'S'), (637, 'SOFISA', 'CNAB 240', 'S'),
        (756, 'SICOOB', 'CNAB 240', 'S');
      INSERT INTO velor_fin.modalidade_pagamento_banco (codigo_banco, modalidade_pagamento, descricao_modalidade) VALUES
        (41, '30', 'Títulos do Próprio Banco'), (41, '11', 'Contas e Tributos com Código de Barras'),
        (422, 'COB', 'Cobrança de Outros Bancos'), (637, '30', 'Títulos do Próprio Banco'),
        (637, '11', 'Contas e Tributos com Código de Barras'), (756, '31', 'Títulos de Outros Bancos'),
        (756, '11', 'Contas e Tributos com Código de Barras');
    )SQL");
    tipoBB = Scalar(
        conn, "SELECT id_tipo_codbar FROM velor_fin.tipo_codbar WHERE codigo_banco = 1 AND codigo_barra_padrao = 1");
  }
  void TearDown() override {
    ::unsetenv("ClientName");
    Exec(conn, "DELETE FROM velor_pcp.parametro_balanca");
    Modalidade::TearDown();
  }

  void Digita(const char* caixa, const std::string& texto) {
    user.Type(Ctl(caixa), texto);
    user.Key(Ctl(caixa), "Tab");
  }
  // The box of the page on screen bound to that field.
  ui::WinControl& CaixaDoCampo(const char* campo) {
    for (int i = 0; i < w->ComponentCount(); ++i)
      if (auto* c = dynamic_cast<ui::WinControl*>(w->Components(i)))
        if (auto* b = dynamic_cast<ui::DataBound*>(c); b && c->CanFocus() && rtl::SameText(b->DataField(), campo))
          return *c;
    ADD_FAILURE() << "no box of " << campo << " on screen";
    return *w->DBEdit2;
  }

  // The clerk gives the code the way the case says, on the page of the row's kind.
  void DaOCodigo(const PaginaDeCodigo& p, const modality::RegistroBanco& r, Via via, serialtest::Pty& pty) {
    const bool contas = p.pagina == Pagina::Contas;
    const char* edit = contas ? r.tributos.edit : r.boleto.edit;
    const char* radio = contas ? r.tributos.radio : r.boleto.radio;
    const std::string codigo = p.pagina == Pagina::Boleto ? kCodigoBoleto : kTributo;
    const std::string linha = p.pagina == Pagina::Boleto ? kLinhaBoleto : kTributoLinha;
    // A page that keeps its layout choice between rows may show the typed line: a clerk with a
    // barcode in hand picks the barcode.
    if (via == Via::CodigoBarra || via == Via::Leitor) user.Choose(Ctl(radio), "Código de Barra");
    switch (via) {
      case Via::CodigoBarra: Digita(edit, codigo); break;
      case Via::LinhaDigitavel:
        user.Choose(Ctl(radio), "Linha Digitável");
        Digita(edit, linha);
        break;
      case Via::Blocos:
        user.Choose(Ctl(radio), "Linha Digitável");
        for (size_t i = 0; i < 4; ++i) Digita(r.tributos.blocos[i], linha.substr(12 * i, 12));
        break;
      case Via::Leitor:
        pty.Write(codigo + "\r\n");
        ASSERT_TRUE(serialtest::PumpUntil([&] { return Ctl(edit).Text() == codigo; })) << "the scan reaches " << edit;
        break;
    }
  }

  std::string tipoBB;
};

TEST_F(PaginasDeCodigo, EveryPageThatWritesFromACodeStoresWhatTheCodeGivesEachWayItIsGiven) {
  const std::vector<Via> boleto = {Via::CodigoBarra, Via::LinhaDigitavel, Via::Leitor};
  const std::vector<Via> contas = {Via::CodigoBarra, Via::Blocos, Via::Leitor};
  const std::vector<PaginaDeCodigo> paginas = {
      {1, nullptr, "Pagamento de Títulos de outros Bancos", Pagina::Boleto, boleto},
      {1, nullptr, "Pagamento de Contas e Tributos com Código de Barras", Pagina::ContasNoBoleto, boleto},
      {33, nullptr, "Liquidação de Títulos outros Bancos", Pagina::Boleto, boleto},
      {33, nullptr, "Pagamento de Contas e Tributos com Código de Barras", Pagina::Contas, contas, "123.45"},
      {41, nullptr, "Títulos do Próprio Banco", Pagina::Boleto, boleto},
      {41, nullptr, "Contas e Tributos com Código de Barras", Pagina::Contas, contas},
      {237, "CNAB 240", "Pagamento de Títulos de Outros Bancos", Pagina::Boleto, boleto},
      {237, "CNAB 240", "Pagamento de Contas e Tributos com Código de Barras\t", Pagina::Contas, contas},
      {237, "PAGFOR", "Título de Terceiro (Boleto Bancário)", Pagina::Boleto, boleto},
      {341, nullptr, "PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS", Pagina::Boleto, boleto},
      {356, nullptr, "Pagamento de Títulos de Outros Bancos", Pagina::Boleto, boleto},
      {399, nullptr, "Liquidação de Títulos em Carteira em outros Bancos", Pagina::Boleto, boleto},
      {409, nullptr, "Pagamento de Títulos de Outros Bancos", Pagina::Boleto, boleto},
      {422, nullptr, "Cobrança de Outros Bancos", Pagina::Boleto, boleto},
      {637, nullptr, "Títulos do Próprio Banco", Pagina::Boleto, boleto},
      {637, nullptr, "Contas e Tributos com Código de Barras", Pagina::Contas, contas},
      {745, nullptr, "Pagamento de título bancário (Ficha de Compensação)", Pagina::Boleto, boleto},
      {756, nullptr, "Títulos de Outros Bancos", Pagina::Boleto, boleto},
      {756, nullptr, "Contas e Tributos com Código de Barras", Pagina::Contas, contas},
  };
  serialtest::EventLoop();
  serialtest::Pty pty;
  ASSERT_TRUE(pty.Ok());
  Exec(conn, "INSERT INTO velor_pcp.parametro_balanca VALUES (1, 'CAIXA-07', '" + pty.Slave() +
                 "', 9600, 8, 1, 'Nenhum', 'Nenhum')");
  std::set<const modality::RegistroBanco*> comBoleto, comContas;
  for (const PaginaDeCodigo& p : paginas) {
    const modality::RegistroBanco* r = modality::RegistroDe(p.banco, p.leiaute ? p.leiaute : "");
    ASSERT_NE(r, nullptr) << p.banco;
    (p.pagina == Pagina::Contas ? comContas : comBoleto).insert(r);
    if (p.leiaute)
      Exec(conn,
           std::string("UPDATE velor_fin.banco SET leiaute_pagfor = '") + p.leiaute + "' WHERE codigo_banco = 237");
    for (Via via : p.vias) {
      SCOPED_TRACE(std::to_string(p.banco) + " " + p.tipo + ", " + NomeDa(via));
      // The title is worth what the code pays, so that a slip's value meets one of its values.
      Exec(conn,
           std::string("DELETE FROM velor_fin.titulo_pagar_modalidade; UPDATE velor_fin.titulo_pagar SET valor = ") +
               (p.pagina == Pagina::Contas ? "123.45" : "1520") + " WHERE sequencial_titulo_pagar = 101");
      AbreTitulo(101);
      NovaLinha(
          [&] {
            Banco(std::to_string(p.banco));
            user.Choose(Ctl(r->seletor), p.tipo);
            ASSERT_TRUE(w->ComPortLeitor->Connected());
            if (p.pagina == Pagina::Boleto) {
              Campo("CODIGO_BANCO_FORNECEDOR").SetAsString("1");
              Campo("ID_TIPO_CODBAR").SetAsString(tipoBB);
            }
            DaOCodigo(p, *r, via, pty);
            if (p.pagina == Pagina::Contas) {
              ui::WinControl& pagamento = CaixaDoCampo("DATA_PAGAMENTO_BOLETO");
              user.Type(pagamento, "31/12/2026");
              user.Key(pagamento, "Tab");
            }
          },
          true);
      EXPECT_FALSE(w->IsShowing()) << "the row is saved";
      if (p.pagina == Pagina::Boleto) {
        EXPECT_EQ(Scalar(conn,
                         "SELECT concat_ws('/', digito_codigo_barra, fator_vencimento, valor_documento, "
                         "campo_livre) FROM velor_fin.titulo_pagar_modalidade"),
                  kBoletoGravado);
      } else {
        EXPECT_EQ(Scalar(conn,
                         "SELECT concat_ws('/', codigo_barra_boleto, linha_digitavel_boleto, valor, "
                         "coalesce(valor_documento::text, '-'), to_char(data_vencimento_boleto, 'DD/MM/YYYY')) "
                         "FROM velor_fin.titulo_pagar_modalidade"),
                  std::string(kTributo) + "/" + kTributoLinha + "/123.45/" + p.valorDocumento + "/31/12/2026");
      }
    }
  }
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
  for (const modality::RegistroBanco* r : modality::Registros()) {
    if (r->boleto.edit) {
      EXPECT_TRUE(comBoleto.count(r)) << "the slip page of bank " << r->codigo << " is not driven";
    }
    if (r->tributos.edit) {
      EXPECT_TRUE(comContas.count(r)) << "the collection page of bank " << r->codigo << " is not driven";
    }
  }
}

}  // namespace
