/*
 * Answers the window's questions about the bank records: which record fits a code, which tab a
 * kind opens, whether a digit is acceptable for a bank, and which controls and columns a record
 * mentions. The records come from the functions in Bancos.h and are gathered into lists built on
 * first use. The record lookups scan those lists and hand out pointers into the records, or null
 * when nothing fits. There is one list for the tabs and a longer one for the save checks. The
 * column lists at the end are put together from shared groups of names.
 */
#include "modality/bancos/Modalidade_rules.h"

#include <cctype>
#include <initializer_list>
#include <span>
#include <utility>

#include "modality/bancos/Bancos.h"

namespace modality {

// Compares whole items, so 1 does not match 01, and blanks are not trimmed. For the list 01,03 and
// code 03, the first comma is at 2 and the item 01 fails; the search resumes at 3, finds no comma,
// and the rest, 03, matches. An empty code matches an empty list or an empty item. The list must
// not be made from a null pointer, which a string_view does not accept.
bool NaLista(std::string_view lista, std::string_view codigo) {
  size_t inicio = 0;
  while (true) {
    size_t fim = lista.find(',', inicio);
    std::string_view token =
        lista.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio);
    if (token == codigo) return true;
    if (fim == std::string_view::npos) return false;
    // After a trailing comma inicio equals the length, which find and substr both accept; the last
    // item is then empty.
    inicio = fim + 1;
  }
}

bool Nomeia(const std::vector<Estado>& estados, std::string_view controle) {
  for (const Estado& e : estados)
    if (controle == e.controle) return true;
  return false;
}

// The order matters beyond the tabs, as the lookups return the first record that fits. AbnAmroReal
// stays out because it sets no seletor, and RegistroDoSeletor compares that field without a null
// test.
const std::vector<const RegistroBanco*>& Registros() {
  using namespace bancos;
  static const std::vector<const RegistroBanco*> r = {
      &BancoDoBrasil(), &Santander(), &Banrisul(), &BradescoPagFor(), &BradescoCnab240(), &Itau(), &Real(),
      &HSBC(),          &Unibanco(),  &Citibank(), &Sofisa(),         &Sicoob(),          &Safra()};
  return r;
}

// Works on a copy, so the list of the tabs does not gain the record that has save checks only.
const std::vector<const RegistroBanco*>& TodosOsRegistros() {
  static const std::vector<const RegistroBanco*> r = [] {
    std::vector<const RegistroBanco*> v = Registros();
    v.push_back(&bancos::AbnAmroReal());
    return v;
  }();
  return r;
}

namespace {

// Records may share a code and differ in leiaute. Only the exact text CNAB 240 asks for a Cnab240
// record; any other text, the empty one included, asks for one that is not. A Qualquer record fits
// both ways.
const RegistroBanco* DoCodigo(const std::vector<const RegistroBanco*>& registros, int codigo,
                              const std::string& leiautePagfor) {
  const bool cnab = leiautePagfor == "CNAB 240";
  for (const RegistroBanco* b : registros) {
    if (b->codigo != codigo) continue;
    if (b->leiaute == Leiaute::Qualquer || (b->leiaute == Leiaute::Cnab240) == cnab) return b;
  }
  return nullptr;
}

// The records that have the part tem says, in the order of the tabs.
template <class Parte>
std::vector<const Parte*> Partes(const Parte RegistroBanco::*parte, const char* Parte::*tem) {
  // Holds addresses of the parts inside the static records, not copies, so they stay valid while
  // the program runs.
  std::vector<const Parte*> v;
  for (const RegistroBanco* b : Registros())
    if ((b->*parte).*tem) v.push_back(&(b->*parte));
  return v;
}

}  // namespace

const RegistroBanco* RegistroDe(int codigo, const std::string& leiautePagfor) {
  return DoCodigo(Registros(), codigo, leiautePagfor);
}

// Searches the longer list, so 275 is found here though RegistroDe gives null for it. A bank
// without save rules still yields a pointer; null means that no record fits.
const Gravacao* GravacaoDe(int codigo, const std::string& leiautePagfor) {
  const RegistroBanco* b = DoCodigo(TodosOsRegistros(), codigo, leiautePagfor);
  return b ? &b->gravacao : nullptr;
}

// Goes by the code alone, so where records share a code it is enough that one of them has the
// letter. The result 0 covers both an unknown bank and one without a letter.
char LetraDoDigito(int banco) {
  for (const RegistroBanco* b : TodosOsRegistros())
    if (b->codigo == banco && b->gravacao.letraDoDigito) return b->gravacao.letraDoDigito;
  return 0;
}

