#pragma once
// Collection and tax barcodes (44 digits, the check digit at position 4) and their typed line of four
// 12-digit blocks. Pure: the window reads the title's issue date and writes the result.

#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace modality {

inline constexpr const char* kMsgDvFebraban = "Atenção! Dígito Verificador não confere!";
inline constexpr const char* kMsgDvBloco = "Atenção! Dígito Verificardo não confere!";
inline constexpr const char* kMsgBloco12 =
    "Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique.";
inline constexpr const char* kMsgBloco1Primeiro =
    "Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor verifique.";

struct TCodBarFEBRABAN {
  std::string codigoBarra;
  std::string linhaDigitavelBloco1, linhaDigitavelBloco2, linhaDigitavelBloco3, linhaDigitavelBloco4;
  rtl::TDateTime DataVencimento = 0;  // 0: no usable due date
  rtl::Currency Valor;
  std::string LinhaDigitavel() const {
    return linhaDigitavelBloco1 + linhaDigitavelBloco2 + linhaDigitavelBloco3 + linhaDigitavelBloco4;
  }
};

// The modulus of the check digits: 10 when the value kind (character 3) is 6 or 7, else 11.
int ModuloFebraban(std::string_view codigo);

// The due dates a code may give: those two-digit years reach (the slips' due-date factor too). Free-field
// digits that read as 30/07/9458 are no due date.
inline constexpr int kPrimeiroAnoVencimento = 1950;
inline constexpr int kUltimoAnoVencimento = 2049;

// The due date the free field gives (from position 24 when the segment is 6, else 20; yyyymmdd),
// kept when it is a real date of those years and not before the issue date (a title without one keeps
// any such date); 0 otherwise.
rtl::TDateTime VencimentoFebraban(std::string_view codigo, std::optional<rtl::TDateTime> emissao);

struct Decodificacao {
  TCodBarFEBRABAN codigo;
  const char* mensagem = nullptr;  // set when refused: the count or the check-digit message
};
// Checks and decodes a 44-digit collection barcode. A character other than a digit is refused with the
// check-digit message.
Decodificacao DecodificaCodBarFEBRABAN(std::string_view texto, std::optional<rtl::TDateTime> emissao);

// True when the text is a 44-digit barcode whose free field gives a due date not before the issue date.
bool CodBarPossuiVencimento(std::string_view texto, std::optional<rtl::TDateTime> emissao);

// The checks of a block of the typed line left in typed-line mode (block 1 gives the modulus):
// nullptr when it passes, else the message; kind tells a warning from an error.
struct VerificacaoBloco {
  const char* mensagem = nullptr;
  bool aviso = false;
};
VerificacaoBloco VerificaBloco(std::string_view bloco, std::string_view bloco1);

// The barcode the four blocks stand for (the first 11 characters of each); empty unless they are 48
// characters together.
std::string CodigoDosBlocos(std::string_view b1, std::string_view b2, std::string_view b3, std::string_view b4);

}  // namespace modality
