// velor-host with finpayments' custody exports: the host's windows built over a stored batch or
// return header, the module's dialogs answered by the script, the outcome checked with sql steps
// and from a connection of the test's own.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/epayments/CustodyFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Runs velor-host as a separate process against a database holding a known fixture, and compares
// its exit code, its output, the files it writes and the rows it stores. SetUp opens the
// connection and empties the working folder before the test body runs. Host then writes the script
// file there and starts the program, so a test must set up its rows before calling it. The script
// checks state during the run, while conn checks afterwards what other connections can see. Across
// the tests, 0 stands for a run whose dialogs went as scripted, even when the module refused the
// work; 1 for a dialog nobody could answer or a screenshot never taken; and 2 for a command line,
// key or display that will not do.
class CustodyHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // The connection comes first because the fixture's SQL runs on it. The folder is emptied
    // before it is created, so files left by a run that never reached TearDown cannot satisfy an
    // exists check; remove_all on a missing folder is no error.
    conn = db.Connect();
    testsupport::Exec(conn, custodytest::kFixture);
    dir = testsupport::TestFile("custody");
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The connection is closed here, before the fixture object and its db member are destroyed.
    PQfinish(conn);
    fs::remove_all(dir);
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // The stream is a temporary, so it is flushed and closed at the end of the statement and a
  // command started next finds the whole file. An existing file is truncated, which lets one test
  // write script.txt several times. Binary mode keeps the "\r\n" of Line as it is.
  void Write(const std::string& path, const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
  // velor-host on finpayments with that call, its arguments and the script's steps: exit code and output.
  std::pair<int, std::string> Host(const std::string& call, const std::vector<std::string>& args,
                                   const std::string& script) {
    // Each call replaces the script of the call before it, so two runs of one test must follow
    // each other and cannot overlap.
    Write(Path("script.txt"), script);
    std::string cmd = std::string(VELOR_HOST_EXE) + " --db '" + db.Conninfo() + "' --module " + FINPAYMENTS_SO +
                      " --call " + call + " --script " + Path("script.txt");
    // The quotes keep an argument with blanks in one piece: "42 OR 1=1" reaches the host as a
    // single value after --batch. The argument must hold no single quote of its own.
    for (const std::string& a : args) cmd += " '" + a + "'";
    const testsupport::CommandRun run = testsupport::RunCommand(cmd);
    return {run.code, run.output};
  }

  // Declared before conn because members are destroyed in reverse order; conn stays null until
  // SetUp connects.
  testsupport::TestDatabase db;
  PGconn* conn = nullptr;
  fs::path dir;
};

// Builds one record of a return file: 250 blanks, each text laid over them at its column, then
// "\r\n", 252 bytes in all. Columns count from 1, so {48, "0123"} fills bytes 47 to 50. A column
// of 0 would wrap to a huge position and make replace throw, and a text running past column 250
// would lengthen the record. Where fields overlap, the later one wins.
std::string Line(std::initializer_list<std::pair<int, std::string>> fields) {
  std::string l(250, ' ');
  for (const auto& [col, text] : fields) l.replace(static_cast<size_t>(col - 1), text.size(), text);
  return l + "\r\n";
}

