/*
 * Seeds a small payables database, builds the title list and its edit window, and runs a test's
 * script while that window is modal. SetUp puts a recorder in place of the modality window, so
 * what the payment rows' rules ask of it lands in a list of texts. Altera and Visualiza both place
 * the list on a title, then register the modal script, then open the window, since the script has
 * to be waiting when the window shows. Posta builds on Altera: it takes the payment rows through a
 * table of cases and undoes each one before the next.
 */
#pragma once
// The title window's payment-data rows against the server, with a stand-in for the payment-modality
// window that records what the rules ask of it; a table of rows posted on a title, each with the
// message it meets and what the row then holds.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/payables/ListaTitulo.h"
#include "frame/U_VELOR_Controles.h"
#include "payables/ModalidadeJanela.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/data/RecordSave.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "tests/forms/DireitosTest.h"

namespace pagamentostest {

using payables::TF_Titulo_Pagar;
using payables::TF_Titulo_Pagar_Detalhe;
using testsupport::Exec;
using testsupport::Scalar;

// What the title window asks of the modality window, recorded; its record steps run a script.
class JanelaGravadora : public ui::Form, public payables::ModalidadeJanela {
 public:
  explicit JanelaGravadora(rtl::Component* owner) : ui::Form(owner) { SetName("F_Titulo_Pagar_Detalhe_Modalidade"); }
  // Requests in the order they came. Posta compares the whole list, so a missing, extra or
  // reordered request fails the case.
  std::vector<std::string> pedidos;
  std::string leiaute;
  // Optional scripts for the three record steps. Calling an empty std::function throws, so each
  // override tests its own script first and does nothing when a test has set none.
  std::function<void(data::Query&)> aoIncluir, aoAlterar, aoExcluir;

