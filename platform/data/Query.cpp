/*
 * Runs an Oracle-style statement on PostgreSQL and turns the answer into typed rows held in
 * memory. A run goes from the text to its scan, its translation, its bound values and then the
 * wire; the scan is kept until the text changes, the translation until the text, the database or
 * the database's packages change. Scanning has to precede binding, because binding reads the
 * parameter list the scan builds. A pipeline enters midway: it takes the translation and values
 * from Queue, sends them itself and leaves the result in ran_, where Run picks it up. A detail
 * query also follows a master data set and reopens when the values taken from it change.
 */
#include "platform/data/Query.h"

#include "platform/data/PgDriver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/StatementObserver.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace data {

namespace {

// Translations by text, for the packages they were made with: a window made again runs the same
// statements, and rewriting a wide one costs more than reading its few rows.
Translation TranslationOf(const ParamScan& scan, const PackageRegistry& packages, uint64_t generation) {
  // One cache for the whole process. The lock is held while translating too, so two threads asking
  // for the same text do not both do the work, and callers get copies that a later clear cannot
  // touch.
  static std::mutex guard;
  static std::unordered_map<std::string, Translation> made;
  // The generation leads the key, so a change of packages misses the old entries instead of
  // reusing them. The names are in it too: texts that scan alike but name their parameters
  // differently stay apart.
  std::string key = std::to_string(generation);
  key += '\0';
  key += scan.text;
  for (const std::string& n : scan.names) (key += '\0') += n;
  std::lock_guard<std::mutex> lock(guard);
  if (auto it = made.find(key); it != made.end()) return it->second;
  Translation t = Translate(scan, packages);
  AttachNumberInputs(t);
  // Entries of past generations are never looked up again; emptying the whole map at 2000 is what
  // bounds them.
  if (made.size() >= 2000) made.clear();
  made.emplace(std::move(key), t);
  return t;
}

// PostgreSQL folds unquoted names to lower case, Oracle to upper case: a name that is all lower
// case and a valid unquoted identifier is shown as Oracle would give it.
std::string PresentName(const char* name) {
  // "total" is shown as "TOTAL", while "Total", "my col" and "1st" come back unchanged, since only
  // quoting could have produced them.
  const size_t n = std::strlen(name);
  if (n == 0) return {};
  auto unquotedChar = [](unsigned char c, bool first) {
    if ((c >= 'a' && c <= 'z') || c == '_' || c >= 0x80) return true;
    return !first && ((c >= '0' && c <= '9') || c == '$');
  };
  for (size_t i = 0; i < n; ++i)
    if (!unquotedChar(static_cast<unsigned char>(name[i]), i == 0)) return std::string(name, n);
  return rtl::UpperCase(std::string_view(name, n));
}

[[noreturn]] void BadValue(const char* text, const char* what) {
  throw rtl::EConvertError(std::string("The server sent '") + text + "', which is not a valid " + what);
}

template <class T>
T ParseInt(const char* text, size_t len) {
  // The whole text must be consumed and fit T: "40000" read as int16_t raises instead of wrapping.
  T v{};
  auto [p, ec] = std::from_chars(text, text + len, v);
  if (ec != std::errc() || p != text + len) BadValue(text, "integer");
  return v;
}

// True for "-12.50", false for "1e5", "NaN" or a lone "-": only such plain text may be kept as a
// number's exact digits.
bool PlainDecimal(const char* s, size_t len) {
  if (len == 0) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  bool digit = false;
  for (; i < len; ++i) {
    if (s[i] >= '0' && s[i] <= '9') digit = true;
    else if (s[i] != '.') return false;
  }
  return digit;
}

// A division's tail: 1/3*3 is 0.99999999999999999999 on the server and 1 in Oracle. A fraction of
// 16 digits or more (stored amounts never have one) is rounded half up to 15 significant digits,
// never dropping a digit of the whole part, and its trailing zeros go.
std::string RoundDivisionTail(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos || text.size() - dot - 1 < 16) return std::string(negative ? "-" : "") + std::string(text);
  // From here the number is one run of digits, with whole marking where the point belongs. For
  // "0.99999999999999999999" that is a zero and twenty nines, whole = 1.
  std::string digits = std::string(text.substr(0, dot)) + std::string(text.substr(dot + 1));
  size_t whole = dot;
  const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
  const size_t wholeDigits = first < whole ? whole - first : 0;
  // Significant digits count from the first nonzero one, so 0.00333... keeps fifteen threes after
  // its zeros. A whole part longer than 15 digits moves the cut to the point, and only the
  // fraction is rounded away.
  const size_t cut = std::max(first + std::max<size_t>(15, wholeDigits), whole);
  if (cut < digits.size()) {
    const bool up = digits[cut] >= '5';
    digits.resize(cut);
    // The carry runs leftwards through the nines. In the example the cut is 16: fifteen nines turn
    // to 0, the leading 0 becomes 1 and the result is "1". With 9.999... even the first digit
    // overflows, so a 1 is put in front and the point moves one place right, giving "10".
    for (size_t i = cut; up && i-- > 0;) {
      if (digits[i] == '9') {
        digits[i] = '0';
        if (i == 0) {
          digits.insert(digits.begin(), '1');
          ++whole;
        }
      } else {
        ++digits[i];
        break;
      }
    }
  }
  std::string intPart = digits.substr(0, whole), frac = digits.substr(whole);
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  while (intPart.size() > 1 && intPart[0] == '0') intPart.erase(0, 1);
  if (intPart.empty()) intPart = "0";
  std::string out = intPart + (frac.empty() ? "" : "." + frac);
  // A value that comes down to zero loses its sign, so "-0" is never returned.
  return negative && out != "0" ? "-" + out : out;
}

