/*
 * Edits records through a query that caches its updates and compares what the cache holds with
 * what the server's table holds. The fixture opens the query on a small temporary table, with an
 * update object that supplies the SQL for the three kinds of change. Changes wait in the cache
 * until ApplyUpdates writes them, and they count as pending until CommitUpdates follows;
 * SaveRecord and DeleteRecord do both steps for the caller. Table() shows the server's side and
 * Cache() the query's side, but Cache() moves the cursor, so a test has to position it again
 * before it goes on.
 */
#include "platform/data/RecordSave.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataFixture.h"

namespace {

using data::UpdateStatus;

class CachedUpdates : public datatest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // A temporary table belongs to the session that creates it, so Exec and the query have to
    // share one connection. The primary key is what makes a changed ID collide in the
    // failing-apply test.
    Exec("CREATE TEMP TABLE cu (id int primary key, name varchar(20), amount numeric(15,2))");
    Exec("INSERT INTO cu VALUES (1, 'a', 10.00), (2, 'b', 20.00), (3, 'c', 30.00)");
    upd = std::make_unique<data::UpdateSQL>(nullptr);
    // The WHERE clause uses the old key and the SET list the new one, so an update still finds its
    // row when the ID itself was edited.
    upd->ModifySQL().SetText("update cu set id = :ID, name = :NAME, amount = :AMOUNT\nwhere id = :OLD_ID");
    upd->InsertSQL().SetText("insert into cu (id, name, amount) values (:ID, :NAME, :AMOUNT)");
    upd->DeleteSQL().SetText("delete from cu where id = :OLD_ID");
    q = NewQuery("select id, name, amount from cu order by id");
    q->SetCachedUpdates(true);
    q->SetUpdateObject(upd.get());
    q->Open();
  }
  void TearDown() override {
    // The query was given a plain pointer to the update object, so it goes first; both go before
    // the base fixture is torn down.
    q.reset();
    upd.reset();
    DataTest::TearDown();
  }
  std::string Table() { return Scalar("select string_agg(id || ':' || coalesce(name, '-') || ':' || amount, ' ' order by id) from cu"); }
  // Walks the records from the first to Eof and leaves the cursor at the end. Deleted records
  // don't appear in the walk, so after MakeChanges it gives 1:A 3:c 4:d.
  std::string Cache() {
    std::string out;
    q->First();
    while (!q->Eof()) {
      out += (out.empty() ? "" : " ") + q->FieldByName("ID").AsString() + ":" + q->FieldByName("NAME").AsString();
      q->Next();
    }
    return out;
  }
  // Modify 1 (name and amount), delete 2, append 4.
  void MakeChanges() {
    q->First();
    q->Edit();
    q->FieldByName("NAME").SetAsString("A");
    // The raw value counts ten-thousandths: 123456 is 12.3456, which the numeric(15,2) column
    // rounds to 12.35.
    q->FieldByName("AMOUNT").SetAsCurrency(rtl::Currency::FromRaw(123456));
    q->Post();
    q->Next();
    q->Delete();
    q->Append();
    q->FieldByName("ID").SetAsInteger(4);
    q->FieldByName("NAME").SetAsString("d");
    q->FieldByName("AMOUNT").SetAsString("40,5");
    q->Post();
  }

  std::unique_ptr<data::UpdateSQL> upd;
  std::unique_ptr<data::Query> q;
};

TEST_F(CachedUpdates, ApplyWritesThePendingRecordsAndCommitClearsTheMarkers) {
  MakeChanges();
  EXPECT_EQ(Table(), "1:a:10.00 2:b:20.00 3:c:30.00") << "nothing written before the apply";
  EXPECT_TRUE(q->UpdatesPending());
  EXPECT_EQ(q->RecordCount(), 3);
  q->First();
  EXPECT_EQ(q->UpdateStatus(), UpdateStatus::Modified);
  EXPECT_EQ(q->FieldByName("NAME").OldValue().AsString(), "a");
  q->Last();
  EXPECT_EQ(q->UpdateStatus(), UpdateStatus::Inserted);

  q->ApplyUpdates();
  EXPECT_EQ(Table(), "1:A:12.35 3:c:30.00 4:d:40.50");
  EXPECT_TRUE(q->UpdatesPending()) << "applied, not yet committed to the cache";
  q->CommitUpdates();
  EXPECT_FALSE(q->UpdatesPending());
  q->First();
  EXPECT_EQ(q->UpdateStatus(), UpdateStatus::Unmodified);
  // Committing turns the written value into the old value, so the starting point for the next
  // change is A.
  EXPECT_EQ(q->FieldByName("NAME").OldValue().AsString(), "A");
  EXPECT_EQ(Cache(), "1:A 3:c 4:d");
}

