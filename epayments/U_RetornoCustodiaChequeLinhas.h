#pragma once
// The cheque-custody return file's line logic, apart from the windows and the database: the lines of
// the file, the header's check and the walk over the detail lines with the look-ups it needs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace epayments {

// The text from its first character other than '0'; '' when there is none.
std::string RemoveZerosEsquerda(std::string_view texto);

// The lines of the file's bytes (code-page text, cut by column): CR LF, LF or CR end a line, a last
// line without an ending counts, and an empty file is one empty line.
std::vector<std::string> LinhasDoArquivo(std::string_view bytes);

enum class Cabecalho { Valido, ForaDoLeiaute, OutraAgencia, OutraConta };
// Line 1 against the header's agency and account (as the host's fields give them).
Cabecalho ConfereCabecalho(std::string_view linha, std::string_view codigoAgencia, std::string_view numeroConta);
const char* MensagemCabecalho(Cabecalho resultado);

// What the reader asks of the database for a line. Keys are digits without leading zeros.
class ConsultasRetorno {
 public:
  virtual ~ConsultasRetorno() = default;
  virtual bool ItemExiste(const std::string& chave) = 0;
  // The newest custody item of the one cheque whose barcode the line's columns 1-53 (trimmed) rebuild.
  virtual std::optional<std::string> ItemPorCodigoBarra(const std::string& colunas) = 0;
  virtual int64_t QuantidadeRetornada(const std::string& chave) = 0;
};

// What a line asks of the database: nothing (a blank line, the trailer), whether the custody item
// of its key exists (a damaged key, not all digits, asks nothing and is refused), or which item
// returns the cheque of its barcode columns.
struct PedidoLinha {
  bool detalhe = false;
  // The item's key as a number reads it: digits without leading zeros (blanks between those zeros
  // and the digits go with them); not all digits when the file's key is damaged; "" when the line
  // names its cheque by barcode.
  std::string chave;
  std::string chaveArquivo;  // columns 132-144, trimmed, as the file writes them
  std::string codigoBarra;   // columns 1-53, trimmed, when the key is blank
};
PedidoLinha LePedido(std::string_view linha);

// Lines 2 onwards: for each cheque, the custody item's key is handed to acrescenta. The reason of
// the first refused line ("... Linha: n") ends the walk; nullopt when every line passed.
std::optional<std::string> ProcessaLinhas(const std::vector<std::string>& linhas, ConsultasRetorno& consultas,
                                          const std::function<void(const std::string& chave)>& acrescenta);

// File text for a message or a bound value: the five bytes the code page leaves undefined become '?'.
std::string ParaUtf8(std::string_view ansi);

}  // namespace epayments
