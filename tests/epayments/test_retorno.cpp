// The return file through the entry point, on the host's return record window: the header checks,
// the skipped lines, the key and barcode paths, the refusals that take back this run's rows, the
// rows applied in the host's transaction and committed only when the host saves.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "epayments/U_PagamentoEletronico.h"
#include "epayments/U_RetornoCustodiaChequeBradesco.h"
#include "host/custody/TF_RetornoCustodiaChequeDetalhe.h"
#include "platform/rtl/Exceptions.h"
#include "tests/epayments/CustodyTest.h"

namespace {

using custodytest::CustodyTest;

// A line of the return file: the texts at their columns (from 1), spaces elsewhere.
std::string Linha(std::initializer_list<std::pair<int, std::string>> campos) {
  std::string l(250, ' ');
  for (const auto& [coluna, texto] : campos) l.replace(static_cast<size_t>(coluna - 1), texto.size(), texto);
  return l;
}

const std::string kCabecalho = Linha({{1, "0"}, {48, "0123"}, {56, "0000004567"}, {78, "COMPE"}});
const std::string kNoves = Linha({{1, std::string(47, '9')}});

// A returned cheque: clearing house, bank, agency, C2, account (12), C1, number, C3, the cheque type
// at 51, and the custody item's key at 132-144.
std::string Cheque(const std::string& cmc7, const std::string& chave) {
  // cmc7 in the cheque's own order: bank 1-3, agency 4-7, C2 8, clearing 9-11, number 12-17, type 18,
  // C1 19, account 20-29, C3 30.
  auto b = [&](size_t de, size_t n) { return cmc7.substr(de - 1, n); };
  return Linha({{1, b(9, 3) + b(1, 3) + b(4, 4) + b(8, 1) + "00" + b(20, 10) + b(19, 1) + b(12, 6) + b(30, 1)},
                {51, b(18, 1)},
                {132, chave}});
}
const std::string kCheque100 = "237123450180001235700004567893";
const std::string kCheque101 = "341987610180004441800001112225";
const std::string kCheque102 = "001000120180007771900009998887";

std::string Arquivo(const std::vector<std::string>& linhas) {
  std::string s;
  for (const std::string& l : linhas) s += l + "\r\n";
  return s;
}

int DescritoresAbertos(const std::string& caminho) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(e.path(), ec).string() == caminho) ++n;
  }
  return n;
}

class Retorno : public CustodyTest {
 protected:
  // The host's record window on return header 7 with the file named, inside the host's transaction;
  // the export called as the host calls it.
  void Processa(const std::string& caminho) {
    AbreJanela(caminho);
    Chama();
  }
  void AbreJanela(const std::string& caminho) {
    delete janela;
    janela = new host::custody::TF_RetornoCustodiaChequeDetalhe(&app);
    ASSERT_TRUE(janela->AbreRetorno("7"));
    janela->Q_Retorno->FieldByName("NOME_ARQUIVO").SetAsString(caminho);
    if (!db_->InTransaction()) db_->StartTransaction();
  }
  void Chama() {
    custody::RetornoCustodiaChequeDetalhe* F_RetornoCustodiaChequeDetalhe = janela;
    epayments::ex_retorno_custodia_cheque_bradesco(&F_RetornoCustodiaChequeDetalhe);
  }
  // The items the window holds, by custody item.
  std::vector<std::string> Itens() {
    std::vector<std::string> r;
    data::Query& q = *janela->Q_Itens;
    for (q.First(); !q.Eof(); q.Next()) r.push_back(q.FieldByName("ID_CUSTODIA_CHEQUE_ITEM").AsString());
    return r;
  }
  void TearDown() override {
    if (db_ && db_->InTransaction()) db_->Rollback();
    CustodyTest::TearDown();
  }
  host::custody::TF_RetornoCustodiaChequeDetalhe* janela = nullptr;
};

const std::string kImport = epayments::kMsgImportacao;

