#include "epayments/U_RetornoCustodiaChequeBradesco.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "frame/U_VELOR.h"
#include "platform/data/Bulk.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace epayments {

namespace {

// Binary mode keeps the CR and LF bytes as the file has them, since LinhasDoArquivo splits on them
// itself and the layout is cut by byte column. An empty file is no error here: it gives an empty
// string, which becomes one empty line and fails the header check.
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

// One statement per question: what the answers read for the whole file leave open.
class ConsultasPorLinha : public ConsultasRetorno {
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
  // The nine pieces put the line's columns in the order of the stored barcode: 3 + 4 + 1 + 3 + 6 +
  // 1 + 1 + 10 + 1 = 30 characters, beginning with columns 4-6. The inner SELECT stands as a
  // single value, so two cheques with the same barcode raise a database error instead of one being
  // picked.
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
    // Each code-page byte becomes one character, so the SUBSTR positions still match the file's
    // columns after the conversion.
    q->ParamByName("CODIGO_BARRA_TXT").SetAsString(ParaUtf8(colunas));
    q->Open();
    data::Field& f = q->FieldByName("ID_CUSTODIA_CHEQUE_ITEM");
    // MAX gives a row even when nothing matched, with a null in it; the null is what tells that no
    // item was found.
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

// The file's questions asked together, a statement for each kind over every line, before the walk:
// the walk then reads the answers in its own order. A barcode that more than one cheque carries is
// asked alone when the walk reaches it, and gives the error it always gave.
class ConsultasBanco : public ConsultasRetorno {
 public:
  explicit ConsultasBanco(const std::vector<std::string>& linhas) {
    data::Database& db = BancoDados();
    std::vector<std::optional<std::string>> chaves, codigos;
    // Keys and barcode texts share this set. The "|" put before a barcode keeps a text such as
    // "123" apart from key 123, so neither hides the other.
    std::unordered_set<std::string> vistas;
    for (size_t i = 1; i < linhas.size(); ++i) {
      PedidoLinha p = LePedido(linhas[i]);
      if (!p.detalhe) continue;
      if (!p.chave.empty()) {
        // A key with other characters would make the ::numeric cast fail for the whole set; it is
        // left out here, and ProcessaLinhas refuses its line without asking.
        if (rtl::IsDigits(p.chave) && vistas.insert(p.chave).second) chaves.emplace_back(std::move(p.chave));
      } else if (std::string t = ParaUtf8(p.codigoBarra); vistas.insert("|" + t).second) {
        codigos.emplace_back(std::move(t));
      }
    }
    if (!chaves.empty()) LeChaves(db, chaves);
    if (!codigos.empty()) LeCodigos(db, codigos);
  }
  bool ItemExiste(const std::string& chave) override {
    // Only a found key is settled by the bulk reading; one that is not in existentes_ is asked
    // again alone before it counts as missing.
    return existentes_.count(chave) || umaPorVez_.ItemExiste(chave);
  }
  std::optional<std::string> ItemPorCodigoBarra(const std::string& colunas) override {
    auto it = porCodigo_.find(ParaUtf8(colunas));
    // An entry holding nullopt is an answer too: the barcode was asked and has no item. Only a
    // text without an entry goes to the single statement.
    return it != porCodigo_.end() ? it->second : umaPorVez_.ItemPorCodigoBarra(colunas);
  }
  int64_t QuantidadeRetornada(const std::string& chave) override {
    auto it = retornadas_.find(chave);
    return it != retornadas_.end() ? it->second : umaPorVez_.QuantidadeRetornada(chave);
  }

