#pragma once
// The payment-modality window's banks as plain data. Each bank is one record in a file of its own
// (modality/bancos/NNN_Name.cpp): its tab, what each of its kind codes does to its pages and panels,
// what each item of its kind list writes into the row, its PIX key memo, its barcode pages, the
// checks of a row's save. The
// window's engine applies the records with the small vocabulary below; the order-dependent steps
// stay in its code. modality/README.md says how to add a bank.

#include <string>
#include <string_view>
#include <vector>

#include "frame/Efeitos.h"

namespace modality {

using frame::Efeito;

// True when codigo is one of the comma-separated tokens of lista (exactly, "1" is not in "01,10");
// an empty token ("04,") stands for the empty code.
bool NaLista(std::string_view lista, std::string_view codigo);

// ---------------------------------------------------------------- the vocabulary

enum class Leiaute { Qualquer, PagFor, Cnab240 };  // Bradesco: the layout picks the tab

// What a step waits for, read when the step is reached.
enum class Se {
  Sempre,
  Insercao,         // the row is being inserted
  InsercaoSeVazio,  // ... and the written field is still empty
  Fgts,             // the row pays FGTS (PAGAMENTO_FGTS 1)
  SemFgts,          // PAGAMENTO_FGTS 0 or null, any state
  InsercaoSemFgts,
  OutroBanco,        // the favoured bank is filled and is not the paying bank
  SemFavorecido,     // the title pays no registered favoured party
  Nulo,              // the written field is null, any state
  Vazio,             // the written field is null or blank, any state
  Edicao,            // the row is being edited (a stored row)
  EdicaoOuInsercao,  // the row is being edited or inserted
  DoBanco,           // the written field holds the paying bank's code
};

// A control's state set by name: the effect when the condition holds, and its opposite when it
// does not (an unconditional state is simply set).
struct Estado {
  const char* controle;
  Efeito efeito;
  Se se = Se::Sempre;
};

// True when one of estados sets that control.
bool Nomeia(const std::vector<Estado>& estados, std::string_view controle);

// What a write puts into the field.
enum class Valor { Texto, Numero, Nulo, Vazio /* empty text */ };

// A write into the row, made only when its condition holds.
struct Escrita {
  const char* campo;
  Valor valor;
  const char* texto = nullptr;  // the text, or the number's digits
  Se se = Se::Sempre;
};

// The caption a rule sets; {k} stands for the kind's text.
struct Legenda {
  const char* controle;
  const char* texto;
};

// An item index set on a radio group (a data radio group writes its value into the row).
struct Indice {
  const char* controle;
  int indice;
  Se se = Se::Sempre;
  bool seNenhum = false;  // only while the group has no item chosen
};

// What a kind code does to its bank's pages: the page it makes active (nullptr keeps the active
// page) and, in this order, the states, the captions, the writes, the radio indices, the
// collection page's barcode mode and the bank-slip field grid. The states start from a panel set
// the bank writes once for the kinds that share it (paineis); a control the rule's own states name
// takes those instead of the set's.
struct RegraPagina {
  const char* codigos;
  const char* pagina = nullptr;
  bool soAba = false;  // first the page's tab shows and the record's other tabs (abas) hide
  const std::vector<Estado>* paineis = nullptr;
  std::vector<Estado> estados = {};
  std::vector<Legenda> legendas = {};
  std::vector<Escrita> escritas = {};
  std::vector<Indice> indices = {};
  bool grade = false;         // the bank-slip field grid rebuilt for the layout
  bool modoCodBarra = false;  // the collection page in barcode mode
  bool observacao = false;    // the kind may carry the title's electronic-payment observation
};

// Applied after the page rule, whatever the code: the control (or one button of a radio group)
// takes the effect when the code is in `em` (or is not in `foraDe`) and the condition holds, and
// its opposite otherwise.
struct RegraCodigo {
  const char* controle;
  Efeito efeito;
  const char* em = nullptr;
  const char* foraDe = nullptr;
  int botao = -1;
  Se se = Se::Sempre;
};

// An item of a fixed kind list.
enum class Extra { Nenhum, PixChave, PixQrCode, ContaNoBanco };

struct ItemTipo {
  const char* texto;  // exactly as the list holds it
  const char* codigo;
  std::vector<Escrita> escritas = {};
  Extra extra = Extra::Nenhum;  // PIX steps; ContaNoBanco: the favoured account must be at this bank
  bool observacao = false;      // the kind may carry the title's electronic-payment observation
  bool semFavorecido = false;   // the kind empties the favoured name and kind
};

// A kind of a bank whose kind combo arranges its own page control (Bradesco PagFor, HSBC). The
// showing arranges a stored row the same way as a pick, with its own caption, states and writes.
struct ItemProprio {
  const char* texto;
  const char* codigo;  // nullptr: the blank item, which changes nothing
  const char* pagina = nullptr;
  const char* legenda = nullptr;        // nullptr: the page's caption stays
  const char* legendaMostra = nullptr;  // the showing's caption when it differs
  const std::vector<Estado>* paineis = nullptr;  // as a page rule's, overridden by estados
  std::vector<Estado> estados = {};
  std::vector<Estado> estadosMostra = {};
  std::vector<Estado> estadosEscolha = {};
  std::vector<Escrita> escritas = {};  // a pick's, in order
  std::vector<Escrita> escritasMostra = {};
  bool mantemPaginaNaMostra = false;      // the showing leaves the active page alone
  bool soNaEscolha = false;               // a pick only (the showing knows no such kind)
  std::vector<const char*> cliques = {};  // the click steps run after the states
  bool nomeBancoConta = false;            // a pick names the account's bank (BANCO_CREDITO)
  std::vector<const char*> saidas = {};   // a pick's exit steps
  const char* saidaComBanco = nullptr;    // an exit step run when a favoured bank is given ...
  bool saidaComBancoNaEscolha = false;    // ... by the showing, and by a pick too
};

// The banks whose kinds come from the database: the kind groups their pages recognise and the
// controls that play each role on their tabs. The window's page and clearing steps read them.
struct RegrasBaseDados {
  // The kind groups of the page routine, comma-separated; nullptr where the bank has none.
  const char* credito = nullptr;
  const char* boleto = nullptr;
  const char* contas = nullptr;  // bills with barcode
  const char* tributo = nullptr;
  const char* pix = nullptr;