  void SetaValorCampoBoleto(bool todas) override { pedidos.push_back(todas ? "boleto(todas)" : "boleto"); }
  std::string LeiautePagFor() const override { return leiaute; }
  void FocaValor() override { pedidos.push_back("foco DBEdit1"); }
  void FocaModalidade() override { pedidos.push_back("foco DBComboBox1"); }
  void NovoRegistroModalidade(data::Query& q) override { if (aoIncluir) aoIncluir(q); }
  void AlteraRegistroModalidade(data::Query& q) override { if (aoAlterar) aoAlterar(q); }
  void ExcluiRegistroModalidade(data::Query& q) override { if (aoExcluir) aoExcluir(q); }
};

class Pagamentos : public formstest::DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    Direitos(0, 0, 0);
    // The deletes come first so the fixed keys below can be inserted again for every test.
    // Supplier 10 carries its own bank data and its entity 1 has no account. Supplier 11 has no
    // bank data, but its entity 2 has accounts 7 and 5 active and 3 inactive, inserted out of key
    // order. Titles 201 and 202 belong to suppliers 10 and 11, 100 each. Bank 237 is the only one
    // stored with a layout.
    Exec(conn, R"SQL(
      DELETE FROM velor_mat.vencimentos_nota; DELETE FROM velor_fin.titulo_pagar; DELETE FROM velor_mat.nota_entrada;
      DELETE FROM velor_mat.fornecedor; DELETE FROM velor_fin.conta_corrente_entidade; DELETE FROM velor_ven.entidade;
      DELETE FROM velor_fin.especie_titulo; DELETE FROM velor_fin.parametros; DELETE FROM velor_rh.funcionario;
      DELETE FROM velor_fin.parametro_local_cobranca; DELETE FROM velor_fis.empresa; DELETE FROM velor_fin.indice;
      DELETE FROM velor_fin.banco;
      INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$');
      UPDATE velor.config_velor SET moeda_nacional = '1', validar_cnpj_cpf = 0;
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (1, 'Matriz', 1);
      INSERT INTO velor_fin.parametros (codigo_empresa, codigo_empresa_local_tit_pagar) VALUES (1, 1);
      INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA');
      INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP');
      INSERT INTO velor_fin.banco (codigo_banco, nome, leiaute_pagfor) VALUES (1, 'Brasil', NULL), (33, 'Santander', NULL),
        (237, 'Bradesco', 'CNAB 240'), (341, 'Itaú', NULL), (399, 'HSBC', NULL), (409, 'Unibanco', NULL),
        (756, 'Sicoob', NULL);
      INSERT INTO velor_ven.entidade VALUES (1, 'Com conta', 1), (2, 'Sem conta', 1);
      INSERT INTO velor_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, codigo_banco, agencia,
          digito_agencia, conta, digito_conta, ativa)
        VALUES (7, 2, 1, '7777', '7', '70707', '0', 1), (5, 2, 33, '5555', '5', '50505', '5', 1),
               (3, 2, 341, '3333', '3', '30303', '3', 0);
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, situacao, id_entidade, tipo_pessoa,
          codigo_banco, codigo_agencia, digito_agencia, conta_corrente_fornecedor, digito_conta_corrente, tipo_chave,
          chave_pix)
        VALUES (10, 'Com Banco Ltda', 'A', 1, 'J', 341, 1234, '1', 98765, '9', '02', 'pix@com.br'),
               (11, 'Sem Banco', 'A', 2, 'F', NULL, NULL, NULL, NULL, NULL, NULL, NULL);
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
          data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa,
          codigo_indice, codigo_empresa_local, usuario_criacao, origem)
      VALUES (201, 10, current_date - 5, current_date + 25, current_date + 25, 100, 'P-1', 1, 1, 1, 1, 'VELOR_APP', 'D'),
             (202, 11, current_date - 5, current_date + 25, current_date + 25, 100, 'P-2', 1, 1, 1, 1, 'VELOR_APP', 'D');
    )SQL");
    f = ui::CreateForm<TF_Titulo_Pagar>(&app);
    payables::F_Titulo_Pagar = f;
    // The edit window is not created here: it is expected to exist once the list form does. The
    // check is fatal, so a test body does not run with a null window.
    d = payables::F_Titulo_Pagar_Detalhe.get();
    ASSERT_NE(d, nullptr);
    // Constructed with the edit window as its owner; nothing in this fixture deletes it.
    janela = new JanelaGravadora(d);
    d->DefineJanelaModalidade(janela);
  }

  // Company 1 is the company of both seeded titles.
  void PosicionaLista(int chave) {
    titulos_teste::PosicionaLista(*f, chave, 1);
  }

  // The title opened for change from the list; script runs while the window shows, then it closes.
  void Altera(int chave, const std::function<void()>& script) {
    PosicionaLista(chave);
    // A failed ASSERT inside the script leaves only the script, so the modal result is still set
    // and the window still closes.
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      script();
      d->SetModalResult(ui::mrCancel);
    });
    f->B_AlteraClick(f->B_Altera);
  }

  // As the DDA window opens a title: view-only.
  void Visualiza(int chave, const std::function<void()>& script) {
    PosicionaLista(chave);
    // Everything is disabled first and the exit button enabled again afterwards; in the other
    // order it would end up disabled, and the script's closing click needs it.
    frame::HabilitaControles(d, false);
    d->B_Sair->SetEnabled(true);
    d->AtivaOuDesativa = false;
    d->aprovacao = true;
    d->TabSheet4->SetEnabled(false);
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      script();
      user.Click(*d->B_Sair);
    });
    d->ShowModal();
  }

  std::string Campo(const char* c) { return d->Q_Titulo_Modalidade->FieldByName(c).AsString(); }

  using Campos = std::vector<std::pair<const char*, const char*>>;
  // Example: campos {{"ID", "7"}, {"VALOR", "20"}} edits stored row 7 and sets its value to 20;
  // without the "ID" pair the same list fills a new row. The list must not be empty, and "ID"
  // counts only as its first entry: further down it is skipped.
  struct Caso {
    const char* nome;
    Campos campos;  // on a new row, after its defaults; "ID" edits that stored row instead
    // Written to validar_cnpj_cpf before every case, so a case that leaves it out runs with 0
    // whatever the case before it used.
    int validar = 0;
    ui::MsgDlgType tipo = ui::MsgDlgType::Warning;
    const char* mensagem = "";  // empty: the row posts
    Campos esperado = {};
    std::vector<std::string> pedidos = {"boleto(todas)"};
    const char* leiaute = "CNAB 240";  // the modality window's layout of the paying bank
  };

  // Each case posted on title 201 and taken back: the message it meets, what the row then holds
  // and what the rules asked of the modality window.
  void Posta(const std::vector<Caso>& casos) {
    Altera(201, [&] {
      data::Query& l = *d->Q_Titulo_Modalidade;
      for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Exec(conn, "UPDATE velor.config_velor SET validar_cnpj_cpf = " + std::to_string(c.validar));
        // Cleared before the row is opened, so requests made by the row's defaults and by each
        // field assignment are recorded along with those made by the post.
        janela->pedidos.clear();
        janela->leiaute = c.leiaute;
        // The std::string makes this a comparison of text; two const char pointers would compare
        // addresses.
        if (c.campos.front().first == std::string("ID")) {
          // A key that is not found ends the script here, and the remaining cases are not run.
          ASSERT_TRUE(l.Locate("ID_TITULO_PAGAR_MODALIDADE", rtl::Variant(std::stoi(c.campos.front().second))));
          l.Edit();
        } else {
          l.Insert();
          // Set before the case's own fields, so a case that lists VALOR replaces the 10.
          l.FieldByName("VALOR").SetAsInteger(10);
        }
        // Fields are assigned as text in the order the case lists them, so a case also decides
        // which change the row's rules see first.
        for (const auto& [coluna, valor] : c.campos)
          if (coluna != std::string("ID")) l.FieldByName(coluna).SetAsString(valor);
        // Insert for a new row, Edit for a stored one. A refused post must leave this same state
        // behind.
        const auto estado = l.State();
        if (*c.mensagem) {
          // Registered before the post, because the message appears while Post runs and Post then
          // leaves by EAbort.
          presenter.ExpectMessage(c.tipo, c.mensagem);
          EXPECT_THROW(l.Post(), rtl::EAbort);
          EXPECT_EQ(l.State(), estado) << "the row stays as the person left it";
        } else {
          l.Post();
        }
        EXPECT_TRUE(presenter.Verify());
        // Read before the row is taken back, while it still holds what the rules wrote into it.
        for (const auto& [coluna, valor] : c.esperado) EXPECT_EQ(Campo(coluna), valor) << coluna;
        EXPECT_EQ(janela->pedidos, c.pedidos);
        // A refused row is still in Insert or Edit and has to be cancelled; a posted one is
        // already in Browse. CancelUpdates then drops the posted change, so the next case starts
        // from the stored rows.
        if (l.State() != data::DataSetState::Browse) l.Cancel();
        l.CancelUpdates();
      }
    });
  }

  TF_Titulo_Pagar* f = nullptr;
  TF_Titulo_Pagar_Detalhe* d = nullptr;
  JanelaGravadora* janela = nullptr;
};

}  // namespace pagamentostest