TEST_F(CustodyHost, RemittanceOfAStoredBatch) {
  // The sql step runs as part of the script and expects the batch to stand at E once the
  // remittance is done; a different value would show in the exit code checked below.
  auto [code, out] = Host("ex_remessa_custodia_cheque_bradesco", {"--batch", "42", "--folder", dir.string()},
                          "sql \"SELECT SITUACAO FROM VELOR_FIN.CUSTODIA_CHEQUE WHERE ID_CUSTODIA_CHEQUE = 42\" \"E\"\n");
  EXPECT_EQ(code, 0) << out;
  std::ifstream in(Path("CUSTODIA42.TXT"), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string bytes = s.str();
  // Five records of 250 characters plus "\r\n". This is an ASSERT because the substr calls below
  // throw when they start beyond the end of a shorter file.
  ASSERT_EQ(bytes.size(), 5u * 252);
  // The first record opens with "0", the date 20240201 and the word CUSTODIA: 1 + 8 + 8 = 17
  // characters.
  EXPECT_EQ(bytes.substr(0, 17), "020240201CUSTODIA");
  // The last record starts at byte 1008. It repeats the date and the word after a "9" and adds a
  // nine-digit count: 3, the number of records between the first and the last.
  EXPECT_EQ(bytes.substr(4 * 252, 26), "920240201CUSTODIA000000003");
}

TEST_F(CustodyHost, AnEmptyBatchIsRefusedAfterItsMessage) {
  // The batch gets a header row and no cheques, which is the one condition this test needs. The
  // key 43 keeps it apart from the fixture's batch 42.
  testsupport::Exec(conn, "INSERT INTO velor_fin.custodia_cheque VALUES (43, 1, '2024-02-02', NULL, 'A')");
  auto [code, out] = Host("ex_remessa_custodia_cheque_bradesco", {"--batch", "43", "--folder", dir.string()},
                          "message error \"O lote de custódia não tem cheques. Nenhum arquivo foi gerado.\"\n"
                          "answer OK\n"
                          "sql \"SELECT SITUACAO FROM VELOR_FIN.CUSTODIA_CHEQUE WHERE ID_CUSTODIA_CHEQUE = 43\" \"A\"\n");
  // The refusal still ends with 0, because the script answered the message it expected. What tells
  // it from a sent batch is the output line, the absent file and the state still at A.
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("ex_remessa_custodia_cheque_bradesco refused (silent abort)"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(Path("CUSTODIA43.TXT")));
}

// Offscreen with no script and no screenshot asked for, nobody could answer the message: the run
// does not wait for good, it saves the dialog's picture, answers it as Esc would and exits 1 saying
// where the picture is; the batch is left as it was. A run that shows nothing ends as usual.
TEST_F(CustodyHost, OffscreenWithoutAScriptADialogIsSavedAndTheRunEndsSayingWhy) {
  testsupport::Exec(conn, "INSERT INTO velor_fin.custodia_cheque VALUES (43, 1, '2024-02-02', NULL, 'A')");
  // Batch 43 has no cheques and so raises the message; batch 42 raises none. The pair shows that
  // exit code 1 and the picture come from the dialog and not from running offscreen.
  const struct {
    const char* batch;
    int code;
    bool picture;
  } cases[] = {{"43", 1, true}, {"42", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.batch);
    // Each run gets a TMPDIR of its own, so the pictures counted below belong to that run alone.
    const fs::path tmp = dir / (std::string("tmp-") + c.batch);
    fs::create_directories(tmp);
    // Host is not used here because it passes --script every time, and this test needs a run
    // without one. The display variables are removed so that the developer's own desktop plays no
    // part. A run that hangs is ended by timeout after 120 seconds with code 124, which matches
    // neither expected code.
    const testsupport::CommandRun run = testsupport::RunCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen TMPDIR='" + tmp.string() + "' timeout 120 " +
        VELOR_HOST_EXE + " --db '" + db.Conninfo() + "' --module " + FINPAYMENTS_SO +
        " --call ex_remessa_custodia_cheque_bradesco --batch " + c.batch + " --folder '" + dir.string() + "'");
    EXPECT_EQ(run.code, c.code) << run.output;
    std::vector<fs::path> pictures;
    for (const auto& e : fs::directory_iterator(tmp))
      if (e.path().extension() == ".png") pictures.push_back(e.path());
    // Must stop the test on a mismatch, since pictures[0] is read below. The remittance file does
    // not disturb the count: it goes to dir, not to tmp, and is no .png.
    ASSERT_EQ(pictures.size(), c.picture ? 1u : 0u) << run.output;
    if (c.picture) {
      EXPECT_NE(run.output.find("offscreen without --script or --screenshot nobody can answer"), std::string::npos)
          << run.output;
      EXPECT_NE(run.output.find("O lote de custódia não tem cheques."), std::string::npos) << run.output;
      EXPECT_NE(run.output.find(pictures[0].string()), std::string::npos) << run.output;
      EXPECT_GT(fs::file_size(pictures[0]), 0u);
    }
  }
  // Read after both runs: the refused batch keeps the A it was inserted with, and the batch that
  // went through stands at E.
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT situacao FROM velor_fin.custodia_cheque WHERE id_custodia_cheque = 43"), "A");
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT situacao FROM velor_fin.custodia_cheque WHERE id_custodia_cheque = 42"), "E");
}

