// The title's record window through a person's hands against the real server: the DDA window's view,
// the list's openings, and the title's fields as they are typed and saved, checked from a second
// connection.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/U_VELOR_Controles.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "tests/forms/DireitosTest.h"

namespace {

using payables::TF_Titulo_Pagar;
using payables::TF_Titulo_Pagar_Detalhe;
using testsupport::Exec;
using testsupport::Scalar;

class TituloDetalhe : public formstest::DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    Direitos(0, 0, 0);
    Exec(conn, R"SQL(
      DELETE FROM velor_fin.titulo_pagar; DELETE FROM velor_mat.fornecedor; DELETE FROM velor_ven.entidade;
      DELETE FROM velor_fin.especie_titulo; DELETE FROM velor_fin.parametros; DELETE FROM velor_rh.funcionario;
      DELETE FROM velor_fin.parametro_local_cobranca; DELETE FROM velor_fis.empresa; DELETE FROM velor_fin.indice;
      DELETE FROM velor_fin.ocorrencia_pagar;
      INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$'), (2, 'DOLAR', ',0.00', 'US$'), (4, 'IENE', ',0.00', '¥');
      INSERT INTO velor_fin.cotacao_indice VALUES (2, current_date - 1, 5.25);
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (1, 'Matriz', 1), (2, 'Filial', 1);
      INSERT INTO velor_fin.parametros (codigo_empresa, codigo_empresa_local_tit_pagar) VALUES (1, 1), (2, 1);
      INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA'), (2, 'TIT', 'TÍTULO'), (3, 'NFS', 'NOTA');
      INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP'), (2, 'VELOR_APP');
      INSERT INTO velor_ven.entidade VALUES (1, 'Fornecedor Um', 1), (2, 'Inativo', 0);
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, situacao, id_entidade)
        VALUES (10, 'Aços Paulista Ltda', 'Aços', 'A', 1), (11, 'Fornecedor Parado', 'Parado', 'I', 1),
               (12, 'Entidade Inativa', 'EI', 'A', 2);
      -- 101 national, with a cost line and an occurrence; 102 in dollars.
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
          data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa,
          codigo_indice, codigo_empresa_local, usuario_criacao, origem, observacao)
      VALUES (101, 10, current_date - 5, current_date + 25, current_date + 25, 100, 'AB-1', 1, 1, 1, 1, 'VELOR_APP',
              'D', 'nota antiga'),
             (102, 10, current_date - 5, current_date + 25, current_date + 25, 40, 'US-2', 1, 1, 2, 1, 'VELOR_APP',
              'D', NULL);
      INSERT INTO velor_fin.custo_titulo_pagar VALUES (1, 101, 7, 3, 100, 100);
      INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) VALUES (1, 'Prorrogação');
      INSERT INTO velor_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar, sequencial_titulo_pagar,
          usuario, complemento) VALUES (1, 1, 101, 'VELOR_APP', 'dez dias');
    )SQL");
    f = ui::CreateForm<TF_Titulo_Pagar>(&app);
    payables::F_Titulo_Pagar = f;
    d = payables::F_Titulo_Pagar_Detalhe.get();
    ASSERT_NE(d, nullptr);
  }

  // What another session sees.
  std::string Outra(const std::string& sql) {
    PGconn* outra = Db().Connect();
    std::string r = Scalar(outra, sql);
    PQfinish(outra);
    return r;
  }

  // As the DDA window's "&Título" opens a title: the list on that title, the window made view-only.
  void AbreComoDDA(int chave) {
    data::Query& q = *f->Q_TituloPagar;
    q.Close();
    q.ParamByName("EMPRESA").SetAsInteger(1);
    q.ParamByName("CHAVE").SetAsInteger(chave);
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.ParamByName(p).SetAsString("S");
    q.Open();
    frame::HabilitaControles(d, false);
    d->AtivaOuDesativa = false;
    d->altera_distribuicao = false;
    d->B_Sair->SetEnabled(true);
    d->Novo1->SetVisible(false);
    d->aprovacao = true;
    d->ZivudiDBCalcEdit4->Properties().SetReadOnly(true);
    d->Grava1->SetVisible(false);
    d->TabSheet4->SetEnabled(false);
    for (ui::MenuItem* m : {d->Adiciona1, d->Modifica1, d->Exclui1}) m->SetEnabled(false);
    for (ui::DBMemo* m : {d->edmObservacao, d->edmObservacaoPagEletronico}) {
      m->SetEnabled(true);
      m->SetReadOnly(true);
      m->SetColor(ui::clBtnFace);
    }
  }

  TF_Titulo_Pagar* f = nullptr;
  TF_Titulo_Pagar_Detalhe* d = nullptr;
};

