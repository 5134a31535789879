// Linking DDA bills to payable titles in the DDA window, as a person does it: a key typed in the
// list, the tick and its refusals, the batch link and the mark buttons. Every save is checked in the
// database: the item's columns, the occurrence of discount or surcharge and the host's binding calls
// in their order.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dda/GeradorRetornoDDA.h"
#include "dda/GravacaoItemDDA.h"
#include "dda/U_ImportacaoDDA.h"
#include "dda/U_IntegracaoDDA.h"
#include "forms/C_PesquisaGlobal5.h"
#include "frame/U_Erro.h"
#include "frame/U_Library.h"
#include "payables/AbreAnexo.h"
#include "payables/U_PesquisaTitulosComSimilaridade.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Database.h"
#include "platform/data/ServerErrors.h"
#include "platform/data/StatementObserver.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Properties.h"
#include "tests/dda/FixtureDDA.h"
#include "tests/forms/FormsTest.h"
#include "tests/support/Desks.h"
#include "tests/support/RefusedSend.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace dda;
using testsupport::Exec;
using testsupport::Scalar;
using ui::MsgDlgType;

// Titles of supplier 1001 (company 1) around a bill of 100.00, and the two occurrence types.
constexpr const char* kTitulosSimilares =
    "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento,"
    " data_vencimento_original, valor, sequencial_especie_titulo, codigo_empresa, codigo_empresa_local, numero_titulo)"
    " VALUES (507, 1001, '2026-12-20', '2026-12-21', 90.00, 1, 1, 1, 'N507'), (508, 1001, '2026-12-20', '2026-12-21', 110.00, 1, 1, 1, 'N508'),"
    "        (509, 1001, '2026-12-20', '2026-12-21', 89.99, 1, 1, 1, 'N509'), (510, 1001, '2026-12-20', '2026-12-21', 110.01, 1, 1, 1, 'N510'),"
    "        (511, 1001, '2026-12-20', '2026-12-21', 100.10, 1, 1, 1, 'N511');"
    "INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) VALUES (61, 'DESCONTO DDA'), (62, 'ACRESCIMO DDA')"
    " ON CONFLICT DO NOTHING;";

class VinculoDDA : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    Exec(conn, kFixtureDDA);
    Exec(conn, kTitulosSimilares);
    Exec(conn, "DELETE FROM velor.log_chamada_host");
    Parametro(0, 0);
  }
  void Parametro(int similar, double margem, int desconto = 61, int acrescimo = 62, bool permitido = false) {
    Exec(conn, "DELETE FROM velor_fin.parametro_eletronico_dda");
    Exec(conn, "INSERT INTO velor_fin.parametro_eletronico_dda (id_parametro_eletronico_dda, utiliza_dda, tipo_banco, layout,"
               " utiliza_similaridade, margem_valor, ocorrencia_desconto, ocorrencia_acrescimo) VALUES (1, 1, 'BR', 'CNAB240', " +
               std::to_string(similar) + ", " + std::to_string(margem) + ", " + std::to_string(desconto) + ", " +
               std::to_string(acrescimo) + ")");
    if (permitido) Exec(conn, "INSERT INTO velor_fin.parametro_dda_usuario (id_parametro_eletronico_dda, usuario) VALUES (1, compat.login_user())");
  }
  // Items of today's file, one per value, of the Ipiranga group (CNPJ as the bank writes it).
  void Itens(const std::vector<std::string>& valores, const std::string& cnpj = "11222333000181",
             const std::string& titulo = "NULL") {
    Exec(conn, "INSERT INTO velor_fin.importacao_dda (id_importacao_dda, codigo_empresa, codigo_banco, numero_retorno_banco,"
               " data_importacao, data_arquivo) VALUES (900, 1, 237, 1, localtimestamp, localtimestamp) ON CONFLICT DO NOTHING");
    for (const std::string& v : valores)
      Exec(conn, "INSERT INTO velor_fin.importacao_dda_item (id_importacao_dda, codigo_fornecedor, cnpj_fornecedor, nome_fornecedor,"
                 " data_vencimento, valor_doc, sequencial_titulo_pagar) VALUES (900, 1001, '" + cnpj + "', 'IPIRANGA', '2026-12-20', " +
                 v + ", " + titulo + ")");
  }
  TF_IntegracaoDDA& Janela() {
    if (!janela_) {
      janela_ = ui::CreateForm<TF_IntegracaoDDA>(&app);
      janela_->Show();
    }
    return *janela_;
  }
  // The bill of the window's row as a message of one row names it: by its item, the bills of Itens() having no payment
  // number.
  std::string NomeDoItem(int linha = 1) {
    TF_IntegracaoDDA& j = Janela();
    return "DDA do Fornecedor \"IPIRANGA\" (Item: " +
           j.cxGridDDADBBandedTableView1->ViewData().DisplayText(linha - 1, *j.cxGridID_IMPORTACAO_DDA_ITEM) +
           ", Vencimento: 20/12/2026, Valor: 100,00)";
  }
  void Digita(int linha, const std::string& chave, std::vector<std::pair<MsgDlgType, std::string>> mensagens = {}) {
    for (const auto& [t, m] : mensagens) presenter.ExpectMessage(t, m);
    grids.Cell(*Janela().cxGridDDA, linha, "CHAVE_TIT", chave);
    if (Janela().cxGridDDADBBandedTableView1->Editing()) Janela().cxGridDDADBBandedTableView1->CancelEditor();
    if (Janela().Q_IntegracaoDDA->State() != data::DataSetState::Browse) Janela().Q_IntegracaoDDA->Cancel();
    EXPECT_EQ(presenter.PendingExpectations(), 0u) << chave;
  }
  void Marca(int linha, std::vector<std::pair<MsgDlgType, std::string>> mensagens = {}) {
    for (const auto& [t, m] : mensagens) presenter.ExpectMessage(t, m);
    grids.ToggleCell(*Janela().cxGridDDA, linha, "ATUALIZADO");
    EXPECT_EQ(presenter.PendingExpectations(), 0u);
  }
  std::string Q(const std::string& sql) { return Scalar(conn, sql); }
  // What only the tables' owner may do (triggers, renames), on a session of its own.
  void ComoDono(const std::string& sql) {
    PGconn* dono = PQconnectdb((Db().Conninfo() + " user=velor_admin").c_str());
    ASSERT_EQ(PQstatus(dono), CONNECTION_OK) << PQerrorMessage(dono);
    Exec(dono, sql);
    PQfinish(dono);
  }
  // The host's binding fails while velor.host_controle holds FALHA_VINCULO.
  void VinculoFalhaQuandoPedido() {
    ComoDono("CREATE FUNCTION velor_fin.falha_vinculo() RETURNS trigger LANGUAGE plpgsql AS $$"
             " BEGIN IF EXISTS (SELECT 1 FROM velor.host_controle WHERE nome = 'FALHA_VINCULO') THEN"
             " RAISE EXCEPTION 'vínculo recusado pelo host'; END IF; RETURN NEW; END $$;"
             "CREATE TRIGGER falha_vinculo BEFORE INSERT ON velor_fin.titulo_pagar_dda"
             " FOR EACH ROW EXECUTE FUNCTION velor_fin.falha_vinculo()");
  }
  // What a handler does not handle reaches the person as the module's error window shows it.
  void ErrosNaJanelaDeErro() {
    app.CreateForm(frame::F_Erro);
    app.OnException = [](rtl::Component* s, const rtl::Exception& e) { frame::F_Erro->Translate(s, e); };
  }
  std::string Item(const std::string& colunas = "coalesce(sequencial_titulo_pagar::text,'-') || '/' || atualizado || '/' ||"
                                                " coalesce(id_historico_ocorrencia::text,'-')") {
    return Q("SELECT string_agg(" + colunas + ", ' ' ORDER BY id_importacao_dda_item) FROM velor_fin.importacao_dda_item");
  }
  std::string Chamadas() {
    return Q("SELECT string_agg(replace(rotina, 'velor_fin.pkg_importacao_dda_item.', '') || '(' || argumentos || ')', ' ' ORDER BY id)"
             " FROM velor.log_chamada_host WHERE rotina LIKE '%titulo_dda'");
  }
  std::string Ocorrencias() {
    return Q("SELECT string_agg(id_ocorrencia_pagar || ':' || sequencial_titulo_pagar || ':' || complemento || ':' || observacao, ' '"
             " ORDER BY id_historico_ocorrencia) FROM velor_fin.historico_ocorrencia");
  }

  TF_IntegracaoDDA* janela_ = nullptr;
};

TEST_F(VinculoDDA, TheWindowListsTodaysItemsOfTheCompany) {
  Itens({"100.00"});
  Exec(conn, "INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, descricao_modalidade, valor)"
             " VALUES (2, 501, 'DOC', 60), (3, 501, 'TED', 40)");
  Exec(conn, "UPDATE velor_fin.importacao_dda_item SET sequencial_titulo_pagar = 501");
  TF_IntegracaoDDA& j = Janela();
  EXPECT_EQ(j.Caption(), "Integração DDA - Bradesco");
  EXPECT_EQ(j.Cmb_Empresa->Text(), "( 01) Empresa Um");
  // The title's two modality rows list the item twice; the footer sums count it twice.
  EXPECT_EQ(j.Q_IntegracaoDDA->RecordCount(), 2);
  EXPECT_EQ(j.cxGridDDADBBandedTableView1->DataController().Summary().FooterText(*j.cxGridDDADBBandedTableView1->GetColumnByFieldName("VALOR_DOC")),
            "200,00");
  EXPECT_TRUE(j.b_detalhe->Enabled());
  EXPECT_TRUE(j.btnVincular->Enabled());
  ASSERT_EQ(j.cxGridDDADBBandedTableView1->Bands().size(), 4u);
  EXPECT_EQ(j.cxGridDDADBBandedTableView1->Bands()[1].Caption, "Dados Título a Pagar");
  // Another company: nothing; the refusals of an empty list.
  j.EscolheEmpresa(rtl::Variant(2));
  user.Click(*j.B_Localiza);
  EXPECT_EQ(j.Q_IntegracaoDDA->RecordCount(), 0);
  EXPECT_FALSE(j.b_detalhe->Enabled());
  user.Click(*j.b_SelecionarTodosEtqOV);  // nothing happens, no message
}

// Footers over tens of trillions with cents are exact to the cent: the open values (the host's
// function, a plain numeric) sum as the titles' values (a fixed-point column) and the bills' do.
TEST_F(VinculoDDA, TheFootersSumTensOfTrillionsToTheCent) {
  Exec(conn, "UPDATE velor_fin.titulo_pagar SET valor = CASE sequencial_titulo_pagar WHEN 507 THEN 9999999999999.99"
             " WHEN 508 THEN 7777777777777.77 ELSE 3333333333333.35 END WHERE sequencial_titulo_pagar IN (507, 508, 509)");
  Itens({"9999999999999.99"}, "11222333000181", "507");
  Itens({"7777777777777.77"}, "11222333000181", "508");
  Itens({"3333333333333.35"}, "11222333000181", "509");
  TF_IntegracaoDDA& j = Janela();
  ASSERT_EQ(j.Q_IntegracaoDDA->RecordCount(), 3);
  ui::cxGridDBTableView& v = *j.cxGridDDADBBandedTableView1;
  for (const char* campo : {"VALOR_DOC", "VALOR_TIT", "VALOR_ABERTO_TIT"}) {
    SCOPED_TRACE(campo);
    EXPECT_EQ(v.DataController().Summary().FooterText(*v.GetColumnByFieldName(campo)), "21.111.111.111.111,11");
  }
}

TEST_F(VinculoDDA, CompanyCodesOfThreeDigitsPrintWhole) {
  Exec(conn, "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, cgc) VALUES (123, 'Empresa Grande', '1')");
  TF_IntegracaoDDA& j = Janela();
  j.Q_Empresa->First();
  EXPECT_EQ(j.Q_Empresa->FieldByName("RAZAO_SOCIAL").AsString(), "( 00) TODAS");
  ASSERT_TRUE(j.Q_Empresa->Locate("CODIGO_EMPRESA", rtl::Variant(123)));
  EXPECT_EQ(j.Q_Empresa->FieldByName("RAZAO_SOCIAL").AsString(), "(123) Empresa Grande");
}

TEST_F(VinculoDDA, TheSupplierGroupFromTheCnpjRoot) {
  struct Caso {
    const char* cnpj;
    const char* grupo;
  } casos[] = {{"11222333000181", "1001 1002"}, {"0112223330001", "1001 1002"}, {"", "1001"}, {"99999999000199", "1001"}};
  for (const Caso& c : casos) {
    EXPECT_EQ(RaizCnpj(c.cnpj).size(), std::string(c.cnpj).empty() ? 0u : 8u) << c.cnpj;
    Exec(conn, "DELETE FROM velor_fin.importacao_dda_item");
    Itens({"100.00"}, c.cnpj);
    TF_IntegracaoDDA& j = Janela();
    user.Click(*j.B_Localiza);
    // The check runs on the group it builds: an unknown key shows the warning after the rebuild.
    Digita(1, "999", {{MsgDlgType::Warning, MsgTituloNaoEncontrado("IPIRANGA")}});
    EXPECT_EQ(Q("SELECT string_agg(numero::text, ' ' ORDER BY numero) FROM velor.clausula_in WHERE chave = 10"), c.grupo) << c.cnpj;
  }
}

TEST_F(VinculoDDA, TheTitleCheckOfATypedKey) {
  struct Caso {
    int similar;
    double margem;
    const char* chave;
    bool aceito;
    const char* porque;
  } casos[] = {
      {0, 0, "501", true, "open, in the group, same value"},
      {0, 0, "502", true, "the head office's branch"},
      {0, 0, "506", true, "open value above the bill's"},
      {0, 0, "507", false, "open value below the bill's"},
      {0, 0, "503", false, "another company's"},
      {0, 0, "504", false, "settled"},
      {0, 0, "505", false, "held by a payment modality"},
      {1, 10, "507", true, "the lower bound"},
      {1, 10, "508", true, "the upper bound"},
      {1, 10, "509", false, "below the lower bound"},
      {1, 10, "510", false, "above the upper bound"},
      {1, 10, "506", false, "far above"},
      {2, 10, "501", false, "similarity neither on nor off"},
  };
  Itens({"100.00"});
  for (const Caso& c : casos) {
    Parametro(c.similar, c.margem);
    Exec(conn, "UPDATE velor_fin.importacao_dda_item SET sequencial_titulo_pagar = NULL, atualizado = 0");
    if (janela_) janela_->Free();
    janela_ = nullptr;
    if (c.aceito) Digita(1, c.chave);
    else Digita(1, c.chave, {{MsgDlgType::Warning, MsgTituloNaoEncontrado("IPIRANGA")}});
    EXPECT_EQ(Item("coalesce(sequencial_titulo_pagar::text,'-')"), c.aceito ? c.chave : "-") << c.porque;
  }
  // Retyping the key the item carries: the title is already pointed to, by this item.
  Parametro(0, 0);
  Exec(conn, "UPDATE velor_fin.importacao_dda_item SET sequencial_titulo_pagar = 501");
  janela_->Free();
  janela_ = nullptr;
  Digita(1, "501", {{MsgDlgType::Warning, MsgTituloNaoEncontrado("IPIRANGA")}});
  EXPECT_EQ(janela_->Q_IntegracaoDDA->FieldByName("NUMERO_TIT").AsString(), "");
  // A title another item holds is refused as bound, not as missing.
  Itens({"100.00"});
  janela_->Free();
  janela_ = nullptr;
  Digita(2, "501", {{MsgDlgType::Warning, MsgTituloVinculadoOutroItem("501", NomeDoItem(2))}});
  EXPECT_EQ(Item("coalesce(sequencial_titulo_pagar::text,'-')"), "501 -");
}