// A cheque of 100 billion reaches the file as whole cents and the batch is sent; an account number
// with its digit typed in is refused, no file, and the batch stays unsent.
TEST_F(CustodyHost, LargeAmountsAreSentAsCentsAndANonNumericAccountIsNot) {
  // 100000000000.00 is 10000000000000 in cents, 14 digits, which the file must hold in a field of
  // 17.
  testsupport::Exec(conn, "UPDATE velor_fin.cheque_pre SET valor = 100000000000.00 WHERE sequencial_cheque_pre = 100");
  auto [code, out] = Host("ex_remessa_custodia_cheque_bradesco", {"--batch", "42", "--folder", dir.string()},
                          "sql \"SELECT SITUACAO FROM VELOR_FIN.CUSTODIA_CHEQUE WHERE ID_CUSTODIA_CHEQUE = 42\" \"E\"\n");
  EXPECT_EQ(code, 0) << out;
  std::ifstream in(Path("CUSTODIA42.TXT"), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string bytes = s.str();
  ASSERT_EQ(bytes.size(), 5u * 252);
  // Bytes 32 to 48 of the second record, which is the first cheque: the 14 digits of cents behind
  // three zeros.
  EXPECT_EQ(bytes.substr(252 + 32, 17), "00010000000000000");
  // The total follows the 26 characters checked in the first test. 10000000005001 cents is the
  // large cheque plus 5001, so the other cheques of the batch add up to 50.01.
  EXPECT_EQ(bytes.substr(4 * 252 + 26, 17), "00010000000005001");

  // The file of the first run has to go, or the check at the end of the test would find it and say
  // nothing about the second run.
  fs::remove(Path("CUSTODIA42.TXT"));
  // The first run left the batch at E. Setting it back to A lets the script's last step prove that
  // the refused run did not mark it as sent. Neither update has a WHERE, so they change every row
  // of both tables.
  testsupport::Exec(conn, "UPDATE velor_fin.custodia_cheque SET situacao = 'A';"
                          "UPDATE velor_fin.conta_corrente SET numero_conta = '4567-8'");
  auto [refused, out2] = Host(
      "ex_remessa_custodia_cheque_bradesco", {"--batch", "42", "--folder", dir.string()},
      "message error \"O valor 4567-8 do campo NUMERO_CONTA não é numérico (linha 1 do arquivo de remessa). "
      "Nenhum arquivo foi gerado.\"\n"
      "answer OK\n"
      "sql \"SELECT SITUACAO FROM VELOR_FIN.CUSTODIA_CHEQUE WHERE ID_CUSTODIA_CHEQUE = 42\" \"A\"\n");
  EXPECT_EQ(refused, 0) << out2;
  EXPECT_FALSE(fs::exists(Path("CUSTODIA42.TXT")));
}

TEST_F(CustodyHost, ReturnFileIntoAStoredHeaderCommittedByTheHost) {
  const std::string header = Line({{48, "0123"}, {56, "0000004567"}, {78, "COMPE"}});
  // Two detail records stand between the header and a closing record of 47 nines. Each detail
  // carries its item number in 13 digits from column 132: 1001 and 1003.
  Write(Path("RET.TXT"), header + Line({{1, "018237123450000004567897000123300"}, {132, "0000000001001"}}) +
                             Line({{1, "01800100012000000999888900077770"}, {51, "1"}, {132, "0000000001003"}}) +
                             Line({{1, std::string(47, '9')}}));
  // One text serves both the script and the test's own connection. PostgreSQL folds unquoted names
  // to lower case, so these capitals reach the same table as the small letters used elsewhere. The
  // count of 2 covers the details only, not the header or the closing record.
  const char* count = "SELECT COUNT(*) FROM VELOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM WHERE ID_CUSTODIA_CHEQUE_RETORNO = 7";
  auto [code, out] = Host("ex_retorno_custodia_cheque_bradesco", {"--return", "7", "--file", Path("RET.TXT")},
                          std::string("sql \"") + count + "\" \"2\"\n");
  EXPECT_EQ(code, 0) << out;
  // The script's step counts during the run. This one counts from another connection, which sees
  // the rows only if they were committed.
  EXPECT_EQ(testsupport::Scalar(conn, count), "2");
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT nome_arquivo FROM velor_fin.custodia_cheque_retorno WHERE id_custodia_cheque_retorno = 7"),
            Path("RET.TXT"));

  // The same file again: every item was returned already; nothing more is stored.
  auto [again, out2] = Host("ex_retorno_custodia_cheque_bradesco", {"--return", "7", "--file", Path("RET.TXT")},
                            "message error \"Não foi possível importar os dados do arquivo selecionado! Existem "
                            "registros que já foram importados anteriormente. Linha: 2\"\n"
                            "answer OK\n" +
                                std::string("sql \"") + count + "\" \"2\"\n");
  EXPECT_EQ(again, 0) << out2;
  EXPECT_EQ(testsupport::Scalar(conn, count), "2");
}

// Item keys with blanks inside: blanks among the leading zeros still write the item's number, and
// the item is returned; blanks between the digits make no number, and the refusal names the key and
// the line as the file holds them.
TEST_F(CustodyHost, AReturnKeyWithBlanksInsideIsReadAsTheFileWritesIt) {
  const std::string header = Line({{48, "0123"}, {56, "0000004567"}, {78, "COMPE"}});
  // string_agg over no rows gives null, so coalesce turns an empty table into the word nenhum and
  // the comparison always has a text to work on. Listing the numbers rather than counting them
  // shows which item was stored.
  const char* items =
      "SELECT coalesce(string_agg(id_custodia_cheque_item::text, ',' ORDER BY id_custodia_cheque_item), 'nenhum') "
      "FROM VELOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM WHERE ID_CUSTODIA_CHEQUE_RETORNO = 7";
  // The key is still 13 characters wide: six zeros, a blank and 001001. It is expected to read as
  // 1001.
  Write(Path("RET1.TXT"), header + Line({{1, "018237123450000004567897000123300"}, {132, "000000 001001"}}) +
                              Line({{1, std::string(47, '9')}}));
  auto [code, out] = Host("ex_retorno_custodia_cheque_bradesco", {"--return", "7", "--file", Path("RET1.TXT")},
                          std::string("sql \"") + items + "\" \"1001\"\n");
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(testsupport::Scalar(conn, items), "1001");

  Write(Path("RET2.TXT"), header + Line({{1, std::string(47, '9')}}) +
                              Line({{1, "01800100012000000999888900077770"}, {51, "1"}, {132, "000000100 3"}}));
  auto [refused, out2] =
      Host("ex_retorno_custodia_cheque_bradesco", {"--return", "7", "--file", Path("RET2.TXT")},
           "message error \"Não foi possível importar os dados do arquivo selecionado! Item da custódia não "
           "encontrado: 000000100 3. Linha: 3\"\n"
           "answer OK\n" +
               std::string("sql \"") + items + "\" \"1001\"\n");
  EXPECT_EQ(refused, 0) << out2;
  // The item of the first file is still there and nothing was added, so a refused file leaves
  // earlier imports alone.
  EXPECT_EQ(testsupport::Scalar(conn, items), "1001");
}

