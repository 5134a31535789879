#include "epayments/U_RetornoCustodiaChequeBradesco.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "frame/U_VELOR.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

namespace epayments {

namespace {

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
