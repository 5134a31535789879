/*
 * Holds as data what the payment window has to change when a payment kind is chosen: tabs, panels,
 * edits, captions and field values. BancoDe finds the bank's row, RegrasDe its rule set and
 * RegraDoCodigo the page rule of a kind; the choices of the combos come apart from these, through
 * Listas, ItensPagFor and ItensHSBC. Small helpers expand compact state strings into one entry per
 * control. The bank, rule and choice tables are function-local statics, built on the first call
 * and then shared, so the pointers handed out stay valid while the program runs.
 */
#include "modality/Modalidade_rules.h"

#include <cstring>

namespace modality {

// Compares whole tokens, so "1" is not found in "01,10", and blanks are not trimmed. An empty code
// equals an empty token: it is found in an empty list and in one that ends with a comma, such as
// "04,", because the text after the last comma counts as a token.
bool NaLista(std::string_view lista, std::string_view codigo) {
  size_t inicio = 0;
  while (true) {
    size_t fim = lista.find(',', inicio);
    // After a trailing comma inicio equals the length of the list; substr accepts that position
    // and gives an empty view instead of throwing.
    std::string_view token = lista.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio);
    if (token == codigo) return true;
    if (fim == std::string_view::npos) return false;
    inicio = fim + 1;
  }
}

// Codes are unique except 237, which has one row per file layout; those two exclude each other in
// BancoDe, so the order of the rows does not matter. The last two names are the favoured-party
// panel and its data panel; a bank with a single control for both repeats the name. The names are
// plain text that the compiler cannot check against the form.
const std::vector<Banco>& Bancos() {
  static const std::vector<Banco> b = {
      {1, Leiaute::Qualquer, "TabBrasil", "dbFormaLancamento", "pnlFavorecidoBB", "pnlDadosFavorecidoBB"},
      {33, Leiaute::Qualquer, "TabSantander", "dbFormaLancamentoSantander", "pnlFavorecidoSantander",
       "pnlDadosFavorecidoSantander"},
      {41, Leiaute::Qualquer, "tabBanrisul", "cmbBanrisulModalidade", "PnlBanrisulFavorecido", "PnlBanrisulFavorecido"},
      {237, Leiaute::PagFor, "TabBradesco", "DBComboBox1", "TabBradesco", "TabBradesco"},
      {237, Leiaute::Cnab240, "TabBradescoCNAB240", "DBCBFormaLancamentoBradesco", "pnlDadosFavorecidoBradesco",
       "pnlDadosFavorecidoBradesco"},
      {341, Leiaute::Qualquer, "TabItau", "dbFormaLancamentoItau", "pnlFavorecidoItau", "pnlDadosFavorecidoItau"},
      {356, Leiaute::Qualquer, "TabReal", "dbFormaLancamentoReal", "pnlFavorecidoReal", "pnlDadosFavorecidoReal"},
      {399, Leiaute::Qualquer, "TabHSBC", "DBComboBox2", "TabHSBC", "TabHSBC"},
      {409, Leiaute::Qualquer, "TabUnibanco", "dbFormaLancamentoUnb", "pnlFavorecidoUnb", "pnlDadosFavorecidoUnb"},
      {745, Leiaute::Qualquer, "TabCitibank", "dbFormaLancamentoCtb", "pnlFavorecidoCtb", "pnlDadosFavorecidoCtb"},
      {637, Leiaute::Qualquer, "tabSofisa", "cmbSofisaModalidade", "pnlSofisaFavorecido", "pnlSofisaFavorecido"},
      {756, Leiaute::Qualquer, "TbSSicoob", "DBLkC_ModalidadeSicoob", "PnlFavorecidoCPF_CNPJSicoob",
       "PnlFavorecidoCPF_CNPJSicoob"},
      {422, Leiaute::Qualquer, "tabSafra", "cmbSafraModalidade", "PnlSafraFavorecido", "PnlSafraFavorecido"},
  };
  return b;
}

// Just the exact text "CNAB 240" selects that layout; any other, the empty one included, counts as
// PagFor. The text matters for 237 alone, since the other rows accept either. With (237, "") cnab
// is false, the PagFor row compares false with false and is returned. A code outside the table
// gives nullptr.
const Banco* BancoDe(int codigo, const std::string& leiautePagfor) {
  bool cnab = leiautePagfor == "CNAB 240";
  for (const Banco& b : Bancos()) {
    if (b.codigo != codigo) continue;
    if (b.leiaute == Leiaute::Qualquer || (b.leiaute == Leiaute::Cnab240) == cnab) return &b;
  }
  return nullptr;
}