TEST_F(CustodyHost, ParameterWindowChangesTheDdaRowAndClosesWritingExactlyThat) {
  // The tables are emptied first so that the sums and counts below speak of these rows only. The
  // layout starts as CNAB500, different from the one chosen in the window, so a save that did
  // nothing would be noticed.
  testsupport::Exec(conn,
                    "DELETE FROM velor_fin.parametro_dda_usuario; DELETE FROM velor_fin.parametro_eletronico_dda;"
                    "INSERT INTO velor_fin.parametro_eletronico_dda (id_parametro_eletronico_dda, utiliza_dda, "
                    "tipo_banco, layout) VALUES (5, 1, 'BR', 'CNAB500');"
                    "DELETE FROM velor_fin.usuario_pagamento_eletronico;"
                    "INSERT INTO velor_fin.usuario_pagamento_eletronico (sequencial_usuario_eletronico, nome) "
                    "VALUES (1, 'ANA');");
  // The tab must be opened before its list can be used, and the question on B_Sair appears because
  // the layout was changed. The list shows "CNAB 240" with a blank, while the row is expected to
  // hold CNAB240. The result 1BRCNAB240 is utiliza_dda 1, tipo_banco BR and the new layout; with
  // || a null in any of them would make the whole text null.
  auto [code, out] = Host("ex_parametro_pagamento_eletronico", {},
                          "window F_Parametro_Pagamento_Eletronico\n"
                          "expect F_Parametro_Pagamento_Eletronico.Caption \"Parâmetros Pagamento Eletrônico\"\n"
                          "click F_Parametro_Pagamento_Eletronico.TabSheet4\n"
                          "choose F_Parametro_Pagamento_Eletronico.cmbLayout \"CNAB 240\"\n"
                          "click F_Parametro_Pagamento_Eletronico.B_Sair\n"
                          "message confirmation \"Deseja gravar os dados alterados na aba \\\"DDA\\\"?\"\n"
                          "answer Yes\n"
                          "sql \"SELECT utiliza_dda || tipo_banco || layout FROM velor_fin.parametro_eletronico_dda\" "
                          "\"1BRCNAB240\"\n"
                          "sql \"SELECT count(*) FROM velor_fin.usuario_pagamento_eletronico\" \"1\"\n");
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT layout FROM velor_fin.parametro_eletronico_dda"), "CNAB240");
}