  // The controls of each role.
  const char* pageControl = nullptr;
  const char* paginaCredito = nullptr;
  const char* paginaBoleto = nullptr;
  const char* paginaContas = nullptr;
  const char* paginaTributo = nullptr;
  const char* paginaPix = nullptr;
  const char* camara = nullptr;             // the clearing-chamber radio group
  const char* bancoFavorecido = nullptr;    // the favoured-bank edit of the credit page
  const char* bancoFavorecidoTT = nullptr;  // ... and of the slip page
  const char* layoutContas = nullptr;       // the layout radio of the bills page
  const char* rotuloExercicio = nullptr;
  const char* editExercicio = nullptr;
  std::vector<const char*> referencia = {};  // the reference and INSS payment-code group of the tax page
  const char* codBarraTT = nullptr;          // the slip page's barcode edit
  const char* rotuloBanco = nullptr;         // the slip bank's name and the barcode type's labels
  const char* rotuloTipo = nullptr;

  // The page routine: a new row first loses these, the credit page takes these states before the
  // favoured bank's exit runs, and after the row of the code these click steps run.
  std::vector<const char*> limpaNaInsercao = {};
  std::vector<Estado> estadosCredito = {};
  std::vector<const char*> cliquesCredito = {};

  // The clearing routine (a new row only): the writes of every group, the fields the group lists
  // keep, and per group the states and writes; the clearing's rows by code follow.
  std::vector<Escrita> escritasLimpa = {};
  std::vector<const char*> mantemNaLimpeza = {};
  const char* creditoLimpa = nullptr;
  const char* anteriorCredito = nullptr;  // an earlier kind outside this list came from another group
  std::vector<Estado> estadosLimpaCredito = {};
  std::vector<Escrita> escritasLimpaCredito = {};
  std::vector<RegraPagina> limpaPorCodigo = {};
  const char* pixLimpa = nullptr;       // the PIX group of its own
  const char* chavePixLimpa = nullptr;  // credit kinds that pay to a PIX key
  const char* boletoLimpa = nullptr;
  std::vector<Escrita> escritasLimpaBoleto = {};
  bool rotulosLimpaBoleto = false;  // the slip's clearing empties the bank and type labels
  const char* tributoLimpa = nullptr;
};

// ---------------------------------------------------------------- the bank look-ups

// What leaving a favoured-bank edit of an account page does with the bank's name.
enum class SaidaCredito {
  NomeOuLimpa,      // the name, or cleared with the bank
  NomeCompensacao,  // with a bank: the name; the paying bank itself empties the clearing code
  NomeOuAvisa,      // as NomeOuLimpa, and a bank not found is said
  NomeSempre,       // the name whatever the bank; a failing look-up is let go
  NomeSempreDDA,    // as NomeSempre, and the DDA panel shows for another bank than the paying one
  NomeSeBanco,      // as NomeSempre, only with a bank other than 0
  NomeOuRecusa,     // with a typed bank: the name, or refused with a message
  NenhumaSaida,     // no exit of its own (see nomePor)
};

// A favoured-bank edit of an account page and its search button.
struct BancoCredito {
  const char* edit;
  const char* pesquisa;
  SaidaCredito saida;
  bool pesquisaDoc = false;       // the search reads the registry with the DOC page's statement
  const char* nomePor = nullptr;  // an edit without an exit: after a search, this edit's exit names the bank
};

// ---------------------------------------------------------------- the barcode pages

// When F3 in the barcode-type edit clicks its search button.
enum class F3 { BotaoHabilitado, EditHabilitado, BotaoVisivel, Nunca };

// The bank-slip page: the barcode edit, its layout radio and caption, the barcode type's edit,
// search and description, and the favoured bank's control the page sends the person back to.
struct PaginaBoleto {
  const char* edit = nullptr;
  const char* radio = nullptr;
  const char* rotulo = nullptr;
  const char* tipo = nullptr;
  const char* pesquisa = nullptr;
  const char* descricao = nullptr;
  const char* bancoFavorecido = nullptr;
  const char* validadas = nullptr;    // the kinds whose codes are checked on leaving
  bool exigeBancoFavorecido = false;  // the favoured bank must be typed before the code
  bool erroDoTipoAparece = false;     // a failing type lookup reaches the error dialog
  F3 f3 = F3::BotaoHabilitado;
  bool codigoNoBoleto = false;     // CODIGO_BARRA_BOLETO takes the checked code
  bool radioPeloBanco = false;     // the layout choice runs the favoured bank's exit instead
  bool pesquisaPedeBanco = false;  // the type search without a favoured bank goes back to it
  const char* contas = nullptr;    // the kinds whose code is a collection code (checked and kept as one)
  // Leaving the favoured bank's control names the bank in this label; its search button; whether a
  // failing name look-up reaches the error dialog (else the label stays as it was) and whether a
  // bank not in the registry is said.
  const char* rotuloBanco = nullptr;
  const char* pesquisaBanco = nullptr;
  bool erroDoNomeAparece = false;
  bool avisaBancoNaoEncontrado = false;
};

// The collection page with barcode: its layout radio, barcode edit, the typed line's four blocks,
// the due date, the value, and the clear buttons of the barcode and of the typed line.
struct PaginaTributos {
  const char* radio = nullptr;
  const char* edit = nullptr;
  std::vector<const char*> blocos = {};
  const char* vencimento = nullptr;
  const char* valor = nullptr;
  bool valorDocumento = false;  // the slip's value takes the amount too
  const char* limpaCodBarra = nullptr;
  const char* limpaLinha = nullptr;
};

// The edit a scanned code goes to: for kind "11", and for any other.
struct Leitor {
  const char* contas = nullptr;
  const char* outras = nullptr;
};

// ---------------------------------------------------------------- before a row is posted

// What a save check looks at; each refuses with its own message.
enum class Checa {
  ChaveExigida,          // a key kind without a key
  EmailComArroba,        // an e-mail key (kind "02") without "@"
  CpfCnpjComTamanho,     // a CPF/CNPJ key (kind "03") of neither 11 nor 14 characters
  TipoContaDoisDigitos,  // account kind "1"/"2" written "01"/"02" (refuses nothing)
  CamposExigidos,        // every field of campos filled, else mensagem as a warning
  DocumentoFavorecido,   // the favoured party's CNPJ or CPF
};

struct Checagem {
  Checa checa;
  std::vector<const char*> campos = {};
  const char* mensagem = nullptr;
};

// The checks run, in order, when the kind read as a number is one of em (empty: any kind) and
// none of foraDe, and the DOC purpose read as a number is none of finalidadeForaDe.
struct RegraGravacao {
  std::vector<int> em = {};
  std::vector<int> foraDe = {};
  std::vector<int> finalidadeForaDe = {};
  std::vector<Checagem> checagens = {};
};

// Kinds that pay only to an account at the paying bank, or only to one at another bank.
enum class Contas { MesmoBanco, OutroBanco };

struct RegraContas {
  const char* codigos;
  Contas exige;
  const char* mensagem;
};

// The fields a kind outside mantemEm clears.
struct Limpeza {
  const char* mantemEm;
  std::vector<const char*> campos;
};

// What a row passes before it is posted, as far as it depends on a bank. The title window runs
// the steps in its order: the paying bank's rules; the favoured bank's two; once the row has a
// bank, the paying bank's accounts, document, slip and clearings.
struct Gravacao {
  std::vector<RegraGravacao> regras = {};
  bool semConferirValorBoleto = false;  // as the favoured bank: a slip's value is not held against the title's
  const char* digitosConta = nullptr;   // as the favoured bank: kinds whose agency and account digits are computed
  char letraDoDigito = 0;               // as the favoured bank: the letter of its agency and account digits, 0 none
  std::vector<RegraContas> contas = {};
  bool documentoFavorecido = false;
  bool bancoDoBoleto = false;           // CODIGO_BANCO takes the paying bank when empty
  const char* boletoExigido = nullptr;  // kinds that need the barcode and the slip's due and payment dates
  std::vector<Limpeza> limpezas = {};
};

// ---------------------------------------------------------------- the record of a bank

struct Aviso {
  const char* texto = nullptr;
  const char* titulo = nullptr;
};

// The PIX checks of a save: the clearing chamber's item that means PIX is only for a PIX transfer,
// which needs its key kind, and its key for the kinds before tiposComChave.
struct PixNaGravacao {
  const char* camara = nullptr;
  int indiceCamara = -1;
  const char* tipoChave = nullptr;
  int tiposComChave = 0;
};

struct RegistroBanco {
  int codigo;
  Leiaute leiaute = Leiaute::Qualquer;
  const char* aba = nullptr;              // its tab on PageControl1 (none: a bank the window does not show)
  const char* seletor = nullptr;          // the control the kind is picked with
  const char* favorecido = nullptr;       // the control whose own visibility says the bank shows the favoured name
  const char* dadosFavorecido = nullptr;  // ... and the favoured kind and document