TEST_F(Retorno, FilesAndWhatTheyBecome) {
  struct Case {
    const char* what;
    const char* sql;
    std::vector<std::string> linhas;  // empty: an empty file
    ui::MsgDlgType tipo;              // of the refusal
    std::string mensagem;             // "" accepted
    std::vector<std::string> itens;   // accepted: the custody items appended
  } cases[] = {
      {"empty file", "", {}, ui::MsgDlgType::Warning,
       "O Arquivo que está sendo importado não satisfaz o layout de retorno. Por favor verifique!", {}},
      {"no COMPE", "", {Linha({{48, "0123"}, {56, "0000004567"}, {78, "CNAB "}})}, ui::MsgDlgType::Warning,
       "O Arquivo que está sendo importado não satisfaz o layout de retorno. Por favor verifique!", {}},
      {"other agency", "", {Linha({{48, "0124"}, {56, "0000004567"}, {78, "COMPE"}})}, ui::MsgDlgType::Warning,
       "O Arquivo que está sendo importado pertence a outra Agência. Por favor verifique!", {}},
      {"an agency of five digits never matches", "UPDATE velor_fin.agencia SET codigo_agencia = '12345'",
       {Linha({{48, "2345"}, {56, "0000004567"}, {78, "COMPE"}})}, ui::MsgDlgType::Warning,
       "O Arquivo que está sendo importado pertence a outra Agência. Por favor verifique!", {}},
      {"other account", "", {Linha({{48, "0123"}, {56, "0000004568"}, {78, "COMPE"}})}, ui::MsgDlgType::Warning,
       "O Arquivo que está sendo importado não pertence a Conta Corrente informada. Por favor verifique a Conta!", {}},
      {"header only", "", {kCabecalho}, {}, "", {}},
      {"keys, with blank and all-9 lines anywhere", "",
       {kCabecalho, Cheque(kCheque100, "0000000001001"), "", kNoves, Cheque(kCheque101, "0000000001002"), kNoves},
       {}, "", {"1001", "1002"}},
      {"a zero key goes by the barcode", "", {kCabecalho, Cheque(kCheque102, "0000000000000")}, {}, "", {"1003"}},
      {"a blank key goes by the barcode", "", {kCabecalho, Cheque(kCheque100, "")}, {}, "", {"1001"}},
      {"a cheque sent twice: the newer item",
       "INSERT INTO velor_fin.custodia_cheque VALUES (44, 1, '2024-03-01', NULL, 'A');"
       "INSERT INTO velor_fin.custodia_cheque_item VALUES (2001, 44, 100, NULL)",
       {kCabecalho, Cheque(kCheque100, "0000000000000")}, {}, "", {"2001"}},
      {"an item that is not there", "", {kCabecalho, Cheque(kCheque100, "0000000000999")}, ui::MsgDlgType::Error,
       kImport + "Item da custódia não encontrado: 999. Linha: 2", {}},
      // A key the file writes other than in plain digits is named as the file writes it.
      {"a damaged key", "", {kCabecalho, Cheque(kCheque100, "00000000012A4")}, ui::MsgDlgType::Error,
       kImport + "Item da custódia não encontrado: 00000000012A4. Linha: 2", {}},
      // The key is compared as a number: a number read from text takes blanks before its digits, so
      // blanks between the leading zeros and the digits leave the key the item's.
      {"blanks between the key's leading zeros and its digits", "",
       {kCabecalho, Cheque(kCheque100, "000000 001001"), Cheque(kCheque101, "000000   1002")}, {}, "",
       {"1001", "1002"}},
      {"blanks between the key's leading zeros make no number", "", {kCabecalho, Cheque(kCheque100, "0 0 000001001")},
       ui::MsgDlgType::Error, kImport + "Item da custódia não encontrado: 0 0 000001001. Linha: 2", {}},
      {"blanks around the key", "", {kCabecalho, Cheque(kCheque102, "  0001003")}, {}, "", {"1003"}},
      {"blanks between the key's digits make no number", "", {kCabecalho, Cheque(kCheque100, "000000100 1")},
       ui::MsgDlgType::Error, kImport + "Item da custódia não encontrado: 000000100 1. Linha: 2", {}},
      {"zeros and blanks only", "", {kCabecalho, Cheque(kCheque100, "000000 000000")}, ui::MsgDlgType::Error,
       kImport + "Item da custódia não encontrado: 000000 000000. Linha: 2", {}},
      {"a cheque that is not there", "",
       {kCabecalho, Cheque("237123450180009995700004567893", "0000000000000")}, ui::MsgDlgType::Error,
       kImport + "Cheque não encontrado: 0182371234500000045678970009993                   5. Linha: 2", {}},
      {"blanks before the data shift the barcode", "",
       {kCabecalho, "   " + Cheque(kCheque100, "0000000000000").substr(3)}, ui::MsgDlgType::Error,
       kImport + "Cheque não encontrado: 2371234500000045678970001233" + std::string(19, ' ') + "5. Linha: 2", {}},
      {"returned before",
       "INSERT INTO velor_fin.custodia_cheque_retorno VALUES (8, 1, 'x', NULL, NULL);"
       "INSERT INTO velor_fin.custodia_cheque_retorno_item VALUES (900, 8, 1002)",
       {kCabecalho, Cheque(kCheque101, "0000000001002")}, ui::MsgDlgType::Error,
       kImport + "Existem registros que já foram importados anteriormente. Linha: 2", {}},
      {"one item on two lines", "",
       {kCabecalho, Cheque(kCheque100, "0000000001001"), Cheque(kCheque100, "0000000000000")}, ui::MsgDlgType::Error,
       kImport + "Existem registros que já foram importados anteriormente. Linha: 3", {}},
      {"a refused third detail takes back the first two", "",
       {kCabecalho, Cheque(kCheque100, "0000000001001"), Cheque(kCheque101, "0000000001002"),
        Cheque(kCheque102, "0000000004444")},
       ui::MsgDlgType::Error, kImport + "Item da custódia não encontrado: 4444. Linha: 4", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (db_->InTransaction()) db_->Rollback();
    testsupport::Exec(conn, custodytest::kFixture);
    if (*c.sql) testsupport::Exec(conn, c.sql);
    const std::string caminho = Path("RETORNO.RET");
    Write(caminho, Arquivo(c.linhas));
    if (!c.mensagem.empty()) {
      presenter.ExpectMessage(c.tipo, c.mensagem);
      EXPECT_THROW(Processa(caminho), rtl::EAbort);
      EXPECT_EQ(janela->Q_Retorno->State(), data::DataSetState::Edit);
    } else {
      EXPECT_NO_THROW(Processa(caminho));
    }
    EXPECT_TRUE(presenter.Verify());
    presenter.ClearFailures();
    EXPECT_EQ(Itens(), c.itens);
    // Applied on the host's connection, never committed by the reader.
    EXPECT_EQ(testsupport::Scalar(conn, "SELECT COUNT(*) FROM velor_fin.custodia_cheque_retorno_item "
                                        "WHERE id_custodia_cheque_retorno = 7"),
              std::to_string(c.itens.size()));
    EXPECT_EQ(DescritoresAbertos(caminho), 0);
  }
}

TEST_F(Retorno, AppliedRowsWaitForTheHostsSave) {
  Write(Path("R.RET"), Arquivo({kCabecalho, Cheque(kCheque100, "0000000001001"), Cheque(kCheque102, "0")}));
  Processa(Path("R.RET"));
  EXPECT_EQ(Itens(), (std::vector<std::string>{"1001", "1003"}));
  EXPECT_TRUE(janela->Q_Itens->UpdatesPending());  // applied, still in the change log
  const char* kContagem = "SELECT COUNT(*) FROM velor_fin.custodia_cheque_retorno_item WHERE id_custodia_cheque_retorno = 7";
  PGconn* outra = Db().Connect();
  EXPECT_EQ(testsupport::Scalar(conn, kContagem), "2");
  EXPECT_EQ(testsupport::Scalar(outra, kContagem), "0");
  janela->Grava();  // the host saves the header: the items are committed with it
  EXPECT_FALSE(janela->Q_Itens->UpdatesPending());
  EXPECT_EQ(testsupport::Scalar(outra, kContagem), "2");
  EXPECT_EQ(testsupport::Scalar(outra, "SELECT nome_arquivo FROM velor_fin.custodia_cheque_retorno WHERE id_custodia_cheque_retorno = 7"),
            Path("R.RET"));
  PQfinish(outra);
}

TEST_F(Retorno, ARefusalKeepsTheHostsOwnPendingRows) {
  Write(Path("R.RET"), Arquivo({kCabecalho, Cheque(kCheque100, "0000000001001"), Cheque(kCheque101, "0000000000777")}));
  janela = new host::custody::TF_RetornoCustodiaChequeDetalhe(&app);
  ASSERT_TRUE(janela->AbreRetorno("7"));
  // A row the host appended itself and has not saved.
  data::Query& itens = *janela->Q_Itens;
  itens.Append();
  itens.FieldByName("ID_CUSTODIA_RETORNO_ITEM").SetAsString("500");
  itens.FieldByName("ID_CUSTODIA_CHEQUE_RETORNO").SetAsString("7");
  itens.FieldByName("ID_CUSTODIA_CHEQUE_ITEM").SetAsString("1003");
  itens.Post();
  janela->Q_Retorno->FieldByName("NOME_ARQUIVO").SetAsString(Path("R.RET"));
  db_->StartTransaction();
  presenter.ExpectMessage(ui::MsgDlgType::Error, kImport + "Item da custódia não encontrado: 777. Linha: 3");
  custody::RetornoCustodiaChequeDetalhe* F_RetornoCustodiaChequeDetalhe = janela;
  EXPECT_THROW(epayments::ex_retorno_custodia_cheque_bradesco(&F_RetornoCustodiaChequeDetalhe), rtl::EAbort);
  EXPECT_EQ(Itens(), std::vector<std::string>{"1003"});
  EXPECT_TRUE(itens.UpdatesPending());
}

TEST_F(Retorno, ADatabaseErrorInTheLoopTakesBackTheRunAndGoesOnUnchanged) {
  // Two cheques with one barcode: the barcode look-up cannot choose.
  testsupport::Exec(conn, "UPDATE velor_fin.cheque_pre SET codigo_barra = '" + kCheque100 +
                              "' WHERE sequencial_cheque_pre = 101");
  Write(Path("R.RET"), Arquivo({kCabecalho, Cheque(kCheque102, "0000000001003"), Cheque(kCheque100, "0")}));
  try {
    Processa(Path("R.RET"));
    ADD_FAILURE() << "accepted";
  } catch (const rtl::EAbort&) {
    ADD_FAILURE() << "the silent abort instead of the database's error";
  } catch (const rtl::EDBEngineError& e) {
    EXPECT_EQ(e.SqlState(), "21000") << e.what();  // more than one row from the subquery
  }
  EXPECT_TRUE(Itens().empty());
  EXPECT_EQ(janela->Q_Retorno->State(), data::DataSetState::Edit);
  EXPECT_EQ(DescritoresAbertos(Path("R.RET")), 0);
}

TEST_F(Retorno, FileAndDatasetErrorsReachTheHost) {
  // No such file: the file's error, the items untouched.
  EXPECT_THROW(Processa(Path("NAO_EXISTE.RET")), rtl::EInOutError);
  EXPECT_TRUE(Itens().empty());
  // The record dataset closed: its own error, before the file is opened.
  janela->Q_Retorno->Close();
  custody::RetornoCustodiaChequeDetalhe* F_RetornoCustodiaChequeDetalhe = janela;
  try {
    epayments::ex_retorno_custodia_cheque_bradesco(&F_RetornoCustodiaChequeDetalhe);
    ADD_FAILURE() << "read";
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()), "MainTable: Cannot perform this operation on a closed dataset");
  }
}

