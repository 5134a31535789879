// A read the layer runs again and again is kept by the server for the session; it must answer as a
// fresh one would, also after its table changes under it or the session forgets what it kept.

#include <gtest/gtest.h>

#include "tests/platform/data/DataFixture.h"

namespace {

class KeptStatements : public datatest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Exec("CREATE TEMP TABLE kept_rows (id integer, nome varchar(20))");
    Exec("INSERT INTO kept_rows VALUES (1, 'um'), (2, 'dois'), (3, 'tres')");
  }

  // The rows' names in id order, read through the layer, and how many fields the read has.
  std::string Names(data::Query& q, int* fields = nullptr) {
    q.Close();
    q.Open();
    std::string out;
    for (q.First(); !q.Eof(); q.Next()) out += q.FieldByName("NOME").AsString() + ";";
    if (fields) *fields = q.FieldCount();
    return out;
  }
  // How many reads of the table the session keeps.
  std::string Kept() {
    return Scalar("SELECT count(*) FROM pg_prepared_statements WHERE statement ILIKE '%FROM kept_rows ORDER BY%'");
  }
};

TEST_F(KeptStatements, ARepeatedReadAnswersAsAFreshOneForEveryValue) {
  auto q = NewQuery("SELECT nome FROM kept_rows WHERE id >= :DESDE ORDER BY id");
  const struct {
    int desde;
    const char* names;
  } cases[] = {{1, "um;dois;tres;"}, {2, "dois;tres;"}, {3, "tres;"}, {4, ""}, {1, "um;dois;tres;"},
               {3, "tres;"},         {2, "dois;tres;"}, {9, ""},      {1, "um;dois;tres;"}};
  for (const auto& c : cases) {
    q->ParamByName("DESDE").SetAsInteger(c.desde);
    EXPECT_EQ(Names(*q), c.names) << "from id " << c.desde;
  }
}

TEST_F(KeptStatements, AReadKeepsWorkingWhenItsTableChangesOrTheSessionForgetsIt) {
  auto q = NewQuery("SELECT * FROM kept_rows ORDER BY id");
  int fields = 0;
  for (int i = 0; i < 8; ++i) ASSERT_EQ(Names(*q, &fields), "um;dois;tres;");
  EXPECT_EQ(fields, 2);
  EXPECT_EQ(Kept(), "1") << "the read is kept on the session";

  // A column more under "*": the read shows it, as a fresh read would.
  Exec("ALTER TABLE kept_rows ADD COLUMN valor integer DEFAULT 7");
  EXPECT_EQ(Names(*q, &fields), "um;dois;tres;");
  EXPECT_EQ(fields, 3);
  EXPECT_EQ(q->FieldByName("VALOR").AsInteger(), 7);

  // The host's code may drop every statement the session kept.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Names(*q), "um;dois;tres;");
  Exec("DEALLOCATE ALL");
  EXPECT_EQ(Names(*q), "um;dois;tres;");
  Exec("INSERT INTO kept_rows VALUES (4, 'quatro', 8)");
  EXPECT_EQ(Names(*q), "um;dois;tres;quatro;");
  EXPECT_EQ(Names(*q), "um;dois;tres;quatro;");
  EXPECT_EQ(Kept(), "1") << "kept again after the session forgot it";
}

TEST_F(KeptStatements, AFailingReadFailsEveryTimeWithTheServersWords) {
  auto q = NewQuery("SELECT nome FROM kept_rows WHERE id = 1 / :ZERO");
  q->ParamByName("ZERO").SetAsInteger(0);
  for (int i = 0; i < 4; ++i) {
    try {
      q->Close();
      q->Open();
      ADD_FAILURE() << "run " << i << " opened";
    } catch (const rtl::Exception& e) {
      EXPECT_NE(std::string(e.Message()).find("division by zero"), std::string::npos) << e.Message();
    }
  }
  q->ParamByName("ZERO").SetAsInteger(1);
  EXPECT_EQ(Names(*q), "um;");
}

}  // namespace
