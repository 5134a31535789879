#include "epayments/U_RetornoCustodiaChequeBradesco.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_set>

#include "frame/Rotinas.h"
#include "frame/U_VELOR.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TextFile.h"
#include "platform/ui/Dialogs.h"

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

// File text for a message or a bound value: the five bytes the code page leaves undefined become '?'.
std::string ParaUtf8(std::string_view ansi) {
  std::string t(ansi);
  for (char& c : t) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D) c = '?';
  }
  return rtl::Cp1252ToUtf8(t);
}

std::string LeArquivo(const std::string& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw rtl::EInOutError("Não foi possível abrir o arquivo \"" + caminho + "\".");
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) throw rtl::EInOutError("Não foi possível ler o arquivo \"" + caminho + "\".");
  return std::move(s).str();
}

std::unique_ptr<data::Query> Consulta(const char* sql) {
  auto q = std::make_unique<data::Query>();
  q->SetDatabaseName("Data_Base");
  q->SetSQL(sql);
  return q;
}

class ConsultasBanco : public ConsultasRetorno {
 public:
  bool ItemExiste(const std::string& chave) override {
    auto q = Consulta(
        "SELECT ID_CUSTODIA_CHEQUE_ITEM /*PRG #8804*/\n"
        "  FROM VELOR_FIN.CUSTODIA_CHEQUE_ITEM\n"
        " WHERE ID_CUSTODIA_CHEQUE_ITEM = :ID");
    q->ParamByName("ID").SetAsString(chave);
    q->Open();
    return !q->IsEmpty();
  }
  std::optional<std::string> ItemPorCodigoBarra(const std::string& colunas) override {
    auto q = Consulta(
        "SELECT MAX(I.ID_CUSTODIA_CHEQUE_ITEM) ID_CUSTODIA_CHEQUE_ITEM /*PRG #8804*/\n"
        "  FROM VELOR_FIN.CUSTODIA_CHEQUE_ITEM I\n"
        " WHERE I.SEQUENCIAL_CHEQUE_PRE =\n"
        "       (SELECT C.SEQUENCIAL_CHEQUE_PRE\n"
        "          FROM VELOR_FIN.CHEQUE_PRE C\n"
        "         WHERE C.CODIGO_BARRA = SUBSTR(:CODIGO_BARRA_TXT, 4, 3) || SUBSTR(:CODIGO_BARRA_TXT, 7, 4) ||\n"
        "                                SUBSTR(:CODIGO_BARRA_TXT, 11, 1) || SUBSTR(:CODIGO_BARRA_TXT, 1, 3) ||\n"
        "                                SUBSTR(:CODIGO_BARRA_TXT, 25, 6) || SUBSTR(:CODIGO_BARRA_TXT, 51, 1) ||\n"
        "                                SUBSTR(:CODIGO_BARRA_TXT, 24, 1) || SUBSTR(:CODIGO_BARRA_TXT, 14, 10) ||\n"
        "                                SUBSTR(:CODIGO_BARRA_TXT, 31, 1))");
    q->ParamByName("CODIGO_BARRA_TXT").SetAsString(ParaUtf8(colunas));
    q->Open();
    data::Field& f = q->FieldByName("ID_CUSTODIA_CHEQUE_ITEM");
    if (q->IsEmpty() || f.IsNull()) return std::nullopt;
    return std::to_string(f.AsLargeInt());
  }
  int64_t QuantidadeRetornada(const std::string& chave) override {
    auto q = Consulta(
        "SELECT COUNT(*) QUANTIDADE /*PRG #8804*/\n"
        "  FROM VELOR_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM\n"
        " WHERE ID_CUSTODIA_CHEQUE_ITEM = :ID");
    q->ParamByName("ID").SetAsString(chave);
    q->Open();
    return q->FieldByName("QUANTIDADE").AsLargeInt();
  }
};

// Takes back what this run appended (a record still being inserted too); the host's earlier
// changes stay. Never raises: it runs on the way out of a failure that must reach the host as it is.
void DesfazAcrescimos(custody::DataSetHost& itens, const std::vector<int64_t>& marcas) noexcept {
  try {
    if (!itens.Ativo()) return;
    itens.Cancel();
    for (auto m = marcas.rbegin(); m != marcas.rend(); ++m) itens.DesfazAlteracao(*m);
  } catch (...) {
  }
}

