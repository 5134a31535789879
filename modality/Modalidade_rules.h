#pragma once
// The per-bank rules of the payment-modality window as plain data: which bank tab a row's bank
// shows, what each kind code does to its bank's pages and panels, and what each item of a bank's
// fixed kind list writes into the row. The window applies them with a handful of actions; the
// order-dependent steps stay in its code.

#include <string>
#include <string_view>
#include <vector>

namespace modality {

// True when codigo is one of the comma-separated tokens of lista (exactly, "1" is not in "01,10");
// an empty token ("04,") stands for the empty code.
bool NaLista(std::string_view lista, std::string_view codigo);

// ---------------------------------------------------------------- banks

enum class Leiaute { Qualquer, PagFor, Cnab240 };  // Bradesco: the layout picks the tab

struct Banco {
  int codigo;
  Leiaute leiaute;
  const char* aba;         // its tab on PageControl1
  const char* seletor;     // the control the kind is picked with
  const char* favorecido;  // the control whose own visibility says the bank shows the favoured name
  const char* dadosFavorecido;  // ... and the favoured kind and document
};

// In the order the tabs are set: the row's bank and layout give one of them, or none.
const std::vector<Banco>& Bancos();
// The bank of that code and layout ("CNAB 240" or anything else), nullptr when the window has none.
const Banco* BancoDe(int codigo, const std::string& leiautePagfor);

// ---------------------------------------------------------------- what a kind does to the pages

enum class Prop { Visible, TabVisible, Enabled, ReadOnly };
// Keep leaves the control alone; Fgts: on exactly when the row pays FGTS (PAGAMENTO_FGTS 1);
// OutroBanco: on exactly when the favoured bank is filled and is not the paying bank's 237.
enum class Vis { Keep, On, Off, Fgts, OutroBanco };

struct Ajuste {
  const char* controle;
  Prop prop;
  Vis vis;
};

// The caption a row sets; {k} stands for the kind's text.
struct Legenda {
  const char* controle;
  const char* texto;
};

enum class Acao { Texto, Numero, Limpa /* null */, Esvazia /* empty text */ };
enum class Quando {
  Sempre,
  Insercao,
  InsercaoSeVazio,  // a new row whose field is still empty
  SemFgts,          // PAGAMENTO_FGTS 0 or null, any state
  InsercaoSemFgts,
};

struct Escrita {
  const char* campo;
  Acao acao;
  const char* valor;  // the text, or the number's digits
  Quando quando;
};

// An item index set on a data radio group (which writes its value into the row).
struct Indice {
  const char* controle;
  int indice;
};

// One row of a bank's kind table: the codes it covers, the page it makes active (nullptr keeps
// the active page) and, in this order, the tabs, panels and controls, the captions, the writes,
// and the bank-slip grid or barcode mode.
struct RegraPagina {
  const char* codigos;
  const char* pagina;
  std::vector<Ajuste> ajustes = {};
  std::vector<Legenda> legendas = {};
  std::vector<Escrita> escritas = {};
  std::vector<Indice> indices = {};
  bool grade = false;         // the bank-slip field grid rebuilt for the layout
  bool modoCodBarra = false;  // the collection page in barcode mode
  bool observacao = false;    // the kind may carry the title's electronic-payment observation
};

// Applied after the row, whatever the code: the control (or one button of a radio group) takes
// the property exactly when the code is (dentro) or is not (!dentro) in the list.
struct RegraHabilita {
  const char* controle;
  Prop prop;
  const char* codigos;
  bool dentro;
  int botao = -1;
};

struct RegrasBanco {
  const char* pageControl;
  std::vector<RegraPagina> paginas;
  std::vector<RegraHabilita> habilita;
};

// The page rules of a fixed-list bank (1, 33, 341, 356, 409, 745, 237 in both layouts), nullptr
// for the others.
const RegrasBanco* RegrasDe(const Banco& banco);
// The row of the bank's table that lists the code, nullptr when none does.
const RegraPagina* RegraDoCodigo(const RegrasBanco& regras, const std::string& codigo);

// ---------------------------------------------------------------- the kind lists

enum class Extra { Nenhum, Pix45, Pix47, ContaPropria, Observacao };

struct ItemTipo {
  const char* texto;  // exactly as the list holds it
  const char* codigo;
  std::vector<Escrita> escritas = {};
  Extra extra = Extra::Nenhum;  // the item's further step (PIX, Santander's own account)
  bool observacao = false;      // Santander: the kind may carry the observation
  bool semFavorecido = false;   // Banco Real: the kind empties the favoured name and kind
};

struct ListaTipos {
  const char* combo;
  int banco;                     // the handler writes only on a row of this bank (0: any)
  std::vector<Escrita> preludio = {};
  std::vector<ItemTipo> itens;
  bool limpaInssSalvo16 = false;  // tail: the INSS pair cleared unless the code is "16"
  bool favorecidoSantander = false;
  const char* paginaPix = nullptr;  // the PIX page of the PIX steps
  const char* grupoPix = nullptr;   // Itaú: the service-type group set to "Fornecedores"
};

// The list of a fixed-list combo by its name, nullptr when the combo has none.
const ListaTipos* ListaDoCombo(const std::string& combo);
const std::vector<ListaTipos>& Listas();

// ---------------------------------------------------------------- Bradesco PagFor and HSBC

// A Bradesco PagFor kind: its page of PageControl2 (0 to 4) and what it does to the page's
// controls. The showing arranges a stored row the same way, except that it leaves the active page
// and the DDA page's tab alone for kind 31 and writes only the document kind.
struct ItemPagFor {
  const char* texto;
  const char* codigo;
  int pagina;
  const char* legenda;         // nullptr: the page's caption stays
  Vis valorSomenteLeitura;     // the value edit DBEdit1
  bool transferencia = false;  // the DOC/TED controls enabled and the DOC/TED kind's click step run
  Vis horaTransferencia = Vis::Keep;
  Vis documento = Vis::Keep;   // "Tipo de Documento"
  Vis horaConta = Vis::Keep;
  std::vector<Escrita> escritas = {};
  bool limpaInstrucao = false;
  bool bancoBoleto = false;    // the slip bank's exit step runs when a bank is given
  bool soNaEscolha = false;    // a pick only (the showing knows no such kind)
};
const std::vector<ItemPagFor>& ItensPagFor();
const ItemPagFor* ItemPagForDoCodigo(const std::string& codigo);

enum class Edicao { Keep, Livre, Travada };  // editable (clWindow) or read-only (clMenu)

// An HSBC kind: its page of PageControl3 and the state of its account controls.
struct ItemHSBC {
  const char* texto;
  const char* codigo;  // nullptr: the blank item, which changes nothing
  const char* pagina;
  const char* legenda;        // set by a pick
  const char* legendaMostra;  // set by the showing
  Edicao agencia, conta;
  Edicao servico;
  Vis inss;
  Vis valorMostra, valorEscolha;  // the value edit DBEdit3 writable (On) or left alone
  std::vector<Escrita> escritas;  // a pick's writes
  bool bancoPadrao = false;       // a pick: the account bank 399 when empty, then its exit step
  bool limpaInss = false;
};
const std::vector<ItemHSBC>& ItensHSBC();
const ItemHSBC* ItemHSBCDoCodigo(const std::string& codigo);

}  // namespace modality