// A person's visit through the record dialogs: a user added from the pick list with one right, a
// bank account's parameters changed, the DDA row changed, the window closed.
TEST_F(CustodyHost, ParameterWindowThroughItsDialogsStoresExactlyTheVisit) {
  // The starting values are chosen to show each change: filtra_data_pagamento is 0 and
  // permite_titulos_vencidos is 1, and the visit turns both round. The tipo_baixa row may exist
  // already, hence ON CONFLICT DO NOTHING; the dialog looks up its description when 1 is typed.
  testsupport::Exec(conn,
                    "DELETE FROM velor_fin.parametro_dda_usuario; DELETE FROM velor_fin.parametro_eletronico_dda;"
                    "INSERT INTO velor_fin.parametro_eletronico_dda (id_parametro_eletronico_dda, utiliza_dda, "
                    "tipo_banco, layout) VALUES (5, 1, 'BR', 'CNAB500');"
                    "DELETE FROM velor_fin.usuario_pagamento_eletronico;"
                    "INSERT INTO velor_fin.usuario_pagamento_eletronico (sequencial_usuario_eletronico, nome) "
                    "VALUES (901, 'ANA');"
                    "INSERT INTO velor_fin.tipo_baixa VALUES (1, 'Débito em conta') ON CONFLICT DO NOTHING;"
                    "DELETE FROM velor_fin.parametro_pagamento_eletronico;"
                    "INSERT INTO velor_fin.parametro_pagamento_eletronico (codigo_banco, sequencial_conta_corrente, "
                    "padrao, filtra_data_pagamento, permite_titulos_vencidos) VALUES (237, 1, 0, 0, 1);");
  // The steps depend on their order: each window step makes a dialog the one in use before its
  // controls are named. One click on DBCheckBox1 accounts for two changes, since the other box is
  // then disabled. So 237/1:1:2:100 reads as settlement type 1, two approvals, filter on, overdue
  // titles off and padrao still 0. VELOR_APP:01000 has only the second right, the one DBCheckBox2
  // sets. concat skips nulls, so in 51BRCNAB2400 the last 0 is all that the four columns after the
  // layout contribute.
  auto [code, out] = Host(
      "ex_parametro_pagamento_eletronico", {},
      "window F_Parametro_Pagamento_Eletronico\n"
      "click F_Parametro_Pagamento_Eletronico.b_adiciona\n"
      "window F_Parametro_Pagamento_Eletronico_Detalhe\n"
      "key F_Parametro_Pagamento_Eletronico_Detalhe.DBEdit1 F3\n"
      "window F_PesquisaGlobal\n"
      "type F_PesquisaGlobal.Word_Search \"velor_app\"\n"
      "click F_PesquisaGlobal.B_Pesquisa\n"
      "click F_PesquisaGlobal.B_OK\n"
      "expect F_Parametro_Pagamento_Eletronico_Detalhe.DBEdit1.Text \"VELOR_APP\"\n"
      "click F_Parametro_Pagamento_Eletronico_Detalhe.DBCheckBox2\n"
      "click F_Parametro_Pagamento_Eletronico_Detalhe.B_Grava\n"
      "closed F_Parametro_Pagamento_Eletronico_Detalhe\n"
      "click F_Parametro_Pagamento_Eletronico.TabSheet2\n"
      "click F_Parametro_Pagamento_Eletronico.SpeedButton2\n"
      "window F_Parametro_Pagamento_Eletronico_Detalhe_Banco\n"
      "expect F_Parametro_Pagamento_Eletronico_Detalhe_Banco.DBText2.Caption \"Conta Movimento\"\n"
      "type F_Parametro_Pagamento_Eletronico_Detalhe_Banco.DBEdit5 \"1\"\n"
      "key F_Parametro_Pagamento_Eletronico_Detalhe_Banco.DBEdit5 Tab\n"
      "expect F_Parametro_Pagamento_Eletronico_Detalhe_Banco.DBText3.Caption \"Débito em conta\"\n"
      "type F_Parametro_Pagamento_Eletronico_Detalhe_Banco.DBEdit1 \"2\"\n"
      "click F_Parametro_Pagamento_Eletronico_Detalhe_Banco.DBCheckBox1\n"
      "expect F_Parametro_Pagamento_Eletronico_Detalhe_Banco.CkB_Permite_Titulos_Vencidos.Enabled \"False\"\n"
      "click F_Parametro_Pagamento_Eletronico_Detalhe_Banco.B_Grava\n"
      "expect F_Parametro_Pagamento_Eletronico.DBGrid2.DESCRICAO_BAIXA \"Débito em conta\"\n"
      "click F_Parametro_Pagamento_Eletronico.TabSheet4\n"
      "choose F_Parametro_Pagamento_Eletronico.cmbLayout \"CNAB 240\"\n"
      "click F_Parametro_Pagamento_Eletronico.B_Sair\n"
      "message confirmation \"Deseja gravar os dados alterados na aba \\\"DDA\\\"?\"\n"
      "answer Yes\n"
      "closed F_Parametro_Pagamento_Eletronico\n"
      "sql \"SELECT string_agg(concat(nome, ':', ajuste_lista_titulo, aprova_pagamento, cancela_aprovacao, "
      "envia_banco, processa_retorno), ',' ORDER BY nome) FROM velor_fin.usuario_pagamento_eletronico\" "
      "\"ANA:00000,VELOR_APP:01000\"\n"
      "sql \"SELECT string_agg(concat(codigo_banco, '/', sequencial_conta_corrente, ':', codigo_tipo_baixa, ':', "
      "quantidade_aprovacao, ':', filtra_data_pagamento, permite_titulos_vencidos, padrao), ',') "
      "FROM velor_fin.parametro_pagamento_eletronico\" \"237/1:1:2:100\"\n"
      "sql \"SELECT string_agg(concat(id_parametro_eletronico_dda, utiliza_dda, tipo_banco, layout, "
      "utiliza_similaridade, margem_valor, ocorrencia_desconto, ocorrencia_acrescimo), ',') "
      "FROM velor_fin.parametro_eletronico_dda\" \"51BRCNAB2400\"\n"
      "sql \"SELECT count(*) FROM velor_fin.parametro_dda_usuario\" \"0\"\n");
  EXPECT_EQ(code, 0) << out;
  // Two users, ANA and the one added, as seen from outside the host once it has ended.
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT count(*) FROM velor_fin.usuario_pagamento_eletronico"), "2");
}