// Digits at p (at most max), advancing p; -1 when none.
int Digits(const char*& p, const char* end, int max) {
  // The limit also keeps v within an int: callers ask for 8 digits at most. Further digits stay at
  // p, where the caller's check for a separator meets them.
  int v = 0, n = 0;
  while (p < end && n < max && *p >= '0' && *p <= '9') {
    v = v * 10 + (*p - '0');
    ++p;
    ++n;
  }
  return n ? v : -1;
}

// "hh:mm:ss[.ffffff]" at p.
bool ParseTimePart(const char*& p, const char* end, rtl::TDateTime& out) {
  int h = Digits(p, end, 2);
  if (h < 0 || p >= end || *p != ':') return false;
  ++p;
  int m = Digits(p, end, 2);
  int s = 0;
  if (m < 0) return false;
  // Seconds may be missing and count as 0; a colon with no digits after it fails.
  if (p < end && *p == ':') {
    ++p;
    s = Digits(p, end, 2);
    if (s < 0) return false;
  }
  double frac = 0;
  if (p < end && *p == '.') {
    ++p;
    double scale = 0.1;
    while (p < end && *p >= '0' && *p <= '9') {
      frac += (*p - '0') * scale;
      scale /= 10;
      ++p;
    }
  }
  // Rounded to the millisecond but held at 999, so .9996 does not spill into the next second.
  int ms = static_cast<int>(frac * 1000 + 0.5);
  if (ms >= 1000) ms = 999;
  if (h == 24 && m == 0 && s == 0) {  // "24:00:00" is the end of the day
    out = 1.0;
    return true;
  }
  return rtl::TryEncodeTime(h, m, s, ms, out);
}

// Dates as the server writes them: ISO always; the SQL and German styles when DateStyle says so.
rtl::TDateTime ParseServerDateTime(const char* text, size_t len, const char* dateStyle) {
  // A date before year 1 has no TDateTime: read as its year AD it would be another date.
  if (len >= 3 && std::memcmp(text + len - 3, " BC", 3) == 0)
    throw rtl::EConvertError(std::string("The server sent the date '") + text +
                             "', which is before 01/01/0001, the first date the layer holds");
  const char* p = text;
  const char* end = text + len;
  rtl::TDateTime date = 0;
  const char* start = p;
  // Up to 8 digits, for years beyond 9999. Text without leading digits, such as "infinity", raises
  // here.
  int a = Digits(p, end, 8);
  if (a < 0 || p >= end) BadValue(text, "date");
  int y, m, d;
  // A dash counts as ISO only after four digits or more: "2024-03-05" is read, "05-03-2024"
  // raises.
  if (p - start >= 4 && *p == '-') {
    y = a;
    ++p;
    m = Digits(p, end, 2);
    if (p >= end || *p != '-') BadValue(text, "date");
    ++p;
    d = Digits(p, end, 2);
  } else if (*p == '/' || *p == '.') {
    char sep = *p++;
    int b = Digits(p, end, 2);
    if (p >= end || *p != sep) BadValue(text, "date");
    ++p;
    y = Digits(p, end, 8);
    // Dots mean day first whatever the style; slashes do so only under DMY. "03/05/2024" is 5
    // March by default and 3 May with DMY.
    bool dmy = sep == '.' || (dateStyle && std::strstr(dateStyle, "DMY"));
    d = dmy ? a : b;
    m = dmy ? b : a;
  } else {
    BadValue(text, "date");
  }
  if (!rtl::TryEncodeDate(y, m, d, date)) BadValue(text, "date");
  if (p < end && (*p == ' ' || *p == 'T')) {
    ++p;
    // The time of a negative date is subtracted, because a TDateTime's fraction counts away from
    // zero: day -1 at 06:00 is -1.25, not -0.75.
    rtl::TDateTime t = 0;
    if (!ParseTimePart(p, end, t)) BadValue(text, "time");
    // A time zone offset is dropped: the session's zone is the workstation's.
    date = date >= 0 ? date + t : date - t;
  }
  return date;
}

