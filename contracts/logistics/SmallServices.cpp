// The seven small service contracts, one unit each: a transactional key-value call (WS_PamCard), a data
// server's postal-code and invoice interfaces (WS_CEP, WS_MDE), an invoice service
// (InvoiceCareServices1), routing (U_RoterizacaoVisilogWS), document reading (WSIntegracaoSafeTrace)
// and cargo-insurance endorsement (U_AverbacaoSeguroATM). Only WS_PamCard registers its operation.

#include "contracts/logistics/SmallServices.h"

namespace contracts::small {

using namespace soap::table;

namespace {

// ---- WS_PamCard
constexpr OpRow kWSTransacional[] = {
    Op("execute", "responseTO", "return"),
      In("arg0", "requestTO", nullptr, kUnqualified),
      Result(nullptr, kUnqualified, "fields"),
};
// The one interface here with a ResultRule of its own, marking the result optional and
// unqualified; the others pass kNoResultEntry. It also gives no encoding and an empty action, and
// leaves out the closing false that the other interface rows carry.
constexpr InterfaceTable kPamCardInterfaces[] = {
    {"WSTransacional", "{A6A849BF-5D18-B19D-674A-39B261FB9539}", "${PamCardServiceNamespace}", nullptr, "",
     Style::Document, ResultRule{nullptr, 0, kOptional | kUnqualified}, kWSTransacional},
};
// The array first, the request with its item name, the pair last.
constexpr TypeRow kPamCardTypes[] = {
    Array("responseTO", "fieldTO", "responseTO", "${PamCardServiceNamespace}"),
    Complex("requestTO", "requestTO", "${PamCardServiceNamespace}", nullptr),
      Field("context", "string", kOptional | kUnqualified),
      Field("fields", "responseTO", kOptional | kNillable | kUnbounded | kUnqualified, "fields"),
    Complex("fieldTO", "fieldTO", "${PamCardServiceNamespace}", nullptr),
      Field("key", "string", kOptional | kUnqualified),
      Field("value", "string", kOptional | kUnqualified),
};

// ---- WS_CEP and WS_MDE: the provider operations, then each interface's own
// The remote dataset-provider operations that both interfaces of the data server begin with.
#define PROVIDER_OPERATIONS \
    Op("AS_ApplyUpdates", "anyType"), \
      In("ProviderName", "string"), \
      In("Delta", "anyType"), \
      In("MaxErrors", "int"), \
      In("OwnerData", "anyType", Dir::Var), \
      In("ErrorCount", "int", Dir::Out), \
    Op("AS_GetRecords", "anyType"), \
      In("ProviderName", "string"), \
      In("Count", "int"), \
      In("Options", "int"), \
      In("CommandText", "string"), \
      In("Params", "anyType", Dir::Var), \
      In("OwnerData", "anyType", Dir::Var), \
      In("RecsOut", "int", Dir::Out), \
    Op("AS_DataRequest", "anyType"), \
      In("ProviderName", "string"), \
      In("Data", "anyType"), \
    Op("AS_GetProviderNames", "anyType"), \
    Op("AS_GetParams", "anyType"), \
      In("ProviderName", "string"), \
      In("OwnerData", "anyType", Dir::Var), \
    Op("AS_RowRequest", "anyType"), \
      In("ProviderName", "string"), \
      In("Row", "anyType"), \
      In("RequestType", "int"), \
      In("OwnerData", "anyType", Dir::Var), \
    Op("AS_Execute", nullptr), \
      In("ProviderName", "string"), \
      In("CommandText", "string"), \
      In("Params", "anyType", Dir::Var), \
      In("OwnerData", "anyType", Dir::Var),

// The rows form one flat list in which an Op owns the In rows after it, up to the next Op. Order
// therefore carries meaning: a parameter moved past an Op changes owner. The macro supplies the
// first seven operations and ends with its own comma, so none follows its use. With the two
// lookups the interface has nine operations, and both lookups return the same array type.
constexpr OpRow kIKVRCep[] = {
    PROVIDER_OPERATIONS
    Op("ConsultaCep", "CepStructArray"),
      In("pHashAut", "string"),
      In("cep", "string"),
      In("pInfo", "string"),
    Op("ConsultaEndereco", "CepStructArray"),
      In("pHashAut", "string"),
      In("endereco", "string"),
      In("bairro", "string"),
      In("nome_munic", "string"),
      In("uf", "string"),
      In("limit", "int"),
      In("pInfo", "string"),
};
// The action is a pattern in which %operationName% stands for the operation called: ConsultaCep
// gives "urn:U_KVR-IKVRCep#ConsultaCep". The part before the # repeats the interface's namespace,
// so the two strings must change together.
constexpr InterfaceTable kCepInterfaces[] = {
    {"IKVRCep", "{FBC15975-7967-BAC4-3087-4AD43087F34B}", "urn:U_KVR-IKVRCep", "utf-8",
     "urn:U_KVR-IKVRCep#%operationName%", Style::Rpc, kNoResultEntry, kIKVRCep, false},
};
// Rows are flat here too: the Field rows belong to the Complex row above them. Passing 0 sets none
// of the marks, such as kOptional, that the WS_PamCard fields use. The types live in
// urn:ActionWebService, not in the interface's namespace. Operations refer to the array by its
// name string, so renaming CepStructArray here means renaming it in both operations of kIKVRCep.
constexpr TypeRow kCepTypes[] = {
    Complex("CepStruct", "CepStruct", "urn:ActionWebService", nullptr),
      Field("cod_munic", "string", 0),
      Field("cep", "string", 0),
      Field("endereco", "string", 0),
      Field("uf", "string", 0),
      Field("nome_munic", "string", 0),
      Field("bairro", "string", 0),
    Array("CepStructArray", "CepStruct", "CepStructArray", "urn:ActionWebService"),
};

// The same seven provider operations come first, so an edit to the macro changes this interface
// and IKVRCep together. XmlArmazenado answers with an unsignedByte and not a boolean. The two
// dates of ConsultaNotasDestinadas are declared as strings, so the contract fixes no format for
// them and the caller has to supply the text the service expects.
constexpr OpRow kIKVR[] = {
    PROVIDER_OPERATIONS
    Op("XmlArmazenado", "unsignedByte"),
      In("grupo", "string"),
      In("chave", "string"),
    Op("ConsultaNotasDestinadas", "NFeStructArray"),
      In("grupo", "string"),
      In("cnpj", "string"),
      In("datainicial", "string"),
      In("datafinal", "string"),
      In("limit", "int"),
      In("customwhere", "string"),
};
// Works like the IKVRCep row, with its own namespace: XmlArmazenado is called with the action
// "urn:U_KVR-IKVR#XmlArmazenado".
constexpr InterfaceTable kMdeInterfaces[] = {
    {"IKVR", "{6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181}", "urn:U_KVR-IKVR", "utf-8", "urn:U_KVR-IKVR#%operationName%",
     Style::Rpc, kNoResultEntry, kIKVR, false},
};
// Only nnf, codnf and eventos are integers; the other fields, the three dates included, travel as
// text. The array comes after its element type, and ConsultaNotasDestinadas refers to it by the
// name NFeStructArray.
constexpr TypeRow kMdeTypes[] = {
    Complex("NFeStruct", "NFeStruct", "urn:U_KVR", nullptr),
      Field("chave", "string", 0),
      Field("situacao", "string", 0),
      Field("serie", "string", 0),
      Field("dtautorizacao", "string", 0),
      Field("dtemissao", "string", 0),
      Field("dtcancelamento", "string", 0),
      Field("docdestinatario", "string", 0),
      Field("nomedestinatario", "string", 0),
      Field("cnpj", "string", 0),
      Field("nnf", "int", 0),
      Field("codnf", "int", 0),
      Field("xmldestinatario", "string", 0),
      Field("eventos", "int", 0),
      Field("email", "string", 0),
    Array("NFeStructArray", "NFeStruct", "NFeStructArray", "urn:U_KVR"),
};

// ---- InvoiceCareServices1: its two results are plain strings
constexpr OpRow kInvoiceCare[] = {
    Op("ObterDadosNFe", "ObterDadosNFeResult"),
      In("userName", "string"),
      In("Password", "string"),
      In("chaveNFe", "string"),
    Op("ObterListagemNFe", "ObterListagemNFeResult"),
      In("userName", "string"),
      In("Password", "string"),
      In("tipoNfe", "int"),
      In("PeriodoMesAno", "string"),
};
// Here the operation name follows the namespace directly, with no # between them as in the urn
// actions. Whatever separates the two has to be the last character of the namespace itself.
constexpr InterfaceTable kInvoiceCareInterfaces[] = {
    {"InvoiceCareServicesSoap", "{FD8528D2-28B5-6B58-DB7B-2B480F856475}", "${ServiceTargetNamespace}", "utf-8",
     "${ServiceTargetNamespace}%operationName%", Style::Document, kNoResultEntry, kInvoiceCare, false},
};
// Each alias gives a plain string the type name that the operation declares as its result. The
// names in kInvoiceCare and here must match, or the operation would refer to a type this unit does
// not register.
constexpr TypeRow kInvoiceCareTypes[] = {
    Alias("ObterDadosNFeResult", "string", "ObterDadosNFeResult", "${ServiceTargetNamespace}"),
    Alias("ObterListagemNFeResult", "string", "ObterListagemNFeResult", "${ServiceTargetNamespace}"),
};

// ---- U_RoterizacaoVisilogWS
constexpr OpRow kVisiLog[] = {
    Op("getRotas", "string"),
      In("SeacAut", "string"),
      In("Lote", "string"),
      In("status", "string"),
      In("codRota", "string"),
      In("date", "string"),
    Op("deletePedidosLote", "string"),
      In("SeacAut", "string"),
      In("Lote", "string"),
      In("Justificativa", "string"),
    Op("getRotasPer", "string"),
      In("SeacAut", "string"),
      In("Lote", "string"),
      In("status", "string"),
      In("codRota", "string"),
      In("dateI", "string"),
      In("dateF", "string"),
};
// The action is built as in InvoiceCareServices1, namespace and operation name joined directly, so
// getRotas and getRotasPer get different actions although one name begins with the other.
constexpr InterfaceTable kVisiLogInterfaces[] = {
    {"VisiLog_Rotas_PRO_WSSoap", "{9077118E-58D1-808B-0617-66BCB229FBDB}", "${ServiceTargetNamespace}", "utf-8",
     "${ServiceTargetNamespace}%operationName%", Style::Document, kNoResultEntry, kVisiLog, false},
};

// ---- WSIntegracaoSafeTrace
constexpr OpRow kLeitorCarnes[] = {
    Op("xml", "string"),
      In("xml", "string"),
      In("codigoEmpresa", "string"),
      In("senha", "string"),
};
// The action is empty and has no %operationName% part, so it does not tell the service which
// operation is meant; the message body has to. The single operation and its first parameter are
// both called xml, which does not clash because they are different kinds of row.
constexpr InterfaceTable kSafeTraceInterfaces[] = {
    {"LeitorCarnesWS", "{A48CE8A4-A109-2C0F-7C19-6F8A7CD753CD}", "${SafeTraceServiceNamespace}", "UTF-8", "",
     Style::Document, kNoResultEntry, kLeitorCarnes, false},
};

// ---- U_AverbacaoSeguroATM
constexpr OpRow kATM[] = {
    Op("averbaCTe", "string"),
      In("usuario", "string"),
      In("senha", "string"),
      In("codatm", "string"),
      In("xmlCTe", "string"),
    Op("averbaCTe20", "string"),
      In("usuario", "string"),
      In("senha", "string"),
      In("codatm", "string"),
      In("xmlCTe", "string"),
    Op("averbaNFe", "string"),
      In("usuario", "string"),
      In("senha", "string"),
      In("codatm", "string"),
      In("xmlNFe", "string"),
    Op("averbaNFe20", "string"),
      In("usuario", "string"),
      In("senha", "string"),
      In("codatm", "string"),
      In("xmlNFe", "string"),
    Op("averbaATM", "string"),
      In("usuario", "string"),
      In("senha", "string"),
      In("codatm", "string"),
      In("Serie", "string"),
      In("Numero", "string"),
      In("UFOrigem", "string"),
      In("UFDestino", "string"),
      In("Urbano", "string"),
      In("TipoMercadoria", "string"),
      In("ValorMercadoria", "string"),
      In("Placa", "string"),
      In("CodigoLiberacao", "string"),
      In("CPFMotorista", "string"),
      In("CNPJEmissor", "string"),
      In("OCD", "string"),
      In("IC", "string"),
      In("RI", "string"),
      In("TranspProprio", "string"),
      In("DataEmissao", "string"),
      In("TipoDocto", "string"),
      In("TipoTransporte", "string"),
      In("TipoMovimento", "string"),
      In("TaxaRCFDC", "string"),
      In("PercursoComplementar", "string"),
      In("PercursoComplementarTransporte", "string"),
      In("PercursoComplementarUFOrigem", "string"),
      In("PercursoComplementarUFDestino", "string"),
      In("RGMotorista", "string"),
      In("Ramo", "string"),
      In("Filial", "string"),
      In("Rastreado", "string"),
      In("Escolta", "string"),
      In("Observacoes", "string"),
      In("ValorContainner", "string"),
      In("ValorAcessorios", "string"),
      In("MeiosProprios", "string"),
      In("DataEmbarque", "string"),
      In("ValorFrete", "string"),
      In("ValorDespesas", "string"),
      In("ValorImpostos", "string"),
      In("ValorLucrosEsperados", "string"),
      In("ValorAvarias", "string"),
      In("CodigoDaMercadoria", "string"),
      In("HoraEmbarque", "string"),
      In("CEPOrigem", "string"),
      In("CEPDestino", "string"),
      In("CNPJDDR", "string"),
      In("MercadoriaNova", "string"),
      In("TipoDeViagem", "string"),
    Op("listaErros", "string"),
      In("usuario", "string"),
      In("senha", "string"),
      In("codatm", "string"),
    Op("AddBackMail", "string"),
      In("usuario", "string"),
      In("senha", "string"),
      In("codatm", "string"),
      In("aplicacao", "string"),
      In("assunto", "string"),
      In("remetentes", "string"),
      In("destinatarios", "string"),
      In("corpo", "string"),
      In("chave", "string"),
      In("chaveresp", "string"),
};
// The only interface here declared as ISO-8859-1, so characters outside Latin-1 cannot be written
// directly in its messages. Every operation begins with usuario, senha and codatm, and every
// parameter is a string, amounts and dates included: the contract checks no number or date format,
// which leaves the formatting to the caller.
constexpr InterfaceTable kATMInterfaces[] = {
    {"ATMWebSvrPortType", "{7B838219-78E4-EEC2-9CDB-E58C0CBE8435}", "urn:ATMWebSvr", "ISO-8859-1",
     "urn:ATMWebSvr#%operationName%", Style::Rpc, kNoResultEntry, kATM, false},
};

#undef PROVIDER_OPERATIONS

}  // namespace

// A const at namespace scope is private to its source file unless an extern declaration comes
// first. The include of SmallServices.h is therefore what lets RegisterContracts reach these seven
// tables. The row arrays they are built from have static storage and last as long as the program.
const soap::table::UnitTable kPamCard{"WS_PamCard", kPamCardInterfaces, kPamCardTypes};
const soap::table::UnitTable kCep{"WS_CEP", kCepInterfaces, kCepTypes};
// Shares the AS_ operation names with kCep; the two sets are told apart by their interfaces, IKVR
// and IKVRCep, and by the namespaces of these.
const soap::table::UnitTable kMde{"WS_MDE", kMdeInterfaces, kMdeTypes};
const soap::table::UnitTable kInvoiceCare{"InvoiceCareServices1", kInvoiceCareInterfaces, kInvoiceCareTypes};
// The type list is empty because every operation takes and returns plain strings; the same holds
// for the two units below. An operation with a structured result would need its type row added
// here as well.
const soap::table::UnitTable kVisiLog{"U_RoterizacaoVisilogWS", kVisiLogInterfaces, {}};
const soap::table::UnitTable kSafeTrace{"WSIntegracaoSafeTrace", kSafeTraceInterfaces, {}};
const soap::table::UnitTable kAverbacaoATM{"U_AverbacaoSeguroATM", kATMInterfaces, {}};

}  // namespace contracts::small