TEST_F(VinculoDDA, TickingRecordsTheDifferenceAndBindsTheTitle) {
  struct Caso {
    const char* chave;
    int desconto;
    const char* ocorrencia;
  } casos[] = {
      {"501", 61, ""},                                // open value = bill's value
      {"511", 61, "61:511:0,1:INTEGRAÇÃO DDA"},      // 100.10 for 100.00: a discount of 0,1
      {"506", 61, "61:506:200:INTEGRAÇÃO DDA"},
      {"511", 0, ""},                                 // no discount type: none, still bound
  };
  for (const Caso& c : casos) {
    Exec(conn, "DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.historico_ocorrencia; DELETE FROM velor.log_chamada_host");
    Itens({"100.00"}, "11222333000181", c.chave);
    Parametro(0, 0, c.desconto);
    if (janela_) janela_->Free();
    janela_ = nullptr;
    Marca(1);
    EXPECT_EQ(Ocorrencias(), c.ocorrencia) << c.chave;
    EXPECT_EQ(Item("atualizado || '/' || (id_historico_ocorrencia IS NOT NULL)"),
              std::string("1/") + (*c.ocorrencia ? "true" : "false"));
    EXPECT_EQ(Chamadas(), std::string("atualiza_titulo_dda(p_sequencial_titulo_pagar=") + c.chave +
                              " p_id_importacao_dda=900 p_codigo_banco=237)");
  }
  // A surcharge when the open value is below the bill's (similarity on, margin 10, permitted).
  Exec(conn, "DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.historico_ocorrencia");
  Itens({"100.00"}, "11222333000181", "507");
  Parametro(1, 10, 61, 62, true);
  janela_->Free();
  janela_ = nullptr;
  Marca(1);
  EXPECT_EQ(Ocorrencias(), "62:507:10:INTEGRAÇÃO DDA");
}

TEST_F(VinculoDDA, UntickAndTickAgain) {
  Itens({"100.00"}, "11222333000181", "506");
  Marca(1);
  const std::string primeira = Q("SELECT id_historico_ocorrencia FROM velor_fin.importacao_dda_item");
  // Saving an updated item again binds again and records no second occurrence.
  user.Click(*Janela().b_SelecionarTodosEtqOV);
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.historico_ocorrencia"), "1");
  Marca(1);  // untick
  EXPECT_EQ(Item(), "506/0/-");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.historico_ocorrencia"), "0");
  Marca(1);  // tick again: a new occurrence
  EXPECT_NE(Q("SELECT id_historico_ocorrencia FROM velor_fin.importacao_dda_item"), primeira);
  const std::string b = "atualiza_titulo_dda(p_sequencial_titulo_pagar=506 p_id_importacao_dda=900 p_codigo_banco=237)";
  EXPECT_EQ(Chamadas(), b + " " + b + " desfazer_titulo_dda(p_sequencial_titulo_pagar=506) " + b);
  // The key of an updated item cannot be changed nor cleared.
  Digita(1, "501", {{MsgDlgType::Error, kMsgTituloJaAtualizado}});
  Digita(1, "", {{MsgDlgType::Error, kMsgTituloJaAtualizado}});
  EXPECT_EQ(Item("sequencial_titulo_pagar || '/' || atualizado"), "506/1");
}

// Space on the focused tick cell ticks and unticks as a click does; the list, read in its items'
// order, keeps the ticked row where it was across the save and "Localizar".
TEST_F(VinculoDDA, SpaceTicksAsAClickAndTheRowKeepsItsPlace) {
  Itens({"100.00", "100.00", "100.00"}, "11222333000181", "NULL");
  Exec(conn, "UPDATE velor_fin.importacao_dda_item SET sequencial_titulo_pagar = 506"
             " WHERE id_importacao_dda_item = (SELECT min(id_importacao_dda_item) + 1 FROM velor_fin.importacao_dda_item)");
  TF_IntegracaoDDA& j = Janela();
  auto ordem = [&] {
    std::string out;
    auto& v = *j.cxGridDDADBBandedTableView1;
    for (int r = 0; r < v.ViewData().RowCount(); ++r)
      out += (r ? " " : "") + v.ViewData().DisplayText(r, *j.cxGridCHAVE_TIT);
    return out;
  };
  const std::string antes = ordem();
  ASSERT_EQ(antes, " 506 ");
  auto espaco = [&] {
    grids.SelectRow(*j.cxGridDDA, 2);
    j.cxGridDDADBBandedTableView1->SetFocusedColumn(j.cxGridATUALIZADO);
    user.Key(*j.cxGridDDA, "Space");
  };
  espaco();
  EXPECT_EQ(Item("coalesce(sequencial_titulo_pagar::text,'-') || '/' || atualizado || '/' || (id_historico_ocorrencia IS NOT NULL)"),
            "-/0/false 506/1/true -/0/false");
  EXPECT_EQ(Chamadas(), "atualiza_titulo_dda(p_sequencial_titulo_pagar=506 p_id_importacao_dda=900 p_codigo_banco=237)");
  EXPECT_EQ(ordem(), antes);
  user.Click(*j.B_Localiza);
  EXPECT_EQ(ordem(), antes) << "the updated row is read in its place";
  espaco();  // untick
  EXPECT_EQ(Item(), "-/0/- 506/0/- -/0/-");
  user.Click(*j.B_Localiza);
  EXPECT_EQ(ordem(), antes);
}

TEST_F(VinculoDDA, TheRefusalsOfATick) {
  Itens({"100.00"});
  Marca(1, {{MsgDlgType::Error, kMsgSemTitulo}});
  EXPECT_EQ(Item(), "-/0/-");
  // A similar title without the user's permission: nothing recorded, no package called.
  Parametro(1, 10);
  Exec(conn, "UPDATE velor_fin.importacao_dda_item SET sequencial_titulo_pagar = 507");
  janela_->Free();
  janela_ = nullptr;
  Marca(1, {{MsgDlgType::Warning, kMsgSemPermissaoSimilar}});
  EXPECT_EQ(Item(), "507/0/-");
  EXPECT_EQ(Janela().Q_IntegracaoDDA->FieldByName("ATUALIZADO").AsString(), "0");
  EXPECT_EQ(Chamadas(), "");
}

TEST_F(VinculoDDA, AFailedOccurrenceLeavesNoBindingAndTheRowAsSaved) {
  Itens({"100.00"}, "11222333000181", "506");
  Parametro(0, 0, 999);  // no such occurrence type: the insert fails
  TF_IntegracaoDDA& j = Janela();
  presenter.OnMessage = [](const ui::MessageRequest& m) -> std::optional<ui::ModalResult> {
    EXPECT_EQ(m.Text.rfind("Falha ao processar a Ocorrência para o Título (Chave: 506). Todo o processo será abortado!\r\nErro: ", 0), 0u)
        << m.Text;
    return ui::mrOk;
  };
  grids.ToggleCell(*j.cxGridDDA, 1, "ATUALIZADO");
  EXPECT_EQ(Item(), "506/0/-");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.historico_ocorrencia"), "0");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.titulo_pagar_dda"), "0");
  EXPECT_EQ(Chamadas(), "");
  EXPECT_EQ(j.Q_IntegracaoDDA->FieldByName("ATUALIZADO").AsString(), "0");
  EXPECT_FALSE(j.Q_IntegracaoDDA->UpdatesPending());
}

// The connection lost at one step of a tick's save: whichever step, the person reads the same
// lost-connection text, after "Erro: " in the error dialog or inside the occurrence's own message;
// nothing of the save is kept, and the next tick, on a new connection, saves.
TEST_F(VinculoDDA, AConnectionLostDuringATickIsToldInOneText) {
  const std::string perdida = data::ConnectionLostMessage();
  struct Caso {
    const char* passo;
    const char* tabela;  // a row written here ends the window's session; "" ends it before the tick
    std::string mensagem, dialogo;
    bool semPacoteDeErros = false;  // the host's error package cannot be reached either
  } casos[] = {
      {"before the save", "", "", "Erro: " + perdida},
      {"before the save, the host's error package unreachable", "", "", "Erro: " + perdida, true},
      // Sent with the commit: the desk cannot know the insert failed, so it does not say so.
      {"the occurrence", "historico_ocorrencia", "", "Erro: " + perdida},
      {"the host's binding", "titulo_pagar_dda", "", "Erro: " + perdida},
  };
  std::string derruba =
      "CREATE FUNCTION velor_fin.derruba_sessao() RETURNS trigger LANGUAGE plpgsql AS $$"
      " BEGIN IF current_setting('velor_teste.derruba', true) = TG_TABLE_NAME THEN"
      " PERFORM pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$;";
  for (const char* t : {"historico_ocorrencia", "titulo_pagar_dda"})
    derruba += std::string("CREATE TRIGGER derruba BEFORE INSERT ON velor_fin.") + t +
               " FOR EACH ROW EXECUTE FUNCTION velor_fin.derruba_sessao();";
  ASSERT_NO_FATAL_FAILURE(ComoDono(derruba));
  ErrosNaJanelaDeErro();
  for (const Caso& c : casos) {
    Exec(conn, "DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.historico_ocorrencia;"
               "DELETE FROM velor_fin.titulo_pagar_dda; DELETE FROM velor.log_chamada_host");
    Itens({"100.00"}, "11222333000181", "506");
    if (janela_) janela_->Free();
    janela_ = nullptr;
    TF_IntegracaoDDA& j = Janela();
    Exec(conn, std::string("DELETE FROM velor.host_controle WHERE nome = 'MENSAGEM_ERRO_FALHA';") +
                   (c.semPacoteDeErros ? "INSERT INTO velor.host_controle VALUES ('MENSAGEM_ERRO_FALHA', '1')" : ""));
    if (*c.tabela) {
      // Only the window's session: the one that follows the loss starts without it.
      Exec(conn, std::string("SELECT set_config('velor_teste.derruba', '") + c.tabela + "', false)");
    } else {
      PGconn* outra = Db().Connect();
      Exec(outra, "SELECT pg_terminate_backend(" + std::to_string(PQbackendPID(conn)) + ", 5000)");
      PQfinish(outra);
    }
    std::string memo;
    if (!c.mensagem.empty()) presenter.ExpectMessage(MsgDlgType::Error, c.mensagem);
    if (!c.dialogo.empty())
      presenter.ExpectModal("F_Erro", [&](ui::Form&) {
        memo = frame::F_Erro->Memo1->Text();
        user.Click(*frame::F_Erro->SpeedButton1);
      });
    grids.ToggleCell(*j.cxGridDDA, 1, "ATUALIZADO");
    EXPECT_EQ(presenter.PendingExpectations(), 0u) << c.passo;
    EXPECT_EQ(memo, c.dialogo) << c.passo;
    // The layer's next statement makes the session again.
    j.Q_IntegracaoDDA->Database()->CheckedConnection();
    EXPECT_EQ(Item(), "506/0/-") << c.passo;
    EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.historico_ocorrencia") + "/" + Q("SELECT count(*) FROM velor_fin.titulo_pagar_dda"),
              "0/0") << c.passo;
  }
  // On the new session, in a list read again, the tick saves.
  Exec(conn, "DELETE FROM velor.host_controle WHERE nome = 'MENSAGEM_ERRO_FALHA'");
  janela_->Free();
  janela_ = nullptr;
  Marca(1);
  EXPECT_EQ(Item("sequencial_titulo_pagar || '/' || atualizado || '/' || (id_historico_ocorrencia IS NOT NULL)"), "506/1/true");
}

