/*
 * Builds the whole remittance in memory and only then writes it. The file name, the sending date
 * and the presence of a cheque are checked first; then the header is made from the first row, one
 * detail from each row and the trailer from the last row's totals. Each record goes through
 * Registro, which checks the values and the final length before adding it to the output text. A
 * refusal or exception on the way therefore ends the run before the target file is touched.
 */
#include "epayments/U_RemessaCustodiaChequeBradesco.h"

#include <cstdio>
#include <string>

#include "frame/Rotinas.h"
#include "platform/export/AtomicFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TextFile.h"
#include "platform/ui/Dialogs.h"

namespace epayments {

namespace {

constexpr int kTamanhoRegistro = 250;

// Callers rely on this not returning: Abort raises the silent exception after the message has been
// shown, so no code after a refused value runs.
[[noreturn]] void Recusa(const std::string& mensagem) {
  ui::MessageDlg(mensagem, ui::MsgDlgType::Error, ui::mbOK);
  rtl::Abort();
}

std::string Recorte(std::string_view texto, size_t inicio, size_t tamanho) {
  // Characters inicio..inicio+tamanho-1, counted from 1; what lies past the end is missing.
  if (inicio == 0 || inicio > texto.size()) return {};
  return std::string(texto.substr(inicio - 1, tamanho));
}

// One record being built; every value is checked before anything reaches a file.
class Registro {
 public:
  explicit Registro(int linha) : linha_(linha) { texto_.reserve(kTamanhoRegistro + 2); }

  void Fixo(std::string_view texto) { texto_ += texto; }
  void Espacos(int quantidade) { texto_ += frame::Espacos(quantidade); }
  void A(std::string_view valor, int largura) { texto_ += PreencheCampo(valor, TipoCampo::A, largura); }
  // Zeros where nothing is recorded (no issuer).
  void Zeros(int largura) { texto_ += std::string(static_cast<size_t>(largura), '0'); }
  // Digits only, and no more than the field holds: anything else would become another number in the
  // bank's file (a cut decimal point, a shifted amount).
  void N(std::string_view campo, std::string_view valor, int largura) {
    // An empty value passes and becomes zeros. With a width of 5, "123" gives "00123", while "1.5"
    // and "123456" are refused. The length check comes before PreencheCampo, which would otherwise
    // cut the digits on the right without a word.
    const std::string t = rtl::Trim(valor);
    if (!t.empty() && !rtl::IsDigits(t))
      Recusa("O valor " + rtl::Cp1252ToUtf8(t) + " do campo " + std::string(campo) +
             " não é numérico (linha " + std::to_string(linha_) + " do arquivo de remessa). Nenhum arquivo foi gerado.");
    if (static_cast<int>(t.size()) > largura)
      Recusa("O valor " + rtl::Cp1252ToUtf8(t) + " do campo " + std::string(campo) + " excede as " +
             std::to_string(largura) + " posições do arquivo de remessa (linha " + std::to_string(linha_) +
             "). Nenhum arquivo foi gerado.");
    texto_ += PreencheCampo(t, TipoCampo::N, largura);
  }
  void Data(const custody::DataHora& d) { texto_ += Formata("%04d%02d%02d", d.ano, d.mes, d.dia); }
  void Hora(const custody::DataHora& d) { texto_ += Formata("%02d%02d%02d", d.hora, d.minuto, d.segundo); }

  void FechaEm(std::string& saida) {
    // Counts bytes, which equal characters because the row's texts are already in the single-byte
    // code page. It catches a change to one field's width that is not balanced in another, such as
    // a filler.
    if (texto_.size() != kTamanhoRegistro)
      throw rtl::Exception("Registro " + std::to_string(linha_) + " da remessa com " + std::to_string(texto_.size()) +
                           " caracteres");
    saida += texto_;
    saida += "\r\n";
  }

 private:
  static std::string Formata(const char* formato, int a, int b, int c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, formato, a, b, c);
    return buf;
  }

  int linha_;
  std::string texto_;
};

// The values of one row of the items dataset, in the code page of the file.
class Linha {
 public:
  // Holds a reference to the dataset, not a copy of the row: after Next the same object would read
  // the following row. The line number serves only the messages.
  Linha(custody::DataSetHost& ds, int linha) : ds_(ds), linha_(linha) {}
  std::string Texto(std::string_view campo) const { return rtl::Utf8ToCp1252(ds_.AsString(campo)); }
  bool Nulo(std::string_view campo) const { return ds_.IsNull(campo); }
  custody::DataHora DataObrigatoria(std::string_view campo) const {
    if (ds_.IsNull(campo))
      Recusa("O campo " + std::string(campo) + " não está preenchido (linha " + std::to_string(linha_) +
             " do arquivo de remessa). Nenhum arquivo foi gerado.");
    return ds_.AsDateTime(campo);
  }

