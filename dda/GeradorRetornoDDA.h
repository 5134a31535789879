#pragma once
// Writes valid DDA return files of the three layouts, for the tests, the benchmarks and the demo's
// sample files: each field placed at its columns (numbers zero-filled from the right, texts
// blank-filled from the left), every line in the Windows ANSI code page.

#include <cstdint>
#include <string>
#include <vector>

namespace dda {

struct BoletoGerado {
  std::string cnpj = "11222333000181";  // the issuer's CNPJ (14 digits)
  std::string nome = "FORNECEDOR";      // UTF-8; written in cp1252
  int banco = 237;                      // the bank of the bill (its barcode's bank)
  std::string vencimento = "2026-12-20";  // YYYY-MM-DD, "" for zeros
  std::string emissao = "2026-12-01";
  int64_t valor = 10000;                // face value in cents
  int64_t pagamento = 10000;            // CNAB 500: amount to pay
  int64_t desconto = 0, acrescimo = 0;  // CNAB 500
  std::string numero = "NF1";           // document number
  std::string nossoNumero = "12345";
  std::string modalidade = "31";        // CNAB 500
  std::string carteira = "9";
  std::string agencia = "1234";
  // CNAB 240: discount 1 of the G record, and the H record when there is one.
  char codigoDesconto1 = '0';
  int64_t desconto1 = 0;  // cents, or hundredths of a percentage
  bool comH = false;
  char codigoDesconto2 = '0';
  int64_t desconto2 = 0;
  std::string nossoNumeroH;
  std::string campoLivre = "1234567890123456789012345";
};

struct ArquivoGerado {
  std::string cnpjEmpresa = "12345678000195";
  std::string convenio = "CONV0001";
  int sequencia = 1;
  std::string data = "2026-12-15";  // YYYY-MM-DD
  int64_t comunicacao = 4711;       // CNAB 500
  bool remessa = false;
  std::vector<BoletoGerado> boletos;
};

// The lines of the file, each of the layout's length, in cp1252.
std::vector<std::string> GeraCNAB500(const ArquivoGerado& a);
std::vector<std::string> GeraCNAB240(const ArquivoGerado& a, int bancoArquivo);
// The 44-digit barcode of a bill of the standard FEBRABAN layout, with its check digit.
std::string CodigoBarrasGerado(const BoletoGerado& b);
// The file's bytes: each line followed by CR LF.
std::string TextoDoArquivo(const std::vector<std::string>& linhas);
void GravaArquivo(const std::string& caminho, const std::vector<std::string>& linhas);

}  // namespace dda