TEST_F(CachedUpdates, AFailingApplyLeavesTheCacheIntactAndWritesNothing) {
  MakeChanges();
  q->Last();
  q->Edit();
  q->FieldByName("ID").SetAsInteger(3);  // the insert now collides with row 3
  q->Post();
  // The insert is applied last, so the modify and the delete have already run when the key
  // collides. ApplyUpdates opens and rolls back its own transaction, which is why none is left
  // open afterwards.
  EXPECT_THROW(q->ApplyUpdates(), rtl::EDBEngineError);
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(Table(), "1:a:10.00 2:b:20.00 3:c:30.00") << "the modify and delete before the failure were rolled back";
  EXPECT_TRUE(q->UpdatesPending());
  EXPECT_EQ(Cache(), "1:A 3:c 3:d");

  // Cache() left the cursor at the end, so go back to the inserted record. With a free key, the
  // same three pending changes are sent again.
  q->Last();
  q->Edit();
  q->FieldByName("ID").SetAsInteger(5);
  q->Post();
  q->ApplyUpdates();
  q->CommitUpdates();
  EXPECT_EQ(Table(), "1:A:12.35 3:c:30.00 5:d:40.50");
}

TEST_F(CachedUpdates, AWriteThatFindsNoRowFails) {
  q->First();
  q->Edit();
  q->FieldByName("NAME").SetAsString("gone");
  q->Post();
  Exec("delete from cu where id = 1");
  // An update that matches no row is no error to PostgreSQL, so the data layer has to notice the
  // missing row itself. The change stays pending.
  EXPECT_THROW(q->ApplyUpdates(), rtl::EDatabaseError);
  EXPECT_TRUE(q->UpdatesPending());
}

TEST_F(CachedUpdates, RevertRecordUndoesOneAndCancelUpdatesUndoesAll) {
  MakeChanges();
  q->First();
  q->RevertRecord();
  EXPECT_EQ(q->UpdateStatus(), UpdateStatus::Unmodified);
  EXPECT_EQ(q->FieldByName("NAME").AsString(), "a");
  EXPECT_EQ(q->FieldByName("AMOUNT").AsCurrency().Raw(), 100000);
  EXPECT_TRUE(q->UpdatesPending()) << "the delete and the insert are still pending";
  EXPECT_EQ(Cache(), "1:a 3:c 4:d");

  q->Last();
  q->RevertRecord();  // an inserted record goes away
  EXPECT_EQ(Cache(), "1:a 3:c");

  q->First();
  q->Edit();
  q->FieldByName("NAME").SetAsString("being typed");
  q->CancelUpdates();
  EXPECT_EQ(q->State(), data::DataSetState::Browse);
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_EQ(Cache(), "1:a 2:b 3:c");
  q->ApplyUpdates();
  EXPECT_EQ(Table(), "1:a:10.00 2:b:20.00 3:c:30.00");
}

TEST_F(CachedUpdates, OnUpdateRecordTakesOverTheApply) {
  MakeChanges();
  std::vector<std::string> seen;
  q->OnUpdateRecord = [&](data::DataSet& ds, data::UpdateKind kind, data::UpdateAction& action) {
    // The array is indexed by the enum's value, so its order has to match UpdateKind: 0 modify, 1
    // insert, 2 delete.
    const char* names[] = {"modify", "insert", "delete"};
    seen.push_back(std::string(names[static_cast<int>(kind)]) + " " + ds.FieldByName("ID").AsString() + " " +
                   ds.FieldByName("NAME").OldValue().AsString());
    // Applied tells ApplyUpdates that the handler has dealt with the record, so the update
    // object's SQL isn't run and the table stays unchanged.
    action = data::UpdateAction::Applied;
  };
  q->ApplyUpdates();
  EXPECT_EQ(seen, (std::vector<std::string>{"modify 1 a", "delete 2 b", "insert 4 "}));
  EXPECT_EQ(Table(), "1:a:10.00 2:b:20.00 3:c:30.00");
  q->OnUpdateRecord = [](data::DataSet&, data::UpdateKind, data::UpdateAction&) {};
  EXPECT_THROW(q->ApplyUpdates(), rtl::EDatabaseError) << "a handler that leaves Fail fails the apply";
}