namespace {

// Short names for the tables below. They serve Enabled entries as well as Visible ones, so read
// them as on and off.
constexpr Vis S = Vis::On, H = Vis::Off;

Ajuste Vi(const char* c, Vis v) { return {c, Prop::Visible, v}; }
Ajuste En(const char* c, Vis v) { return {c, Prop::Enabled, v}; }

// One state per name, as the tables of the kinds write them: '1' on, '0' off, 'F' on exactly when
// the row pays FGTS, '-' untouched.
std::vector<Ajuste> Estados(Prop prop, std::initializer_list<const char*> nomes, const char* estados) {
  // The i-th character belongs to the i-th name, and the string is read without a length test: it
  // needs at least as many characters as there are names, and a name added to a list needs a
  // character in every string used with it. For three names, "1-F" gives two entries: the first
  // control on, the third on for FGTS.
  std::vector<Ajuste> r;
  size_t i = 0;
  for (const char* n : nomes) {
    char e = estados[i++];
    // The position has already moved on, so '-' uses up its character; the control gets no entry
    // and keeps the state an earlier kind left it in.
    if (e == '-') continue;
    // Whatever is neither '1' nor 'F' ends as off, so a mistyped character turns the control off
    // without any error.
    r.push_back({n, prop, e == '1' ? Vis::On : e == 'F' ? Vis::Fgts : Vis::Off});
  }
  return r;
}

// Joins two lists, left entries first; a control named on both sides keeps both entries, as
// nothing is merged. The left side is taken by value, so a chain of + goes on extending its
// temporary. A bare braced list cannot be an operand of +, which is why the rules spell out
// std::vector<Ajuste>{...}.
template <class T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The favoured-party panel of a bank and the favoured-data panel inside it.
std::vector<Ajuste> FavDados(std::string_view sfx, const char* estados) {
  static const char* const kPaineis[][3] = {
      {"BB", "pnlFavorecidoBB", "pnlDadosFavorecidoBB"},
      {"Santander", "pnlFavorecidoSantander", "pnlDadosFavorecidoSantander"},
      {"Itau", "pnlFavorecidoItau", "pnlDadosFavorecidoItau"},
      {"Real", "pnlFavorecidoReal", "pnlDadosFavorecidoReal"},
      {"Unb", "pnlFavorecidoUnb", "pnlDadosFavorecidoUnb"},
      {"Ctb", "pnlFavorecidoCtb", "pnlDadosFavorecidoCtb"},
      {"Bradesco", "pnlFavorecidoBradesco", "pnlDadosFavorecidoBradesco"}};
  // The first state goes to the outer panel and the second to the inner one: "BB" with "10" turns
  // pnlFavorecidoBB on and pnlDadosFavorecidoBB off.
  for (const auto& p : kPaineis)
    if (sfx == p[0]) return Estados(Prop::Visible, {p[1], p[2]}, estados);
  // An unknown suffix gives no entries, so a misspelled one shows up only as panels that do not
  // react.
  return {};
}

// Txt and Num both carry the value as text; the action says which kind of value is to be stored.
// Without a condition the write applies at any time, so a default meant only for new rows has to
// name Quando::Insercao.
Escrita Txt(const char* campo, const char* v, Quando q = Quando::Sempre) { return {campo, Acao::Texto, v, q}; }
Escrita Num(const char* campo, const char* v, Quando q = Quando::Sempre) { return {campo, Acao::Numero, v, q}; }
// Limpa and Esvazia carry no value, as the action alone tells what happens to the field. They are
// two distinct actions: exchanging Nulo and Vazio in a table changes what the caller is told to
// do.
Escrita Nulo(const char* campo) { return {campo, Acao::Limpa, nullptr, Quando::Sempre}; }
Escrita Vazio(const char* campo) { return {campo, Acao::Esvazia, nullptr, Quando::Sempre}; }

// ---- Banco do Brasil
const RegrasBanco& RegrasBB() {
  // These lambdas fix the order of the names once, so that each rule needs only its states. "01F"
  // turns TabCreditoCCBB off and TabDupBancariaBB on, and leaves TabTributoBB to whether the row
  // pays FGTS.
  auto abas = [](const char* e) {
    return Estados(Prop::TabVisible, {"TabCreditoCCBB", "TabDupBancariaBB", "TabTributoBB"}, e);
  };
  auto tributos = [](const char* e) {
    return Estados(Prop::Visible,
                   {"pnlDataExercicioBB", "pnlParcelaTributoBB", "pnlReceitaTributoBB", "pnlValorOutrasEntidadesBB",
                    "pnlIeTributoBB", "pnlDividaAtivaTributoBB", "pnlTipoServicoTributoBB"},
                   e);
  };
  // The shape the tax kinds share: the tax tab alone is on, and both favoured panels and the FGTS
  // panel are off. A kind brings just its seven panel states and the exercise caption. For 18,
  // "1011000" shows the exercise, revenue and other-entities panels and hides the other four.
  auto tributo = [&](const char* codigos, const char* paineis, const char* legenda) {
    return RegraPagina{codigos,
                       "TabTributoBB",
                       abas("001") + FavDados("BB", "00") + std::vector<Ajuste>{Vi("pnlFGTSBB", H)} + tributos(paineis),
                       {{"lblExercicioBB", legenda}}};
  };
  // Kind 11 has two faces. When the row pays FGTS, the tax tab and pnlFGTSBB come on and this rule
  // does not write FINALIDADE_DOC; otherwise both stay off and 98 is written. The seven tax panels
  // are turned off in either case, since a tax kind chosen earlier may have left some of them on.
  static const RegrasBanco r = {
      "pgFormaLancBB",
      {
          {"01,02,03,04,05,10", "TabCreditoCCBB", abas("100") + FavDados("BB", "11")},
          {"30,31", "TabDupBancariaBB", abas("010") + FavDados("BB", "11"), {}, {}, {}, true},
          {"11", "TabDupBancariaBB",
           abas("01F") + FavDados("BB", "10") + std::vector<Ajuste>{{"pnlFGTSBB", Prop::Visible, Vis::Fgts}} +
               tributos("0000000"),
           {}, {Txt("FINALIDADE_DOC", "98", Quando::SemFgts)}, {}, true},
          tributo("16", "1001000", "Exercício (DDMMAAAA)"),
          tributo("17", "1001000", "Exercício (MMAAAA)"),
          tributo("18", "1011000", "Exercício (MMAAAA)"),
          tributo("21", "1000100", "Exercício (MMAAAA) / N° Parcela"),
          tributo("22,23,24", "1101110", "Exercício (MMAAAA)"),
      },
      {
          {"dbeCodBancoForn", Prop::Enabled, "10", false},
          {"dbAgFornBB", Prop::Enabled, "02,10", false},
          {"dbDigAgFornBB", Prop::Enabled, "02,10", false},
          {"dbCcFornBB", Prop::Enabled, "02,10", false},
          {"dbDigCcFornBB", Prop::Enabled, "02,10", false},
          {"rgTipoServicoBB", Prop::Enabled, "05", false, 0},
          {"rgTipoServicoDupBB", Prop::Enabled, "30,31", false},
          {"pnlTipoServPagBB", Prop::Visible, "04", false},
          {"ckPagFGTSBB", Prop::Visible, "11", true},
      }};
  return r;
}

// ---- Santander
const RegrasBanco& RegrasSantander() {
  // Five tabs, one of them on per rule: "00001" is the page of bills with a barcode, which has a
  // tab of its own here, whereas Banco do Brasil puts kind 11 on the titles tab.
  auto abas = [](const char* e) {
    return Estados(Prop::TabVisible,
                   {"TabCreditoCCSantander", "TabDupBancariaSantander", "TabTributoSantander", "TabIpvaSantander",
                    "TabContasTributosComCodigoBarrasSantander"},
                   e);
  };
  // The credit kinds differ in four panel states and in the observation mark. With "0001"
  // pnlFGTSSantander is turned off, with "-001" it is left as it was. The caption "{k}" is a
  // marker that nothing in these tables replaces, so whoever sets the caption has to fill it in.
  auto credito = [&](const char* codigos, const char* painel, bool obs) {
    RegraPagina p{codigos, "TabCreditoCCSantander",
                  abas("10000") + FavDados("Santander", "11") +
                      Estados(Prop::Visible,
                              {"pnlFGTSSantander", "pnlTipoContaSantander", "pnlCamaraCompensacaoSantander",
                               "pnlTipoServicoSantander"},
                              painel),
                  {{"TabCreditoCCSantander", "{k}"}}};
    // Set after the braces because this member is not among those the initializer fills.
    p.observacao = obs;
    return p;
  };
  // referencia holds the states of the reference label and its edit, which have to change
  // together: "11" enables both, "00" disables both, and "--" leaves them as the previous kind
  // did.
  auto tributo = [&](const char* codigos, const char* paineis, const char* formato, const char* referencia) {
    return RegraPagina{
        codigos, "TabTributoSantander",
        abas("00100") + FavDados("Santander", "00") + std::vector<Ajuste>{Vi("pnlFGTSSantander", H)} +
            Estados(Prop::Visible,
                    {"pnlDataExercicioSantander", "pnlParcelaTributoSantander", "pnlReceitaTributoSantander",
                     "pnlValorOutrasEntidadesSantander", "pnlIeTributoSantander", "pnlDividaAtivaTributoSantander",
                     "pnlTipoServicoTributoSantander"},
                    paineis) +
            Estados(Prop::Enabled, {"lblReferenciaTributoSantander", "dbeReferenciaTributoSantander"}, referencia),
        {{"TabTributoSantander", "Tributos e Impostos SEM código de barras - {k}"},
         {"lblExercicioSantander", formato}}};
  };
  // The closing empty braces mean that this bank has no rules for single controls beyond its
  // pages. Kind 11 writes 98 to FINALIDADE_DOC without a condition, unlike Banco do Brasil, where
  // the write is limited to rows without FGTS.
  static const RegrasBanco r = {
      "pgFormaLancSantander",
      {
          credito("01,05,10", "0001", true),
          credito("03", "0111", true),
          credito("20", "-001", true),
          credito("35", "-001", false),
          {"11", "TabContasTributosComCodigoBarrasSantander", abas("00001") + FavDados("Santander", "11"),
           {{"TabContasTributosComCodigoBarrasSantander", "{k}"}}, {Txt("FINALIDADE_DOC", "98")}, {}, true, true},
          tributo("16", "1001001", "Exercício (\"DDMMAAAA\")", "11"),
          tributo("17", "1001001", "Exercício (\"MMAAAA\")", "00"),
          tributo("18", "1011001", "Exercício (\"DDMMAAAA\")", "--"),
          tributo("22,23,24", "1100111", "Exercício (\"MMAAAA\")", "--"),
          {"25,26,27", "TabIpvaSantander", abas("00010") + FavDados("Santander", "00"),
           {{"TabIpvaSantander", "Tributos e Impostos SEM código de barras - {k}"}}},
          {"30,31", "TabDupBancariaSantander", abas("01000") + FavDados("Santander", "11"),
           {{"TabDupBancariaSantander", "{k}"}}, {}, {}, true},
      },
      {}};
  return r;
}

// ---- the tax panels of Itaú and Bradesco CNAB 240
std::vector<RegraPagina> TributosItauBradesco(const char* pagina, const std::vector<Ajuste>& abas,
                                              const char* fav, std::initializer_list<const char*> paineis,
                                              const char* legenda) {
  // Itaú and Bradesco CNAB 240 have the same ten tax panels under different names, so they share
  // the state strings. Both callers must therefore list the panels in the same order; a name moved
  // in one of them would take another panel's state. For 17, "1001000010" turns on the first,
  // fourth and ninth: exercise, other entities and type of service.
  auto linha = [&](const char* codigo, const char* e, const char* texto) {
    return RegraPagina{codigo, pagina, abas + FavDados(fav, "10") + Estados(Prop::Visible, paineis, e),
                       {{legenda, texto}}};
  };
  // Only these four kinds get a page from here. A further tax kind needs its own line, or
  // RegraDoCodigo finds no rule for it.
  return {linha("16", "1001000111", "Exercício (DDMMAAAA)"), linha("17", "1001000010", "Exercício (MMAAAA)"),
          linha("18", "1011000010", "Exercício (DDMMAAAA)"), linha("22", "1100111010", "Exercício (MMAAAA)")};
}

// The position of a set is the index of the button it governs in rgTipoServicoItau, so a set
// inserted in the middle shifts the rules of the buttons after it. The count of nine is repeated
// in the call to Botoes.
const char* const kSetsItau[] = {"01,02,03,05,10,41",
                                 "01,02,03,10,41",
                                 "01,02,03,05,06,07,10,13,30,31,41,43",
                                 "16,17,18,19,21,22,25,27,28,29",
                                 "01,02,03,10,41,60",
                                 "01,02,03,05,10,41",
                                 "01,02,03,10,41",
                                 "01,02,03,10,41",
                                 "01,02,03,05,06,07,10,13,30,31,41,43"};
// Same arrangement as kSetsItau, for rgTipoServicoBradesco. The sets at indexes 2, 3, 4 and 8
// differ from Itaú's; at index 4, for example, the salary card is 04 here and 60 there, as in the
// two combo lists.
const char* const kSetsBradesco[] = {"01,02,03,05,10,41",
                                     "01,02,03,10,41",
                                     "01,02,03,05,10,30,31,41,43",
                                     "16,17,18,19,21,22,25,27",
                                     "01,02,03,04,10,41",
                                     "01,02,03,05,10,41",
                                     "01,02,03,10,41",
                                     "01,02,03,10,41",
                                     "01,02,03,05,06,10,30,31,41,43"};

// Makes one rule per button, pairing sets[i] with index i. The array arrives as a bare pointer, so
// its length is lost: n has to be given by hand and must not exceed the number of sets.
std::vector<RegraHabilita> Botoes(const char* grupo, const char* const* sets, int n) {
  std::vector<RegraHabilita> r;
  for (int i = 0; i < n; ++i) r.push_back({grupo, Prop::Enabled, sets[i], true, i});
  return r;
}

// Gives all the names the same code list, so the account edits and their labels change together.
// No button index is passed, as these are single controls and not members of a group.
std::vector<RegraHabilita> ContaHabilita(std::initializer_list<const char*> nomes) {
  std::vector<RegraHabilita> r;
  for (const char* n : nomes) r.push_back({n, Prop::Enabled, "02,10", false});
  return r;
}


// ---- Itaú
std::vector<Ajuste> AbasItau(const char* e) {
  // The order is credit, titles, taxes, IPVA, PIX. The tax and PIX rules pass '-' for the first
  // tab, so TabCreditoCCItau keeps its state there; the other Itaú rules set all five.
  return Estados(Prop::TabVisible, {"TabCreditoCCItau", "TabDupBancariaItau", "TabTributoItau", "TabIpvaItau", "tbPIX"},
                 e);
}

const RegrasBanco& RegrasItau() {
  // Note the order of the arguments: the QR code first and then the key, the reverse of the lambda
  // of the same name in RegrasCnab240. Kind 45 enables the key kind and the key and disables
  // memoQRCode; 47 does the opposite. The page is nullptr, so the rule shows tbPIX through its tab
  // states but names no page.
  auto pix = [](const char* codigo, Vis qr, Vis chave) {
    return RegraPagina{codigo, nullptr,
                       AbasItau("-0001") + std::vector<Ajuste>{En("memoQRCode", qr), En("cxTipoChave", chave),
                                                               En("memoChave", chave)},
                       {}, {}, {{"cxDBRG_itau_pix", 2}}};
  };
  // pnlPagadorItau is mentioned only by the two rules of the titles tab: on for 30 and 31, off for
  // 13, 19 and 28. The remaining kinds leave it alone, as their tab states hide the titles tab.
  auto pagador = [](Vis v) { return std::vector<Ajuste>{Vi("pnlPagadorItau", v)}; };
  // The fixed pages are joined with the four shared tax pages. The two groups have no code in
  // common, so their order does not affect the search. The typed vector in front is needed for +
  // to accept the list.
  static const RegrasBanco r = {
      "pgFormaLancItau",
      std::vector<RegraPagina>{
          {"01,02,03,05,06,07,10,41,43,60", "TabCreditoCCItau", AbasItau("10000") + FavDados("Itau", "11")},
          {"13,19,28", "TabDupBancariaItau", AbasItau("01000") + FavDados("Itau", "11") + pagador(H), {}, {}, {},
           true},
          {"30,31", "TabDupBancariaItau", AbasItau("01000") + FavDados("Itau", "11") + pagador(S), {}, {}, {}, true},
          {"25,27", "TabIpvaItau", AbasItau("00010") + FavDados("Itau", "10")},
          pix("45", H, S),
          pix("47", S, H),
      } + TributosItauBradesco("TabTributoItau", AbasItau("-0100"), "Itau",
                               {"pnlDataExercicioItau", "pnlParcelaTributoItau", "pnlReceitaTributoItau",
                                "pnlValorOutrasEntidadesItau", "pnlIeTributoItau", "pnlDividaAtivaTributoItau",
                                "pnlHonorarioItau", "pnlCodigoPagamento", "pnlTipoServicoTributoItau",
                                "pnlNumReferenciaItau"},
                               "lblExercicioItau"),
      ContaHabilita({"dbAgFornItau", "dbDigAgFornItau", "dbCcFornItau", "dbDigCcFornItau", "lblAgFornItau",
                     "lblDigAgFornItau", "lblContaFornItau", "lblDigContaFornItau"}) +
          Botoes("rgTipoServicoItau", kSetsItau, 9) +
          std::vector<RegraHabilita>{{"rgTipoServicoDupItau", Prop::Enabled, "13,30,31", true, 0},
                                     {"rgTipoServicoDupItau", Prop::Enabled, "13,30,31", true, 1},
                                     {"rgTipoServicoDupItau", Prop::Enabled, "19,28", true, 2}}};
  return r;
}

// ---- Banco Real
const RegrasBanco& RegrasReal() {
  // The four states stand for credit, titles, taxes and IPVA. In "01F0", used by kind 11, the tax
  // tab follows FGTS, the same scheme as at Banco do Brasil.
  auto abas = [](const char* e) {
    return Estados(Prop::TabVisible, {"TabCreditoCCReal", "TabDupBancariaReal", "TabTributoReal", "TabIpvaReal"}, e);
  };
  // The first panel has no bank suffix, unlike its neighbours. Names are matched as text, so it
  // has to stay as the form spells it.
  auto paineis = [](const char* e) {
    return Estados(Prop::Visible,
                   {"pnlDataExercicio", "pnlParcelaTributoReal", "pnlReceitaTributoReal", "pnlValorOutrasEntidadesReal",
                    "pnlIeTributoReal", "pnlDividaAtivaTributoReal", "pnlTipoServicoTributoReal"},
                   e);
  };
  // referencia works as in the Santander tables: "11" enables the reference label and edit, "00"
  // disables them, "--" leaves both alone.
  auto tributo = [&](const char* codigos, const char* e, const char* formato, const char* referencia) {
    RegraPagina p{codigos, "TabTributoReal",
                  abas("0010") + FavDados("Real", "00") + std::vector<Ajuste>{Vi("pnlFGTSReal", H)} + paineis(e) +
                      Estados(Prop::Enabled, {"lblReferenciaTributo", "dbeReferenciaTributo"}, referencia)};
    // Kind 19 passes nullptr: no caption entry is made and lblExercicio keeps its text, which does
    // not show because "0000001" hides the exercise panel.
    if (formato) p.legendas.push_back({"lblExercicio", formato});
    return p;
  };
  // Two rules share TabCreditoCCReal. The one for 01, 02, 03 and 10 also turns off
  // pnlDataExercicio and pnlFGTSReal; the one for 20, 41 and 43 does not mention them, so they
  // stay as the previous kind left them. Merging the two rows would change that.
  static const RegrasBanco r = {
      "pgFormaLancReal",
      {
          {"01,02,03,10", "TabCreditoCCReal",
           abas("1000") + FavDados("Real", "11") + std::vector<Ajuste>{Vi("pnlDataExercicio", H), Vi("pnlFGTSReal", H)}},
          {"20,41,43", "TabCreditoCCReal", abas("1000") + FavDados("Real", "11")},
          {"11", "TabDupBancariaReal",
           abas("01F0") + FavDados("Real", "10") + std::vector<Ajuste>{{"pnlFGTSReal", Prop::Visible, Vis::Fgts}} +
               paineis("0000000"),
           {}, {Txt("FINALIDADE_DOC", "98", Quando::SemFgts)}, {}, true},
          tributo("16", "1001001", "Exercício (\"DDMMAAAA\")", "11"),
          tributo("17", "1001001", "Exercício (\"MMAAAA\")", "00"),
          tributo("18", "1011001", "Exercício (\"DDMMAAAA\")", "--"),
          tributo("19", "0000001", nullptr, "--"),
          tributo("22,23,24", "1100111", "Exercício (\"MMAAAA\")", "--"),
          {"25,26,27", "TabIpvaReal", abas("0001") + FavDados("Real", "00")},
          {"30,31", "TabDupBancariaReal", abas("0100") + FavDados("Real", "11"), {}, {}, {}, true},
      },
      {
          {"pnlParcelaIpvaReal", Prop::Visible, "27", false},
          {"dbeCodBancoFornReal", Prop::Enabled, "01", false},
          {"psqBancoReal1", Prop::Enabled, "01", false},
          {"dbCcFornReal", Prop::Enabled, "02,10", false},
          {"dbDigCcFornReal", Prop::Enabled, "02,10", false},
          {"rgTipoServicoDupReal", Prop::Enabled, "30,31", false},
          {"ckPagFGTSReal", Prop::Visible, "11", true},
      }};
  return r;
}

// ---- Unibanco
const RegrasBanco& RegrasUnibanco() {
  // The order is credit, titles, taxes. There is no IPVA or PIX tab, so a string for this bank has
  // three characters.
  auto abas = [](const char* e) {
    return Estados(Prop::TabVisible, {"TabCreditoCCUnb", "TabDupBancariaUnb", "TabTributoUnb"}, e);
  };
  // Kind codes belong to their bank: 05, 06 and 07 are taxes here, while 05 is a savings account
  // at Banco do Brasil. The three kinds share "0101001" for seven panels and differ in receitaDoc,
  // the revenue and document-type panels. For 07, "01" hides the revenue panel and shows the
  // document type.
  auto tributo = [&](const char* codigo, const char* receitaDoc, const char* legenda, const char* referencia) {
    return RegraPagina{
        codigo, "TabTributoUnb",
        abas("001") + FavDados("Unb", "10") +
            Estados(Prop::Visible,
                    {"pnlFGTSUnb", "pnlDataExercicioUnb", "pnlParcelaTributoUnb", "pnlValorOutrasEntidadesUnb",
                     "pnlIeTributoUnb", "pnlDividaAtivaTributoUnb", "pnlTipoServicoTributoUnb"},
                    "0101001") +
            Estados(Prop::Visible, {"pnlReceitaTributoUnb", "pnlTipoDocumentoTribUnb"}, receitaDoc) +
            Estados(Prop::Enabled, {"lblReferenciaTributoUnb", "dbeReferenciaTributoUnb"}, referencia),
        {{"lblExercicioUnb", legenda}}};
  };
  // pnlReceitaTributoUnb is governed twice, by the page states of the tax kinds and by a control
  // rule on code 05, so a change to one has to be carried to the other. rgTipoServicoUnb is ruled
  // button by button: indexes 0 to 3 go by kinds 01 and 02, indexes 4 and 5 by 04.
  static const RegrasBanco r = {
      "pgFormaLancUnb",
      {
          {"01,02,03,04", "TabCreditoCCUnb", abas("100") + FavDados("Unb", "11")},
          {"30,31", "TabDupBancariaUnb", abas("010") + FavDados("Unb", "11"), {}, {}, {}, true},
          tributo("05", "10", "Exercício (AAAAMMDD)", "00"),
          tributo("06", "00", "Exercício (AAAAMMDD)", "11"),
          tributo("07", "01", "Exercício (AAAAMM)", "11"),
      },
      {
          {"pnlReceitaTributoUnb", Prop::Visible, "05", true},
          {"psqCodPagGPSUnb", Prop::Visible, "07", true},
          {"rgCamaraCompensacaoUnb", Prop::Enabled, "01", true, 2},
          {"rgTipoServicoUnb", Prop::Enabled, "01,02", true, 0},
          {"rgTipoServicoUnb", Prop::Enabled, "01,02", true, 1},
          {"rgTipoServicoUnb", Prop::Enabled, "01,02", true, 2},
          {"rgTipoServicoUnb", Prop::Enabled, "01,02", true, 3},
          {"rgTipoServicoUnb", Prop::Enabled, "04,", true, 4},
          {"rgTipoServicoUnb", Prop::Enabled, "04,", true, 5},
      }};
  return r;
}

// ---- Bradesco PagFor
const RegrasBanco& RegrasPagFor() {
  // The order is account credit, DOC, third-party title, cheque or payment order, DDA. ItensPagFor
  // counts its pages from 0 in this same order, so a tab moved here has to be moved there too.
  auto abas = [](const char* e) {
    return Estados(Prop::TabVisible, {"TabSheet_cc", "TabSheet_doc", "TabSheet_terceiro", "TabSheet_ChequeOp", "TabDDA"},
                   e);
  };
  // The page control that holds the tabs is turned on ahead of them, because a tab cannot be seen
  // inside a hidden control. Kind 01 is the one rule that leaves this entry out.
  std::vector<Ajuste> visivel = {Vi("PageControl2", S)};
  // Kinds 01 and 05 share TabSheet_cc, and 03, 07 and 08 share TabSheet_doc. Each therefore sets
  // the caption of its tab; a kind without one would show the text of the kind chosen before it.
  // Kind 31 names no page and, with "0010-", leaves TabDDA untouched.
  static const RegrasBanco r = {
      "PageControl2",
      {
          {"01", "TabSheet_cc", abas("10000"), {{"TabSheet_cc", "Crédito em Conta Corrente"}},
           {Txt("TIPO_DOCUMENTO", "05", Quando::Insercao)}},
          {"02", "TabSheet_ChequeOp", visivel + abas("00010")},
          {"03", "TabSheet_doc", visivel + abas("01000"), {{"TabSheet_doc", "DOC - Documento de Ordem de Crédito"}}},
          {"05", "TabSheet_cc", visivel + abas("10000"), {{"TabSheet_cc", "Crédito em Conta Corrente Real Time"}}},
          {"07", "TabSheet_doc", visivel + abas("01000"), {{"TabSheet_doc", "TED CIP"}},
           {Txt("CAMPO_LIVRE", "C", Quando::Insercao)}},
          {"08", "TabSheet_doc", visivel + abas("01000"), {{"TabSheet_doc", "TED STR"}}},
          {"31", nullptr, visivel + abas("0010-")},
          {"30", "TabDDA", visivel + abas("00001") + std::vector<Ajuste>{{"Panel14", Prop::Visible, Vis::OutroBanco}},
           {{"TabDDA", "Rastreamento de Titulos (DDA)"}}},
      },
      {}};
  return r;
}

// ---- Bradesco CNAB 240
std::vector<Ajuste> AbasBradesco(const char* e) {
  // Six tabs in the order credit, titles, taxes, IPVA, bills with a barcode, PIX. The spelling of
  // each name is part of the lookup and recurs as the page name in the rules below, so both places
  // have to change together.
  return Estados(Prop::TabVisible,
                 {"TabCreditoCCBradesco", "TabDupBancariaBradesco", "TabTributoBradesco", "TabIpvaBradeco",
                  "TabContasTributosComCodigoBarras", "TabPix"},
                 e);
}

const RegrasBanco& RegrasCnab240() {
  // The key comes first here and the QR code second, the reverse of Itaú's lambda; a call copied
  // from one bank to the other would swap the inputs. Kind 45 enables the key kind and the key, 47
  // the QR code.
  auto pix = [](const char* codigo, Vis chave, Vis qr) {
    return RegraPagina{codigo, nullptr,
                       AbasBradesco("000001") + std::vector<Ajuste>{En("cxDBRG_tipo_chave_pix", chave),
                                                                    En("DBM_chave_pix", chave),
                                                                    En("DBM_pix_qrcode", qr)},
                       {}, {}, {{"cxDBRG_tipo_do_pagamento", 0}}};
  };
  // The last two flags of a page rule go by position: kind 11 has to spell out false to reach the
  // second one, while 19, 30 and 31 stop after the first. As with Itaú, the shared tax pages are
  // added at the end and repeat no code of the pages before them.
  static const RegrasBanco r = {
      "pgFormaLancBradesco",
      std::vector<RegraPagina>{
          {"01,02,03,04,05,10,41,43", "TabCreditoCCBradesco", AbasBradesco("100000") + FavDados("Bradesco", "11")},
          {"11", "TabContasTributosComCodigoBarras", AbasBradesco("000010") + FavDados("Bradesco", "11"), {}, {}, {},
           false, true},
          {"19,30,31", "TabDupBancariaBradesco", AbasBradesco("010000") + FavDados("Bradesco", "11"), {}, {}, {},
           true},
          {"25,27", "TabIpvaBradeco", AbasBradesco("000100") + FavDados("Bradesco", "10")},
          pix("45", S, H),
          pix("47", H, S),
      } + TributosItauBradesco("TabTributoBradesco", AbasBradesco("001000"), "Bradesco",
                               {"pnlDataExercicioBradesco", "pnlParcelaTributoBradesco", "pnlReceitaTributoBradesco",
                                "pnlValorOutrasEntidadesBradesco", "pnlIeTributoBradesco",
                                "pnlDividaAtivaTributoBradesco", "pnlHonorarioBradesco", "pnlCodigoPagamentoBradesco",
                                "pnlTipoServicoTributoBradesco", "pnlNumReferenciaBradesco"},
                               "lblExercicioBradesco"),
      ContaHabilita({"dbAgFornBradesco", "dbDigAgFornBradesco", "dbCcFornBradesco", "dbDigCcFornBradesco",
                     "lblAgFornBradesco", "lblDigAgFornBradesco", "lblContaFornBradesco", "lblDigContaFornBradesco"}) +
          Botoes("rgTipoServicoBradesco", kSetsBradesco, 9) +
          std::vector<RegraHabilita>{{"rgTipoServicoDupBradesco", Prop::Enabled, "30,31", true, 0},
                                     {"rgTipoServicoDupBradesco", Prop::Enabled, "13,30,31", true, 1},
                                     {"rgTipoServicoDupBradesco", Prop::Enabled, "19,28", true, 2}}};
  return r;
}

// ---- Citibank
const RegrasBanco& RegrasCitibank() {
  // Two tabs only, credit and titles; the tables hold no tax tab for this bank.
  auto abas = [](const char* e) { return Estados(Prop::TabVisible, {"TabCreditoCCCtb", "TabDupBancariaCtb"}, e); };
  // The codes have three digits and are compared as text, so "71" does not find "071".
  static const RegrasBanco r = {
      "pgFormaLancCtb",
      {
          {"071,072,073,083", "TabCreditoCCCtb", abas("10") + FavDados("Ctb", "11")},
          {"081", "TabDupBancariaCtb", abas("01") + FavDados("Ctb", "11"), {}, {}, {}, true},
      },
      {{"pnlFilialCCCtb", Prop::Visible, "073", true}}};
  return r;
}

}  // namespace

