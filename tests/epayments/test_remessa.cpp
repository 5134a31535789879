// The remittance file through the entry point, on the host's remittance window: byte for byte
// against a golden file typed from the record tables, read back by an independent reader, and the
// refusals that leave no file behind.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "epayments/U_PagamentoEletronico.h"
#include "epayments/U_RemessaCustodiaChequeBradesco.h"
#include "host/custody/TF_RemessaCustodiaCheque.h"
#include "platform/rtl/Exceptions.h"
#include "tests/epayments/CustodyTest.h"

namespace {

using custodytest::CustodyTest;
using epayments::TipoCampo;

// Runs the export the way the host does, through a real custody window on the seeded batch, and
// keeps that window so that a test can inspect its datasets afterwards. The window is made with
// the application as its owner.
class Remessa : public CustodyTest {
 protected:
  // The host's window on that batch, writing to that path; the export called as the host calls it.
  void Envia(const std::string& lote, const std::string& caminho) {
    // Tests that loop over cases call this repeatedly, so the window of the previous round goes
    // first. On the first call the pointer is null and the delete does nothing.
    delete janela;
    janela = new host::custody::TF_RemessaCustodiaCheque(&app);
    ASSERT_TRUE(janela->AbreLote(lote));
    janela->E_Arquivo->SetText(caminho);
    // The entry point takes the address of a pointer to the base class. The address of a pointer
    // to the derived class does not convert to that, hence this local of the exact type.
    custody::RemessaCustodiaCheque* F_RemessaCustodiaCheque = janela;
    epayments::ex_remessa_custodia_cheque_bradesco(&F_RemessaCustodiaCheque);
  }
  host::custody::TF_RemessaCustodiaCheque* janela = nullptr;
};

// The golden file shows each record's fields separated by '|'; its bytes are the lines without them,
// each ended by CR LF.
std::string Golden(const std::string& name) {
  std::ifstream in(std::string(EPAYMENTS_TEST_DIR) + "/golden/" + name, std::ios::binary);
  std::string line, bytes;
  while (std::getline(in, line)) {
    line.erase(std::remove(line.begin(), line.end(), '|'), line.end());
    // The length is checked after the separators are removed, so a mistyped golden line fails here
    // instead of as a vague mismatch later. With CR LF each record takes 252 bytes, the figure the
    // offsets below rely on.
    EXPECT_EQ(line.size(), 250u) << line;
    bytes += line + "\r\n";
  }
  return bytes;
}

// Error output is folded into the captured text, so when the script ends with a non-zero status
// the failure message shows why.
std::string ReadBack(const std::string& path) {
  const std::string cmd = "python3 " + std::string(EPAYMENTS_TEST_DIR) + "/read_remessa.py '" + path + "' 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0) << out;
  return out;
}

// The trailer ties the batch together: 3 cheques and 123456 + 5000 + 1 = 128457 cents.
TEST_F(Remessa, BatchOfThreeCheques) {
  const std::string caminho = Path("CUSTODIA42.TXT");
  Envia("42", caminho);
  EXPECT_EQ(Read(caminho), Golden("remessa_lote_42.txt"));
  EXPECT_EQ(ReadBack(caminho),
            "H 20240201 140509 004321 00123 0000000004567 '8' 00012\n"
            "D 237123450180001235700004567893 123456 20240105 20240315 0123456780000195 42 0004 42 1001\n"
            "D 341987610180004441800001112225 5000 20240106 20240401 1234567890000009 42 0004 42 1002\n"
            "D 001000120180007771900009998887 1 20240107 20240502 0000000000000000 42 0006 42 1003\n"
            "T 20240201 3 128457\n");
  // The writer only reads: the batch stays where it was, its cheques past their last row.
  EXPECT_EQ(janela->Q_Lotes->FieldByName("ID_CUSTODIA_CHEQUE").AsString(), "42");
  EXPECT_TRUE(janela->Q_Remessa->Eof());
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT situacao FROM velor_fin.custodia_cheque WHERE id_custodia_cheque = 42"), "A");
  // The target is the only file in the folder, so no temporary is left after a successful run.
  EXPECT_EQ(Files(), std::vector<std::string>{"CUSTODIA42.TXT"});
}

TEST_F(Remessa, AShortBarcodeLeavesItsPiecesBlankAndTheRecordWhole) {
  // Cheque 102 is the third of the batch, so its detail is the fourth record, after the header and
  // two others. The barcode is cut to 10 characters, which ends inside the piece at positions 9 to
  // 11.
  testsupport::Exec(conn, "UPDATE velor_fin.cheque_pre SET codigo_barra = '0010001201' WHERE sequencial_cheque_pre = 102");
  const std::string caminho = Path("CURTO.TXT");
  Envia("42", caminho);
  const std::string bytes = Read(caminho);
  // Header, three details and trailer at 252 bytes each make 1260. A shortened field would change
  // this size and shift the offsets below.
  ASSERT_EQ(bytes.size(), 5u * 252);
  // Skips three whole records and takes the fourth without its CR LF.
  const std::string d = bytes.substr(3 * 252, 250);
  // B 9..11 "01", B 1..3 "001", B 4..7 "0001", C1 blank, account zeros, C2 "2", number and C3 blank.
  EXPECT_EQ(d.substr(0, 32), "1" "01 " "001" "0001" " " "000000000000" "2" "      " " ");
  EXPECT_EQ(d.substr(49, 1), " ");  // the type, B 18
}

// Each refusal must show its message, raise EAbort and leave the folder as it was. The row numbers
// in the messages count records from the header as 1, so cheques 100, 101 and 102 are rows 2, 3
// and 4. Values are quoted as the piece that failed: a formatted CNPJ fails on its first eight
// characters, "12.345.6", and the CPF ending in X on its last two, "0X".
TEST_F(Remessa, RefusalsWriteNothingAndKeepAnEarlierFile) {
  struct Case {
    const char* what;
    const char* sql;   // run on the fixture first
    const char* lote;
    const char* nome;  // the file's name in the test's folder ("" the folder itself)
    const char* mensagem;
  } cases[] = {
      {"22 characters", "", "42", "ABCDEFGHIJKLMNOPQR.TXT", epayments::kMsgNomeArquivo},
      {"no file name", "", "42", "", epayments::kMsgNomeArquivo},
      {"no send date", "UPDATE velor_fin.custodia_cheque SET data_envio = NULL", "42", "A.TXT",
       "O campo DATA_ENVIO não está preenchido (linha 1 do arquivo de remessa). Nenhum arquivo foi gerado."},
      {"no due date", "UPDATE velor_fin.cheque_pre SET vencimento = NULL WHERE sequencial_cheque_pre = 101", "42", "A.TXT",
       "O campo VENCIMENTO não está preenchido (linha 3 do arquivo de remessa). Nenhum arquivo foi gerado."},
      {"no cheque date", "UPDATE velor_fin.cheque_pre SET data = NULL WHERE sequencial_cheque_pre = 100", "42", "A.TXT",
       "O campo DATA não está preenchido (linha 2 do arquivo de remessa). Nenhum arquivo foi gerado."},
      {"empty batch", "INSERT INTO velor_fin.custodia_cheque VALUES (43, 1, '2024-02-02', NULL, 'A')", "43", "A.TXT",
       "O lote de custódia não tem cheques. Nenhum arquivo foi gerado."},
      {"batch key of 8 digits",
       "INSERT INTO velor_fin.custodia_cheque VALUES (12345678, 1, '2024-02-02', NULL, 'A');"
       "UPDATE velor_fin.custodia_cheque_item SET id_custodia_cheque = 12345678 WHERE id_custodia_cheque_item = 1003",
       "12345678", "A.TXT",
       "O valor 12345678 do campo ID_CUSTODIA_CHEQUE excede as 7 posições do arquivo de remessa (linha 2). "
       "Nenhum arquivo foi gerado."},
      {"account of 14 digits", "UPDATE velor_fin.conta_corrente SET numero_conta = '12345678901234'", "42", "A.TXT",
       "O valor 12345678901234 do campo NUMERO_CONTA excede as 13 posições do arquivo de remessa (linha 1). "
       "Nenhum arquivo foi gerado."},
      // A numeric field holds digits only: a sign, a point or a letter would shift the bank's columns.
      {"account with its digit", "UPDATE velor_fin.conta_corrente SET numero_conta = '4567-8'", "42", "A.TXT",
       "O valor 4567-8 do campo NUMERO_CONTA não é numérico (linha 1 do arquivo de remessa). Nenhum arquivo foi gerado."},
      {"formatted CNPJ", "UPDATE velor_fin.cliente SET cgc = '12.345.678/0001-95' WHERE codigo_cliente = 10", "42",
       "A.TXT", "O valor 12.345.6 do campo CGC não é numérico (linha 2 do arquivo de remessa). Nenhum arquivo foi gerado."},
      {"CPF with a letter", "UPDATE velor_fin.cliente SET cgc = '1234567890X' WHERE codigo_cliente = 11", "42", "A.TXT",
       "O valor 0X do campo CGC não é numérico (linha 3 do arquivo de remessa). Nenhum arquivo foi gerado."},
      {"barcode account with a letter",
       "UPDATE velor_fin.cheque_pre SET codigo_barra = '0010001201800077719000099988A7' WHERE sequencial_cheque_pre = 102",
       "42", "A.TXT",
       "O valor 000099988A do campo CODIGO_BARRA não é numérico (linha 4 do arquivo de remessa). Nenhum arquivo foi gerado."},
      {"agency with a blank inside", "UPDATE velor_fin.agencia SET codigo_agencia = '1 23'", "42", "A.TXT",
       "O valor 1 23 do campo CODIGO_AGENCIA não é numérico (linha 1 do arquivo de remessa). Nenhum arquivo foi gerado."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores the rows before each case, because the previous case's statement has changed them.
    testsupport::Exec(conn, custodytest::kFixture);
    if (*c.sql) testsupport::Exec(conn, c.sql);
    // An empty name gives the folder with a trailing slash, a path that ends without a file name.
    const std::string caminho = *c.nome ? Path(c.nome) : dir.string() + "/";
    // Puts a file in the way, so that the checks below can tell an untouched target from one that
    // was emptied or replaced.
    if (*c.nome) Write(caminho, "anterior");
    presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
    EXPECT_THROW(Envia(c.lote, caminho), rtl::EAbort);
    EXPECT_TRUE(presenter.Verify());
    // Forgets this case's failures, so the next round does not report them again as its own.
    presenter.ClearFailures();
    if (*c.nome) {
      EXPECT_EQ(Read(caminho), "anterior");
      // Also shows that no temporary stays behind. The file is then removed, so the next case
      // starts from an empty folder.
      EXPECT_EQ(Files(), std::vector<std::string>{c.nome});
      std::filesystem::remove(caminho);
    } else {
      EXPECT_TRUE(Files().empty());
    }
  }
}

// Amounts past the 13 digits of the host's text form still reach the bank as whole cents.
TEST_F(Remessa, AmountsOfMoreThanThirteenDigitsAreWrittenAsWholeCents) {
  // In the first case 100000000000.00 is 10000000000000 cents, 14 digits, and the total adds 5000
  // and 1. In the second each of two cheques has 6000000000000 cents, 13 digits, and only their
  // sum, 12000000000000 plus 1, passes that length. The condition below 102 picks cheques 100 and
  // 101.
  struct Case {
    const char* what;
    const char* sql;
    const char* detalhes;  // columns 33-49 of each detail
    const char* total;     // trailer 27-43
  } cases[] = {
      {"one cheque of 100 billion", "UPDATE velor_fin.cheque_pre SET valor = 100000000000.00 WHERE sequencial_cheque_pre = 100",
       "00010000000000000 00000000000005000 00000000000000001", "00010000000005001"},
      {"a total of 120 billion", "UPDATE velor_fin.cheque_pre SET valor = 60000000000.00 WHERE sequencial_cheque_pre < 102",
       "00006000000000000 00006000000000000 00000000000000001", "00012000000000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::Exec(conn, custodytest::kFixture);
    testsupport::Exec(conn, c.sql);
    const std::string caminho = Path("CUSTODIA42.TXT");
    Envia("42", caminho);
    const std::string bytes = Read(caminho);
    ASSERT_EQ(bytes.size(), 5u * 252);
    std::string detalhes;
    // Records 1 to 3 are the details. Offset 32 is column 33, and the amount is 17 wide.
    for (int i = 1; i <= 3; ++i) detalhes += (i > 1 ? " " : "") + bytes.substr(i * 252 + 32, 17);
    EXPECT_EQ(detalhes, c.detalhes);
    // Record 4 is the trailer; offset 26 is column 27.
    EXPECT_EQ(bytes.substr(4 * 252 + 26, 17), c.total);
    ReadBack(caminho);  // the trailer's total is the sum of the details
  }
}

// A run killed after its temporary file existed left it beside the target; the next run removes what
// such runs of the remittance left, and nothing that a running process or another file owns.
TEST_F(Remessa, TemporariesOfKilledRunsGoBeforeTheNextRunWrites) {
  // Yields a process number that belonged to a real process and is now free. The child leaves
  // through _exit so that it runs none of the test program's exit handlers, and waitpid reaps it,
  // since an unreaped child would still occupy its number.
  const pid_t morto = fork();
  if (morto == 0) _exit(0);
  ASSERT_GT(morto, 0);
  waitpid(morto, nullptr, 0);
  const std::string vivo = std::to_string(::getpid()), m = std::to_string(morto);
  // Only the first two may go: both carry the dead process's number and the name of a remittance
  // file, even though one is for another target. The third belongs to this running process, the
  // fourth to a spreadsheet, and the last has no process number.
  for (const std::string& nome : std::vector<std::string>{".CUSTODIA42.TXT." + m + "-0.tmp", ".CUSTODIA41.TXT." + m + "-3.tmp",
                                  ".CUSTODIA42.TXT." + vivo + "-9.tmp", ".PLANILHA.XLSX." + m + "-0.tmp",
                                  ".CUSTODIA42.TXT.tmp"})
    Write(Path(nome), "parcial");
  Envia("42", Path("CUSTODIA42.TXT"));
  EXPECT_EQ(Files(), (std::vector<std::string>{".CUSTODIA42.TXT." + vivo + "-9.tmp", ".CUSTODIA42.TXT.tmp",
                                               ".PLANILHA.XLSX." + m + "-0.tmp", "CUSTODIA42.TXT"}));
  EXPECT_EQ(Read(Path("CUSTODIA42.TXT")), Golden("remessa_lote_42.txt"));
}

TEST_F(Remessa, AClosedItemsDatasetRaisesItsOwnErrorBeforeAnyFile) {
  // Does not use Envia, because the dataset has to be closed between loading the batch and calling
  // the export.
  janela = new host::custody::TF_RemessaCustodiaCheque(&app);
  ASSERT_TRUE(janela->AbreLote("42"));
  janela->Q_Remessa->Close();
  janela->E_Arquivo->SetText(Path("CUSTODIA42.TXT"));
  custody::RemessaCustodiaCheque* F_RemessaCustodiaCheque = janela;
  try {
    epayments::ex_remessa_custodia_cheque_bradesco(&F_RemessaCustodiaCheque);
    ADD_FAILURE() << "written";
  } catch (const rtl::EDatabaseError& e) {
    // The name in the message is the dataset's own component name, not that of the member it is
    // reached through.
    EXPECT_EQ(std::string(e.what()), "Q_RemessaChequesCustodia: Cannot perform this operation on a closed dataset");
  }
  // The error must come before the output is opened, so not even a temporary may exist.
  EXPECT_TRUE(Files().empty());
}

// Calls the helpers directly, without window or database, hence a plain TEST with no fixture.
TEST(RemessaCampos, FillingAndTheFileName) {
  // Values are trimmed first, tabs included. N then pads with zeros on the left and A with blanks
  // on the right, so an empty value becomes all zeros or all blanks. A value that is too long
  // keeps its leftmost characters: "1234567" in 4 places gives "1234".
  struct Fill {
    const char* valor;
    TipoCampo tipo;
    int largura;
    const char* esperado;
  } fills[] = {
      {"42", TipoCampo::N, 7, "0000042"},      {"  42\t", TipoCampo::N, 4, "0042"},
      {"", TipoCampo::N, 3, "000"},             {"1234567", TipoCampo::N, 4, "1234"},
      {"8", TipoCampo::A, 3, "8  "},            {" x ", TipoCampo::A, 1, "x"},
      {"", TipoCampo::A, 2, "  "},              {"ABCDE", TipoCampo::A, 3, "ABC"},
      {"12", TipoCampo::N, 2, "12"},
  };
  for (const Fill& f : fills)
    EXPECT_EQ(epayments::PreencheCampo(f.valor, f.tipo, f.largura), f.esperado) << f.valor << "/" << f.largura;

  // The name may have at most 21 characters, counted without its folder, which may end in a slash
  // or a backslash. Accented letters count once although they take two bytes in UTF-8, and an
  // empty or blank name is refused.
  struct Nome {
    const char* caminho;
    bool valido;
  } nomes[] = {
      {"/tmp/ABCDEFGHIJKLMNOPQ.TXT", true},   // 21
      {"/tmp/ABCDEFGHIJKLMNOPQR.TXT", false}, // 22
      {"/uma/pasta/com/um/nome/muito/comprido/C.TXT", true},
      {"C:\\REMESSA\\CUST.TXT", true},
      {"/tmp/", false},
      {"/tmp/   ", false},
      {"/tmp/ÁÉÍÓÚÇÃÕÂÊÔÀÜÑáéíóúç.T", false},  // 22 characters
      {"/tmp/ÁÉÍÓÚÇÃÕÂÊÔÀÜÑáéíóú.T", true},  // 21 characters, more bytes
  };
  for (const Nome& n : nomes)
    EXPECT_EQ(epayments::NomeArquivoRemessaValido(epayments::NomeDoArquivo(n.caminho)), n.valido) << n.caminho;
}

}  // namespace