// A user typed into the users dialog: a name that is no database account is refused, the account
// typed in small letters is stored as the pick list writes it, and the same account in another case
// or with blanks around is refused as taken. A row stored before under a name that is no account
// keeps its name and takes a change of its rights.
TEST_F(CustodyHost, TheUsersDialogStoresOnlyAnAccountOfTheDatabaseAndOnlyOnce) {
  testsupport::Exec(conn,
                    "DELETE FROM velor_fin.parametro_dda_usuario; DELETE FROM velor_fin.parametro_eletronico_dda;"
                    "DELETE FROM velor_fin.usuario_pagamento_eletronico;"
                    "INSERT INTO velor_fin.usuario_pagamento_eletronico (sequencial_usuario_eletronico, nome) "
                    "VALUES (901, 'ANA');");
  // Ends after the query, with a blank, so that each use can add the result expected at that point
  // of the script.
  const std::string kLinhas =
      "sql \"SELECT coalesce(string_agg(concat(nome, ':', aprova_pagamento), ',' ORDER BY nome), 'nenhuma') "
      "FROM velor_fin.usuario_pagamento_eletronico\" ";
  // Opens the dialog for a new user, types the name, ticks the second right and saves. It stops
  // there because the next step differs: a stored name closes the dialog, a refused one brings a
  // message.
  auto novo = [](const char* nome) {
    return std::string(
               "click F_Parametro_Pagamento_Eletronico.b_adiciona\n"
               "window F_Parametro_Pagamento_Eletronico_Detalhe\n"
               "type F_Parametro_Pagamento_Eletronico_Detalhe.DBEdit1 \"") +
           nome +
           "\"\n"
           "click F_Parametro_Pagamento_Eletronico_Detalhe.DBCheckBox2\n"
           "click F_Parametro_Pagamento_Eletronico_Detalhe.B_Grava\n";
  };
  // Goes on after the refusal's OK. The tick must still be there, which shows that the dialog kept
  // what was typed. It then leaves without saving, so that the next attempt starts from a closed
  // dialog.
  const std::string recusado =
      "expect F_Parametro_Pagamento_Eletronico_Detalhe.DBCheckBox2.Checked \"True\"\n"
      "click F_Parametro_Pagamento_Eletronico_Detalhe.B_Sair\n"
      "message confirmation \"Dados alterados. Deseja gravar o registro?\"\n"
      "answer No\n"
      "closed F_Parametro_Pagamento_Eletronico_Detalhe\n";
  // ANA is changed first, while hers is the only row, so b_modifica can open no other. velor_app
  // has to be stored before VELOR_app and " velor_app " are tried, because they are refused only
  // as repeats of it. The rows are read again after refusals to show that none slipped in. The
  // script touches nothing on the DDA tab, so B_Sair closes the window without a question.
  auto [code, out] =
      Host("ex_parametro_pagamento_eletronico", {},
           "window F_Parametro_Pagamento_Eletronico\n"
           "click F_Parametro_Pagamento_Eletronico.b_modifica\n"
           "window F_Parametro_Pagamento_Eletronico_Detalhe\n"
           "click F_Parametro_Pagamento_Eletronico_Detalhe.DBCheckBox2\n"
           "click F_Parametro_Pagamento_Eletronico_Detalhe.B_Grava\n"
           "closed F_Parametro_Pagamento_Eletronico_Detalhe\n" +
               kLinhas + "\"ANA:1\"\n" + novo("FULANO") +
               "message error \"O usuário FULANO não é uma conta do banco de dados! Escolha-o na lista de usuários.\"\n"
               "answer OK\n" +
               recusado + kLinhas + "\"ANA:1\"\n" + novo("velor_app") +
               "closed F_Parametro_Pagamento_Eletronico_Detalhe\n" + kLinhas + "\"ANA:1,VELOR_APP:1\"\n" +
               novo("VELOR_app") +
               "message error \"O usuário VELOR_APP já está cadastrado!\"\n"
               "answer OK\n" +
               recusado + novo(" velor_app ") +
               "message error \"O usuário VELOR_APP já está cadastrado!\"\n"
               "answer OK\n" +
               recusado + kLinhas + "\"ANA:1,VELOR_APP:1\"\n" +
               "click F_Parametro_Pagamento_Eletronico.B_Sair\n"
               "closed F_Parametro_Pagamento_Eletronico\n");
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT string_agg(nome, ',' ORDER BY nome) FROM velor_fin.usuario_pagamento_eletronico"),
            "ANA,VELOR_APP");
}

