#pragma once
// The bank-slip barcode or typed line cut into the payment row's fields by the layout rows of its
// barcode type, computed whole before anything is written: a refused code leaves the row as it was.
// Pure: the window reads the rows and writes the result.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bank/LeiauteBoleto.h"

namespace modality {

// The layout radio's index, which is also the layout rows' TIPO.
enum class TipoLeiaute { CodigoBarra = 0, LinhaDigitavel = 1 };

inline constexpr const char* kMsgQtdLinhaDigitavel = "Atenção! Quantidade de dígitos da Linha Digitável Incorreta!";
inline constexpr const char* kMsgDacLinhaDigitavel =
    "Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!";
inline constexpr const char* kMsgQtdCodigoBarra = "Atenção! Quantidade de dígitos do Código de Barra Incorreta!";
inline constexpr const char* kMsgDvCodigoBarra =
    "Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!";

// The refusal of a code whose favoured bank has no barcode layout to cut it by.
std::string MensagemSemLeiaute(const std::string& banco);

// Only the digits 0 to 9 (an empty text has none to refuse).
bool SoDigitos(std::string_view texto);

// The digits (and the characters of tambem) of a text written with the usual separators: blanks,
// dots, dashes, slashes and parentheses dropped; nullopt when it has any other character.
std::optional<std::string> DigitosLidos(std::string_view texto, std::string_view tambem = {});

// A code as printed or pasted ("00192.91418 77763.170667 ..."), read by its digits: blanks, dots,
// dashes, slashes and parentheses dropped. A text with any other character comes back as it is, for
// the checks to refuse.
std::string DigitosDoCodigo(std::string_view texto);

// The count and check-digit checks made when a slip page's barcode edit is left: nullptr when the text
// passes, else the message. A character other than a digit fails the check digits; a typed line passes
// only when its three field digits and the general digit of the barcode it stands for agree.
const char* VerificaCodigoBoleto(std::string_view texto, TipoLeiaute tipo);

// The 44-digit barcode a 47-digit typed line stands for: bank and currency, the general check digit,
// due-date factor and value, then the free field without the three field check digits.
std::string LinhaDigitavelParaCodigoBarras(std::string_view linha);

// A field of the row: its name as the dataset spells it and whether it holds a number.
struct CampoDaLinha {
  std::string nome;
  bool numerico = false;
};

// A field's value after the cut: a number as canonical decimal text ("150.5"), other fields their
// text; empty for null.
struct ValorCortado {
  std::string campo;
  bool numerico = false;
  std::string valor;
};

struct Corte {
  // Every field a layout row names that the row has, in the order of each field's first row.
  std::vector<ValorCortado> valores;
  // Set when the code is refused: nothing is to be written.
  std::optional<std::string> mensagem;
};

// The cut: every named field of the row starts empty; each layout row in ORDEM order gives its piece;
// the first piece of a field sets it ("VALOR_DOCUMENTO" in cents), a later one is appended (a number
// first written with at most two decimals). Names the row does not have are skipped. Refuses a text
// with a character other than a digit (the layout kind's check-digit message), a layout with a row
// that starts before the code or gives no character (named), and a text shorter than the layout's
// highest position (naming the rows stored past the code of the kind, if any).
Corte CortaCodigo(std::string_view texto, TipoLeiaute tipo, const bank::LeiauteBoleto& leiaute,
                  std::span<const CampoDaLinha> campos);

// The field a layout row names, as the row spells it; nullptr when the row has no such field.
const CampoDaLinha* CampoDoNome(std::string_view nome, std::span<const CampoDaLinha> campos);

// A decimal number (digits, an optional point and digits, an optional leading minus) written with at
// most two decimals, rounded half away from zero, without trailing zeros: "1.505" -> "1.51", "2.50" -> "2.5".
std::string FormataDuasCasas(std::string_view decimal);
// Digits as a canonical number ("00012" -> "12", "" -> ""); a point may follow the integer part.
std::string NumeroCanonico(std::string_view decimal);

// A line of the field grid: the caption, the field and the value shown.
struct LinhaGrade {
  std::string descricao;
  std::string nomeCampo;
};
// The distinct (caption, field) pairs of the layout rows, in the order of their first row.
std::vector<LinhaGrade> LinhasDaGrade(const bank::LeiauteBoleto& leiaute);

}  // namespace modality