std::string UnescapeBytea(const char* text) {
  size_t n = 0;
  // libpq allocates the buffer, so it goes back through PQfreemem. The length n is needed for the
  // copy, as the bytes may contain zeros.
  unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
  if (!bytes) throw rtl::EDatabaseError("Out of memory reading a blob");
  std::string out(reinterpret_cast<char*>(bytes), n);
  PQfreemem(bytes);
  return out;
}

// One cell of the result into its column, parsed as the column's type.
void StoreCell(ColumnStore& rows, size_t row, int col, const PGresult* r, int tuple, const FieldDef& def, Oid typeOid,
               const char* dateStyle) {
  const FieldType type = def.dataType;
  // A NULL cell is skipped, as an empty string is below, so a fresh row of the store has to read
  // as NULL.
  if (PQgetisnull(r, tuple, col)) return;
  const char* text = PQgetvalue(r, tuple, col);
  const size_t len = static_cast<size_t>(PQgetlength(r, tuple, col));
  switch (type) {
    case FieldType::SmallInt: rows.SetInt(col, row, ParseInt<int16_t>(text, len)); break;
    case FieldType::Integer: rows.SetInt(col, row, ParseInt<int32_t>(text, len)); break;
    case FieldType::LargeInt: rows.SetInt(col, row, ParseInt<int64_t>(text, len)); break;
    case FieldType::Float: {
      double v = 0;
      // A numeric too large for a double is refused here and ends in BadValue, even though its
      // text could have been kept.
      auto [p, ec] = std::from_chars(text, text + len, v);
      if (ec != std::errc() || p != text + len) {
        if (std::strcmp(text, "NaN") == 0) v = std::numeric_limits<double>::quiet_NaN();
        else if (std::strcmp(text, "Infinity") == 0) v = std::numeric_limits<double>::infinity();
        else if (std::strcmp(text, "-Infinity") == 0) v = -std::numeric_limits<double>::infinity();
        else BadValue(text, "number");
      }
      // A numeric keeps the server's exact text; a float has none.
      const bool exact = typeOid != oid::kFloat4 && typeOid != oid::kFloat8 && PlainDecimal(text, len);
      // Floats, and values such as NaN that are not plain digits, are stored as the double alone.
      if (!exact) {
        rows.SetNumber(col, row, v, {});
      } else if (const char* dot = static_cast<const char*>(std::memchr(text, '.', len));
                 dot && text + len - dot > 16 && def.precision == 0) {
        // Only an expression's number can carry a division's tail: a column of declared scale
        // holds the digits that were stored.
        const std::string rounded = RoundDivisionTail(std::string_view(text, len));
        // The double is parsed again from the rounded text so that both agree: 1/3*3 is stored as
        // 1 with the text "1". The test above counts the point itself, so more than 16 characters
        // means 16 decimals or more, the threshold of RoundDivisionTail.
        std::from_chars(rounded.data(), rounded.data() + rounded.size(), v);
        rows.SetNumber(col, row, v, rounded);
      } else {
        rows.SetNumber(col, row, v, std::string_view(text, len));
      }
      break;
    }
    case FieldType::BCD:
    case FieldType::Currency: {
      // Goes from text to Currency without passing through a double, so no binary rounding gets
      // into an amount.
      auto v = rtl::Currency::ParseCanonical(std::string_view(text, len));
      if (!v) BadValue(text, "amount (beyond the range of Currency)");
      rows.SetCurrency(col, row, *v);
      break;
    }
    case FieldType::Date:
    case FieldType::DateTime: rows.SetDouble(col, row, ParseServerDateTime(text, len, dateStyle)); break;
    case FieldType::Time: {
      const char* p = text;
      rtl::TDateTime t = 0;
      if (!ParseTimePart(p, text + len, t)) BadValue(text, "time");
      rows.SetDouble(col, row, t);
      break;
    }
    // Only the first character is looked at; whatever is not t, T or 1 reads as false.
    case FieldType::Boolean: rows.SetBool(col, row, text[0] == 't' || text[0] == 'T' || text[0] == '1'); break;
    case FieldType::Blob: rows.SetText(col, row, UnescapeBytea(text)); break;
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Unknown:
      // Oracle has no empty string: a '' the server holds reads as NULL.
      if (len != 0) rows.SetText(col, row, std::string_view(text, len));
      break;
  }
}

}  // namespace