// The statements the server runs for the file's look-ups asked together, each caught while it waits
// for a table that another session locked: the tables are let go in order, each once a look-up
// over the whole file waits for it.
class EsperaNasTabelas {
 public:
  EsperaNasTabelas(const testsupport::TestDatabase& db, const std::vector<std::string>& tabelas) {
    for (const std::string& t : tabelas) {
      travas_.push_back(db.Connect());
      testsupport::Exec(travas_.back(), "BEGIN; LOCK TABLE " + t + " IN ACCESS EXCLUSIVE MODE");
    }
    observa_ = db.Connect();
    fio_ = std::thread([this] { Observa(); });
  }
  // The statements caught, in order, once every table is free again.
  std::vector<std::string> Textos() {
    if (fio_.joinable()) fio_.join();
    return textos_;
  }
  ~EsperaNasTabelas() {
    Textos();
    for (PGconn* c : travas_) PQfinish(c);
    PQfinish(observa_);
  }

 private:
  void Observa() {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    size_t livres = 0;
    while (livres < travas_.size() && std::chrono::steady_clock::now() < limite) {
      const std::string q = testsupport::Scalar(
          observa_, "SELECT query FROM pg_stat_activity WHERE datname = current_database() "
                    "AND wait_event_type = 'Lock' AND query LIKE '%unnest(%' LIMIT 1");
      if (q.empty() || (!textos_.empty() && q == textos_.back())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      textos_.push_back(q);
      testsupport::Exec(travas_[livres++], "COMMIT");
    }
    for (; livres < travas_.size(); ++livres) testsupport::Exec(travas_[livres], "COMMIT");
  }

  std::vector<PGconn*> travas_;
  PGconn* observa_ = nullptr;
  std::vector<std::string> textos_;
  std::thread fio_;
};

TEST_F(Retorno, TheLookUpsAskedTogetherCarryTheProgramComment) {
  struct Case {
    const char* what;
    std::vector<std::string> linhas;
    std::vector<std::string> tabelas;  // locked, let go in this order
    size_t consultas;                  // statements over the whole file
  } cases[] = {
      {"keys: the items and their returns", {kCabecalho, Cheque(kCheque100, "0000000001001")},
       {"velor_fin.custodia_cheque_retorno_item"}, 1},
      {"barcodes: the cheques' items, then their returns", {kCabecalho, Cheque(kCheque102, "0")},
       {"velor_fin.cheque_pre", "velor_fin.custodia_cheque_retorno_item"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (db_->InTransaction()) db_->Rollback();
    testsupport::Exec(conn, custodytest::kFixture);
    Write(Path("R.RET"), Arquivo(c.linhas));
    AbreJanela(Path("R.RET"));
    EsperaNasTabelas espera(Db(), c.tabelas);
    EXPECT_NO_THROW(Chama());
    const std::vector<std::string> textos = espera.Textos();
    EXPECT_EQ(textos.size(), c.consultas);
    for (const std::string& t : textos) EXPECT_NE(t.find("/*PRG #8804*/"), std::string::npos) << t;
    EXPECT_EQ(Itens().size(), 1u);
  }
}

TEST(RetornoLinhas, LineEndsAndLeadingZeros) {
  using epayments::LinhasDoArquivo;
  EXPECT_EQ(LinhasDoArquivo(""), std::vector<std::string>{""});
  EXPECT_EQ(LinhasDoArquivo("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(LinhasDoArquivo("a\nb"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(LinhasDoArquivo("a\r\rb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(epayments::RemoveZerosEsquerda("000120"), "120");
  EXPECT_EQ(epayments::RemoveZerosEsquerda("0000"), "");
  EXPECT_EQ(epayments::RemoveZerosEsquerda(""), "");
}

}  // namespace