// Expects a row from BancoDe: for 237 the layout stored in it chooses between the two rule sets. A
// set is built when its bank is first asked for, not before.
const RegrasBanco* RegrasDe(const Banco& banco) {
  switch (banco.codigo) {
    case 1: return &RegrasBB();
    case 33: return &RegrasSantander();
    case 341: return &RegrasItau();
    case 356: return &RegrasReal();
    case 409: return &RegrasUnibanco();
    case 745: return &RegrasCitibank();
    case 237: return banco.leiaute == Leiaute::Cnab240 ? &RegrasCnab240() : &RegrasPagFor();
    // Banks 41, 399, 422, 637 and 756 stand in Bancos but have no rule set, so a bank that was
    // found may still give nullptr here. For 399 the choices of ItensHSBC carry the states
    // themselves.
    default: return nullptr;
  }
}

// The first page that lists the code wins, so a code repeated in a later page of the same set
// would have no effect there.
const RegraPagina* RegraDoCodigo(const RegrasBanco& regras, const std::string& codigo) {
  for (const RegraPagina& p : regras.paginas)
    if (NaLista(p.codigos, codigo)) return &p;
  // A normal outcome, not an error: the Bradesco CNAB 240 combo, for example, offers 21, 40, 50
  // and 99, which no page lists.
  return nullptr;
}