// Follows the master: reopens when its record (and so the values the parameters take) changes.
class Query::MasterLink : public DataLink {
 public:
  explicit MasterLink(Query& q) : q_(q) {}

 protected:
  // Both the query and the link must be active: a detail that was closed is not opened by its
  // master.
  void ActiveChanged() override {
    if (q_.Active() && Active()) q_.RefreshFromMaster();
  }
  // A call that names a field concerns that field alone and is ignored; only one without a field
  // leads to a comparison of the values.
  void RecordChanged(Field* field) override {
    if (!field && q_.Active() && Active()) q_.RefreshFromMaster();
  }
  void CheckBrowseMode() override {
    if (q_.Active()) q_.CheckBrowseMode();
  }

 private:
  Query& q_;
};

Query::Query(rtl::Component* owner) : DataSet(owner) {
  // A new text closes the query at once, but the scan and translation wait until they are needed,
  // so building a text line by line does not scan it at each line.
  sql_.OnChange = [this] {
    Close();
    scanDirty_ = true;
    translated_ = false;
    prepared_ = false;
  };
}

Query::~Query() {
  BeginDestroy();
  try {
    // Nothing may leave a destructor, so a failing close is swallowed.
    Close();
  } catch (...) {
  }
  // The link holds a reference to this query, so it goes before the members do, whether or not the
  // close succeeded.
  masterLink_.reset();
}

void Query::Notification(rtl::Component* gone) {
  DataSet::Notification(gone);
  if (gone && gone == dataSource_) {
    // Comes from the FreeNotification asked for in SetDataSource. Both the pointer and the link
    // must let go, or the next bind would follow a destroyed source.
    dataSource_ = nullptr;
    if (masterLink_) masterLink_->SetDataSource(nullptr);
  }
}

void Query::SetDatabaseName(std::string name) {
  if (name == databaseName_) return;
  Close();
  databaseName_ = std::move(name);
  // The translation depends on the database's packages and is dropped; the scan depends on the
  // text alone and stays.
  translated_ = false;
  prepared_ = false;
}

// Looked up by name at each call rather than kept; null when no database has that name.
data::Database* Query::Database() const { return FindDatabase(databaseName_); }

data::Database& Query::CheckDatabase() {
  data::Database* db = Database();
  if (!db) throw rtl::EDatabaseError("Database '" + databaseName_ + "' not found");
  return *db;
}

void Query::Rescan() {
  if (!scanDirty_) return;
  ParamScan scan = ScanParams(sql_.Text());
  data::Params fresh;
  for (const std::string& name : scan.names) {
    Param& p = fresh.CreateParam(FieldType::Unknown, name);
    // Values survive an edit of the text by name: going from :A and :B to :B and :C keeps B, drops
    // A and adds C unbound.
    if (Param* old = params_.FindParam(name)) {
      p.Assign(*old);
      // The name is set again after Assign so that the spelling of the new text holds.
      p.SetName(name);
    }
  }
  params_ = std::move(fresh);
  scan_ = std::move(scan);
  // Cleared last: if the scan raises, the old parameters stay and the next call scans again.
  scanDirty_ = false;
}

data::Params& Query::Params() {
  Rescan();
  return params_;
}

const Translation& Query::TranslationFor(data::Database& db) {
  Rescan();
  // The reference returned is to a member. A pipeline keeps its address until everything is sent,
  // so the text must not change between Queue and the end of that run.
  if (!translated_ || translatedFor_ != &db || translatedGeneration_ != db.PackagesGeneration()) {
    translation_ = TranslationOf(scan_, db.Packages(), db.PackagesGeneration());
    translated_ = true;
    translatedFor_ = &db;
    translatedGeneration_ = db.PackagesGeneration();
  }
  return translation_;
}

void Query::Prepare() {
  data::Database& db = CheckDatabase();
  // Makes the connection and the translation ahead of the first run; no statement of the query is
  // sent here.
  db.CheckedConnection();
  TranslationFor(db);
  prepared_ = true;
}

