/*
 * Builds, frees and reports five global lists that pair dataset columns with JSON fields and their
 * types. CriaListasJSON fills them from the constant tables below; the title and print lists are
 * keyed by dataset column, the other three by JSON name. The lists do not own their entries, so
 * LiberaListasJSON deletes the entries and then the lists. Freeing and reporting both walk
 * kListas, whose order also fixes which name belongs to which list.
 */
#include "bank/json/UDeDadosParaJSON.h"

#include <array>
#include <cstdlib>
#include <string>

#include "platform/rtl/Strings.h"

namespace bank {

// Null means the list is not built: freeing skips it and the report shows it as "-". Each pointer
// is valid from CriaListasJSON until the next LiberaListasJSON, so a copy of it must not be kept
// across a rebuild.
TListaJSON* ListaTituloJSON = nullptr;
TListaJSON* ListaImpressaoJSON = nullptr;
TListaJSON* ListaCedenteJSON = nullptr;
TListaJSON* ListaContaJSON = nullptr;
TListaJSON* ListaConvenioJSON = nullptr;

// Searches from the front, so of several equal keys only the first can be found; the others are
// reached by index. In ListaTituloJSON, "valor" finds the key "VALOR" and gives 22.
int TListaJSON::IndexOf(std::string_view chave) const {
  for (size_t i = 0; i < itens_.size(); ++i)
    if (rtl::SameText(itens_[i].first, chave)) return static_cast<int>(i);
  return -1;
}

namespace {

using enum TJSONTipoCampo;

// One table row becomes one list item, in the same order, so a row's place in its table is the
// item number EstadoListasJSON expects. Inserting a row shifts the numbers of those after it.
struct Mapa {
  const char* coluna;  // the dataset column; "" when no column feeds the field
  const char* api;
  TJSONTipoCampo tipo;
};

// The slip with its payer and the beneficiary's account: keyed by the dataset column.
constexpr Mapa kTitulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "TituloCodDesconto2", tpString},
    {"", "TituloDataDesconto2", tpString},
    {"", "TituloValorDescontoTaxa2", tpString},
    {"", "TituloCodigoJuros", tpString},
    {"", "TituloDataJuros", tpString},
    {"", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "TituloValorMultaTaxa", tpString},
    {"TituloCodProtesto", "TituloCodProtesto", tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "TituloCodBaixaDevolucao", tpString},
    {"", "TituloPrazoBaixa", tpString},
    {"", "TituloSacadorAvalista", tpString},
    {"", "TituloSacadorAvalistaEndereco", tpString},
    {"", "TituloSacadorAvalistaCidade", tpString},
    {"", "TituloSacadorAvalistaCEP", tpString},
    {"", "TituloSacadorAvalistaUF", tpString},
    {"", "TituloInscricaoSacadorAvalista", tpString},
    {"", "TituloEmissaoBoleto", tpString},
    {"", "TituloCategoria", tpString},
    {"", "TituloPostagemBoleto", tpString},
    {"", "TituloCodEmissaoBloqueto", tpString},
    {"", "TituloOutrosAcrescimos", tpString},
    {"", "TituloInformacoesAdicionais", tpString},
    {"", "TituloInstrucoes", tpString},
    {"", "TituloParcela", tpString},
    {"", "TituloVariacaoCarteira", tpString},
    {"", "TituloCodigoReferencia", tpString},
    {"", "TituloTipoCobranca", tpString},
};
constexpr Mapa kImpressao[] = {{"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger}};

// The beneficiary, the account and the agreement: keyed by the JSON name, the entry's names empty.
struct Campo {
  const char* api;
  TJSONTipoCampo tipo;
};
constexpr Campo kCedente[] = {
    {"CedenteRazaoSocial", tpString},         {"CedenteNomeFantasia", tpString},
    {"CedenteCPFCNPJ", tpString},             {"CedenteEnderecoLogradouro", tpString},
    {"CedenteEnderecoNumero", tpString},      {"CedenteEnderecoComplemento", tpString},
    {"CedenteEnderecoBairro", tpString},      {"CedenteEnderecoCEP", tpString},
    {"CedenteEnderecoCidadeIBGE", tpString},  {"CedenteTelefone", tpString},
    {"CedenteEmail", tpString},
};
constexpr Campo kConta[] = {
    {"ContaCodigoBanco", tpString},        {"ContaAgencia", tpString},
    {"ContaAgenciaDV", tpString},          {"ContaNumero", tpString},
    {"ContaNumeroDV", tpString},           {"ContaTipo", tpString},
    {"ContaCodigoBeneficiario", tpString}, {"ContaCodigoEmpresa", tpString},
    {"ContaValidacaoAtiva", tpBoolean},    {"ContaImpressaoAtualizada", tpBoolean},
};
constexpr Campo kConvenio[] = {
    {"ConvenioNumero", tpString},           {"ConvenioDescricao", tpString},
    {"ConvenioCarteira", tpString},         {"ConvenioEspecie", tpString},
    {"ConvenioPadraoCNAB", tpString},       {"ConvenioReiniciarDiariamente", tpBoolean},
    {"ConvenioNumeroRemessa", tpString},    {"ConvenioUtilizaVan", tpBoolean},
    {"Conta", tpInteger},                   {"ConvenioDensidaDeRemessa", tpInteger},
    {"ConvenioApiId", tpString},            {"ConvenioApiKey", tpString},
    {"ConvenioApiSecret", tpString},        {"ConvenioEstacao", tpString},
    {"ConvenioNossoNumeroBanco", tpBoolean},
};

// N is taken from the table itself, so adding a row needs no count changed here. The column is
// stored twice, as the list's key for searching and inside the entry for reading. The entries are
// allocated here and live until LiberaListasJSON deletes them.
template <size_t N>
TListaJSON* PorColuna(const Mapa (&mapa)[N]) {
  auto* l = new TListaJSON;
  for (const Mapa& m : mapa) l->AddObject(m.coluna, new TDeDadosParaJSON(m.coluna, m.api, m.tipo));
  return l;
}
// The JSON name goes only into the list's key, so it has to be read with Strings(i) and not from
// the entry.
template <size_t N>
TListaJSON* PorNome(const Campo (&campos)[N]) {
  auto* l = new TListaJSON;
  for (const Campo& c : campos) l->AddObject(c.api, new TDeDadosParaJSON("", "", c.tipo));
  return l;
}

// The five variables in the order they are built and freed.
const std::array<TListaJSON**, 5> kListas = {&ListaTituloJSON, &ListaImpressaoJSON, &ListaCedenteJSON,
                                             &ListaContaJSON, &ListaConvenioJSON};
// Must keep the order of kListas: EstadoListasJSON uses one index for both, and a swap would
// report one list under another's name.
constexpr std::array<const char*, 5> kNomesListas = {"ListaTituloJSON", "ListaImpressaoJSON", "ListaCedenteJSON",
                                                     "ListaContaJSON", "ListaConvenioJSON"};

// The names follow the order of the enum, whose value is the index: tpString is 0 and tpMoney is
// 6. A new type needs its name at the same place, or the lookup gives a wrong name or reads past
// the array.
const char* NomeDoTipo(TJSONTipoCampo t) {
  static constexpr const char* kNomes[] = {"tpString", "tpNumeric", "tpInteger", "tpBoolean",
                                           "tpDate", "tpDateTime", "tpMoney"};
  return kNomes[static_cast<int>(t)];
}

}  // namespace

// Frees first, so a repeated call replaces the lists instead of leaking the earlier ones and their
// entries.
void CriaListasJSON() {
  LiberaListasJSON();
  ListaTituloJSON = PorColuna(kTitulo);
  ListaImpressaoJSON = PorColuna(kImpressao);
  ListaCedenteJSON = PorNome(kCedente);
  ListaContaJSON = PorNome(kConta);
  ListaConvenioJSON = PorNome(kConvenio);
}

void LiberaListasJSON() noexcept {
  // Goes through the addresses of the variables, not their values, so that each one can be set to
  // null. A second call then finds only nulls and does nothing.
  for (TListaJSON** variavel : kListas) {
    TListaJSON* lista = *variavel;
    if (!lista) continue;
    for (int i = 0; i < lista->Count(); ++i) {
      // Caught for each entry, because an exception leaving a noexcept function would end the
      // program and one stopping the loop would leave the remaining entries unfreed.
      try {
        delete lista->Objects(i);
      } catch (...) {
      }
    }
    *variavel = nullptr;
    // Comes last: the list holds the pointers to the entries, so they must be deleted while it
    // still exists. The variable is already null by now and no longer leads to it.
    delete lista;
  }
}

// Answers a text query about the lists without changing them. An unknown query gets an empty
// string.
std::string EstadoListasJSON(std::string_view chave) {
  if (chave == "json:counts") {
    std::string out;
    // The separator is left out only before the first number. Before the lists are built the
    // answer is "- - - - -".
    for (TListaJSON** v : kListas) out += (out.empty() ? "" : " ") + (*v ? std::to_string((*v)->Count()) : "-");
    return out;
  }
  for (size_t i = 0; i < kListas.size(); ++i) {
    // The closing space is part of the prefix, so the list's name must match in full and the rest
    // of the query is the item number.
    const std::string prefixo = std::string("json:") + kNomesListas[i] + " ";
    if (!chave.starts_with(prefixo)) continue;
    const TListaJSON* l = *kListas[i];
    // The rest is copied into a string because atoi needs a terminating zero, which a string_view
    // does not promise. Text that does not start with a number reads as 0, the first item.
    const int n = std::atoi(std::string(chave.substr(prefixo.size())).c_str());
    // Has to come before Objects(n), which would throw for an index out of range; a list that is
    // not built gets the same empty answer.
    if (!l || n < 0 || n >= l->Count()) return "";
    const TDeDadosParaJSON& e = *l->Objects(n);
    // For "json:ListaTituloJSON 22" this gives "VALOR|VALOR|TituloValor|tpMoney": first the key,
    // then the entry's column, JSON name and type.
    return l->Strings(n) + "|" + e.NomeColunaDataSet() + "|" + e.NomeColunaAPI() + "|" + NomeDoTipo(e.TipoDoCampoJSON());
  }
  return "";
}

}  // namespace bank
