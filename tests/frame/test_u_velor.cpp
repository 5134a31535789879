// The database helper routines against the real server, through the module's "Data_Base" bound to
// the host's connection.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/U_VELOR.h"
#include "host/HostSession.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/HostHandle.h"
#include "platform/data/Query.h"
#include "platform/data/StatementObserver.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "tests/support/TestDb.h"

namespace {

using namespace frame;
using rtl::Variant;
using rtl::VarType;
using testsupport::Exec;
using testsupport::Scalar;

// The statements the layer sends while it lives.
class Captura {
 public:
  // The lambda keeps a pointer to this object and does not pass events on to the observer it
  // replaces, so the innermost Captura alone collects them.
  Captura() {
    anterior_ = data::SetStatementObserver([this](const data::StatementEvent& e) { eventos.push_back(e); });
  }
  // Puts the former observer back before eventos is destroyed, so no later statement can reach a
  // dead vector. Nested captures must end in reverse order, which scopes ensure.
  ~Captura() { data::SetStatementObserver(std::move(anterior_)); }
  // Events stay in the order they were sent. Tests create the object after their own preparation
  // when they want to count the statements of one call.
  std::vector<data::StatementEvent> eventos;

 private:
  data::StatementObserver anterior_;
};

// The message of the rtl::Exception that f raises ("" when it raises none).
std::string MensagemDe(const std::function<void()>& f) {
  // Exceptions outside rtl::Exception are not caught and end the test. An empty message cannot be
  // told from no exception, so callers compare with the exact text they expect.
  try {
    f();
  } catch (const rtl::Exception& e) {
    return e.Message();
  }
  return "";
}

// Whether the statement fails on the server.
bool Falha(PGconn* conn, const char* sql) {
  // The result is cleared on failure too, because libpq hands back a result object that must be
  // freed in both cases.
  PGresult* r = PQexec(conn, sql);
  bool falhou = PQresultStatus(r) == PGRES_FATAL_ERROR;
  PQclear(r);
  return falhou;
}

std::string BytesDeImagem(const char* formato, int largura, int altura) {
  // PNG and BMP keep the colours exactly, so a test can compare a decoded pixel with the fill
  // colour used here.
  QImage img(largura, altura, QImage::Format_RGB32);
  img.fill(qRgb(10, 120, 200));
  QByteArray ba;
  QBuffer buf(&ba);
  // QImage writes to an open device, so the buffer has to be opened before the save.
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(img.save(&buf, formato));
  // The size is passed on because image data contains zero bytes, at which a plain C string would
  // stop.
  return std::string(ba.constData(), static_cast<size_t>(ba.size()));
}

// Fixture for the tests that need the server. The routines under test receive no connection: they
// find the database by the name "Data_Base", which is registered here for the length of one test
// and works on the conn of the base class. Tests can therefore prepare and check data through conn
// in the same session the routines use.
class UVelor : public testsupport::DbTest {
 protected:
  void SetUp() override {
    // The base class comes first, because conn is put into the handle right after it.
    DbTest::SetUp();
    handle_ = VelorHostDb{"Default", conn};
    db_ = std::make_unique<data::Database>();
    db_->SetDatabaseName("Data_Base");
    db_->SetHandle(&handle_);
  }
  void TearDown() override {
    // Every routine frees its query, also when it raises.
    EXPECT_EQ(db_->DataSetCount(), 0);
    // The database goes before the base class takes down the connection it works on. Queries
    // declared in a test body are already destroyed at this point, so the count above includes any
    // that a test itself left behind.
    db_.reset();
    DbTest::TearDown();
  }

  void InsereEmpresa(int codigo, std::optional<std::string> razao, std::optional<std::string> logo = std::nullopt) {
    const std::string cod = std::to_string(codigo);
    // A null pointer sends SQL NULL, which is how an absent name or logo is stored. The pointers
    // refer to cod and to the parameters, which outlive the call.
    const char* vals[3] = {cod.c_str(), razao ? razao->c_str() : nullptr, logo ? logo->data() : nullptr};
    int lens[3] = {0, 0, logo ? static_cast<int>(logo->size()) : 0};
    // The logo alone goes in binary format, where its length counts and zero bytes survive. For
    // the two text parameters libpq ignores the length.
    int formats[3] = {0, 0, 1};
    PGresult* r = PQexecParams(
        conn, "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES ($1, $2, $3::bytea)", 3,
        nullptr, vals, lens, formats, 0);
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
    PQclear(r);
  }

  void EmpresaAtual(const std::string& valor) {
    // The last argument, false, makes the setting last for the session and not just for the
    // current transaction. The value is placed between quotes as it is, so it must not contain an
    // apostrophe.
    Exec(conn, "SELECT set_config('velor.empresa', '" + valor + "', false)");
  }

