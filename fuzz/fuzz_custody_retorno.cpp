// The cheque-custody return file's line logic on any bytes: the lines, the header's check and the
// walk over the details, with look-ups that answer from the key's digits. Every key handed on must
// be digits without leading zeros (0 itself as "0"), and no key twice.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "epayments/U_RetornoCustodiaChequeLinhas.h"
#include "platform/rtl/Strings.h"

namespace {

class Consultas : public epayments::ConsultasRetorno {
 public:
  bool ItemExiste(const std::string& chave) override {
    // Zero itself ("000000 000000" in the file) is looked up, and not found, as the number 0.
    if (!rtl::IsDigits(chave) || (chave[0] == '0' && chave != "0")) std::abort();
    return chave.back() != '7';
  }
  std::optional<std::string> ItemPorCodigoBarra(const std::string& colunas) override {
    if (colunas.size() > 53) std::abort();
    if (colunas.empty() || colunas[0] == '5') return std::nullopt;
    return std::to_string(colunas.size() * 1000 + static_cast<unsigned char>(colunas[0]));
  }
  int64_t QuantidadeRetornada(const std::string& chave) override { return chave.size() == 3 ? 1 : 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> linhas = epayments::LinhasDoArquivo(bytes);
  if (linhas.empty()) std::abort();
  if (epayments::ConfereCabecalho(linhas[0], "123", "4567") != epayments::Cabecalho::Valido) return 0;
  Consultas consultas;
  std::set<std::string> vistas;
  const std::optional<std::string> recusa = epayments::ProcessaLinhas(linhas, consultas, [&](const std::string& chave) {
    if (chave.empty() || !vistas.insert(chave).second) std::abort();
  });
  if (recusa && recusa->find(". Linha: ") == std::string::npos) std::abort();
  return 0;
}