// Wherever the server process ends in a tick's save (as each statement of its two round trips goes, at each release, at
// the COMMIT, at each sync, after each answer read), the clerk reads the one lost-connection text, or none when the
// save had committed; a save lost before its COMMIT was sent leaves nothing; ticking all again in the same window
// saves the row on a new session.
TEST_F(VinculoDDA, WhereverATicksConnectionIsLostTheSameWindowSavesAgain) {
  const std::string perdida = data::ConnectionLostMessage();
  ErrosNaJanelaDeErro();
  std::vector<std::string> lidos;  // what the clerk read
  presenter.OnMessage = [&](const ui::MessageRequest& m) -> std::optional<ui::ModalResult> {
    lidos.push_back(m.Text);
    return ui::mrOk;
  };
  presenter.OnModal = [&](ui::Form& f) {
    if (f.Name() != "F_Erro") return false;
    lidos.push_back(frame::F_Erro->Memo1->Text());
    user.Click(*frame::F_Erro->SpeedButton1);
    return true;
  };
  const std::string salvo = "506/1/true/1/1";
  // Read on a session of its own: the window's may be the one just ended.
  auto item = [&] {
    PGconn* outra = Db().Connect();
    const std::string r = Scalar(
        outra,
        "SELECT string_agg(sequencial_titulo_pagar || '/' || atualizado || '/' || (id_historico_ocorrencia IS NOT "
        "NULL), ' ') || '/' || (SELECT count(*) FROM velor_fin.historico_ocorrencia) || '/' || (SELECT count(*) "
        "FROM velor_fin.titulo_pagar_dda) FROM velor_fin.importacao_dda_item");
    PQfinish(outra);
    return r;
  };
  int ponto = 1;
  for (;; ++ponto) {
    Exec(conn,
         "DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.historico_ocorrencia;"
         "DELETE FROM velor_fin.titulo_pagar_dda; DELETE FROM velor.log_chamada_host");
    Itens({"100.00"}, "11222333000181", "506");  // a difference: an occurrence is due
    if (janela_) janela_->Free();
    janela_ = nullptr;
    TF_IntegracaoDDA& j = Janela();
    const int pid = PQbackendPID(conn);
    int eventos = 0;
    std::string onde;
    bool commitEnviado = false;  // the server may have committed before it ended
    data::SetPipelineHook([&](data::PipelinePoint p, const std::string& texto) {
      if (++eventos > ponto) return;
      if (eventos < ponto) {
        commitEnviado |= texto == "COMMIT";
        return;
      }
      onde = (p == data::PipelinePoint::Queuing ? "sending " : "answered ") + texto;
      PGconn* outra = Db().Connect();
      // At a sync, once the server has run all it was sent: it ends between the statements and their answers.
      while (texto == "SYNC" && Scalar(outra, "SELECT wait_event FROM pg_stat_activity WHERE pid = " +
                                                  std::to_string(pid)) != "ClientRead")
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Exec(outra, "SELECT pg_terminate_backend(" + std::to_string(pid) + ", 5000)");
      PQfinish(outra);
    });
    lidos.clear();
    grids.ToggleCell(*j.cxGridDDA, 1, "ATUALIZADO");
    data::SetPipelineHook({});
    if (eventos < ponto) {
      // The save ran whole before this point: every point of it was tried.
      EXPECT_EQ(item(), salvo);
      EXPECT_TRUE(lidos.empty());
      break;
    }
    SCOPED_TRACE(onde);
    const std::string depois = item();
    if (lidos.empty()) {
      EXPECT_EQ(depois, salvo) << "a save that tells nothing committed";
    } else {
      EXPECT_EQ(lidos.size(), 1u);
      EXPECT_NE(lidos.front().find(perdida), std::string::npos) << lidos.front();
      EXPECT_TRUE(depois == "506/0/false/0/0" || (commitEnviado && depois == salvo)) << depois;
    }
    // Saving again through the same window: the first action after an untold loss tells it, the next saves.
    const bool contada = !lidos.empty();
    lidos.clear();
    user.Click(*j.b_SelecionarTodosEtqOV);
    if (!contada && !lidos.empty()) {
      EXPECT_NE(lidos.front().find(perdida), std::string::npos) << lidos.front();
      lidos.clear();
      user.Click(*j.b_SelecionarTodosEtqOV);
    }
    for (const std::string& l : lidos) EXPECT_EQ(l.find("pipeline"), std::string::npos) << l;
    EXPECT_EQ(item(), salvo);
    EXPECT_EQ(j.Q_IntegracaoDDA->FieldByName("ATUALIZADO").AsString(), "1");
    EXPECT_NE(PQbackendPID(conn), pid);
  }
  EXPECT_GT(ponto, 12) << "the save's statements, releases, syncs and answers";
}

// The host's binding fails after the tick's occurrence was recorded: the occurrence goes with the
// rollback, so the row must not keep its key; the next save of the row records a new one.
TEST_F(VinculoDDA, ABindingThatFailsAfterTheOccurrenceLeavesTheRowWithoutItsKey) {
  ASSERT_NO_FATAL_FAILURE(VinculoFalhaQuandoPedido());
  ErrosNaJanelaDeErro();
  Itens({"100.00"}, "11222333000181", "506");  // a discount of 200
  Exec(conn, "INSERT INTO velor.host_controle VALUES ('FALHA_VINCULO', '1')");
  TF_IntegracaoDDA& j = Janela();
  std::string memo;
  presenter.ExpectModal("F_Erro", [&](ui::Form&) {
    memo = frame::F_Erro->Memo1->Text();
    user.Click(*frame::F_Erro->SpeedButton1);
  });
  grids.ToggleCell(*j.cxGridDDA, 1, "ATUALIZADO");
  EXPECT_EQ(presenter.PendingExpectations(), 0u);
  EXPECT_NE(memo.find("vínculo recusado pelo host"), std::string::npos) << memo;
  EXPECT_EQ(Item(), "506/0/-");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.historico_ocorrencia"), "0");
  // The row keeps the person's tick and no occurrence key.
  EXPECT_EQ(j.Q_IntegracaoDDA->FieldByName("ATUALIZADO").AsString(), "1");
  EXPECT_TRUE(j.Q_IntegracaoDDA->FieldByName("ID_HISTORICO_OCORRENCIA").IsNull());
  // Ticked again once the host binds: a new occurrence, the row's own.
  Exec(conn, "DELETE FROM velor.host_controle WHERE nome = 'FALHA_VINCULO'");
  user.Click(*j.b_SelecionarTodosEtqOV);
  EXPECT_EQ(Item("sequencial_titulo_pagar || '/' || atualizado || '/' || (id_historico_ocorrencia = (SELECT max(id_historico_ocorrencia)"
                 " FROM velor_fin.historico_ocorrencia))"),
            "506/1/true");
  EXPECT_EQ(Ocorrencias(), "61:506:200:INTEGRAÇÃO DDA");
}

// Tick all repaints the grid once, at the end: a row whose save fails on the way keeps its mark
// off, the rows saved before it show theirs; the run ends with the summary naming where it stopped.
TEST_F(VinculoDDA, TickAllWithARowThatFailsShowsWhatWasSaved) {
  Itens({"100.00"}, "11222333000181", "501");  // the title's value: no occurrence
  Itens({"100.00"}, "11222333000181", "506");  // a difference: the occurrence type does not exist
  Parametro(0, 0, 999, 999);
  TF_IntegracaoDDA& j = Janela();
  std::vector<std::string> vistas;
  presenter.OnMessage = [&](const ui::MessageRequest& m) -> std::optional<ui::ModalResult> {
    vistas.push_back(m.Text);
    return ui::mrOk;
  };
  user.Click(*j.b_SelecionarTodosEtqOV);
  ASSERT_EQ(vistas.size(), 2u);
  EXPECT_EQ(vistas[0].rfind("Falha ao processar a Ocorrência para o Título (Chave: 506).", 0), 0u) << vistas[0];
  EXPECT_EQ(vistas[1], std::string(kMsgRegistrosNaoGravados) + "\r\nDDA do Fornecedor \"IPIRANGA\" (Item: " +
                           Q("SELECT max(id_importacao_dda_item) FROM velor_fin.importacao_dda_item") +
                           ", Vencimento: 20/12/2026, Valor: 100,00): a operação parou neste registro, que não foi gravado");
  EXPECT_EQ(Item(), "501/1/- 506/0/-");
  ui::cxGridDBBandedTableView& v = *j.cxGridDDADBBandedTableView1;
  const ui::ViewData& d = v.ViewData();
  std::string mostrado;
  for (int r = 0; r < d.RowCount(); ++r)
    mostrado += d.DisplayText(r, *j.cxGridCHAVE_TIT) + "=" + d.Value(r, *j.cxGridATUALIZADO).AsString() + " ";
  EXPECT_EQ(mostrado, "501=1 506=0 ");
  EXPECT_EQ(Chamadas(), "atualiza_titulo_dda(p_sequencial_titulo_pagar=501 p_id_importacao_dda=900 p_codigo_banco=237)");
}

// A run stopped by a failed occurrence tells the failure, then the one summary: the rows another desk
// changed before the stop, each named by its bill's payment number or, without one, by its item, and
// the row it stopped at with the rows after it that it never reached.
TEST_F(VinculoDDA, ATickAllStoppedOnTheWayEndsWithTheSummaryOfTheRowsItLeft) {
  Itens({"100.00"}, "11222333000181", "501");  // saved
  Itens({"100.00"}, "11222333000181", "502");  // another desk ticks it after the listing
  Itens({"100.00"}, "11222333000181", "506");  // its occurrence fails: the run stops
  Itens({"100.00"}, "11222333000181", "511");  // never reached
  Exec(conn, "UPDATE velor_fin.importacao_dda_item SET numero_pagamento = 'NP-502' WHERE sequencial_titulo_pagar = 502");
  Parametro(0, 0, 999, 999);
  TF_IntegracaoDDA& j = Janela();
  Exec(conn, "UPDATE velor_fin.importacao_dda_item SET atualizado = 1 WHERE sequencial_titulo_pagar = 502");
  const std::string parada = Q("SELECT id_importacao_dda_item FROM velor_fin.importacao_dda_item WHERE sequencial_titulo_pagar = 506");
  std::vector<std::pair<MsgDlgType, std::string>> vistas;
  presenter.OnMessage = [&](const ui::MessageRequest& m) -> std::optional<ui::ModalResult> {
    vistas.emplace_back(m.Type, m.Text);
    return ui::mrOk;
  };
  user.Click(*j.b_SelecionarTodosEtqOV);
  presenter.OnMessage = nullptr;
  ASSERT_EQ(vistas.size(), 2u);
  EXPECT_EQ(vistas[0].first, MsgDlgType::Error);
  EXPECT_EQ(vistas[0].second.rfind("Falha ao processar a Ocorrência para o Título (Chave: 506). Todo o processo será abortado!", 0), 0u);
  EXPECT_EQ(vistas[1].first, MsgDlgType::Warning);
  EXPECT_EQ(vistas[1].second,
            std::string(kMsgRegistrosNaoGravados) +
                "\r\nDDA do Fornecedor \"IPIRANGA\" (Número Pagamento: NP-502, Vencimento: 20/12/2026, Valor: 100,00): alterado"
                " por outro usuário depois de listado; a linha mostra o que está gravado agora"
                "\r\nDDA do Fornecedor \"IPIRANGA\" (Item: " + parada + ", Vencimento: 20/12/2026, Valor: 100,00): a operação"
                " parou neste registro, que não foi gravado; o registro seguinte também não foi gravado");
  EXPECT_EQ(Item("sequencial_titulo_pagar || '/' || atualizado"), "501/1 502/1 506/0 511/0");
  EXPECT_EQ(Chamadas(), "atualiza_titulo_dda(p_sequencial_titulo_pagar=501 p_id_importacao_dda=900 p_codigo_banco=237)");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.historico_ocorrencia"), "0");
}

// A title paid by two modality rows lists its item twice. Whatever saves one listing (a click, tick
// all, invert with the listings apart), the item is saved once, the other listing shows what was
// saved, and a later save through that listing is the desk's own, not another desk's.
TEST_F(VinculoDDA, AnItemListedTwiceIsSavedOnceAndItsOtherListingFollows) {
  Itens({"100.00"}, "11222333000181", "506");  // a discount of 200
  Itens({"100.00"}, "11222333000181", "501");
  Exec(conn, "INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar,"
             " descricao_modalidade, valor) VALUES (2, 506, 'DOC', 60), (3, 506, 'TED', 40), (4, 501, 'ESPECIE', 100)");
  TF_IntegracaoDDA& j = Janela();
  ASSERT_EQ(j.Q_IntegracaoDDA->RecordCount(), 3);
  // Each row shown: title=mark/occurrence, in the order shown.
  auto mostrado = [&] {
    const ui::ViewData& d = j.cxGridDDADBBandedTableView1->ViewData();
    const int ocorrencia = j.Q_IntegracaoDDA->FieldByName("ID_HISTORICO_OCORRENCIA").Index();
    std::string s;
    for (int r = 0; r < d.RowCount(); ++r)
      s += (r ? " " : "") + d.DisplayText(r, *j.cxGridCHAVE_TIT) + "=" + d.Value(r, *j.cxGridATUALIZADO).AsString() +
           (j.Q_IntegracaoDDA->ValueAt(d.Rows(r).RecNo, ocorrencia).IsNullOrEmpty() ? "-" : "o");
    return s;
  };
  auto chamadas = [&](const char* rotina, const char* chave) {
    return Q("SELECT count(*) FROM velor.log_chamada_host WHERE rotina LIKE '%" + std::string(rotina) +
             "' AND argumentos LIKE 'p_sequencial_titulo_pagar=" + chave + "%'");
  };
  // A click on the first listing; the second follows, and unticks as the desk's own save.
  Marca(1);
  EXPECT_EQ(Item(), "506/1/" + Q("SELECT max(id_historico_ocorrencia) FROM velor_fin.historico_ocorrencia") + " 501/0/-");
  EXPECT_EQ(mostrado(), "506=1o 506=1o 501=0-");
  EXPECT_FALSE(j.Q_IntegracaoDDA->UpdatesPending());
  Marca(2);
  EXPECT_EQ(Item(), "506/0/- 501/0/-");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.historico_ocorrencia"), "0");
  EXPECT_EQ(mostrado(), "506=0- 506=0- 501=0-");
  EXPECT_EQ(chamadas("desfazer_titulo_dda", "506"), "1");

  // Tick all: no summary, each item bound once, one occurrence.
  Exec(conn, "DELETE FROM velor.log_chamada_host");
  user.Click(*j.b_SelecionarTodosEtqOV);
  EXPECT_EQ(Item("sequencial_titulo_pagar || '/' || atualizado"), "506/1 501/1");
  EXPECT_EQ(chamadas("atualiza_titulo_dda", "506") + "/" + chamadas("atualiza_titulo_dda", "501"), "1/1");
  EXPECT_EQ(Ocorrencias(), "61:506:200:INTEGRAÇÃO DDA");
  EXPECT_EQ(mostrado(), "506=1o 506=1o 501=1-");

  // Invert with the grid sorted by modality, the item's listings apart: each item inverted once.
  grids.ClickHeader(*j.cxGridDDA, "MODALIDADE_PAGAMENTO_TIT");
  ASSERT_EQ(mostrado(), "506=1o 501=1- 506=1o");
  Exec(conn, "DELETE FROM velor.log_chamada_host");
  user.Click(*j.b_InverterSelecaoEtqOV);
  EXPECT_EQ(Item(), "506/0/- 501/0/-");
  EXPECT_EQ(chamadas("desfazer_titulo_dda", "506") + "/" + chamadas("desfazer_titulo_dda", "501"), "1/1");
  EXPECT_EQ(mostrado(), "506=0- 501=0- 506=0-");
  user.Click(*j.b_InverterSelecaoEtqOV);
  EXPECT_EQ(Item("sequencial_titulo_pagar || '/' || atualizado"), "506/1 501/1");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.historico_ocorrencia"), "1");
  // Listed again, each listing reads what was saved.
  user.Click(*j.B_Localiza);
  EXPECT_EQ(mostrado(), "506=1o 501=1- 506=1o");
}

