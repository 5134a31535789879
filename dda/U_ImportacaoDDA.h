#pragma once
// The import frame of the banks' DDA return files: what the three layouts share. A file is text in
// the Windows ANSI code page, one fixed-length record per line. The frame checks the file, finds
// its company, and in one transaction writes the import row, one item row per bill, pre-linked to an
// open payable title of the bill's supplier group, and the file's text; a refused file writes nothing.
//
// Reading is kept apart from the database: a layout turns the lines into item rows through a
// destination, so the fuzz targets and the generator's tests run the same code without a server.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/LeiauteBoleto.h"
#include "platform/rtl/Exceptions.h"

namespace dda {

class TF_IntegracaoDDA;

// The item row's 41 columns, in the order of the insert.
enum Coluna : int {
  ID_IMPORTACAO_DDA_ITEM, ID_IMPORTACAO_DDA, SEQUENCIAL_TITULO_PAGAR, TIPO_INSCRICAO_FORNECEDOR, CODIGO_FORNECEDOR,
  CNPJ_FORNECEDOR, NOME_FORNECEDOR, CNPJ_FILIAL, CODIGO_BANCO_FORNECEDOR, AGENCIA_FORNECEDOR,
  DIGITO_AGENCIA_FORNECEDOR, NUMERO_CONTA_FORNECEDOR, DIGITO_CONTA_FORNECEDOR, NUMERO_PAGAMENTO, CARTEIRA,
  NOSSO_NUMERO, SEU_NUMERO, DATA_VENCIMENTO, DATA_EMISSAO_DOC, VALOR_DOC, VALOR_PAGAMENTO, VALOR_DESCONTO,
  VALOR_ACRESCIMO, TIPO_DOCUMENTO, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, MODALIDADE_PAGAMENTO, DATA_EFETIVACAO_PAG,
  MOEDA, SITUACAO_AGENDAMENTO, TIPO_MOVIMENTO, CODIGO_MOVIMENTO, FINALIDADE_DOC, TIPO_CONTA, RECONHECIMENTO_DIVIDA,
  CODIGO_MOTIVO_ALEGACAO, DIGITO_CODIGO_BARRA, CAMPO_LIVRE, CODIGO_BARRA_BOLETO, ID_TIPO_CODBAR, FATOR_VENCIMENTO,
  kColunasItem
};
extern const std::array<const char*, kColunasItem> kNomeColuna;

// A value as the database receives it: canonical text (numbers without leading zeros, amounts with
// '.', dates YYYY-MM-DD, texts in UTF-8); nullopt is null.
using Valor = std::optional<std::string>;

// One bill's values, and the CNPJ root its supplier group is built from.
struct ItemDDA {
  std::array<Valor, kColunasItem> v;
  Valor raiz;
  Valor& operator[](Coluna c) { return v[static_cast<size_t>(c)]; }
  const Valor& operator[](Coluna c) const { return v[static_cast<size_t>(c)]; }
};

// A value of a record that does not convert; the import fails with it (after the rollback).
class EValorInvalido : public rtl::EConvertError {
 public:
  using EConvertError::EConvertError;
};

// The lines of a file as read by a text-file reader: CR LF, LF or CR ends a line, a last line
// without one counts, and nothing after the last line break makes another line.
std::vector<std::string_view> SeparaLinhas(std::string_view conteudo);

// One record: its bytes and its line number, for the texts of conversion errors. Ranges are
// 1-based and inclusive; a range that reaches past the record is cut at its end.
class Registro {
 public:
  Registro(std::string_view linha, int numero) : linha_(linha), numero_(numero) {}
  std::string_view Bruto(int de, int ate) const;
  char Caractere(int coluna) const;  // '\0' past the end
  int Numero() const { return numero_; }
  int Tamanho() const { return static_cast<int>(linha_.size()); }

