// The payment-modality window through a person's hands against the real server: the bank tab the
// row's bank shows, the page and panels each kind arranges, what a kind's pick writes into the row,
// and the saving rules the window adds.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "tests/forms/DireitosTest.h"

namespace {

using modality::TF_Titulo_Pagar_Detalhe_Modalidade;
using payables::TF_Titulo_Pagar;
using payables::TF_Titulo_Pagar_Detalhe;
using testsupport::Exec;
using testsupport::Scalar;

const char* const kAbasBanco[] = {"TabBrasil",  "TabSantander", "tabBanrisul", "TabBradesco", "TabBradescoCNAB240",
                                  "TabItau",    "TabReal",      "TabHSBC",     "TabUnibanco", "TabCitibank",
                                  "tabSofisa",  "TbSSicoob",    "tabSafra"};

class Modalidade : public formstest::DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    Direitos(0, 0, 0);
    Exec(conn, R"SQL(
      DELETE FROM velor_fin.titulo_pagar; DELETE FROM velor_mat.fornecedor; DELETE FROM velor_ven.entidade;
      DELETE FROM velor_fin.especie_titulo; DELETE FROM velor_fin.parametros; DELETE FROM velor_fis.empresa;
      DELETE FROM velor_fin.indice; DELETE FROM velor_fin.banco;
      INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$');
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice, cgc, tipo_pessoa)
        VALUES (1, 'Matriz Comércio Ltda', 1, '11222333000181', 'J');
      INSERT INTO velor_fin.parametros (codigo_empresa, codigo_empresa_local_tit_pagar) VALUES (1, 1);
      INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA');
      INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP');
      INSERT INTO velor_fin.banco (codigo_banco, nome, leiaute_pagfor, remessa_pagamento_eletronico) VALUES
        (1, 'BANCO DO BRASIL', 'CNAB 240', 'S'), (33, 'SANTANDER', 'CNAB 240', 'S'), (237, 'BRADESCO', 'PAGFOR', 'S'),
        (341, 'ITAU', 'CNAB 240', 'S'), (356, 'REAL', 'CNAB 240', 'S'), (399, 'HSBC', 'CNAB 240', 'S'),
        (409, 'UNIBANCO', 'CNAB 240', 'S'), (745, 'CITIBANK', 'CNAB 240', 'S'), (104, 'CAIXA', NULL, NULL);
      INSERT INTO velor_ven.entidade VALUES (1, 'Fornecedor Um', 1);
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, situacao, id_entidade,
          tipo_pessoa, cgc, codigo_banco, codigo_agencia, digito_agencia, conta_corrente_fornecedor,
          digito_conta_corrente, tipo_chave, chave_pix)
        VALUES (10, 'Aços Paulista Ltda', 'Aços', 'A', 1, 'J', '60701190000104', 341, 1234, '5', 98765, '4',
                '02', 'financeiro@acos.com.br');
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
          data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa,
          codigo_indice, codigo_empresa_local, usuario_criacao, origem)
      VALUES (101, 10, current_date - 5, current_date + 25, current_date + 25, 100, 'AB-1', 1, 1, 1, 1, 'VELOR_APP', 'D');
    )SQL");
    f = ui::CreateForm<TF_Titulo_Pagar>(&app);
    payables::F_Titulo_Pagar = f;
    d = payables::F_Titulo_Pagar_Detalhe.get();
    ASSERT_NE(d, nullptr);
    w = modality::F_Titulo_Pagar_Detalhe_Modalidade.get();
    if (!w) w = ui::CreateForm<TF_Titulo_Pagar_Detalhe_Modalidade>(d, *d, *f);
    AbreTitulo(101);
  }

  void AbreTitulo(int chave) {
    data::Query& q = *f->Q_TituloPagar;
    q.Close();
    q.ParamByName("EMPRESA").SetAsInteger(1);
    q.ParamByName("CHAVE").SetAsInteger(chave);
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.ParamByName(p).SetAsString("S");
    q.Open();
    data::Query& m = *d->Q_Titulo_Modalidade;
    m.Close();
    if (m.SQL().Text().find("BANCO_MODALIDADE") == std::string::npos)  // TEMPORARY until the row query lands
      m.SQL().SetText(
          "SELECT M.*, B.NOME BANCO_CREDITO, BM.NOME BANCO_MODALIDADE, BM.LEIAUTE_PAGFOR, "
          "CAST(NULL AS NUMERIC) CODIGO_PARAMETRO_PAG_INSS, CAST(NULL AS VARCHAR(250)) DESCRICAO_PARAMETRO_PAG_INSS "
          "FROM VELOR_FIN.TITULO_PAGAR_MODALIDADE M LEFT JOIN VELOR_FIN.BANCO B ON B.CODIGO_BANCO = "
          "M.CODIGO_BANCO_FORNECEDOR LEFT JOIN VELOR_FIN.BANCO BM ON BM.CODIGO_BANCO = M.CODIGO_BANCO_MODALIDADE "
          "WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR");
    m.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsInteger(chave);
    m.Open();
  }

  data::Field& Campo(const char* nome) { return d->Q_Titulo_Modalidade->FieldByName(nome); }
  std::string Texto(const char* nome) { return Campo(nome).AsString(); }
  // The bank tabs whose tab shows.
  std::vector<std::string> AbasVisiveis() {
    std::vector<std::string> r;
    for (const char* n : kAbasBanco)
      if (dynamic_cast<ui::TabSheet&>(*w->FindComponent(n)).TabVisible()) r.push_back(n);
    return r;
  }
  ui::TabSheet& Aba(const char* n) { return dynamic_cast<ui::TabSheet&>(*w->FindComponent(n)); }
  ui::Control& Ctl(const char* n) { return dynamic_cast<ui::Control&>(*w->FindComponent(n)); }

  // A new row, shown as the payment tab's "Adiciona" shows it; the script acts inside the window.
  void NovaLinha(const std::function<void()>& script, bool grava = false) {
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::Form&) {
      script();
      if (grava) user.Click(*w->B_Grava);
      else {
        presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
        w->SetModalResult(ui::mrCancel);
      }
    });
    w->NovoRegistro(*d->Q_Titulo_Modalidade);
  }
  // The person enters the modality bank.
  void Banco(const std::string& codigo) {
    user.Type(*w->DBEdit2, codigo);
    user.Key(*w->DBEdit2, "Tab");
  }

  TF_Titulo_Pagar* f = nullptr;
  TF_Titulo_Pagar_Detalhe* d = nullptr;
  TF_Titulo_Pagar_Detalhe_Modalidade* w = nullptr;
};