// ---------------------------------------------------------------- the kind lists

namespace {

// Marks the defaults held to insertion. Leaving it out turns the write into one that also replaces
// a value already stored in an existing row.
constexpr Quando I = Quando::Insercao;
// These vectors are filled during the start-up of this unit. Listas copies them on its first call,
// so that call must not come from a static initializer of another unit, when they may still be
// empty.
const std::vector<Escrita> kInss = {Nulo("CODIGO_PARAMETRO_PAG_INSS"), Nulo("ID_PARAMETRO_PAGAMENTO_INSS")};
const std::vector<Escrita> kContribuinte = {Nulo("TIPO_CONTRIBUINTE"), Nulo("ID_CONTRIBUINTE")};
// Agency and account with their check digits, cleared as a group so that no digit is left without
// its number.
const std::vector<Escrita> kConta = {Nulo("CODIGO_AGENCIA_FORNECEDOR"), Nulo("DIGITO_AGENCIA_FORNECEDOR"),
                                     Nulo("CONTA_CORRENTE_FORNECEDOR"), Nulo("DIGITO_CONTA_FORNECEDOR")};
// The favoured party is an individual unless the row already says otherwise.
const Escrita kPessoaFisica = Txt("TIPO_PESSOA_FAVORECIDO", "F", Quando::InsercaoSeVazio);

// A named form of + for the tables: a function argument may be a bare braced list, an operand may
// not. The writes of the first list stay in front.
std::vector<Escrita> Com(std::vector<Escrita> a, const std::vector<Escrita>& b) { return a + b; }

// Builds the seven combo lists, each with the writes common to its kinds and the choices with
// their own. The combo names have to match those in Bancos, since ListaDoCombo finds a list by
// that name. The inner blocks only keep the helpers of one bank away from the next.
std::vector<ListaTipos> MontaListas() {
  std::vector<ListaTipos> l;
  // Most purposes here are held to insertion: 20 from the list, 98 for titles and taxes. The
  // salary card (04) writes its 30 without that condition, so it also replaces the purpose of an
  // existing row. Kind 01 sets the bank to 1, its own code in Bancos, while 10 clears the bank and
  // the account, as the money waits to be collected.
  l.push_back({"dbFormaLancamento", 1,
               Com(kInss, {kPessoaFisica, Txt("FINALIDADE_DOC", "20", I)}),
               {
                   {"Crédito em Conta Corrente", "01", Com({Num("CODIGO_BANCO_FORNECEDOR", "1")}, kContribuinte)},
                   {"Crédito Administrativo", "02",
                    Com({Vazio("CONTA_CORRENTE_FORNECEDOR"), Vazio("DIGITO_CONTA_FORNECEDOR")}, kContribuinte)},
                   {"DOC/TED - Documento de Crédito", "03", kContribuinte},
                   {"Cartão Salário", "04", Com({Txt("FINALIDADE_DOC", "30")}, kContribuinte)},
                   {"Crédito em Conta Poupança", "05", {Txt("FINALIDADE_DOC", "20", I)}},
                   {"OP à disposição", "10",
                    Com({Nulo("CODIGO_BANCO_FORNECEDOR"), Nulo("BANCO_CREDITO")}, kConta)},
                   {"Liquidação de Títulos do próprio Banco", "30", {Txt("FINALIDADE_DOC", "98", I)}},
                   {"Pagamento de Títulos de outros Bancos", "31", {Txt("FINALIDADE_DOC", "98", I)}},
                   {"Pagamento de Contas e Tributos com Código de Barras", "11", {Txt("FINALIDADE_DOC", "98", I)}},
                   {"Tributo - DARF Normal", "16", {Txt("FINALIDADE_DOC", "98", I)}},
                   {"Tributo - GPS (Guia da Previdência Social)", "17", {Txt("FINALIDADE_DOC", "98", I)}},
                   {"Tributo - DARF Simples", "18",
                    {Txt("FINALIDADE_DOC", "98", I), Txt("CODIGO_RECEITA_TRIBUTO", "6106", I),
                     Num("VALOR_RECEITA_BRUTA_ACUMULADA", "0", I)}},
                   {"Tributo - DARJ", "21", {Txt("FINALIDADE_DOC", "98", I)}},
                   {"Tributo - GARE-SP ICMS", "22", {Txt("FINALIDADE_DOC", "98", I)}},
                   {"Tributo - GARE-SP DR", "23", {Txt("FINALIDADE_DOC", "98", I)}},
                   {"Tributo - GARE-SP ITCMD", "24", {Txt("FINALIDADE_DOC", "98", I)}},
               }});
  {
    // The one list that sets favorecidoSantander. It also has both the kInss writes and
    // limpaInssSalvo16, whereas the Bradesco and Itaú lists rely on the flag alone.
    ListaTipos s{"dbFormaLancamentoSantander", 0, Com(kInss, {Txt("FINALIDADE_DOC", "20", I)}), {}};
    s.favorecidoSantander = true;
    s.limpaInssSalvo16 = true;
    // Fills the observation mark after the braces. The marked kinds, 01, 03, 05, 10 and 20, are
    // the same ones whose page rules in RegrasSantander set observacao; a kind changed in one
    // place has to be changed in the other.
    auto item = [](const char* t, const char* c, bool obs, std::vector<Escrita> e = {}, Extra x = Extra::Nenhum) {
      ItemTipo i{t, c, std::move(e), x};
      i.observacao = obs;
      return i;
    };
    // Only 01 and 03 write CODIGO_COMPENSACAO, as 000 and 700, and both do so without a condition:
    // going from one to the other on an existing row replaces the code. The other kinds leave the
    // field as it is.
    s.itens = {
        item("Crédito em Conta Corrente", "01", true, {Txt("CODIGO_COMPENSACAO", "000")}, Extra::ContaPropria),
        item("Transferências para outros bancos (DOC, TED CIP e TED STR)", "03", true,
             {Txt("CODIGO_COMPENSACAO", "700")}),
        item("Crédito em Conta Poupança", "05", true),
        item("Ordem de Pagamento/Recibo", "10", true, kConta),
        item("Pagamento de Contas e Tributos com Código de Barras", "11", false),
        item("Tributo - DARF Normal", "16", false),
        item("Tributo - GPS (Guia da Previdência Social)", "17", false),
        item("Tributo - DARF Simples", "18", false),
        item("Caixa \"Autenticação\"", "20", true),
        item("Tributo - GARE SP ICMS", "22", false),
        item("Tributo - GARE SP DR", "23", false),
        item("Tributo - GARE SP ITCMD", "24", false),
        item("Tributo - IPVA SP, RS e MG", "25", false),
        item("Tributo - LICENCIAMENTO SP, RS e MG", "26", false),
        item("Tributo - DPVAT SP, RS e MG", "27", false),
        item("Liquidação de Títulos do Próprio Banco", "30", false),
        item("Liquidação de Títulos outros Bancos", "31", false),
        item("Ordem de Crédito por Teleprocessamento - OCT", "35", false),
    };
    l.push_back(std::move(s));
  }
  {
    // New rows start with contributor type 2 and purpose 01, where Itaú's list uses 20. There are
    // no kInss writes in front; limpaInssSalvo16 stands in the list instead.
    ListaTipos b{"DBCBFormaLancamentoBradesco", 0,
                 {kPessoaFisica, Num("TIPO_CONTRIBUINTE", "2", I), Txt("FINALIDADE_DOC", "01", I)}, {}};
    b.limpaInssSalvo16 = true;
    // The same tab name that AbasBradesco uses for PIX. Unlike Itaú's list, this one names no
    // grupoPix.
    b.paginaPix = "TabPix";
    // The tabs and blanks at the end of many captions belong to the text and are kept as they are;
    // choices are told apart by code. Only the cheque (02) brings field writes of its own, and
    // only 45 and 47 carry a PIX mark.
    b.itens = {
        {"Cadastro de favorecidos \t", "99", {}},
        {"Cartão Salário\t", "04", {}},
        {"Cheque Pagamento / Administrativo\t", "02", kConta},
        {"Crédito em Conta Corrente\t", "01", {}},
        {"Crédito em Conta Poupança\t", "05", {}},
        {"Débito em Conta Corrente\t", "50", {}},
        {"Depósito Judicial em Conta Corrente\t", "71", {}},
        {"Depósito Judicial em Poupança\t", "72", {}},
        {"DOC/TED\t", "03", {}},
        {"Extrato de Conta Corrente\t", "40", {}},
        {"Extrato de Conta Investimento\t", "73", {}},
        {"Extrato para Gestão de Caixa\t", "70", {}},
        {"Liquidação de Títulos do Próprio Banco", "30", {}},
        {"OP à Disposição\t", "10", {}},
        {"Pagamento com Autenticação\t", "20", {}},
        {"Pagamento de Contas e Tributos com Código de Barras\t", "11", {}},
        {"Pagamento de Títulos de Outros Bancos", "31", {}},
        {"Pix QR-CODE", "47", {}, Extra::Pix47},
        {"Pix Transferência", "45", {}, Extra::Pix45},
        {"TED - Mesma Titularidade \t", "43", {}},
        {"TED - Outra Titularidade \t", "41", {}},
        {"TED para Transferência de Conta Investimento\t", "44", {}},
        {"Tributo - DARF Normal\t", "16", {}},
        {"Tributo - DARF Simples\t", "18", {}},
        {"Tributo - DARJ\t", "21", {}},
        {"Tributo - DPVAT\t", "27", {}},
        {"Tributo - GARE-SP DR\t", "23", {}},
        {"Tributo - GARE-SP ICMS\t", "22", {}},
        {"Tributo - GARE-SP ITCMD\t", "24", {}},
        {"Tributo - GPS (Guia da Previdência Social)\t", "17", {}},
        {"Tributo - IPTU - Prefeituras\t", "19", {}},
        {"Tributo - IPVA\t", "25", {}},
        {"Tributo - Licenciamento\t", "26", {}},
    };
    l.push_back(std::move(b));
  }
  {
    // Same common writes as the Bradesco list, except for purpose 20 in place of 01.
    ListaTipos t{"dbFormaLancamentoItau", 0,
                 {kPessoaFisica, Num("TIPO_CONTRIBUINTE", "2", I), Txt("FINALIDADE_DOC", "20", I)}, {}};
    t.limpaInssSalvo16 = true;
    // The page and the group repeat the names used by AbasItau and by the PIX rules of RegrasItau,
    // so a renamed control has to be changed here as well.
    t.paginaPix = "tbPIX";
    t.grupoPix = "cxDBRG_itau_pix";
    // Cheque (02) and payment order (10) clear the account fields through kConta. They are also
    // the two kinds that the account rules of RegrasItau list, so the stored values and the state
    // of the edits change on the same choices.
    t.itens = {
        {"CRÉDITO EM CONTA CORRENTE NO ITAÚ", "01", {}},
        {"CHEQUE PAGAMENTO/ADMINISTRATIVO", "02", kConta},
        {"DOC \"C\"", "03", {}},
        {"CRÉDITO EM CONTA POUPANÇA NO ITAÚ", "05", {}},
        {"CRÉDITO EM CONTA CORRENTE DE MESMA TITULARIDADE", "06", {}},
        {"DOC \"D\"", "07", {}},
        {"ORDEM DE PAGAMENTO À DISPOSIÇÃO", "10", kConta},
        {"PAGAMENTO DE CONCESSIONÁRIAS", "13", {}},
        {"DARF NORMAL", "16", {}},
        {"GPS - GUIA DA PREVIDÊNCIA SOCIAL", "17", {}},
        {"DARF SIMPLES", "18", {}},
        {"IPTU", "19", {}},
        {"GARE - SP ICMS", "22", {}},
        {"IPVA", "25", {}},
        {"DPVAT", "27", {}},
        {"GR-PR - COM CÓDIGO DE BARRAS", "28", {}},
        {"PAGAMENTO DE TÍTULOS EM COBRANÇA NO ITAÚ", "30", {}},
        {"PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS", "31", {}},
        {"TED - OUTRO TITULAR", "41", {}},
        {"TED - MESMO TITULAR", "43", {}},
        {"CARTÃO SALÁRIO", "60", {}},
        {"PIX TRANSFERÊNCIA", "45", {}, Extra::Pix45},
        {"PIX QR-CODE", "47", {}, Extra::Pix47},
    };
    l.push_back(std::move(t));
  }
  {
    // The common writes give a new row contributor type 2, while several choices clear the type
    // and its id through kContribuinte. Which one lasts depends on the order in which the caller
    // applies the common writes and those of the choice.
    ListaTipos r{"dbFormaLancamentoReal", 0,
                 Com(kInss, {kPessoaFisica, Num("TIPO_CONTRIBUINTE", "2", I), Txt("FINALIDADE_DOC", "20", I)}), {}};
    // Marks a choice as having no favoured party. Kind 11 is not built with it, and its page rule
    // does keep the outer favoured panel on.
    auto tributo = [](const char* t, const char* c, std::vector<Escrita> e) {
      ItemTipo i{t, c, std::move(e)};
      i.semFavorecido = true;
      return i;
    };
    const Escrita f22 = Txt("FINALIDADE_DOC", "22", I);
    // Kind 11 writes FINALIDADE_DOC twice, and the order counts: taken in turn, a new row gets 22
    // and then, without FGTS, 98 in its place; with FGTS the 22 remains. Kinds 26 and 27 write 22
    // without a condition, so they do not use f22.
    r.itens = {
        {"Crédito em Conta Corrente", "01", Com({Num("CODIGO_BANCO_FORNECEDOR", "356")}, kContribuinte)},
        {"Cheque Pagamento / Administrativo", "02",
         Com({Vazio("CONTA_CORRENTE_FORNECEDOR"), Vazio("DIGITO_CONTA_FORNECEDOR")}, kContribuinte)},
        {"DOC / TED", "03", kContribuinte},
        {"Recibo (OP à Disposição)", "10",
         Com({Num("CODIGO_BANCO_FORNECEDOR", "356"), Vazio("CONTA_CORRENTE_FORNECEDOR"), Vazio("DIGITO_CONTA_FORNECEDOR")},
             kContribuinte)},
        {"Pagamento de Contas e Tributos com Código de Barras", "11",
         {f22, Txt("FINALIDADE_DOC", "98", Quando::InsercaoSemFgts)}},
        tributo("Tributo - DARF Normal", "16", {f22}),
        tributo("Tributo - GPS (Guia da Previdência Social)", "17", {f22}),
        tributo("Tributo - DARF Simples", "18",
                {f22, Txt("CODIGO_RECEITA_TRIBUTO", "6106", I), Num("VALOR_RECEITA_BRUTA_ACUMULADA", "0", I)}),
        tributo("Pagamento com Autenticação", "20", {}),
        tributo("Tributo - GARE SP ICMS", "22", {f22}),
        tributo("Tributo - GARE SP DR", "23", {f22}),
        tributo("Tributo - GARE SP ITCMD", "24", {f22}),
        tributo("Tributo - IPVA SP", "25", {f22}),
        tributo("Tributo - Licenciamento SP", "26", {Txt("FINALIDADE_DOC", "22")}),
        tributo("Tributo - DPVAT SP", "27", {Txt("FINALIDADE_DOC", "22"), Txt("NUMERO_PARCELA_NOTIFICACAO", "5")}),
        {"Liquidação de Títulos do Próprio Banco", "30", {Txt("FINALIDADE_DOC", "98")}},
        {"Pagamento de Títulos de Outros Bancos", "31", Com({Txt("FINALIDADE_DOC", "98")}, kContribuinte)},
        {"TED - Outra Titularidade", "41", kContribuinte},
        {"TED - Mesma Titularidade", "43", kContribuinte},
    };
    l.push_back(std::move(r));
  }
  {
    // Common to 05, 06 and 07, the tax kinds of this bank. Neither write has a condition, so
    // choosing a tax also replaces the contributor type and the purpose of an existing row.
    const std::vector<Escrita> tributo = {Txt("TIPO_CONTRIBUINTE", "1"), Txt("FINALIDADE_DOC", "6")};
    // Kinds 02, 03 and 04 set the favoured bank to 409, this bank's own code; 01 goes to other
    // banks and leaves the field alone. For 03 the purpose is emptied, and for 31 it becomes 9
    // even on an existing row.
    l.push_back({"dbFormaLancamentoUnb", 0, Com(kInss, {kPessoaFisica, Txt("CODIGO_COMPENSACAO", "5", I)}),
                 {
                     {"Crédito em Conta Corrente de Outros Bancos (DOC / TED)", "01",
                      Com(kContribuinte, {Txt("FINALIDADE_DOC", "2", I)})},
                     {"Crédito em Conta Corrente do Unibanco", "02",
                      Com(kContribuinte, {Txt("FINALIDADE_DOC", "2", I), Txt("CODIGO_COMPENSACAO", "5", I),
                                          Num("CODIGO_BANCO_FORNECEDOR", "409")})},
                     {"OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial", "03",
                      Com(kContribuinte, {Vazio("FINALIDADE_DOC"), Num("CODIGO_BANCO_FORNECEDOR", "409")})},
                     {"Ordem Pagamento/Cheque Administrativo", "04",
                      Com(kContribuinte, {Num("CODIGO_BANCO_FORNECEDOR", "409"), Txt("FINALIDADE_DOC", "7", I)})},
                     {"Liquidação de Títulos do Próprio Banco", "30", kContribuinte},
                     {"Pagamento de Títulos de Outros Bancos", "31", Com(kContribuinte, {Txt("FINALIDADE_DOC", "9")})},
                     {"Tributo - DARF Simples", "05", Com(tributo, {Txt("CODIGO_RECEITA_TRIBUTO", "6106", I)})},
                     {"Tributo - DARF Normal", "06", tributo},
                     {"Tributo - GPS (Guia da Previdência Social)", "07", tributo},
                 }});
  }
  // The branch code is cleared by every kind but 073, the same kind to which RegrasCitibank ties
  // pnlFilialCCCtb. A value typed for a cheque is thus not carried over to another kind.
  l.push_back({"dbFormaLancamentoCtb", 0,
               Com(kInss, {Nulo("FINALIDADE_DOC"), Nulo("CODIGO_COMPENSACAO"), kPessoaFisica}),
               {
                   {"DOC COMPE", "071", {Nulo("CODIGO_FILIAL")}},
                   {"Transf. de fundos de uma conta Citibank para outra conta Citibank", "072", {Nulo("CODIGO_FILIAL")}},
                   {"Cheque administrativo", "073", {}},
                   {"Pagamento de título bancário (Ficha de Compensação)", "081", {Nulo("CODIGO_FILIAL")}},
                   {"TED (novo)", "083", {Nulo("CODIGO_FILIAL")}},
               }});
  return l;
}

}  // namespace

