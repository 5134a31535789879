// Updates applied inside a transaction that later rolls back: they are pending again, so the retry
// writes them; inside the transaction that applied them, a second apply writes nothing twice.

#include "platform/data/RecordSave.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataFixture.h"

namespace {

class AppliedUpdates : public datatest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Exec("CREATE TEMP TABLE au (id int primary key, name varchar(20), content bytea)");
    upd = std::make_unique<data::UpdateSQL>(nullptr);
    upd->ModifySQL().SetText("update au set name = :NAME where id = :OLD_ID");
    upd->InsertSQL().SetText("insert into au (id, name) values (:ID, :NAME)");
    upd->DeleteSQL().SetText("delete from au where id = :OLD_ID");
    q = NewQuery("select id, name from au order by id");
    q->SetCachedUpdates(true);
    q->SetUpdateObject(upd.get());
    q->Open();
  }
  void TearDown() override {
    q.reset();
    upd.reset();
    DataTest::TearDown();
  }
  std::unique_ptr<data::UpdateSQL> upd;
  std::unique_ptr<data::Query> q;
};

// As an attachment list does: the row is applied on its post, then its content is written; the
// save applies again and commits.
TEST_F(AppliedUpdates, AnApplyAfterPostThenARollbackLeavesTheRowToWriteOnTheRetry) {
  bool falhaConteudo = true;
  q->AfterPost = [&](data::DataSet& ds) {
    ds.ApplyUpdates();
    auto c = NewQuery(falhaConteudo ? "update au set content = convert_to('x', 'UTF8') where id = :ID and 1 / 0 = 1"
                                    : "update au set content = convert_to('x', 'UTF8') where id = :ID");
    c->ParamByName("ID").SetValue(ds.FieldByName("ID").Value());
    c->ExecSQL();
  };
  q->Append();
  q->FieldByName("ID").SetAsInteger(1);
  q->FieldByName("NAME").SetAsString("a");
  EXPECT_THROW(data::SaveRecord(*q), rtl::Exception);
  EXPECT_EQ(Scalar("select count(*) from au"), "0") << "the failed save left nothing";
  EXPECT_TRUE(q->UpdatesPending()) << "the row waits to be written";
  falhaConteudo = false;
  data::SaveRecord(*q);  // the retry: applied once on its post, not again by the save
  EXPECT_EQ(Scalar("select id || ':' || name || ':' || encode(content, 'escape') from au"), "1:a:x");
  EXPECT_FALSE(q->UpdatesPending());
}

TEST_F(AppliedUpdates, OutsideATransactionEveryApplyWritesAsBefore) {
  q->Append();
  q->FieldByName("ID").SetAsInteger(2);
  q->FieldByName("NAME").SetAsString("b");
  q->Post();
  q->ApplyUpdates();
  EXPECT_EQ(Scalar("select count(*) from au"), "1");
  q->CommitUpdates();
  EXPECT_FALSE(q->UpdatesPending());
}

}  // namespace