// An account number the row's bank has not, then a settlement type no table row has: each refusal
// names the box and the value the clerk typed, the dialog keeps it, and the row stays as stored.
TEST_F(CustodyHost, AnUnknownAccountInTheBankDialogIsRefusedNamingWhatTheClerkTyped) {
  testsupport::Exec(conn,
                    "DELETE FROM velor_fin.parametro_dda_usuario; DELETE FROM velor_fin.parametro_eletronico_dda;"
                    "DELETE FROM velor_fin.parametro_pagamento_eletronico;"
                    "INSERT INTO velor_fin.parametro_pagamento_eletronico (codigo_banco, sequencial_conta_corrente, "
                    "padrao) VALUES (237, 1, 0);");
  // Holds the query and its result together, for the row must read 237/1 after each refusal and at
  // the end. A second row would show as a further pair after a comma.
  const std::string linha =
      "sql \"SELECT string_agg(codigo_banco || '/' || sequencial_conta_corrente, ',') "
      "FROM velor_fin.parametro_pagamento_eletronico\" \"237/1\"\n";
  // The account is put right with 4567 before 77 is typed, so the second refusal can only be about
  // the settlement type. 9999 is followed by Tab and 77 is not: the value must be refused both
  // when the box was left by key and when the save button is clicked straight from it. The dialog
  // still holds unsaved input at the end, which is why B_Sair asks.
  auto [code, out] = Host("ex_parametro_pagamento_eletronico", {},
                          "window F_Parametro_Pagamento_Eletronico\n"
                          "click F_Parametro_Pagamento_Eletronico.TabSheet2\n"
                          "click F_Parametro_Pagamento_Eletronico.SpeedButton2\n"
                          "window F_Parametro_Pagamento_Eletronico_Detalhe_Banco\n"
                          "type F_Parametro_Pagamento_Eletronico_Detalhe_Banco.DBEdit3 \"9999\"\n"
                          "key F_Parametro_Pagamento_Eletronico_Detalhe_Banco.DBEdit3 Tab\n"
                          "click F_Parametro_Pagamento_Eletronico_Detalhe_Banco.B_Grava\n"
                          "message error \"O valor \\\"9999\\\" do campo \\\"Conta Corrente\\\" não foi "
                          "encontrado! Escolha-o na lista.\"\n"
                          "answer OK\n"
                          "expect F_Parametro_Pagamento_Eletronico_Detalhe_Banco.DBEdit3.Text \"9999\"\n" +
                              linha +
                              "type F_Parametro_Pagamento_Eletronico_Detalhe_Banco.DBEdit3 \"4567\"\n"
                              "key F_Parametro_Pagamento_Eletronico_Detalhe_Banco.DBEdit3 Tab\n"
                              "type F_Parametro_Pagamento_Eletronico_Detalhe_Banco.DBEdit5 \"77\"\n"
                              "click F_Parametro_Pagamento_Eletronico_Detalhe_Banco.B_Grava\n"
                              "message error \"O valor \\\"77\\\" do campo \\\"Tipo Baixa\\\" não foi "
                              "encontrado! Escolha-o na lista.\"\n"
                              "answer OK\n"
                              "expect F_Parametro_Pagamento_Eletronico_Detalhe_Banco.DBEdit5.Text \"77\"\n" +
                              linha +
                              "click F_Parametro_Pagamento_Eletronico_Detalhe_Banco.B_Sair\n"
                              "message confirmation \"Dados alterados. Deseja gravar o registro?\"\n"
                              "answer No\n"
                              "closed F_Parametro_Pagamento_Eletronico_Detalhe_Banco\n"
                              "click F_Parametro_Pagamento_Eletronico.B_Sair\n"
                              "closed F_Parametro_Pagamento_Eletronico\n" +
                              linha);
  EXPECT_EQ(code, 0) << out;
}

TEST_F(CustodyHost, CommandLineAndTheParameterExport) {
  // Each case must end with 2 and a text naming its cause. The first two lack an option, the next
  // two have a well-formed key that no row has, and the rest have a key that is not made of digits
  // alone; the sign in -42 is enough to refuse it.
  struct Case {
    const char* call;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"ex_remessa_custodia_cheque_bradesco", {"--batch", "42"}, "needs --batch KEY and --folder DIR"},
      {"ex_retorno_custodia_cheque_bradesco", {"--file", "/tmp/x"}, "needs --return KEY and --file PATH"},
      {"ex_remessa_custodia_cheque_bradesco", {"--batch", "999", "--folder", "/tmp"}, "Lote de custódia 999 não encontrado."},
      {"ex_retorno_custodia_cheque_bradesco", {"--return", "999", "--file", "/tmp/x"}, "Retorno de custódia 999 não encontrado."},
      // Keys are whole numbers, checked before anything reaches the server.
      {"ex_retorno_custodia_cheque_bradesco", {"--return", "abc", "--file", "/tmp/x"},
       "--return takes a whole number, got abc"},
      {"ex_remessa_custodia_cheque_bradesco", {"--batch", "42 OR 1=1", "--folder", "/tmp"},
       "--batch takes a whole number, got 42 OR 1=1"},
      {"ex_remessa_custodia_cheque_bradesco", {"--batch", "-42", "--folder", "/tmp"}, "--batch takes a whole number"},
  };
  for (const Case& c : cases) {
    // The script is empty because each of these runs should end before a dialog could appear.
    auto [code, out] = Host(c.call, c.args, "");
    EXPECT_EQ(code, 2) << c.call << "\n" << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
  }
  // Host cannot be used, as it adds --db, --module and --call; --help must work without them. The
  // output is read until fread returns 0, so the text is complete whatever its length, and only
  // then is the pipe closed.
  FILE* p = popen((std::string(VELOR_HOST_EXE) + " --help").c_str(), "r");
  std::string help;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) help.append(buf, n);
  pclose(p);
  EXPECT_NE(help.find("--call ex_remessa_custodia_cheque_bradesco --batch KEY --folder DIR"), std::string::npos);
  EXPECT_NE(help.find("--call ex_retorno_custodia_cheque_bradesco --return KEY --file PATH"), std::string::npos);
}