// An empty result means the digit is accepted; otherwise it is the whole message, which quotes the
// digit and the caption of the box.
std::string RecusaDoDigito(int banco, std::string_view digito, std::string_view caixa) {
  if (digito.empty()) return {};
  const char letra = LetraDoDigito(banco);
  // The cast is needed because toupper is undefined for negative values other than EOF. Upper case
  // lets x pass for X, so a letter in letraDoDigito has to be stored in upper case.
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(digito[0])));
  // The size test refuses 12, whose first character alone would pass. Testing letra first keeps
  // the 0 of a bank without a letter from matching a zero byte.
  if (digito.size() == 1 && ((c >= '0' && c <= '9') || (letra && c == letra))) return {};
  const std::string inicio =
      "'" + std::string(digito) + "' não é um dígito válido para o campo \"" + std::string(caixa) + "\": ";
  // With bank 0 there is no number to quote, so the message speaks of the box alone.
  if (!banco) return inicio + "ele aceita um só algarismo.";
  const std::string doBanco = "o banco " + std::to_string(banco) + " aceita um só algarismo";
  return inicio + doBanco + (letra ? std::string(" ou a letra ") + letra : std::string()) + ".";
}

// Passes over a record that has the code but no tributos.edit, so where records share a code the
// one with the tribute page is found.
const RegistroBanco* RegistroDeTributos(int codigo) {
  for (const RegistroBanco* b : Registros())
    if (b->codigo == codigo && b->tributos.edit) return b;
  return nullptr;
}

const std::vector<const PaginaBoleto*>& PaginasBoleto() {
  static const std::vector<const PaginaBoleto*> v = Partes(&RegistroBanco::boleto, &PaginaBoleto::edit);
  return v;
}

const std::vector<const PaginaTributos*>& PaginasTributos() {
  static const std::vector<const PaginaTributos*> v = Partes(&RegistroBanco::tributos, &PaginaTributos::edit);
  return v;
}

const RegistroBanco* RegistroDoSeletor(std::string_view seletor) {
  for (const RegistroBanco* b : Registros())
    if (seletor == b->seletor) return b;
  return nullptr;
}

// The first rule that lists the code wins, so repeating a code in a later rule has no effect here.
// Each rule must set codigos, as it goes to NaLista without a null test.
const RegraPagina* RegraDoCodigo(const RegistroBanco& banco, const std::string& codigo) {
  for (const RegraPagina& p : banco.paginas)
    if (NaLista(p.codigos, codigo)) return &p;
  return nullptr;
}

const ItemProprio* ItemProprioDoCodigo(const RegistroBanco& banco, const std::string& codigo) {
  for (const ItemProprio& i : banco.itensProprios)
    if (i.codigo && codigo == i.codigo) return &i;
  return nullptr;
}

// Database groups come first and are final: a code in none of them gives null, even if paginas has
// a rule for it. A code in two groups goes to the earlier one, credit before boleto. Sofisa's 47
// fails the first four lists and gets tabSofisaPIX from pix. Without database rules, an item of
// the bank's own decides if it names a page; if not, the rule in paginas does.
const char* PaginaDoCodigo(const RegistroBanco& banco, const std::string& codigo) {
  // Needed because NaLista would find an empty code in an empty list.
  if (codigo.empty()) return nullptr;
  if (const RegrasBaseDados* d = banco.baseDados) {
    const std::pair<const char*, const char*> grupos[] = {{d->credito, d->paginaCredito},
                                                          {d->boleto, d->paginaBoleto},
                                                          {d->contas, d->paginaContas},
                                                          {d->tributo, d->paginaTributo},
                                                          {d->pix, d->paginaPix}};
    for (auto [lista, pagina] : grupos)
      if (lista && NaLista(lista, codigo)) return pagina;
    return nullptr;
  }
  if (const ItemProprio* i = ItemProprioDoCodigo(banco, codigo); i && i->pagina) return i->pagina;
  const RegraPagina* r = RegraDoCodigo(banco, codigo);
  return r ? r->pagina : nullptr;
}