// The occurrences' sequence missing: a row due an occurrence tells the sequence's own text and keeps nothing, a row due
// none saves as ever.
TEST_F(VinculoDDA, AMissingOccurrenceSequenceIsToldOnlyWhereAnOccurrenceIsDue) {
  ASSERT_NO_FATAL_FAILURE(
      ComoDono("ALTER SEQUENCE velor_fin.sq_historico_ocorrencia RENAME TO sq_historico_ocorrencia_fora"));
  const auto devolve = [this] {
    ComoDono("ALTER SEQUENCE velor_fin.sq_historico_ocorrencia_fora RENAME TO sq_historico_ocorrencia");
  };
  struct Devolve {
    decltype(devolve)& volta;
    ~Devolve() { volta(); }
  } devolvida{devolve};
  Itens({"100.00"}, "11222333000181", "501");  // the title's value: no occurrence
  Itens({"100.00"}, "11222333000181", "506");  // a discount of 200
  TF_IntegracaoDDA& j = Janela();
  presenter.ExpectMessage(
      MsgDlgType::Error,
      "Falha ao processar a Ocorrência para o Título (Chave: 506). Todo o processo será abortado!\r\n"
      "Erro: Sequence VELOR_FIN.SQ_HISTORICO_OCORRENCIA não existe!");
  presenter.ExpectMessage(MsgDlgType::Warning,
                          std::string(kMsgRegistrosNaoGravados) + "\r\nDDA do Fornecedor \"IPIRANGA\" (Item: " +
                              Q("SELECT max(id_importacao_dda_item) FROM velor_fin.importacao_dda_item") +
                              ", Vencimento: 20/12/2026, Valor: 100,00): a operação parou neste registro, que não foi gravado");
  user.Click(*j.b_SelecionarTodosEtqOV);
  EXPECT_EQ(presenter.PendingExpectations(), 0u);
  EXPECT_EQ(Item(), "501/1/- 506/0/-");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.historico_ocorrencia"), "0");
  EXPECT_EQ(Chamadas(),
            "atualiza_titulo_dda(p_sequencial_titulo_pagar=501 p_id_importacao_dda=900 p_codigo_banco=237)");
}

TEST_F(VinculoDDA, TheBatchLinkTakesEachTitleOnce) {
  Itens({"100.00", "100.00", "100.00", "777.00"});
  TF_IntegracaoDDA& j = Janela();
  presenter.ExpectMessage(MsgDlgType::Confirmation, kMsgVincularPendentes, ui::mrYes);
  presenter.ExpectMessage(MsgDlgType::Warning, kMsgVinculados);
  user.Click(*j.btnVincular);
  // 501 and 502 share the due date and value; 503 is another company's, 504 settled.
  EXPECT_EQ(Item("coalesce(sequencial_titulo_pagar::text,'-')"), "501 502 - -");
  presenter.ExpectMessage(MsgDlgType::Confirmation, kMsgVincularPendentes, ui::mrYes);
  presenter.ExpectMessage(MsgDlgType::Warning, kMsgNenhumVinculo);
  user.Click(*j.btnVincular);
  presenter.ExpectMessage(MsgDlgType::Confirmation, kMsgVincularPendentes, ui::mrNo);
  user.Click(*j.btnVincular);
  EXPECT_EQ(presenter.PendingExpectations(), 0u);
}

// Under all companies the batch link still keeps to the companies the user may use: a title of
// another one that fits the bill is left alone until the user may use that company.
TEST_F(VinculoDDA, TheBatchLinkNeverTakesATitleOfACompanyTheUserMayNotUse) {
  Exec(conn, "INSERT INTO velor.usuario_empresa VALUES (upper(session_user), 1)");
  Itens({"100.00", "100.00", "100.00"});
  TF_IntegracaoDDA& j = Janela();
  j.EscolheEmpresa(rtl::Variant(0));
  user.Click(*j.B_Localiza);
  ASSERT_EQ(j.Q_IntegracaoDDA->RecordCount(), 3);
  presenter.ExpectMessage(MsgDlgType::Confirmation, kMsgVincularPendentes, ui::mrYes);
  presenter.ExpectMessage(MsgDlgType::Warning, kMsgVinculados);
  user.Click(*j.btnVincular);
  EXPECT_EQ(Item("coalesce(sequencial_titulo_pagar::text,'-')"), "501 502 -");  // 503 is company 2's
  Exec(conn, "INSERT INTO velor.usuario_empresa VALUES (upper(session_user), 2)");
  presenter.ExpectMessage(MsgDlgType::Confirmation, kMsgVincularPendentes, ui::mrYes);
  presenter.ExpectMessage(MsgDlgType::Warning, kMsgVinculados);
  user.Click(*j.btnVincular);
  EXPECT_EQ(Item("coalesce(sequencial_titulo_pagar::text,'-')"), "501 502 503");
  EXPECT_EQ(presenter.PendingExpectations(), 0u);
}

TEST_F(VinculoDDA, TheMarkButtonsAndTheirLimit) {
  Exec(conn, "INSERT INTO velor_fin.importacao_dda (id_importacao_dda, codigo_empresa, codigo_banco, numero_retorno_banco,"
             " data_importacao, data_arquivo) VALUES (901, 1, 237, 2, localtimestamp, localtimestamp)");
  Exec(conn, "INSERT INTO velor_fin.importacao_dda_item (id_importacao_dda, cnpj_fornecedor, valor_doc)"
             " SELECT 901, '11222333000181', 1 FROM generate_series(1, 999)");
  Itens({"100.00"}, "11222333000181", "501");
  TF_IntegracaoDDA& j = Janela();
  ASSERT_EQ(j.Q_IntegracaoDDA->RecordCount(), 1000);
  user.Click(*j.b_SelecionarTodosEtqOV);  // rows without a title are skipped
  EXPECT_EQ(Q("SELECT string_agg(atualizado::text, '') FROM velor_fin.importacao_dda_item WHERE sequencial_titulo_pagar IS NOT NULL"), "1");
  user.Click(*j.b_InverterSelecaoEtqOV);
  EXPECT_EQ(Q("SELECT sum(atualizado) FROM velor_fin.importacao_dda_item"), "0");
  Itens({"5.00"});
  user.Click(*j.B_Localiza);
  struct Caso {
    ui::SpeedButton* botao;
    const char* texto;
  } casos[] = {{j.b_SelecionarTodosEtqOV, kMsgLimiteMarcar}, {j.b_DesmarcarTodosEtqOv, kMsgLimiteDesmarcar},
               {j.b_InverterSelecaoEtqOV, kMsgLimiteInverter}};
  for (const Caso& c : casos) {
    presenter.ExpectMessage(MsgDlgType::Error, c.texto);
    user.Click(*c.botao);
    EXPECT_EQ(presenter.PendingExpectations(), 0u) << c.texto;
  }
}

TEST_F(VinculoDDA, APickedKeyFromTheSearch) {
  Itens({"200.00"});
  frame::F_PesquisaGlobal5 = ui::CreateForm<forms::TF_PesquisaGlobal5>(&app);
  TF_IntegracaoDDA& j = Janela();
  presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form& f) {
    auto& p = dynamic_cast<forms::TF_PesquisaGlobal5&>(f);
    // Open titles of the group of 200.00 or more that nothing holds: only 506.
    EXPECT_EQ(p.Query->RecordCount(), 1);
    EXPECT_EQ(p.Query->Fields(0)->AsString(), "506");
    EXPECT_EQ(p.Query->FieldByName("Valor").AsString(), "R$300,00");
    user.Click(*p.B_OK);
  });
  grids.ClickCellButton(*j.cxGridDDA, 1, "CHAVE_TIT");
  EXPECT_EQ(Item(), "506/0/-");
  EXPECT_EQ(j.Q_IntegracaoDDA->FieldByName("VALOR_ABERTO_TIT").AsString(), "300");
  // Cancelled: nothing changes.
  presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form& f) { user.Click(*dynamic_cast<forms::TF_PesquisaGlobal5&>(f).B_Cancela); });
  grids.ClickCellButton(*j.cxGridDDA, 1, "CHAVE_TIT");
  EXPECT_EQ(Item(), "506/0/-");
}

// F3 in the key cell opens the search as its button does; in another cell it does nothing.
TEST_F(VinculoDDA, F3InTheKeyCellOpensTheSearch) {
  Itens({"200.00"});
  frame::F_PesquisaGlobal5 = ui::CreateForm<forms::TF_PesquisaGlobal5>(&app);
  TF_IntegracaoDDA& j = Janela();
  grids.SelectRow(*j.cxGridDDA, 1);
  j.cxGridDDADBBandedTableView1->SetFocusedColumn(j.cxGridDDADBBandedTableView1->GetColumnByFieldName("VALOR_DOC"));
  user.Key(*j.cxGridDDA, "F3");  // the presenter fails on any window
  j.cxGridDDADBBandedTableView1->SetFocusedColumn(j.cxGridCHAVE_TIT);
  user.Key(*j.cxGridDDA, "Shift+F3");
  presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form& f) {
    auto& p = dynamic_cast<forms::TF_PesquisaGlobal5&>(f);
    EXPECT_EQ(p.Query->Fields(0)->AsString(), "506");
    user.Click(*p.B_OK);
  });
  user.Key(*j.cxGridDDA, "F3");
  EXPECT_EQ(presenter.PendingExpectations(), 0u);
  EXPECT_EQ(Item(), "506/0/-");
}

TEST_F(VinculoDDA, APickedKeyFromTheSimilaritySearch) {
  Itens({"100.00"});
  Parametro(1, 10, 61, 62, true);
  TF_IntegracaoDDA& j = Janela();
  presenter.ExpectModal("F_PesquisaTitulosComSimilaridade", [&](ui::Form& f) {
    auto& p = dynamic_cast<payables::TF_PesquisaTitulosComSimilaridade&>(f);
    // 100.00 exactly: 501 and 502; within 10 %: 507 (90.00), 508 (110.00) and 511 (100.10).
    EXPECT_EQ(p.Q_Correspondentes->RecordCount(), 2);
    EXPECT_EQ(p.Q_Similares->RecordCount(), 3);
    grids.SelectRow(*p.grd_Similares, 1);
    user.Click(*p.B_Sair);  // "&OK"
  });
  grids.ClickCellButton(*j.cxGridDDA, 1, "CHAVE_TIT");
  EXPECT_EQ(Item(), "507/0/-");
  // Ticked: the similar title's open value is below the bill's: a surcharge of 10.
  Marca(1);
  EXPECT_EQ(Ocorrencias(), "62:507:10:INTEGRAÇÃO DDA");
  // An updated row's key is not picked again.
  presenter.ExpectModal("F_PesquisaTitulosComSimilaridade", [&](ui::Form& f) {
    auto& p = dynamic_cast<payables::TF_PesquisaTitulosComSimilaridade&>(f);
    grids.SelectRow(*p.grd_Correspondente, 1);
    user.Click(*p.B_Sair);
  });
  presenter.ExpectMessage(MsgDlgType::Error, kMsgTituloJaAtualizado);
  grids.ClickCellButton(*j.cxGridDDA, 1, "CHAVE_TIT");
  EXPECT_EQ(Item("sequencial_titulo_pagar || '/' || atualizado"), "507/1");
}

TEST_F(VinculoDDA, TheTitleButtonWithoutATitle) {
  Itens({"100.00"});
  presenter.ExpectMessage(MsgDlgType::Error, kMsgTituloNaoIdentificado);
  user.Click(*Janela().b_detalhe);
}

// The controls of a window a person could change data with: reachable (visible, every container
// enabled), of a kind that takes input, and not read-only.
std::vector<std::string> Alteraveis(ui::Form& f) {
  std::vector<std::string> out;
  for (int i = 0; i < f.ComponentCount(); ++i) {
    auto* c = dynamic_cast<ui::Control*>(f.Components(i));
    if (!c || !c->IsEffectivelyEnabled()) continue;
    if (auto* g = dynamic_cast<ui::DBGrid*>(c); g && g->ReadOnly()) continue;
    if (auto* t = dynamic_cast<ui::ToolButton*>(c);
        t && (t->Style() == ui::ToolButtonStyle::Divider || t->Style() == ui::ToolButtonStyle::Separator))
      continue;
    bool visivel = true;
    for (const ui::Control* p = c; p && visivel; p = p->Parent()) {
      if (auto* aba = dynamic_cast<const ui::TabSheet*>(p)) visivel = aba->TabVisible();
      else visivel = p->Visible();
    }
    if (!visivel) continue;
    if (const std::optional<std::string> ro = ui::GetProperty(*c, "ReadOnly")) {
      if (*ro == "False") out.push_back(c->Name());
      continue;
    }
    const bool entrada = dynamic_cast<ui::ButtonControl*>(c) || dynamic_cast<ui::SpeedButton*>(c) ||
                         dynamic_cast<ui::ToolButton*>(c) || dynamic_cast<ui::CustomRadioGroup*>(c) ||
                         dynamic_cast<ui::CustomComboBox*>(c) || dynamic_cast<ui::DBLookupComboBox*>(c) ||
                         dynamic_cast<ui::GridControl*>(c);
    if (entrada) out.push_back(c->Name());
  }
  return out;
}

