// The title window's read-only side pages against the server, as a person sees them after opening a
// title from the list: the conversion's two grids with the shown title marked, the advance totals,
// settlements and paying advances, and the invoices behind the title.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/payables/ListaTitulo.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "tests/forms/DireitosTest.h"

namespace {

using payables::TF_Titulo_Pagar;
using payables::TF_Titulo_Pagar_Detalhe;
using testsupport::Exec;

class TituloPaginas : public formstest::DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    Direitos(0, 0, 0);
    Exec(conn, R"SQL(
      DELETE FROM velor_fin.item_conversao_pagar; DELETE FROM velor_fin.conversao_titulo_pagar;
      DELETE FROM velor_fin.pagamento_tit_com_adiantamento; DELETE FROM velor_mat.nota_entrada_pedido;
      DELETE FROM velor_mat.pedido_compra; DELETE FROM velor_mat.vencimentos_nota; DELETE FROM velor_fin.titulo_pagar;
      DELETE FROM velor_mat.nota_entrada; DELETE FROM velor_mat.categoria_nota_entrada; DELETE FROM velor_mat.fornecedor;
      DELETE FROM velor_ven.entidade; DELETE FROM velor_fin.especie_titulo; DELETE FROM velor_fin.parametros;
      DELETE FROM velor_rh.funcionario; DELETE FROM velor_fin.parametro_local_cobranca; DELETE FROM velor_fis.empresa;
      DELETE FROM velor_fin.indice;
      INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$');
      UPDATE velor.config_velor SET moeda_nacional = '1';
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (1, 'Matriz', 1);
      INSERT INTO velor_fin.parametros (codigo_empresa, codigo_empresa_local_tit_pagar) VALUES (1, 1);
      INSERT INTO velor_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES (1, 'DUP', 'DUPLICATA');
      INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP');
      INSERT INTO velor_ven.entidade VALUES (1, 'Fornecedor', 1);
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, situacao, id_entidade)
        VALUES (10, 'Aços Ltda', 'A', 1), (11, 'Madeiras Sul', 'A', 1);
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
          data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa,
          codigo_indice, codigo_empresa_local, usuario_criacao, origem, data_baixa)
      VALUES (401, 10, DATE '2026-11-02', DATE '2026-12-01', DATE '2026-12-01', 1234.5, 'C-1', 1, 1, 1, 1, 'VELOR_APP', 'D', NULL),
             (402, 10, DATE '2026-11-20', DATE '2027-01-10', DATE '2027-01-10', 600, 'C-1/A', 1, 1, 1, 1, 'VELOR_APP', 'O', NULL),
             (403, 11, DATE '2026-11-20', DATE '2027-02-10', DATE '2027-02-10', 634.5, 'C-1/B', 1, 1, 1, 1, 'VELOR_APP', 'O', NULL),
             (410, 10, DATE '2026-10-01', DATE '2026-10-05', DATE '2026-10-05', 2000, 'AD-1', 1, 1, 1, 1, 'VELOR_APP', 'A', NULL),
             (411, 11, DATE '2026-10-01', DATE '2026-10-05', DATE '2026-10-05', 100, 'AD-2', 1, 1, 1, 1, 'VELOR_APP', 'A', NULL),
             (420, 11, DATE '2026-10-01', DATE '2026-10-09', DATE '2026-10-09', 50, 'R-9', 1, 1, 1, 1, 'VELOR_APP', 'D',
              DATE '2026-10-09');
    )SQL");
    f = ui::CreateForm<TF_Titulo_Pagar>(&app);
    payables::F_Titulo_Pagar = f;
    d = payables::F_Titulo_Pagar_Detalhe.get();
    ASSERT_NE(d, nullptr);
  }

  void Altera(int chave, const std::function<void()>& dentro) {
    titulos_teste::PosicionaLista(*f, chave, 1);
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      dentro();
      d->Cancela();
      user.Click(*d->B_Sair);
    });
    f->B_AlteraClick(f->B_Altera);
  }

  // The column titles a person reads, and a row's cells as shown.
  static std::vector<std::string> Titulos(ui::GridControl& g) {
    std::vector<std::string> t;
    for (const auto& c : g.Shown().columns) t.push_back(c.caption);
    return t;
  }
  static std::string Linha(ui::GridControl& g, int row) {
    std::string l;
    bool primeira = true;
    for (const auto& c : g.Shown().columns) {
      l += (primeira ? "" : "|") + g.CellText(row, c.index);
      primeira = false;
    }
    return l;
  }
  // How a cell looks: W white, N navy bold, B black; anything else spelled out.
  static std::string Aspecto(ui::GridControl& g, int row, int column) {
    const ui::GridCellLook l = g.CellLook(row, column);
    if (l.FontColor == ui::clWhite && !l.Bold) return "W";
    if (l.FontColor == ui::clNavy && l.Bold) return "N";
    if (l.FontColor == ui::clBlack && !l.Bold) return "B";
    return std::to_string(l.FontColor) + (l.Bold ? "b" : "");
  }

  TF_Titulo_Pagar* f = nullptr;
  TF_Titulo_Pagar_Detalhe* d = nullptr;
};