bool Query::HasStatements() {
  data::Database& db = CheckDatabase();
  const Translation& t = TranslationFor(db);
  return !t.statements.empty() || !t.unsupported.empty();  // an unsupported text raises when run
}

void Query::SetDataSource(data::DataSource* source) {
  if (source == dataSource_) return;
  if (source && source->DataSet() == this) throw rtl::EDatabaseError("Circular data link");
  dataSource_ = source;
  if (source) {
    FreeNotification(source);
    // Made once and kept: a null source only detaches it.
    if (!masterLink_) masterLink_ = std::make_unique<MasterLink>(*this);
  }
  if (masterLink_) masterLink_->SetDataSource(source);
  masterValues_.clear();
}

// Must pick the same parameters in the same order as BindValues does (unbound, with a field of
// that name in the master), since RefreshFromMaster compares the two lists position by position.
std::vector<std::optional<std::string>> Query::MasterValues() {
  std::vector<std::optional<std::string>> out;
  data::DataSet* master = dataSource_ ? dataSource_->DataSet() : nullptr;
  if (!master || !master->Active()) return out;
  data::Params& ps = Params();
  for (int i = 0; i < ps.Count(); ++i) {
    Param& p = ps[i];
    if (p.Bound()) continue;
    if (Field* f = master->FindField(p.Name())) {
      // A scratch parameter gives the value its wire form without touching the real one, which
      // still belongs to the rows now shown.
      Param probe(p.Name());
      probe.AssignField(*f);
      out.push_back(probe.ToWire().text);
    }
  }
  return out;
}

