/*
 * Checks how a database object is bound to a connection that its host owns, how it opens one of
 * its own, and what it lets out in errors and observer events. The fixture starts out bound, so a
 * test unbinds it before it sets another handle or new parameters. Unbinding or freeing the object
 * closes its datasets but leaves the host's connection open.
 */
#include <cstdlib>

#include "platform/data/StatementObserver.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataFixture.h"

namespace {

using datatest::DataTest;

class DatabaseBinding : public DataTest {};

TEST_F(DatabaseBinding, BoundHandleCountsAsConnectedAndNeverClosesTheHostConnection) {
  int afterConnect = 0;
  db->SetHandle(nullptr);
  db->AfterConnect = [&](data::Database&) { ++afterConnect; };
  db->SetHandle(&handle);
  EXPECT_TRUE(db->Connected());
  EXPECT_EQ(db->Handle(), &handle);
  EXPECT_EQ(afterConnect, 0) << "binding the host's handle runs no after-connect step";

  auto q = NewQuery("select 1 one from dual");
  q->Open();
  EXPECT_EQ(db->DataSetCount(), 1);
  db->SetHandle(nullptr);
  EXPECT_FALSE(db->Connected());
  EXPECT_FALSE(q->Active()) << "unbinding closes the datasets";
  EXPECT_EQ(db->DataSetCount(), 0);
  EXPECT_EQ(PQstatus(conn), CONNECTION_OK);
  EXPECT_EQ(Scalar("select 2"), "2");

  db->SetHandle(&handle);
  q->Open();
  db.reset();  // freeing the database (LibExit) releases the binding only
  EXPECT_FALSE(q->Active());
  EXPECT_EQ(Scalar("select 3"), "3");
}

TEST_F(DatabaseBinding, RefusesAHandleOfAnotherSession) {
  db->SetHandle(nullptr);
  VelorHostDb other{"Other", conn};
  EXPECT_THROW(db->SetHandle(&other), rtl::EDatabaseError);
  EXPECT_FALSE(db->Connected());
  // The session name is compared without regard to case; Other is refused even though it carries
  // the same connection.
  VelorHostDb sameInOtherCase{"DEFAULT", conn};
  db->SetHandle(&sameInOtherCase);
  EXPECT_TRUE(db->Connected());
}

TEST_F(DatabaseBinding, ParamsAreReplacedOnlyWhileUnbound) {
  rtl::StringList params("LANGUAGE=3\nDEFAULT COMPANY=2");
  EXPECT_THROW(db->SetParams(params), rtl::EDatabaseError);
  db->SetHandle(nullptr);
  db->SetParams(params);
  EXPECT_EQ(db->Params().Value("LANGUAGE"), "3");
  EXPECT_EQ(db->Params().Count(), 2);
}

TEST_F(DatabaseBinding, QueriesResolveTheAliasWithoutRegardToCase) {
  for (const char* name : {"Data_Base", "data_base", "DATA_BASE", "Data_base"}) {
    auto q = NewQuery("select 1 one from dual");
    q->SetDatabaseName(name);
    q->Open();
    EXPECT_EQ(q->FieldByName("ONE").AsInteger(), 1) << name;
  }
  auto q = NewQuery("select 1 one from dual");
  q->SetDatabaseName("Other_Base");
  // An unknown name is noticed when the query opens, not when the name is set.
  EXPECT_THROW(q->Open(), rtl::EDatabaseError);
}

TEST_F(DatabaseBinding, OwnConnectionFromParamsRunsAfterConnect) {
  data::Database own(nullptr);
  own.SetDatabaseName("Own_Base");
  own.Params().Add("CONNINFO=" + Db().Conninfo());
  own.Params().Add("LANGUAGE=2");
  std::string seenUser;
  own.AfterConnect = [&](data::Database&) {
    // The query finds the database by its name while the event runs, so the object must be usable
    // before AfterConnect is called.
    data::Query q(nullptr);
    q.SetDatabaseName("own_base");
    q.SetSQL("select session_user u from dual");
    q.Open();
    seenUser = q.FieldByName("U").AsString();
  };
  own.Open();
  EXPECT_TRUE(own.Connected());
  EXPECT_EQ(seenUser, "velor_app");
  own.Close();
  EXPECT_FALSE(own.Connected());
}

TEST_F(DatabaseBinding, ConnectionErrorsNeverShowThePassword) {
  data::Database own(nullptr);
  own.SetDatabaseName("Own_Base");
  // The password also as the user name, so the server's own message would carry it.
  own.Params().Add("CONNINFO=" + testsupport::ServerConninfo() + " dbname=" + Db().Name());
  own.Params().Add("USER NAME=Pw7Secret");
  own.Params().Add("PASSWORD=Pw7Secret");
  try {
    own.Open();
    FAIL() << "a missing role must not connect";
  } catch (const rtl::EDBEngineError& e) {
    // Comparing in lower case also catches a password whose letter case was changed on the way
    // into the message.
    EXPECT_EQ(rtl::LowerCase(e.Message()).find("pw7secret"), std::string::npos) << e.Message();
    EXPECT_FALSE(e.Message().empty());
  }
}

TEST_F(DatabaseBinding, SetRolePasswordNeverReachesErrorsOrTheObserver) {
  std::vector<data::StatementEvent> seen;
  // The observer is set through a free function and refers to the local list, so the previous one
  // has to be put back before this test returns.
  auto previous = data::SetStatementObserver([&](const data::StatementEvent& e) { seen.push_back(e); });
  auto q = NewQuery("SET ROLE VELOR_USER IDENTIFIED BY WRONGPW4242");
  try {
    q->ExecSQL();
    // ADD_FAILURE lets the test go on, where FAIL would return and leave the observer in place.
    ADD_FAILURE() << "a wrong password must be refused";
  } catch (const rtl::EDBEngineError& e) {
    EXPECT_EQ(e.Message().find("WRONGPW4242"), std::string::npos) << e.Message();
    EXPECT_EQ(e.SqlState(), "28P01");
  }
  const char* env = std::getenv("VELOR_ROLE_PASSWORD");
  std::string right = env && *env ? env : "VELORTESTROLEPASSWORD12345678";
  q->SetSQL("SET ROLE VELOR_USER IDENTIFIED BY " + right);
  q->ExecSQL();
  data::SetStatementObserver(previous);
  EXPECT_EQ(Scalar("select current_user"), "velor_user");
  // Two events, because the refused statement is reported to the observer as well as the accepted
  // one.
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& e : seen) {
    EXPECT_EQ(e.systemText.find("WRONGPW4242"), std::string::npos);
    EXPECT_EQ(e.systemText.find(right), std::string::npos);
    for (const auto& pg : e.pgStatements) {
      EXPECT_EQ(pg.find("WRONGPW4242"), std::string::npos);
      EXPECT_EQ(pg.find(right), std::string::npos);
    }
  }
}

TEST_F(DatabaseBinding, CommitOfATransactionTheServerAbortedIsNoSuccess) {
  db->StartTransaction();
  EXPECT_TRUE(db->InTransaction());
  EXPECT_THROW(db->StartTransaction(), rtl::EDatabaseError);
  // The host's own statement fails on the shared connection and aborts the transaction.
  PQclear(PQexec(conn, "select 1/0"));
  // PostgreSQL answers COMMIT in an aborted transaction with a rollback and raises no error, so
  // Commit has to look at the outcome and throw. The transaction is over all the same, so the
  // Rollback below has nothing to end.
  EXPECT_THROW(db->Commit(), rtl::EDBEngineError);
  EXPECT_FALSE(db->InTransaction());
  EXPECT_THROW(db->Rollback(), rtl::EDatabaseError);
}

}  // namespace
