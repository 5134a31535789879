// The payable title's boxes under the table of each kind's awkward texts: its value (a sum, whose zero
// and negatives the title refuses at its save in its own words), its fine (an amount) and its fine
// percentage (a rate, kept as typed until the column keeps its places), each text typed and pasted,
// saved through the window's own button and read back from the database.

#include <gtest/gtest.h>

#include <string>

#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/rtl/Strings.h"
#include "tests/forms/CasosPorTipo.h"
#include "tests/forms/DireitosTest.h"
#include "tests/payables/ListaTitulo.h"

namespace {

using formstest::CaixaDoTipo;
using formstest::SaiSemGravar;
using testsupport::Exec;
using testsupport::Scalar;

class TituloTipos : public formstest::DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    Direitos(0, 0, 0);
    Exec(conn, R"SQL(
      DELETE FROM velor_mat.vencimentos_nota; DELETE FROM velor_fin.titulo_pagar; DELETE FROM velor_mat.nota_entrada;
      DELETE FROM velor_mat.fornecedor; DELETE FROM velor_ven.entidade; DELETE FROM velor_fin.especie_titulo;
      DELETE FROM velor_fin.parametros; DELETE FROM velor_rh.funcionario; DELETE FROM velor_fis.empresa;
      DELETE FROM velor_fin.indice;
      INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$');
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (1, 'Matriz', 1);
      INSERT INTO velor_fin.parametros (codigo_empresa, codigo_empresa_local_tit_pagar) VALUES (1, 1);
      INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA');
      INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP');
      INSERT INTO velor_ven.entidade VALUES (1, 'Fornecedor Um', 1);
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, situacao, id_entidade)
        VALUES (10, 'Aços Paulista Ltda', 'Aços', 'A', 1);
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
          data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa,
          codigo_indice, codigo_empresa_local, usuario_criacao, origem)
      VALUES (101, 10, current_date - 5, current_date + 25, current_date + 25, 100, 'AB-1', 1, 1, 1, 1, 'VELOR_APP', 'D');
    )SQL");
    f = ui::CreateForm<payables::TF_Titulo_Pagar>(&app);
    payables::F_Titulo_Pagar = f;
    d = payables::F_Titulo_Pagar_Detalhe.get();
    ASSERT_NE(d, nullptr);
  }

  // Title 101 open for change; its column read back.
  CaixaDoTipo Caixa(data::EntryMark tipo, ui::DBEdit* caixa, const char* rotulo, const char* coluna, int digitos) {
    CaixaDoTipo b{tipo, rotulo, digitos};
    b.prepara = [this] {
      Exec(conn,
           "UPDATE velor_fin.titulo_pagar SET valor = 100, multa = 0, juros_multa = 0 "
           "WHERE sequencial_titulo_pagar = 101");
    };
    b.abre = [this](const std::function<void()>& passo) {
      titulos_teste::PosicionaLista(*f, 101, 1);
      presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) { passo(); });
      f->B_AlteraClick(f->B_Altera);
    };
    b.caixa = [caixa]() -> ui::CustomEdit& { return *caixa; };
    b.grava = [this] { user.Click(*d->B_Grava); };
    b.desiste = [this] { SaiSemGravar(presenter, user, *d->B_Sair); };
    b.guardado = [this, c = std::string(coluna)] {
      return Scalar(conn, "SELECT " + c + " FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 101");
    };
    return b;
  }
  void Percorre(const CaixaDoTipo& caixa) {
    formstest::PercorreTipo(presenter, user, caixa);
    EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
  }

  payables::TF_Titulo_Pagar* f = nullptr;
  payables::TF_Titulo_Pagar_Detalhe* d = nullptr;
};

TEST_F(TituloTipos, TheValueTakesWhatASumTakesAndTheTitleRefusesZeroAndBelow) {
  CaixaDoTipo valor = Caixa(data::EntryMark::Sum, d->DBEdit7, "Valor", "valor", 13);
  valor.daJanela = {{"0", payables::kMsgValorTitulo}, {"-1", payables::kMsgValorTitulo}};
  Percorre(valor);
}

TEST_F(TituloTipos, TheFineTakesWhatAnAmountTakes) {
  Percorre(Caixa(data::EntryMark::Amount, d->DBEdit8, "Multa", "multa", 13));
}

TEST_F(TituloTipos, TheFinePercentageTakesWhatARateTakes) {
  Percorre(Caixa(data::EntryMark::Rate, d->dbMultaPerc, "Multa %", "juros_multa", 13));
}

}  // namespace
