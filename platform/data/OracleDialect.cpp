#include "platform/data/OracleDialect.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace data {

namespace {

// ---------------------------------------------------------------------------------------------
// Characters and words

constexpr bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes of multi-byte UTF-8 characters count as letters: the host's names and parameters carry
// accents.
constexpr bool IsIdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
constexpr bool IsIdentPart(char c) { return IsIdentStart(c) || IsDigit(c) || c == '$' || c == '#'; }
constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsCi(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

template <size_t N>
bool InCi(std::string_view word, const std::string_view (&words)[N]) {
  return std::any_of(std::begin(words), std::end(words), [&](std::string_view w) { return EqualsCi(word, w); });
}

std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

std::string ToUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

std::string QuoteLiteral(std::string_view s) {
  std::string out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// PostgreSQL words that a bare name cannot be everywhere (reserved, or not allowed as a column label
// without AS): such a name is written quoted, in lower case. Sorted (byte order).
constexpr std::string_view kPgKeywords[] = {
    "all", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric", "authorization",
    "between", "bigint", "binary", "bit", "boolean", "both", "case", "cast", "char", "character",
    "check", "coalesce", "collate", "collation", "column", "concurrently", "constraint", "create",
    "cross", "current_catalog", "current_date", "current_role", "current_schema", "current_time",
    "current_timestamp", "current_user", "day", "dec", "decimal", "default", "deferrable", "desc",
    "distinct", "do", "else", "end", "except", "exists", "extract", "false", "fetch", "filter",
    "float", "for", "foreign", "freeze", "from", "full", "grant", "greatest", "group", "grouping",
    "having", "hour", "ilike", "in", "initially", "inner", "inout", "int", "integer", "intersect",
    "interval", "into", "is", "isnull", "join", "lateral", "leading", "least", "left", "like", "limit",
    "localtime", "localtimestamp", "minute", "month", "national", "natural", "nchar", "none",
    "normalize", "not", "notnull", "null", "nullif", "numeric", "offset", "on", "only", "or", "order",
    "out", "outer", "over", "overlaps", "overlay", "placing", "position", "precision", "primary",
    "real", "references", "returning", "right", "row", "second", "select", "session_user", "setof",
    "similar", "smallint", "some", "substring", "symmetric", "table", "tablesample", "then", "time",
    "timestamp", "to", "trailing", "treat", "trim", "true", "union", "unique", "user", "using",
    "values", "varchar", "variadic", "varying", "verbose", "when", "where", "window", "with", "within",
    "without", "xmlattributes", "xmlconcat", "xmlelement", "xmlexists", "xmlforest", "xmlnamespaces",
    "xmlparse", "xmlpi", "xmlroot", "xmlserialize", "xmltable", "year"};

// A name already folded to PostgreSQL's lower case, written so that the server reads that name.
std::string PgName(std::string lower) {
  bool bare = !lower.empty() && IsIdentStart(lower[0]) &&
              std::all_of(lower.begin(), lower.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || IsDigit(c) || c == '_' || c == '$';
              });
  if (bare && !std::binary_search(std::begin(kPgKeywords), std::end(kPgKeywords), std::string_view(lower)))
    return lower;
  std::string out = "\"";
  for (char c : lower) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// ---------------------------------------------------------------------------------------------
// Tokenizer

enum class Tok : std::uint8_t { Space, Comment, String, QuotedIdent, Number, Ident, Placeholder, Symbol };

struct Token {
  Tok kind;
  std::uint32_t pos;
  std::uint32_t len;
};

// Operators kept whole, so that no rule splits ":=" or "||" and "^=" can be rewritten.
constexpr std::string_view kOperators[] = {"||", ":=", "=>", "<>", "!=", "^=", "<=", ">=", "::"};

class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}

  bool Next(Token& t) {
    const size_t n = s_.size();
    if (i_ >= n) return false;
    const size_t b = i_;
    const char c = s_[i_];
    const char d = i_ + 1 < n ? s_[i_ + 1] : '\0';
    Tok kind = Tok::Symbol;
    if (IsSpace(c)) {
      while (i_ < n && IsSpace(s_[i_])) ++i_;
      kind = Tok::Space;
    } else if (c == '/' && d == '*') {
      // Oracle's comments do not nest: the first "*/" ends one.
      size_t e = s_.find("*/", i_ + 2);
      i_ = e == std::string_view::npos ? n : e + 2;
      kind = Tok::Comment;
    } else if (c == '-' && d == '-') {
      size_t e = s_.find('\n', i_ + 2);
      i_ = e == std::string_view::npos ? n : e;
      kind = Tok::Comment;
    } else if ((c == 'q' || c == 'Q') && d == '\'' && i_ + 2 < n) {
      // q'[...]': the closing bracket (or the same character) followed by a quote ends it.
      const char open = s_[i_ + 2];
      const char close = open == '[' ? ']' : open == '{' ? '}' : open == '(' ? ')' : open == '<' ? '>' : open;
      size_t e = i_ + 3;
      while (e + 1 < n && !(s_[e] == close && s_[e + 1] == '\'')) ++e;
      i_ = e + 1 < n ? e + 2 : n;
      kind = Tok::String;
    } else if (c == '\'' || c == '"') {
      ++i_;  // a doubled quote stands for itself
      while (i_ < n) {
        if (s_[i_++] != c) continue;
        if (i_ < n && s_[i_] == c) {
          ++i_;
          continue;
        }
        break;
      }
      kind = c == '\'' ? Tok::String : Tok::QuotedIdent;
    } else if (IsIdentStart(c)) {
      while (i_ < n && IsIdentPart(s_[i_])) ++i_;
      kind = Tok::Ident;
    } else if (IsDigit(c) || (c == '.' && IsDigit(d))) {
      while (i_ < n && IsDigit(s_[i_])) ++i_;
      if (i_ < n && s_[i_] == '.') {
        ++i_;
        while (i_ < n && IsDigit(s_[i_])) ++i_;
      }
      if (i_ < n && (s_[i_] == 'e' || s_[i_] == 'E')) {
        size_t j = i_ + 1;
        if (j < n && (s_[j] == '+' || s_[j] == '-')) ++j;
        if (j < n && IsDigit(s_[j])) {
          i_ = j;
          while (i_ < n && IsDigit(s_[i_])) ++i_;
        }
      }
      kind = Tok::Number;
    } else if (c == '$' && IsDigit(d)) {
      ++i_;
      while (i_ < n && IsDigit(s_[i_])) ++i_;
      kind = Tok::Placeholder;
    } else {
      std::string_view two = s_.substr(i_, 2);
      bool op = two.size() == 2 &&
                std::find(std::begin(kOperators), std::end(kOperators), two) != std::end(kOperators);
      i_ += op ? 2 : 1;
    }
    t = Token{kind, static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(i_ - b)};
    return true;
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> toks;
  toks.reserve(s.size() / 3 + 4);
  Lexer lex(s);
  Token t;
  while (lex.Next(t)) toks.push_back(t);
  return toks;
}

// The content of a quoted token, its doubled quotes undone.
std::string Unquote(std::string_view quoted) {
  std::string out;
  if (quoted.size() < 2) return out;
  const char q = quoted[0];
  bool closed = quoted.back() == q && quoted.size() >= 2;
  std::string_view body = quoted.substr(1, quoted.size() - (closed ? 2 : 1));
  for (size_t i = 0; i < body.size(); ++i) {
    out += body[i];
    if (body[i] == q && i + 1 < body.size() && body[i + 1] == q) ++i;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Parameters

// A stretch of text outside string literals and quoted identifiers (comments included, where the
// system's switched-off fragments keep their doubled colons).
// known: each name of out.names in upper case, with its number from 1, so that a long list of names is scanned in one
// pass.
void ScanColons(std::string_view s, ParamScan& out, std::unordered_map<std::string, size_t>& known) {
  size_t i = 0;
  while (i < s.size()) {
    size_t c = s.find(':', i);
    if (c == std::string_view::npos) c = s.size();
    out.text.append(s.substr(i, c - i));
    if (c >= s.size()) break;
    const char next = c + 1 < s.size() ? s[c + 1] : '\0';
    if (next == ':') {  // escaped colon
      out.text += ':';
      i = c + 2;
    } else if (next == '=') {  // PL/SQL assignment
      out.text += ":=";
      i = c + 2;
    } else if (IsIdentPart(next)) {
      size_t e = c + 1;
      while (e < s.size() && IsIdentPart(s[e])) ++e;
      std::string_view name = s.substr(c + 1, e - c - 1);
      std::string key(name);
      for (char& ch : key) ch = Upper(ch);
      auto [it, added] = known.try_emplace(std::move(key), out.names.size() + 1);
      if (added) out.names.emplace_back(name);
      out.text += '$';
      out.text += std::to_string(it->second);
      i = e;
    } else {
      out.text += ':';
      i = c + 1;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Rewrite tables

// Oracle words that stand alone (not part of a dotted name) and become PostgreSQL text. A
// pseudo-column alone in a select list also gets Oracle's column label.
struct WordRewrite {
  std::string_view oracle;
  std::string_view pg;
  bool pseudoColumn;
  std::string_view label;  // empty: PostgreSQL's own label already reads as Oracle's
};
constexpr WordRewrite kWords[] = {
    {"SYSDATE", "compat.sysdate()", true, ""},
    {"USER", "compat.login_user()", true, "\"user\""},
    {"UID", "compat.login_uid()", true, "uid"},
    {"MINUS", "EXCEPT", false, ""},
};

// SEQ.NEXTVAL, SCHEMA.SEQ.NEXTVAL
struct SequenceRewrite {
  std::string_view oracle;
  std::string_view pg;
};
constexpr SequenceRewrite kSequenceOps[] = {{"NEXTVAL", "nextval"}, {"CURRVAL", "currval"}};

struct SymbolRewrite {
  std::string_view oracle;
  std::string_view pg;
};
constexpr SymbolRewrite kSymbols[] = {{"^=", "<>"}};

// Words after which a FROM item has ended, so the word is not the alias of a subquery.
constexpr std::string_view kNotAlias[] = {
    "WHERE", "GROUP", "HAVING", "ORDER",   "UNION", "INTERSECT", "MINUS", "EXCEPT", "CONNECT", "START",
    "JOIN",  "INNER", "LEFT",   "RIGHT",   "FULL",  "CROSS",     "NATURAL", "OUTER", "ON",     "USING",
    "FOR",   "LIMIT", "OFFSET", "FETCH",   "WINDOW", "MODEL",    "PIVOT", "UNPIVOT", "RETURNING"};
// Words that end the FROM clause of the query they belong to.
constexpr std::string_view kEndsFrom[] = {
    "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "INTERSECT", "MINUS", "EXCEPT", "CONNECT", "START",
    "SET",   "VALUES", "RETURNING", "FOR", "LIMIT", "OFFSET", "FETCH", "WINDOW", "MODEL"};
// Words that open a table reference whose subquery needs an alias in PostgreSQL 15.
constexpr std::string_view kTableRefStart[] = {"FROM", "JOIN", "LATERAL"};
// First words of an inner statement of a block that is SQL rather than a procedure call.
constexpr std::string_view kSqlStatements[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "MERGE",    "COMMIT",
                                               "ROLLBACK", "SAVEPOINT", "LOCK", "SET", "WITH", "CALL"};
// First words of PL/SQL that has no statement-by-statement equivalent: such a block goes as written.
constexpr std::string_view kPlsqlOnly[] = {"IF",   "LOOP", "WHILE", "FOR",   "BEGIN",   "DECLARE", "CASE",
                                           "EXCEPTION", "RAISE", "RETURN", "GOTO", "EXIT", "OPEN",
                                           "FETCH", "CLOSE", "EXECUTE", "FORALL", "PRAGMA", "END"};

constexpr std::string_view kSecretMask = "********";

// Oracle column aliases that PostgreSQL takes only after AS (its key words that are no bare label).
constexpr std::string_view kAliasNeedsAs[] = {"ARRAY", "CHAR",   "CHARACTER", "DAY",    "FILTER", "HOUR",
                                              "ISNULL", "MINUTE", "MONTH",    "NOTNULL", "OVER",   "OVERLAPS",
                                              "PRECISION", "SECOND", "VALUE", "VARYING", "WINDOW", "WITHIN",
                                              "WITHOUT", "YEAR"};
// Words after which a name starts an expression rather than naming one.
constexpr std::string_view kNotExpression[] = {"SELECT", "DISTINCT", "UNIQUE", "ALL", "AS", "AND", "OR", "NOT",
                                               "CASE", "WHEN", "THEN", "ELSE", "IS", "IN", "LIKE", "BETWEEN", "PRIOR"};

// ---------------------------------------------------------------------------------------------
// Oracle forms PostgreSQL lacks, rewritten into Oracle text that the translation below then carries
// like any other: outer joins marked "(+)", ROWNUM, DECODE beyond orafce's reach, NVL of an untyped
// NULL, GREATEST/LEAST, TRIM, '' and q-quoted literals.

// The text of a q-quoted literal: q'[...]', q'{...}', q'(...)', q'<...>' or q'X...X'.
std::string_view QBody(std::string_view s) {
  if (s.size() < 5) return {};
  return s.substr(3, s.size() - 5);
}

class TokenText {
 public:
  explicit TokenText(std::string_view s) : s_(s), toks_(Tokenize(s)), depth_(toks_.size()) {
    int d = 0;
    for (size_t i = 0; i < toks_.size(); ++i) {
      if (IsSym(i, ")") && d > 0) --d;
      depth_[i] = d;
      if (IsSym(i, "(")) ++d;
    }
  }
  size_t size() const { return toks_.size(); }
  std::string_view Text(size_t i) const { return s_.substr(toks_[i].pos, toks_[i].len); }
  Tok Kind(size_t i) const { return toks_[i].kind; }
  int Depth(size_t i) const { return depth_[i]; }
  size_t Pos(size_t i) const { return i < toks_.size() ? toks_[i].pos : s_.size(); }
  size_t End(size_t i) const { return toks_[i].pos + toks_[i].len; }
  bool Sig(size_t i) const { return toks_[i].kind != Tok::Space && toks_[i].kind != Tok::Comment; }
  size_t NextSig(size_t i, size_t end) const {
    while (i < end && !Sig(i)) ++i;
    return i;
  }
  size_t PrevSig(size_t i, size_t begin) const {
    while (i > begin)
      if (Sig(--i)) return i;
    return kNone;
  }
  bool IsSym(size_t i, std::string_view s) const {
    return i < toks_.size() && toks_[i].kind == Tok::Symbol && Text(i) == s;
  }
  bool IsWord(size_t i, std::string_view w) const {
    return i < toks_.size() && toks_[i].kind == Tok::Ident && EqualsCi(Text(i), w);
  }
  template <size_t N>
  bool IsWordIn(size_t i, const std::string_view (&words)[N]) const {
    return i < toks_.size() && toks_[i].kind == Tok::Ident && InCi(Text(i), words);
  }
  // A word standing alone: not the part of a dotted name.
  bool IsFreeWord(size_t i, std::string_view w) const {
    if (!IsWord(i, w)) return false;
    return !(i > 0 && IsSym(i - 1, ".")) && !(i + 1 < toks_.size() && IsSym(i + 1, "."));
  }
  // "(+)" at i (blanks allowed inside): the index of its ")", or kNone.
  size_t OuterMark(size_t i) const {
    if (!IsSym(i, "(")) return kNone;
    size_t p = NextSig(i + 1, toks_.size());
    if (!IsSym(p, "+")) return kNone;
    size_t c = NextSig(p + 1, toks_.size());
    return IsSym(c, ")") ? c : kNone;
  }
  // The ")" that closes the "(" at i (or the end).
  size_t Close(size_t i) const {
    for (size_t j = i + 1; j < toks_.size(); ++j)
      if (IsSym(j, ")") && depth_[j] == depth_[i]) return j;
    return toks_.size();
  }
  // Source text of tokens [b, e), blanks around trimmed.
  std::string_view Span(size_t b, size_t e) const {
    b = NextSig(b, e);
    size_t last = PrevSig(e, b);
    if (b >= e || last == kNone) return {};
    return s_.substr(toks_[b].pos, End(last) - toks_[b].pos);
  }
  // The argument spans of a call whose "(" is at open.
  std::vector<std::pair<size_t, size_t>> Args(size_t open) const {
    std::vector<std::pair<size_t, size_t>> args;
    size_t close = Close(open), from = open + 1;
    for (size_t j = open + 1; j < close; ++j)
      if (IsSym(j, ",") && depth_[j] == depth_[open] + 1) {
        args.emplace_back(from, j);
        from = j + 1;
      }
    if (NextSig(from, close) < close || !args.empty()) args.emplace_back(from, close);
    return args;
  }
  // One significant token in [b, e) that is NULL, '' or a parameter.
  bool UntypedAtom(size_t b, size_t e) const {
    size_t f = NextSig(b, e);
    if (f >= e || NextSig(f + 1, e) < e) return false;
    return IsWord(f, "NULL") || Text(f) == "''" || toks_[f].kind == Tok::Placeholder;
  }
  // A string literal read as a number: an operand of + - * /. PostgreSQL would take it as the
  // other operand's type ('1,5' + 1 fails); Oracle converts it with the session's decimal character.
  bool ArithmeticOperand(size_t i) const {
    auto arithmetic = [&](size_t k) { return IsSym(k, "+") || IsSym(k, "-") || IsSym(k, "*") || IsSym(k, "/"); };
    const size_t prev = i > 0 ? PrevSig(i, 0) : kNone;
    if (IsWord(prev, "DATE") || IsWord(prev, "TIMESTAMP") || IsWord(prev, "INTERVAL")) return false;  // a typed literal
    return arithmetic(NextSig(i + 1, toks_.size())) || arithmetic(prev);
  }
  bool NullAtom(size_t b, size_t e) const {
    size_t f = NextSig(b, e);
    return f < e && NextSig(f + 1, e) >= e && (IsWord(f, "NULL") || Text(f) == "''");
  }

  static constexpr size_t kNone = static_cast<size_t>(-1);

 private:
  std::string_view s_;
  std::vector<Token> toks_;
  std::vector<int> depth_;
};

constexpr std::string_view kSetOperators[] = {"UNION", "INTERSECT", "MINUS", "EXCEPT"};
constexpr std::string_view kAfterWhere[] = {"GROUP", "HAVING", "ORDER", "CONNECT", "START", "FOR",
                                            "LIMIT", "OFFSET", "FETCH", "WINDOW", "MODEL"};

struct Unsupported {
  std::string message;
};

// One query block: SELECT ... up to the ")" that encloses it, a set operator or the end.
struct Level {
  size_t select = 0, from = TokenText::kNone, where = TokenText::kNone, whereEnd = 0, end = 0;
  bool orderBy = false;
};

Level LevelAt(const TokenText& t, size_t s) {
  Level lv;
  lv.select = s;
  const int d = t.Depth(s);
  size_t j = s + 1;
  for (; j < t.size(); ++j) {
    if (t.Depth(j) < d) break;
    if (t.Depth(j) > d) continue;
    if (t.IsSym(j, ";") || t.IsWordIn(j, kSetOperators)) break;
    if (t.IsWord(j, "SELECT")) break;  // a set member written without a set operator: not ours
    if (lv.from == TokenText::kNone && t.IsWord(j, "FROM")) lv.from = j;
    else if (lv.where == TokenText::kNone && t.IsWord(j, "WHERE")) lv.where = j;
    else if (t.IsWordIn(j, kAfterWhere)) {
      if (lv.where != TokenText::kNone && lv.whereEnd == 0) lv.whereEnd = j;
      if (t.IsWord(j, "ORDER")) lv.orderBy = true;
    }
  }
  lv.end = j;
  if (lv.where != TokenText::kNone && lv.whereEnd == 0) lv.whereEnd = j;
  return lv;
}

// The conditions joined by AND at the level of the WHERE (the AND of BETWEEN excepted).
std::vector<std::pair<size_t, size_t>> Conjuncts(const TokenText& t, const Level& lv) {
  std::vector<std::pair<size_t, size_t>> out;
  const int d = t.Depth(lv.where);
  size_t from = lv.where + 1;
  bool between = false;
  for (size_t j = lv.where + 1; j < lv.whereEnd; ++j) {
    if (t.Depth(j) != d) continue;
    if (t.IsWord(j, "BETWEEN")) between = true;
    if (!t.IsWord(j, "AND")) continue;
    if (between) {
      between = false;
      continue;
    }
    out.emplace_back(from, j);
    from = j + 1;
  }
  out.emplace_back(from, lv.whereEnd);
  return out;
}

// The innermost query block of every token: the index of its SELECT (kNone outside any).
std::vector<size_t> Owners(const TokenText& t) {
  std::vector<size_t> owner(t.size(), TokenText::kNone);
  std::vector<size_t> byDepth(1, TokenText::kNone);
  for (size_t i = 0; i < t.size(); ++i) {
    const size_t d = static_cast<size_t>(t.Depth(i));
    if (byDepth.size() < d + 2) byDepth.resize(d + 2, TokenText::kNone);
    if (t.IsSym(i, "(")) byDepth[d + 1] = TokenText::kNone;
    if (t.IsWord(i, "SELECT")) byDepth[d] = i;
    size_t k = d + 1;
    while (k-- > 0)
      if (byDepth[k] != TokenText::kNone) break;
    owner[i] = k < byDepth.size() ? byDepth[k] : TokenText::kNone;
    if (t.IsSym(i, ")")) byDepth[d + 1] = TokenText::kNone;
  }
  return owner;
}

// A name as Oracle compares it.
std::string NameKey(const TokenText& t, size_t i) {
  return t.Kind(i) == Tok::QuotedIdent ? Unquote(t.Text(i)) : ToUpper(t.Text(i));
}

struct FromItem {
  size_t b, e;
  std::string alias;
};

// Rewrites one query block that has "(+)" or ROWNUM among its conditions. False when none has.
bool RewriteOneLevel(std::string& text) {
  TokenText t(text);
  std::vector<size_t> owner = Owners(t);
  for (size_t s = 0; s < t.size(); ++s) {
    if (!t.IsWord(s, "SELECT")) continue;
    Level lv = LevelAt(t, s);
    if (lv.where == TokenText::kNone) continue;
    std::vector<std::pair<size_t, size_t>> conds = Conjuncts(t, lv);
    bool any = false;
    for (auto [b, e] : conds)
      for (size_t j = b; j < e && !any; ++j)
        any = owner[j] == s && (t.OuterMark(j) != TokenText::kNone || t.IsFreeWord(j, "ROWNUM"));
    if (!any) continue;

    // FROM items and their names.
    if (lv.from == TokenText::kNone) throw Unsupported{"Oracle outer join (+) without a FROM clause"};
    std::vector<FromItem> items;
    {
      const int d = t.Depth(lv.from);
      size_t from = lv.from + 1;
      bool joins = false;  // (+) and JOIN in one FROM clause: not carried (no item matches below)
      for (size_t j = lv.from + 1; j <= lv.where; ++j) {
        if (j < lv.where && t.Depth(j) == d && t.IsWord(j, "JOIN")) joins = true;
        if (j == lv.where || (t.IsSym(j, ",") && t.Depth(j) == d)) {
          items.push_back({from, j, {}});
          from = j + 1;
        }
      }
      if (joins) items.clear();
      for (FromItem& it : items) {
        size_t last = t.PrevSig(it.e, it.b);
        if (last != TokenText::kNone) it.alias = NameKey(t, last);
      }
    }

    std::vector<std::string> kept;  // conditions that stay in WHERE
    std::vector<std::vector<std::string>> on(items.size());
    std::vector<std::vector<size_t>> needs(items.size());
    std::string limit;
    auto itemOf = [&](const std::string& name) -> size_t {
      for (size_t k = 0; k < items.size(); ++k)
        if (items[k].alias == name) return k;
      return TokenText::kNone;
    };
    for (auto [b, e] : conds) {
      std::string cond;
      size_t outer = TokenText::kNone;
      bool rownum = false;
      size_t copied = b;
      for (size_t j = b; j < e; ++j) {
        if (owner[j] != s) continue;
        if (t.IsFreeWord(j, "ROWNUM")) rownum = true;
        size_t close = t.OuterMark(j);
        if (close == TokenText::kNone) continue;
        size_t col = t.PrevSig(j, b);
        size_t dot = col == TokenText::kNone ? col : t.PrevSig(col, b);
        if (dot == TokenText::kNone || !t.IsSym(dot, ".") || dot == b)
          throw Unsupported{"Oracle outer join (+) on a column without its table alias: write ALIAS.COLUMN(+)"};
        size_t k = itemOf(NameKey(t, dot - 1));
        if (k == TokenText::kNone)
          throw Unsupported{"Oracle outer join (+) on " + std::string(t.Text(dot - 1)) +
                            ", which is no table of its FROM clause (or the FROM clause uses JOIN)"};
        if (outer != TokenText::kNone && outer != k)
          throw Unsupported{"Oracle outer join (+) on two tables in one condition"};
        outer = k;
        cond.append(text, t.Pos(copied), t.Pos(j) - t.Pos(copied));
        copied = close + 1;
        j = close;
      }
      cond.append(text, t.Pos(copied), t.Pos(e) - t.Pos(copied));
      std::string_view trimmed = cond;
      while (!trimmed.empty() && IsSpace(trimmed.front())) trimmed.remove_prefix(1);
      while (!trimmed.empty() && IsSpace(trimmed.back())) trimmed.remove_suffix(1);
      if (rownum) {
        if (outer != TokenText::kNone) throw Unsupported{"ROWNUM in an outer join condition"};
        if (lv.orderBy)
          throw Unsupported{"ROWNUM in a query with ORDER BY: Oracle numbers the rows before sorting; "
                            "filter ROWNUM in an outer query"};
        if (!limit.empty()) throw Unsupported{"ROWNUM in more than one condition"};
        size_t f = t.NextSig(b, e), op = t.NextSig(f + 1, e);
        size_t last = t.PrevSig(e, b), op2 = t.PrevSig(last, b);
        std::string bound;
        bool one = false;
        if (t.IsFreeWord(f, "ROWNUM") && op < e) {
          std::string_view rest = t.Span(op + 1, e);
          one = rest == "1";
          if (t.IsSym(op, "<=") || (t.IsSym(op, "=") && one)) bound = "(" + std::string(rest) + ")";
          else if (t.IsSym(op, "<")) bound = "(" + std::string(rest) + ") - 1";
        } else if (t.IsFreeWord(last, "ROWNUM") && op2 != TokenText::kNone) {
          std::string_view rest = t.Span(b, op2);
          one = rest == "1";
          if (t.IsSym(op2, ">=") || (t.IsSym(op2, "=") && one)) bound = "(" + std::string(rest) + ")";
          else if (t.IsSym(op2, ">")) bound = "(" + std::string(rest) + ") - 1";
        }
        if (bound.empty())
          throw Unsupported{"ROWNUM is carried only as ROWNUM < n, ROWNUM <= n or ROWNUM = 1 among the "
                            "conditions of a WHERE clause"};
        limit = " LIMIT " + bound;
        continue;
      }
      if (outer != TokenText::kNone) {
        on[outer].emplace_back(trimmed);
        // The other tables the condition names come before the outer-joined one.
        for (size_t j = b; j + 1 < e; ++j) {
          if (owner[j] != s || !(t.Kind(j) == Tok::Ident || t.Kind(j) == Tok::QuotedIdent) || !t.IsSym(j + 1, "."))
            continue;
          size_t k = itemOf(NameKey(t, j));
          if (k != TokenText::kNone && k != outer) needs[outer].push_back(k);
        }
      } else {
        kept.emplace_back(trimmed);
      }
    }

    // Inner tables first, as written; each outer-joined table after the tables its conditions name.
    std::string from;
    if (std::any_of(on.begin(), on.end(), [](const auto& v) { return !v.empty(); })) {
      std::vector<bool> placed(items.size(), false);
      std::vector<size_t> order;
      for (size_t k = 0; k < items.size(); ++k)
        if (on[k].empty()) order.push_back(k), placed[k] = true;
      while (order.size() < items.size()) {
        size_t next = TokenText::kNone;
        for (size_t k = 0; k < items.size() && next == TokenText::kNone; ++k)
          if (!placed[k] && std::all_of(needs[k].begin(), needs[k].end(), [&](size_t n) { return placed[n]; }))
            next = k;
        if (next == TokenText::kNone) throw Unsupported{"Oracle outer joins (+) that depend on each other in a circle"};
        placed[next] = true;
        order.push_back(next);
      }
      for (size_t n = 0; n < order.size(); ++n) {
        const size_t k = order[n];
        std::string_view item = t.Span(items[k].b, items[k].e);
        if (n == 0) {
          from += item;
        } else if (on[k].empty()) {
          from += " CROSS JOIN ";
          from += item;
        } else {
          from += " LEFT JOIN ";
          from += item;
          from += " ON ";
          for (size_t c = 0; c < on[k].size(); ++c) from += (c ? " AND " : "") + on[k][c];
        }
      }
      if (order.empty() || !on[order.front()].empty())
        throw Unsupported{"Oracle outer join (+) with no inner table to join to"};
    }

    std::string out(text, 0, t.Pos(from.empty() ? lv.where : lv.from + 1));
    if (!from.empty()) out += " " + from + " ";
    if (!kept.empty()) {
      out += "WHERE ";
      for (size_t c = 0; c < kept.size(); ++c) out += (c ? " AND " : "") + kept[c];
    }
    out += ' ';
    out.append(text, t.Pos(lv.whereEnd), t.Pos(lv.end) - t.Pos(lv.whereEnd));
    while (!out.empty() && IsSpace(out.back())) out.pop_back();
    out += limit;
    if (lv.end < t.size()) out += ' ';
    out.append(text, t.Pos(lv.end), std::string::npos);
    text = std::move(out);
    return true;
  }
  return false;
}

// Function forms, one pass; true when something changed (a nested DECODE waits for the next pass).
bool RewriteCalls(std::string& text) {
  TokenText t(text);
  std::string out;
  size_t copied = 0;
  bool changed = false;
  auto replace = [&](size_t b, size_t e, std::string_view with) {
    out.append(text, copied, t.Pos(b) - copied);
    out += with;
    copied = e < t.size() ? t.Pos(e) : text.size();
    changed = true;
  };
  for (size_t i = 0; i < t.size(); ++i) {
    const Tok k = t.Kind(i);
    if (k == Tok::String) {
      std::string_view s = t.Text(i);
      if (s == "''") replace(i, i + 1, "NULL");  // Oracle's empty string is NULL
      else if (s[0] == 'q' || s[0] == 'Q') replace(i, i + 1, QuoteLiteral(QBody(s)));
      else if (t.ArithmeticOperand(i)) replace(i, i + 1, "compat_oracle.text_number(" + std::string(s) + ")");
      continue;
    }
    if (k != Tok::Ident) continue;
    const size_t open = t.NextSig(i + 1, t.size());
    const bool call = t.IsSym(open, "(") && !(i > 0 && t.IsSym(i - 1, "."));
    if (t.IsFreeWord(i, "ROWNUM")) {
      size_t n = t.NextSig(i + 1, t.size());
      bool alone = n >= t.size() || t.IsSym(n, ",") || t.IsWord(n, "FROM");
      replace(i, i + 1, alone ? "row_number() OVER () \"ROWNUM\"" : "row_number() OVER ()");
    } else if (t.IsFreeWord(i, "ROWID")) {
      replace(i, i + 1, "ctid");
    } else if (call && (t.IsWord(i, "GREATEST") || t.IsWord(i, "LEAST"))) {
      replace(i, i + 1, t.IsWord(i, "GREATEST") ? "compat.greatest" : "compat.least");
    } else if (call && t.IsWord(i, "NVL")) {
      auto args = t.Args(open);
      // A NULL or a bare parameter has no type of its own: COALESCE takes the other argument's,
      // where orafce's overloads of NVL cannot choose ("NVL(:P, 0)" with P null).
      if (args.size() == 2 && (t.UntypedAtom(args[0].first, args[0].second) || t.UntypedAtom(args[1].first, args[1].second)))
        replace(i, i + 1, "COALESCE");
    } else if (call && t.IsWord(i, "TRIM")) {
      const size_t close = t.Close(open);
      bool plain = true;
      for (size_t j = open + 1; j < close && plain; ++j)
        plain = !(t.Depth(j) == t.Depth(open) + 1 &&
                  (t.IsWord(j, "FROM") || t.IsWord(j, "LEADING") || t.IsWord(j, "TRAILING") || t.IsWord(j, "BOTH")));
      if (plain) replace(i, i + 1, "compat.trim_text");
    } else if (call && t.IsWord(i, "DECODE")) {
      auto args = t.Args(open);
      if (args.size() < 3) continue;
      // orafce's DECODE covers up to three pairs of typed values.
      bool untyped = false;
      for (auto [b, e] : args) untyped = untyped || t.UntypedAtom(b, e);
      if (args.size() <= 8 && !untyped) continue;
      auto arg = [&](size_t a) { return std::string(t.Span(args[a].first, args[a].second)); };
      auto atom = [&](size_t a) {
        size_t f = t.NextSig(args[a].first, args[a].second);
        return t.NextSig(f + 1, args[a].second) >= args[a].second;
      };
      const std::string e = atom(0) ? arg(0) : "(" + arg(0) + ")";
      std::string c = "CASE";
      size_t a = 1;
      for (; a + 1 < args.size(); a += 2) {
        const size_t f = t.NextSig(args[a].first, args[a].second);
        if (t.NullAtom(args[a].first, args[a].second))
          c += " WHEN " + e + " IS NULL";
        else if (atom(a) && (t.Kind(f) == Tok::String || t.Kind(f) == Tok::Number))
          c += " WHEN " + e + " = " + arg(a);
        else
          c += " WHEN " + e + " IS NOT DISTINCT FROM " + (atom(a) ? arg(a) : "(" + arg(a) + ")");
        c += " THEN " + arg(a + 1);
      }
      if (a < args.size()) c += " ELSE " + arg(a);
      c += " END";
      replace(i, t.Close(open) + 1, c);
      i = t.Close(open);
    }
  }
  if (changed) {
    out.append(text, copied, std::string::npos);
    text = std::move(out);
  }
  return changed;
}

// What PostgreSQL cannot run or would run with another meaning. A construct that is not carried
// raises Unsupported, naming it.
std::string RewriteOracleForms(std::string_view sql) {
  std::string text(sql);
  bool levels = false, calls = false;
  {
    TokenText t(text);
    for (size_t i = 0; i < t.size() && !(levels && calls); ++i) {
      if (t.IsFreeWord(i, "CONNECT") && t.IsWord(t.NextSig(i + 1, t.size()), "BY"))
        throw Unsupported{"Oracle hierarchical query (CONNECT BY) is not carried by the database layer: "
                          "write it as a recursive WITH query"};
      if (t.OuterMark(i) != TokenText::kNone || t.IsFreeWord(i, "ROWNUM")) levels = true;
      if (t.Kind(i) == Tok::String &&
          (t.Text(i) == "''" || t.Text(i)[0] == 'q' || t.Text(i)[0] == 'Q' || t.ArithmeticOperand(i)))
        calls = true;
      if (t.Kind(i) == Tok::Ident &&
          (t.IsWord(i, "ROWNUM") || t.IsWord(i, "ROWID") || t.IsWord(i, "GREATEST") || t.IsWord(i, "LEAST") ||
           t.IsWord(i, "NVL") || t.IsWord(i, "TRIM") || t.IsWord(i, "DECODE")))
        calls = true;
    }
  }
  if (levels)
    for (int guard = 0; guard < 256 && RewriteOneLevel(text); ++guard) {
    }
  if (calls)
    for (int guard = 0; guard < 64 && RewriteCalls(text); ++guard) {
    }
  if (levels) {
    TokenText t(text);
    for (size_t i = 0; i < t.size(); ++i)
      if (t.OuterMark(i) != TokenText::kNone)
        throw Unsupported{"Oracle outer join (+) outside the WHERE clause of a query"};
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// Translation

class Translator {
 public:
  Translator(const ParamScan& scan, const PackageRegistry& packages)
      : src_(scan.text), paramCount_(scan.names.size()), packages_(packages), toks_(Tokenize(scan.text)) {}

  Translation Run() {
    if (IsWord(NextSig(0, toks_.size()), "DECLARE")) PlsqlUnsupported("DECLARE");
    if (!SetRole(0, toks_.size()) && !Block()) Statement(0, toks_.size(), false);
    return std::move(out_);
  }

 private:
  enum class Clause : std::uint8_t { Other, Select, From };
  struct Frame {
    bool query;    // a query block: its FROM clause matters
    bool derived;  // a subquery in FROM that needs an alias
    Clause clause;
  };

  std::string_view Text(size_t i) const { return src_.substr(toks_[i].pos, toks_[i].len); }
  bool Sig(size_t i) const { return toks_[i].kind != Tok::Space && toks_[i].kind != Tok::Comment; }
  size_t NextSig(size_t i, size_t end) const {
    while (i < end && !Sig(i)) ++i;
    return i;
  }
  size_t PrevSig(size_t i, size_t begin) const {  // the significant token before i, or npos
    while (i > begin) {
      if (Sig(--i)) return i;
    }
    return npos;
  }
  bool IsWord(size_t i, std::string_view w) const {
    return i < toks_.size() && toks_[i].kind == Tok::Ident && EqualsCi(Text(i), w);
  }
  template <size_t N>
  bool IsWordIn(size_t i, const std::string_view (&words)[N]) const {
    return i < toks_.size() && toks_[i].kind == Tok::Ident && InCi(Text(i), words);
  }
  bool IsSymbol(size_t i, std::string_view s) const {
    return i < toks_.size() && toks_[i].kind == Tok::Symbol && Text(i) == s;
  }
  bool IsName(size_t i) const {
    return i < toks_.size() && (toks_[i].kind == Tok::Ident || toks_[i].kind == Tok::QuotedIdent);
  }

  // A dotted name from i: the indices of its parts (no blanks around the dots, as the texts write
  // them). Longer names are not Oracle's; their rest is read as another name.
  struct Parts {
    size_t idx[4];
    size_t n = 0;
    size_t size() const { return n; }
    size_t back() const { return idx[n - 1]; }
    size_t operator[](size_t k) const { return idx[k]; }
  };
  Parts Chain(size_t i, size_t end) const {
    Parts parts;
    parts.idx[parts.n++] = i;
    while (parts.n < 4 && i + 2 < end && IsSymbol(i + 1, ".") && IsName(i + 2)) {
      i += 2;
      parts.idx[parts.n++] = i;
    }
    return parts;
  }
  // The name as Oracle sees it: unquoted names are upper case.
  std::string OracleName(size_t i) const {
    return toks_[i].kind == Tok::QuotedIdent ? Unquote(Text(i)) : ToUpper(Text(i));
  }
  // A name part written for PostgreSQL. A quoted all-upper-case name is Oracle's folded form of an
  // unquoted one, which PostgreSQL folds to lower case; mixed case ("Data") keeps its quotes.
  std::string PgPart(size_t i) const {
    std::string_view t = Text(i);
    if (toks_[i].kind == Tok::Ident)
      return t.find('#') == std::string_view::npos ? std::string(t) : PgName(ToLower(t));
    std::string name = Unquote(t);
    bool folded = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '$' || c == '#';
    });
    return folded ? PgName(ToLower(name)) : std::string(t);
  }
  // A name part folded as PostgreSQL would fold it unquoted, unless its quotes keep a case.
  std::string PgFolded(size_t i) const {
    return toks_[i].kind == Tok::Ident ? PgName(ToLower(Text(i))) : PgPart(i);
  }

  // "SET ROLE r IDENTIFIED BY password": PostgreSQL has no password-protected roles, so a compat
  // routine checks the password. It travels as a bound value, never in the statement text.
  bool SetRole(size_t begin, size_t end) {
    size_t s = NextSig(begin, end);
    if (!IsWord(s, "SET")) return false;
    size_t r = NextSig(s + 1, end);
    if (!IsWord(r, "ROLE")) return false;
    size_t role = NextSig(r + 1, end);
    if (!IsName(role)) return false;
    size_t id = NextSig(role + 1, end);
    if (!IsWord(id, "IDENTIFIED")) return false;
    size_t p = NextSig(id + 1, end);
    if (IsWord(p, "BY")) p = NextSig(p + 1, end);

    PgStatement st;
    st.sql = "CALL compat.set_role(" + QuoteLiteral(OracleName(role)) + ", $1)";
    size_t after = p < end ? NextSig(p + 1, end) : end;
    if (p < end && toks_[p].kind == Tok::Placeholder && (after == end || IsSymbol(after, ";")) &&
        LocalNumber(p, st.params) == 1) {
      out_.statements.push_back(std::move(st));
      return true;
    }
    // Everything up to the end is the password; a wrong form fails the check instead of reaching
    // the server's parser, whose message would quote it.
    std::string_view secret;
    if (p < end) secret = src_.substr(toks_[p].pos, toks_[end - 1].pos + toks_[end - 1].len - toks_[p].pos);
    while (!secret.empty() && (IsSpace(secret.back()) || secret.back() == ';')) secret.remove_suffix(1);
    if (p < end && toks_[p].kind == Tok::QuotedIdent && secret.size() == toks_[p].len)
      st.secretValues.push_back(Unquote(secret));
    else
      st.secretValues.emplace_back(secret);
    out_.statements.push_back(std::move(st));
    return true;
  }

  // "BEGIN call; DML; ... END;": one statement each. A block with other PL/SQL goes as written.
  bool Block() {
    const size_t end = toks_.size();
    size_t first = NextSig(0, end);
    if (!IsWord(first, "BEGIN")) return false;
    size_t last = PrevSig(end, first + 1);
    if (last != npos && IsSymbol(last, ";")) last = PrevSig(last, first + 1);
    if (last != npos && toks_[last].kind == Tok::Ident && !IsWord(last, "END")) last = PrevSig(last, first + 1);
    if (last == npos || !IsWord(last, "END")) return false;

    std::vector<std::pair<size_t, size_t>> inner;
    int depth = 0;
    size_t from = first + 1;
    for (size_t i = first + 1; i < last; ++i) {
      if (IsSymbol(i, "(")) ++depth;
      if (IsSymbol(i, ")")) --depth;
      if (IsSymbol(i, ":=")) {
        PlsqlUnsupported(":=");
        return false;
      }
      if (depth == 0 && IsSymbol(i, ";")) {
        inner.emplace_back(from, i);
        from = i + 1;
      }
    }
    if (NextSig(from, last) != last) return false;  // a last statement without ";"
    for (auto [b, e] : inner) {
      size_t f = NextSig(b, e);
      if (f < e && IsWordIn(f, kPlsqlOnly)) {
        PlsqlUnsupported(ToUpper(Text(f)));
        return false;
      }
    }
    for (auto [b, e] : inner) {
      size_t f = NextSig(b, e);
      if (f == e || (IsWord(f, "NULL") && NextSig(f + 1, e) == e)) continue;
      if (!SetRole(b, e)) Statement(b, e, true);
    }
    return true;
  }

  // PostgreSQL runs no PL/SQL: a block is carried as its calls and statements, one by one.
  void PlsqlUnsupported(const std::string& construct) {
    out_.unsupported = "PL/SQL block with " + construct +
                       " is not carried by the database layer: put the logic in a stored routine and call it";
  }

  // The token can end an expression, so that a name after it is an alias.
  bool EndsExpression(size_t i) const {
    switch (toks_[i].kind) {
      case Tok::Number:
      case Tok::String:
      case Tok::Placeholder:
      case Tok::QuotedIdent:
        return true;
      case Tok::Ident:
        return !IsWordIn(i, kNotExpression);
      default:
        return IsSymbol(i, ")");
    }
  }

  // A procedure call: a name with at most one argument list and nothing after it.
  bool IsCall(size_t first, size_t end) const {
    if (toks_[first].kind == Tok::Ident && IsWordIn(first, kSqlStatements)) return false;
    if (!IsName(first)) return false;
    size_t n = NextSig(Chain(first, end).back() + 1, end);
    if (n == end) return true;
    if (!IsSymbol(n, "(")) return false;
    int depth = 0;
    for (size_t i = n; i < end; ++i) {
      if (IsSymbol(i, "(")) ++depth;
      if (IsSymbol(i, ")") && --depth == 0) return NextSig(i + 1, end) == end;
    }
    return false;
  }

  // "$n" of the scanned text to the statement's own numbering: its number there, 0 if it is no
  // placeholder of the scan.
  int LocalNumber(size_t i, std::vector<int>& params) {
    size_t n = 0;
    for (char c : Text(i).substr(1)) {
      n = n * 10 + static_cast<size_t>(c - '0');
      if (n > paramCount_) return 0;
    }
    if (n < 1) return 0;
    if (localOf_.size() < paramCount_) localOf_.assign(paramCount_, 0);
    int& local = localOf_[n - 1];
    if (local == 0) {
      params.push_back(static_cast<int>(n - 1));
      local = static_cast<int>(params.size());
    }
    return local;
  }

  void Statement(size_t begin, size_t end, bool inBlock) {
    const size_t first = NextSig(begin, end);
    if (first == end) return;
    PgStatement st;
    std::string& sql = st.sql;
    sql.reserve(src_.size() + 32);
    localOf_.assign(paramCount_, 0);
    std::vector<Frame> frames{Frame{true, false, Clause::Other}};
    const bool call = inBlock && IsCall(first, end);
    if (call) sql += "CALL ";
    int aliases = 0;
    size_t prev = npos;          // the last significant token
    bool afterComment = false;   // a comment was dropped just before

    auto emit = [&](std::string_view s) {
      if (afterComment && !sql.empty() && !IsSpace(sql.back())) sql += ' ';
      afterComment = false;
      sql += s;
    };

    for (size_t i = first; i < end; ++i) {
      const Token& t = toks_[i];
      switch (t.kind) {
        case Tok::Comment:
          afterComment = true;
          continue;
        case Tok::Space:
          if (afterComment && (sql.empty() || IsSpace(sql.back()))) continue;
          afterComment = false;
          sql += Text(i);
          continue;
        case Tok::Placeholder: {
          int n = LocalNumber(i, st.params);
          if (n > 0)
            emit("$" + std::to_string(n));
          else
            emit(Text(i));
          break;
        }
        case Tok::Symbol: {
          std::string_view s = Text(i);
          if (s == "(") {
            size_t n = NextSig(i + 1, end);
            size_t q = n;  // "((SELECT ...) UNION (SELECT ...))" is a query, too
            while (IsSymbol(q, "(")) q = NextSig(q + 1, end);
            bool query = IsWord(q, "SELECT") || IsWord(q, "WITH");
            bool tableRef = prev != npos && (IsWordIn(prev, kTableRefStart) ||
                                             (IsSymbol(prev, ",") && frames.back().clause == Clause::From));
            frames.push_back(Frame{query, query && tableRef && frames.back().query, Clause::Other});
            emit(s);
          } else if (s == ")" && frames.size() > 1) {
            Frame f = frames.back();
            frames.pop_back();
            emit(s);
            size_t n = NextSig(i + 1, end);
            bool alias = n < end && (toks_[n].kind == Tok::QuotedIdent ||
                                     (toks_[n].kind == Tok::Ident && !IsWordIn(n, kNotAlias)));
            if (f.derived && !alias) sql += " sq" + std::to_string(++aliases);
          } else {
            auto rw = std::find_if(std::begin(kSymbols), std::end(kSymbols),
                                   [&](const SymbolRewrite& r) { return r.oracle == s; });
            emit(rw != std::end(kSymbols) ? rw->pg : s);
          }
          break;
        }
        case Tok::Ident:
        case Tok::QuotedIdent:
          i = Name(i, end, first, call, prev, frames, sql, emit);
          break;
        default:
          emit(Text(i));
      }
      prev = i;
    }
    while (!sql.empty() && IsSpace(sql.back())) sql.pop_back();
    out_.statements.push_back(std::move(st));
  }

  // A name or dotted name at i; returns the index of its last token.
  template <typename Emit>
  size_t Name(size_t i, size_t end, size_t first, bool call, size_t prev, std::vector<Frame>& frames,
              std::string& sql, Emit& emit) {
    const Parts parts = Chain(i, end);
    const size_t last = parts.back();
    const size_t next = NextSig(last + 1, end);
    const bool args = IsSymbol(next, "(");
    Frame& frame = frames.back();

    if (parts.size() == 1 && toks_[i].kind == Tok::Ident) {
      std::string_view w = Text(i);
      if (i == first && EqualsCi(w, "DELETE")) {  // Oracle's FROM is optional
        emit(w);
        if (!IsWord(next, "FROM")) sql += " FROM";
        return i;
      }
      if (EqualsCi(w, "SELECT")) frame.clause = Clause::Select;
      else if (EqualsCi(w, "FROM")) frame.clause = Clause::From;
      else if (InCi(w, kEndsFrom)) frame.clause = Clause::Other;

      // "1 YEAR": a column alias that PostgreSQL reads only after AS.
      if (frame.clause == Clause::Select && InCi(w, kAliasNeedsAs) && prev != npos && EndsExpression(prev) &&
          (next == end || IsSymbol(next, ",") || IsWord(next, "FROM"))) {
        emit("AS ");
        sql += w;
        return i;
      }
      auto rw = std::find_if(std::begin(kWords), std::end(kWords),
                             [&](const WordRewrite& r) { return EqualsCi(w, r.oracle); });
      if (rw != std::end(kWords) && !(rw->pseudoColumn && (args || IsSymbol(last + 1, ".")))) {
        emit(rw->pg);
        bool alone = prev != npos && (IsWord(prev, "SELECT") || IsWord(prev, "DISTINCT") ||
                                      (IsSymbol(prev, ",") && frame.clause == Clause::Select));
        bool ends = next == end || IsSymbol(next, ",") || IsWord(next, "FROM");
        if (!rw->label.empty() && frame.clause == Clause::Select && alone && ends) {
          sql += " AS ";
          sql += rw->label;
        }
        return i;
      }
    }

    if (parts.size() >= 2 && parts.size() <= 3 && toks_[last].kind == Tok::Ident) {
      auto seq = std::find_if(std::begin(kSequenceOps), std::end(kSequenceOps),
                              [&](const SequenceRewrite& r) { return EqualsCi(Text(last), r.oracle); });
      if (seq != std::end(kSequenceOps)) {
        std::string name;
        for (size_t k = 0; k + 1 < parts.size(); ++k) name += (k ? "." : "") + PgFolded(parts[k]);
        emit(std::string(seq->pg) + "(" + QuoteLiteral(name) + ")");
        return last;
      }
    }

    bool package = parts.size() == 3 && packages_.Contains(OracleName(parts[0]), OracleName(parts[1]));
    if (package) {
      emit(PgName(ToLower(OracleName(parts[0])) + "__" + ToLower(OracleName(parts[1]))) + "." +
           PgFolded(parts[2]));
    } else {
      for (size_t k = 0; k < parts.size(); ++k) {
        if (k) sql += '.';
        const std::string_view t = Text(parts[k]);
        if (toks_[parts[k]].kind == Tok::Ident && t.find('#') == std::string_view::npos)
          emit(t);  // the common case, as written
        else
          emit(PgPart(parts[k]));
      }
    }
    if ((package || (call && i == first)) && !args) sql += "()";
    return last;
  }

  static constexpr size_t npos = static_cast<size_t>(-1);

  std::string_view src_;
  size_t paramCount_;
  const PackageRegistry& packages_;
  std::vector<Token> toks_;
  std::vector<int> localOf_;  // names index -> the statement's placeholder number (0: not yet)
  Translation out_;
};

}  // namespace

ParamScan ScanParams(std::string_view oracleSql) {
  ParamScan out;
  out.text.reserve(oracleSql.size() + 8);
  Lexer lex(oracleSql);
  Token t;
  size_t raw = 0;  // start of the text not yet copied
  std::unordered_map<std::string, size_t> known;
  while (lex.Next(t)) {
    if (t.kind != Tok::String && t.kind != Tok::QuotedIdent) continue;
    ScanColons(oracleSql.substr(raw, t.pos - raw), out, known);
    out.text.append(oracleSql.substr(t.pos, t.len));
    raw = t.pos + t.len;
  }
  ScanColons(oracleSql.substr(raw), out, known);
  return out;
}

Translation Translate(const ParamScan& scanned, const PackageRegistry& packages) {
  ParamScan rewritten;
  try {
    rewritten.text = RewriteOracleForms(scanned.text);
  } catch (const Unsupported& u) {
    Translation t;
    t.unsupported = u.message;
    return t;
  }
  if (rewritten.text == scanned.text) return Translator(scanned, packages).Run();
  rewritten.names = scanned.names;
  return Translator(rewritten, packages).Run();
}

void PackageRegistry::Add(std::string_view schema, std::string_view package) {
  if (Contains(schema, package)) return;
  keys_.push_back(ToLower(schema) + "." + ToLower(package));
}

bool PackageRegistry::Contains(std::string_view schema, std::string_view package) const {
  const size_t size = schema.size() + 1 + package.size();
  return std::any_of(keys_.begin(), keys_.end(), [&](const std::string& k) {
    return k.size() == size && k[schema.size()] == '.' && EqualsCi(std::string_view(k).substr(0, schema.size()), schema) &&
           EqualsCi(std::string_view(k).substr(schema.size() + 1), package);
  });
}

std::string_view PackageRegistry::LoadQuery() {
  return "SELECT pg_catalog.substr(nspname, 1, pg_catalog.strpos(nspname, '__') - 1) AS schema_name, "
         "pg_catalog.substr(nspname, pg_catalog.strpos(nspname, '__') + 2) AS package_name "
         "FROM pg_catalog.pg_namespace "
         "WHERE pg_catalog.strpos(nspname, '__') > 1 "
         "AND pg_catalog.length(nspname) > pg_catalog.strpos(nspname, '__') + 1";
}

std::string_view SessionSetup() {
  return "SET search_path = compat_oracle, compat, oracle, pg_catalog, public; "
         "SET DateStyle = ISO, DMY; SET IntervalStyle = postgres";
}

std::string RedactSecrets(std::string_view sql) {
  std::string out;
  out.reserve(sql.size());
  std::vector<Token> toks = Tokenize(sql);
  auto sig = [&](size_t i) { return toks[i].kind != Tok::Space && toks[i].kind != Tok::Comment; };
  auto word = [&](size_t i, std::string_view w) {
    return i < toks.size() && toks[i].kind == Tok::Ident && EqualsCi(sql.substr(toks[i].pos, toks[i].len), w);
  };
  size_t copied = 0;
  for (size_t i = 0; i < toks.size(); ++i) {
    if (!word(i, "IDENTIFIED")) continue;
    size_t j = i + 1;
    while (j < toks.size() && !sig(j)) ++j;
    if (word(j, "BY")) ++j;
    while (j < toks.size() && toks[j].kind == Tok::Space) ++j;
    if (j >= toks.size()) break;
    // The secret runs to the end of the statement, as Translate reads it.
    size_t e = j;
    while (e < toks.size() && !(toks[e].kind == Tok::Symbol && sql[toks[e].pos] == ';')) ++e;
    size_t stop = e;
    while (stop > j && toks[stop - 1].kind == Tok::Space) --stop;
    out.append(sql.substr(copied, toks[j].pos - copied));
    out += kSecretMask;
    copied = stop < toks.size() ? toks[stop].pos : sql.size();
    i = e;
  }
  out.append(sql.substr(copied));
  return out;
}

}  // namespace data
