/*
 * Gives the module's forms and reports small helpers over the host's database. Most of them create
 * a query of their own with NovaQuery, bind the values, run it and return a plain value, so no
 * cursor outlives the call; Consulta and AbreQuery hand the query to the caller instead. A few
 * others only rework SQL text, some of them in a query the caller owns. Database errors reach the
 * caller, except that the logo lookup swallows them and RetornaSequencial rewords the one for an
 * undefined sequence.
 */
#include "frame/U_VELOR.h"


#include "platform/data/DataTypes.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace frame {

namespace {

using data::FieldType;
using rtl::VarType;

// A query of the routine's own, over the module's database, freed when the routine leaves.
std::unique_ptr<data::Query> NovaQuery(std::string databaseName = "Data_Base") {
  // Created without an owner component, so the unique_ptr alone decides when the query is freed.
  auto q = std::make_unique<data::Query>(nullptr);
  q->SetDatabaseName(std::move(databaseName));
  return q;
}

// The value in canonical text, untyped: the server reads it as the type of what it meets (a key
// column, the column it is inserted into), as Oracle converts text, but never in the workstation's
// decimal or date format.
void BindCanonical(data::Param& p, const rtl::Variant& valor) {
  p.SetDataType(FieldType::String);
  p.SetValue(valor);
}

void MontaConsultaCampo(data::Query& q, std::string_view tabela, std::string_view campos,
                        std::string_view campoChave, std::string_view condicaoExtra) {
  // For table T, fields "A, B", key ID and condition "X = 1 OR Y = 2" the text is "SELECT A, B
  // FROM T WHERE ID = :1" followed by "AND (X = 1 OR Y = 2)". Without the parentheses the OR would
  // also bring in rows with other keys. The names and the condition enter the statement as
  // written; only the key value is a parameter.
  std::string linha = "SELECT ";
  linha += campos;
  linha += " FROM ";
  linha += tabela;
  linha += " WHERE ";
  linha += campoChave;
  linha += " = :1";
  q.SQL().Add(std::move(linha));
  if (!condicaoExtra.empty()) {
    std::string extra = "AND (";
    extra += condicaoExtra;
    extra += ")";
    q.SQL().Add(std::move(extra));
  }
}

// The column of VELOR.CLAUSULA_IN that holds a value of this kind, or nullptr.
const char* ColunaClausulaIn(VarType tipo) {
  // Kinds without a case of their own give nullptr, which InsereClausulaIn turns into an error.
  switch (tipo) {
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Byte:
      return "NUMERO";
    case VarType::Date:
      return "DATA";
    case VarType::String:
    case VarType::UString:
      return "CARACTER";
    default:
      return nullptr;
  }
}

// The SQLSTATE of an undefined table. The sequence helpers rely on the server reporting a missing
// sequence under this same code.
constexpr std::string_view kSqlStateUndefinedTable = "42P01";

}  // namespace

// ---------------------------------------------------------------------------------------------
// Database helpers
// ---------------------------------------------------------------------------------------------

std::unique_ptr<data::Query> Consulta(const std::string& sql) {
  // The query is returned unopened, so the caller can still bind parameters before opening it.
  auto q = NovaQuery();
  q->SetSQL(sql);
  return q;
}

