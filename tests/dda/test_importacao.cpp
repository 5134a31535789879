// Importing return files from the DDA window against the server: "&Importar" with the file dialog
// and the messages answered as a person would, the rows checked with SQL. A refused file stores
// nothing; an accepted one stores every bill, pre-linked, and the file's text.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dda/GeradorRetornoDDA.h"
#include "dda/U_ImportacaoDDA.h"
#include "dda/U_IntegracaoDDA.h"
#include "forms/C_Aguarda.h"
#include "platform/data/Database.h"
#include "platform/data/ServerErrors.h"
#include "platform/rtl/TextFile.h"
#include "tests/dda/FixtureDDA.h"
#include "tests/forms/FormsTest.h"
#include "tests/support/Desks.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace dda;
using testsupport::Exec;
using testsupport::Scalar;
using ui::MsgDlgType;

class ImportacaoDDA : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    Exec(conn, kFixtureDDA);
    Parametro("BR", "CNAB240");
  }
  void TearDown() override {
    for (const std::string& f : files_) std::filesystem::remove(f);
    FormsTest::TearDown();
  }
  void Parametro(const std::string& tipo, const std::string& layout) {
    Exec(conn, "DELETE FROM velor_fin.parametro_eletronico_dda");
    if (!tipo.empty())
      Exec(conn, "INSERT INTO velor_fin.parametro_eletronico_dda (utiliza_dda, tipo_banco, layout) VALUES (1, '" + tipo +
                     "', '" + layout + "')");
  }
  std::string Arquivo(const std::vector<std::string>& linhas) {
    const std::string p = testsupport::TestFile("dda-" + std::to_string(files_.size()) + ".ret");
    GravaArquivo(p, linhas);
    files_.push_back(p);
    return p;
  }
  TF_IntegracaoDDA& Janela(int empresa = 1) {
    if (!janela_) {
      janela_ = ui::CreateForm<TF_IntegracaoDDA>(&app);
      janela_->Show();
    }
    janela_->EscolheEmpresa(rtl::Variant(empresa));
    return *janela_;
  }
  // "&Importar" on that file, every dialog it must show answered in order.
  void Importa(const std::string& arquivo, const std::vector<std::pair<MsgDlgType, std::string>>& mensagens,
               int empresa = 1, ui::ModalResult resposta = ui::mrYes) {
    TF_IntegracaoDDA& j = Janela(empresa);
    presenter.ExpectFile(arquivo);
    for (const auto& [tipo, texto] : mensagens)
      presenter.ExpectMessage(tipo, texto, tipo == MsgDlgType::Confirmation ? resposta : ui::mrOk);
    user.Click(*j.b_imprime);
    EXPECT_EQ(presenter.PendingExpectations(), 0u) << arquivo;
  }
  std::string Q(const std::string& sql) { return Scalar(conn, sql); }
  std::string Hoje() { return Q("SELECT to_char(localtimestamp, 'YYYY-MM-DD')"); }
  // Today's file opening with `antes` bills of no known supplier: the bills after them are read in a
  // later run of the import when there are thousands.
  ArquivoGerado ArquivoComBoletosSemFornecedor(size_t antes) {
    ArquivoGerado a;
    a.data = Hoje();
    BoletoGerado semFornecedor;
    semFornecedor.cnpj = "99888777000166";
    a.boletos.assign(antes, semFornecedor);
    return a;
  }

  // Dated today: the window lists the files of yesterday and today after an import.
  std::vector<std::string> Arquivo240(int banco = 237) {
    ArquivoGerado a;
    a.data = Hoje();
    BoletoGerado b;
    b.valor = 10000;
    b.vencimento = "2026-12-20";
    b.nome = "Açaí Ômega Œuvres";
    BoletoGerado c = b;  // the same group, value and due date
    BoletoGerado d = b;  // a title with a payment modality, not taken
    d.valor = 20000;
    BoletoGerado e = b;  // no supplier
    e.cnpj = "99888777000166";
    e.comH = true;
    e.codigoDesconto2 = '2';
    e.desconto2 = 1000;
    a.boletos = {b, c, d, e};
    return GeraCNAB240(a, banco);
  }

  std::vector<std::string> files_;
  TF_IntegracaoDDA* janela_ = nullptr;
};

TEST_F(ImportacaoDDA, EveryBillIsStoredPreLinkedWithTheFileText) {
  const std::vector<std::string> linhas = Arquivo240();
  const std::string arquivo = Arquivo(linhas);
  Importa(arquivo, {{MsgDlgType::Information, kMsgConcluida}});
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda"), "1");
  EXPECT_EQ(Q("SELECT codigo_empresa || '/' || codigo_banco || '/' || codigo_comunicacao || '/' || numero_retorno_banco"
              " || '/' || to_char(data_arquivo, 'YYYY-MM-DD') || '/' || codigo_convenio_banco FROM velor_fin.importacao_dda"),
            "1/237/1/1/" + Hoje() + "/CONV0001");
  // In file order: the earliest due date first, then the next free title; a title with a payment
  // modality and another company's or a settled title are never taken.
  EXPECT_EQ(Q("SELECT string_agg(coalesce(sequencial_titulo_pagar::text, '-') || ':' ||"
              " coalesce(codigo_fornecedor::text, '-') || ':' || valor_doc || ':' || coalesce(valor_desconto::text, '-'),"
              " ' ' ORDER BY id_importacao_dda_item) FROM velor_fin.importacao_dda_item"),
            "501:1001:100.00:- 502:1002:100.00:- -:1001:200.00:- -:-:100.00:10.00");
  EXPECT_EQ(Q("SELECT nome_fornecedor FROM velor_fin.importacao_dda_item ORDER BY id_importacao_dda_item LIMIT 1"),
            "Açaí Ômega Œuvres");
  EXPECT_EQ(Q("SELECT modalidade_pagamento || '/' || moeda || '/' || finalidade_doc || '/' || tipo_conta || '/' ||"
              " id_tipo_codbar || '/' || fator_vencimento || '/' || valor_pagamento || '/' || length(codigo_barra_boleto)"
              " FROM velor_fin.importacao_dda_item ORDER BY id_importacao_dda_item LIMIT 1"),
            "30/9/3/1/" + Q("SELECT id_tipo_codbar FROM velor_fin.tipo_codbar WHERE codigo_banco = 237") +
                "/" + CodigoBarrasGerado(BoletoGerado()).substr(5, 4) + "/100.00/44");
  EXPECT_EQ(Q("SELECT arquivo FROM velor_fin.importacao_dda"), rtl::Cp1252ToUtf8(TextoDoArquivo(linhas)));
  EXPECT_EQ(Q("SELECT count(*) FROM velor.clausula_in WHERE chave = 0"), "0");  // the last bill's group: none
  // The list shows them again.
  EXPECT_EQ(janela_->Q_IntegracaoDDA->RecordCount(), 4);
}