TEST_F(CachedUpdates, SaveRecordCommitsOrLeavesTheRecordInEditWithTheUserValues) {
  q->Append();
  q->FieldByName("ID").SetAsInteger(7);
  q->FieldByName("NAME").SetAsString("typed");
  std::vector<bool> hook;
  // The hook runs after the record is applied and before the transaction commits. An exception
  // from it undoes the write, and the record goes back to the edit state so that it can be
  // corrected and saved again.
  EXPECT_THROW(data::SaveRecord(*q,
                                [&](bool deleting) {
                                  hook.push_back(deleting);
                                  EXPECT_EQ(Scalar("select count(*) from cu where id = 7"), "1") << "applied before the hook";
                                  throw rtl::EDatabaseError("refused by the window");
                                }),
               rtl::EDatabaseError);
  EXPECT_EQ(hook, std::vector<bool>{false});
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(Scalar("select count(*) from cu where id = 7"), "0");
  EXPECT_EQ(q->State(), data::DataSetState::Edit);
  EXPECT_EQ(q->FieldByName("NAME").AsString(), "typed");
  EXPECT_TRUE(q->UpdatesPending());

  data::SaveRecord(*q, [&](bool deleting) { hook.push_back(deleting); });
  EXPECT_EQ(q->State(), data::DataSetState::Browse);
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_EQ(Scalar("select name from cu where id = 7"), "typed");

  // A delete the database refuses leaves the record in the list.
  Exec("CREATE TEMP TABLE cu_child (id int references cu(id))");
  Exec("INSERT INTO cu_child VALUES (7)");
  ASSERT_TRUE(q->Locate("ID", rtl::Variant(7)));
  // The refused delete is taken back in the cache as well: record 7 can be found again, nothing is
  // pending and the count stays at 3 + 1 = 4.
  EXPECT_THROW(data::DeleteRecord(*q), rtl::EDBEngineError);
  EXPECT_TRUE(q->Locate("ID", rtl::Variant(7)));
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_EQ(q->RecordCount(), 4);
  Exec("DELETE FROM cu_child");
  data::DeleteRecord(*q, [&](bool deleting) { hook.push_back(deleting); });  // now it goes
  // One entry comes from the refused save, one from the repeated save, and true from the delete;
  // the refused delete was called without a hook.
  EXPECT_EQ(hook, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Scalar("select count(*) from cu"), "3");
}

// ---- one delete taken back, one record refreshed: the other pending changes stay as they were

void Rename(data::Query& q, int id, const char* name) {
  ASSERT_TRUE(q.Locate("ID", rtl::Variant(id)));
  q.Edit();
  q.FieldByName("NAME").SetAsString(name);
  q.Post();
}

TEST_F(CachedUpdates, RevertDeleteTakesBackOnlyThatDelete) {
  struct Case {
    const char* what;
    bool modifiedBefore;  // the deleted record held a change of its own
    const char* cacheAfter;
    UpdateStatus statusAfter;
    const char* tableAfterApply;
  };
  const Case cases[] = {
      {"unchanged record", false, "1:x 2:b 3:c", UpdateStatus::Unmodified, "1:x:10.00 2:b:20.00 3:c:30.00"},
      {"record changed before", true, "1:x 2:y 3:c", UpdateStatus::Modified, "1:x:10.00 2:y:20.00 3:c:30.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases start from the same names: chr(97) is a, chr(98) is b, chr(99) is c. Reopening
    // makes the query read them.
    Exec("UPDATE cu SET name = chr(96 + id)");
    q->Close();
    q->Open();
    Rename(*q, 1, "x");
    if (c.modifiedBefore) Rename(*q, 2, "y");
    ASSERT_TRUE(q->Locate("ID", rtl::Variant(2)));
    // Take the bookmark before the delete, while the record is still the current one; RevertDelete
    // needs it to tell which delete to undo.
    const data::Bookmark bm = q->GetBookmark();
    q->Delete();
    EXPECT_EQ(Cache(), "1:x 3:c");
    EXPECT_TRUE(q->RevertDelete(bm));
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 2);
    EXPECT_EQ(q->UpdateStatus(), c.statusAfter);
    EXPECT_EQ(Cache(), c.cacheAfter);
    EXPECT_FALSE(q->RevertDelete(bm)) << "no delete left to take back";
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(Table(), c.tableAfterApply);
  }
}

