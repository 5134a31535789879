#pragma once
// The cheque-custody remittance file for Bradesco (bank 237): a header, one detail per cheque of the
// batch that the host's window shows, and a trailer, each of 250 characters followed by CR LF, in
// the Windows ANSI code page.

#include <string>
#include <string_view>

#include "host/custody/CustodyWindows.h"

namespace epayments {

enum class TipoCampo { N, A };

// The value's text without the blanks and control characters around it, brought to the width: N
// with zeros on the left, A with spaces on the right; a longer text keeps its leftmost characters.
std::string PreencheCampo(std::string_view valor, TipoCampo tipo, int largura);

// The part of a path after its last folder separator ('/' or '\') or drive colon.
std::string NomeDoArquivo(std::string_view caminho);
// True when the name, trimmed, is not empty and the untrimmed name has at most 21 characters.
bool NomeArquivoRemessaValido(std::string_view nome);

inline constexpr const char* kMsgNomeArquivo = "O nome do arquivo não pode exceder 21 caracteres";

// Writes the remittance of the batch on the window the host's variable holds. Nothing is written
// unless the whole file can be: the records are built first, and the file appears whole under its
// name or not at all (an earlier file of that name stays until the new one replaces it). Refusals
// show their message and end with the silent abort; file and database errors are raised.
void GeraRemessaCustodiaChequeBradesco(custody::RemessaCustodiaCheque** F_RemessaCustodiaCheque);

}  // namespace epayments