TEST_F(TituloDetalhe, TheDdaViewShowsTheTitlesDetailAndChangesNothing) {
  for (int chave : {101, 102}) {
    SCOPED_TRACE(chave);
    AbreComoDDA(chave);
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      data::Query& m = *f->Q_TituloPagar;
      EXPECT_EQ(m.State(), data::DataSetState::Browse) << "a national title does not enter edit";
      EXPECT_FALSE(m.UpdatesPending());
      EXPECT_TRUE(d->aprovacao) << "the showing keeps the caller's view";
      EXPECT_TRUE(d->Q_Custo_Titulo_Pagar->Active());
      EXPECT_EQ(d->Q_Custo_Titulo_Pagar->RecordCount(), chave == 101 ? 1 : 0);
      EXPECT_EQ(d->Q_HistoricoOcorrencia->RecordCount(), chave == 101 ? 1 : 0);
      EXPECT_TRUE(d->Q_Titulo_Modalidade->Active());
      EXPECT_TRUE(d->Q_Baixa->Active());
      EXPECT_EQ(d->pnlFechamentoCambio->Visible(), chave == 102) << "the exchange closing of a foreign title";
      // Nothing that changes data can be used.
      EXPECT_TRUE(d->DBEdit1->ReadOnly());
      EXPECT_TRUE(d->DBEdit7->ReadOnly());
      for (ui::Control* c : std::initializer_list<ui::Control*>{d->RG_Origem, d->b_Fornecedor, d->b_adiciona,
                                                               d->DBDateEdit3, d->B_Grava, d->B_Novo})
        EXPECT_FALSE(c->IsEffectivelyEnabled()) << c->Name();
      EXPECT_FALSE(d->Grava1->Visible());
      EXPECT_FALSE(d->SpeedButton1->IsEffectivelyEnabled()) << "the modality page takes no input";
      EXPECT_THROW(user.Type(*d->edmObservacao, "outra"), rtl::Exception);
      EXPECT_EQ(d->edmObservacao->Text(), chave == 101 ? "nota antiga" : "");
      // Its lookups and exits write nothing.
      d->b_FornecedorClick(d->b_Fornecedor);
      d->DBEdit4Exit(d->DBEdit4);
      d->DBDateEdit2Exit(d->DBDateEdit2);
      user.Click(*d->TabSheet3);
      EXPECT_FALSE(m.UpdatesPending());
      EXPECT_EQ(m.State(), data::DataSetState::Browse);
      // Closing asks nothing: the presenter fails on any question.
      user.Click(*d->B_Sair);
    });
    d->ShowModal();
    EXPECT_FALSE(d->aprovacao) << "the next opening starts from the list's own modes";
    EXPECT_FALSE(f->Q_TituloPagar->UpdatesPending());
  }
  EXPECT_EQ(Outra("SELECT numero_titulo || '/' || coalesce(observacao, '-') || '/' || "
                  "coalesce(to_char(data_fechamento_cambio, 'DD'), '-') FROM velor_fin.titulo_pagar "
                  "WHERE sequencial_titulo_pagar = 101"),
            "AB-1/nota antiga/-");
}

}  // namespace