TEST_F(TituloPaginas, TheConversionGridsMarkTheShownTitleAndFormatTheirAmounts) {
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.conversao_titulo_pagar (sequencial_conversao, data, usuario)
      VALUES (7, DATE '2026-11-20', 'VELOR_APP');
    INSERT INTO velor_fin.item_conversao_pagar (sequencial_conversao, sequencial_titulo_origem, sequencial_titulo_destino,
        valor_cambio) VALUES (7, 401, NULL, 5.2468), (7, NULL, 402, NULL), (7, NULL, 403, NULL);
  )SQL");
  Altera(402, [&] {
    ASSERT_TRUE(d->tbs_Conversao->TabVisible());
    user.Click(*d->tbs_Conversao);
    const std::vector<std::string> comuns = {"Chave", "Fornecedor", "Emissão", "Vencimento", "Valor", "Local",
                                             "Empresa", "Número Título", "Conversão", "Data", "Esp"};
    std::vector<std::string> origem = comuns;
    origem.insert(origem.begin() + 5, "Câmbio");
    EXPECT_EQ(Titulos(*d->dbg_Origem), origem);
    EXPECT_EQ(Titulos(*d->dbg_Destino), comuns);
    EXPECT_EQ(Linha(*d->dbg_Origem, 0), "401|Aços Ltda|02/11/2026|01/12/2026|1.234,50|5,25|1|1|C-1|7|20/11/2026|DUP");
    EXPECT_EQ(Linha(*d->dbg_Destino, 0), "402|Aços Ltda|20/11/2026|10/01/2027|600,00|1|1|C-1/A|7|20/11/2026|DUP");
    EXPECT_EQ(Linha(*d->dbg_Destino, 1), "403|Madeiras Sul|20/11/2026|10/02/2027|634,50|1|1|C-1/B|7|20/11/2026|DUP");
    // Neither grid focused: the shown title's row navy bold, every other row black.
    for (int c : {0, 4, 10}) {
      EXPECT_EQ(Aspecto(*d->dbg_Destino, 0, c), "N") << c;
      EXPECT_EQ(Aspecto(*d->dbg_Destino, 1, c), "B") << c;
      EXPECT_EQ(Aspecto(*d->dbg_Origem, 0, c), "B") << c;
    }
    // The focused grid's selected cell is white; the rest of its row stays marked.
    user.Focus(*d->dbg_Destino);
    EXPECT_EQ(Aspecto(*d->dbg_Destino, 0, 0), "W");
    EXPECT_EQ(Aspecto(*d->dbg_Destino, 0, 1), "N");
    d->dbg_Destino->FocusRow(1);
    EXPECT_EQ(Aspecto(*d->dbg_Destino, 1, 0), "W");
    EXPECT_EQ(Aspecto(*d->dbg_Destino, 0, 0), "N");
    EXPECT_EQ(Aspecto(*d->dbg_Origem, 0, 0), "B") << "the other grid has no selected cell";
    // A negative amount keeps its sign.
    EXPECT_EQ(d->Q_ConversaoDestino->FieldByName("Valor").DisplayFormat(), ",0.00;-,0.00");
    EXPECT_EQ(d->Q_ConversaoOrigem->FieldByName("Valor").DisplayFormat(), ",0.00;-,0.00");
    EXPECT_EQ(d->Q_ConversaoOrigem->FieldByName("VALOR_CAMBIO").DisplayFormat(), ",0.00");
  });
  // The source title's own window marks it in the source grid.
  Altera(401, [&] {
    ASSERT_TRUE(d->tbs_Conversao->TabVisible());
    EXPECT_EQ(Aspecto(*d->dbg_Origem, 0, 0), "N");
    EXPECT_EQ(Aspecto(*d->dbg_Destino, 0, 0), "B");
  });
}