 private:
  // The keys' items and how often each was returned already, in one pass.
  void LeChaves(data::Database& db, const std::vector<std::optional<std::string>>& chaves) {
    // The inner join drops keys without an item, so each row returned proves that its item exists.
    // The LEFT JOIN with a count over r's column gives 0 for an item never returned, where
    // count(*) would give 1.
    const data::SetRows r = data::ExecSet(db,
        "SELECT k.k, count(r.id_custodia_cheque_item) /*PRG #8804*/"
        "  FROM unnest($1::text[]) AS k (k)"
        "  JOIN velor_fin.custodia_cheque_item i ON i.id_custodia_cheque_item = k.k::numeric"
        "  LEFT JOIN velor_fin.custodia_cheque_retorno_item r ON r.id_custodia_cheque_item = i.id_custodia_cheque_item"
        " GROUP BY k.k",
        {data::SetParam::Column(chaves)});
    for (int i = 0; i < r.Count(); ++i) {
      existentes_.emplace(r.Text(i, 0));
      retornadas_.emplace(std::string(r.Text(i, 0)), r.Integer(i, 1));
    }
  }
  // The item of each barcode's one cheque, then how often the items found were returned already.
  void LeCodigos(data::Database& db, const std::vector<std::optional<std::string>>& codigos) {
    const data::SetRows r = data::ExecSet(db,
        "SELECT b.t /*PRG #8804*/, (SELECT count(*) FROM velor_fin.cheque_pre c WHERE c.codigo_barra = b.codigo),"
        "       (SELECT max(i.id_custodia_cheque_item)::text FROM velor_fin.custodia_cheque_item i"
        "         WHERE i.sequencial_cheque_pre IN"
        "               (SELECT c.sequencial_cheque_pre FROM velor_fin.cheque_pre c WHERE c.codigo_barra = b.codigo))"
        "  FROM (SELECT t, substr(t, 4, 3) || substr(t, 7, 4) || substr(t, 11, 1) || substr(t, 1, 3) ||"
        "               substr(t, 25, 6) || substr(t, 51, 1) || substr(t, 24, 1) || substr(t, 14, 10) ||"
        "               substr(t, 31, 1) AS codigo"
        "          FROM unnest($1::text[]) AS t) b",
        {data::SetParam::Column(codigos)});
    std::vector<std::optional<std::string>> achadas;
    for (int i = 0; i < r.Count(); ++i) {
      // With no entry in porCodigo_, this barcode falls to the single statement, whose error then
      // reaches the walk.
      if (r.Integer(i, 1) > 1) continue;
      std::optional<std::string> item;
      if (!r.IsNull(i, 2)) item = std::string(r.Text(i, 2));
      // Tested before the next line moves item away. Counts that LeChaves has already stored are
      // not read again, which is why it runs first.
      if (item && !retornadas_.count(*item)) achadas.push_back(item);
      porCodigo_.emplace(std::string(r.Text(i, 0)), std::move(item));
    }
    if (achadas.empty()) return;
    // Two line texts that differ only in columns the barcode does not use, such as 12, lead to the
    // same item. Without DISTINCT an item returned once would then count 2.
    const data::SetRows c = data::ExecSet(db,
        "SELECT k.k, count(r.id_custodia_cheque_item) /*PRG #8804*/"
        "  FROM (SELECT DISTINCT k FROM unnest($1::text[]) AS k) k"
        "  LEFT JOIN velor_fin.custodia_cheque_retorno_item r ON r.id_custodia_cheque_item = k.k::numeric"
        " GROUP BY k.k",
        {data::SetParam::Column(achadas)});
    for (int i = 0; i < c.Count(); ++i) retornadas_.emplace(std::string(c.Text(i, 0)), c.Integer(i, 1));
  }
  static data::Database& BancoDados() {
    data::Database* db = data::FindDatabase("Data_Base");
    if (!db) throw rtl::EDatabaseError("Database 'Data_Base' not found");
    return *db;
  }
  std::unordered_set<std::string> existentes_;
  std::unordered_map<std::string, std::optional<std::string>> porCodigo_;
  // Counts as stored before the walk; cheques accepted during it are not added here,
  // ProcessaLinhas tracks those itself.
  std::unordered_map<std::string, int64_t> retornadas_;
  ConsultasPorLinha umaPorVez_;
};

// The next n values of a sequence, in order, in one statement.
std::vector<std::string> Sequenciais(const char* sequencia, size_t n) {
  std::vector<std::string> out;
  if (n == 0) return out;
  data::Database* db = data::FindDatabase("Data_Base");
  if (!db) throw rtl::EDatabaseError("Database 'Data_Base' not found");
  try {
    // nextval is not undone by a rollback, so numbers drawn for a run that fails later stay used.
    const data::SetRows r = data::ExecSet(*db,
        "SELECT v::text FROM (SELECT nextval($1::regclass) AS v FROM generate_series(1, $2::int)) s ORDER BY v",
        {data::SetParam::Value(rtl::LowerCase(sequencia)), data::SetParam::Value(std::to_string(n))});
    out.reserve(n);
    for (int i = 0; i < r.Count(); ++i) out.emplace_back(r.Text(i, 0));
  } catch (const rtl::EDBEngineError& e) {
    // 42P01 is PostgreSQL's undefined-table state, which the regclass cast raises for an unknown
    // sequence; other states go on unchanged.
    if (e.SqlState() == "42P01") throw rtl::Exception(std::string("Sequence ") + sequencia + " não existe!");
    throw;
  }
  return out;
}

// Takes back what this run appended (a record still being inserted too); the host's earlier
// changes stay. Never raises: it runs on the way out of a failure that must reach the host as it is.
void DesfazAcrescimos(custody::DataSetHost& itens, const std::vector<int64_t>& marcas) noexcept {
  try {
    if (!itens.Ativo()) return;
    // A record still being inserted has no mark yet, so Cancel drops it first; the posted rows
    // then go from the newest to the oldest.
    itens.Cancel();
    for (auto m = marcas.rbegin(); m != marcas.rend(); ++m) itens.DesfazAlteracao(*m);
  } catch (...) {
  }
}

// Called while another error is on its way; one raised by Edit is swallowed so that it cannot take
// that error's place.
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
    // Built inside the try, so a database error in the bulk reading also puts the record back in
    // edit.
    ConsultasBanco consultas(linhas);
    std::vector<std::string> chaves;
    // The keys are only collected here. A refusal on the last line therefore finds the dataset
    // without a row of this run.
    recusa = ProcessaLinhas(linhas, consultas, [&](const std::string& chave) { chaves.push_back(chave); });
    // A refused file appends nothing; an accepted one takes its keys in the order of its lines.
    const std::vector<std::string> sequenciais =
        recusa ? std::vector<std::string>() : Sequenciais("VELOR_FIN.SQ_CUSTODIA_RETORNO_ITEM", chaves.size());
    for (size_t i = 0; i < sequenciais.size(); ++i) {
      itens.Append();
      itens.SetAsString("ID_CUSTODIA_RETORNO_ITEM", sequenciais[i]);
      itens.SetAsString("ID_CUSTODIA_CHEQUE_RETORNO", idRetorno);
      itens.SetAsString("ID_CUSTODIA_CHEQUE_ITEM", chaves[i]);
      itens.Post();
      marcas.push_back(itens.Marca());
    }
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