const std::vector<ListaTipos>& Listas() {
  // Built once, on the first call; the language makes this initialization safe when several
  // threads arrive together.
  static const std::vector<ListaTipos> l = MontaListas();
  return l;
}

// Exact match on the combo's name, case included. Several combos of Bancos have no list and give
// nullptr: those of 41, 422, 637 and 756, and DBComboBox1 and DBComboBox2, whose choices come from
// ItensPagFor and ItensHSBC.
const ListaTipos* ListaDoCombo(const std::string& combo) {
  for (const ListaTipos& l : Listas())
    if (combo == l.combo) return &l;
  return nullptr;
}

// ---------------------------------------------------------------- Bradesco PagFor and HSBC

const std::vector<ItemPagFor>& ItensPagFor() {
  // Keep leaves a control alone, which neither S nor H can say.
  constexpr Vis K = Vis::Keep;
  static const std::vector<ItemPagFor> l = [] {
    std::vector<ItemPagFor> v;
    // The third value is the page, counted from 0 in the tab order of RegrasPagFor: 0 TabSheet_cc,
    // 1 TabSheet_doc, 2 TabSheet_terceiro, 3 TabSheet_ChequeOp, 4 TabDDA.
    ItemPagFor cc{"Crédito Conta Corrente", "01", 0, "Crédito em Conta Corrente", H};
    cc.documento = S, cc.horaConta = H, cc.limpaInstrucao = true;
    // The page rule of kind 01 in RegrasPagFor has the same write, so the two should be kept
    // equal. The same goes for CAMPO_LIVRE in kind 07.
    cc.escritas = {Txt("TIPO_DOCUMENTO", "05", Quando::Insercao)};
    v.push_back(cc);
    v.push_back({"Cheque OP - Ordem Pagamento", "02", 3, nullptr, S});
    ItemPagFor doc{"DOC - Documento Ordem de Crédito", "03", 1, "DOC - Documento de Ordem de Crédito", H, true, H};
    v.push_back(doc);
    ItemPagFor rt{"Crédito Conta Corrente Real Time", "05", 0, "Crédito em Conta Corrente Real Time", H};
    // The mirror image of kind 01, which shares this page: there documento is on and horaConta
    // off. Each has to set both, or the state of the other would remain after a change of kind.
    rt.documento = H, rt.horaConta = S;
    v.push_back(rt);
    ItemPagFor cip{"TED CIP", "07", 1, "TED CIP", S, true, S};
    cip.escritas = {Txt("CAMPO_LIVRE", "C", Quando::Insercao)};
    v.push_back(cip);
    v.push_back({"TED STR", "08", 1, "TED STR", H, true, S});
    ItemPagFor ter{"Título de Terceiro (Boleto Bancário)", "31", 2, nullptr, S};
    // Set for the third-party title alone; the other choices keep the default of the type.
    ter.bancoBoleto = true;
    v.push_back(ter);
    // The only choice with K, so it leaves that state as the previous kind set it, and the only
    // one with soNaEscolha. Its caption matches the one in the page rule of kind 30.
    ItemPagFor dda{"Rastreamento de Titulo (DDA)", "30", 4, "Rastreamento de Titulos (DDA)", K};
    dda.soNaEscolha = true;
    v.push_back(dda);
    return v;
  }();
  return l;
}