TEST_F(TituloPaginas, AnAdvanceShowsItsTotalsAndSettlementsAndATitleTheAdvancesThatPaidIt) {
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.pagamento_tit_com_adiantamento (sequencial_titulo_adiantamento, sequencial_titulo_pagar, tipo,
        valor_pago) VALUES (410, 401, 'C', 1234.5), (410, 420, 'R', 50), (411, 401, 'C', 100);
  )SQL");
  Altera(410, [&] {
    user.Click(*d->TabSheet6);
    EXPECT_EQ(d->TabSheet6->Caption(), "Compensação");
    EXPECT_EQ(d->DBText18->Caption(), "2.000,00");
    EXPECT_EQ(d->DBText19->Caption(), "1.234,50");
    EXPECT_EQ(d->DBText20->Caption(), "50,00");
    EXPECT_EQ(d->DBText21->Caption(), "715,50");
    ASSERT_EQ(d->DBGrid5->RowCount(), 2);
    EXPECT_EQ(Linha(*d->DBGrid5, 0), "R-9|09/10/2026|Madeiras Sul|50,00");
    EXPECT_EQ(Linha(*d->DBGrid5, 1), "C-1||Aços Ltda|1.234,50");
    // The approval history's opening formats the totals, too.
    d->Q_Total->FieldByName("SALDO").SetDisplayFormat("");
    d->Q_HistoricoAprovacao->Close();
    d->Q_HistoricoAprovacao->Open();
    EXPECT_EQ(d->DBText21->Caption(), "715,50");
  });
  Altera(401, [&] {
    ASSERT_TRUE(d->tabTitulosAdiantamento->TabVisible());
    user.Click(*d->tabTitulosAdiantamento);
    ASSERT_EQ(d->DBGrid7->RowCount(), 2);
    EXPECT_EQ(Linha(*d->DBGrid7, 0), "410|AD-1|2.000,00|1.234,50");
    EXPECT_EQ(Linha(*d->DBGrid7, 1), "411|AD-2|100,00|100,00");
    EXPECT_EQ(d->DBText39->Caption(), "1.334,50");
    EXPECT_EQ(d->Q_TitulosAdiantamento->FieldByName("VALOR_PAGO").DisplayFormat(), ",0.00;-,0.00");
  });
}

TEST_F(TituloPaginas, TheInvoicePageShowsTheInvoicesCategoryAdvanceAndPurchaseOrders) {
  Exec(conn, R"SQL(
    INSERT INTO velor_mat.categoria_nota_entrada VALUES (3, 'Revenda');
    INSERT INTO velor_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, especie,
        serie, data_entrada, data_emissao, valor_total, id_categoria_nota_entrada, adiantamento)
      VALUES (900, 1, 10, 4512, 'NF', '1', DATE '2026-11-03', DATE '2026-11-01', 12345.6, 3, 1500),
             (901, 1, 10, 4513, 'NF', '1', DATE '2026-11-04', DATE '2026-11-02', 80, NULL, NULL);
    INSERT INTO velor_mat.pedido_compra (numero_pedido, codigo_empresa, codigo_fornecedor) VALUES (7002, 1, 10), (7001, 1, 10);
    INSERT INTO velor_mat.nota_entrada_pedido VALUES (900, 7002), (900, 7001);
    UPDATE velor_fin.titulo_pagar SET origem = 'M', sequencial_nota_entrada = 900 WHERE sequencial_titulo_pagar = 401;
    UPDATE velor_fin.titulo_pagar SET origem = 'M', sequencial_nota_entrada = 901 WHERE sequencial_titulo_pagar = 402;
  )SQL");
  struct Caso {
    int titulo;
    const char* linha;
  };
  const Caso casos[] = {
      {401, "4512|NF|1|03/11/2026|01/11/2026|Revenda|12.345,60|0,00|1.500,00|7001,7002"},
      {402, "4513|NF|1|04/11/2026|02/11/2026||80,00|0,00|0,00|"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.titulo);
    Altera(c.titulo, [&] {
      user.Click(*d->TabSheet6);
      ASSERT_EQ(d->cxGrid2->RowCount(), 1);
      EXPECT_EQ(Linha(*d->cxGrid2, 0), c.linha);
    });
  }
}

}  // namespace