void VoltaParaEdicao(custody::DataSetHost& registro) noexcept {
  try {
    registro.Edit();
  } catch (...) {
  }
}

}  // namespace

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

std::optional<std::string> ProcessaLinhas(const std::vector<std::string>& linhas, ConsultasRetorno& consultas,
                                          const std::function<void(const std::string& chave)>& acrescenta) {
  // The already-returned look-up sees only stored rows; a cheque listed twice in one file is caught here.
  std::unordered_set<std::string> desteArquivo;
  for (size_t i = 1; i < linhas.size(); ++i) {
    const std::string_view linha = linhas[i];
    const std::string nLinha = std::to_string(i + 1);
    const std::string inicio = rtl::Trim(Colunas(linha, 1, 47));
    if (inicio.empty() || SoNoves(inicio)) continue;
    std::string chave = RemoveZerosEsquerda(rtl::Trim(Colunas(linha, 132, 144)));
    if (!chave.empty()) {
      // A damaged key is a key that is not there, not a conversion error of the database.
      if (!rtl::IsDigits(chave) || !consultas.ItemExiste(chave))
        return "Item da custódia não encontrado: " + ParaUtf8(chave) + ". Linha: " + nLinha;
    } else {
      const std::string t = rtl::Trim(Colunas(linha, 1, 53));
      std::optional<std::string> item = consultas.ItemPorCodigoBarra(t);
      if (!item) return "Cheque não encontrado: " + ParaUtf8(t) + ". Linha: " + nLinha;
      chave = *item;
    }
    if (desteArquivo.count(chave) || consultas.QuantidadeRetornada(chave) != 0)
      return "Existem registros que já foram importados anteriormente. Linha: " + nLinha;
    desteArquivo.insert(chave);
    acrescenta(chave);
  }
  return std::nullopt;
}

void ProcessaRetornoCustodiaChequeBradesco(custody::RetornoCustodiaChequeDetalhe** F_RetornoCustodiaChequeDetalhe) {
  if (!F_RetornoCustodiaChequeDetalhe || !*F_RetornoCustodiaChequeDetalhe)
    throw rtl::Exception("A janela de retorno de custódia de cheques não foi informada");
  custody::RetornoCustodiaChequeDetalhe& janela = **F_RetornoCustodiaChequeDetalhe;
  custody::DataSetHost& registro = janela.MainTable();
  custody::DataSetHost& itens = janela.Q_RetornoCustodia();

  const std::string caminho = registro.AsString("NOME_ARQUIVO");
  const std::vector<std::string> linhas = LinhasDoArquivo(LeArquivo(caminho));

  const Cabecalho cabecalho = ConfereCabecalho(linhas[0], registro.AsString("CODIGO_AGENCIA"),
                                               registro.AsString("NUMERO_CONTA"));
  if (cabecalho != Cabecalho::Valido) {
    ui::MessageDlg(MensagemCabecalho(cabecalho), ui::MsgDlgType::Warning, ui::mbOK);
    registro.Edit();
    rtl::Abort();
  }

  const std::string idRetorno = registro.AsString("ID_CUSTODIA_CHEQUE_RETORNO");
  std::vector<int64_t> marcas;
  std::optional<std::string> recusa;
  try {
    ConsultasBanco consultas;
    recusa = ProcessaLinhas(linhas, consultas, [&](const std::string& chave) {
      const double sequencial = frame::RetornaSequencial("VELOR_FIN.SQ_CUSTODIA_RETORNO_ITEM");
      itens.Append();
      itens.SetAsString("ID_CUSTODIA_RETORNO_ITEM", std::to_string(static_cast<int64_t>(sequencial)));
      itens.SetAsString("ID_CUSTODIA_CHEQUE_RETORNO", idRetorno);
      itens.SetAsString("ID_CUSTODIA_CHEQUE_ITEM", chave);
      itens.Post();
      marcas.push_back(itens.Marca());
    });
  } catch (...) {
    // A partial run must never wait in the dataset for the host's save to commit it.
    DesfazAcrescimos(itens, marcas);
    VoltaParaEdicao(registro);
    throw;
  }
  if (recusa) {
    ui::MessageDlg(kMsgImportacao + *recusa, ui::MsgDlgType::Error, ui::mbOK);
    DesfazAcrescimos(itens, marcas);
    registro.Edit();
    rtl::Abort();
  }
  itens.ApplyUpdates();
}

}  // namespace epayments