TEST_F(ImportacaoDDA, ARefusedFileStoresNothing) {
  struct Caso {
    const char* nome;
    std::vector<std::string> linhas;
    std::vector<std::pair<MsgDlgType, std::string>> mensagens;
    int empresa = 1;
  };
  auto muda = [](std::vector<std::string> l, auto f) {
    f(l);
    return l;
  };
  const std::vector<std::string> ok = Arquivo240();
  std::vector<Caso> casos = {
      {"a short last line", muda(ok, [](auto& l) { l.back().pop_back(); }), {{MsgDlgType::Error, kMsgEstruturaInvalida}}},
      {"an empty last line", muda(ok, [](auto& l) { l.push_back(""); }), {{MsgDlgType::Error, kMsgEstruturaInvalida}}},
      {"an H before any G", muda(ok, [](auto& l) { std::swap(l[2], l[6]); }), {{MsgDlgType::Error, kMsgEstruturaInvalida}}},
      {"a remittance", muda(ok, [](auto& l) { l[0][142] = '1'; }), {{MsgDlgType::Warning, kMsgNaoEhRetorno}}},
      {"an unknown company", muda(ok, [](auto& l) { l[0].replace(18, 14, "11111111000111"); }),
       {{MsgDlgType::Warning, kMsgCnpjDesconhecido}}},
      {"another company chosen", ok, {{MsgDlgType::Warning, kMsgEmpresaDiferente}}, 2},
      {"an empty file", {}, {{MsgDlgType::Error, kMsgArquivoVazio}}},
      {"a file without its header", muda(ok, [](auto& l) { l.erase(l.begin()); }), {{MsgDlgType::Error, kMsgSemHeader}}},
      {"a file cut after a bill", muda(ok, [](auto& l) { l.resize(4); }), {{MsgDlgType::Error, kMsgSemTrailer}}},
      {"a bill missing under the trailer", muda(ok, [](auto& l) { l.erase(l.begin() + 3); }),
       {{MsgDlgType::Error, MsgTotalRegistros(24, 29, "000009", 8)}}},
      {"Santander's file", Arquivo240(33), {{MsgDlgType::Error, MsgOutroBanco("033", 237)}}},
      {"a bad value in the last bill", muda(ok, [](auto& l) { l[l.size() - 4][120] = 'x'; }),
       {{MsgDlgType::Error, "Linha 6, colunas 116-130: \"00000x000010000\" não é um valor válido."}}},
      {"a bank without a slip layout", muda(ok, [](auto& l) {
         BoletoGerado b;
         b.banco = 748;
         l[l.size() - 4].replace(17, 44, CodigoBarrasGerado(b));
       }),
       {{MsgDlgType::Warning, MsgBoletoNaoConfigurado("748")}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Importa(Arquivo(c.linhas), c.mensagens, c.empresa);
    EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda"), "0");
    EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda_item"), "0");
    EXPECT_EQ(Q("SELECT count(*) FROM pg_stat_activity WHERE pid = pg_backend_pid() AND state = 'idle in transaction'"), "0");
  }
}

TEST_F(ImportacaoDDA, TheSameFileAgain) {
  const std::string arquivo = Arquivo(Arquivo240());
  Importa(arquivo, {{MsgDlgType::Information, kMsgConcluida}});
  const std::string primeiro = Q("SELECT id_importacao_dda FROM velor_fin.importacao_dda");
  // No: the first import stays as it was.
  Importa(arquivo, {{MsgDlgType::Confirmation, kMsgJaImportado}}, 1, ui::mrNo);
  EXPECT_EQ(Q("SELECT string_agg(id_importacao_dda::text, ',') FROM velor_fin.importacao_dda"), primeiro);
  // Yes, then a refusal of the company: the earlier import is kept.
  Importa(arquivo, {{MsgDlgType::Confirmation, kMsgJaImportado}, {MsgDlgType::Warning, kMsgEmpresaDiferente}}, 2);
  EXPECT_EQ(Q("SELECT string_agg(id_importacao_dda::text, ',') FROM velor_fin.importacao_dda"), primeiro);
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda_item"), "4");
  // Yes: undone and imported anew, with the same pre-links.
  Importa(arquivo, {{MsgDlgType::Confirmation, kMsgJaImportado}, {MsgDlgType::Information, kMsgConcluida}});
  EXPECT_NE(Q("SELECT string_agg(id_importacao_dda::text, ',') FROM velor_fin.importacao_dda"), primeiro);
  EXPECT_EQ(Q("SELECT string_agg(coalesce(sequencial_titulo_pagar::text, '-'), ' ' ORDER BY id_importacao_dda_item)"
              " FROM velor_fin.importacao_dda_item"),
            "501 502 - -");
  // The same file cut at a line boundary, the last bill and the trailers gone: refused before the
  // question, the import of the whole file kept.
  std::vector<std::string> cortado = Arquivo240();
  cortado.resize(cortado.size() - 4);
  Importa(Arquivo(cortado), {{MsgDlgType::Error, kMsgSemTrailer}});
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda_item"), "4");
  // A blank agreement code is recognised too.
  std::vector<std::string> semConvenio = Arquivo240();
  semConvenio[0].replace(32, 20, std::string(20, ' '));
  semConvenio[0].replace(157, 6, "000009");
  const std::string outro = Arquivo(semConvenio);
  Importa(outro, {{MsgDlgType::Information, kMsgConcluida}});
  Importa(outro, {{MsgDlgType::Confirmation, kMsgJaImportado}}, 1, ui::mrNo);
}

// Another desk overwrites the same file and is held up inside its import. This desk is asked
// whether to overwrite at once, without waiting for that desk; it is then told that the file is
// being imported and, once the person says to wait, waits in a window it can be given up from, asking
// nothing more, until that import is in; it is then asked about that newer import before anything of
// its own is written. Given up instead, it writes nothing and asks nothing more.
TEST_F(ImportacaoDDA, AnotherDeskImportingTheSameFile) {
  const std::string arquivo = Arquivo(Arquivo240());
  Importa(arquivo, {{MsgDlgType::Information, kMsgConcluida}});
  const std::string primeiro = Q("SELECT id_importacao_dda FROM velor_fin.importacao_dda");
  for (const bool desiste : {true, false}) {
    SCOPED_TRACE(desiste ? "given up" : "waited for");
    PGconn* trava = Db().Connect();
    Exec(trava, "BEGIN; LOCK TABLE velor_fin.importacao_dda IN SHARE MODE");
    testsupport::Desks outra(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
    outra.Start("window F_IntegracaoDDA\n" + outra.GateStep() + "click F_IntegracaoDDA.b_imprime\nfile \"" + arquivo +
                "\"\nmessage confirmation \"" + kMsgJaImportado + "\"\nanswer Yes\n"
                "message information \"" + kMsgConcluida + "\"\nanswer OK\nclick F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n");
    ASSERT_TRUE(outra.AllAtGate(60));
    outra.Open();
    // Held at the table, with the file's turn taken.
    ASSERT_TRUE(AlguemEsperaTrava(conn, "relation"));
    const std::string antes = Q("SELECT string_agg(id_importacao_dda::text, ',') FROM velor_fin.importacao_dda");

    std::vector<std::string> vistas;
    presenter.ExpectFile(arquivo);
    presenter.OnMessage = [&](const ui::MessageRequest& m) -> std::optional<ui::ModalResult> {
      vistas.push_back(m.Text);
      // Yes to overwriting and to waiting; no to the question about the other desk's import.
      return m.Text == kMsgJaImportado && vistas.size() > 1 ? ui::mrNo : ui::mrYes;
    };
    int vezes = 0;
    presenter.ExpectModal("F_Aguarda", [&](ui::Form& f) {
      auto& espera = dynamic_cast<forms::TF_Aguarda&>(f);
      EXPECT_EQ(espera.L_Texto->Caption(), kMsgAguardandoImportacao);
      // As long as the other desk goes on, the window stays up and nothing is asked.
      for (; vezes < 10; ++vezes) {
        presenter.FireTimers();
        usleep(20000);
      }
      EXPECT_EQ(f.ModalResult(), ui::mrNone);
      EXPECT_EQ(vistas.size(), 2u);
      if (desiste) {
        user.Click(*espera.B_Cancela);
        return;
      }
      Exec(trava, "ROLLBACK");
      for (int i = 0; i < 1500 && f.ModalResult() == ui::mrNone; ++i, ++vezes) {
        presenter.FireTimers();
        usleep(20000);
      }
      EXPECT_EQ(f.ModalResult(), ui::mrOk);
    });
    user.Click(*Janela().b_imprime);
    presenter.OnMessage = nullptr;
    EXPECT_EQ(presenter.PendingExpectations(), 0u);
    if (desiste) {
      EXPECT_EQ(vistas, (std::vector<std::string>{kMsgJaImportado, kMsgImportacaoEmCurso}));
      EXPECT_EQ(Q("SELECT string_agg(id_importacao_dda::text, ',') FROM velor_fin.importacao_dda"), antes);
      Exec(trava, "ROLLBACK");
    } else {
      // Told of the wait once, then asked about the other desk's import.
      EXPECT_EQ(vistas, (std::vector<std::string>{kMsgJaImportado, kMsgImportacaoEmCurso, kMsgJaImportado}));
    }
    PQfinish(trava);
    for (const testsupport::DeskResult& d : outra.Finish(60)) EXPECT_EQ(d.code, 0) << d.output;
    // The other desk's import alone, of the file's four bills.
    EXPECT_EQ(Q("SELECT count(*) || '/' || bool_and(id_importacao_dda <> " + primeiro + ") FROM velor_fin.importacao_dda"), "1/true");
    EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda_item"), "4");
  }
}

// As above, this desk waits for the other desk's import of the same file; its own session ends meanwhile and the
// server takes no new one. Checking whether the file's turn has come then fails: the clerk is shown that error, not a
// wait given up, and nothing is written; once the server takes sessions again, the other desk's import goes in.
TEST_F(ImportacaoDDA, AnErrorWhileWaitingForTheOtherDesksImportIsShownAsAnError) {
  const std::string arquivo = Arquivo(Arquivo240());
  Importa(arquivo, {{MsgDlgType::Information, kMsgConcluida}});
  const std::string primeiro = Q("SELECT id_importacao_dda FROM velor_fin.importacao_dda");
  PGconn* trava = Db().Connect();
  Exec(trava, "BEGIN; LOCK TABLE velor_fin.importacao_dda IN SHARE MODE");
  testsupport::Desks outra(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
  outra.Start("window F_IntegracaoDDA\n" + outra.GateStep() + "click F_IntegracaoDDA.b_imprime\nfile \"" + arquivo +
              "\"\nmessage confirmation \"" + kMsgJaImportado + "\"\nanswer Yes\n"
              "message information \"" + kMsgConcluida + "\"\nanswer OK\nclick F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n");
  ASSERT_TRUE(outra.AllAtGate(60));
  outra.Open();
  ASSERT_TRUE(AlguemEsperaTrava(conn, "relation"));
  // The database's owner closes it to new sessions and opens it again, from another database.
  PGconn* dono = PQconnectdb((Db().Conninfo() + " user=velor_admin dbname=postgres").c_str());
  ASSERT_EQ(PQstatus(dono), CONNECTION_OK) << PQerrorMessage(dono);
  const std::string banco = PQdb(conn);
  TF_IntegracaoDDA& j = Janela();
  std::vector<std::string> vistas;
  presenter.ExpectFile(arquivo);
  presenter.OnMessage = [&](const ui::MessageRequest& m) -> std::optional<ui::ModalResult> {
    vistas.push_back(m.Text);
    return m.Type == MsgDlgType::Confirmation ? ui::mrYes : ui::mrOk;
  };
  presenter.ExpectModal("F_Aguarda", [&](ui::Form& f) {
    presenter.FireTimers();
    EXPECT_EQ(f.ModalResult(), ui::mrNone);
    Exec(dono, "ALTER DATABASE " + banco + " ALLOW_CONNECTIONS false");
    Exec(dono, "SELECT pg_terminate_backend(" + std::to_string(PQbackendPID(conn)) + ", 5000)");
    for (int i = 0; i < 100 && f.ModalResult() == ui::mrNone; ++i) presenter.FireTimers();
    EXPECT_NE(f.ModalResult(), ui::mrNone);
    Exec(dono, "ALTER DATABASE " + banco + " ALLOW_CONNECTIONS true");
  });
  user.Click(*j.b_imprime);
  presenter.OnMessage = nullptr;
  EXPECT_EQ(presenter.PendingExpectations(), 0u);
  ASSERT_EQ(vistas.size(), 3u);
  EXPECT_EQ(vistas[0], kMsgJaImportado);
  EXPECT_EQ(vistas[1], kMsgImportacaoEmCurso);
  // The session found gone, or a new one refused: either way told.
  EXPECT_TRUE(vistas[2].find(data::ConnectionLostMessage()) != std::string::npos ||
              vistas[2].find(data::ReconnectFailedMessage()) != std::string::npos)
      << vistas[2];
  // The layer's next statement makes the session again.
  j.Q_IntegracaoDDA->Database()->CheckedConnection();
  EXPECT_EQ(Q("SELECT string_agg(id_importacao_dda::text, ',') FROM velor_fin.importacao_dda"), primeiro);
  Exec(trava, "ROLLBACK");
  PQfinish(trava);
  PQfinish(dono);
  for (const testsupport::DeskResult& d : outra.Finish(60)) EXPECT_EQ(d.code, 0) << d.output;
  EXPECT_EQ(Q("SELECT count(*) || '/' || bool_and(id_importacao_dda <> " + primeiro + ") FROM velor_fin.importacao_dda"), "1/true");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda_item"), "4");
}

// A file of more bills than the import reads before it writes: the bills after the first run take
// the titles the first run left, in file order, and a refusal in a later run stores nothing of the
// runs written before it.
TEST_F(ImportacaoDDA, ALargeFileLinksAndRefusesAsOneRunWould) {
  ArquivoGerado a;
  a.data = Hoje();
  BoletoGerado semFornecedor;
  semFornecedor.cnpj = "99888777000166";
  a.boletos.assign(10000, semFornecedor);
  // The last bill of the first run and two of the second, of the group, value and due date of two titles.
  a.boletos.back() = BoletoGerado();
  a.boletos.push_back(BoletoGerado());
  a.boletos.push_back(BoletoGerado());
  const std::vector<std::string> linhas = GeraCNAB240(a, 237);
  Importa(Arquivo(linhas), {{MsgDlgType::Information, kMsgConcluida}});
  EXPECT_EQ(Q("SELECT count(*) || ' ' || count(DISTINCT id_importacao_dda) FROM velor_fin.importacao_dda_item"), "10002 1");
  EXPECT_EQ(Q("SELECT string_agg(coalesce(sequencial_titulo_pagar::text, '-') || ':' || coalesce(codigo_fornecedor::text, '-'),"
              " ' ' ORDER BY id_importacao_dda_item) FROM (SELECT * FROM velor_fin.importacao_dda_item"
              " ORDER BY id_importacao_dda_item DESC LIMIT 4) u"),
            "-:- 501:1001 502:1002 -:1001");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda_item WHERE codigo_fornecedor IS NULL"), "9999");
  EXPECT_EQ(Q("SELECT arquivo FROM velor_fin.importacao_dda"), rtl::Cp1252ToUtf8(TextoDoArquivo(linhas)));

  // The same file with a bad value in its last bill, of the second run: refused, nothing stored.
  Exec(conn, "DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.importacao_dda");
  std::vector<std::string> ruim = linhas;
  ruim[ruim.size() - 3][120] = 'x';
  Importa(Arquivo(ruim), {{MsgDlgType::Error, "Linha " + std::to_string(ruim.size() - 2) +
                                                  ", colunas 116-130: \"00000x000010000\" não é um valor válido."}});
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda"), "0");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda_item"), "0");
}

// "sobrepor" over an import whose bills were ticked undoes, with the import, what each tick did: the
// host's binding of the title and the occurrence of the difference, as an untick does. A refusal or
// a failure after the question keeps the earlier import with its ticks.
TEST_F(ImportacaoDDA, OverwritingUndoesTheTicksOfTheEarlierImport) {
  Exec(conn, "INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) VALUES (61, 'DESCONTO DDA'),"
             " (62, 'ACRESCIMO DDA') ON CONFLICT DO NOTHING;"
             "UPDATE velor_fin.parametro_eletronico_dda SET ocorrencia_desconto = 61, ocorrencia_acrescimo = 62;"
             "DELETE FROM velor.log_chamada_host; DELETE FROM velor_fin.historico_ocorrencia");
  const std::vector<std::string> linhas = Arquivo240();
  const std::string arquivo = Arquivo(linhas);
  Importa(arquivo, {{MsgDlgType::Information, kMsgConcluida}});
  TF_IntegracaoDDA& j = Janela();
  // The bill of 200.00 linked to the title of 300.00 and both linked bills ticked: two bindings,
  // one discount of 100.
  grids.Cell(*j.cxGridDDA, 3, "CHAVE_TIT", "506");
  grids.ToggleCell(*j.cxGridDDA, 1, "ATUALIZADO");
  grids.ToggleCell(*j.cxGridDDA, 3, "ATUALIZADO");
  const std::string vinculos =
      "SELECT string_agg(b.sequencial_titulo_pagar || ':' || (i.id_importacao_dda IS NOT NULL), ' '"
      " ORDER BY b.sequencial_titulo_pagar) FROM velor_fin.titulo_pagar_dda b"
      " LEFT JOIN velor_fin.importacao_dda i USING (id_importacao_dda)";
  ASSERT_EQ(Q(vinculos), "501:true 506:true");
  ASSERT_EQ(Q("SELECT string_agg(sequencial_titulo_pagar || ':' || complemento, ' ') FROM velor_fin.historico_ocorrencia"),
            "506:100");

  // Yes, then the company refused; Yes, then a bill that does not convert: nothing undone.
  Importa(arquivo, {{MsgDlgType::Confirmation, kMsgJaImportado}, {MsgDlgType::Warning, kMsgEmpresaDiferente}}, 2);
  std::vector<std::string> ruim = linhas;
  ruim[5][120] = 'x';
  Importa(Arquivo(ruim), {{MsgDlgType::Confirmation, kMsgJaImportado},
                          {MsgDlgType::Error, "Linha 6, colunas 116-130: \"00000x000010000\" não é um valor válido."}});
  EXPECT_EQ(Q(vinculos), "501:true 506:true");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.historico_ocorrencia"), "1");
  EXPECT_EQ(Q("SELECT sum(atualizado) FROM velor_fin.importacao_dda_item"), "2");

  // Yes: the bindings and the occurrence go with the import, in the transaction of the new one.
  const std::string anterior = Q("SELECT id_importacao_dda FROM velor_fin.importacao_dda");
  Exec(conn, "DELETE FROM velor.log_chamada_host");
  Importa(arquivo, {{MsgDlgType::Confirmation, kMsgJaImportado}, {MsgDlgType::Information, kMsgConcluida}});
  EXPECT_EQ(Q(vinculos), "");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.historico_ocorrencia"), "0");
  EXPECT_EQ(Q("SELECT string_agg(replace(rotina, 'velor_fin.pkg_importacao_dda_item.', '') || '(' || argumentos || ')', ' '"
              " ORDER BY id) FROM velor.log_chamada_host"),
            "desfazer_importacao_dda(p_id_importacao_dda=" + anterior + ") desfazer_titulo_dda(p_sequencial_titulo_pagar=501) desfazer_titulo_dda(p_sequencial_titulo_pagar=506)");
  EXPECT_EQ(Q("SELECT sum(atualizado) || '/' || count(id_historico_ocorrencia) FROM velor_fin.importacao_dda_item"), "0/0");
}

// Titles of one due date and value: the bills take them in file order, the lower key first, a bill
// without a due date any original due date; with the file's handful of bills and with thousands.
TEST_F(ImportacaoDDA, TitlesOfOneDueDateGoInKeyOrder) {
  Exec(conn, "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento,"
             " data_vencimento_original, valor, sequencial_especie_titulo, codigo_empresa, codigo_empresa_local)"
             " VALUES (511, 1002, '2026-12-25', '2026-12-20', 150.00, 1, 1, 1),"
             "        (510, 1001, '2026-12-25', '2026-12-20', 150.00, 1, 1, 1),"
             "        (512, 1001, '2026-12-25', '2026-12-22', 150.00, 1, 1, 1)");
  for (const size_t antes : {size_t{0}, size_t{6000}}) {
    SCOPED_TRACE(antes);
    Exec(conn, "DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.importacao_dda");
    ArquivoGerado a = ArquivoComBoletosSemFornecedor(antes);
    BoletoGerado b;
    b.valor = 15000;
    BoletoGerado semData = b;
    semData.vencimento = "";
    a.boletos.insert(a.boletos.end(), {b, semData, b, semData});
    Importa(Arquivo(GeraCNAB240(a, 237)), {{MsgDlgType::Information, kMsgConcluida}});
    EXPECT_EQ(Q("SELECT string_agg(coalesce(sequencial_titulo_pagar::text, '-') || ':' || coalesce(codigo_fornecedor::text, '-'),"
                " ' ' ORDER BY id_importacao_dda_item) FROM (SELECT * FROM velor_fin.importacao_dda_item"
                " ORDER BY id_importacao_dda_item DESC LIMIT 4) u"),
              "510:1001 511:1002 -:1001 512:1001");
  }
}

// Other files of the same bills, small or read in several runs: a title an earlier import took is
// not taken again (the import reads which are taken once it has locked the candidates); of two
// fitting titles of one due date, the lower key goes first as a number, not as a text.
TEST_F(ImportacaoDDA, TitlesAnotherImportTookAndKeysAsNumbers) {
  Exec(conn, "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento,"
             " data_vencimento_original, valor, sequencial_especie_titulo, codigo_empresa, codigo_empresa_local)"
             " VALUES (10000, 1001, '2026-12-25', '2026-12-20', 150.00, 1, 1, 1),"
             "        (9999, 1002, '2026-12-25', '2026-12-20', 150.00, 1, 1, 1)");
  for (const size_t antes : {size_t{0}, size_t{6000}}) {
    SCOPED_TRACE(antes);
    Exec(conn, "DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.importacao_dda");
    ArquivoGerado a = ArquivoComBoletosSemFornecedor(antes);
    BoletoGerado b;
    b.valor = 15000;
    a.boletos.push_back(b);
    const std::vector<std::string> ultimos = {"9999:1002", "10000:1001"};
    for (int sequencia = 1; sequencia <= 3; ++sequencia) {
      a.sequencia = sequencia;
      Importa(Arquivo(GeraCNAB240(a, 237)), {{MsgDlgType::Information, kMsgConcluida}});
      EXPECT_EQ(Q("SELECT coalesce(sequencial_titulo_pagar::text, '-') || ':' || coalesce(codigo_fornecedor::text, '-')"
                  " FROM velor_fin.importacao_dda_item ORDER BY id_importacao_dda_item DESC LIMIT 1"),
                sequencia <= 2 ? ultimos[static_cast<size_t>(sequencia - 1)] : std::string("-:1001"));
    }
    EXPECT_EQ(Q("SELECT count(*) || '/' || count(DISTINCT id_importacao_dda) FROM velor_fin.importacao_dda_item"),
              std::to_string(3 * (antes + 1)) + "/3");
  }
}

TEST_F(ImportacaoDDA, CompaniesSharingTheCnpjAndAllCompanies) {
  const std::string arquivo = Arquivo(Arquivo240());
  Importa(arquivo, {{MsgDlgType::Information, kMsgConcluida}}, 4);  // the chosen one of the two
  EXPECT_EQ(Q("SELECT codigo_empresa FROM velor_fin.importacao_dda"), "4");
  // All companies: the pre-link keeps to the file's company.
  Exec(conn, "DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.importacao_dda");
  Importa(arquivo, {{MsgDlgType::Information, kMsgConcluida}}, 0);
  EXPECT_EQ(Q("SELECT codigo_empresa FROM velor_fin.importacao_dda"), "1");
  EXPECT_EQ(Q("SELECT string_agg(coalesce(sequencial_titulo_pagar::text, '-'), ' ' ORDER BY id_importacao_dda_item)"
              " FROM velor_fin.importacao_dda_item"),
            "501 502 - -");
  // A company the user may not choose is refused, also under all companies.
  Exec(conn, "DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.importacao_dda;"
             "INSERT INTO velor.usuario_empresa VALUES (upper(session_user), 2)");
  Importa(arquivo, {{MsgDlgType::Warning, kMsgEmpresaDiferente}}, 0);
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda"), "0");
}

TEST_F(ImportacaoDDA, TheOtherTwoLayouts) {
  Parametro("BR", "CNAB500");
  ArquivoGerado a;
  BoletoGerado b;
  a.boletos = {b};
  Importa(Arquivo(GeraCNAB500(a)), {{MsgDlgType::Information, kMsgConcluida}});
  EXPECT_EQ(Q("SELECT codigo_banco || '/' || codigo_comunicacao || '/' || coalesce(codigo_convenio_banco, '-')"
              " FROM velor_fin.importacao_dda"),
            "237/4711/-");
  EXPECT_EQ(Q("SELECT sequencial_titulo_pagar || '/' || cnpj_filial || '/' || numero_conta_fornecedor"
              " FROM velor_fin.importacao_dda_item"),
            "501/0001/98765");

  // A file that ends before its trailer.
  std::vector<std::string> cortado = GeraCNAB500(a);
  cortado.pop_back();
  Importa(Arquivo(cortado), {{MsgDlgType::Error, kMsgSemTrailer}});
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda"), "1");

  Parametro("SA", "CNAB240");
  janela_->Q_ParametrosDDA->Close();
  janela_->Q_ParametrosDDA->Open();
  // Bradesco's file under Santander's parameters.
  Importa(Arquivo(Arquivo240(237)), {{MsgDlgType::Error, MsgOutroBanco("237", 33)}});
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda WHERE codigo_banco = 33"), "0");
  Importa(Arquivo(Arquivo240(33)), {{MsgDlgType::Information, kMsgConcluida}});
  EXPECT_EQ(Q("SELECT coalesce(codigo_comunicacao::text, '-') FROM velor_fin.importacao_dda WHERE codigo_banco = 33"),
            "-");
  EXPECT_EQ(Q("SELECT string_agg(modalidade_pagamento, ' ' ORDER BY id_importacao_dda_item) FROM velor_fin.importacao_dda_item"
              " i JOIN velor_fin.importacao_dda d USING (id_importacao_dda) WHERE d.codigo_banco = 33"),
            "31 31 31 31");  // Bradesco's slips in Santander's file
}

TEST_F(ImportacaoDDA, TheWindowsImportStep) {
  struct Caso {
    const char* tipo;
    const char* layout;
    const char* mensagem;
  } casos[] = {
      {"BR", "CNAB600", kMsgLayoutBradesco},
      {"SA", "CNAB500", kMsgLayoutSantander},
      {"XX", "CNAB240", kMsgLayoutOutroBanco},
      {"", "", kMsgLayoutOutroBanco},
  };
  const std::string arquivo = Arquivo(Arquivo240());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    Parametro(c.tipo, c.layout);
    TF_IntegracaoDDA& j = Janela();
    j.Q_ParametrosDDA->Close();
    j.Q_ParametrosDDA->Open();
    j.Q_IntegracaoDDA->Close();
    presenter.ExpectFile(arquivo);
    presenter.ExpectMessage(MsgDlgType::Error, c.mensagem);
    user.Click(*j.b_imprime);
    EXPECT_TRUE(j.Q_IntegracaoDDA->Active());  // listed again
  }
  TF_IntegracaoDDA& j = Janela();
  j.Q_IntegracaoDDA->Close();
  presenter.ExpectFileCancel();
  user.Click(*j.b_imprime);
  EXPECT_FALSE(j.Q_IntegracaoDDA->Active());
  presenter.ExpectFile("");
  presenter.ExpectMessage(MsgDlgType::Error, kMsgArquivoNaoInformado);
  user.Click(*j.b_imprime);
  presenter.ExpectFile("/nonexistent/retorno.ret");
  presenter.ExpectMessage(MsgDlgType::Error, kMsgArquivoInexistente);
  user.Click(*j.b_imprime);
  EXPECT_EQ(j.OpenDialog1->Title, "Selecione o arquivo a ser importado");
  EXPECT_FALSE(j.Q_IntegracaoDDA->Active());
}

}  // namespace

