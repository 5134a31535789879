/*
 * Drives one query with cached updates over a four-row temporary table and checks what a caller
 * can observe: its state, the order of its events, its cursor, and what data sources, links and
 * detail queries are told. The fixture builds the query closed, so a test sets its handlers first
 * and then opens it. Handlers write into a log owned by the test, and the expected lists are
 * compared whole, so an extra, missing or swapped notification fails. Rows are counted from 1
 * throughout.
 */
#include "platform/data/DataSource.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataFixture.h"

namespace {

using data::DataSetState;
using Log = std::vector<std::string>;

class States : public datatest::DataTest {
 protected:
  // The temporary table lives in the database session that creates it, so the query has to run on
  // the same connection. Ids follow insertion order, and the names mix upper case, lower case and
  // an accented letter for the Locate cases.
  void SetUp() override {
    DataTest::SetUp();
    Exec("CREATE TEMP TABLE st (id int, name varchar(20))");
    Exec("INSERT INTO st VALUES (1, 'Ana'), (2, 'bruno'), (3, 'Bráulio'), (4, 'Carla')");
    upd = std::make_unique<data::UpdateSQL>(nullptr);
    // These texts hold nothing but an SQL comment, so they name no table and could change no row
    // of st. What the tests post stays in the query's cached rows.
    upd->ModifySQL().SetText("/* inserido para permitir alterar */");
    upd->InsertSQL().SetText("/* inserido para permitir inserir */");
    upd->DeleteSQL().SetText("/* inserido para permitir excluir */");
    q = NewQuery("select id, name from st order by id");
    q->SetCachedUpdates(true);
    q->SetUpdateObject(upd.get());
  }
  void TearDown() override {
    // The query goes first because it was given a bare pointer to upd, and both go before the base
    // fixture tears down.
    q.reset();
    upd.reset();
    DataTest::TearDown();
  }
  // The handlers keep a reference to the log, not a copy, so the log must live as long as events
  // can fire. The names are string literals, which makes it enough to capture the pointer.
  void Hook(Log& log) {
    auto on = [&log](const char* name) { return [&log, name](data::DataSet&) { log.push_back(name); }; };
    q->BeforeOpen = on("BeforeOpen");
    q->AfterOpen = on("AfterOpen");
    q->BeforeClose = on("BeforeClose");
    q->AfterClose = on("AfterClose");
    q->BeforeInsert = on("BeforeInsert");
    q->AfterInsert = on("AfterInsert");
    q->BeforeEdit = on("BeforeEdit");
    q->AfterEdit = on("AfterEdit");
    q->BeforePost = on("BeforePost");
    q->AfterPost = on("AfterPost");
    q->BeforeCancel = on("BeforeCancel");
    q->AfterCancel = on("AfterCancel");
    q->BeforeDelete = on("BeforeDelete");
    q->AfterDelete = on("AfterDelete");
    q->BeforeScroll = on("BeforeScroll");
    q->AfterScroll = on("AfterScroll");
    // Besides logging, this fills NAME, which lets a test tell a value set for a new record from
    // one typed later.
    q->OnNewRecord = [&log](data::DataSet& ds) {
      log.push_back("OnNewRecord");
      ds.FieldByName("NAME").SetAsString("new");
    };
  }
  // Rows count from 1 and columns from 0, so column 1 is name. Reading by row number needs no move
  // of the cursor in this helper.
  std::string Names() {
    std::string out;
    for (int r = 1; r <= q->RecordCount(); ++r) out += (out.empty() ? "" : ",") + q->DisplayTextAt(r, 1);
    return out;
  }