TEST_F(CachedUpdates, RefreshRecordReplacesTheValuesAndLeavesNothingPending) {
  Rename(*q, 3, "pending");  // another record's change stays pending, unwritten
  ASSERT_TRUE(q->Locate("ID", rtl::Variant(1)));
  Exec("UPDATE cu SET name = 'server', amount = 12345678901.23 WHERE id = 1");
  auto fresh = NewQuery("select id, name, amount from cu where id = 1");
  fresh->Open();
  q->RefreshRecord(*fresh);
  EXPECT_EQ(q->FieldByName("NAME").AsString(), "server");
  EXPECT_EQ(q->FieldByName("AMOUNT").AsString(), fresh->FieldByName("AMOUNT").AsString());
  EXPECT_EQ(q->UpdateStatus(), UpdateStatus::Unmodified);
  ASSERT_TRUE(q->Locate("ID", rtl::Variant(3)));
  EXPECT_EQ(q->UpdateStatus(), UpdateStatus::Modified);
  EXPECT_EQ(Table(), "1:server:12345678901.23 2:b:20.00 3:c:30.00");
  q->ApplyUpdates();  // only the other record's change is written
  q->CommitUpdates();
  EXPECT_EQ(Table(), "1:server:12345678901.23 2:b:20.00 3:pending:30.00");
}

TEST_F(CachedUpdates, RefreshRecordRefusesARecordWithUnsavedChanges) {
  auto fresh = NewQuery("select id, name, amount from cu where id = 1");
  fresh->Open();
  // The first refusal is for a posted change that isn't applied yet, the second for an edit still
  // being typed. Either would be lost if the fresh values replaced it.
  Rename(*q, 1, "mine");
  EXPECT_THROW(q->RefreshRecord(*fresh), rtl::EDatabaseError);
  EXPECT_EQ(q->FieldByName("NAME").AsString(), "mine");
  q->Edit();
  q->FieldByName("NAME").SetAsString("typing");
  EXPECT_THROW(q->RefreshRecord(*fresh), rtl::EDatabaseError);
  EXPECT_EQ(q->FieldByName("NAME").AsString(), "typing");
}

}  // namespace

namespace {

// The server goes away inside the commit hook: the save must not pass for done.
TEST_F(CachedUpdates, ASaveThatLosesItsConnectionRaisesAndKeepsTheEdits) {
  MakeChanges();
  PGconn* other = Db().Connect();
  const std::string pid = std::to_string(PQbackendPID(conn));
  try {
    data::SaveRecord(*q, [&](bool) {
      // The second argument waits up to 5000 ms for the backend to be gone, so that the query
      // below meets a dead connection.
      testsupport::Exec(other, "SELECT pg_terminate_backend(" + pid + ", 5000)");
      try {  // a hook that swallows its own failure; libpq now knows the connection is gone
        NewQuery("select 1 from dual")->Open();
      } catch (const rtl::EDatabaseError&) {
      }
    });
    FAIL() << "the save reported success";
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_EQ(e.Message().rfind("A conexão com o banco de dados foi perdida", 0), 0u) << e.Message();
  }
  PQfinish(other);
  EXPECT_TRUE(q->UpdatesPending()) << "the edits wait to be saved again";
  // The records live in the query, so they can be read without the server. Table() is no use here:
  // the temporary table went away with its session.
  EXPECT_EQ(Cache(), "1:A 3:c 4:d");
}

}  // namespace