namespace {

// One field of the 500-character detail record: its first and last column, what the test writes
// there (nullptr: another field's columns hold it) and what the item row keeps.
struct Coluna500 {
  const char* expressao;  // on velor_fin.importacao_dda_item
  int primeira, ultima;
  const char* escrito;
  const char* guardado;
  int linha = 0;  // 0: both detail lines; 1: another bank's barcode bill; 2: a bill of Bradesco itself
};

// Each value differs from the columns beside it, so a field read one column off, or one column
// wider or narrower, stores something else.
const Coluna500 kColunas500[] = {
    {"tipo_inscricao_fornecedor", 2, 2, "2", "2"},
    {"cnpj_fornecedor", 4, 17, "11222333000181", "11222333000181"},
    {"codigo_fornecedor", 4, 11, nullptr, "1001"},  // the supplier group of the root
    {"cnpj_filial", 12, 15, nullptr, "0001"},
    {"nome_fornecedor", 18, 47, "NOME DO EMISSOR COM TRINTA POS", "NOME DO EMISSOR COM TRINTA POS"},
    {"codigo_banco_fornecedor", 96, 98, "341", "341", 1},
    {"codigo_banco_fornecedor", 96, 98, "237", "237", 2},
    {"agencia_fornecedor", 99, 103, "52349", "52349"},
    {"digito_agencia_fornecedor", 104, 104, "X", "X"},
    {"numero_conta_fornecedor", 105, 117, "1234567890123", "1234567890123"},
    {"digito_conta_fornecedor", 118, 119, "4Q", "4Q"},
    {"numero_pagamento", 120, 135, "PAG0000000000001", "PAG0000000000001"},
    {"carteira", 136, 138, "C09", "C09"},
    {"nosso_numero", 139, 150, "N12345678909", "N12345678909"},
    {"seu_numero", 151, 165, "S1234567890123Z", "S1234567890123Z"},
    {"to_char(data_vencimento, 'YYYY-MM-DD')", 166, 173, "20270110", "2027-01-10"},
    {"to_char(data_emissao_doc, 'YYYY-MM-DD')", 174, 181, "20261221", "2026-12-21"},
    {"valor_doc", 195, 204, "1234567891", "12345678.91"},
    {"valor_pagamento", 205, 219, "234567890123456", "2345678901234.56"},
    {"valor_desconto", 220, 234, "345678901234567", "3456789012345.67"},
    {"valor_acrescimo", 235, 249, "456789012345678", "4567890123456.78"},
    {"tipo_documento", 250, 251, "DM", "DM"},
    {"numero_nota_fiscal", 252, 261, "1234567892", "1234567892"},
    {"serie_nota_fiscal", 262, 263, "S1", "S1"},
    {"modalidade_pagamento", 264, 265, "30", "30"},
    {"to_char(data_efetivacao_pag, 'YYYY-MM-DD')", 266, 273, "20270105", "2027-01-05"},
    {"moeda", 274, 276, "R$9", "R$9", 2},
    {"situacao_agendamento", 277, 278, "A1", "A1"},
    {"tipo_movimento", 289, 289, "5", "5"},
    {"codigo_movimento", 290, 291, "C7", "C7"},
    {"tipo_conta", 479, 479, "3", "3"},
    {"campo_livre", 374, 398, "L23456789012345678901234M", "L23456789012345678901234M", 1},
    {"digito_codigo_barra", 399, 399, "6", "6", 1},
    {"moeda", 400, 400, "9", "9", 1},
    {"reconhecimento_divida", 401, 402, "12", "12", 1},
    {"codigo_motivo_alegacao", 403, 406, "3456", "3456", 1},
    {"finalidade_doc", 381, 382, "42", "42", 2},
};

TEST_F(ImportacaoDDA, EveryCnab500DetailFieldIsReadFromItsOwnColumns) {
  Parametro("BR", "CNAB500");
  ArquivoGerado a;
  a.data = Hoje();
  a.boletos = {BoletoGerado(), BoletoGerado()};
  std::vector<std::string> linhas = GeraCNAB500(a);
  for (int n : {1, 2}) {
    std::string& l = linhas[static_cast<size_t>(n)];
    l = "1" + std::string(499, '#');  // columns no field reads hold a character no field has beside it
    for (const Coluna500& c : kColunas500)
      if (c.escrito && (c.linha == 0 || c.linha == n)) {
        ASSERT_EQ(std::string(c.escrito).size(), static_cast<size_t>(c.ultima - c.primeira + 1)) << c.expressao;
        l.replace(static_cast<size_t>(c.primeira - 1), std::string(c.escrito).size(), c.escrito);
      }
    for (const Coluna500& c : kColunas500)
      if (c.linha == 0 || c.linha == n) {
        SCOPED_TRACE(std::string(c.expressao) + " on line " + std::to_string(n));
        const size_t p = static_cast<size_t>(c.primeira - 1), u = static_cast<size_t>(c.ultima - 1);
        EXPECT_NE(l[p - 1], l[p]) << "the first column must differ from the one before it";
        EXPECT_NE(l[u], l[u + 1]) << "the last column must differ from the one after it";
      }
  }
  Importa(Arquivo(linhas), {{MsgDlgType::Information, kMsgConcluida}});
  ASSERT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda_item"), "2");
  for (const Coluna500& c : kColunas500)
    for (int n : {1, 2})
      if (c.linha == 0 || c.linha == n) {
        SCOPED_TRACE(std::string(c.expressao) + " of columns " + std::to_string(c.primeira) + "-" +
                     std::to_string(c.ultima) + " on line " + std::to_string(n));
        EXPECT_EQ(Q(std::string("SELECT coalesce((") + c.expressao + ")::text, '<null>') FROM velor_fin.importacao_dda_item"
                    " ORDER BY id_importacao_dda_item OFFSET " + std::to_string(n - 1) + " LIMIT 1"),
                  c.guardado);
      }
}


// The rights are read when the file is imported: a company chosen while the user could still use it
// is refused once the user may not, though the file's CNPJ is that company's.
TEST_F(ImportacaoDDA, AChosenCompanyTheUserMayNotUseIsRefusedThoughTheCnpjMatches) {
  const std::string arquivo = Arquivo(Arquivo240());
  for (int empresa : {1, 4}) {  // the two companies of the file's CNPJ
    SCOPED_TRACE(empresa);
    Janela(empresa);
    Exec(conn, "DELETE FROM velor.usuario_empresa; INSERT INTO velor.usuario_empresa VALUES (upper(session_user), 2)");
    Importa(arquivo, {{MsgDlgType::Warning, kMsgEmpresaDiferente}}, empresa);
    EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda"), "0");
    EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda_item"), "0");
    // Given the company again, the same file goes in.
    Exec(conn, "INSERT INTO velor.usuario_empresa VALUES (upper(session_user), " + std::to_string(empresa) + ")");
    Importa(arquivo, {{MsgDlgType::Information, kMsgConcluida}}, empresa);
    EXPECT_EQ(Q("SELECT string_agg(codigo_empresa::text, ',') FROM velor_fin.importacao_dda"), std::to_string(empresa));
    Exec(conn, "DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.importacao_dda; DELETE FROM velor.usuario_empresa");
  }
}

// The bulk copy of the bills passes a backslash through as the character it is.
TEST_F(ImportacaoDDA, ABackslashInABillsTextIsStoredByteForByte) {
  Parametro("BR", "CNAB500");
  ArquivoGerado a;
  a.data = Hoje();
  BoletoGerado b;
  b.nome = "C:\\TEMP\\N\\tNOME \\";
  b.numero = "\\N";  // alone, the copy's mark of a null
  b.nossoNumero = "12\\3\\\\4";
  a.boletos = {b};
  Importa(Arquivo(GeraCNAB500(a)), {{MsgDlgType::Information, kMsgConcluida}});
  EXPECT_EQ(Q("SELECT nome_fornecedor || '|' || coalesce(seu_numero, '<null>') || '|' || nosso_numero"
              " FROM velor_fin.importacao_dda_item"),
            "C:\\TEMP\\N\\tNOME \\|\\N|12\\3\\\\4");
}

}  // namespace

