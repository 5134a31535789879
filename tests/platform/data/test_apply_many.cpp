// Many cached changes of one kind applied together: the rows, their order and a failure's outcome
// are those of one statement per record (the records before the failing one written inside the
// caller's transaction, none without one, the cache kept for another try).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataFixture.h"

namespace {

constexpr int kRecords = 40;

class ApplyMany : public datatest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Exec("CREATE TEMP TABLE muitos (id int primary key, nome varchar(20), valor numeric(15,2))");
    upd = std::make_unique<data::UpdateSQL>(nullptr);
    upd->ModifySQL().SetText("UPDATE MUITOS SET NOME = :NOME, VALOR = :VALOR WHERE ID = :OLD_ID");
    upd->InsertSQL().SetText("INSERT INTO MUITOS (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
    upd->DeleteSQL().SetText("DELETE FROM MUITOS WHERE ID = :OLD_ID");
  }
  void TearDown() override {
    q.reset();
    upd.reset();
    DataTest::TearDown();
  }
  void Reset() {
    Exec("DELETE FROM muitos; INSERT INTO muitos SELECT g, 'n' || g, g FROM generate_series(1, 40) g");
    q = NewQuery("SELECT ID, NOME, VALOR FROM MUITOS ORDER BY ID");
    q->SetCachedUpdates(true);
    q->SetUpdateObject(upd.get());
    q->Open();
  }
  // Rows, sum of keys, sum of amounts, names written (on the layer's own connection: what its
  // transaction holds so far).
  std::string Table() {
    return Scalar("SELECT count(*) || ' ' || coalesce(sum(id), 0) || ' ' || coalesce(sum(valor), 0) || ' ' ||"
                  " coalesce(string_agg(nome, ',' ORDER BY id) FILTER (WHERE id > 100 OR nome LIKE 'x%'), '')"
                  " FROM muitos");
  }

  std::unique_ptr<data::UpdateSQL> upd;
  std::unique_ptr<data::Query> q;
};

enum class Change { Insert, Modify, Delete };

std::string Names(char prefix, int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += (i > 1 ? "," : "") + std::string(1, prefix) + std::to_string(i);
  return out;
}

TEST_F(ApplyMany, ManyChangesOfOneKindGiveWhatOneStatementPerRecordGives) {
  const struct {
    const char* name;
    Change change;
    int failing;             // the record whose statement fails (an insert's key is taken, a row to
                             // change or delete is gone); 0: none
    bool callerTransaction;  // applied inside a transaction the caller opened
    const char* sqlState;    // the failure's; "" for "Update failed"
    std::string stored;      // Table() after the apply
  } cases[] = {
      {"inserts", Change::Insert, 0, false, "", "80 5640 5540.50 " + Names('i', 40)},
      {"a taken key, in the caller's transaction", Change::Insert, 25, true, "23505",
       "64 3520 3420.50 " + Names('i', 24)},
      {"a taken key, alone", Change::Insert, 25, false, "23505", "40 820 820.00 "},
      {"modifications", Change::Modify, 0, false, "", "40 820 1640.00 " + Names('x', 40)},
      {"a row gone, in the caller's transaction", Change::Modify, 30, true, "", "39 790 1225.00 " + Names('x', 29)},
      {"a row gone, alone", Change::Modify, 30, false, "", "39 790 790.00 "},
      {"deletions", Change::Delete, 0, false, "", "0 0 0 "},
      {"a deleted row gone, in the caller's transaction", Change::Delete, 30, true, "", "10 355 355.00 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    for (int i = 1; i <= kRecords; ++i) {
      q->First();
      if (c.change == Change::Insert) {
        q->Append();
        q->FieldByName("ID").SetAsInteger(i == c.failing ? 2 : 100 + i);
        q->FieldByName("NOME").SetAsString("i" + std::to_string(i));
        q->FieldByName("VALOR").SetAsString(i == 1 ? "1,5" : std::to_string(100 + i));
        q->Post();
      } else if (c.change == Change::Delete) {
        q->Delete();
      } else {
        q->MoveBy(i - 1);
        q->Edit();
        q->FieldByName("NOME").SetAsString("x" + std::to_string(i));
        q->FieldByName("VALOR").SetAsString(std::to_string(2 * i));
        q->Post();
      }
    }
    if (c.failing && c.change != Change::Insert) Exec("DELETE FROM muitos WHERE id = " + std::to_string(c.failing));
    if (c.callerTransaction) db->StartTransaction();
    try {
      q->ApplyUpdates();
      EXPECT_EQ(c.failing, 0) << "applied";
    } catch (const rtl::EDBEngineError& e) {
      EXPECT_NE(c.failing, 0) << e.Message();
      EXPECT_EQ(e.SqlState(), c.sqlState) << e.Message();
    } catch (const rtl::EDatabaseError& e) {
      EXPECT_NE(c.failing, 0) << e.Message();
      EXPECT_STREQ(c.sqlState, "");
      EXPECT_EQ(e.Message(), "Update failed");
    }
    EXPECT_EQ(Table(), c.stored);
    EXPECT_EQ(q->UpdatesPending(), true) << "the cache kept until CommitUpdates";
    if (c.callerTransaction) {
      EXPECT_TRUE(db->InTransaction()) << "the caller's transaction goes on";
      db->Rollback();
    }
  }
}

}  // namespace
