#pragma once
// The payment-modality window's tests: a title of a supplier with a bank account and a PIX key, the
// banks enabled for electronic remittance, the title list and its record window, and the modality
// window over the title window's payment-data rows; a person acts inside the window.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/payables/ListaTitulo.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "tests/forms/DireitosTest.h"

namespace modalidadetest {

using modality::TF_Titulo_Pagar_Detalhe_Modalidade;
using payables::TF_Titulo_Pagar;
using payables::TF_Titulo_Pagar_Detalhe;
using testsupport::Exec;
using testsupport::Scalar;

// A Banco do Brasil slip of 1.520,00: its typed line, whose general check digit (position 33) is 8, and its
// barcode as a reader sends it.
inline const char* const kLinhaBB1520 = "00192914187776317066790743915002816730000152000";
inline const char* const kCodigoBB1520 = "00198167300001520002914177763170669074391500";

inline const char* const kAbasBanco[] = {"TabBrasil",  "TabSantander", "tabBanrisul", "TabBradesco", "TabBradescoCNAB240",
                                  "TabItau",    "TabReal",      "TabHSBC",     "TabUnibanco", "TabCitibank",
                                  "tabSofisa",  "TbSSicoob",    "tabSafra"};

class Modalidade : public formstest::DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    Direitos(0, 0, 0);
    Exec(conn, R"SQL(
      DELETE FROM velor_fin.titulo_pagar; DELETE FROM velor_mat.fornecedor; DELETE FROM velor_fin.conta_corrente_entidade;
      DELETE FROM velor_ven.entidade;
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
    // As the module starts: the title window makes its own modality window.
    modality::RegistraJanela();
    f = ui::CreateForm<TF_Titulo_Pagar>(&app);
    payables::F_Titulo_Pagar = f;
    d = payables::F_Titulo_Pagar_Detalhe.get();
    ASSERT_NE(d, nullptr);
    w = modality::F_Titulo_Pagar_Detalhe_Modalidade.get();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(d->JanelaModalidade(), static_cast<payables::ModalidadeJanela*>(w));
    AbreTitulo(101);
  }

  void AbreTitulo(int chave) {
    titulos_teste::PosicionaLista(*f, chave, 1);
    data::Query& m = *d->Q_Titulo_Modalidade;
    m.Close();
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
  // A control's own setting as the rules leave it: a tab sheet's tab, any other control's Visible;
  // "name#2" is the third button of a radio group.
  bool Visivel(const std::string& n) {
    rtl::Component* c = w->FindComponent(n);
    if (auto* t = dynamic_cast<ui::TabSheet*>(c)) return t->TabVisible();
    return dynamic_cast<ui::Control&>(*c).Visible();
  }
  bool Habilitado(const std::string& n) {
    size_t h = n.find('#');
    if (h == std::string::npos) return dynamic_cast<ui::Control&>(*w->FindComponent(n)).Enabled();
    auto& g = dynamic_cast<ui::CustomRadioGroup&>(*w->FindComponent(n.substr(0, h)));
    return g.Buttons(std::stoi(n.substr(h + 1)))->Enabled();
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
  // The stored row of that key, shown for change as the payment tab's "Modifica" shows it.
  void AlteraLinha(int id, const std::function<void()>& script) {
    AbreTitulo(101);
    data::Query& m = *d->Q_Titulo_Modalidade;
    for (m.First(); !m.Eof(); m.Next())
      if (m.FieldByName("ID_TITULO_PAGAR_MODALIDADE").AsInteger() == id) break;
    ASSERT_FALSE(m.Eof()) << "row " << id;
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::Form&) {
      script();
      if (d->Q_Titulo_Modalidade->Modified())
        presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      w->SetModalResult(ui::mrCancel);
    });
    w->AlteraRegistro(m);
  }
  // A stored row of title 101: its key, bank and kind, then "column = value, ..." of its own.
  void Linha(int id, int banco, const std::string& codigo, const std::string& descricao,
             const std::string& outros = "") {
    Exec(conn, "INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, "
               "valor, codigo_banco_modalidade, modalidade_pagamento, descricao_modalidade) VALUES (" +
                   std::to_string(id) + ", 101, 10, " + std::to_string(banco) + ", '" + codigo + "', '" + descricao +
                   "')");
    if (!outros.empty())
      Exec(conn, "UPDATE velor_fin.titulo_pagar_modalidade SET " + outros +
                     " WHERE id_titulo_pagar_modalidade = " + std::to_string(id));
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

}  // namespace modalidadetest