namespace {

// The same bill, without discount or surcharge, brought by a CNAB 500 file and by a CNAB 240 file:
// the 240 layout leaves both amounts out and writes the currency as a number, the 500 one writes
// 0,00 and the currency's characters. The desk shows both rows alike, and stores what each gave.
TEST_F(ImportacaoDDA, TheSameBillShowsInOneFormWhicheverLayoutBroughtIt) {
  ArquivoGerado a;
  a.data = Hoje();
  BoletoGerado b;
  b.modalidade = "30";  // a bill of the desk's own bank: the currency of columns 274-276
  a.boletos = {b};
  Parametro("BR", "CNAB500");
  Importa(Arquivo(GeraCNAB500(a)), {{MsgDlgType::Information, kMsgConcluida}});
  Parametro("BR", "CNAB240");
  janela_->Q_ParametrosDDA->Close();
  janela_->Q_ParametrosDDA->Open();
  a.sequencia = 2;
  Importa(Arquivo(GeraCNAB240(a, 237)), {{MsgDlgType::Information, kMsgConcluida}});
  EXPECT_EQ(Q("SELECT string_agg(coalesce(valor_desconto::text, 'null') || '/' || coalesce(valor_acrescimo::text, "
              "'null') || '/' || moeda, ' ' ORDER BY id_importacao_dda_item) FROM velor_fin.importacao_dda_item"),
            "0.00/0.00/09 null/null/9");
  ui::GridControl& grade = *janela_->cxGridDDA;
  ASSERT_EQ(grade.RowCount(), 2);
  for (const char* coluna : {"VALOR_DESCONTO", "VALOR_ACRESCIMO", "MOEDA", "VALOR_DOC"}) {
    SCOPED_TRACE(coluna);
    const int c = grade.ColumnNamed(coluna);
    ASSERT_GE(c, 0);
    EXPECT_EQ(grade.CellText(0, c), grade.CellText(1, c));
    EXPECT_NE(grade.CellText(0, c), "");
  }
  EXPECT_EQ(grade.CellText(0, grade.ColumnNamed("VALOR_DESCONTO")), "0,00");
  EXPECT_EQ(grade.CellText(0, grade.ColumnNamed("MOEDA")), "09");
}

}  // namespace