// "&Título" from the DDA window, with the title list's rights to change everything: after the
// showing nothing that changes data can be used, closing asks nothing and nothing is written.
TEST_F(VinculoDDA, TheLinkedTitleIsShownForViewingOnly) {
  Itens({"100.00"}, "11222333000181", "501");
  Exec(conn, "INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, compat.login_user()) ON CONFLICT DO NOTHING;"
             "INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$') ON CONFLICT DO NOTHING;"
             "UPDATE velor_fin.titulo_pagar SET codigo_indice = 1, situacao_aprovacao = 'N', origem = 'M';"
             "DELETE FROM velor.direito_usuario");
  const std::string antes = "SELECT md5(string_agg(t::text, '|' ORDER BY sequencial_titulo_pagar)) FROM velor_fin.titulo_pagar t";
  const std::string contagens =
      "SELECT (SELECT count(*) FROM velor_fin.titulo_pagar) || '/' || (SELECT count(*) FROM velor_fin.historico_ocorrencia)"
      " || '/' || (SELECT count(*) FROM velor_fin.custo_titulo_pagar) || '/' || (SELECT count(*) FROM velor_fin.titulo_pagar_modalidade)";
  const std::string linhas = Q(antes), totais = Q(contagens);
  for (int aprovacaoPagamento : {0, 1}) {
    SCOPED_TRACE(aprovacaoPagamento);
    Exec(conn, "UPDATE velor.config_velor SET aprovacao_pagamento = " + std::to_string(aprovacaoPagamento));
    TF_IntegracaoDDA& j = Janela();
    bool visto = false;
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form& f) {
      auto& d = dynamic_cast<payables::TF_Titulo_Pagar_Detalhe&>(f);
      visto = true;
      EXPECT_EQ(payables::F_Titulo_Pagar->Q_TituloPagar->FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString(), "501");
      // Only closing: the instalments would write new titles.
      EXPECT_EQ(Alteraveis(f), (std::vector<std::string>{"B_Sair"}));
      EXPECT_FALSE(d.b_parcela->Enabled());
      EXPECT_FALSE(d.Grava1->Visible());
      EXPECT_FALSE(d.Novo1->Visible());
      for (ui::MenuItem* m : {d.Adiciona1, d.Modifica1, d.Exclui1}) EXPECT_FALSE(m->Enabled()) << m->Name();
      EXPECT_TRUE(d.ZivudiDBCalcEdit4->Properties().ReadOnly());
      EXPECT_FALSE(d.TabSheet4->Enabled());
      // The two notes scroll but take no text.
      for (ui::DBMemo* m : {d.edmObservacao, d.edmObservacaoPagEletronico}) {
        EXPECT_TRUE(m->IsEffectivelyEnabled() && m->ReadOnly()) << m->Name();
        EXPECT_EQ(m->GetColor(), ui::clBtnFace) << m->Name();
      }
      EXPECT_THROW(user.Type(*d.DBEdit1, "999"), rtl::Exception);
      EXPECT_EQ(payables::F_Titulo_Pagar->Q_TituloPagar->State(), data::DataSetState::Browse);
      // Closing asks nothing: the presenter fails on any question.
      user.Click(*d.B_Sair);
    });
    user.Click(*j.b_detalhe);
    EXPECT_TRUE(visto);
    EXPECT_EQ(presenter.PendingExpectations(), 0u);
    EXPECT_FALSE(payables::F_Titulo_Pagar);  // the holder is released with its record window
    EXPECT_FALSE(payables::F_Titulo_Pagar_Detalhe);
  }
  Exec(conn, "UPDATE velor.config_velor SET aprovacao_pagamento = 0");
  EXPECT_EQ(Q(antes), linhas);
  EXPECT_EQ(Q(contagens), totais);
}

// The menu items a person can reach in the window: those of its main menu and of the pop-up menus of
// controls that take input, when shown and enabled.
std::vector<ui::MenuItem*> ItensAlcancaveis(ui::Form& f) {
  std::vector<ui::MenuItem*> out;
  for (int i = 0; i < f.ComponentCount(); ++i) {
    auto* item = dynamic_cast<ui::MenuItem*>(f.Components(i));
    if (!item || !item->Visible() || !item->Enabled() || item->Caption() == "-") continue;
    ui::Menu* menu = item->GetParentMenu();
    bool alcancavel = dynamic_cast<ui::MainMenu*>(menu) != nullptr;
    for (int j = 0; !alcancavel && j < f.ComponentCount(); ++j)
      if (auto* c = dynamic_cast<ui::Control*>(f.Components(j)))
        alcancavel = c->GetPopupMenu() == menu && c->IsEffectivelyEnabled();
    if (alcancavel) out.push_back(item);
  }
  return out;
}

// A person trying everything on the windows the view shows: every usable control clicked, each grid
// double-clicked and each of its cells clicked, every menu item within reach clicked, and every
// shortcut of the window's menus, F3 and Enter pressed in each control that takes the focus. What
// the window refuses a person (hidden, disabled, behind another window) is no try. A window the
// view opens is tried the same way and then closed; a question is answered Yes, so that a way to
// write that asks first is taken too.
class Tentativas {
 public:
  Tentativas(ui::User& user, ui::HeadlessPresenter& presenter) : user_(user) {
    presenter.OnModal = [this](ui::Form& w) {
      janelas.push_back(w.Name());
      if (profundidade_ == 0 && w.Name().rfind("F_Titulo_Pagar", 0) == 0) {
        ++profundidade_;
        Tudo(w);
        --profundidade_;
      }
      if (!w.ModalEnded() && w.ModalResult() == ui::mrNone) w.SetModalResult(ui::mrCancel);
      return true;
    };
    presenter.OnMessage = [this](const ui::MessageRequest& r) -> std::optional<ui::ModalResult> {
      mensagens.push_back(ui::Describe(r));
      return r.Type == MsgDlgType::Confirmation ? ui::mrYes : ui::mrOk;
    };
    presenter.OnFileDialog = [](const ui::FileDialogRequest&) -> std::optional<ui::FileDialogResult> {
      return ui::FileDialogResult{true, testsupport::TestFile("tentativa.pdf"), 1};
    };
  }
  // What the window offers now, on the page it shows.
  void Tudo(ui::Form& f) {
    for (const std::string& nome : Alteraveis(f)) {
      if (Fecha(nome)) continue;
      if (auto* c = dynamic_cast<ui::Control*>(f.FindComponent(nome))) Tenta("click " + nome, [&] { user_.Click(*c); });
    }
    for (int i = 0; i < f.ComponentCount(); ++i) {
      auto* g = dynamic_cast<ui::GridControl*>(f.Components(i));
      if (!g || !g->IsShowing() || !g->IsEffectivelyEnabled()) continue;
      Tenta("double-click " + g->Name(), [&] { user_.DoubleClick(*g); });
      Celulas(*g);
    }
    for (ui::MenuItem* item : ItensAlcancaveis(f))
      if (!Fecha(item->Name())) Tenta("menu " + item->Name(), [&] { user_.Click(*item); });
    std::set<std::string> teclas = {"F3", "Enter"};
    for (int i = 0; i < f.ComponentCount(); ++i)
      if (auto* item = dynamic_cast<ui::MenuItem*>(f.Components(i)); item && item->ShortCut() != ui::scNone)
        teclas.insert(ui::ShortCutToText(item->ShortCut()));
    for (const char* fecha : {"Esc", "Alt+F4"}) teclas.erase(fecha);
    for (int i = 0; i < f.ComponentCount(); ++i) {
      auto* c = dynamic_cast<ui::WinControl*>(f.Components(i));
      if (!c || !c->CanFocus()) continue;
      for (const std::string& t : teclas) Tenta("key " + t + " in " + c->Name(), [&] { user_.Key(*c, t); });
    }
  }
  std::vector<std::string> feitos, janelas, mensagens;

 private:
  static bool Fecha(const std::string& nome) {
    for (const char* n : {"B_Sair", "Sair1", "B_Cancela", "B_Cancelar"})
      if (nome == n) return true;
    return false;
  }
  void Tenta(const std::string& o_que, const std::function<void()>& acao) {
    try {
      acao();
      feitos.push_back(o_que);
    } catch (const ui::EUserAction&) {
    }
  }
  // A click on each cell of the current row: a link, a note to read.
  void Celulas(ui::GridControl& g) {
    if (auto* db = dynamic_cast<ui::DBGrid*>(&g); db && db->OnCellClick)
      for (int c = 0; c < db->ColumnCount(); ++c)
        Tenta("cell " + db->Name() + " " + std::to_string(c), [&] {
          ui::App().Protect(db, [&] { db->OnCellClick(db->Columns(c)); });
          ui::App().ProcessMessages();
        });
    if (auto* cx = dynamic_cast<ui::cxGrid*>(&g))
      if (ui::cxGridDBTableView* v = cx->TableView(); v && v->OnCellClick)
        for (int c = 0; c < v->ColumnCount(); ++c)
          Tenta("cell " + cx->Name() + " " + std::to_string(c), [&] {
            ui::App().Protect(cx, [&] { v->OnCellClick(*v, *v->Columns(c)); });
            ui::App().ProcessMessages();
          });
  }
  ui::User& user_;
  int profundidade_ = 0;
};

// The view on title 501 of an incoming invoice, without cost lines (a regeneration of its split
// would write them), with every kind of side row (attachments, cost line, occurrences, payment data
// and payments, the invoice's attachment), and the latter as an advance (the payments made with it
// show on the invoice page): on every page everything is tried, the windows it opens too, and then
// it is closed. The title's tables hold what they held.
TEST_F(VinculoDDA, NothingTheViewOffersWritesToTheTitle) {
  // The payment history prints into a preview.
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char nome[] = "test_dda";
    static char* argv[] = {nome, nullptr};
    new QGuiApplication(argc, argv);
  }
  const struct {
    const char* nome;
    std::string linhas;
  } casos[] = {
      {"without cost lines", kTituloDaNotaSemCusto},
      {"with every side row", std::string(kTituloDaNotaSemCusto) + kLadosDoTitulo501},
      {"an advance with every side row", std::string(kTituloDaNotaSemCusto) + kLadosDoTitulo501 +
                                            "UPDATE velor_fin.titulo_pagar SET origem = 'A' WHERE sequencial_titulo_pagar = 501;"},
  };
  std::vector<std::string> abertos;
  payables::DefineAbridorArquivo([&](const std::string& caminho) {
    abertos.push_back(caminho);
    return true;
  });
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Exec(conn, kFixtureDDA);
    Exec(conn, kTitulosSimilares);
    Itens({"100.00"}, "11222333000181", "501");
    Exec(conn, caso.linhas);
    Exec(conn, "DELETE FROM velor.direito_usuario; DELETE FROM velor.log_chamada_host");
    const std::string antes = Q(kTabelasDoTitulo);
    TF_IntegracaoDDA& j = Janela();
    Tentativas tentativas(user, presenter);
    std::vector<std::string> paginas;
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form& f) {
      auto& d = dynamic_cast<payables::TF_Titulo_Pagar_Detalhe&>(f);
      EXPECT_FALSE(d.b_parcela->Enabled());
      std::vector<ui::TabSheet*> abas;
      for (ui::PageControl* pc : {d.PageControl1, d.pgcObservacao}) {
        if (pc == d.pgcObservacao) abas.push_back(d.TabSheet1);  // the notes' pages lie on "Documento"
        for (int i = 0; i < pc->PageCount(); ++i)
          if (pc->Pages(i)->TabVisible()) abas.push_back(pc->Pages(i));
      }
      for (ui::TabSheet* aba : abas) {
        try {
          user.Click(*aba);
        } catch (const ui::EUserAction&) {
          continue;  // the payment-data page is disabled in the view
        }
        paginas.push_back(aba->Name());
        EXPECT_EQ(payables::F_Titulo_Pagar->Q_TituloPagar->State(), data::DataSetState::Browse) << aba->Name();
        // What writes is out of reach on every page: no button, menu item or key offers it.
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 d.B_AdicionaAnexos, d.B_ModificaAnexos, d.B_ExcluiAnexos, d.b_add_ocorrencia, d.b_del_ocorrencia,
                 d.b_adiciona, d.b_modifica, d.b_exclui, d.SpeedButton1, d.SpeedButton2, d.SpeedButton3,
                 d.SpeedButton5, d.b_parcela, d.B_Grava, d.B_Novo})
          EXPECT_FALSE(c->IsEffectivelyEnabled()) << c->Name() << " on " << aba->Name();
        tentativas.Tudo(f);
        EXPECT_TRUE(d.IsShowing()) << "closed by " << testing::PrintToString(tentativas.feitos);
      }
      user.Click(*d.B_Sair);
    });
    user.Click(*j.b_detalhe);
    presenter.OnModal = nullptr;
    presenter.OnMessage = nullptr;
    presenter.OnFileDialog = nullptr;
    EXPECT_EQ(presenter.PendingExpectations(), 0u);
    EXPECT_GE(paginas.size(), 6u) << testing::PrintToString(paginas);
    EXPECT_NE(std::find(paginas.begin(), paginas.end(), "TabSheet2"), paginas.end()) << "the cost split's page";
    EXPECT_NE(std::find(paginas.begin(), paginas.end(), "tabAnexos"), paginas.end()) << "the attachments' page";
    // Only windows that show: the invoice's attachments and due dates, a note, the printed history.
    for (const std::string& w : tentativas.janelas)
      EXPECT_TRUE(w == "F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada" || w == "F_Titulo_Pagar_Vencimentos_Notas_Entrada" ||
                  w == "F_Titulo_Pagar_Ocorrencia" || w == "F_Preview")
          << w << " opened";
    for (const std::string& m : tentativas.mensagens)
      EXPECT_EQ(m.rfind("confirmation", 0), std::string::npos) << "the view asked " << m;
    EXPECT_EQ(Q(kTabelasDoTitulo), antes) << testing::PrintToString(tentativas.feitos)
                                           << testing::PrintToString(tentativas.janelas)
                                           << testing::PrintToString(tentativas.mensagens);
    if (std::string(caso.nome) != "without cost lines") {
      // The side rows were there to be tried.
      EXPECT_NE(std::find(tentativas.janelas.begin(), tentativas.janelas.end(), "F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada"),
                tentativas.janelas.end());
      EXPECT_NE(std::find(tentativas.janelas.begin(), tentativas.janelas.end(), "F_Titulo_Pagar_Ocorrencia"),
                tentativas.janelas.end());
      EXPECT_FALSE(abertos.empty()) << "the attachments open to be read";
    }
    janela_->Free();
    janela_ = nullptr;
    abertos.clear();
  }
  payables::DefineAbridorArquivo(nullptr);
}

// A key the title list does not show (here: a title without a currency) is told, not opened empty.
TEST_F(VinculoDDA, ALinkedTitleTheListDoesNotShow) {
  Itens({"100.00"}, "11222333000181", "501");
  Exec(conn, "UPDATE velor_fin.titulo_pagar SET codigo_indice = NULL");
  presenter.ExpectMessage(MsgDlgType::Warning, MsgTituloNaoExibido("501"));
  user.Click(*Janela().b_detalhe);
  EXPECT_EQ(presenter.PendingExpectations(), 0u);
  EXPECT_FALSE(payables::F_Titulo_Pagar);
}

TEST(TextoDecimalDDA, ShortestFormWithTheDecimalComma) {
  struct Caso {
    const char* valor;
    const char* texto;
  } casos[] = {{"0.1", "0,1"}, {"5", "5"}, {"12.35", "12,35"}, {"0.10", "0,1"}, {"1234567.89", "1234567,89"}};
  for (const Caso& c : casos) EXPECT_EQ(TextoDecimalCurto(*rtl::Currency::ParseCanonical(c.valor)), c.texto);
  const TiposOcorrencia tipos{61, 62};
  const auto um = *rtl::Currency::ParseCanonical("100.10"), cem = *rtl::Currency::ParseCanonical("100");
  EXPECT_EQ(OcorrenciaDaDiferenca(um, cem, tipos).tipo, 61);
  EXPECT_EQ(OcorrenciaDaDiferenca(cem, um, tipos).tipo, 62);
  EXPECT_EQ(TextoDecimalCurto(OcorrenciaDaDiferenca(cem, um, tipos).diferenca), "0,1");
  EXPECT_EQ(OcorrenciaDaDiferenca(cem, cem, tipos).tipo, 0);
}

}  // namespace