  std::unique_ptr<data::UpdateSQL> upd;
  std::unique_ptr<data::Query> q;
};

// One query runs through the whole list, so a step starts in the state the step before it left,
// and reordering steps changes what they test.
TEST_F(States, EventsComeInTheOrderOfTheOriginalEngine) {
  Log log;
  Hook(log);
  struct Step {
    const char* what;
    std::function<void()> act;
    DataSetState state;
    Log events;
  };
  // Leaving a record in edit has two outcomes. After "edit and type" the record is modified, so
  // Next posts it before scrolling; after "edit without typing" nothing has changed, so Prior
  // cancels instead. In both, the post or cancel events come before BeforeScroll.
  const std::vector<Step> steps = {
      {"open", [&] { q->Open(); }, DataSetState::Browse, {"BeforeOpen", "AfterOpen", "AfterScroll"}},
      {"next", [&] { q->Next(); }, DataSetState::Browse, {"BeforeScroll", "AfterScroll"}},
      {"edit", [&] { q->Edit(); }, DataSetState::Edit, {"BeforeEdit", "AfterEdit"}},
      {"post", [&] { q->Post(); }, DataSetState::Browse, {"BeforePost", "AfterPost"}},
      {"insert", [&] { q->Insert(); }, DataSetState::Insert,
       {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
      {"cancel", [&] { q->Cancel(); }, DataSetState::Browse, {"BeforeCancel", "AfterCancel"}},
      {"edit and type", [&] { q->Edit(); q->FieldByName("NAME").SetAsString("x"); }, DataSetState::Edit,
       {"BeforeEdit", "AfterEdit"}},
      {"scroll posts a modified record", [&] { q->Next(); }, DataSetState::Browse,
       {"BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
      {"edit without typing", [&] { q->Edit(); }, DataSetState::Edit, {"BeforeEdit", "AfterEdit"}},
      {"scroll cancels an unmodified record", [&] { q->Prior(); }, DataSetState::Browse,
       {"BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"}},
      {"delete", [&] { q->Delete(); }, DataSetState::Browse,
       {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
      {"close", [&] { q->Close(); }, DataSetState::Inactive, {"BeforeClose", "AfterClose"}},
  };
  for (const Step& s : steps) {
    // Clearing here leaves in the log just the events of the step about to run.
    log.clear();
    s.act();
    EXPECT_EQ(log, s.events) << s.what;
    EXPECT_EQ(q->State(), s.state) << s.what;
  }
}

TEST_F(States, InsertTakesOnNewRecordValuesAndAnAbortLeavesTheRecordInEdit) {
  Log log;
  Hook(log);
  q->Open();
  q->Insert();
  EXPECT_EQ(q->FieldByName("NAME").AsString(), "new");
  EXPECT_FALSE(q->Modified()) << "values of OnNewRecord are no change of the user";
  // A record being inserted has no row number until it is posted.
  EXPECT_EQ(q->RecNo(), -1);
  q->FieldByName("ID").SetAsInteger(9);
  // This replaces the logging handler. The abort leaves Post as EAbort and the state stays Insert,
  // so the same record can be posted again once the handler is removed.
  q->BeforePost = [](data::DataSet&) { rtl::Abort(); };
  EXPECT_THROW(q->Post(), rtl::EAbort);
  EXPECT_EQ(q->State(), DataSetState::Insert);
  q->BeforePost = nullptr;
  q->Post();
  EXPECT_EQ(q->RecNo(), 1) << "inserted before the current record";
  EXPECT_EQ(Names(), "new,Ana,bruno,Bráulio,Carla");
  EXPECT_THROW(q->Post(), rtl::EDatabaseError) << "not editing";
}

TEST_F(States, NavigationBookmarksAndLocate) {
  q->Open();
  EXPECT_TRUE(q->Bof());
  EXPECT_FALSE(q->Eof());
  EXPECT_EQ(q->RecordCount(), 4);
  // MoveBy returns the rows it really moved: from row 1 of 4, a request for 10 gives 3 and sets
  // Eof, and a further request for 1 gives 0.
  EXPECT_EQ(q->MoveBy(10), 3);
  EXPECT_TRUE(q->Eof());
  EXPECT_EQ(q->RecNo(), 4);
  EXPECT_EQ(q->MoveBy(1), 0);
  q->SetRecNo(2);
  EXPECT_EQ(q->FieldByName("ID").AsInteger(), 2);
  // The mark is taken on row 2. The record inserted at the top pushes that row to 3, and the mark
  // must follow the record, not the number.
  data::Bookmark mark = q->GetBookmark();
  q->First();
  q->Insert();
  q->FieldByName("ID").SetAsInteger(0);
  q->Post();
  q->GotoBookmark(mark);
  EXPECT_EQ(q->FieldByName("ID").AsInteger(), 2) << "a bookmark survives inserts before it";
  EXPECT_EQ(q->RecNo(), 3);

  struct Case {
    const char* fields;
    rtl::Variant values;
    data::LocateOptions options;
    int id;  // 0: not found
  };
  // The first matching row wins: "br" without case meets bruno (2) before Bráulio (3), while "Br"
  // with case passes bruno by. "BRÁ" needs case folding beyond ASCII. A text or a double can match
  // an integer column, and "x" against ID is simply not found, with no exception. With two fields
  // both must match in one row: 1 and Carla exist, but apart.
  const std::vector<Case> cases = {
      {"NAME", rtl::Variant("bruno"), data::loNone, 2},
      {"NAME", rtl::Variant("BRUNO"), data::loNone, 0},
      {"NAME", rtl::Variant("BRUNO"), data::loCaseInsensitive, 2},
      {"name", rtl::Variant("br"), data::loCaseInsensitive | data::loPartialKey, 2},
      {"NAME", rtl::Variant("BRÁ"), data::loCaseInsensitive | data::loPartialKey, 3},
      {"NAME", rtl::Variant("Br"), data::loPartialKey, 3},
      {"ID", rtl::Variant("4"), data::loNone, 4},
      {"ID", rtl::Variant(4.0), data::loNone, 4},
      {"ID;NAME", rtl::Variant::FromArray({rtl::Variant(1), rtl::Variant("Ana")}), data::loNone, 1},
      {"ID;NAME", rtl::Variant::FromArray({rtl::Variant(1), rtl::Variant("Carla")}), data::loNone, 0},
      {"ID", rtl::Variant("x"), data::loNone, 0},
  };
  for (const Case& c : cases) {
    // Starting from row 1 gives the failing cases a known position to be compared with.
    q->SetRecNo(1);
    bool found = q->Locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.id != 0) << c.fields << " " << c.values.AsString();
    if (c.id) {
      EXPECT_EQ(q->FieldByName("ID").AsInteger(), c.id) << c.fields;
    } else {
      EXPECT_EQ(q->RecNo(), 1) << "a failed locate does not move";
    }
  }
  q->Delete();
  EXPECT_FALSE(q->BookmarkValid(q->GetBookmark() + 1000));
}

// A link that writes down what it is told, in order. A null field in RecordChanged stands for the
// record as a whole and is logged as "record"; the scroll distance is dropped.
class Recorder : public data::DataLink {
 public:
  Log log;

 protected:
  void ActiveChanged() override { log.push_back(Active() ? "active" : "inactive"); }
  void EditingChanged() override { log.push_back(Editing() ? "editing" : "not editing"); }
  void DataSetChanged() override { log.push_back("changed"); }
  void DataSetScrolled(int) override { log.push_back("scrolled"); }
  void RecordChanged(data::Field* f) override { log.push_back(f ? "field " + f->FieldName() : "record"); }
  void UpdateData() override { log.push_back("update data"); }
};

TEST_F(States, DataSourcesTellTheirLinksAndDropAFreedDataSet) {
  auto ds = std::make_unique<data::DataSource>(nullptr);
  Log states;
  // The states are logged as numbers: 0 is Inactive, 1 Browse and 2 Edit. The list expected at the
  // end therefore reads closed, browsing, editing, browsing, closed.
  ds->OnStateChange = [&](data::DataSource& s) { states.push_back(std::to_string(static_cast<int>(s.State()))); };
  Recorder link;
  link.SetDataSource(ds.get());
  ds->SetDataSet(q.get());
  q->Open();
  EXPECT_EQ(link.log, Log{"active"});
  link.log.clear();
  q->Next();
  EXPECT_TRUE(link.Edit()) << "AutoEdit";
  q->FieldByName("NAME").SetAsString("z");
  q->Post();
  // "update data" comes before "not editing", so a link can still hand over its value while the
  // record accepts changes.
  EXPECT_EQ(link.log, (Log{"scrolled", "editing", "record", "field NAME", "update data", "not editing", "changed"}));
  ds->SetAutoEdit(false);
  EXPECT_FALSE(link.Edit());

  // While controls are disabled the two moves tell the link nothing; enabling them again sends a
  // single "changed" in place of two "scrolled".
  q->DisableControls();
  link.log.clear();
  q->Next();
  q->Next();
  EXPECT_TRUE(link.log.empty());
  q->EnableControls();
  EXPECT_EQ(link.log, Log{"changed"});

  link.log.clear();
  // The source holds a bare pointer, so the dying dataset must clear it. The fixture's TearDown
  // then resets an empty pointer, which does nothing.
  q.reset();  // the dataset goes while the source refers to it
  EXPECT_EQ(ds->DataSet(), nullptr);
  EXPECT_EQ(ds->State(), DataSetState::Inactive);
  EXPECT_EQ(link.log, Log{"inactive"});
  EXPECT_EQ(states, (Log{"0", "1", "2", "1", "0"}));
  ds.reset();  // and the link outlives its source
  EXPECT_EQ(link.DataSource(), nullptr);
}

TEST_F(States, DetailQueryFollowsItsMaster) {
  Exec("CREATE TEMP TABLE dt (id int, val varchar(10))");
  Exec("INSERT INTO dt VALUES (1, 'a1'), (1, 'a2'), (2, 'b1'), (4, 'd1')");
  auto ds = std::make_unique<data::DataSource>(nullptr);
  ds->SetDataSet(q.get());
  auto detail = NewQuery("select val from dt where id = :ID order by val");
  detail->SetDataSource(ds.get());
  // The detail selects val alone, so column 0 is the one to read.
  auto vals = [&] {
    std::string out;
    for (int r = 1; r <= detail->RecordCount(); ++r) out += (out.empty() ? "" : ",") + detail->DisplayTextAt(r, 0);
    return out;
  };
  detail->Open();
  EXPECT_EQ(vals(), "") << "the detail of a closed master is empty";
  q->Open();
  EXPECT_EQ(vals(), "a1,a2");
  q->Next();
  EXPECT_EQ(vals(), "b1");
  q->Next();
  EXPECT_EQ(vals(), "");
  q->Last();
  EXPECT_EQ(vals(), "d1");

  // Editing the master's other fields does not re-read the detail (its cached rows would be lost).
  int opens = 0;
  // Counts re-reads of the detail. Posting a new NAME leaves the master's ID at 4, so the count
  // stays 0; moving to the first row changes ID to 1 and gives exactly one.
  detail->AfterOpen = [&](data::DataSet&) { ++opens; };
  q->Edit();
  q->FieldByName("NAME").SetAsString("other");
  q->Post();
  EXPECT_EQ(opens, 0);
  q->First();
  EXPECT_EQ(opens, 1);

  // A parameter the caller binds is its own.
  detail->ParamByName("ID").SetAsInteger(2);
  // The master stands on id 1, whose rows are a1 and a2, so b1 here can come just from the 2 bound
  // by hand.
  detail->Close();
  detail->Open();
  EXPECT_EQ(vals(), "b1");
  q->Next();
  EXPECT_EQ(vals(), "b1");

  ds.reset();  // the master's source goes
  EXPECT_EQ(detail->DataSource(), nullptr);
}

}  // namespace