void Query::RefreshFromMaster() {
  // Moving between master records that give the same values, two orders of one customer for
  // instance, costs no round trip.
  if (MasterValues() == masterValues_) return;
  // Controls stay off across the close and reopen, and are enabled again on both ways out, or they
  // would stay frozen after a failed Open.
  DisableControls();
  try {
    Close();
    Open();
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
}

std::vector<WireValue> Query::BindValues(std::vector<size_t>* fromMaster) {
  // Reads params_ without scanning, so TranslationFor must have run first, as it has in Queue and
  // ExecRows.
  data::Params& ps = params_;
  // Unbound parameters of a detail query come from its master's fields; with no master record
  // they are NULL.
  data::DataSet* master = dataSource_ ? dataSource_->DataSet() : nullptr;
  const bool masterOpen = master && master->Active();
  if (dataSource_) {
    for (int i = 0; i < ps.Count(); ++i) {
      Param& p = ps[i];
      if (p.Bound()) continue;
      if (!masterOpen) {
        p.SetValue(rtl::Variant::Null());
      } else if (Field* f = master->FindField(p.Name())) {
        p.AssignField(*f);
        // ExecRows passes null for this list, which works because it turns away queries with a
        // data source before binding.
        fromMaster->push_back(static_cast<size_t>(i));
      } else {
        continue;
      }
      // Marked unbound again after taking the master's value; left bound, it would be skipped next
      // time and keep the value of the old record.
      p.SetBound(false);
    }
  }
  std::vector<WireValue> values;
  values.reserve(static_cast<size_t>(ps.Count()));
  for (int i = 0; i < ps.Count(); ++i) values.push_back(ps[i].ToWire());
  return values;
}

StatementEvent Query::EventFor(const Translation& tr, const std::vector<WireValue>& values) {
  StatementEvent ev;
  ev.systemText = RedactSecrets(sql_.Text());
  // Names and values are paired by position, so values must come from BindValues on the same
  // parameter list.
  for (int i = 0; i < params_.Count(); ++i) ev.params.push_back({params_[i].Name(), values[static_cast<size_t>(i)].text});
  for (const PgStatement& st : tr.statements) ev.pgStatements.push_back(st.sql);
  return ev;
}

const Translation& Query::Queue(data::Database& db, std::vector<WireValue>& values, bool withPrevious) {
  const Translation& tr = TranslationFor(db);
  std::vector<size_t> fromMaster;
  values = BindValues(&fromMaster);
  // What MasterValues() will compare against, taken from the values just sent.
  masterValues_.clear();
  for (size_t i : fromMaster) masterValues_.push_back(values[i].text);
  // Told before anything is sent, so a statement that then fails has still been reported. told_ is
  // set by a pipeline that runs statements again one at a time: they were reported when queued. It
  // counts for one run only.
  if (HasStatementObserver() && !told_) {
    StatementEvent ev = EventFor(tr, values);
    ev.withPrevious = withPrevious;
    NotifyStatement(ev);
  }
  told_ = false;
  return tr;
}

ExecOutcome Query::Run(data::Database& db) {
  // Set by Pipeline::Run just before it calls Open: the answer is already here and nothing is
  // sent. It is moved out and reset, so the next Open runs the statement again.
  if (ran_) {
    ExecOutcome out = std::move(*ran_);
    ran_.reset();
    rowsAffected_ = out.rowsAffected;
    return out;
  }
  // Obtained before Queue, so that when it fails the observer has not heard of a statement that
  // was never sent.
  PGconn* conn = db.CheckedConnection();
  std::vector<WireValue> values;
  const Translation& tr = Queue(db, values);
  ExecOutcome out = ExecuteTranslation(conn, tr, values);
  rowsAffected_ = out.rowsAffected;
  return out;
}

bool Query::ExecRows(size_t rows, const std::function<void(size_t)>& bind) {
  data::Database& db = CheckDatabase();
  rowsAffected_ = -1;
  // A detail query's parameters follow its master row by row, and an observer is told of each
  // statement before it runs: one at a time then.
  if (dataSource_ || rows == 0 || HasStatementObserver()) return false;
  PGconn* conn = db.CheckedConnection();
  const Translation& tr = TranslationFor(db);
  std::vector<std::vector<WireValue>> all;
  all.reserve(rows);
  for (size_t i = 0; i < rows; ++i) {
    // Each row overwrites the same parameters, so its wire values are copied out before the next
    // bind. After a false return they still hold the last row's values.
    bind(i);
    all.push_back(BindValues(nullptr));
  }
  if (!ExecuteRows(conn, tr, all)) return false;
  // ExecuteRows answers true only when no row touched more or less than one, so the number of rows
  // is the count.
  rowsAffected_ = static_cast<long>(rows);
  return true;
}

void Query::ExecSQL() {
  data::Database& db = CheckDatabase();
  // Reset first, so a run that raises does not leave the count of the one before.
  rowsAffected_ = -1;
  Run(db);
}

void Query::OpenCursor(std::vector<FieldDef>& defs, ColumnStore& rows) {
  data::Database& db = CheckDatabase();
  ExecOutcome out = Run(db);
  const PGresult* r = out.result.get();
  // An UPDATE opened by mistake raises only here, after it has run: its changes are not undone by
  // this error.
  if (!r || PQresultStatus(r) != PGRES_TUPLES_OK)
    throw rtl::EDatabaseError((Name().empty() ? std::string() : Name() + ": ") + "The statement returned no result set");
  const int nf = PQnfields(r);
  const int nt = PQntuples(r);
  std::vector<Oid> oids(static_cast<size_t>(nf));
  defs.resize(static_cast<size_t>(nf));
  for (int c = 0; c < nf; ++c) {
    oids[static_cast<size_t>(c)] = PQftype(r, c);
    // The type modifier carries a declared precision and scale. StoreCell relies on a precision of
    // 0 to recognise an expression's number.
    ColumnType t = db.TypeOf(oids[static_cast<size_t>(c)], PQfmod(r, c));
    FieldDef& d = defs[static_cast<size_t>(c)];
    d.name = PresentName(PQfname(r, c));
    d.dataType = t.type;
    d.size = t.size;
    d.precision = t.precision;
    d.scale = t.scale;
  }
  // Taken from what libpq already knows of the session, without a round trip; it may be null,
  // which ParseServerDateTime allows for.
  const char* dateStyle = PQparameterStatus(db.Connection(), "DateStyle");
  // The store is laid out from defs, so they must be complete before this call.
  rows.Reset(defs, static_cast<size_t>(nt));
  const size_t first = rows.AddRows(static_cast<size_t>(nt));
  for (int i = 0; i < nt; ++i)
    for (int c = 0; c < nf; ++c)
      StoreCell(rows, first + static_cast<size_t>(i), c, r, i, defs[static_cast<size_t>(c)],
                oids[static_cast<size_t>(c)], dateStyle);
  // Registered last: a cell that cannot be parsed raises before this, and no failed open stays
  // registered.
  db.RegisterDataSet(this);
  openedOn_ = &db;
}

void Query::CloseCursor() {
  // Uses the database the rows came from, not a fresh look-up by name, which could find another
  // one or none. A second call does nothing.
  if (openedOn_) openedOn_->UnregisterDataSet(this);
  openedOn_ = nullptr;
}

}  // namespace data
