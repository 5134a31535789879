#pragma once
// Plain routines through which windows read single values from the host's database, draw sequence
// numbers, pass value lists to SQL through VELOR.CLAUSULA_IN, switch optional criteria fragments of
// a statement and test a dataset for unsaved changes. Every routine that touches the database runs
// on a query of its own over "Data_Base", freed before it returns (also when it raises).


#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataSet.h"
#include "platform/data/Param.h"
#include "platform/data/Query.h"
#include "platform/report/Picture.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"
#include "frame/U_VELOR_Controles.h"

namespace frame {

// ---------------------------------------------------------------------------------------------
// Database helpers
// ---------------------------------------------------------------------------------------------

// A query of the caller's own over "Data_Base" holding the text; freed when the caller lets it go.
std::unique_ptr<data::Query> Consulta(const std::string& sql);

// The company's name in upper case (accented letters too); "<Todas>" for a code <= 0, without asking
// the database; '' when the company does not exist.
std::string RetornaNomeEmpresa(double codigo);

// The current company's logo; null when there is no row, no logo, the bytes are not an image or the
// database fails.
std::unique_ptr<report::Picture> RetornaLogotipoEmpresa();

// The login user of the session in upper case (not the role set afterwards), and its id.
std::string RetornaUsuario();
int32_t RetornaCodigoUsuario();

// "SELECT campos FROM tabela WHERE campoChave = :1", and "AND (condicaoExtra)" on a second line when
// given. Table, columns, key and condition are statement text of the caller's own making; the value
// is always bound, in canonical form and untyped, so the server compares it as the key's type.
// The first column of the first row with its own type, Null when there is no row.
rtl::Variant RetornaValorCampo(std::string_view tabela, std::string_view campos, std::string_view campoChave,
                               std::string_view condicaoExtra, const rtl::Variant& valor);

// The same statement with the value bound with its own type. One input-output text parameter per
// column of the row, named after it, holding the value as text ('' for null); null without a row.
std::unique_ptr<data::Params> RetornaValoresCampos(std::string_view tabela, std::string_view campos,
                                                   std::string_view campoChave, std::string_view condicaoExtra,
                                                   const rtl::Variant& valor);

// A column (a plain column name) of the host's configuration row; Null when the table is empty.
rtl::Variant RetornaValorConfig(std::string_view campo);

// The session's current company, as an Integer variant.
rtl::Variant RetornaEmpresaAtual();

// Every line of the query's statement with each antigo replaced by novo; an occurrence that spans
// two lines stays.
void SubstituiTextoSQL(data::Query& query, std::string_view antigo, std::string_view novo);

// The next value of the sequence (name trimmed). A sequence that does not exist raises
// "Sequence <name> não existe!"; any other database error goes up unchanged.
double RetornaSequencial(std::string_view sequencia);
// The statement RetornaSequencial opens, for a caller that sends it together with others.
std::string TextoSequencial(std::string_view sequencia);
// What the person reads of a failed fetch of its next value, as RetornaSequencial tells it.
std::string MotivoFalhaSequencial(std::string_view sequencia, const rtl::EDBEngineError& e);

// The server's date and time (SYSDATE).
rtl::TDateTime RetornaDataHoraServidor();

// Whether the current record holds a real change: a blob or memo marked modified; in edit state a
// field whose text differs from its old value's; in insert state a field that is not null. False
// for no dataset, a closed or an empty one.
bool DadosAlterados(const data::DataSet* query);

// Clears the value list of that key in VELOR.CLAUSULA_IN.
void LimpaClausulaIn(int32_t chave);

// Adds one value to the list of that key: numbers (SmallInt, Integer, Single, Double, Currency,
// Byte) to NUMERO, dates to DATA, strings to CARACTER, in canonical form, so what is stored is the
// value itself whatever the workstation's formats. Any other kind raises "Tipo de dado inválido!"
// before anything is written.
void InsereClausulaIn(int32_t chave, const rtl::Variant& valor);

// Each occurrence of antigo (case-sensitive), left to right; inserted text is never scanned again.
// An empty antigo changes nothing.
std::string SubstituiTexto(std::string_view texto, std::string_view antigo, std::string_view novo);

// Switches every fragment of each name on (ativa) or off. On: "/*N(I)*/ ... /*N(F)*/", the text
// between part of the statement. Off: "/*N(R) ... N(R)*/", one comment, its colons doubled so its
// parameters are not taken. Absent names and fragments already in that state are left alone. The
// text is written back, which closes the query and re-reads its parameters.
void AtivaCriteriosSQL(data::Query& query, const std::vector<std::string>& nomes, bool ativa);

// A new query over "data_base" on that statement, opened; it replaces (and frees) what query held.
data::Query* AbreQuery(std::unique_ptr<data::Query>& query, std::string_view sql);

// The entity's ATIVA, 0 when it does not exist.
int32_t RetornaEntidadeAtiva(double idEntidade);

// The session's "*BDE*" parameters as NAME=VALUE lines in n_value order ("*BDE*" removed from the
// names), each ended by a line break; their rows are then deleted.
std::string RetornaParametrosBDE();

// A copy of verdadeiro when condicao converts to true, else of falso. A condition that does not
// convert to a Boolean (Null among them) raises rtl::EConvertError.
rtl::Variant RetornaValorCondicional(const rtl::Variant& condicao, const rtl::Variant& verdadeiro,
                                     const rtl::Variant& falso);

// The host's answer on releasing the title's due date for that user.
int32_t RetornaLiberacaoVencimentoPagar(double empresa, double fornecedor, std::string_view numeroTitulo,
                                        std::string_view usuarioLiberado, rtl::TDateTime dataVencimento);

// ---------------------------------------------------------------------------------------------
// Control states, tool bars, the workstation's name and grid export
// ---------------------------------------------------------------------------------------------
// Declared in U_VELOR_Controles.h, which keeps the window layers out of this header's includes.

}  // namespace frame