// All the choices here have a code, so the comparison needs no null test, unlike the one for HSBC.
// An unknown or empty code gives nullptr.
const ItemPagFor* ItemPagForDoCodigo(const std::string& codigo) {
  for (const ItemPagFor& i : ItensPagFor())
    if (codigo == i.codigo) return &i;
  return nullptr;
}

const std::vector<ItemHSBC>& ItensHSBC() {
  constexpr Vis K = Vis::Keep;
  // Free, locked and unchanged, for the three edit states that each choice carries.
  constexpr Edicao L = Edicao::Livre, T = Edicao::Travada, N = Edicao::Keep;
  const std::vector<Escrita> kInssHsbc = {Nulo("CODIGO_PARAMETRO_PAG_INSS"), Nulo("ID_PARAMETRO_PAGAMENTO_INSS")};
  static const std::vector<ItemHSBC> l = [&] {
    std::vector<ItemHSBC> v;
    // Builds the choices of TabSheet1, where one text serves as both legends. The arguments run as
    // three edit states, three visibility states, the writes and two flags; as neighbours have the
    // same type, a swapped pair would compile without complaint.
    auto conta = [&](const char* t, const char* c, const char* leg, Edicao ag, Edicao cc, Edicao sv, Vis inss, Vis vm,
                     Vis ve, std::vector<Escrita> e, bool padrao, bool limpa) {
      ItemHSBC i{t, c, "TabSheet1", leg, leg, ag, cc, sv, inss, vm, ve, std::move(e)};
      i.bancoPadrao = padrao;
      i.limpaInss = limpa;
      return i;
    };
    // TIPO_CONTA is set to 1 on insertion only, so choosing this kind on an existing row does not
    // touch the stored type.
    v.push_back(conta("Crédito Conta Corrente", "01", "Crédito em Conta Corrente", L, L, L, H, S, S,
                      {Num("TIPO_CONTA", "1", Quando::Insercao)}, true, true));
    v.push_back(conta("Crédito Administrativo", "02", "Crédito Administrativo", L, T, L, H, S, K, {}, true, true));
    v.push_back(conta("DOC - Documento de Crédito", "03", "DOC - Documento de Ordem de Crédito", L, L, L, H, S, S, {},
                      false, true));
    // TIPO_CONTA becomes 2 without a condition, unlike the 1 of kind 01.
    v.push_back(conta("Crédito em Conta Poupança", "05", "Crédito em Conta Poupança", T, L, L, H, S, S,
                      {Num("TIPO_CONTA", "2")}, true, true));
    v.push_back(conta("Emissão de Cheque Salário", "07", "Emissão de Cheque Salário", T, T, L, H, K, K, {}, true, true));
    // The one account choice that turns the INSS state on, and also the one that passes false for
    // limpaInss: the values that it shows are not to be cleared by choosing it. All three edits
    // are locked.
    v.push_back(conta("Arrecadação de Tributos Federais", "34", "Arrecadação de Tributos Federeais", T, T, T, S, K, K,
                      {Num("FINALIDADE_DOC", "95")}, true, false));
    // Written out in full because the page is TabSheet2 and, for 31, the two legends differ. N and
    // K leave the edits and panels of the account page as they were, and the two flags keep their
    // defaults. Both writes apply to existing rows too.
    v.push_back({"Liquidação de Títulos em Carteira de Cobrança no HSBC", "30", "TabSheet2",
                 "Liquidação de Títulos em Carteira de Cobrança no HSBC",
                 "Liquidação de Títulos em Carteira de Cobrança no HSBC", N, N, N, K, K, K,
                 {Num("TIPO_CONTA", "1"), Num("FINALIDADE_DOC", "1")}});
    v.push_back({"Liquidação de Títulos em Carteira em outros Bancos", "31", "TabSheet2",
                 "Liquidação de Títulos em Carteira de Cobrança em outros Bancos",
                 "Liquidação de Títulos em Carteira em outros Bancos", N, N, N, K, K, K,
                 {Num("TIPO_CONTA", "1"), Num("FINALIDADE_DOC", "1")}});
    // The blank line of the combo: no code, page or legend, nothing changed and nothing written.
    // Code that walks the list has to expect null pointers in this entry.
    v.push_back({" ", nullptr, nullptr, nullptr, nullptr, N, N, N, K, K, K, {}});
    return v;
  }();
  return l;
}

const ItemHSBC* ItemHSBCDoCodigo(const std::string& codigo) {
  for (const ItemHSBC& i : ItensHSBC())
    if (i.codigo && codigo == i.codigo) return &i;
  return nullptr;
}

}  // namespace modality