 private:
  custody::DataSetHost& ds_;
  int linha_;
};

// The account's values come from the first cheque's row.
void Cabecalho(std::string& saida, const custody::DataHora& envio, const Linha& primeira) {
  Registro r(1);
  auto campo = [&](std::string_view nome) { return primeira.Texto(nome); };
  r.Fixo("0");
  r.Data(envio);
  r.Fixo("CUSTODIA");
  r.Fixo("00000");
  r.N("CODIGO_EMPRESA_CUSTODIA", campo("CODIGO_EMPRESA_CUSTODIA"), 6);
  r.Hora(envio);
  r.Fixo("237");
  r.N("CODIGO_AGENCIA", campo("CODIGO_AGENCIA"), 5);
  r.N("NUMERO_CONTA", campo("NUMERO_CONTA"), 13);
  r.A(campo("DIGITO"), 1);
  r.Espacos(1);
  r.N("CODIGO_FILIAL_CUSTODIA", campo("CODIGO_FILIAL_CUSTODIA"), 5);
  r.Espacos(118);
  r.Fixo("0000000001");
  r.Espacos(60);
  r.FechaEm(saida);
}

void Detalhe(std::string& saida, const Linha& l, int linha) {
  Registro r(linha);
  const std::string b = l.Texto("CODIGO_BARRA");
  // Both positions count from 1 and are included, so B(9, 11) is three characters. A bar code that
  // ends early gives shorter or empty pieces, which A fills with spaces and N with zeros, keeping
  // the record's length.
  auto B = [&](size_t de, size_t ate) { return Recorte(b, de, ate - de + 1); };
  r.Fixo("1");
  r.A(B(9, 11), 3);
  r.A(B(1, 3), 3);
  r.A(B(4, 7), 4);
  r.A(B(19, 19), 1);
  r.N("CODIGO_BARRA", B(20, 29), 12);
  r.A(B(8, 8), 1);
  r.A(B(12, 17), 6);
  r.A(B(30, 30), 1);
  r.N("VALOR_CHEQUE", l.Texto("VALOR_CHEQUE"), 17);
  r.A(B(18, 18), 1);
  r.Data(l.DataObrigatoria("DATA"));
  r.Data(l.DataObrigatoria("VENCIMENTO"));
  // The issuer takes 16 positions in each case, split 9 + 5 + 2 when there is one. The same flag
  // chooses between 0006 and 0004 further down, so both places must follow one test.
  const bool semEmitente = l.Nulo("CODIGO_CLIENTE_EMITENTE");
  if (semEmitente) {
    r.Zeros(16);
  } else {
    const std::string c = l.Texto("CGC");
    auto C = [&](size_t de, size_t ate) { return Recorte(c, de, ate - de + 1); };
    if (l.Texto("TIPO_PESSOA") == "J") {
      // For "J" 14 digits are split 8, 4 and 2: 12345678000195 becomes 012345678, 00001 and 95.
      r.N("CGC", C(1, 8), 9);
      r.N("CGC", C(9, 12), 5);
      r.N("CGC", C(13, 14), 2);
    } else {
      // Otherwise 11 digits are split 9 and 2 with zeros between: 12345678901 becomes 123456789,
      // 00000 and 01.
      r.N("CGC", C(1, 9), 9);
      r.Zeros(5);
      r.N("CGC", C(10, 11), 2);
    }
  }
  r.Fixo("000");
  r.Zeros(20);
  const std::string lote = l.Texto("ID_CUSTODIA_CHEQUE");
  // The batch number is written twice, and this narrower field sets the limit: a number above
  // 9999999 is refused here although the later one has 12 positions.
  r.N("ID_CUSTODIA_CHEQUE", lote, 7);
  r.Fixo("000");
  r.Fixo(semEmitente ? "0006" : "0004");
  r.N("ID_CUSTODIA_CHEQUE", lote, 12);
  r.N("ID_CUSTODIA_CHEQUE_ITEM", l.Texto("ID_CUSTODIA_CHEQUE_ITEM"), 13);
  r.Espacos(36);
  r.N("SEQUENCIAL_LINHA", l.Texto("SEQUENCIAL_LINHA"), 10);
  r.Espacos(60);
  r.FechaEm(saida);
}

struct Totais {
  std::string quantidade, valor, linhas;
};

void Trailer(std::string& saida, const custody::DataHora& envio, const Totais& t, int linha) {
  Registro r(linha);
  r.Fixo("9");
  r.Data(envio);
  r.Fixo("CUSTODIA");
  r.N("QTDE_REGISTROS", t.quantidade, 9);
  r.N("VALOR_TOTAL", t.valor, 17);
  r.Espacos(137);
  r.N("TOTAL_LINHAS", t.linhas, 10);
  r.Espacos(60);
  r.FechaEm(saida);
}

}  // namespace