  // The common steps fill the favoured name (and kind and document) from the supplier when one of
  // these is visible by its own setting.
  std::vector<const char*> mostraFavorecido = {};
  std::vector<const char*> mostraDadosFavorecido = {};

  // What each kind code does to the pages, then the rules by code, then the exit steps run after.
  const char* pageControl = nullptr;
  std::vector<const char*> abas = {};  // the tabs of pageControl (or paginasProprias), in order
  std::vector<RegraPagina> paginas = {};
  std::vector<RegraCodigo> porCodigo = {};
  std::vector<const char*> saidas = {};

  // The fixed kind list of the selector: a pick writes the prelude, the item's writes, and the
  // epilogue unless the code is in semEpilogo.
  std::vector<ItemTipo> tipos = {};
  std::vector<Escrita> preludio = {};
  std::vector<Escrita> epilogo = {};
  const char* semEpilogo = nullptr;
  bool tiposSoDoBanco = false;           // a pick writes only on a row of this bank
  bool tipoNaMostra = false;             // the showing re-derives the kind from the selector's text
  bool consultaBancoFavorecido = false;  // a pick other than the first item looks the favoured bank up
  bool avisaObservacao = false;          // warns when the kind cannot carry the title's observation
  Aviso contaNoBanco = {};               // the message of a kind that needs an account at this bank

