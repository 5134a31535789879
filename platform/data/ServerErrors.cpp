#include "platform/data/ServerErrors.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "platform/rtl/Messages.h"

namespace data {

namespace {

using rtl::Localize;
using rtl::Texts;

constexpr Texts kUniqueKey = {"Já existe um registro com %1 = %2 em %3.", "Ya existe un registro con %1 = %2 en %3.",
                              "A record with %1 = %2 already exists in %3."};
constexpr Texts kUnique = {"Já existe um registro com esses dados em %1.", "Ya existe un registro con esos datos en %1.",
                           "A record with these data already exists in %1."};
constexpr Texts kParentMissingKey = {"O valor %2 de %1 não existe em %3.", "El valor %2 de %1 no existe en %3.",
                                     "The value %2 of %1 does not exist in %3."};
constexpr Texts kParentMissing = {"Um valor informado em %1 não existe no cadastro a que se refere.",
                                  "Un valor informado en %1 no existe en el registro al que se refiere.",
                                  "A value given in %1 does not exist in the records it refers to."};
constexpr Texts kStillUsedKey = {"O registro com %1 = %2 não pode ser excluído nem alterado: %3 o utiliza.",
                                 "El registro con %1 = %2 no puede ser eliminado ni modificado: %3 lo utiliza.",
                                 "The record with %1 = %2 cannot be deleted or changed: %3 uses it."};
constexpr Texts kStillUsed = {"O registro não pode ser excluído nem alterado: %1 o utiliza.",
                              "El registro no puede ser eliminado ni modificado: %1 lo utiliza.",
                              "The record cannot be deleted or changed: %1 uses it."};
constexpr Texts kNotNullIn = {"O campo %1 de %2 é obrigatório.", "El campo %1 de %2 es obligatorio.",
                              "The field %1 of %2 is required."};
constexpr Texts kNotNull = {"O campo %1 é obrigatório.", "El campo %1 es obligatorio.", "The field %1 is required."};
constexpr Texts kOverflowDigits = {
    "Valor numérico grande demais para o campo: ele aceita até %1 dígitos antes da vírgula.",
    "Valor numérico demasiado grande para el campo: acepta hasta %1 dígitos antes de la coma.",
    "Numeric value too large for the field: it takes up to %1 digits before the decimal separator."};
constexpr Texts kOverflow = {"Valor numérico fora dos limites do campo.", "Valor numérico fuera de los límites del campo.",
                             "Numeric value out of the field's range."};
constexpr Texts kTooLongSize = {"Texto longo demais para o campo: ele aceita até %1 caracteres.",
                                "Texto demasiado largo para el campo: acepta hasta %1 caracteres.",
                                "Text too long for the field: it takes up to %1 characters."};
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

constexpr Texts kRolledBack = {"O servidor desfez a transação: nada foi gravado.",
                               "El servidor deshizo la transacción: no se grabó nada.",
                               "The server rolled the transaction back: nothing was saved."};

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The table as the session names it: a table of the default or the temporary schema unqualified.
std::string TableOf(const ServerError& e) {
  if (e.table.empty()) return "";
  const bool plain = e.schema.empty() || e.schema == "public" || e.schema.rfind("pg_temp", 0) == 0;
  return Upper(plain ? e.table : e.schema + "." + e.table);
}

// "Key (a, b)=(1, x) ..." of a DETAIL, in any of the server's languages: the columns and the values.
struct Key {
  std::string columns, values;
};

bool KeyOf(const std::string& detail, Key& key) {
  const size_t eq = detail.find(")=(");
  if (eq == std::string::npos) return false;
  const size_t open = detail.rfind('(', eq);
  const size_t close = detail.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close <= eq + 2) return false;
  key.columns = Upper(detail.substr(open + 1, eq - open - 1));
  key.values = detail.substr(eq + 3, close - eq - 3);
  return true;
}

// The last "quoted" name of a text: the other table of a foreign-key DETAIL.
std::string LastQuoted(const std::string& text) {
  const size_t close = text.rfind('"');
  if (close == std::string::npos || close == 0) return "";
  const size_t open = text.rfind('"', close - 1);
  if (open == std::string::npos) return "";
  return Upper(text.substr(open + 1, close - open - 1));
}

// The integers of a text, in order ("precision 3, scale 0" gives 3 and 0).
std::vector<long> NumbersOf(const std::string& text) {
  std::vector<long> out;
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
  const std::string table = TableOf(e);
  Key key;
  if (KeyOf(e.detail, key)) return Localize(kUniqueKey, {key.columns, key.values, table.empty() ? "?" : table});
  return Localize(kUnique, {table.empty() ? Upper(e.constraint) : table});
}

// Both sides of a foreign key report the referencing table; the DETAIL ends with the other one,
// which is the referencing table again when a row still in use was deleted or changed.
std::string ForeignKey(const ServerError& e) {
  const std::string table = TableOf(e);
  const std::string other = LastQuoted(e.detail);
  const bool stillUsed = !other.empty() && other == Upper(e.table) &&
                         e.primary.find("insert or update") == std::string::npos;
  Key key;
  const bool hasKey = KeyOf(e.detail, key);
  if (stillUsed) return hasKey ? Localize(kStillUsedKey, {key.columns, key.values, table}) : Localize(kStillUsed, {table});
  if (hasKey && !other.empty()) return Localize(kParentMissingKey, {key.columns, key.values, other});
  return Localize(kParentMissing, {table.empty() ? Upper(e.constraint) : table});
}

std::string NotNull(const ServerError& e) {
  const std::string table = TableOf(e);
  const std::string column = Upper(e.column);
  if (column.empty()) return "";
  return table.empty() ? Localize(kNotNull, {column}) : Localize(kNotNullIn, {column, table});
}

std::string Overflow(const ServerError& e) {
  const std::vector<long> n = NumbersOf(e.detail);
  if (n.size() >= 2 && n[0] >= n[1]) return Localize(kOverflowDigits, {std::to_string(n[0] - n[1])});
  return Localize(kOverflow);
}

std::string TooLong(const ServerError& e) {
  const std::vector<long> n = NumbersOf(e.primary);
  return n.empty() ? Localize(kTooLong) : Localize(kTooLongSize, {std::to_string(n.back())});
}

}  // namespace

bool ConnectionLostState(const std::string& state) {
  return state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03";
}

std::string ConnectionLostMessage() { return Localize(kLost); }
std::string ReconnectFailedMessage() { return Localize(kReconnectFailed); }
std::string TransactionRolledBackMessage() { return Localize(kRolledBack); }

std::string ServerErrorMessage(const ServerError& e) {
  if (ConnectionLostState(e.state)) return ConnectionLostMessage();
  if (e.state == "23505") return Unique(e);
  if (e.state == "23503") return ForeignKey(e);
  if (e.state == "23502") return NotNull(e);
  if (e.state == "22003") return Overflow(e);
  if (e.state == "22001") return TooLong(e);
  return "";
}

std::string TechnicalText(const ServerError& e) {
  std::string out = e.primary;
  if (!e.detail.empty()) out += "\n" + e.detail;
  if (!e.state.empty()) out += "\nSQLSTATE " + e.state;
  return out;
}

}  // namespace data
