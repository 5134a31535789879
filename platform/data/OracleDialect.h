#pragma once
// From the system's Oracle SQL text to what PostgreSQL runs.
//
// Two steps, both on a tokenizer that knows string literals, quoted identifiers and comments:
//  1. ScanParams: the parameters as the original engine parsed them, on the stored text itself
//     (":NAME" and ":1" outside quotes, also inside comments; "::" is an escaped colon; ":=" is not
//     a parameter). Each parameter becomes a placeholder "$n" (one number per distinct name, names
//     compared without regard to case), "::" becomes ":".
//  2. Translate: syntax rewriting only (comments dropped Oracle-style, package names, SYSDATE, USER,
//     NEXTVAL, DELETE without FROM, FROM-subqueries without alias, anonymous blocks, ...). Semantics a
//     rewrite cannot give live in the database's compatibility schema.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace data {

struct NumberInputs;  // the driver's (PgDriver.h)

// A placeholder's first use in a statement: one that types it (a column, a function's argument), a test for NULL, an
// operand of arithmetic.
enum class FirstUse : unsigned char { kTyping, kNullTest, kArithmetic };

struct ParamScan {
  std::string text;                // the statement with "$1".."$n" in place of the parameters
  std::vector<std::string> names;  // names[i] is the parameter of "$<i+1>", as first written
};

ParamScan ScanParams(std::string_view oracleSql);

// One statement for the server. Its placeholders are "$1".."$k" in order; params[j] is the index
// into ParamScan::names of "$<j+1>".
struct PgStatement {
  std::string sql;
  std::vector<int> params;
  // Values the statement carries itself (the password of a SET ROLE): placeholder
  // "$<params.size()+1+i>" is secretValues[i], bound as text. Never show or log them.
  std::vector<std::string> secretValues;
  // Which placeholders the server reads as text, learnt once from the server when a number with a
  // fraction is first bound to this statement (shared by the copies of the translation).
  mutable std::shared_ptr<std::vector<bool>> textPlaceholders;
  // Which of its text inputs (bound strings, quoted literals) the server reads as numbers, learnt once from the
  // server when such an input first runs (shared by the copies of the translation).
  mutable std::shared_ptr<NumberInputs> numberInputs;
  // How each placeholder is first used, where that use cannot type it untyped ("$1 IS NULL", "$1 * 2"); found once from
  // the text when the translation is made (AttachNumberInputs; shared by its copies).
  std::shared_ptr<const std::vector<FirstUse>> firstUses;
};

// A translated text: the statements run in order; the last one gives the result set, if any.
// An anonymous block gives one statement per inner statement (none for "BEGIN NULL; END;"); run them
// as one unit (under one savepoint) to keep the block's atomicity.
struct Translation {
  std::vector<PgStatement> statements;
  // An Oracle construct the adapter does not carry, named for the person who wrote it; when set,
  // the text must not run (statements may hold it as written).
  std::string unsupported;
};

// Schemas of the host's packages: an Oracle name SCHEMA.PACKAGE.ROUTINE is called as
// "schema__package.routine" in PostgreSQL. The driver fills the set from the server once per connection.
class PackageRegistry {
 public:
  void Add(std::string_view schema, std::string_view package);  // both compared without regard to case
  bool Contains(std::string_view schema, std::string_view package) const;

  // The server's package schemas: one row per package, columns (schema, package), for Add.
  static std::string_view LoadQuery();

 private:
  std::vector<std::string> keys_;  // "schema.package", lower case
};

Translation Translate(const ParamScan& scanned, const PackageRegistry& packages);

// What makes a PostgreSQL session read the system's Oracle text: Oracle's operators first on the
// search path (compat_oracle: 7/2 = 3.5, date - date in days), and the date style the layer reads.
// Sent once per connection, before any of the system's statements.
std::string_view SessionSetup();

// Text safe to show or log: a "SET ROLE ... IDENTIFIED BY <password>" keeps everything but the password,
// which becomes "********". Apply it to the Oracle text and to ParamScan::text (both hold the password).
std::string RedactSecrets(std::string_view sql);

}  // namespace data
