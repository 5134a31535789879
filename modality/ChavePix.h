#pragma once
// PIX keys: the kinds a key-kind radio offers, the length limit each sets on the key memo, the keys
// typed into it and the checks made when it is left. Pure: the window applies the results.

#include <optional>
#include <string>
#include <string_view>

namespace modality {

inline constexpr const char* kMsgChaveEmail = "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.";
inline constexpr const char* kMsgChaveCpfCnpj = "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.";
inline constexpr const char* kMsgChaveCpfCnpjDigito =
    "Tipo Chave CPF/CNPJ com dígito verificador inválido!\r\nFavor verificar.";
inline constexpr const char* kMsgChaveTelefone =
    "Tipo Chave Telefone precisa conter +55, o DDD e o número (13 ou 14 caracteres)!\r\nFavor verificar.";
inline constexpr const char* kMsgChaveEmailLonga =
    "Tipo Chave E-mail pode conter no máximo 77 caracteres!\r\nFavor verificar.";
inline constexpr const char* kMsgChaveAleatoriaLonga =
    "Tipo Chave Aleatória pode conter no máximo 40 caracteres!\r\nFavor verificar.";

struct TipoChavePix {
  const char* caption;
  const char* codigo;  // TIPO_CHAVE
  int limite;          // the key memo's length limit
};
// In radio order; "Dados Bancários" is offered by the Banrisul panel only.
inline constexpr TipoChavePix kTiposChavePix[] = {
    {"Telefone", "01", 14},
    {"E-mail", "02", 77},
    {"CPF/CNPJ", "03", 14},
    {"Chave Aleatória", "04", 40},
    {"Dados Bancários", "05", 40},
};
inline constexpr int kLimiteSemTipo = 40;
inline constexpr const char* kTipoTelefone = "01";
inline constexpr const char* kTipoEmail = "02";
inline constexpr const char* kTipoCpfCnpj = "03";
inline constexpr const char* kTipoDadosBancarios = "05";

// The limit for a TIPO_CHAVE (40 for none or an unknown code).
int LimiteChavePix(std::string_view tipo);

// A character typed into the key memo. Backspace is 8.
struct Tecla {
  bool aceita = true;                 // false: the character is dropped
  std::optional<std::string> texto;   // set: the memo's text becomes this (caret at the end) first
};
Tecla TeclaChavePix(std::string_view tipo, std::string_view textoAntes, char tecla);

// A key pasted into the memo, read as people write it: a phone or a CPF/CNPJ by its digits (dots,
// blanks, slashes, dashes and parentheses dropped; a phone keeps or gets its "+55"), any other kind
// trimmed. Text with other characters stays as it is, for the exit step to refuse.
std::string ChaveColada(std::string_view tipo, std::string_view texto);

// Leaving the key memo: the message when refused, else the key as stored (upper case). A phone or a
// CPF/CNPJ is read by its digits first; a CPF or CNPJ must pass its check digits, a phone be "+55"
// with the DDD and the number, and no key be longer than its kind allows (a paste is never cut).
struct SaidaChave {
  const char* mensagem = nullptr;
  std::string chave;
};
SaidaChave SaidaChavePix(std::string_view tipo, std::string_view chave);

}  // namespace modality
