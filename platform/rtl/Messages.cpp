/*
 * Builds user-visible error texts in one of three languages from constant tables. A lookup by
 * conversion kind, errno value or file action finds a row, Pick takes the string for the current
 * language, and Localize fills in the numbered arguments. The language is a single variable read
 * at each call, so a change affects only messages built afterwards; strings already returned keep
 * their wording.
 */
#include "platform/rtl/Messages.h"

#include <cerrno>
#include <cstring>

#include "platform/rtl/Exceptions.h"

namespace rtl {

namespace {

// Stays within 1..3 because SetMessageLanguage, its only writer, turns other values into 1.
int gLanguage = 1;

// Two wordings per kind: alone uses only %1, the rejected value, while inField also needs %2, the
// field name.
struct ConversionTexts {
  Conversion kind;
  Texts alone;
  Texts inField;
};

// Rows are found by kind, not by position, so their order is free. A new Conversion value needs a
// row here, or ConversionMessage returns just the bare value.
constexpr ConversionTexts kConversions[] = {
    {Conversion::Integer,
     {"'%1' não é um número inteiro válido", "'%1' no es un número entero válido", "'%1' is not a valid integer"},
     {"'%1' não é um número inteiro válido: o campo \"%2\" aceita só números inteiros",
      "'%1' no es un número entero válido: el campo \"%2\" acepta solo números enteros",
      "'%1' is not a valid integer: the field \"%2\" takes whole numbers only"}},
    {Conversion::Number,
     {"'%1' não é um número válido", "'%1' no es un número válido", "'%1' is not a valid number"},
     {"'%1' não é um número válido para o campo \"%2\"", "'%1' no es un número válido para el campo \"%2\"",
      "'%1' is not a valid number for the field \"%2\""}},
    {Conversion::Date,
     {"'%1' não é uma data válida", "'%1' no es una fecha válida", "'%1' is not a valid date"},
     {"'%1' não é uma data válida para o campo \"%2\"", "'%1' no es una fecha válida para el campo \"%2\"",
      "'%1' is not a valid date for the field \"%2\""}},
    {Conversion::DateTime,
     {"'%1' não é uma data e hora válida", "'%1' no es una fecha y hora válida", "'%1' is not a valid date and time"},
     {"'%1' não é uma data e hora válida para o campo \"%2\"",
      "'%1' no es una fecha y hora válida para el campo \"%2\"",
      "'%1' is not a valid date and time for the field \"%2\""}},
    {Conversion::Time,
     {"'%1' não é uma hora válida", "'%1' no es una hora válida", "'%1' is not a valid time"},
     {"'%1' não é uma hora válida para o campo \"%2\"", "'%1' no es una hora válida para el campo \"%2\"",
      "'%1' is not a valid time for the field \"%2\""}},
    {Conversion::Boolean,
     {"'%1' não é um valor lógico válido", "'%1' no es un valor lógico válido", "'%1' is not a valid boolean value"},
     {"'%1' não é um valor lógico válido para o campo \"%2\"",
      "'%1' no es un valor lógico válido para el campo \"%2\"",
      "'%1' is not a valid boolean value for the field \"%2\""}},
};

struct SystemError {
  int error;
  Texts text;
};

// Texts start in lower case and carry no final period because FileErrorMessage can place them
// after a colon and adds the period itself.
constexpr SystemError kSystemErrors[] = {
    {ENOENT, {"o arquivo ou a pasta não existe", "el archivo o la carpeta no existe", "no such file or folder"}},
    {ENOTDIR, {"uma parte do caminho não é uma pasta", "una parte de la ruta no es una carpeta",
               "a part of the path is not a folder"}},
    {EISDIR, {"é uma pasta", "es una carpeta", "it is a folder"}},
    {EACCES, {"sem permissão de acesso", "sin permiso de acceso", "permission denied"}},
    {EPERM, {"operação não permitida", "operación no permitida", "operation not permitted"}},
    {EROFS, {"o disco só permite leitura", "el disco es de solo lectura", "the disk is read-only"}},
    {ENOSPC, {"não há espaço livre no disco", "no hay espacio libre en el disco", "no space left on the disk"}},
    {EDQUOT, {"a cota de disco foi excedida", "se superó la cuota de disco", "the disk quota is exceeded"}},
    {EEXIST, {"o arquivo já existe", "el archivo ya existe", "the file already exists"}},
    {EBUSY, {"o arquivo está em uso", "el archivo está en uso", "the file is in use"}},
    {ETXTBSY, {"o arquivo está em uso", "el archivo está en uso", "the file is in use"}},
    {ENAMETOOLONG, {"o nome é longo demais", "el nombre es demasiado largo", "the name is too long"}},
    {EMFILE, {"arquivos abertos demais", "demasiados archivos abiertos", "too many open files"}},
    {ENFILE, {"arquivos abertos demais", "demasiados archivos abiertos", "too many open files"}},
    {EIO, {"erro de leitura ou gravação no disco", "error de lectura o escritura en el disco",
           "input/output error on the disk"}},
};

// For errno values without a row: %1 is the number, %2 the C library's description.
constexpr Texts kSystemOther = {"erro %1 do sistema (%2)", "error %1 del sistema (%2)", "system error %1 (%2)"};

struct FileTexts {
  FileAction action;
  Texts text;
};

constexpr FileTexts kFileActions[] = {
    {FileAction::Open, {"Não foi possível abrir o arquivo \"%1\"", "No se pudo abrir el archivo \"%1\"",
                        "The file \"%1\" could not be opened"}},
    {FileAction::Read, {"Não foi possível ler o arquivo \"%1\"", "No se pudo leer el archivo \"%1\"",
                        "The file \"%1\" could not be read"}},
    {FileAction::Create, {"Não foi possível criar o arquivo \"%1\"", "No se pudo crear el archivo \"%1\"",
                          "The file \"%1\" could not be created"}},
    {FileAction::Write, {"Não foi possível gravar o arquivo \"%1\"", "No se pudo grabar el archivo \"%1\"",
                         "The file \"%1\" could not be written"}},
};

// The result points into a string literal, so it stays valid after a later language change.
const char* Pick(const Texts& t) {
  switch (gLanguage) {
    case 2: return t.es;
    case 3: return t.en;
    default: return t.pt;
  }
}

}  // namespace

int MessageLanguage() { return gLanguage; }

void SetMessageLanguage(int language) { gLanguage = language >= 1 && language <= 3 ? language : 1; }

// Makes a single pass over the pattern and never rescans inserted text, so a file path that
// contains "%1" comes out unchanged.
std::string Localize(const Texts& texts, std::initializer_list<std::string_view> args) {
  const std::string_view pattern = Pick(texts);
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // Placeholders are one digit, 1 to 9: "%10" is argument 1 followed by "0". Any other '%',
    // including one at the end, is copied as it is.
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const size_t n = static_cast<size_t>(pattern[i + 1] - '1');
      // '1' maps to index 0. A placeholder with no matching argument vanishes from the output.
      if (n < args.size()) out += *(args.begin() + n);
      // Steps over the digit; the loop's own increment then moves past the placeholder.
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

// An empty field name selects the wording without a field, so callers need no separate case.
std::string ConversionMessage(Conversion kind, std::string_view value, std::string_view field) {
  for (const ConversionTexts& c : kConversions)
    if (c.kind == kind) return field.empty() ? Localize(c.alone, {value}) : Localize(c.inField, {value, field});
  return std::string(value);
}

void RaiseConversion(Conversion kind, std::string_view value, std::string_view field) {
  throw EConvertError(ConversionMessage(kind, value, field));
}

std::string SystemErrorText(int error) {
  for (const SystemError& e : kSystemErrors)
    if (e.error == error) return Pick(e.text);
  // The temporary from to_string lives until the full return expression ends, and Localize copies
  // its arguments into a new string, so the views don't dangle.
  return Localize(kSystemOther, {std::to_string(error), std::strerror(error)});
}

// Joins action, reason and period: in English, Open with "/a/b.txt" and "permission denied" gives:
// The file "/a/b.txt" could not be opened: permission denied. With an empty reason the colon is
// left out too.
std::string FileErrorMessage(FileAction action, std::string_view path, std::string_view reason) {
  std::string out;
  for (const FileTexts& f : kFileActions)
    if (f.action == action) out = Localize(f.text, {path});
  if (!reason.empty()) out += ": " + std::string(reason);
  return out + ".";
}

}  // namespace rtl