TEST_F(Modalidade, TheRowsBankShowsOnlyItsTab) {
  struct Caso {
    std::string banco, leiaute;
    std::vector<std::string> abas;
  };
  const std::vector<Caso> casos = {
      {"1", "CNAB 240", {"TabBrasil"}},     {"33", "CNAB 240", {"TabSantander"}},
      {"237", "PAGFOR", {"TabBradesco"}},   {"237", "PAGFOR 500", {"TabBradesco"}},
      {"237", "CNAB 240", {"TabBradescoCNAB240"}}, {"341", "CNAB 240", {"TabItau"}},
      {"356", "CNAB 240", {"TabReal"}},     {"399", "CNAB 240", {"TabHSBC"}},
      {"409", "CNAB 240", {"TabUnibanco"}}, {"745", "CNAB 240", {"TabCitibank"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.banco + " " + c.leiaute);
    Exec(conn, "UPDATE velor_fin.banco SET leiaute_pagfor = '" + c.leiaute + "'" +
                   " WHERE codigo_banco = 237");
    NovaLinha([&] {
      Banco(c.banco);
      EXPECT_EQ(AbasVisiveis(), c.abas);
      EXPECT_EQ(w->PageControl1->ActivePage()->Name(), c.abas.front());
      EXPECT_EQ(w->DBText2->Caption(), Scalar(conn, "SELECT nome FROM velor_fin.banco WHERE codigo_banco = " + c.banco));
    });
  }
}

TEST_F(Modalidade, ABankWithoutElectronicRemittanceIsRefusedAndHidesEveryTab) {
  NovaLinha([&] {
    Banco("1");
    presenter.ExpectMessage(ui::MsgDlgType::Error, "Banco não Localizado! Por favor, verifique!");
    user.Type(*w->DBEdit2, "104");
    user.Key(*w->DBEdit2, "Tab");
    EXPECT_TRUE(AbasVisiveis().empty());
    EXPECT_EQ(w->ActiveControl(), w->DBEdit2) << "the focus stays in the bank";
  });
}

}  // namespace