namespace {

// Gathers names into a vector owned by the caller, which must outlive it. Nome drops null names,
// so optional fields can be passed unchecked. The effect is kept as an address and stays null for
// names that have none.
struct Coleta {
  std::vector<NomeDoRegistro>& nomes;
  void Nome(const char* n, const Efeito* e = nullptr) {
    if (n) nomes.push_back({n, e});
  }
  void Estados(const std::vector<Estado>& v) {
    // The loop has to go by reference: the address of efeito is kept, and in a copy it would be
    // gone after the pass.
    for (const Estado& e : v) Nome(e.controle, &e.efeito);
  }
  void Indices(const std::vector<Indice>& v) {
    for (const Indice& i : v) Nome(i.controle);
  }
};

// Takes only fields that hold control names; credito, creditoLimpa and the like hold kind codes
// and stay out.
void NomesDaBaseDados(Coleta& c, const RegrasBaseDados& d) {
  for (const char* n : {d.pageControl, d.paginaCredito, d.paginaBoleto, d.paginaContas, d.paginaTributo, d.paginaPix,
                        d.camara, d.bancoFavorecido, d.bancoFavorecidoTT, d.layoutContas, d.rotuloExercicio,
                        d.editExercicio, d.codBarraTT, d.rotuloBanco, d.rotuloTipo})
    c.Nome(n);
  for (const char* n : d.referencia) c.Nome(n);
  c.Estados(d.estadosCredito);
  c.Estados(d.estadosLimpaCredito);
  for (const RegraPagina& p : d.limpaPorCodigo) c.Estados(p.estados);
  for (const char* n : d.cliquesCredito) c.Nome(n);
}

}  // namespace

// Names are not made unique: a control used by several rules comes once for each use, with the
// effect of that use, as cxDBRadioGroup28 does for Sicoob. A new field that names a control has to
// be added here by hand.
std::vector<NomeDoRegistro> NomesDe(const RegistroBanco& b) {
  std::vector<NomeDoRegistro> nomes;
  Coleta c{nomes};
  for (const char* n : {b.aba, b.seletor, b.favorecido, b.dadosFavorecido, b.pageControl, b.paginasProprias,
                        b.memoChavePix, b.paginaPix})
    c.Nome(n);
  for (const auto* lista :
       {&b.mostraFavorecido, &b.mostraDadosFavorecido, &b.saidas, &b.codBarras, &b.leiautes, &b.pesquisasBanco})
    for (const char* n : *lista) c.Nome(n);
  // Static because the collected entries keep its address after the function returns.
  static const Efeito kAba = Efeito::MostraAba;
  for (const char* n : b.abas) c.Nome(n, &kAba);
  for (const RegraPagina& p : b.paginas) {
    c.Nome(p.pagina);
    if (p.paineis) c.Estados(*p.paineis);
    c.Estados(p.estados);
    for (const Legenda& l : p.legendas) c.Nome(l.controle);
    c.Indices(p.indices);
  }
  for (const RegraCodigo& r : b.porCodigo) c.Nome(r.controle, &r.efeito);
  for (const ItemProprio& i : b.itensProprios) {
    c.Nome(i.pagina);
    if (i.paineis) c.Estados(*i.paineis);
    c.Estados(i.estados);
    c.Estados(i.estadosMostra);
    c.Estados(i.estadosEscolha);
    for (const char* n : i.saidas) c.Nome(n);
    c.Nome(i.saidaComBanco);
  }
  c.Indices(b.indicesPix);
  c.Nome(b.pixNaGravacao.camara);
  c.Nome(b.pixNaGravacao.tipoChave);
  if (b.baseDados) NomesDaBaseDados(c, *b.baseDados);
  for (const BancoCredito& e : b.bancosCredito)
    for (const char* n : {e.edit, e.pesquisa, e.nomePor}) c.Nome(n);
  const PaginaBoleto& p = b.boleto;
  for (const char* n :
       {p.edit, p.radio, p.rotulo, p.tipo, p.pesquisa, p.descricao, p.bancoFavorecido, p.rotuloBanco, p.pesquisaBanco})
    c.Nome(n);
  const PaginaTributos& t = b.tributos;
  for (const char* n : {t.radio, t.edit, t.vencimento, t.valor, t.limpaCodBarra, t.limpaLinha}) c.Nome(n);
  for (const char* n : t.blocos) c.Nome(n);
  c.Nome(b.leitor.contas);
  c.Nome(b.leitor.outras);
  return nomes;
}

