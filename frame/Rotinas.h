#pragma once
// Blank trimming, zero padding and the check digits of bank slips (FEBRABAN), collection codes and
// supplier agency and account numbers. "Blank" is the space character only.

#include <string>
#include <string_view>

namespace frame {

std::string RemoveEspacos(std::string_view texto);
std::string RemoveEspacosEsquerda(std::string_view texto);
std::string RemoveEspacosDireita(std::string_view texto);

// The character repeated; '' when quantidade <= 0.
std::string RepeteCaractere(char caractere, int quantidade);
// That many spaces; '' when quantidade <= 0.
inline std::string Espacos(int quantidade) { return RepeteCaractere(' ', quantidade); }

// The trimmed text preceded by zeros up to tamanho characters; a longer text is not shortened.
std::string CompletaZeros(std::string_view texto, int tamanho);

// The general check digit (position 5, modulo 11) of a 44-digit bank-slip barcode. False for any
// other length or for a character that is not a digit.
bool ValidaCodigoBarras(std::string_view codigo) noexcept;

// The three field check digits (positions 10, 21 and 32, modulo 10) of a 47-digit typed line.
// False for any other length or for a character that is not a digit.
bool ValidaLinhaDigitavel(std::string_view linha) noexcept;

// The modulo-10 or modulo-11 check digit of the digits of numero, read right to left; other
// characters are skipped. Any other modulo gives 0.
int CalculaDAC(std::string_view numero, int modulo) noexcept;

// The modulo-11 check digit of an agency or account number, as one digit of text. Weights 2..7
// cycle from the right, which for up to seven digits is the host's 2,7,6,5,4,3,2 over the number
// padded to seven. Raises rtl::EConvertError for a character that is not a digit.
std::string CalculaDigitoAgenciaConta(std::string_view numero);

}  // namespace frame