// ------------------------------------------------------------------------------ another desk

// A desk of its own (velor-host) works on the same items as this window.
class VinculoDuasMesas : public VinculoDDA {
 protected:
  void OutraMesa(const std::string& passos) {
    const std::string script = testsupport::TestFile("outra-mesa.txt");
    std::ofstream(script) << "window F_IntegracaoDDA\n" << passos << "click F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n";
    const testsupport::CommandRun run = testsupport::RunCommand(
        testsupport::Quote(VELOR_HOST_EXE) + " --db " + testsupport::Quote(Db().Conninfo()) + " --module " +
        testsupport::Quote(FINPAYABLES_SO) + " --call Ex_F_IntegracaoDDA --modal --script " + testsupport::Quote(script));
    std::remove(script.c_str());
    EXPECT_EQ(run.code, 0) << run.output;
  }
  std::string Mostrado(const char* campo) { return Janela().Q_IntegracaoDDA->FieldByName(campo).AsString(); }
};

constexpr const char* kDescricaoItem = "DDA do Fornecedor \"IPIRANGA\" (Vencimento: 20/12/2026, Valor: 100,00)";

TEST_F(VinculoDuasMesas, TheRefusalsNameTheItem) {
  Itens({"100.00"});
  EXPECT_EQ(DescricaoItemDDA(*Janela().Q_IntegracaoDDA), kDescricaoItem);
  // A message of one row names it as the summary does: by its bill's payment number, or by its item without one.
  EXPECT_EQ(NomeDaLinha(*Janela().Q_IntegracaoDDA), NomeDoItem());
  Exec(conn, "UPDATE velor_fin.importacao_dda_item SET numero_pagamento = ' NP-1 '");
  user.Click(*Janela().B_Localiza);
  EXPECT_EQ(NomeDaLinha(*Janela().Q_IntegracaoDDA),
            "DDA do Fornecedor \"IPIRANGA\" (Número Pagamento: NP-1, Vencimento: 20/12/2026, Valor: 100,00)");
  EXPECT_EQ(MsgItemAlteradoOutroUsuario(kDescricaoItem),
            "O DDA do Fornecedor \"IPIRANGA\" (Vencimento: 20/12/2026, Valor: 100,00) foi alterado por outro usuário depois"
            " de listado e não foi gravado! A linha mostra o que está gravado agora. Por favor, verifique!");
  EXPECT_EQ(MsgTituloVinculadoOutroItem("501", kDescricaoItem),
            "O Título (Chave: 501) já está vinculado a outro DDA! O DDA do Fornecedor \"IPIRANGA\" (Vencimento: 20/12/2026,"
            " Valor: 100,00) não foi gravado. Por favor, verifique!");
}

// The list was read before another desk saved the item and is used afterwards: the save is refused,
// the row shows what is stored, and nothing more is written.
TEST_F(VinculoDuasMesas, AListReadBeforeAnotherDeskSavedTheItem) {
  const auto alterado = [&] { return MsgItemAlteradoOutroUsuario(NomeDoItem()); };
  const auto marca = [&] { Marca(1, {{MsgDlgType::Warning, alterado()}}); };
  struct Caso {
    const char* porque;
    const char* titulo;                              // the item's title before either desk
    std::function<void()> antes;                     // this window, before the other desk
    const char* outra;                               // the other desk's steps
    std::function<void()> aqui;                      // this window, afterwards: refused
    const char* gravado;                             // title/mark/occurrence? as stored
    int vinculos;                                    // the host's bindings called
  } casos[] = {
      {"ticked there, ticked here", "506", nullptr, "toggle F_IntegracaoDDA.cxGridDDA 1 ATUALIZADO\n", marca,
       "506/1/true", 1},
      {"ticked there, another title typed here", "506", nullptr, "toggle F_IntegracaoDDA.cxGridDDA 1 ATUALIZADO\n",
       [&] { Digita(1, "501", {{MsgDlgType::Warning, alterado()}}); }, "506/1/true", 1},
      {"unticked and ticked again there, unticked here", "506", [&] { Marca(1); },
       "toggle F_IntegracaoDDA.cxGridDDA 1 ATUALIZADO\ntoggle F_IntegracaoDDA.cxGridDDA 1 ATUALIZADO\n", marca,
       "506/1/true", 2},
      {"a title typed there, another typed here", "NULL", nullptr, "cell F_IntegracaoDDA.cxGridDDA 1 CHAVE_TIT \"501\"\n",
       [&] { Digita(1, "502", {{MsgDlgType::Warning, alterado()}}); }, "501/0/false", 0},
  };
  for (const Caso& c : casos) {
    Exec(conn, "DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.historico_ocorrencia;"
               "DELETE FROM velor_fin.titulo_pagar_dda; DELETE FROM velor.log_chamada_host");
    Itens({"100.00"}, "11222333000181", c.titulo);
    if (janela_) janela_->Free();
    janela_ = nullptr;
    Janela();
    if (c.antes) c.antes();
    OutraMesa(c.outra);
    const std::string ocorrencia = Q("SELECT coalesce(max(id_historico_ocorrencia)::text, '') FROM velor_fin.historico_ocorrencia");
    c.aqui();
    EXPECT_EQ(Item("sequencial_titulo_pagar || '/' || atualizado || '/' || (id_historico_ocorrencia IS NOT NULL)"), c.gravado)
        << c.porque;
    // No second occurrence, none left behind: the stored item's own.
    EXPECT_EQ(Q("SELECT coalesce(string_agg(id_historico_ocorrencia::text, ' '), '') FROM velor_fin.historico_ocorrencia"),
              ocorrencia) << c.porque;
    EXPECT_EQ(Q("SELECT count(*) FROM velor.log_chamada_host WHERE rotina LIKE '%atualiza_titulo_dda'"), std::to_string(c.vinculos))
        << c.porque;
    // The row shows what is stored, and counts as read now: nothing waits to be written.
    EXPECT_EQ(Mostrado("CHAVE_TIT") + "/" + Mostrado("ATUALIZADO") + "/" + (Mostrado("ID_HISTORICO_OCORRENCIA").empty() ? "false" : "true"),
              c.gravado) << c.porque;
    EXPECT_EQ(Mostrado("ID_HISTORICO_OCORRENCIA"), ocorrencia) << c.porque;
    EXPECT_FALSE(Janela().Q_IntegracaoDDA->UpdatesPending()) << c.porque;
  }
  // From the row as shown, the next action works.
  Marca(1);
  EXPECT_EQ(Item(), "501/1/-");
}

// Another desk ticks the middle row after this window listed it: tick all leaves that row as
// stored, ticks the rows after it, and says once, at the end, which row it left and why.
TEST_F(VinculoDuasMesas, TickAllGoesOnPastARowAnotherDeskChanged) {
  Itens({"100.00"}, "11222333000181", "501");
  Itens({"100.00"}, "11222333000181", "502");
  Itens({"100.00"}, "11222333000181", "506");
  Exec(conn, "UPDATE velor_fin.importacao_dda_item SET numero_pagamento = 'NP-502' WHERE sequencial_titulo_pagar = 502");
  TF_IntegracaoDDA& j = Janela();
  OutraMesa("toggle F_IntegracaoDDA.cxGridDDA 2 ATUALIZADO\n");
  presenter.ExpectMessage(MsgDlgType::Warning,
                          std::string(kMsgRegistrosNaoGravados) +
                              "\r\nDDA do Fornecedor \"IPIRANGA\" (Número Pagamento: NP-502, Vencimento: 20/12/2026, Valor:"
                              " 100,00): alterado por outro usuário depois de listado; a linha mostra o que está gravado agora");
  user.Click(*j.b_SelecionarTodosEtqOV);
  EXPECT_EQ(presenter.PendingExpectations(), 0u);
  EXPECT_EQ(Item("sequencial_titulo_pagar || '/' || atualizado"), "501/1 502/1 506/1");
  EXPECT_EQ(Q("SELECT count(*) FROM velor.log_chamada_host WHERE rotina LIKE '%atualiza_titulo_dda'"), "3");
  EXPECT_FALSE(j.Q_IntegracaoDDA->UpdatesPending());
}

// The summary's heading fits every line under it; a line names its row by the bill's payment number,
// by the item where the bill has none, and by the item too where two rows would read the same.
TEST(ResumoDDA, EachLineSaysWhatBecameOfItsRow) {
  auto recusa = [](MotivoRecusa m, const char* chave, const char* numero, const char* id, int seguintes = 0) {
    RecusaDDA r{m, chave, "DDA do Fornecedor \"X\" (Valor: 1,00)"};
    if (*numero) r.porNumero = std::string("DDA do Fornecedor \"X\" (Número Pagamento: ") + numero + ", Valor: 1,00)";
    r.porChave = std::string("DDA do Fornecedor \"X\" (Item: ") + id + ", Valor: 1,00)";
    r.seguintes = seguintes;
    return r;
  };
  struct Caso {
    std::vector<RecusaDDA> recusas;
    const char* linhas;
  } casos[] = {
      {{recusa(MotivoRecusa::ItemAlterado, "", "N1", "7"), recusa(MotivoRecusa::ItemExcluido, "", "N2", "8"),
        recusa(MotivoRecusa::TituloVinculado, "501", "", "9")},
       "\r\nDDA do Fornecedor \"X\" (Número Pagamento: N1, Valor: 1,00): alterado por outro usuário depois de listado; a linha"
       " mostra o que está gravado agora"
       "\r\nDDA do Fornecedor \"X\" (Número Pagamento: N2, Valor: 1,00): excluído por outro usuário depois de listado"
       "\r\nDDA do Fornecedor \"X\" (Item: 9, Valor: 1,00): o Título (Chave: 501) já está vinculado a outro DDA"},
      {{recusa(MotivoRecusa::ItemAlterado, "", "N1", "7"), recusa(MotivoRecusa::ItemAlterado, "", "N1", "8"),
        recusa(MotivoRecusa::Parada, "", "N3", "10", 1)},
       "\r\nDDA do Fornecedor \"X\" (Item: 7, Valor: 1,00): alterado por outro usuário depois de listado; a linha mostra o que"
       " está gravado agora"
       "\r\nDDA do Fornecedor \"X\" (Item: 8, Valor: 1,00): alterado por outro usuário depois de listado; a linha mostra o que"
       " está gravado agora"
       "\r\nDDA do Fornecedor \"X\" (Número Pagamento: N3, Valor: 1,00): a operação parou neste registro, que não foi gravado;"
       " o registro seguinte também não foi gravado"},
      {{recusa(MotivoRecusa::Parada, "", "", "10", 3)},
       "\r\nDDA do Fornecedor \"X\" (Item: 10, Valor: 1,00): a operação parou neste registro, que não foi gravado; os 3"
       " registros seguintes também não foram gravados"},
      // A run that stopped where the row's commit went without an answer: the row may have been saved.
      {{recusa(MotivoRecusa::ItemAlterado, "", "N1", "7"), recusa(MotivoRecusa::Incerta, "", "N3", "10", 2)},
       "\r\nDDA do Fornecedor \"X\" (Número Pagamento: N1, Valor: 1,00): alterado por outro usuário depois de listado; a linha"
       " mostra o que está gravado agora"
       "\r\nDDA do Fornecedor \"X\" (Número Pagamento: N3, Valor: 1,00): a operação parou neste registro, que pode ter sido"
       " gravado ou não: liste novamente para ver; os 2 registros seguintes também não foram gravados"},
      // A refusal named by its item alone.
      {{RecusaDDA{MotivoRecusa::ItemExcluido, "", "A"}}, "\r\nA: excluído por outro usuário depois de listado"},
  };
  for (const Caso& c : casos) {
    const bool incerta = std::any_of(c.recusas.begin(), c.recusas.end(),
                                     [](const RecusaDDA& r) { return r.motivo == MotivoRecusa::Incerta; });
    EXPECT_EQ(MsgRegistrosNaoGravados(c.recusas),
              std::string(incerta ? kMsgRegistrosNaoConfirmados : kMsgRegistrosNaoGravados) + c.linhas);
  }
}

// Another desk binds the title while this save runs: it waits for that desk's commit at the
// title's lock, then sees the binding and refuses.
TEST_F(VinculoDuasMesas, ATitleBoundByAnotherDeskWhileTheSaveRuns) {
  Itens({"100.00", "100.00"});
  TF_IntegracaoDDA& j = Janela();
  const std::string item = j.cxGridDDADBBandedTableView1->ViewData().DisplayText(0, *j.cxGridID_IMPORTACAO_DDA_ITEM);
  PGconn* outra = Db().Connect();
  // The other desk's save of the other item, held open at its commit.
  Exec(outra, "BEGIN; SELECT 1 FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 501 FOR UPDATE;"
              "UPDATE velor_fin.importacao_dda_item SET sequencial_titulo_pagar = 501 WHERE id_importacao_dda_item <> " + item);
  ASSERT_EQ(PQsendQuery(outra, "SELECT pg_sleep(1); COMMIT"), 1);
  // The title check reads what is committed: 501 is free. The save then waits for the other desk.
  Digita(1, "501", {{MsgDlgType::Warning, MsgTituloVinculadoOutroItem("501", NomeDoItem())}});
  while (PGresult* r = PQgetResult(outra)) PQclear(r);
  PQfinish(outra);
  EXPECT_EQ(Q("SELECT coalesce(sequencial_titulo_pagar::text, '-') FROM velor_fin.importacao_dda_item WHERE id_importacao_dda_item = " + item), "-");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda_item WHERE sequencial_titulo_pagar = 501"), "1");
  EXPECT_EQ(Mostrado("CHAVE_TIT"), "");
  EXPECT_EQ(Mostrado("NUMERO_TIT"), "");
  EXPECT_FALSE(j.Q_IntegracaoDDA->UpdatesPending());
  EXPECT_EQ(Chamadas(), "");
}