// Repeats are kept here too. Citibank gives nine entries: CODIGO_FILIAL four times from tipos,
// then the five columns of preludio.
std::vector<const char*> CamposDe(const RegistroBanco& b) {
  std::vector<const char*> campos;
  // Unlike Coleta::Nome, this has no null test, so each Escrita must name its field.
  auto junta = [&](const std::vector<Escrita>& v) {
    for (const Escrita& e : v) campos.push_back(e.campo);
  };
  for (const RegraPagina& p : b.paginas) junta(p.escritas);
  for (const ItemTipo& i : b.tipos) junta(i.escritas);
  junta(b.preludio);
  junta(b.epilogo);
  for (const ItemProprio& i : b.itensProprios) {
    junta(i.escritas);
    junta(i.escritasMostra);
  }
  if (const RegrasBaseDados* d = b.baseDados) {
    for (const auto* v : {&d->escritasLimpa, &d->escritasLimpaCredito, &d->escritasLimpaBoleto}) junta(*v);
    for (const RegraPagina& p : d->limpaPorCodigo) junta(p.escritas);
    campos.insert(campos.end(), d->limpaNaInsercao.begin(), d->limpaNaInsercao.end());
    campos.insert(campos.end(), d->mantemNaLimpeza.begin(), d->mantemNaLimpeza.end());
  }
  for (const RegraGravacao& r : b.gravacao.regras)
    for (const Checagem& c : r.checagens) campos.insert(campos.end(), c.campos.begin(), c.campos.end());
  for (const Limpeza& l : b.gravacao.limpezas) campos.insert(campos.end(), l.campos.begin(), l.campos.end());
  return campos;
}

namespace {

// The groups the clearing lists are made of.
constexpr const char* kTransferencia[] = {"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED",
                                          "INDICATIVO_FORMA_PAGAMENTO"};
// A group of its own because CamposBoletoPix takes the boleto parts without the bar code.
constexpr const char* kCodBarra[] = {"CODIGO_BARRA_BOLETO"};
constexpr const char* kPecasBoleto[] = {"LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
                                        "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"};
constexpr const char* kTributo[] = {"ID_FGTS",
                                    "NUMERO_LACRE_CONECT_SOCIAL",
                                    "DIGITO_LACRE_CONECT_SOCIAL",
                                    "CODIGO_RECEITA_TRIBUTO",
                                    "NUMERO_REFERENCIA_TRIBUTO",
                                    "TIPO_CONTRIBUINTE",
                                    "ID_CONTRIBUINTE",
                                    "NOME_CONTRIBUINTE",
                                    "EXERCICIO",
                                    "VALOR_OUTRAS_ENTIDADES",
                                    "CODIGO_PARAMETRO_PAG_INSS",
                                    "DESCRICAO_PARAMETRO_PAG_INSS",
                                    "ID_PARAMETRO_PAGAMENTO_INSS"};

// Copies the pointers in the order given and keeps repeats, so the result does not depend on the
// spans. The names are literals and last as long as the program.
std::vector<const char*> Junta(std::initializer_list<std::span<const char* const>> partes) {
  std::vector<const char*> v;
  for (std::span<const char* const> p : partes) v.insert(v.end(), p.begin(), p.end());
  return v;
}

}  // namespace

// Leaves out the kTransferencia group except for INDICATIVO_FORMA_PAGAMENTO, which resto adds
// back: 1 + 6 + 13 + 2 makes 22 columns.
const std::vector<const char*>& CamposCredito() {
  static const char* const resto[] = {"INDICATIVO_FORMA_PAGAMENTO", "VALOR_DOCUMENTO"};
  static const std::vector<const char*> c = Junta({kCodBarra, kPecasBoleto, kTributo, resto});
  return c;
}

const std::vector<const char*>& CamposBoleto() {
  static const std::vector<const char*> c = Junta({kTransferencia, kTributo, kCodBarra, kPecasBoleto});
  return c;
}

// Leaves out kTributo, the columns a tribute kind uses itself.
const std::vector<const char*>& CamposTributo() {
  static const char* const resto[] = {"ID_TIPO_CODBAR", "VALOR_DOCUMENTO"};
  static const std::vector<const char*> c = Junta({kTransferencia, kCodBarra, kPecasBoleto, resto});
  return c;
}

const std::vector<const char*>& ContaFavorecido() {
  static const std::vector<const char*> c = {"CODIGO_BANCO_FORNECEDOR",   "BANCO_CREDITO",
                                             "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                             "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};
  return c;
}

const std::vector<const char*>& CamposBoletoPix() {
  static const char* const qrcode[] = {"PIX_QRCODE"};
  static const std::vector<const char*> c = Junta({qrcode, kPecasBoleto});
  return c;
}

// Built from two other lists, 6 + 2 + 7 = 15 columns, so a change to ContaFavorecido or
// CamposBoletoPix reaches it too. The calls build those lists first if they do not exist yet.
const std::vector<const char*>& CamposPixSofisa() {
  static const char* const chave[] = {"TIPO_CHAVE", "CHAVE_PIX"};
  static const std::vector<const char*> c = Junta({ContaFavorecido(), chave, CamposBoletoPix()});
  return c;
}

}  // namespace modality
