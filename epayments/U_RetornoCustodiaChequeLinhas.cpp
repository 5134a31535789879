#include "epayments/U_RetornoCustodiaChequeLinhas.h"

#include <unordered_set>

#include "frame/Rotinas.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TextFile.h"

namespace epayments {

namespace {

// Columns de..ate of a line, counted from 1; what lies past its end is missing.
std::string_view Colunas(std::string_view linha, size_t de, size_t ate) {
  if (de > linha.size()) return {};
  return linha.substr(de - 1, ate - de + 1);
}

bool SoNoves(std::string_view t) {
  for (char c : t)
    if (c != '9') return false;
  return true;
}

// The key of columns 132-144 (trimmed) as the item's number column compares it: the leading zeros
// go, and a number read from what is left takes blanks before its digits. Any other blank makes no
// number: that text stays as it is, and no item has it.
std::string ChaveDoItem(std::string_view colunas) {
  const std::string semZeros = RemoveZerosEsquerda(colunas);
  const std::string numero = rtl::TrimLeft(semZeros);
  if (semZeros.empty() || !rtl::IsDigits(numero)) return semZeros;
  const std::string chave = RemoveZerosEsquerda(numero);
  return chave.empty() ? "0" : chave;
}

}  // namespace

std::string ParaUtf8(std::string_view ansi) {
  std::string t(ansi);
  for (char& c : t) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D) c = '?';
  }
  return rtl::Cp1252ToUtf8(t);
}

std::string RemoveZerosEsquerda(std::string_view texto) {
  const size_t p = texto.find_first_not_of('0');
  return p == std::string_view::npos ? std::string() : std::string(texto.substr(p));
}

std::vector<std::string> LinhasDoArquivo(std::string_view bytes) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    linhas.emplace_back(bytes.substr(inicio, i - inicio));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    inicio = i + 1;
  }
  if (inicio < bytes.size() || linhas.empty()) linhas.emplace_back(bytes.substr(inicio));
  return linhas;
}

Cabecalho ConfereCabecalho(std::string_view linha, std::string_view codigoAgencia, std::string_view numeroConta) {
  if (rtl::Trim(Colunas(linha, 78, 82)) != "COMPE") return Cabecalho::ForaDoLeiaute;
  if (rtl::Trim(Colunas(linha, 48, 51)) != frame::CompletaZeros(rtl::Utf8ToCp1252(codigoAgencia), 4))
    return Cabecalho::OutraAgencia;
  if (rtl::Trim(Colunas(linha, 56, 65)) != frame::CompletaZeros(rtl::Utf8ToCp1252(numeroConta), 10))
    return Cabecalho::OutraConta;
  return Cabecalho::Valido;
}

const char* MensagemCabecalho(Cabecalho resultado) {
  switch (resultado) {
    case Cabecalho::ForaDoLeiaute:
      return "O Arquivo que está sendo importado não satisfaz o layout de retorno. Por favor verifique!";
    case Cabecalho::OutraAgencia:
      return "O Arquivo que está sendo importado pertence a outra Agência. Por favor verifique!";
    case Cabecalho::OutraConta:
      return "O Arquivo que está sendo importado não pertence a Conta Corrente informada. Por favor verifique a Conta!";
    case Cabecalho::Valido:
      break;
  }
  return "";
}

PedidoLinha LePedido(std::string_view linha) {
  PedidoLinha p;
  const std::string inicio = rtl::Trim(Colunas(linha, 1, 47));
  if (inicio.empty() || SoNoves(inicio)) return p;
  p.detalhe = true;
  p.chaveArquivo = rtl::Trim(Colunas(linha, 132, 144));
  p.chave = ChaveDoItem(p.chaveArquivo);
  if (p.chave.empty()) p.codigoBarra = rtl::Trim(Colunas(linha, 1, 53));
  return p;
}

std::optional<std::string> ProcessaLinhas(const std::vector<std::string>& linhas, ConsultasRetorno& consultas,
                                          const std::function<void(const std::string& chave)>& acrescenta) {
  // The already-returned look-up sees only stored rows; a cheque listed twice in one file is caught here.
  std::unordered_set<std::string> desteArquivo;
  for (size_t i = 1; i < linhas.size(); ++i) {
    PedidoLinha p = LePedido(linhas[i]);
    if (!p.detalhe) continue;
    const std::string nLinha = std::to_string(i + 1);
    std::string chave = std::move(p.chave);
    if (!chave.empty()) {
      // A damaged key is a key that is not there, not a conversion error of the database. A key the
      // file writes other than in plain digits is named as the file writes it, so the clerk finds it.
      if (!rtl::IsDigits(chave) || !consultas.ItemExiste(chave))
        return "Item da custódia não encontrado: " +
               ParaUtf8(rtl::IsDigits(p.chaveArquivo) ? chave : p.chaveArquivo) + ". Linha: " + nLinha;
    } else {
      std::optional<std::string> item = consultas.ItemPorCodigoBarra(p.codigoBarra);
      if (!item) return "Cheque não encontrado: " + ParaUtf8(p.codigoBarra) + ". Linha: " + nLinha;
      chave = *item;
    }
    if (desteArquivo.count(chave) || consultas.QuantidadeRetornada(chave) != 0)
      return "Existem registros que já foram importados anteriormente. Linha: " + nLinha;
    desteArquivo.insert(chave);
    acrescenta(chave);
  }
  return std::nullopt;
}

}  // namespace epayments