std::string RetornaNomeEmpresa(double codigo) {
  // Zero and negative codes stand for all companies and are answered without a query.
  if (codigo <= 0) return "<Todas>";
  auto q = NovaQuery();
  q->SQL().Add("select RAZAO_SOCIAL NOME from VELOR_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
  q->ParamByName("empresa").SetAsFloat(codigo);
  q->Open();
  return rtl::AnsiUpperCase(q->FieldByName("NOME").AsString());
}

std::unique_ptr<report::Picture> RetornaLogotipoEmpresa() {
  try {
    auto q = NovaQuery();
    // The company is the session's current one, not an argument, so the picture follows whatever
    // company was last set on the session.
    q->SQL().Add(std::string("SELECT LOGOTIPO FROM VELOR_FIS.EMPRESA") +
                 " WHERE CODIGO_EMPRESA = VELOR.PKG_VELOR.GET_EMPRESA");
    q->Open();
    if (q->IsEmpty()) return nullptr;
    data::Field& logo = q->FieldByName("LOGOTIPO");
    if (logo.IsNull()) return nullptr;
    return report::Picture::Decode(logo.AsBytes());
  } catch (...) {
    // Reports show no logo rather than fail.
    return nullptr;
  }
}

std::string RetornaUsuario() {
  auto q = NovaQuery();
  q->SQL().Add("select user from dual");
  q->Open();
  return q->FieldByName("USER").AsString();
}

int32_t RetornaCodigoUsuario() {
  auto q = NovaQuery();
  q->SQL().Add("select uid CODIGO_USER from dual");
  q->Open();
  return q->FieldByName("CODIGO_USER").AsInteger();
}

rtl::Variant RetornaValorCampo(std::string_view tabela, std::string_view campos, std::string_view campoChave,
                               std::string_view condicaoExtra, const rtl::Variant& valor) {
  auto q = NovaQuery();
  MontaConsultaCampo(*q, tabela, campos, campoChave, condicaoExtra);
  BindCanonical(q->ParamByName("1"), valor);
  q->Open();
  // No matching row and a row whose field is null both come back as null, so the caller cannot
  // tell them apart. Only the first field of the first row is read, even when campos names
  // several.
  if (q->IsEmpty()) return rtl::Variant::Null();
  return q->Fields(0)->Value();
}

std::unique_ptr<data::Params> RetornaValoresCampos(std::string_view tabela, std::string_view campos,
                                                   std::string_view campoChave, std::string_view condicaoExtra,
                                                   const rtl::Variant& valor) {
  auto q = NovaQuery();
  MontaConsultaCampo(*q, tabela, campos, campoChave, condicaoExtra);
  q->ParamByName("1").SetValue(valor);
  q->Open();
  // Unlike RetornaValorCampo, this one does tell the cases apart: nullptr means there was no row,
  // while a row gives one parameter per column, named after it.
  if (q->IsEmpty()) return nullptr;
  auto valores = std::make_unique<data::Params>();
  for (int i = 0; i < q->FieldCount(); ++i) {
    const data::Field& f = *q->Fields(i);
    // Each value is passed on as text whatever the column's type, so a caller that wants a number
    // or a date has to convert it.
    valores->CreateParam(FieldType::String, f.FieldName(), data::ParamType::InputOutput).SetAsString(f.AsString());
  }
  return valores;
}

rtl::Variant RetornaValorConfig(std::string_view campo) {
  auto q = NovaQuery();
  // campo is used both in the statement and to look up the result, so it has to be a single plain
  // column name, not a list or an aliased expression.
  q->SQL().Add("SELECT " + std::string(campo) + " FROM VELOR.CONFIG_VELOR");
  q->Open();
  if (q->IsEmpty()) return rtl::Variant::Null();
  return q->FieldByName(campo).Value();
}

rtl::Variant RetornaEmpresaAtual() {
  auto q = NovaQuery();
  q->SQL().Add("select VELOR.PKG_VELOR.Get_Empresa EMPRESA from dual");
  q->Open();
  return rtl::Variant(q->FieldByName("EMPRESA").AsInteger());
}

void SubstituiTextoSQL(data::Query& query, std::string_view antigo, std::string_view novo) {
  rtl::StringList& sql = query.SQL();
  // The replacement works line by line, so an old text that runs over a line break is not found.
  for (int i = 0; i < sql.Count(); ++i) sql.Set(i, SubstituiTexto(sql[i], antigo, novo));
}

std::string TextoSequencial(std::string_view sequencia) {
  // " S_X " gives "SELECT S_X.NEXTVAL SEQUENCIAL FROM DUAL". RetornaSequencial reads its result by
  // that alias, so the two have to change together.
  return "SELECT " + rtl::Trim(sequencia) + ".NEXTVAL SEQUENCIAL FROM DUAL";
}

std::string MotivoFalhaSequencial(std::string_view sequencia, const rtl::EDBEngineError& e) {
  // Only an undefined sequence is reported as one; a lost connection or a missing right keeps its own cause.
  if (e.SqlState() == kSqlStateUndefinedTable) return "Sequence " + rtl::Trim(sequencia) + " não existe!";
  return e.Message();
}

double RetornaSequencial(std::string_view sequencia) {
  const std::string nome = rtl::Trim(sequencia);
  auto q = NovaQuery();
  // Each successful call draws a new number from the sequence, even if the caller then does not
  // use it.
  q->SQL().Add(TextoSequencial(nome));
  try {
    q->Open();
  } catch (const rtl::EDBEngineError& e) {
    // The undefined sequence becomes a plain rtl::Exception with a readable message. Any other
    // database error is rethrown as it is, with its type and SQLSTATE intact.
    if (e.SqlState() == kSqlStateUndefinedTable) throw rtl::Exception(MotivoFalhaSequencial(nome, e));
    throw;
  }
  return q->FieldByName("SEQUENCIAL").AsFloat();
}

rtl::TDateTime RetornaDataHoraServidor() {
  auto q = NovaQuery();
  // LeRelogios compares this value with the local clock cut to whole seconds, so a finer
  // resolution here would call for a change there.
  q->SQL().Add("select SYSDATE Data from DUAL");
  q->Open();
  return q->FieldByName("Data").AsDateTime();
}

bool DadosAlterados(const data::DataSet* query) {
  if (!query || !query->Active() || query->IsEmpty()) return false;
  const data::DataSetState estado = query->State();
  // The test depends on the kind of field and the state. Blobs go by their Modified flag in any
  // state. In an edit the old and new values are compared as text, so 5 changed to 7 and back to 5
  // counts as unchanged. In an insert any field that is not null counts, even one filled by the
  // program. Outside edit and insert only a modified blob can give true.
  for (int i = 0; i < query->FieldCount(); ++i) {
    const data::Field& f = *query->Fields(i);
    if (f.IsBlob()) {
      if (f.Modified()) return true;
    } else if (estado == data::DataSetState::Edit) {
      if (rtl::VarToStr(f.NewValue()) != rtl::VarToStr(f.OldValue())) return true;
    } else if (estado == data::DataSetState::Insert) {
      if (!f.IsNull()) return true;
    }
  }
  return false;
}

void LimpaClausulaIn(int32_t chave) {
  auto q = NovaQuery();
  // Removes every value stored under the key. InsereClausulaIn only adds rows, so a key that is
  // used again has to be cleared first or the old values stay in the list.
  q->SQL().Add("DELETE VELOR.CLAUSULA_IN WHERE CHAVE = :Chave");
  q->ParamByName("Chave").SetAsInteger(chave);
  q->ExecSQL();
}

void InsereClausulaIn(int32_t chave, const rtl::Variant& valor) {
  // The kind of the variant picks the column: the integer 7 goes to NUMERO, the text "7" to
  // CARACTER. An unsupported kind raises before any statement is run.
  const char* coluna = ColunaClausulaIn(valor.Type());
  if (!coluna) throw rtl::Exception("Tipo de dado inválido!");
  auto q = NovaQuery();
  q->SQL().Add("INSERT INTO VELOR.CLAUSULA_IN ( CHAVE , ");
  q->SQL().Add(std::string(coluna) + " ) ");
  q->SQL().Add("VALUES ( :CHAVE , :DADOS )");
  q->ParamByName("CHAVE").SetAsInteger(chave);
  BindCanonical(q->ParamByName("DADOS"), valor);
  q->ExecSQL();
}

std::string SubstituiTexto(std::string_view texto, std::string_view antigo, std::string_view novo) {
  return rtl::ReplaceAll(texto, antigo, novo);
}

void AtivaCriteriosSQL(data::Query& query, const std::vector<std::string>& nomes, bool ativa) {
  std::string texto = query.SQL().Text();
  for (const std::string& n : nomes) {
    const std::string abreAtivo = "/*" + n + "(I)*/", fechaAtivo = "/*" + n + "(F)*/";
    const std::string abreInativo = "/*" + n + "(R)", fechaInativo = n + "(R)*/";
    const std::string& abre = ativa ? abreInativo : abreAtivo;
    const std::string& fecha = ativa ? fechaInativo : fechaAtivo;
    const std::string& novoAbre = ativa ? abreAtivo : abreInativo;
    const std::string& novoFecha = ativa ? fechaAtivo : fechaInativo;
    size_t de = 0;
    for (;;) {
      const size_t ini = texto.find(abre, de);
      if (ini == std::string::npos) break;
      // The closing marker is looked for after the opening one: "A(R)*/" also ends "BA(R)*/",
      // which may come first.
      const size_t fim = texto.find(fecha, ini + abre.size());
      // An opening marker without its closing one ends the work for this name and leaves the rest
      // of the text unchanged.
      if (fim == std::string::npos) break;
      std::string fragmento = novoAbre;
      fragmento.append(texto, ini + abre.size(), fim - ini - abre.size());
      fragmento += novoFecha;
      fragmento = ativa ? rtl::ReplaceAll(fragmento, "::", ":") : rtl::ReplaceAll(fragmento, ":", "::");
      texto.replace(ini, fim + fecha.size() - ini, fragmento);
      // The search goes on after the rewritten fragment, so every occurrence of the name is
      // handled once and its colons are not converted twice.
      de = ini + fragmento.size();
    }
  }
  query.SQL().SetText(texto);
}

data::Query* AbreQuery(std::unique_ptr<data::Query>& query, std::string_view sql) {
  // The query held before is freed here, so sql must not point into that query's own text. The
  // caller's unique_ptr keeps the new one, even when Open raises, and the returned pointer is
  // valid only until that variable is changed or goes away.
  query = NovaQuery("data_base");
  query->SQL().SetText(sql);
  query->Open();
  return query.get();
}

int32_t RetornaEntidadeAtiva(double idEntidade) {
  auto q = NovaQuery();
  q->SQL().Add("select ativa from velor_ven.entidade where id_entidade = :id_entidade");
  q->ParamByName("id_entidade").SetAsFloat(idEntidade);
  q->Open();
  // An unknown entity gives 0, the same as one whose ATIVA is 0.
  if (q->IsEmpty()) return 0;
  return q->FieldByName("ATIVA").AsInteger();
}

std::string RetornaParametrosBDE() {
  auto q = NovaQuery();
  q->SQL().Add("select * from velor.velor_session where name like '*BDE*%' order by n_value");
  q->Open();
  std::string linhas;
  for (q->First(); !q->Eof(); q->Next()) {
    // A row named "*BDE*LANGUAGE" with c_value "2" becomes the line "LANGUAGE=2", the NAME=value
    // form that DBSync loads into the parameter list.
    linhas += rtl::ReplaceAll(q->FieldByName("name").AsString(), "*BDE*", "");
    linhas += '=';
    linhas += q->FieldByName("c_value").AsString();
    linhas += "\r\n";
  }
  // The same query object runs the delete, so it is closed and its text cleared first. Since the
  // rows are removed once read, a later call returns only what has been written since.
  q->Close();
  q->SQL().Clear();
  q->SQL().Add("delete velor.velor_session where name like '*BDE*%'");
  q->ExecSQL();
  return linhas;
}

rtl::Variant RetornaValorCondicional(const rtl::Variant& condicao, const rtl::Variant& verdadeiro,
                                     const rtl::Variant& falso) {
  // Both alternatives are arguments and so are worked out before the call, whichever is returned;
  // an expression that may fail when the condition is false is not shielded by it.
  return condicao.AsBoolean() ? verdadeiro : falso;
}

int32_t RetornaLiberacaoVencimentoPagar(double empresa, double fornecedor, std::string_view numeroTitulo,
                                        std::string_view usuarioLiberado, rtl::TDateTime dataVencimento) {
  auto q = NovaQuery();
  q->SQL().Add(
      "select velor_fin.pkg_titulo_pagar.LiberacaoVencimentoPagar(:codigo_empresa, :codigo_fornecedor, "
      ":numero_titulo, :usuario_liberado, :data_vencimento) liberacao from velor.dual");
  q->ParamByName("codigo_empresa").SetAsFloat(empresa);
  q->ParamByName("codigo_fornecedor").SetAsFloat(fornecedor);
  // The title number is bound as text, so leading zeros and letters reach the package function
  // unchanged.
  q->ParamByName("numero_titulo").SetAsString(numeroTitulo);
  q->ParamByName("usuario_liberado").SetAsString(usuarioLiberado);
  q->ParamByName("data_vencimento").SetAsDateTime(dataVencimento);
  q->Open();
  return q->FieldByName("liberacao").AsInteger();
}

// ---------------------------------------------------------------------------------------------
// Control states, tool bars, the workstation's name and grid export
// ---------------------------------------------------------------------------------------------

}  // namespace frame
