/*
 * Turns PostgreSQL errors into localized messages, chosen by SQLSTATE and filled from pieces of
 * the server's text. ServerErrorMessage picks the reader for the state: key violations take fields
 * and values from the DETAIL, a missing value takes the column, and a size refusal takes the limit
 * from numbers in the text. RefusedValueMessage starts from a raised error instead: it splits the
 * technical text back into its parts and measures the statement's parameters against that limit to
 * find the field. This needs TechnicalText and FromTechnical to agree on one layout.
 */
#include "platform/data/ServerErrors.h"

#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/data/FieldCaption.h"
#include "platform/data/Param.h"
#include "platform/data/PgDriver.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/Strings.h"

namespace data {

namespace {

using rtl::Localize;
using rtl::Texts;

// Each entry holds Portuguese, Spanish and English in that order, and all three must use the same
// placeholders. Here %1 takes the field names, already quoted by FieldsOf, and %2 the values.
constexpr Texts kUniqueKey = {"Já existe um registro com %1 igual a %2.", "Ya existe un registro con %1 igual a %2.",
                              "A record with %1 equal to %2 already exists."};
// The variant without placeholders serves when KeyOf finds no key in the DETAIL; the foreign-key
// texts below are paired the same way.
constexpr Texts kUnique = {"Já existe um registro com esses dados.", "Ya existe un registro con esos datos.",
                           "A record with these data already exists."};
// Placeholders go by number, not by position: the value %2 is read first here, yet callers still
// pass the fields first.
constexpr Texts kParentMissingKey = {"O valor %2 informado em %1 não está cadastrado.",
                                     "El valor %2 informado en %1 no está registrado.",
                                     "The value %2 given in %1 is not on record."};
constexpr Texts kParentMissing = {"Um valor informado não existe no cadastro a que se refere.",
                                  "Un valor informado no existe en el registro al que se refiere.",
                                  "A value given does not exist in the records it refers to."};
constexpr Texts kStillUsedKey = {"O registro com %1 igual a %2 não pode ser excluído nem alterado: outros registros o utilizam.",
                                 "El registro con %1 igual a %2 no puede ser eliminado ni modificado: otros registros lo utilizan.",
                                 "The record with %1 equal to %2 cannot be deleted or changed: other records use it."};
constexpr Texts kStillUsed = {"O registro não pode ser excluído nem alterado: outros registros o utilizam.",
                              "El registro no puede ser eliminado ni modificado: otros registros lo utilizan.",
                              "The record cannot be deleted or changed: other records use it."};
// The spaces belong to the text, because FieldsOf puts it directly between two names.
constexpr Texts kAnd = {" e ", " y ", " and "};
constexpr Texts kRequired = {"O campo \"%1\" é obrigatório.", "El campo \"%1\" es obligatorio.", "The field \"%1\" is required."};
constexpr Texts kOverflowDigits = {
    "Valor numérico grande demais para o campo: ele aceita até %1 dígitos antes da vírgula.",
    "Valor numérico demasiado grande para el campo: acepta hasta %1 dígitos antes de la coma.",
    "Numeric value too large for the field: it takes up to %1 digits before the decimal separator."};
// With a field named, %1 becomes the caption and the digits move to %2, so the arguments differ
// from those of kOverflowDigits. The two sized length texts differ likewise.
constexpr Texts kOverflowDigitsField = {
    "Valor numérico grande demais para o campo \"%1\": ele aceita até %2 dígitos antes da vírgula.",
    "Valor numérico demasiado grande para el campo \"%1\": acepta hasta %2 dígitos antes de la coma.",
    "Numeric value too large for the field \"%1\": it takes up to %2 digits before the decimal separator."};
constexpr Texts kOverflow = {"Valor numérico fora dos limites do campo.", "Valor numérico fuera de los límites del campo.",
                             "Numeric value out of the field's range."};
constexpr Texts kTooLongSize = {"Texto longo demais para o campo: ele aceita até %1 caracteres.",
                                "Texto demasiado largo para el campo: acepta hasta %1 caracteres.",
                                "Text too long for the field: it takes up to %1 characters."};
constexpr Texts kTooLongSizeField = {"Texto longo demais para o campo \"%1\": ele aceita até %2 caracteres.",
                                     "Texto demasiado largo para el campo \"%1\": acepta hasta %2 caracteres.",
                                     "Text too long for the field \"%1\": it takes up to %2 characters."};
constexpr Texts kTooLong = {"Texto longo demais para o campo.", "Texto demasiado largo para el campo.",
                            "Text too long for the field."};
constexpr Texts kLost = {"A conexão com o banco de dados foi perdida e a operação não foi concluída. Tente de novo: "
                         "a conexão será refeita.",
                         "Se perdió la conexión con la base de datos y la operación no se completó. Intente de nuevo: "
                         "la conexión se restablecerá.",
                         "The connection to the database was lost and the operation was not completed. Try again: the "
                         "connection will be restored."};
constexpr Texts kReconnectFailed = {
    "Não foi possível refazer a conexão com o banco de dados. Verifique a rede e o servidor e tente de novo.",
    "No se pudo restablecer la conexión con la base de datos. Verifique la red y el servidor e intente de nuevo.",
    "The connection to the database could not be restored. Check the network and the server and try again."};

constexpr Texts kNotSent = {"O comando não pôde ser enviado ao banco de dados e não foi executado.",
                            "El comando no pudo enviarse a la base de datos y no se ejecutó.",
                            "The statement could not be sent to the database and did not run."};
constexpr Texts kUnanswered = {"O comando foi enviado ao banco de dados, mas a resposta não chegou: ele pode ter sido "
                               "executado ou não.",
                               "El comando se envió a la base de datos, pero la respuesta no llegó: puede haberse "
                               "ejecutado o no.",
                               "The statement was sent to the database but its answer did not come: it may or may not "
                               "have run."};
constexpr Texts kUndescribedNumber = {
    "O comando não foi executado: o banco de dados não pôde dizer se lê o texto \"%1\" como número, e o leria com "
    "ponto como separador decimal.",
    "El comando no se ejecutó: la base de datos no pudo decir si lee el texto \"%1\" como número, y lo leería con "
    "punto como separador decimal.",
    "The statement did not run: the database could not tell whether it reads the text \"%1\" as a number, and it "
    "would read it with a point as the decimal separator."};
// The limit is the largest count that the protocol's 16-bit parameter field can hold.
constexpr Texts kTooManyParameters = {
    "O comando não foi executado: ele tem %1 parâmetros e o banco de dados aceita no máximo 65535.",
    "El comando no se ejecutó: tiene %1 parámetros y la base de datos acepta como máximo 65535.",
    "The statement did not run: it has %1 parameters and the database takes at most 65535."};

constexpr Texts kRolledBack = {"O servidor desfez a transação: nada foi gravado.",
                               "El servidor deshizo la transacción: no se grabó nada.",
                               "The server rolled the transaction back: nothing was saved."};

std::string Upper(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes of accented UTF-8 letters are where char is signed.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// "Key (a, b)=(1, x) ..." of a DETAIL, in any of the server's languages: the fields as the windows
// show them ("Banco", or "Empresa" e "Número" for two) and the values.
struct Key {
  std::string fields, values;
};

std::string Quoted(const std::string& caption) { return "\"" + caption + "\""; }

std::string FieldsOf(std::string_view columns) {
  std::vector<std::string> names;
  size_t from = 0;
  // After the last name from becomes size + 1, which ends the loop: "a, b" takes it through 0, 2
  // and 5. An empty list runs once and adds no name.
  while (from <= columns.size()) {
    size_t comma = columns.find(',', from);
    if (comma == std::string_view::npos) comma = columns.size();
    std::string_view c = columns.substr(from, comma - from);
    while (!c.empty() && c.front() == ' ') c.remove_prefix(1);
    while (!c.empty() && c.back() == ' ') c.remove_suffix(1);
    // An identifier the server had to quote loses its quotes before the lookup; the size test
    // keeps a lone quote from being taken for a pair.
    if (!c.empty() && c.front() == '"' && c.back() == '"' && c.size() > 1) c = c.substr(1, c.size() - 2);
    // PostgreSQL folds unquoted names to lower case, while captions are looked up here in upper
    // case. No dataset is at hand, hence nullptr.
    if (!c.empty()) names.push_back(Quoted(CaptionOf(nullptr, Upper(c))));
    from = comma + 1;
  }
  std::string out;
  // The last of several names is joined by the localized "and", the others by commas: three names
  // give "A", "B" e "C" in Portuguese.
  for (size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? Localize(kAnd) : ", ") + names[i];
  return out;
}

bool KeyOf(const std::string& detail, Key& key) {
  // The punctuation between columns and values is searched for, not the words around it, since
  // those change with the server's language.
  const size_t eq = detail.find(")=(");
  if (eq == std::string::npos) return false;
  // For "Key (a, b)=(1, x)" eq is 9 and open is 4, which gives the columns "a, b" and the values
  // "1, x".
  const size_t open = detail.rfind('(', eq);
  // Searching from the end keeps a value that has parentheses of its own whole, as in "(1, x
  // (y))".
  const size_t close = detail.rfind(')');
  // The closing parenthesis must lie beyond the one that opens the values, at eq + 2; otherwise
  // the length computed below would wrap around. An empty value still passes.
  if (open == std::string::npos || close == std::string::npos || close <= eq + 2) return false;
  key.fields = FieldsOf(std::string_view(detail).substr(open + 1, eq - open - 1));
  key.values = detail.substr(eq + 3, close - eq - 3);
  return true;
}

// The last "quoted" name of a text: the other table of a foreign-key DETAIL.
std::string LastQuoted(const std::string& text) {
  const size_t close = text.rfind('"');
  // A quote at position 0 has no partner before it, and close - 1 would wrap to npos and search
  // the whole text again.
  if (close == std::string::npos || close == 0) return "";
  const size_t open = text.rfind('"', close - 1);
  if (open == std::string::npos) return "";
  return Upper(text.substr(open + 1, close - open - 1));
}

// The integers of a text, in order ("precision 3, scale 0" gives 3 and 0).
std::vector<long> NumbersOf(const std::string& text) {
  std::vector<long> out;
  // The loop has no step of its own: either branch moves i past what it read. Anything that is not
  // a digit separates numbers, so "1.5" gives 1 and 5.
  for (size_t i = 0; i < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    long n = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) n = n * 10 + (text[i++] - '0');
    out.push_back(n);
  }
  return out;
}

std::string Unique(const ServerError& e) {
  Key key;
  return KeyOf(e.detail, key) ? Localize(kUniqueKey, {key.fields, key.values}) : Localize(kUnique);
}

// Both sides of a foreign key report the referencing table; the DETAIL ends with the other one,
// which is the referencing table again when a row still in use was deleted or changed.
std::string ForeignKey(const ServerError& e) {
  const std::string other = LastQuoted(e.detail);
  // A table that refers to itself is both the reporting and the last quoted one even when the
  // parent is missing, so equal names do not prove the row is in use. The words "insert or update"
  // in the primary message mark that case as a missing parent.
  const bool stillUsed = !other.empty() && other == Upper(e.table) &&
                         e.primary.find("insert or update") == std::string::npos;
  Key key;
  const bool hasKey = KeyOf(e.detail, key);
  if (stillUsed) return hasKey ? Localize(kStillUsedKey, {key.fields, key.values}) : Localize(kStillUsed);
  return hasKey ? Localize(kParentMissingKey, {key.fields, key.values}) : Localize(kParentMissing);
}

std::string NotNull(const ServerError& e) {
  // Without a column there is no field to name, and the empty result leaves the server's text as
  // the message.
  if (e.column.empty()) return "";
  return RequiredFieldMessage(CaptionOf(nullptr, Upper(e.column)));
}

// What a refusal for size says of the field: the digits it takes before the decimal sign (a number)
// or the characters it takes (a text); -1 when the server's text gives no size.
struct Size {
  long digits = -1, scale = 0, characters = -1;
};

Size SizeOf(const ServerError& e) {
  Size size;
  if (e.state == "22003") {
    const std::vector<long> n = NumbersOf(e.detail);
    // A numeric(10,2) is described with precision 10 and scale 2, leaving 8 digits before the
    // separator. Later numbers in the DETAIL are ignored. With fewer than two numbers, digits
    // stays -1 and the general text is used.
    if (n.size() >= 2 && n[0] >= n[1]) {
      size.digits = n[0] - n[1];
      size.scale = n[1];
    }
  } else if (e.state == "22001") {
    const std::vector<long> n = NumbersOf(e.primary);
    // The length is taken as the last number in the message: "character varying(30)" gives 30.
    if (!n.empty()) size.characters = n.back();
  }
  return size;
}

// The message of a refusal for size, naming the field when its caption is known.
std::string SizeMessage(const ServerError& e, const std::string& caption) {
  const Size size = SizeOf(e);
  if (e.state == "22003") {
    // The test is for a negative value because 0 is a real limit: precision 2 with scale 2 takes
    // no digits before the separator.
    if (size.digits < 0) return Localize(kOverflow);
    const std::string digits = std::to_string(size.digits);
    return caption.empty() ? Localize(kOverflowDigits, {digits}) : Localize(kOverflowDigitsField, {caption, digits});
  }
  if (size.characters < 0) return Localize(kTooLong);
  const std::string characters = std::to_string(size.characters);
  return caption.empty() ? Localize(kTooLongSize, {characters}) : Localize(kTooLongSizeField, {caption, characters});
}

size_t Characters(const std::string& utf8) {
  // Counts the bytes that do not continue a UTF-8 sequence, one per character: "São" is 4 bytes
  // but 3 characters, and the server's limit is in characters.
  size_t n = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Whether the value, as it goes to the server, cannot fit the size.
bool Exceeds(const Param& p, const Size& size) {
  const std::optional<std::string> text = p.ToWire().text;
  // A parameter without wire text has nothing to measure and is never the one refused.
  if (!text) return false;
  // SizeOf fills either characters or digits, so a known character limit settles the answer here
  // and numeric parameters are not suspected of a text refusal.
  if (size.characters >= 0) return p.Value().IsStringKind() && Characters(*text) > static_cast<size_t>(size.characters);
  // When neither limit is known no parameter exceeds it, and RefusedValueMessage ends up empty.
  if (size.digits < 0 || !p.Value().IsNumeric()) return false;
  // The server rounds to the scale before it measures.
  const double scale = std::pow(10.0, static_cast<double>(size.scale));
  // With 3 digits and scale 0 the bound is 1000: 999.6 rounds to 1000 and exceeds it, while 999.4
  // rounds to 999 and fits. The absolute value covers negative numbers.
  return std::fabs(std::round(p.Value().AsDouble() * scale) / scale) >=
         std::pow(10.0, static_cast<double>(size.digits));
}

// The server's own fields back from the technical text (TechnicalText below writes it).
ServerError FromTechnical(const std::string& technical, const std::string& state) {
  ServerError e;
  e.state = state;
  const std::string tail = "\nSQLSTATE " + state;
  std::string text = technical;
  // The state line is removed only when it is the very end of the text, so the rest can be split
  // into message and DETAIL.
  if (text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
    text.erase(text.size() - tail.size());
  // The first newline ends the primary message, and everything after it, further lines included,
  // becomes the detail. Without one, substr takes the whole text. Table and column stay empty, as
  // the technical text does not carry them.
  const size_t line = text.find('\n');
  e.primary = text.substr(0, line);
  if (line != std::string::npos) e.detail = text.substr(line + 1);
  return e;
}

}  // namespace

bool ConnectionLostState(const std::string& state) {
  // rfind with position 0 is a prefix test: "08006" matches, while "08" further inside a state
  // does not. The 57P states are the server's shutdown, crash and not-yet-accepting conditions.
  return state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03";
}

std::string RequiredFieldMessage(const std::string& caption) { return Localize(kRequired, {caption}); }

std::string ConnectionLostMessage() { return Localize(kLost); }
std::string ReconnectFailedMessage() { return Localize(kReconnectFailed); }
std::string TransactionRolledBackMessage() { return Localize(kRolledBack); }
std::string StatementNotSentMessage(size_t tooManyParameters) {
  // Zero means the refusal had another cause than the number of parameters.
  return tooManyParameters ? Localize(kTooManyParameters, {std::to_string(tooManyParameters)}) : Localize(kNotSent);
}

std::string StatementUnansweredMessage() { return Localize(kUnanswered); }
std::string UndescribedNumberMessage(const std::string& text) { return Localize(kUndescribedNumber, {text}); }

std::string ServerErrorMessage(const ServerError& e) {
  if (ConnectionLostState(e.state)) return ConnectionLostMessage();
  if (e.state == "23505") return Unique(e);
  if (e.state == "23503") return ForeignKey(e);
  if (e.state == "23502") return NotNull(e);
  // No parameters are available here, so the caption is left empty and the message speaks of "the
  // field"; RefusedValueMessage can give the named version.
  if (e.state == "22003" || e.state == "22001") return SizeMessage(e, "");
  return "";
}

std::string RefusedValueMessage(const rtl::EDBEngineError& error, const Params& params, const DataSet* dataSet) {
  // Only the two size states can be traced to a value, and FromTechnical needs the state to strip
  // its line.
  if (error.SqlState() != "22003" && error.SqlState() != "22001") return "";
  const ServerError e = FromTechnical(error.Details(), error.SqlState());
  const Size size = SizeOf(e);
  std::string field;
  for (int i = 0; i < params.Count(); ++i) {
    const Param& p = params[i];
    if (rtl::StartsText("OLD_", p.Name()) || !Exceeds(p, size)) continue;
    // A name that occurs more than once still means one field, but a second name that also exceeds
    // the limit makes the choice ambiguous, so none is given.
    if (!field.empty() && !rtl::SameText(field, p.Name())) return "";
    field = p.Name();
  }
  return field.empty() ? "" : SizeMessage(e, CaptionOf(dataSet, Upper(field)));
}

// FromTechnical reads this layout back, so the order, the newlines and the "SQLSTATE " prefix must
// change in both places together. Empty parts leave no blank line.
std::string TechnicalText(const ServerError& e) {
  std::string out = e.primary;
  if (!e.detail.empty()) out += "\n" + e.detail;
  if (!e.state.empty()) out += "\nSQLSTATE " + e.state;
  return out;
}

}  // namespace data