// The custody command lines of --help with the Qt presenter: without a display they run off the screen
// (or say so, when the platform chosen needs one); with --screenshot they never wait on a dialog, and
// say when nothing was shown.
TEST_F(CustodyHost, CustodyCommandLinesWithTheQtPresenter) {
  const std::string shot = Path("shot.png");
  // Starts the host without a script, with env setting or removing variables for that run only.
  // The time limit turns a run that waits on a dialog into a failed check instead of a test that
  // never ends.
  auto run = [&](const std::string& env, const std::string& call, const std::vector<std::string>& args) {
    std::string cmd = "timeout 120 env " + env + " " + VELOR_HOST_EXE + " --db '" + db.Conninfo() + "' --module " +
                      FINPAYMENTS_SO + " --call " + call;
    for (const std::string& a : args) cmd += " '" + a + "'";
    return testsupport::RunCommand(cmd);
  };
  const std::vector<std::string> remessa = {"--batch", "42", "--folder", dir.string()};
  // A platform that needs a display is asked for by name, so the host must not fall back to
  // another one. It stops with 2 before the remittance is made, as the missing file shows.
  const auto xcb = run("-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb", "ex_remessa_custodia_cheque_bradesco", remessa);
  EXPECT_EQ(xcb.code, 2) << xcb.output;
  EXPECT_EQ(xcb.output, "velor-host: no display: use --script or QT_QPA_PLATFORM=offscreen\n");
  EXPECT_FALSE(fs::exists(Path("CUSTODIA42.TXT")));
  // No platform chosen: off the screen, where the remittance shows nothing and is written.
  const auto noDisplay = run("-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", "ex_remessa_custodia_cheque_bradesco", remessa);
  EXPECT_EQ(noDisplay.code, 0) << noDisplay.output;
  EXPECT_EQ(noDisplay.output, "");
  EXPECT_TRUE(fs::exists(Path("CUSTODIA42.TXT")));
  // Removed so that finding the file after the next run proves that run wrote it.
  fs::remove(Path("CUSTODIA42.TXT"));

  std::vector<std::string> args = remessa;
  args.insert(args.end(), {"--screenshot", shot});
  const auto sent = run("QT_QPA_PLATFORM=offscreen", "ex_remessa_custodia_cheque_bradesco", args);
  // The code is 1 although the remittance was written: it reports the missing screenshot, not a
  // failed batch. A caller cannot take 1 to mean that nothing was sent.
  EXPECT_EQ(sent.code, 1) << sent.output;
  EXPECT_EQ(sent.output, "velor-host: nothing was shown: no screenshot was saved to " + shot + "\n");
  EXPECT_TRUE(fs::exists(Path("CUSTODIA42.TXT")));
  EXPECT_FALSE(fs::exists(shot));

  // A return whose only window is its error message: the file read a second time.
  Write(Path("RET.TXT"), Line({{48, "0123"}, {56, "0000004567"}, {78, "COMPE"}}) +
                             Line({{1, "018237123450000004567897000123300"}, {132, "0000000001001"}}) +
                             Line({{1, std::string(47, '9')}}));
  const std::vector<std::string> retorno = {"--return", "7", "--file", Path("RET.TXT")};
  // Has to succeed, and without a dialog, because the run below is refused only if the item is
  // already stored. With ASSERT the test stops here rather than report a misleading failure later.
  ASSERT_EQ(Host("ex_retorno_custodia_cheque_bradesco", retorno, "").first, 0);
  args = retorno;
  args.insert(args.end(), {"--screenshot", shot});
  const auto refused = run("QT_QPA_PLATFORM=offscreen", "ex_retorno_custodia_cheque_bradesco", args);
  EXPECT_EQ(refused.code, 1) << refused.output;
  EXPECT_NE(refused.output.find("nobody is there to answer the message dialog error \""), std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find("saved to " + shot + ", answered as Esc would"), std::string::npos) << refused.output;
  // The earlier run left no picture at this path, so the one found here is of the refusal.
  EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