std::string PreencheCampo(std::string_view valor, TipoCampo tipo, int largura) {
  if (largura <= 0) return {};
  std::string t = rtl::Trim(valor);
  const size_t w = static_cast<size_t>(largura);
  // Cut before padding, so the subtractions below cannot go under zero.
  if (t.size() > w) t.resize(w);
  if (tipo == TipoCampo::N) return std::string(w - t.size(), '0') + t;
  return t + std::string(w - t.size(), ' ');
}

std::string NomeDoArquivo(std::string_view caminho) {
  // A path that ends in a separator gives an empty name, which the name check then refuses.
  const size_t p = caminho.find_last_of("/\\:");
  return std::string(p == std::string_view::npos ? caminho : caminho.substr(p + 1));
}

bool NomeArquivoRemessaValido(std::string_view nome) {
  // Counted in characters, as the name is typed.
  size_t caracteres = 0;
  // Skips UTF-8 continuation bytes: "ção.txt" has 9 bytes but counts as 7 characters.
  for (unsigned char c : nome)
    if ((c & 0xC0) != 0x80) ++caracteres;
  return !rtl::Trim(nome).empty() && caracteres <= 21;
}

void GeraRemessaCustodiaChequeBradesco(custody::RemessaCustodiaCheque** F_RemessaCustodiaCheque) {
  if (!F_RemessaCustodiaCheque || !*F_RemessaCustodiaCheque)
    throw rtl::Exception("A janela de remessa de custódia de cheques não foi informada");
  custody::RemessaCustodiaCheque& janela = **F_RemessaCustodiaCheque;
  const std::string caminho = janela.ArquivoRemessa();
  if (!NomeArquivoRemessaValido(NomeDoArquivo(caminho))) Recusa(kMsgNomeArquivo);

  custody::DataSetHost& lote = janela.Q_MainTable();
  custody::DataSetHost& itens = janela.Q_RemessaChequesCustodia();
  if (lote.IsNull("DATA_ENVIO"))
    Recusa("O campo DATA_ENVIO não está preenchido (linha 1 do arquivo de remessa). Nenhum arquivo foi gerado.");
  const custody::DataHora envio = lote.AsDateTime("DATA_ENVIO");

  // Starts from the first cheque wherever the window's cursor stood; the loop leaves the cursor at
  // the end.
  itens.First();
  if (itens.Eof()) Recusa("O lote de custódia não tem cheques. Nenhum arquivo foi gerado.");
  std::string saida;
  Cabecalho(saida, envio, Linha(itens, 1));
  int linha = 1;
  Totais totais;
  while (!itens.Eof()) {
    ++linha;
    Linha l(itens, linha);
    Detalhe(saida, l, linha);
    // Overwritten on each row, not summed: the trailer gets the totals as the last row states
    // them. They must be read before Next moves the cursor.
    totais = {l.Texto("QTDE_REGISTROS"), l.Texto("VALOR_TOTAL"), l.Texto("TOTAL_LINHAS")};
    itens.Next();
  }
  Trailer(saida, envio, totais, linha + 1);

  // A run killed after its temporary file existed left it behind for good: no writer of it still runs.
  const std::string nome = NomeDoArquivo(caminho);
  // The folder is the path without its name and keeps its final separator; a bare file name gives
  // an empty folder.
  xport::detail::AtomicFile::RemoveAbandoned(caminho.substr(0, caminho.size() - nome.size()), [&](std::string_view alvo) {
    return alvo == nome || rtl::StartsText("CUSTODIA", alvo);
  });
  xport::detail::AtomicFile arquivo(caminho);
  arquivo.Write(saida.data(), saida.size());
  arquivo.Commit();
}

}  // namespace epayments