  // Text: trimmed of blanks and control characters, null when empty.
  Valor Texto(int de, int ate) const;
  // The range as read, untrimmed.
  Valor TextoComoLido(int de, int ate) const;
  // A whole number (an optional sign and digits) after trimming; anything else fails.
  std::string Numero(int de, int ate) const;
  // Null when blank (or, with zeroIsNull, when the number is zero); otherwise a number that must convert.
  Valor NumeroOuNulo(int de, int ate, bool zeroEhNulo = false) const;
  // An amount: integer part and decimal digits, each trimmed.
  std::string Montante(int de, int ate, int deDec, int ateDec) const;
  // A date from day, month and year ranges (2, 2 and 4 characters). Guarded: an invalid date is null;
  // otherwise it fails.
  Valor Data(int dia, int mes, int ano, bool guardada) const;
  // Raises EValorInvalido naming the record and range.
  [[noreturn]] void Falha(int de, int ate, std::string_view motivo) const;

 private:
  std::string_view linha_;
  int numero_;
};

// A layout's field: the range of a record, how it converts, the item column it fills.
enum class Conversao {
  Texto,            // trimmed, null when empty
  Numero,           // must convert
  NumeroOuNulo,     // null when blank
  NumeroNaoZero,    // null when blank or zero
  Montante,         // integer part de-ate, decimals de2-ate2
  DataAMDGuardada,  // YYYYMMDD from de; invalid is null
  DataDMAGuardada,  // DDMMYYYY from de; invalid is null
  DataDMA,          // DDMMYYYY from de; must be valid
};
struct CampoRegistro {
  Coluna coluna;
  int de, ate;
  Conversao conversao;
  int de2 = 0, ate2 = 0;
};
Valor Converte(const Registro& r, const CampoRegistro& campo);
template <size_t N>
void LeCampos(const Registro& r, const std::array<CampoRegistro, N>& campos, ItemDDA& item) {
  for (const CampoRegistro& c : campos) item[c.coluna] = Converte(r, c);
}

// Text of the Windows ANSI code page in UTF-8; a byte the code page leaves undefined raises EConvertError.
std::string AnsiParaUtf8(std::string_view ansi);

// Exact money on its way to the database: cents in 64 bits.
std::optional<int64_t> CentavosDe(std::string_view canonico);
std::string TextoDeCentavos(int64_t centavos);
// Whole-number text without leading zeros ("-05" gives "-5").
std::string NumeroCanonico(std::string_view digitos);

// A barcode layout row of a bank (read through the window's Q_Banco), with the pieces of the later
// rows of the same field, which the field's characters take after its own.
struct LinhaBoleto {
  std::optional<int64_t> posicao, tamanho;
  Valor idTipoCodbar;
  std::vector<bank::Pedaco> seguintes = {};
};
class LeiautesBoleto {
 public:
  virtual ~LeiautesBoleto() = default;
  // The first barcode row (TIPO 0) of the bank with that field name; nullopt when there is none.
  virtual std::optional<LinhaBoleto> Linha(int64_t banco, std::string_view nomeCampo) = 0;
};

// A bank with no "VALOR_DOCUMENTO" row: the frame warns with this bank text and stops.
class EBoletoNaoConfigurado : public rtl::Exception {
 public:
  explicit EBoletoNaoConfigurado(std::string banco);
  const std::string& Banco() const { return banco_; }