  // The kind combo arranges its own page control (the showing does the same for the row's kind).
  const char* paginasProprias = nullptr;  // its tabs are abas
  std::vector<ItemProprio> itensProprios = {};

  // PIX: the key memo, the page the PIX steps show and the radios they set, and the key kind that
  // pays to the account itself (which keeps it).
  const char* memoChavePix = nullptr;
  const char* paginaPix = nullptr;
  std::vector<Indice> indicesPix = {};
  const char* chaveDaConta = nullptr;
  PixNaGravacao pixNaGravacao = {};

  // The showing empties the free barcode edits and resets the layout radios to their first item;
  // a registered favoured party locks the bank searches.
  std::vector<const char*> codBarras = {};
  std::vector<const char*> leiautes = {};
  std::vector<const char*> pesquisasBanco = {};

  // The kinds come from the database.
  const RegrasBaseDados* baseDados = nullptr;

  // The favoured-bank edits of the account pages.
  std::vector<BancoCredito> bancosCredito = {};

  // The bank-slip page, the collection page with barcode and the reader's edits.
  PaginaBoleto boleto = {};
  PaginaTributos tributos = {};
  Leitor leitor = {};

  // The checks of a row's save.
  Gravacao gravacao = {};
};

// Every bank the window shows, in the order the tabs are set.
const std::vector<const RegistroBanco*>& Registros();
// ... and after them the banks that only have save checks.
const std::vector<const RegistroBanco*>& TodosOsRegistros();
// The bank of that code and layout ("CNAB 240" or anything else), nullptr when the window has none.
const RegistroBanco* RegistroDe(int codigo, const std::string& leiautePagfor);
// The save checks of that bank and layout, nullptr when it has none.
const Gravacao* GravacaoDe(int codigo, const std::string& leiautePagfor);
// The first bank of that code with a collection page with barcode, nullptr when none.
const RegistroBanco* RegistroDeTributos(int codigo);
// Every bank's slip page, and every bank's collection page with barcode.
const std::vector<const PaginaBoleto*>& PaginasBoleto();
const std::vector<const PaginaTributos*>& PaginasTributos();
// The letter the bank writes in an agency or account check digit, 0 when it writes only digits.
char LetraDoDigito(int banco);
// Why that text is no agency or account check digit at the bank, "" when it is one (or empty): one
// character, a digit or the bank's letter. The message names the box and the text.
std::string RecusaDoDigito(int banco, std::string_view digito, std::string_view caixa);

// The record whose selector is that control, nullptr when none.
const RegistroBanco* RegistroDoSeletor(std::string_view seletor);
// The page rule of the code, nullptr when none lists it.
const RegraPagina* RegraDoCodigo(const RegistroBanco& banco, const std::string& codigo);
const ItemProprio* ItemProprioDoCodigo(const RegistroBanco& banco, const std::string& codigo);
// The page the kind shows on its bank's tab, nullptr when the kind names none.
const char* PaginaDoCodigo(const RegistroBanco& banco, const std::string& codigo);

// Every control name a record gives, with the effect it takes (a name that only takes a caption,
// an index or an exit has none), for checking the records against the stored forms.
struct NomeDoRegistro {
  const char* nome;
  const Efeito* efeito;
};
std::vector<NomeDoRegistro> NomesDe(const RegistroBanco& banco);
// Every row field a record's writes and save checks name.
std::vector<const char*> CamposDe(const RegistroBanco& banco);

// The fields each group does not use, which the clearing routine empties on a new row.
const std::vector<const char*>& CamposCredito();  // list A
const std::vector<const char*>& CamposBoleto();   // list B
const std::vector<const char*>& CamposTributo();  // list C
// What a PIX payment does not carry: the favoured account, the other key kind's data, the slip.
const std::vector<const char*>& CamposPixSofisa();
const std::vector<const char*>& ContaFavorecido();
// The slip's pieces a PIX transfer drops.
const std::vector<const char*>& CamposBoletoPix();

}  // namespace modality