  VelorHostDb handle_{};
  std::unique_ptr<data::Database> db_;
};

// ---------------------------------------------------------------------------------------------
// Company, user and single values
// ---------------------------------------------------------------------------------------------

TEST_F(UVelor, RetornaNomeEmpresa) {
  // Codes of zero and below mean all companies and are answered without a query. A missing row and
  // a null name both give an empty text, and accented letters are turned into capitals as well.
  InsereEmpresa(91, "Comércio de Peças São João Ltda");
  InsereEmpresa(92, std::nullopt);
  struct Caso {
    double codigo;
    std::string nome;
    bool consultaBanco;
  } casos[] = {
      {0, "<Todas>", false},
      {-1, "<Todas>", false},
      {90, "", true},
      {91, "COMÉRCIO DE PEÇAS SÃO JOÃO LTDA", true},
      {92, "", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    // A new capture for each case keeps the count to the statements of one call.
    Captura cap;
    EXPECT_EQ(RetornaNomeEmpresa(c.codigo), c.nome);
    // Stops the test on a wrong count, since the next check reads the first event and there might
    // be none.
    ASSERT_EQ(cap.eventos.size(), c.consultaBanco ? 1u : 0u);
    if (c.consultaBanco) {
      EXPECT_EQ(cap.eventos[0].systemText,
                "select RAZAO_SOCIAL NOME from VELOR_FIS.EMPRESA WHERE Codigo_Empresa=:empresa\r\n");
    }
  }
}

TEST_F(UVelor, RetornaLogotipoEmpresa) {
  InsereEmpresa(40, "Png", BytesDeImagem("PNG", 3, 2));
  InsereEmpresa(41, "Bmp", BytesDeImagem("BMP", 5, 4));
  InsereEmpresa(42, "Sem logo");
  // The length is given because the text has a zero byte inside, which would otherwise cut it
  // short.
  InsereEmpresa(43, "Lixo", std::string("isto não é uma imagem\0\x01\x02", 27));
  struct Caso {
    const char* nome;
    std::string empresaAtual;
    int largura, altura;  // 0: none
  } casos[] = {
      {"png", "40", 3, 2},
      {"bmp", "41", 5, 4},
      {"null logo", "42", 0, 0},
      {"bytes that are not an image", "43", 0, 0},
      {"no row", "44", 0, 0},
      {"database error", "não é número", 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EmpresaAtual(c.empresaAtual);
    // Makes sure that the case meant to fail on the server really does, and that the others do
    // not. Without it a wrong setting could give a null logo for another reason and still pass.
    ASSERT_EQ(Falha(conn, "SELECT velor__pkg_velor.get_empresa()"), c.empresaAtual == "não é número");
    std::unique_ptr<report::Picture> logo;
    // An unreadable image, a missing row and a server error all come back as a null picture, not
    // as an exception, so a caller has just the null to handle.
    ASSERT_NO_THROW(logo = RetornaLogotipoEmpresa());
    if (c.largura == 0) {
      EXPECT_EQ(logo, nullptr);
    } else {
      // The picture is used right after this, so a null one has to end the test here.
      ASSERT_NE(logo, nullptr);
      EXPECT_EQ(logo->Width(), c.largura);
      EXPECT_EQ(logo->Height(), c.altura);
      EXPECT_EQ(logo->Pixel(0, 0), qRgb(10, 120, 200));
    }
  }
}

// SET ROLE changes current_user but not session_user. The routines must keep naming the user who
// logged in, the name in capitals and the code equal to that role's oid in pg_roles.
TEST_F(UVelor, RetornaUsuarioGivesTheLoginUserAlsoAfterSetRole) {
  const int uid = std::stoi(Scalar(conn, "SELECT oid FROM pg_roles WHERE rolname = 'velor_app'"));
  EXPECT_EQ(RetornaUsuario(), "VELOR_APP");
  EXPECT_EQ(RetornaCodigoUsuario(), uid);
  Exec(conn, "SET ROLE velor_user");
  // Without proof that the role did change, the repeated checks below would show nothing new.
  ASSERT_EQ(Scalar(conn, "SELECT current_user"), "velor_user");
  EXPECT_EQ(RetornaUsuario(), "VELOR_APP");
  EXPECT_EQ(RetornaCodigoUsuario(), uid);
}

TEST_F(UVelor, RetornaValorCampoStatementAndTypedResult) {
  InsereEmpresa(70, "Setenta");
  // Sets a known value for the extra conditions, ATIVA = 0 and ATIVA = 1, to be met or missed.
  Exec(conn, "UPDATE velor_fis.empresa SET ativa = 0 WHERE codigo_empresa = 70");
  struct Caso {
    const char* nome;
    const char* campos;
    const char* condicao;
    // The key value is bound as a parameter, while the table, fields and condition become part of
    // the statement text.
    Variant valor;
    std::string texto;
    // The parameter's text as sent. The whole double 70.0 goes as "70", and no value stands for a
    // parameter sent as NULL, which finds no row because a comparison with NULL is never true.
    std::optional<std::string> wire;
    Variant esperado;
    // Kept apart from the value because == on Variant also holds between numeric kinds: the
    // clause-list test below stores a SmallInt, reads back a Double and finds them equal.
    VarType tipo;
  } casos[] = {
      {"one line", "RAZAO_SOCIAL", "", Variant(70),
       "SELECT RAZAO_SOCIAL FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\r\n", "70", Variant("Setenta"),
       VarType::String},
      {"a number column", "CODIGO_EMPRESA", "", Variant(70.0),
       "SELECT CODIGO_EMPRESA FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\r\n", "70", Variant(70.0),
       VarType::Double},
      {"a text key", "RAZAO_SOCIAL", "", Variant("70"),
       "SELECT RAZAO_SOCIAL FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\r\n", "70", Variant("Setenta"),
       VarType::String},
      {"extra condition met", "RAZAO_SOCIAL", "ATIVA = 0", Variant(70),
       "SELECT RAZAO_SOCIAL FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\r\nAND (ATIVA = 0)\r\n", "70",
       Variant("Setenta"), VarType::String},
      {"extra condition not met", "RAZAO_SOCIAL", "ATIVA = 1", Variant(70),
       "SELECT RAZAO_SOCIAL FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\r\nAND (ATIVA = 1)\r\n", "70",
       Variant::Null(), VarType::Null},
      {"no row", "RAZAO_SOCIAL", "", Variant(71),
       "SELECT RAZAO_SOCIAL FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\r\n", "71", Variant::Null(),
       VarType::Null},
      {"null key", "RAZAO_SOCIAL", "", Variant::Null(),
       "SELECT RAZAO_SOCIAL FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\r\n", std::nullopt, Variant::Null(),
       VarType::Null},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Captura cap;
    // An empty condition adds nothing to the statement. Otherwise it follows on a line of its own
    // in parentheses, which keeps an OR inside it from escaping the key comparison.
    Variant v = RetornaValorCampo("VELOR_FIS.EMPRESA", c.campos, "CODIGO_EMPRESA", c.condicao, c.valor);
    EXPECT_EQ(v.Type(), c.tipo);
    EXPECT_TRUE(v == c.esperado) << v.AsString();
    ASSERT_EQ(cap.eventos.size(), 1u);
    EXPECT_EQ(cap.eventos[0].systemText, c.texto);
    ASSERT_EQ(cap.eventos[0].params.size(), 1u);
    EXPECT_EQ(cap.eventos[0].params[0].name, "1");
    EXPECT_EQ(cap.eventos[0].params[0].wire, c.wire);
  }
}

TEST_F(UVelor, RetornaValorCampoSendsKeysInCanonicalForm) {
  // With a comma as the workstation's decimal separator, a key sent as "1234.5" proves that the
  // local format was not used.
  ASSERT_EQ(rtl::Formats().DecimalSeparator, ',');
  host::PrepareHostSession(conn);  // the session as the host opens it
  Exec(conn, "INSERT INTO velor.clausula_in (chave, numero, data) VALUES (7, 1234.5, '2024-03-05 10:11:12')");
  struct Caso {
    const char* chave;
    Variant valor;
    std::string wire;
  } casos[] = {
      {"NUMERO", Variant(1234.5), "1234.5"},
      {"NUMERO", Variant(rtl::Currency::FromRaw(12345000)), "1234.5"},
      {"DATA", Variant::FromDate(rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 11, 12, 0)), "2024-03-05 10:11:12"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.wire);
    Captura cap;
    EXPECT_TRUE(RetornaValorCampo("VELOR.CLAUSULA_IN", "CHAVE", c.chave, "", c.valor) == Variant(7));
    ASSERT_EQ(cap.eventos.size(), 1u);
    ASSERT_EQ(cap.eventos[0].params.size(), 1u);
    EXPECT_EQ(cap.eventos[0].params[0].wire, c.wire);
  }
}

// The key goes as the caller's value in its text form, and the server compares it as Oracle compares
// a text with the column: a text column as text (leading zeros count), a number column as a number.
TEST_F(UVelor, RetornaValorCampoFindsTheRowTheKeysTextFinds) {
  // Each row fills one of the two compared columns, so a key can find a row only through the
  // column under test. '007' and '7' are separate rows to show that text is not compared by its
  // numeric value.
  Exec(conn, "INSERT INTO velor.clausula_in (chave, caracter) VALUES (1, '007'), (2, '70'), (4, '7')");
  Exec(conn, "INSERT INTO velor.clausula_in (chave, numero) VALUES (3, 7), (5, 70.25)");
  struct Caso {
    const char* nome;
    const char* coluna;
    Variant valor;
    Variant chave;
  } casos[] = {
      {"a text key with leading zeros, on a text column", "CARACTER", Variant("007"), Variant(1)},
      {"the same key on a number column", "NUMERO", Variant("007"), Variant(3)},
      {"a whole number on a text column", "CARACTER", Variant(70), Variant(2)},
      {"a whole double on a text column", "CARACTER", Variant(70.0), Variant(2)},
      {"a number is not the text with leading zeros", "CARACTER", Variant(7), Variant(4)},
      {"a text with a fraction on a number column", "NUMERO", Variant("70.25"), Variant(5)},
      {"a text of another number", "NUMERO", Variant("0070"), Variant::Null()},
      {"an exact amount on a number column", "NUMERO", Variant(rtl::Currency::FromRaw(702500)), Variant(5)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Variant v;
    // Binding a text to a number column, or a number to a text column, must not surface as a type
    // error from the server.
    ASSERT_NO_THROW(v = RetornaValorCampo("VELOR.CLAUSULA_IN", "CHAVE", c.coluna, "", c.valor));
    EXPECT_TRUE(v == c.chave) << v.AsString();
  }
}

TEST_F(UVelor, RetornaValoresCampos) {
  InsereEmpresa(80, "Loja Oitenta");
  Captura cap;
  std::unique_ptr<data::Params> p =
      RetornaValoresCampos("VELOR_FIS.EMPRESA", "CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA", "CODIGO_EMPRESA",
                           "", Variant(80));
  // The result is used by index below, so a null one or a wrong count ends the test.
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->Count(), 3);
  const char* nomes[] = {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "NOME_FANTASIA"};
  const char* valores[] = {"80", "Loja Oitenta", ""};
  // The parameters follow the order of the field list and carry text even for a number column.
  // NOME_FANTASIA, which InsereEmpresa does not fill, comes back as an empty string.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(nomes[i]);
    EXPECT_EQ((*p)[i].Name(), nomes[i]);
    EXPECT_EQ((*p)[i].AsString(), valores[i]);
    EXPECT_EQ((*p)[i].DataType(), data::FieldType::String);
    EXPECT_EQ((*p)[i].ParamType(), data::ParamType::InputOutput);
  }
  ASSERT_EQ(cap.eventos.size(), 1u);
  EXPECT_EQ(cap.eventos[0].systemText,
            "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\r\n");
  // No row gives a null pointer and not a list of empty parameters, so callers must test it before
  // use.
  EXPECT_EQ(RetornaValoresCampos("VELOR_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Variant(81)), nullptr);
}

TEST_F(UVelor, RetornaValorConfig) {
  // The column name is accepted in small letters as well. A column that holds null gives a null
  // Variant, whereas an unknown column raises the engine's error.
  Variant nome = RetornaValorConfig("nome_sistema");
  EXPECT_EQ(nome.Type(), VarType::String);
  EXPECT_EQ(nome.AsString(), "Velor ERP");
  EXPECT_EQ(RetornaValorConfig("RECIBO_TITULO_PAGAR").AsInteger(), 1);
  EXPECT_TRUE(RetornaValorConfig("CONTA_MOEDA_INTERNACIONAL").IsNull());
  EXPECT_THROW(RetornaValorConfig("COLUNA_INEXISTENTE"), rtl::EDBEngineError);

  // The delete is seen by the routine because it runs on the same connection, and the rollback
  // gives the configuration back to later tests. With the table empty the answer is null, not an
  // error.
  Exec(conn, "BEGIN");
  Exec(conn, "DELETE FROM velor.config_velor");
  EXPECT_TRUE(RetornaValorConfig("VERSAO").IsNull());
  Exec(conn, "ROLLBACK");
}

TEST_F(UVelor, RetornaEmpresaAtual) {
  // With no company chosen in the session the answer is 1. The kind is Integer, although
  // RetornaValorCampo reads number columns as Double.
  Variant padrao = RetornaEmpresaAtual();
  EXPECT_EQ(padrao.Type(), VarType::Integer);
  EXPECT_EQ(padrao.AsInteger(), 1);
  EmpresaAtual("7");
  Variant v = RetornaEmpresaAtual();
  EXPECT_EQ(v.Type(), VarType::Integer);
  EXPECT_EQ(v.AsInteger(), 7);
}

// An entity that does not exist gives 0, the same answer as an inactive one, so the caller cannot
// tell the two apart.
TEST_F(UVelor, RetornaEntidadeAtiva) {
  Exec(conn, "INSERT INTO velor_ven.entidade (id_entidade, nome, ativa) VALUES (1, 'Inativa', 0), (2, 'Ativa', 1)");
  EXPECT_EQ(RetornaEntidadeAtiva(1), 0);
  EXPECT_EQ(RetornaEntidadeAtiva(2), 1);
  EXPECT_EQ(RetornaEntidadeAtiva(3), 0);
}

TEST_F(UVelor, RetornaDataHoraServidorFollowsTheServerClock) {
  // The offsets are in seconds: 90000 is 25 hours and always lands on another date, and -7200 goes
  // back two hours.
  for (int offset : {0, 90000, -7200}) {
    SCOPED_TRACE(offset);
    Exec(conn, "SET compat.clock_offset = '" + std::to_string(offset) + "'");
    // The server clock is read before and after the call, and the answer plus nothing but the
    // offset must lie between the two. Both readings are cut to whole seconds to match the
    // precision compared.
    const double antes = std::stod(Scalar(conn, "SELECT extract(epoch FROM date_trunc('second', localtimestamp))"));
    const rtl::TDateTime servidor = RetornaDataHoraServidor();
    const double depois = std::stod(Scalar(conn, "SELECT extract(epoch FROM date_trunc('second', localtimestamp))"));
    // Seconds since 1970-01-01 of the server's local time, as the routine sees it.
    const double lido = std::round((servidor - 25569.0) * 86400.0);
    EXPECT_GE(lido, antes + offset);
    EXPECT_LE(lido, depois + offset);
  }
}

TEST_F(UVelor, RetornaLiberacaoVencimentoPagarPassesItsArgumentsInOrder) {
  Exec(conn,
       "INSERT INTO velor_fin.liberacao_vencimento_pagar VALUES (1, 2, 'T-100/1', 'MARIA', '2024-03-05 00:00:00', 7)");
  // The stored release is at midnight and the call passes 10:30, so the first case also shows that
  // the time of day does not prevent a match, while the next day does.
  const rtl::TDateTime dia = rtl::EncodeDate(2024, 3, 5);
  const rtl::TDateTime comHora = dia + rtl::EncodeTime(10, 30, 0, 0);
  struct Caso {
    const char* nome;
    double empresa, fornecedor;
    const char* titulo;
    const char* usuario;
    rtl::TDateTime vencimento;
    int resposta;
  } casos[] = {
      {"as released", 1, 2, "T-100/1", "MARIA", comHora, 7},
      {"company and supplier swapped", 2, 1, "T-100/1", "MARIA", comHora, 0},
      {"title and user swapped", 1, 2, "MARIA", "T-100/1", comHora, 0},
      {"another day", 1, 2, "T-100/1", "MARIA", dia + 1, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(RetornaLiberacaoVencimentoPagar(c.empresa, c.fornecedor, c.titulo, c.usuario, c.vencimento),
              c.resposta);
  }
  // Reads the oldest logged call of the routine, which is the first case. The date arrives with
  // its time, so the caller's value is not cut to the day on the way.
  EXPECT_EQ(Scalar(conn,
                   "SELECT argumentos FROM velor.log_chamada_host WHERE rotina = "
                   "'velor_fin.pkg_titulo_pagar.liberacaovencimentopagar' ORDER BY id LIMIT 1"),
            "codigo_empresa=1, codigo_fornecedor=2, numero_titulo=T-100/1, usuario_liberado=MARIA, "
            "data_vencimento=2024-03-05 10:30:00");
}

TEST_F(UVelor, RetornaValorCondicional) {
  struct Caso {
    const char* nome;
    Variant condicao;
    bool verdadeiro;
  } casos[] = {
      {"true", Variant(true), true},   {"false", Variant(false), false}, {"1", Variant(1), true},
      {"0", Variant(0), false},        {"'True'", Variant("True"), true}, {"'false'", Variant("false"), false},
      {"2.5", Variant(2.5), true},
  };
  // The two answers are of different kinds, so the type alone shows which was chosen and that it
  // came back unconverted.
  const Variant sim = rtl::Variant::FromDate(rtl::EncodeDate(2024, 1, 2));
  const Variant nao = Variant("não");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Numbers count as true when they are not zero, fractions included, and the words true and
    // false are accepted in mixed case.
    Variant v = RetornaValorCondicional(c.condicao, sim, nao);
    EXPECT_EQ(v.Type(), c.verdadeiro ? VarType::Date : VarType::String);
    EXPECT_TRUE(v == (c.verdadeiro ? sim : nao));
  }
  // Null is not taken as false: it raises a conversion error, as does a text that is neither true
  // nor false.
  EXPECT_THROW(RetornaValorCondicional(Variant::Null(), sim, nao), rtl::EConvertError);
  EXPECT_THROW(RetornaValorCondicional(Variant("talvez"), sim, nao), rtl::EConvertError);
}

// ---------------------------------------------------------------------------------------------
// Sequences
// ---------------------------------------------------------------------------------------------

TEST_F(UVelor, RetornaSequencialDrawsTheNextValue) {
  // Drawn before the capture starts, so the single event counted below belongs to the second call.
  // The next value is one higher as long as nothing else draws from the sequence in between.
  const double primeiro = RetornaSequencial("velor_fin.seq_titulo_pagar");
  Captura cap;
  // Blanks and the tab around the name are trimmed before it goes into the statement, as the
  // captured text shows.
  EXPECT_EQ(RetornaSequencial("  velor_fin.seq_titulo_pagar\t"), primeiro + 1);
  ASSERT_EQ(cap.eventos.size(), 1u);
  EXPECT_EQ(cap.eventos[0].systemText, "SELECT velor_fin.seq_titulo_pagar.NEXTVAL SEQUENCIAL FROM DUAL\r\n");
}

// A missing sequence is reported with the layer's own message, which carries the trimmed name, in
// place of the server's error.
TEST_F(UVelor, RetornaSequencialOfAMissingSequence) {
  try {
    RetornaSequencial(" velor_fin.seq_inexistente ");
    FAIL() << "nothing raised";
  } catch (const rtl::EDBEngineError& e) {
    FAIL() << "the server's error went up: " << e.Message();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Sequence velor_fin.seq_inexistente não existe!");
  }
}

TEST_F(UVelor, RetornaSequencialKeepsOtherDatabaseErrors) {
  // A temporary sequence exists only in its own session, so the routine can see it just because it
  // shares conn. It starts at its maximum: the first draw gives 1 and the second exceeds the
  // limit.
  Exec(conn, "CREATE TEMP SEQUENCE seq_esgotada MINVALUE 0 MAXVALUE 1 START 1");
  ASSERT_EQ(RetornaSequencial("seq_esgotada"), 1);
  struct Caso {
    const char* nome;
    const char* sequencia;
    // PostgreSQL's codes: 2200H for a sequence past its limit and 42809 for an object of the wrong
    // type, here a table. Neither may be turned into the message about a missing sequence.
    const char* sqlState;
    const char* trecho;  // of the server's own text
  } casos[] = {
      {"sequence at its maximum", "seq_esgotada", "2200H", "seq_esgotada"},
      {"not a sequence", "velor.config_velor", "42809", "config_velor"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    try {
      RetornaSequencial(c.sequencia);
      // Records the failure without leaving the function, so the remaining case still runs.
      ADD_FAILURE() << "nothing raised";
    } catch (const rtl::EDBEngineError& e) {
      EXPECT_EQ(e.SqlState(), c.sqlState);
      EXPECT_NE(e.Message().find(c.trecho), std::string::npos) << e.Message();
      EXPECT_EQ(e.Message().find("não existe"), std::string::npos) << e.Message();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Value lists in VELOR.CLAUSULA_IN
// ---------------------------------------------------------------------------------------------

TEST_F(UVelor, InsereClausulaInStoresEachKindInItsColumnExactly) {
  ASSERT_EQ(rtl::Formats().DecimalSeparator, ',');
  // The host's NLS settings read typed dates day first: a date in the workstation's format would be
  // swapped or refused, the canonical one is not.
  host::PrepareHostSession(conn);  // the session as the host opens it
  // Day and month are both below 13, so a swap would give 3 May, a valid but different date, and
  // not an error that is easy to notice.
  const rtl::TDateTime quando = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 11, 12, 0);
  struct Caso {
    const char* nome;
    Variant valor;
    // The kind of the value picks the column: numbers go to NUMERO, dates to DATA and texts to
    // CARACTER.
    const char* coluna;
    // Compared by the server, so a rounded amount or a shifted date cannot hide behind the
    // conversion on the way back. Raw currency 123456789 must be stored as exactly 12345.6789.
    const char* predicado;  // on the stored row
    VarType lido;           // the kind RetornaValorCampo gives back
  } casos[] = {
      {"SmallInt", Variant::FromSmallInt(-12), "NUMERO", "numero = -12", VarType::Double},
      {"Integer", Variant(123456), "NUMERO", "numero = 123456", VarType::Double},
      {"Byte", Variant::FromByte(200), "NUMERO", "numero = 200", VarType::Double},
      {"Single", Variant::FromSingle(0.75f), "NUMERO", "numero = 0.75", VarType::Double},
      {"Double with a fraction", Variant(1234.5678), "NUMERO", "numero = 1234.5678", VarType::Double},
      {"Currency", Variant(rtl::Currency::FromRaw(123456789)), "NUMERO", "numero = 12345.6789", VarType::Double},
      {"Date with a time", Variant::FromDate(quando), "DATA", "data = timestamp '2024-03-05 10:11:12'",
       VarType::Date},
      {"String", Variant("O'Hara; 1,5 em 05/03/2024"), "CARACTER", "caracter = 'O''Hara; 1,5 em 05/03/2024'",
       VarType::String},
      {"UString", Variant::FromUString("ação"), "CARACTER", "caracter = 'ação'", VarType::String},
  };
  int chave = 100;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case has a key of its own, the first being 101, so a count of 1 speaks for that case
    // alone.
    ++chave;
    const std::string k = std::to_string(chave);
    InsereClausulaIn(chave, c.valor);
    EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM velor.clausula_in WHERE chave = " + k), "1");
    // The two columns that do not belong to the kind must stay null, which shows that the value
    // was written once and in one place.
    const std::string outras = std::string(c.coluna) == "NUMERO" ? "data IS NULL AND caracter IS NULL"
                               : std::string(c.coluna) == "DATA" ? "numero IS NULL AND caracter IS NULL"
                                                                 : "numero IS NULL AND data IS NULL";
    EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM velor.clausula_in WHERE chave = " + k + " AND " + c.predicado +
                               " AND " + outras),
              "1");
    // Compared and read back through the same canonical binding.
    Variant achada = RetornaValorCampo("VELOR.CLAUSULA_IN", "CHAVE", c.coluna, "CHAVE = " + k, c.valor);
    EXPECT_TRUE(achada == Variant(chave)) << achada.AsString();
    Variant lida = RetornaValorCampo("VELOR.CLAUSULA_IN", c.coluna, "CHAVE", "", Variant(chave));
    // The number kinds are read back as Double and UString as String. The value still compares
    // equal to the original.
    EXPECT_EQ(lida.Type(), c.lido);
    EXPECT_TRUE(lida == c.valor) << lida.AsString();
  }
}

TEST_F(UVelor, InsereClausulaInStatement) {
  Captura cap;
  // Key and value both travel as parameters, and just the column name is written into the text.
  // The value keeps its decimal point whatever the workstation's format.
  InsereClausulaIn(10, Variant(1234.5));
  ASSERT_EQ(cap.eventos.size(), 1u);
  EXPECT_EQ(cap.eventos[0].systemText,
            "INSERT INTO VELOR.CLAUSULA_IN ( CHAVE , \r\nNUMERO ) \r\nVALUES ( :CHAVE , :DADOS )\r\n");
  ASSERT_EQ(cap.eventos[0].params.size(), 2u);
  EXPECT_EQ(cap.eventos[0].params[0].wire, "10");
  EXPECT_EQ(cap.eventos[0].params[1].wire, "1234.5");
}

// The accepted kinds are a fixed list, not whatever could be converted: Int64, Word and Boolean
// are refused although they hold plain numbers, as are null and empty values.
TEST_F(UVelor, InsereClausulaInRefusesOtherKindsBeforeWriting) {
  struct Caso {
    const char* nome;
    Variant valor;
  } casos[] = {
      {"Boolean", Variant(true)},
      {"Int64", Variant(int64_t{5})},
      {"UInt64", Variant::FromUInt64(5)},
      {"ShortInt", Variant::FromShortInt(5)},
      {"Word", Variant::FromWord(5)},
      {"LongWord", Variant::FromLongWord(5)},
      {"OleStr", Variant::FromOleStr("x")},
      {"Null", Variant::Null()},
      {"Empty", Variant()},
      {"Array", Variant::FromArray({Variant(1), Variant(2)})},
      {"Blob", Variant::FromBlob("xy")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Captura cap;
    EXPECT_EQ(MensagemDe([&] { InsereClausulaIn(200, c.valor); }), "Tipo de dado inválido!");
    // The kind is checked before anything is sent, so a refusal leaves no statement behind.
    EXPECT_TRUE(cap.eventos.empty());
  }
  EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM velor.clausula_in WHERE chave = 200"), "0");
}

TEST_F(UVelor, LimpaClausulaInClearsOnlyItsKey) {
  // Zero is a key like any other, and one key may hold several values. Clearing it removes both
  // rows with one statement and leaves key 10 alone.
  InsereClausulaIn(0, Variant(1));
  InsereClausulaIn(0, Variant(2));
  InsereClausulaIn(10, Variant(3));
  Captura cap;
  LimpaClausulaIn(0);
  ASSERT_EQ(cap.eventos.size(), 1u);
  EXPECT_EQ(cap.eventos[0].systemText, "DELETE VELOR.CLAUSULA_IN WHERE CHAVE = :Chave\r\n");
  EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM velor.clausula_in WHERE chave = 0"), "0");
  EXPECT_EQ(Scalar(conn, "SELECT count(*) FROM velor.clausula_in WHERE chave = 10"), "1");
}

// ---------------------------------------------------------------------------------------------
// Session parameters
// ---------------------------------------------------------------------------------------------

TEST_F(UVelor, RetornaParametrosBDE) {
  // The rows are inserted out of n_value order to show that the order comes from that column. The
  // last three lack the prefix in capitals at the start of the name, so they must be neither
  // returned nor deleted.
  Exec(conn,
       "INSERT INTO velor.velor_session (name, n_value, c_value) VALUES "
       "('*BDE*USER NAME', 2, 'app'), ('*BDE*LANGUAGE', 1, '2'), ('*BDE*DEFAULT *BDE*COMPANY', 3, '5'), "
       "('*BDE*MISTO*bde*', 4, 'y'), ('*BDE*VAZIO', 5, NULL), "
       "('OUTRO', 0, 'fica'), ('*bde*minusculo', 6, 'fica'), ('x*BDE*meio', 7, 'fica')");
  // Every *BDE* in capitals is taken out of the name, not just the first: "*BDE*DEFAULT
  // *BDE*COMPANY" becomes "DEFAULT COMPANY". The small-letter one stays, and a null value leaves
  // nothing after the equals sign.
  EXPECT_EQ(RetornaParametrosBDE(), "LANGUAGE=2\r\nUSER NAME=app\r\nDEFAULT COMPANY=5\r\nMISTO*bde*=y\r\nVAZIO=\r\n");
  // Reading uses the parameters up: the rows returned are deleted and can be fetched once.
  EXPECT_EQ(Scalar(conn, "SELECT string_agg(name, ',' ORDER BY name) FROM velor.velor_session"),
            "*bde*minusculo,OUTRO,x*BDE*meio");

  Captura cap;
  // With nothing left the result is empty, yet both the select and the delete are still sent.
  EXPECT_EQ(RetornaParametrosBDE(), "");
  ASSERT_EQ(cap.eventos.size(), 2u);
  EXPECT_EQ(cap.eventos[0].systemText,
            "select * from velor.velor_session where name like '*BDE*%' order by n_value\r\n");
  EXPECT_EQ(cap.eventos[1].systemText, "delete velor.velor_session where name like '*BDE*%'\r\n");
}

// ---------------------------------------------------------------------------------------------
// Text replacement and criteria fragments
// ---------------------------------------------------------------------------------------------

TEST(UVelorTexto, SubstituiTexto) {
  // The search runs from left to right without overlaps and does not look again at what it has put
  // in, so "aaa" with "aa" for "b" gives "ba", and "a" for "aa" comes to an end. Case matters, and
  // an empty search text changes nothing.
  struct Caso {
    const char *texto, *antigo, *novo, *esperado;
  } casos[] = {
      {"aaa", "aa", "b", "ba"},
      {"aaa", "a", "aa", "aaaaaa"},
      {"abc", "", "x", "abc"},
      {"Abc abc", "abc", "X", "Abc X"},
      {"", "a", "b", ""},
      {"a.b.c", ".", "", "abc"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto + std::string("/") + c.antigo);
    EXPECT_EQ(SubstituiTexto(c.texto, c.antigo, c.novo), c.esperado);
  }
}

// A match may not span two lines: the A that ends the first and the B that starts the second stay
// as they are. Within a line each occurrence is replaced.
TEST(UVelorTexto, SubstituiTextoSQLWorksLineByLine) {
  data::Query q;
  q.SQL().Add("SELECT A");
  q.SQL().Add("B FROM T WHERE X = 'AB'");
  q.SQL().Add("AB AB");
  SubstituiTextoSQL(q, "AB", "Z");
  EXPECT_EQ(q.SQL().Text(), "SELECT A\r\nB FROM T WHERE X = 'Z'\r\nZ Z\r\n");
}

TEST(UVelorTexto, AtivaCriteriosSQL) {
  struct Caso {
    const char* nome;
    std::string texto;
    // Names are matched whole. CRITERIO-1 must not touch CRITERIO-10, and the closing marker of A
    // also ends the one of XA, so a fragment has to be found from its opening.
    std::vector<std::string> nomes;
    bool ativa;
    std::string esperado;
  } casos[] = {
      {"off",
       "SELECT * FROM T WHERE 1=1 /*CRITERIO-00(I)*/ AND T.X = :X AND T.H = '10:30' /*CRITERIO-00(F)*/\r\n",
       {"CRITERIO-00"},
       false,
       "SELECT * FROM T WHERE 1=1 /*CRITERIO-00(R) AND T.X = ::X AND T.H = '10::30' CRITERIO-00(R)*/\r\n"},
      {"on",
       "SELECT * FROM T WHERE 1=1 /*CRITERIO-00(R) AND T.X = ::X AND T.H = '10::30' CRITERIO-00(R)*/\r\n",
       {"CRITERIO-00"},
       true,
       "SELECT * FROM T WHERE 1=1 /*CRITERIO-00(I)*/ AND T.X = :X AND T.H = '10:30' /*CRITERIO-00(F)*/\r\n"},
      {"two fragments of one name over several lines",
       "SELECT * FROM T\r\nWHERE 1=1\r\n/*CRITERIO-A(I)*/\r\nAND T.A = :A\r\n/*CRITERIO-A(F)*/\r\nAND T.B = :B\r\n"
       "/*CRITERIO-A(I)*/ AND T.C = :C /*CRITERIO-A(F)*/\r\n",
       {"CRITERIO-A"},
       false,
       "SELECT * FROM T\r\nWHERE 1=1\r\n/*CRITERIO-A(R)\r\nAND T.A = ::A\r\nCRITERIO-A(R)*/\r\nAND T.B = :B\r\n"
       "/*CRITERIO-A(R) AND T.C = ::C CRITERIO-A(R)*/\r\n"},
      {"several names",
       "WHERE /*CRITERIO-A(I)*/ A = :A /*CRITERIO-A(F)*/ /*CRITERIO-B(I)*/ B = :B /*CRITERIO-B(F)*/\r\n",
       {"CRITERIO-B", "CRITERIO-A"},
       false,
       "WHERE /*CRITERIO-A(R) A = ::A CRITERIO-A(R)*/ /*CRITERIO-B(R) B = ::B CRITERIO-B(R)*/\r\n"},
      {"markers absent",
       "WHERE /*CRITERIO-A(I)*/ A = :A /*CRITERIO-A(F)*/\r\n",
       {"CRITERIO-09"},
       false,
       "WHERE /*CRITERIO-A(I)*/ A = :A /*CRITERIO-A(F)*/\r\n"},
      {"already on",
       "WHERE /*CRITERIO-A(I)*/ A = :A /*CRITERIO-A(F)*/\r\n",
       {"CRITERIO-A"},
       true,
       "WHERE /*CRITERIO-A(I)*/ A = :A /*CRITERIO-A(F)*/\r\n"},
      {"already off",
       "WHERE /*CRITERIO-A(R) A = ::A CRITERIO-A(R)*/\r\n",
       {"CRITERIO-A"},
       false,
       "WHERE /*CRITERIO-A(R) A = ::A CRITERIO-A(R)*/\r\n"},
      {"a name that begins another",
       "WHERE /*CRITERIO-1(I)*/ A = :A /*CRITERIO-1(F)*/ /*CRITERIO-10(I)*/ B = :B /*CRITERIO-10(F)*/\r\n",
       {"CRITERIO-1"},
       false,
       "WHERE /*CRITERIO-1(R) A = ::A CRITERIO-1(R)*/ /*CRITERIO-10(I)*/ B = :B /*CRITERIO-10(F)*/\r\n"},
      {"a name that ends another",
       "WHERE /*XA(R) X = ::X XA(R)*/ AND /*A(R) Y = ::Y A(R)*/\r\n",
       {"A"},
       true,
       "WHERE /*XA(R) X = ::X XA(R)*/ AND /*A(I)*/ Y = :Y /*A(F)*/\r\n"},
      {"opening without closing",
       "WHERE /*CRITERIO-A(I)*/ A = :A\r\n",
       {"CRITERIO-A"},
       false,
       "WHERE /*CRITERIO-A(I)*/ A = :A\r\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    data::Query q;
    // The text is held as lines and read back with a line break after each, which is why the
    // expected texts end in one.
    q.SQL().SetText(c.texto);
    AtivaCriteriosSQL(q, c.nomes, c.ativa);
    EXPECT_EQ(q.SQL().Text(), c.esperado);
  }
}

TEST(UVelorTexto, AtivaCriteriosSQLOffThenOnGivesTheTextBack) {
  // The literal has both a double and a single colon. If each is doubled, 'a::b:c' becomes
  // 'a::::b::c', and halving the pairs restores it, so the two can be told apart on the way back.
  const std::string texto =
      "SELECT * FROM T\r\nWHERE 1=1\r\n"
      "/*CRITERIO-00(I)*/ AND T.D >= CAST(:D AS DATE) AND T.S = 'a::b:c' /*CRITERIO-00(F)*/\r\n"
      "AND T.E = :E\r\n"
      "/*CRITERIO-00(I)*/\r\nAND T.F = :F\r\n/*CRITERIO-00(F)*/\r\n"
      "/*CRITERIO-U2(I)*/ AND T.U = :U /*CRITERIO-U2(F)*/\r\n";
  data::Query q;
  q.SQL().SetText(texto);
  AtivaCriteriosSQL(q, {"CRITERIO-00", "CRITERIO-U2"}, false);
  // Without this check the test would also pass if neither call did anything.
  EXPECT_NE(q.SQL().Text(), texto);
  AtivaCriteriosSQL(q, {"CRITERIO-00", "CRITERIO-U2"}, true);
  EXPECT_EQ(q.SQL().Text(), texto);
}

TEST_F(UVelor, AtivaCriteriosSQLBindsOnlyTheActiveFragments) {
  InsereEmpresa(60, "Sessenta");
  data::Query q;
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("SELECT CODIGO_EMPRESA FROM VELOR_FIS.EMPRESA WHERE 1=1");
  q.SQL().Add("/*CRITERIO-A(I)*/ AND CODIGO_EMPRESA = :A /*CRITERIO-A(F)*/");
  q.SQL().Add("/*CRITERIO-B(I)*/ AND RAZAO_SOCIAL = :B /*CRITERIO-B(F)*/");

  AtivaCriteriosSQL(q, {"CRITERIO-B"}, false);
  // The parameter of the fragment switched off must be gone from the list. If it stayed, opening
  // would need a value for B, which the statement no longer uses.
  ASSERT_EQ(q.ParamCount(), 1);
  q.ParamByName("A").SetAsInteger(60);
  {
    // The inner block ends the capture before the query is opened again with both parameters.
    Captura cap;
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    ASSERT_EQ(cap.eventos.size(), 1u);
    ASSERT_EQ(cap.eventos[0].params.size(), 1u);
    EXPECT_EQ(cap.eventos[0].params[0].name, "A");
  }

  AtivaCriteriosSQL(q, {"CRITERIO-B"}, true);
  // Changing the text closes the open query and rebuilds its parameters, so B is back and can be
  // set.
  EXPECT_FALSE(q.Active());
  ASSERT_EQ(q.ParamCount(), 2);
  q.ParamByName("A").SetAsInteger(60);
  // A name that does not match gives no row and the right one gives it back, which proves that the
  // restored condition takes part in the search.
  q.ParamByName("B").SetAsString("Outra");
  q.Open();
  EXPECT_EQ(q.RecordCount(), 0);
  q.Close();
  q.ParamByName("B").SetAsString("Sessenta");
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// Unsaved changes and ad-hoc queries
// ---------------------------------------------------------------------------------------------

TEST_F(UVelor, DadosAlterados) {
  InsereEmpresa(50, "Cinquenta");
  data::Query q;
  q.SetDatabaseName("Data_Base");
  // The cast to TEXT yields a memo field, the kind that the cases below expect to be judged by its
  // modified mark.
  q.SQL().Add("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, CAST('nota' AS TEXT) NOTA FROM VELOR_FIS.EMPRESA");
  q.SQL().Add("WHERE CODIGO_EMPRESA = :C");
  // Edits are held in the query, so the cases never change the stored row.
  q.SetCachedUpdates(true);

  // A null pointer, a closed query and an open one without rows all count as having no changes.
  EXPECT_FALSE(DadosAlterados(nullptr));
  EXPECT_FALSE(DadosAlterados(&q)) << "closed";
  q.ParamByName("C").SetAsInteger(59);
  q.Open();
  EXPECT_FALSE(DadosAlterados(&q)) << "empty";
  q.Close();
  q.ParamByName("C").SetAsInteger(50);
  q.Open();
  // If the column were read as ordinary text, the memo cases would be testing the wrong path.
  ASSERT_EQ(q.FieldByName("NOTA").DataType(), data::FieldType::Memo);

  struct Caso {
    const char* nome;
    // Brings the query into the state to be judged. It starts from browse with the stored values,
    // which the Cancel at the end of each round restores.
    std::function<void()> prepara;
    bool alterado;
  } casos[] = {
      {"browse", [] {}, false},
      {"edit, nothing changed", [&] { q.Edit(); }, false},
      {"edit, a field changed",
       [&] {
         q.Edit();
         q.FieldByName("RAZAO_SOCIAL").SetAsString("Outra");
       },
       true},
      {"edit, changed and changed back",
       [&] {
         // Values are compared with the stored ones, not merely marked as written, so a change
         // that is taken back is no change.
         q.Edit();
         q.FieldByName("RAZAO_SOCIAL").SetAsString("Outra");
         q.FieldByName("RAZAO_SOCIAL").SetAsString("Cinquenta");
       },
       false},
      {"edit, the same number written again",
       [&] {
         q.Edit();
         // The same number given as a double still counts as equal.
         q.FieldByName("CODIGO_EMPRESA").SetValue(Variant(50.0));
       },
       false},
      {"edit, a memo marked modified",
       [&] {
         // For a memo the mark decides, even though its text is the same.
         q.Edit();
         q.FieldByName("NOTA").SetModified(true);
       },
       true},
      {"insert, every field null", [&] { q.Insert(); }, false},
      {"insert, a field set",
       [&] {
         // On a new row there are no stored values to compare with, so one field that is not null
         // is enough.
         q.Insert();
         q.FieldByName("CODIGO_EMPRESA").SetAsInteger(51);
       },
       true},
      {"insert, a memo marked modified",
       [&] {
         q.Insert();
         q.FieldByName("NOTA").SetModified(true);
       },
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.prepara();
    EXPECT_EQ(DadosAlterados(&q), c.alterado);
    // Also run after the cases that changed nothing, so an edit or insert left open cannot leak
    // into the next one.
    q.Cancel();
  }
}

TEST_F(UVelor, AbreQuery) {
  InsereEmpresa(85, "Oitenta e cinco");
  std::unique_ptr<data::Query> q;
  // The query is created into the caller's pointer, and the returned address is the same object.
  // Ownership stays with q, so the returned pointer must not be deleted or used after q is gone.
  data::Query* aberta = AbreQuery(q, "SELECT RAZAO_SOCIAL FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = 85");
  ASSERT_EQ(aberta, q.get());
  EXPECT_TRUE(q->Active());
  // With no owner there is no second object that would free the query.
  EXPECT_EQ(q->Owner(), nullptr);
  EXPECT_EQ(q->Database(), db_.get());
  EXPECT_EQ(q->FieldByName("RAZAO_SOCIAL").AsString(), "Oitenta e cinco");

  // An error on opening reaches the caller, but q still holds a query, closed, which can be used
  // or released.
  EXPECT_THROW(AbreQuery(q, "SELECT COLUNA_INEXISTENTE FROM VELOR_FIS.EMPRESA"), rtl::EDBEngineError);
  ASSERT_NE(q, nullptr);
  EXPECT_FALSE(q->Active());
  // Releases the query explicitly, since TearDown expects the database to have no data set left.
  q.reset();
}

}  // namespace
