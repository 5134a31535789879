#pragma once
// Opening a stored attachment on the workstation: its bytes go to a folder of this module's own
// (created once, only the user may enter it) under the file's base name, and the desktop's
// handler for that kind of file opens it.

#include <functional>
#include <string>
#include <string_view>

namespace payables {

// The stored name without any folder part (after the last '/' or '\'); an empty name, "." and
// ".." become "anexo".
std::string NomeArquivoAnexo(std::string_view nome);

// The module's folder for opened attachments, mode 0700; raises rtl::Exception when it cannot be made.
const std::string& PastaAnexos();

// Writes the bytes to PastaAnexos() under the base name of nome, without following a link and
// readable by the user only; a file of that name there is replaced. The path written.
std::string GravaAnexo(std::string_view nome, const std::string& bytes);

// Opens the file with the desktop's handler; false when none takes it. A test replaces the opener.
using AbridorArquivo = std::function<bool(const std::string& caminho)>;
void DefineAbridorArquivo(AbridorArquivo abridor);
bool AbreComProgramaAssociado(const std::string& caminho);

}  // namespace payables