// A key typed here is being saved while another desk imports a file whose bills fit the same title:
// the save holds the title, so the import's pre-link leaves it to this desk and takes the next one,
// and both keep what they did. (The trigger holds the save just before it writes the item, until
// the import is in; the other desk starts its import only once this save holds the title.)
TEST_F(VinculoDuasMesas, ALinkBeingSavedKeepsItsTitleFromAnImportAtTheSameTime) {
  ASSERT_NO_FATAL_FAILURE(ComoDono(
      "CREATE FUNCTION velor_fin.espera_importacao() RETURNS trigger LANGUAGE plpgsql AS $$"
      " BEGIN PERFORM pg_advisory_unlock(31337, 1);"
      " FOR i IN 1..1000 LOOP EXIT WHEN EXISTS (SELECT 1 FROM velor_fin.importacao_dda WHERE id_importacao_dda <> 900);"
      " PERFORM pg_sleep(0.02); END LOOP; RETURN NEW; END $$;"
      "CREATE TRIGGER espera_importacao BEFORE UPDATE ON velor_fin.importacao_dda_item"
      " FOR EACH ROW EXECUTE FUNCTION velor_fin.espera_importacao()"));
  Itens({"100.00"});
  const std::filesystem::path pasta = testsupport::TestFolder();
  ArquivoGerado arquivo;
  arquivo.data = Q("SELECT to_char(localtimestamp, 'YYYY-MM-DD')");
  arquivo.sequencia = 7;
  BoletoGerado boleto;
  boleto.nome = "IPIRANGA";
  arquivo.boletos.assign(2, boleto);
  const std::string caminho = (pasta / "outra-mesa.ret").string();
  GravaArquivo(caminho, GeraCNAB240(arquivo, 237));

  Janela();
  // This window's session holds the other desk back until the trigger lets it go.
  Exec(conn, "SELECT pg_advisory_lock(31337, 1)");
  testsupport::Desks outra(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
  outra.Start("window F_IntegracaoDDA\nsql \"SELECT pg_advisory_xact_lock_shared(31337, 1)\" \"\"\nclick F_IntegracaoDDA.b_imprime\n"
              "file \"" + caminho + "\"\nmessage information \"" + kMsgConcluida +
              "\"\nanswer OK\nclick F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n");
  Digita(1, "501");
  for (const testsupport::DeskResult& d : outra.Finish(60)) EXPECT_EQ(d.code, 0) << d.output;
  EXPECT_EQ(Mostrado("CHAVE_TIT"), "501");
  EXPECT_EQ(Q("SELECT string_agg(id_importacao_dda || ':' || coalesce(sequencial_titulo_pagar::text, '-'), ' '"
              " ORDER BY id_importacao_dda_item) FROM velor_fin.importacao_dda_item"),
            "900:501 " + Q("SELECT id_importacao_dda FROM velor_fin.importacao_dda WHERE id_importacao_dda <> 900") + ":502 " +
                Q("SELECT id_importacao_dda FROM velor_fin.importacao_dda WHERE id_importacao_dda <> 900") + ":-");
  std::filesystem::remove_all(pasta);
}

// An item that another desk removed (an import overwritten) is not saved.
TEST_F(VinculoDuasMesas, AnItemRemovedByAnotherDesk) {
  Itens({"100.00"}, "11222333000181", "501");
  const std::string nome = NomeDoItem();
  PGconn* outra = Db().Connect();
  Exec(outra, "DELETE FROM velor_fin.importacao_dda_item");
  PQfinish(outra);
  Marca(1, {{MsgDlgType::Warning, MsgItemExcluidoOutroUsuario(nome)}});
  EXPECT_EQ(Chamadas(), "");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.historico_ocorrencia"), "0");
}

// Whatever path writes them, the database keeps one title to one item and no item pointing at a
// missing occurrence.
TEST_F(VinculoDDA, TheDatabaseRefusesASecondBindingAndAMissingOccurrence) {
  Itens({"100.00", "100.00"});
  struct Caso {
    const char* sql;
    const char* erro;
  } casos[] = {
      {"UPDATE velor_fin.importacao_dda_item SET sequencial_titulo_pagar = 501", "importacao_dda_item_titulo_unico"},
      {"UPDATE velor_fin.importacao_dda_item SET id_historico_ocorrencia = 12345", "importacao_dda_item_id_historico_ocorrencia_fkey"},
  };
  for (const Caso& c : casos) {
    PGresult* r = PQexec(conn, c.sql);
    EXPECT_NE(PQresultStatus(r), PGRES_COMMAND_OK) << c.sql;
    EXPECT_NE(std::string(PQresultErrorMessage(r)).find(c.erro), std::string::npos) << PQresultErrorMessage(r);
    PQclear(r);
  }
  EXPECT_EQ(Item(), "-/0/- -/0/-");
}

// A tick whose save failed at the host's binding waits in the list's pending changes; the row's edit is given up and
// another row ticked: that save writes every change the list holds, the earlier tick with it, so the list and the
// database agree.
TEST_F(VinculoDDA, ASaveAppliesEveryChangePendingInTheListNotOnlyItsOwnRow) {
  ASSERT_NO_FATAL_FAILURE(VinculoFalhaQuandoPedido());
  ErrosNaJanelaDeErro();
  Itens({"100.00"}, "11222333000181", "501");
  Itens({"100.00"}, "11222333000181", "502");
  Exec(conn, "INSERT INTO velor.host_controle VALUES ('FALHA_VINCULO', '1')");
  TF_IntegracaoDDA& j = Janela();
  presenter.ExpectModal("F_Erro", [&](ui::Form&) { user.Click(*frame::F_Erro->SpeedButton1); });
  grids.ToggleCell(*j.cxGridDDA, 1, "ATUALIZADO");
  ASSERT_EQ(presenter.PendingExpectations(), 0u);
  j.Q_IntegracaoDDA->Cancel();
  ASSERT_TRUE(j.Q_IntegracaoDDA->UpdatesPending()) << "the first row's tick waits in the list";
  Exec(conn, "DELETE FROM velor.host_controle WHERE nome = 'FALHA_VINCULO'");
  grids.ToggleCell(*j.cxGridDDA, 2, "ATUALIZADO");
  EXPECT_EQ(Item("sequencial_titulo_pagar || '/' || atualizado"), "501/1 502/1");
  EXPECT_FALSE(j.Q_IntegracaoDDA->UpdatesPending());
}

// ------------------------------------------------------------------------------ lost connections and listings

namespace {

// Three bills of 100.00 with payment numbers, linked to 506 (a discount of 200: an occurrence is due), 501 and 502.
class MarcacaoDDA : public VinculoDDA {
 protected:
  void TresItens() {
    Exec(conn, "DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.historico_ocorrencia;"
               "DELETE FROM velor_fin.titulo_pagar_dda; DELETE FROM velor.log_chamada_host");
    for (const std::string& t : titulos) Itens({"100.00"}, "11222333000181", t);
    Exec(conn, "UPDATE velor_fin.importacao_dda_item SET numero_pagamento = 'NP-' || sequencial_titulo_pagar");
    if (janela_) janela_->Free();
    janela_ = nullptr;
  }
  // Every text the clerk reads, messages and the module's error window alike.
  void LeTudo() {
    ErrosNaJanelaDeErro();
    presenter.OnMessage = [&](const ui::MessageRequest& m) -> std::optional<ui::ModalResult> {
      lidos.push_back(m.Text);
      return ui::mrOk;
    };
    presenter.OnModal = [&](ui::Form& f) {
      if (f.Name() != "F_Erro") return false;
      lidos.push_back(frame::F_Erro->Memo1->Text());
      user.Click(*frame::F_Erro->SpeedButton1);
      return true;
    };
  }
  // The marks as stored, in the items' order, read on a session of its own (the window's may be the one just ended).
  std::string Marcas() {
    PGconn* outra = Db().Connect();
    const std::string r = Scalar(outra, "SELECT string_agg(atualizado::text, '' ORDER BY id_importacao_dda_item) FROM"
                                        " velor_fin.importacao_dda_item");
    PQfinish(outra);
    return r;
  }
  // Ends the window's server process from a session of its own.
  void Derruba(int pid) {
    PGconn* outra = Db().Connect();
    Exec(outra, "SELECT pg_terminate_backend(" + std::to_string(pid) + ", 5000)");
    PQfinish(outra);
  }
  std::string Linha(size_t i) const {
    return "\r\nDDA do Fornecedor \"IPIRANGA\" (Número Pagamento: NP-" + titulos[i] +
           ", Vencimento: 20/12/2026, Valor: 100,00): ";
  }
  static std::string Seguintes(size_t n) {
    if (n == 0) return "";
    if (n == 1) return "; o registro seguinte também não foi gravado";
    return "; os " + std::to_string(n) + " registros seguintes também não foram gravados";
  }
  // Tick all again in the same window: the first action after a loss nobody was told of tells it, the next saves.
  void MarcaTodasDeNovo() {
    lidos.clear();
    user.Click(*Janela().b_SelecionarTodosEtqOV);
    if (lidos.size() == 1 && lidos.front().find(data::ConnectionLostMessage()) != std::string::npos) {
      lidos.clear();
      user.Click(*Janela().b_SelecionarTodosEtqOV);
    }
    for (const std::string& l : lidos) {
      EXPECT_EQ(l.find("alterado por outro usuário"), std::string::npos) << l;
    }
    EXPECT_TRUE(lidos.empty()) << (lidos.empty() ? "" : lidos.front());
    EXPECT_EQ(Marcas(), "111");
  }

  const std::vector<std::string> titulos{"506", "501", "502"};
  std::vector<std::string> lidos;
};

// Wherever the server process ends while tick all saves the first row and starts the next (as each statement of the
// round trips goes, at each sync, after each answer read, the COMMIT's included), the clerk reads the lost-connection
// text and then one summary that tells the truth of every row: a row named as not saved is not saved, a row whose
// COMMIT went without an answer is named as maybe saved, a row whose COMMIT was answered is never named, and the rows
// after the stop are counted and left. Ticking all again never calls the desk's own save another user's.
TEST_F(MarcacaoDDA, WhereverATickAllLosesItsConnectionTheSummaryTellsWhatBecameOfEachRow) {
  const std::string perdida = data::ConnectionLostMessage();
  LeTudo();
  int depoisDoCommit = -1;  // points tried after the first row's COMMIT was answered
  for (int ponto = 1; depoisDoCommit < 4 && ponto < 200; ++ponto) {
    TresItens();
    TF_IntegracaoDDA& j = Janela();
    const int pid = PQbackendPID(conn);
    int eventos = 0;
    bool respondido = false;  // the first COMMIT's answer was read, at the point or before it
    std::string onde;
    data::SetPipelineHook([&](data::PipelinePoint p, const std::string& texto) {
      if (++eventos > ponto) return;
      if (eventos < ponto) {
        respondido |= p == data::PipelinePoint::Answered && texto == "COMMIT";
        return;
      }
      onde = (p == data::PipelinePoint::Queuing ? "sending " : "answered ") + texto;
      respondido |= p == data::PipelinePoint::Answered && texto == "COMMIT";
      Derruba(pid);
    });
    lidos.clear();
    user.Click(*j.b_SelecionarTodosEtqOV);
    data::SetPipelineHook({});
    ASSERT_GE(eventos, ponto);
    if (respondido) ++depoisDoCommit;
    SCOPED_TRACE(onde + " (point " + std::to_string(ponto) + ")");
    const std::string marcas = Marcas();
    bool incerta = false;
    if (lidos.empty()) {
      EXPECT_EQ(marcas, "111") << "a run that tells nothing saved every row";
    } else {
      ASSERT_EQ(lidos.size(), 2u) << lidos.front();
      EXPECT_NE(lidos[0].find(perdida), std::string::npos) << lidos[0];
      const std::string& resumo = lidos[1];
      size_t s = 0;
      while (s < titulos.size() && resumo.find(Linha(s)) == std::string::npos) ++s;
      ASSERT_LT(s, titulos.size()) << resumo;
      incerta = resumo.rfind(kMsgRegistrosNaoConfirmados, 0) == 0;
      EXPECT_EQ(resumo, std::string(incerta ? kMsgRegistrosNaoConfirmados : kMsgRegistrosNaoGravados) + Linha(s) +
                            (incerta ? "a operação parou neste registro, que pode ter sido gravado ou não: liste "
                                       "novamente para ver"
                                     : "a operação parou neste registro, que não foi gravado") +
                            Seguintes(titulos.size() - 1 - s));
      EXPECT_EQ(marcas.substr(0, s), std::string(s, '1')) << "the rows before the stop are saved";
      EXPECT_EQ(marcas.substr(s + 1), std::string(titulos.size() - 1 - s, '0')) << "the rows after it are left";
      if (!incerta) {
        EXPECT_EQ(marcas[s], '0') << "the row named as not saved";
      }
      if (respondido) {
        EXPECT_GT(s, 0u) << "the row whose COMMIT was answered is saved";
      }
    }
    if (incerta) user.Click(*j.B_Localiza);
    MarcaTodasDeNovo();
  }
  EXPECT_EQ(depoisDoCommit, 4) << "the points after the first row's COMMIT was answered";
}

// With similarity on, each row's check reads its title's open value before the row is saved: the server process ending
// inside that query, as much as inside the save's own reading of it, ends the run with the lost-connection text and
// the summary of the rows it left.
TEST_F(MarcacaoDDA, ATickAllThatLosesItsConnectionInAnOpenValueQueryEndsWithTheSummary) {
  const std::string perdida = data::ConnectionLostMessage();
  Parametro(1, 10);
  LeTudo();
  const std::string valorAberto = "valor_aberto(t.sequencial_titulo_pagar, trunc(sysdate)) Valor";
  // Each row reads it twice: its check, then its save. The first row's bill differs from its title: the check refuses it
  // without a word, and its save never comes.
  struct Caso {
    int consulta;  // the open-value query the server ends in
    size_t linha;  // the row the run stops at
  } casos[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
  for (const Caso& c : casos) {
    SCOPED_TRACE("open-value query " + std::to_string(c.consulta));
    TresItens();
    TF_IntegracaoDDA& j = Janela();
    const int pid = PQbackendPID(conn);
    int vistas = 0;
    data::SetStatementObserver([&](const data::StatementEvent& e) {
      if (e.systemText.find(valorAberto) != std::string::npos && ++vistas == c.consulta) Derruba(pid);
    });
    lidos.clear();
    user.Click(*j.b_SelecionarTodosEtqOV);
    data::SetStatementObserver({});
    ASSERT_EQ(lidos.size(), 2u) << (lidos.empty() ? "" : lidos.front());
    EXPECT_NE(lidos[0].find(perdida), std::string::npos) << lidos[0];
    EXPECT_EQ(lidos[1], kMsgRegistrosNaoGravados + Linha(c.linha) + "a operação parou neste registro, que não foi gravado" +
                            Seguintes(titulos.size() - 1 - c.linha));
    EXPECT_EQ(Marcas(), std::string("0") + std::string(c.linha > 1 ? "1" : "0") + "0");
  }
}

// The server process ends while a statement of a row's save waits on another session's lock, at each statement from the
// item's lock to the COMMIT: tick all ends with the lost-connection text and a summary that names the row as not saved
// wherever the COMMIT had not run, and as maybe saved only where the COMMIT was waiting for its answer.
TEST_F(MarcacaoDDA, ASessionEndedInsideEachStatementOfASaveIsToldAsSavedOrNot) {
  ASSERT_NO_FATAL_FAILURE(
      ComoDono("CREATE FUNCTION velor_fin.espera_commit() RETURNS trigger LANGUAGE plpgsql AS $$"
               " BEGIN IF current_setting('velor_teste.espera', true) = '1' THEN"
               " PERFORM pg_advisory_xact_lock_shared(4242); END IF; RETURN NULL; END $$;"
               "CREATE CONSTRAINT TRIGGER espera_commit AFTER UPDATE ON velor_fin.importacao_dda_item"
               " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION velor_fin.espera_commit()"));
  LeTudo();
  const struct Caso {
    const char* passo;
    const char* trava;  // what another session holds while the save runs
    bool commit;        // the save waits in its COMMIT
  } casos[] = {
      {"the item's lock", "SELECT 1 FROM velor_fin.importacao_dda_item WHERE sequencial_titulo_pagar = 506 FOR UPDATE",
       false},
      {"the title's lock", "SELECT 1 FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 506 FOR UPDATE", false},
      {"the occurrence", "LOCK TABLE velor_fin.historico_ocorrencia IN SHARE MODE", false},
      {"the host's binding", "LOCK TABLE velor_fin.titulo_pagar_dda IN SHARE MODE", false},
      {"the item's update", "LOCK TABLE velor_fin.importacao_dda_item IN SHARE MODE", false},
      {"the COMMIT", "SELECT pg_advisory_lock(4242)", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.passo);
    TresItens();
    TF_IntegracaoDDA& j = Janela();
    const int pid = PQbackendPID(conn);
    if (c.commit) Exec(conn, "SELECT set_config('velor_teste.espera', '1', false)");
    PGconn* trava = PQconnectdb((Db().Conninfo() + " user=velor_admin").c_str());
    ASSERT_EQ(PQstatus(trava), CONNECTION_OK) << PQerrorMessage(trava);
    Exec(trava, std::string("BEGIN; ") + c.trava);
    // Once the save waits on the lock, its server process is ended.
    std::thread vigia([&] {
      PGconn* outra = Db().Connect();
      const std::string espera = "SELECT wait_event_type FROM pg_stat_activity WHERE pid = " + std::to_string(pid);
      for (auto ate = std::chrono::steady_clock::now() + std::chrono::seconds(30);
           std::chrono::steady_clock::now() < ate && Scalar(outra, espera) != "Lock";)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Exec(outra, "SELECT pg_terminate_backend(" + std::to_string(pid) + ", 5000)");
      PQfinish(outra);
    });
    lidos.clear();
    user.Click(*j.b_SelecionarTodosEtqOV);
    vigia.join();
    Exec(trava, "ROLLBACK");
    PQfinish(trava);
    ASSERT_EQ(lidos.size(), 2u) << (lidos.empty() ? "" : lidos.front());
    EXPECT_NE(lidos[0].find(data::ConnectionLostMessage()), std::string::npos) << lidos[0];
    size_t s = 0;
    while (s < titulos.size() && lidos[1].find(Linha(s)) == std::string::npos) ++s;
    ASSERT_LT(s, titulos.size()) << lidos[1];
    EXPECT_EQ(lidos[1], std::string(c.commit ? kMsgRegistrosNaoConfirmados : kMsgRegistrosNaoGravados) + Linha(s) +
                            (c.commit ? "a operação parou neste registro, que pode ter sido gravado ou não: liste "
                                        "novamente para ver"
                                      : "a operação parou neste registro, que não foi gravado") +
                            Seguintes(titulos.size() - 1 - s));
    const std::string marcas = Marcas();
    EXPECT_EQ(marcas, std::string(s, '1') + std::string(titulos.size() - s, '0')) << "nothing of the stopped row";
    if (c.commit) user.Click(*j.B_Localiza);
    MarcaTodasDeNovo();
  }
}

// libpq refuses one statement of a tick's save while the connection stays up: the save runs again what the refused
// round trip had run, once, and saves; the host's binding is called once, one occurrence is recorded and the clerk
// reads nothing. A statement that libpq refuses every time, or a COMMIT refused in the round trip and again when sent
// alone, leaves nothing and is told in the session's language.
TEST_F(MarcacaoDDA, AStatementLibpqRefusesOnceIsSavedOnceAndOneRefusedAlwaysIsToldInWords) {
  LeTudo();
  const struct Caso {
    const char* passo;
    std::function<bool(const std::string&)> e;  // the statement, as PostgreSQL runs it, whose send is refused
    bool sempre = false;
    int seguidas = 1;  // the sends refused from that one on
  } casos[] = {
      {"the transaction's BEGIN", [](const std::string& t) { return t == "BEGIN"; }},
      {"the statements' savepoint", [](const std::string& t) { return t == "SAVEPOINT velor_statement"; }},
      {"the item's lock", [](const std::string& t) { return t.find("FOR UPDATE") != std::string::npos; }},
      {"the occurrence",
       [](const std::string& t) { return t.find("INSERT INTO VELOR_FIN.HISTORICO_OCORRENCIA") == 0; }},
      {"the host's binding", [](const std::string& t) { return t.find("atualiza_titulo_dda") != std::string::npos; }},
      {"the item's update",
       [](const std::string& t) { return t.find("UPDATE VELOR_FIN.IMPORTACAO_DDA_ITEM") == 0; }},
      {"the COMMIT", [](const std::string& t) { return t == "COMMIT"; }},
      {"the host's binding, every time",
       [](const std::string& t) { return t.find("atualiza_titulo_dda") != std::string::npos; }, true},
      {"the COMMIT, and again alone", [](const std::string& t) { return t == "COMMIT"; }, false, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.passo);
    TresItens();
    TF_IntegracaoDDA& j = Janela();
    const int antes = testsupport::RefusedSends();
    data::SetPipelineHook([&](data::PipelinePoint p, const std::string& texto) {
      if (p == data::PipelinePoint::Queuing && c.e(texto) && (c.sempre || testsupport::RefusedSends() == antes))
        testsupport::RefuseNextSends(c.seguidas);
    });
    lidos.clear();
    grids.ToggleCell(*j.cxGridDDA, 1, "ATUALIZADO");
    data::SetPipelineHook({});
    testsupport::RefuseNextSends(0);
    EXPECT_GT(testsupport::RefusedSends(), antes) << "a send was refused";
    if (c.sempre || c.seguidas > 1) {
      ASSERT_EQ(lidos.size(), 1u);
      EXPECT_EQ(lidos[0], "Erro: O comando não pôde ser enviado ao banco de dados e não foi executado.");
      EXPECT_EQ(Marcas(), "000");
      EXPECT_EQ(Chamadas(), "");
      EXPECT_EQ(Ocorrencias(), "");
      continue;
    }
    EXPECT_TRUE(lidos.empty()) << lidos.front();
    EXPECT_EQ(Marcas(), "100");
    EXPECT_EQ(Chamadas(),
              "atualiza_titulo_dda(p_sequencial_titulo_pagar=506 p_id_importacao_dda=900 p_codigo_banco=237)")
        << "the binding called once";
    EXPECT_EQ(Ocorrencias(), "61:506:200:INTEGRAÇÃO DDA");
    EXPECT_EQ(Item("coalesce(sequencial_titulo_pagar::text,'-') || '/' || atualizado || '/' || "
                   "(id_historico_ocorrencia IS NOT NULL)"),
              "506/1/true 501/0/false 502/0/false");
  }
}

}  // namespace

namespace {

// Each row shown: title=mark and "o" for an occurrence, "-" for none, in the order shown.
std::string Mostrado(TF_IntegracaoDDA& j) {
  const ui::ViewData& d = j.cxGridDDADBBandedTableView1->ViewData();
  const int ocorrencia = j.Q_IntegracaoDDA->FieldByName("ID_HISTORICO_OCORRENCIA").Index();
  std::string s;
  for (int r = 0; r < d.RowCount(); ++r)
    s += (r ? " " : "") + d.DisplayText(r, *j.cxGridCHAVE_TIT) + "=" + d.Value(r, *j.cxGridATUALIZADO).AsString() +
         (j.Q_IntegracaoDDA->ValueAt(d.Rows(r).RecNo, ocorrencia).IsNullOrEmpty() ? "-" : "o");
  return s;
}

// An item listed three times (its title paid by three modality rows). Its second listing holds a tick that the host
// refused, waiting in the list; then another desk records an occurrence on the item. A tick through the first listing
// is refused, naming the row as the summary would: the first and the third listings show what is stored, the second
// keeps its own pending tick.
TEST_F(VinculoDDA, ARefusedSaveShowsTheStoredItemOnEveryListingButOneWithAnEditOfItsOwn) {
  ASSERT_NO_FATAL_FAILURE(VinculoFalhaQuandoPedido());
  ErrosNaJanelaDeErro();
  Itens({"100.00"}, "11222333000181", "506");
  Exec(conn, "INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar,"
             " descricao_modalidade, valor) VALUES (2, 506, 'DOC', 60), (3, 506, 'TED', 40), (4, 506, 'PIX', 0)");
  Exec(conn, "INSERT INTO velor.host_controle VALUES ('FALHA_VINCULO', '1')");
  TF_IntegracaoDDA& j = Janela();
  ASSERT_EQ(j.Q_IntegracaoDDA->RecordCount(), 3);
  presenter.ExpectModal("F_Erro", [&](ui::Form&) { user.Click(*frame::F_Erro->SpeedButton1); });
  grids.ToggleCell(*j.cxGridDDA, 2, "ATUALIZADO");
  ASSERT_EQ(presenter.PendingExpectations(), 0u);
  j.Q_IntegracaoDDA->Cancel();
  ASSERT_EQ(Mostrado(j), "506=0- 506=1- 506=0-");
  Exec(conn, "DELETE FROM velor.host_controle WHERE nome = 'FALHA_VINCULO';"
             "INSERT INTO velor_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar, sequencial_titulo_pagar,"
             " complemento, observacao) VALUES (9001, 61, 506, '200', 'OUTRA MESA');"
             "UPDATE velor_fin.importacao_dda_item SET id_historico_ocorrencia = 9001");
  const std::string item = Q("SELECT id_importacao_dda_item FROM velor_fin.importacao_dda_item");
  Marca(1, {{MsgDlgType::Warning, MsgItemAlteradoOutroUsuario("DDA do Fornecedor \"IPIRANGA\" (Item: " + item +
                                                              ", Vencimento: 20/12/2026, Valor: 100,00)")}});
  EXPECT_EQ(Mostrado(j), "506=0o 506=1- 506=0o");
  EXPECT_TRUE(j.Q_IntegracaoDDA->UpdatesPending()) << "the second listing's tick still waits";
  EXPECT_EQ(Item(), "506/0/9001");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.titulo_pagar_dda"), "0");
}

// With the grid sorted by modality, an item's two listings stand apart and the run stops between them: the rows it did
// not reach are counted without the listing of the item it had already saved.
TEST_F(VinculoDDA, ATickAllThatStopsDoesNotCountAnItemSavedThroughAnEarlierListingAsNotReached) {
  Itens({"100.00"}, "11222333000181", "501");  // listed twice
  Itens({"100.00"}, "11222333000181", "506");  // a difference: the occurrence type does not exist
  Itens({"100.00"}, "11222333000181", "502");
  Exec(conn, "INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar,"
             " descricao_modalidade, valor) VALUES (2, 501, 'DOC', 60), (3, 501, 'TED', 40), (4, 506, 'ESPECIE', 300),"
             " (5, 502, 'PIX', 100)");
  Parametro(0, 0, 999, 999);
  TF_IntegracaoDDA& j = Janela();
  grids.ClickHeader(*j.cxGridDDA, "MODALIDADE_PAGAMENTO_TIT");
  ASSERT_EQ(Mostrado(j), "501=0- 506=0- 502=0- 501=0-");
  std::vector<std::string> vistas;
  presenter.OnMessage = [&](const ui::MessageRequest& m) -> std::optional<ui::ModalResult> {
    vistas.push_back(m.Text);
    return ui::mrOk;
  };
  user.Click(*j.b_SelecionarTodosEtqOV);
  presenter.OnMessage = nullptr;
  ASSERT_EQ(vistas.size(), 2u);
  EXPECT_EQ(vistas[0].rfind("Falha ao processar a Ocorrência para o Título (Chave: 506).", 0), 0u) << vistas[0];
  EXPECT_EQ(vistas[1], std::string(kMsgRegistrosNaoGravados) + "\r\nDDA do Fornecedor \"IPIRANGA\" (Item: " +
                           Q("SELECT id_importacao_dda_item FROM velor_fin.importacao_dda_item WHERE sequencial_titulo_pagar = 506") +
                           ", Vencimento: 20/12/2026, Valor: 100,00): a operação parou neste registro, que não foi gravado;"
                           " o registro seguinte também não foi gravado");
  EXPECT_EQ(Item("sequencial_titulo_pagar || '/' || atualizado"), "501/1 506/0 502/0");
  EXPECT_EQ(Mostrado(j), "501=1- 506=0- 502=0- 501=1-");
}

// A key the desk cannot read as a title's key (not a whole number above zero, in digits alone) is refused in words,
// naming it as typed; nothing is stored and the cell keeps what was typed. Blanks around the digits are no fault.
TEST_F(VinculoDDA, AKeyThatIsNoTitlesKeyIsRefusedInWords) {
  Itens({"100.00"});
  TF_IntegracaoDDA& j = Janela();
  ui::cxGridDBBandedTableView& v = *j.cxGridDDADBBandedTableView1;
  for (const char* digitado : {"abc", "0", "000", "-501", "501,5", "501.0", "1.501", "5 01", "1e3", "+501",
                               "5019999999999999999"}) {
    SCOPED_TRACE(digitado);
    presenter.ExpectMessage(MsgDlgType::Warning, MsgChaveInvalida(digitado));
    grids.Cell(*j.cxGridDDA, 1, "CHAVE_TIT", digitado);
    EXPECT_EQ(presenter.PendingExpectations(), 0u);
    EXPECT_TRUE(v.Editing());
    EXPECT_EQ(v.EditText(), digitado);
    v.CancelEditor();
    j.Q_IntegracaoDDA->Cancel();
    EXPECT_EQ(Item(), "-/0/-");
    EXPECT_TRUE(j.Q_IntegracaoDDA->FieldByName("CHAVE_TIT").IsNull());
  }
  Digita(1, " 0501 ");
  EXPECT_EQ(Item(), "501/0/-");
  EXPECT_EQ(j.Q_IntegracaoDDA->FieldByName("CHAVE_TIT").AsString(), "501");
}

}  // namespace