 private:
  std::string banco_;
};

// Where a layout puts what it reads: a bill whose values are bound (its pre-link is looked for
// then), and each item row to insert, carrying the values of the last bill.
class DestinoItens {
 public:
  virtual ~DestinoItens() = default;
  virtual void Conta(const ItemDDA& conta) = 0;
  virtual void Insere(const ItemDDA& item) = 0;
};

// The import row's values from the file's header.
struct CabecalhoDDA {
  Valor codigoComunicacao;
  std::string numeroRetorno;
  std::string dataArquivo;
  Valor convenio;
  std::string cnpj;  // the company's CNPJ range, untrimmed
};

// What a layout fixes of the frame.
class LeiauteDDA {
 public:
  virtual ~LeiauteDDA() = default;
  virtual int TamanhoRegistro() const = 0;
  virtual int Banco() const = 0;
  // Which identity column besides the bank, the sequence number and the date tells files apart.
  virtual bool IdentificaPorComunicacao() const = 0;
  // What the structure beyond the record length lacks (the file header, the trailer and its record
  // count, the bank of the parameters, a detail record where none may be), as the person is told;
  // nullopt when the file may be read. Called with at least one line, each of the record length.
  virtual std::optional<std::string> ErroDeEstrutura(const std::vector<std::string_view>& linhas) const = 0;
  virtual bool EhRemessa(const Registro& cabecalho) const = 0;
  virtual CabecalhoDDA LeCabecalho(const Registro& cabecalho) const = 0;
  virtual void LeItens(const std::vector<std::string_view>& linhas, LeiautesBoleto& boletos,
                       DestinoItens& destino) const = 0;
};

// A file is refused before anything is written when this gives a text: nothing but blank lines, a
// record of another length ("Estrutura do arquivo inválida!"), or the layout's structure.
std::optional<std::string> ErroDeEstrutura(const LeiauteDDA& leiaute, const std::vector<std::string_view>& linhas);
inline bool EstruturaValida(const LeiauteDDA& leiaute, const std::vector<std::string_view>& linhas) {
  return !ErroDeEstrutura(leiaute, linhas);
}

// Imports the file that the window's OpenDialog1 names with the layout (see the file's header).
void ImportaArquivoDDA(TF_IntegracaoDDA& janela, const LeiauteDDA& leiaute);

// Where the last stored import of the process spent its time, in seconds: reading the bills (on a
// thread of its own, beside the file's text going to the server), pre-linking them, copying their
// rows and committing. What the benchmark reports.
struct TemposImportacao {
  double leitura = 0, texto = 0, preVinculo = 0, copia = 0, commit = 0;
};
TemposImportacao TemposDaUltimaImportacao();

inline constexpr const char* kMsgEstruturaInvalida = "Estrutura do arquivo inválida!";
inline constexpr const char* kMsgNaoEhRetorno =
    "Atenção! Arquivo não pode ser importado porque não é um arquivo de Retorno! Por favor, verifique! ";
// Another desk imports the same file now: Yes waits for it, No gives up.
inline constexpr const char* kMsgImportacaoEmCurso =
    "Atenção! Este Arquivo está sendo importado por outro usuário neste momento! Deseja aguardar o término da "
    "importação? ";
// What the wait for it shows, until that import ends or the person gives up.
inline constexpr const char* kMsgAguardandoImportacao =
    "Aguardando o término da importação deste arquivo por outro usuário...";
inline constexpr const char* kMsgJaImportado =
    "Atenção! Este Arquivo já foi importado anteriormente! Deseja sobrepor as informações? ";
inline constexpr const char* kMsgCnpjDesconhecido =
    "O CNPJ da empresa do arquivo selecionado não pertence a nenhuma empresa cadastrada no Sistema! Por favor, "
    "verifique! ";
inline constexpr const char* kMsgEmpresaDiferente =
    "A empresa do arquivo selecionado não é a mesma selecionada na tela! Por favor, verifique! ";
inline constexpr const char* kMsgConcluida = "Importação do Arquivo Concluída.";
std::string MsgBoletoNaoConfigurado(const std::string& banco);
// A return file cut short or of another kind: what the layout's frame misses.
inline constexpr const char* kMsgArquivoVazio = "O arquivo selecionado está vazio! Por favor, verifique!";
inline constexpr const char* kMsgSemHeader =
    "O arquivo selecionado não começa pelo registro header do arquivo! Por favor, verifique!";
inline constexpr const char* kMsgSemTrailer =
    "O arquivo selecionado não termina pelo registro trailer do arquivo: ele pode estar incompleto! Por favor, "
    "verifique!";
// The trailer's record count (columns de-ate, as read) against the lines of the file.
std::string MsgTotalRegistros(int de, int ate, const std::string& lido, size_t linhas);
// The header's bank against the bank of the DDA parameters, both as codes.
std::string MsgOutroBanco(const std::string& doArquivo, int doParametro);

}  // namespace dda
