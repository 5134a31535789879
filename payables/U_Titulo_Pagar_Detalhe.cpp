/*
 * Runs the edit window of one payable title and holds the arithmetic and text rules for its
 * values, number and discounts. FormCreate builds the child dialogs and the origin buttons;
 * FormShow then takes the list's own query as MainTable and opens the history and side pages with
 * that title's key. The pages, button rules and captions read MainTable, so it must stand on the
 * title throughout. FormClose settles pending changes, checks the minimum term to the due date and
 * brings captions and controls back for the next showing. Gravar writes a table in one transaction
 * and leaves it in edit state. The flag aprovacao turns the window into a view that saves nothing,
 * and it is cleared on closing.
 */
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include <cmath>
#include <memory>

#include "frame/Campos.h"
#include "frame/U_VELOR.h"
#include "frame/U_VELOR_Controles.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "platform/data/Field.h"
#include "platform/data/FieldEntry.h"
#include "platform/data/TransactionGuard.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"

namespace payables {

rtl::Guarded<TF_Titulo_Pagar_Detalhe> F_Titulo_Pagar_Detalhe;

// ---------------------------------------------------------------------------------------------
// The window's arithmetic
// ---------------------------------------------------------------------------------------------

double ValorLiquidoDoTitulo(const ValoresTitulo& t, double hoje) {
  // A settled title owes nothing, whatever its other values say, so this comes before any
  // arithmetic.
  if (t.baixado) return 0;
  // Both dates lose their time of day, so that lateness and advance count in whole days and a
  // title due today is not late at noon.
  const double T = std::floor(hoje);
  const double V = std::floor(t.vencimentoOriginal);
  double base = t.valor;
  if (t.abatimento > 0) base -= t.abatimento;
  double D = V;
  if (t.vencimentoOriginal == 0) {
    D = 0;
  } else {
    // Days 0 to 6 from Sunday; day 0 of the calendar (30/12/1899) was a Saturday.
    auto diaSemana = [](double d) { return static_cast<int>(std::fmod(std::fmod(d - 1, 7) + 7, 7)); };
    // Only the weekend just before the Monday moves: a Saturday two days before, a Sunday one.
    if (diaSemana(T) == 1 && (V == T - 2 || V == T - 1)) D = T;
  }
  // Fine and interest need T strictly after D. A title due on Saturday and seen on Monday has D =
  // T and bears neither; seen on Tuesday, D is the Saturday again and three days of interest are
  // due.
  const double multa = T > D && t.multa > 0 ? t.multa : 0;
  const double mora = T > D && t.moraDiaria > 0 ? (T - D) * t.moraDiaria : 0;
  const double juros = t.valorJuros > 0 ? t.valorJuros : 0;
  double desconto = 0;
  // The discount still holds on its last day. A percentage is taken from the full value and not
  // from the base already reduced by the abatement: 10 % of 200.00 with an abatement of 50.00 is
  // 20.00, not 15.00.
  if (t.dataDesconto != 0 && std::floor(t.dataDesconto) >= T && t.desconto > 0)
    desconto = t.descontoPercentual ? t.desconto / 100 * t.valor : t.desconto;
  // The daily discount grows with each whole day before the original due date: 2.00 a day, five
  // days ahead, gives 10.00. It uses V and not D, so the weekend shift has no part in it.
  const double descontoDiario =
      t.vencimentoOriginal != 0 && V > T && t.descontoDiario > 0 ? t.descontoDiario * (V - T) : 0;
  double s = base + multa + mora + juros;
  // Without an abatement both discounts are taken; with one, only a single discount is, and the
  // fixed one wins over the daily. Value 1000, fixed discount 50 and daily total 10 give 940; with
  // an abatement of 100 they give 900 - 50 = 850, and the daily 10 is ignored.
  if (t.abatimento <= 0) s = s - desconto - descontoDiario;
  else s = desconto > 0 ? s - desconto : s - descontoDiario;
  // The slip fee is added last and unconditionally, so no discount or percentage touches it.
  return s + t.taxaBoleto;
}

// Rounds half to even at the given number of decimals. With two decimals 2.345 becomes 234.5,
// whose whole part 234 is even, and gives 2.34; 2.355 becomes 235.5 and gives 2.36.
double Arredonda(int decimais, double valor) {
  const double escala = std::pow(10.0, decimais);
  const double x = valor * escala;
  // Binary noise (0.125 * 100 = 12.499999...) must not decide the half.
  const double r = std::round(x * 1e6) / 1e6;
  // floor, unlike truncation, keeps the fraction between 0 and 1 for negative values too: -2.5
  // splits into -3 and 0.5, and as -3 is odd it goes up to -2, the mirror of 2.5 going to 2.
  double inteiro = std::floor(r);
  const double fracao = r - inteiro;
  if (fracao > 0.5 || (fracao == 0.5 && std::fmod(inteiro, 2) != 0)) inteiro += 1;
  return inteiro / escala;
}

// A missing row or an empty quotation gives the neutral factor 1. A quotation of 0 that is really
// stored is returned as 0, so a caller that divides must allow for it.
double ValorIndiceOuUm(bool temLinha, const rtl::Variant& cotacao) {
  if (!temLinha || cotacao.IsNullOrEmpty()) return 1;
  return cotacao.AsDouble();
}

// Walks the text once and replaces whole byte sequences from the table, so "NF$12Á" becomes
// "NF.12A". The result then passes through NumeroTituloGuardado, so what is typed and what is
// stored follow the same cleaning.
std::string NumeroTituloPermitido(const std::string& numero) {
  static const std::pair<const char*, const char*> kTroca[] = {
      {"$", "."}, {"@", "."}, {"^", "."}, {"`", "."}, {"~", "."}, {"ª", "."}, {"´", "."}, {"º", "."},
      {"À", "A"}, {"Á", "A"}, {"Â", "A"}, {"Ã", "A"}, {"Ä", "A"}, {"È", "E"}, {"É", "E"}, {"Ê", "E"},
      {"Ë", "E"}, {"Ì", "I"}, {"Í", "I"}, {"Î", "I"}, {"Ï", "I"}, {"Ò", "O"}, {"Ó", "O"}, {"Ô", "O"},
      {"Õ", "O"}, {"Ö", "O"}, {"Ù", "U"}, {"Ú", "U"}, {"Û", "U"}, {"Ü", "U"}, {"à", "a"}, {"á", "a"},
      {"â", "a"}, {"ã", "a"}, {"ä", "a"}, {"è", "e"}, {"é", "e"}, {"ê", "e"}, {"ë", "e"}, {"ì", "i"},
      {"í", "i"}, {"î", "i"}, {"ï", "i"}, {"ò", "o"}, {"ó", "o"}, {"ô", "o"}, {"õ", "o"}, {"ö", "o"},
      {"ù", "u"}, {"ú", "u"}, {"û", "u"}, {"ü", "u"}};
  std::string out;
  out.reserve(numero.size());
  for (size_t i = 0; i < numero.size();) {
    bool trocou = false;
    for (const auto& [de, para] : kTroca) {
      // An accented key can take more than one byte, so its length is measured and i moves past
      // the whole of it. Stepping a single byte would leave half a character in the number.
      const size_t n = std::char_traits<char>::length(de);
      if (numero.compare(i, n, de) == 0) {
        out += para;
        i += n;
        trocou = true;
        break;
      }
    }
    // What the table does not list is copied byte by byte, which keeps other multi-byte
    // characters, such as "ç", intact.
    if (!trocou) out += numero[i++];
  }
  return NumeroTituloGuardado(out);
}

std::string NumeroTituloGuardado(std::string_view numero) {
  // A number pasted with a blank around it, a non-breaking one, a mark no one sees or a full-width
  // letter in it, is the same invoice's number.
  return data::PlainLine(numero);
}

// Gives the form in which two numbers are compared: the stored form, with each run of blanks made
// one and the letters in upper case. "nf  12" and "NF 12" both give "NF 12". It is for comparing,
// since it loses the case as typed.
std::string NumeroTituloComparado(std::string_view numero) {
  std::string out;
  bool branco = false;
  for (const char c : NumeroTituloGuardado(numero)) {
    if (c == ' ') {
      branco = true;
      continue;
    }
    // A blank is written only when another character follows it, so a run counts once and a blank
    // at the end disappears.
    if (branco) out += ' ';
    branco = false;
    out += c;
  }
  return rtl::AnsiUpperCase(out);
}

// Returns the refusal text, or an empty string when the discount may stand; a null discount is
// accepted. The discount type decides the limit: 100 for "%", the title's value for an amount. A
// discount exactly at its limit passes.
std::string RecusaDoDesconto(const data::DataSet& titulo, bool qualquerTipo) {
  const data::Field& d = titulo.FieldByName("DESCONTO");
  if (d.IsNull()) return {};
  const rtl::Currency desconto = d.AsCurrency();
  const data::Field& v = titulo.FieldByName("VALOR");
  const rtl::Currency valor = v.IsNull() ? rtl::Currency() : v.AsCurrency();
  const bool percentual = titulo.FieldByName("DESC_TIPO_DESCONTO").AsString() == "%";
  // A title whose value is not typed yet bounds no discount of its own.
  const bool acimaDoValor = valor > rtl::Currency() && desconto > valor;
  const bool acimaDeCem = desconto > rtl::Currency::FromInt(100);
  // With qualquerTipo a discount is refused only if it would be wrong under both types. For a
  // value of 80, a discount of 90 passes, being valid as a percentage, and 150 is refused. For a
  // value of 500, 150 passes, being valid as an amount, though it would be refused as "%" without
  // the flag.
  if (qualquerTipo ? !(acimaDoValor && acimaDeCem) : !(percentual ? acimaDeCem : acimaDoValor)) return {};
  auto dinheiro = [](rtl::Currency c) { return rtl::FormatCurr("##,###,###,##0.00", c); };
  if (percentual)
    return "O Desconto do título (" + dinheiro(desconto) + " %) não pode ser maior que 100 %! Por favor, verifique!";
  return "O Desconto do título (" + dinheiro(desconto) + ") não pode ser maior que o Valor do título (" +
         dinheiro(valor) + ")! Por favor, verifique!";
}

// Returns the refusal text or an empty string. What is compared with the value is the discount of
// a single day, not its total over the days in advance; an amount equal to the value passes.
std::string RecusaDoDescontoDiario(const data::DataSet& titulo) {
  const data::Field& d = titulo.FieldByName("DESCONTO_DIARIO");
  const data::Field& v = titulo.FieldByName("VALOR");
  if (d.IsNull() || v.IsNull()) return {};
  const rtl::Currency desconto = d.AsCurrency();
  const rtl::Currency valor = v.AsCurrency();
  // As the discount: a title whose value is not typed yet bounds none.
  if (!(valor > rtl::Currency() && desconto > valor)) return {};
  auto dinheiro = [](rtl::Currency c) { return rtl::FormatCurr("##,###,###,##0.00", c); };
  return "O Desconto Diário do título (" + dinheiro(desconto) + ") não pode ser maior que o Valor do título (" +
         dinheiro(valor) + ")! Por favor, verifique!";
}

// A configuration value "equals 1" when it compares equal with the integer 1; null does not.
bool ConfiguracaoUm(const char* coluna) {
  const rtl::Variant v = frame::RetornaValorConfig(coluna);
  if (v.IsNullOrEmpty()) return false;
  // The setting may hold text. If the conversion to a number throws, the setting counts as not 1,
  // and the window still opens.
  try {
    return v.AsDouble() == 1;
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

using frame::Consulta;

// Two codes (index, currency) are the same when both are set and equal as numbers.
bool MesmoCodigo(const rtl::Variant& a, const rtl::Variant& b) {
  // Two empty codes are not the same code. Callers that negate the result therefore treat an unset
  // index as different from the national currency.
  if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return false;
  try {
    return a.AsDouble() == b.AsDouble();
  } catch (const std::exception&) {
    // Comparing as numbers makes 1 and 1.0 equal; only when a code does not convert does the
    // trimmed text decide.
    return rtl::Trim(a.AsString()) == rtl::Trim(b.AsString());
  }
}

using frame::Numero;

// A date parameter keeps its type when the date is missing, so that the server can choose among
// TRUNC's kinds.
void PoeData(data::Param& p, const data::Field& f) {
  // The type is set before the value because a null value carries no type of its own; FormClose
  // puts these parameters inside TRUNC.
  p.SetDataType(data::FieldType::DateTime);
  p.SetValue(f.Value());
}

TF_Titulo_Pagar* Lista() { return F_Titulo_Pagar.get(); }
bool ListaVisivel() { return Lista() && Lista()->IsShowing(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------------------------

TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(rtl::Component* owner, data::DataSource* source)
    : TF_DetailGrid2(owner), fonte_(source) {
  // The stored form is loaded first, because the lines below already use its controls.
  stored_forms::U_Titulo_Pagar_Detalhe::Load(*this, source);
  FirstTabField = DBEdit1;
  NomeiaTabelaRateio();
  // The companies are looked up: a code no row has, 0 and below too, is "Empresa não permitida!".
  ui::MarkEntries(*this, {{"CODIGO_EMPRESA", data::EntryMark::Whole}, {"CODIGO_EMPRESA_LOCAL", data::EntryMark::Whole}});
  // So are the supplier (none found clears its name and the save refuses the title), the contract and
  // the favoured party, each in its own words.
  for (ui::DBEdit* consulta : {DBEdit2, DBEdit18, edtFavorecido}) ui::MarkLookUp(*consulta);
}

TF_Titulo_Pagar_Detalhe::~TF_Titulo_Pagar_Detalhe() {
  // The global pointer is cleared only while it still names this window, so destroying an older
  // instance does not detach a newer one.
  if (F_Titulo_Pagar_Detalhe.get() == this) F_Titulo_Pagar_Detalhe = nullptr;
}

void TF_Titulo_Pagar_Detalhe::FormCreate(rtl::Component* Sender) {
  TF_DetailGrid2::FormCreate(Sender);
  // After a save, but not after a deletion, the invoices that the title let go are released.
  // Gravar calls DesvinculaNotas itself for the saves that go through it.
  OnCommit = [this](bool excluindo) {
    if (!excluindo) DesvinculaNotas();
  };
  nao_gravou = false;
  // The payment method window is optional: with no creator registered, janelaModalidade_ is left
  // as it was.
  if (const CriaJanelaModalidade& cria = JanelaModalidadeRegistrada()) janelaModalidade_ = cria(*this);
  // The cost line dialog belongs to the module's application object, as the title window's own.
  rtl::Component* dono = ui::Application::Current();
  ui::CreateForm<TF_Titulo_Pagar_Detalhe_Custo>(dono ? dono : static_cast<rtl::Component*>(this), *this);
  ui::CreateForm<TF_Titulo_Pagar_Detalhe_Ocorrencia>(dono ? dono : static_cast<rtl::Component*>(this), *this);
  ui::CreateForm<TF_Titulo_Pagar_Detalhe_Anexos>(dono ? dono : static_cast<rtl::Component*>(this), *this);
  const bool academico = ConfiguracaoUm("utiliza_academico");
  // Each letter stands for one origin button, and its position in this string is the button's
  // index. ValorOrigem and IndiceOrigem rely on that, so the buttons below must be added in the
  // same order.
  origens_ = academico ? "MTADPCOL" : "MTADPOL";
  static const char* const kNomes[] = {"Notas de Entradas", "Contratos", "Adiantamento", "Outras Despesas",
                                       "Previsões", "Acadêmico", "Conversão", "Folha Pagamento"};
  static const std::string kTodas = "MTADPCOL";
  RG_Origem->Items().Clear();
  RG_Origem->Values().Clear();
  for (char o : origens_) {
    // The caption is found by the letter's place in the full list, not by the button's index.
    // Without the academic module "O" is button 5 but still takes caption 6, "Conversão".
    RG_Origem->Items().Add(kNomes[kTodas.find(o)]);
    RG_Origem->Values().Add(std::string(1, o));
  }
  // An advance can be displayed as the origin of a title but not picked here by the user.
  RG_Origem->Buttons(IndiceOrigem("A"))->SetEnabled(false);
  // What changes or deletes a grid's current row has nothing to act on while the grid is empty.
  BotoesDaGrade.Liga(*DS_Custo_Titulo_Pagar, {b_modifica, b_exclui, Modifica1, Exclui1});
  BotoesDaGrade.Liga(*DS_Titulo_Modalidade, {SpeedButton2, SpeedButton3, MenuItem2, MenuItem3});
  BotoesDaGrade.Liga(*DS_TituloPagarAnexos, {B_ModificaAnexos, B_ExcluiAnexos, MenuItem8, MenuItem9});
}

void TF_Titulo_Pagar_Detalhe::FormDestroy(rtl::Component*) {
  // The three dialogs may belong to the application object, which would keep them after this
  // window is gone, so they are freed here. Each pointer is tested because the dialog may no
  // longer exist.
  if (F_Titulo_Pagar_Detalhe_Custo) F_Titulo_Pagar_Detalhe_Custo->Free();
  if (F_Titulo_Pagar_Detalhe_Ocorrencia) F_Titulo_Pagar_Detalhe_Ocorrencia->Free();
  if (F_Titulo_Pagar_Detalhe_Anexos) F_Titulo_Pagar_Detalhe_Anexos->Free();
}

std::string TF_Titulo_Pagar_Detalhe::ValorOrigem(int index) const {
  // An index outside the buttons, such as -1 for no choice, gives an empty origin and not an
  // error.
  if (index < 0 || index >= static_cast<int>(origens_.size())) return "";
  return std::string(1, origens_[static_cast<size_t>(index)]);
}

int TF_Titulo_Pagar_Detalhe::IndiceOrigem(const std::string& valor) const {
  // Only the first character counts. An empty value, or a letter without a button such as "C" when
  // the academic module is off, gives -1.
  if (valor.empty()) return -1;
  auto p = origens_.find(valor[0]);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

// A nonzero hojeFixo stands in for the current date, which lets the date rules be run for a chosen
// day.
rtl::TDateTime TF_Titulo_Pagar_Detalhe::Hoje() const { return hojeFixo != 0 ? hojeFixo : rtl::Date(); }

bool TF_Titulo_Pagar_Detalhe::Editando() const {
  // A null or closed table counts as not editing, so callers can ask at any point of the window's
  // life.
  if (!MainTable || !MainTable->Active()) return false;
  const auto s = MainTable->State();
  return s == data::DataSetState::Edit || s == data::DataSetState::Insert;
}

void TF_Titulo_Pagar_Detalhe::HabilitaGrupo(std::initializer_list<ui::Control*> controles, bool habilita) {
  // Some of the controls passed here, such as b_modifica and b_exclui, also follow BotoesDaGrade,
  // which disables them while their grid is empty. The object stays alive for the whole loop, so
  // these changes are made within its scope; a plain SetEnabled would bypass it.
  forms::BotoesDeLinha::Regras botoes(BotoesDaGrade);
  for (ui::Control* c : controles)
    if (c) c->SetEnabled(habilita);
}

void TF_Titulo_Pagar_Detalhe::HabilitaMenus(std::initializer_list<ui::MenuItem*> itens, bool habilita) {
  forms::BotoesDeLinha::Regras botoes(BotoesDaGrade);
  for (ui::MenuItem* i : itens)
    if (i) i->SetEnabled(habilita);
}

void TF_Titulo_Pagar_Detalhe::Colore(ui::Control* c, ui::Color cor) {
  // Editors take their colour from their style and other controls take it directly. A null control
  // is accepted and ignored.
  if (auto* x = dynamic_cast<ui::CustomEditor*>(c)) x->Style().SetColor(cor);
  else if (c) c->SetColor(cor);
}

void TF_Titulo_Pagar_Detalhe::PoeEmEdicao() {
  // A record being inserted stays in insert state; Edit is called only when neither state is on.
  // MainTable must be set, since Editando() also answers false for a null table.
  if (!Editando()) MainTable->Edit();
}

// Writes only a real change. Entering edit state for an equal value would mark the title as
// altered, and FormClose would then ask to save something the user never touched.
void TF_Titulo_Pagar_Detalhe::AtribuiSeMudou(const char* campo, const rtl::Variant& valor) {
  data::Field& f = MainTable->FieldByName(campo);
  const rtl::Variant atual = f.Value();
  // Null and an empty value count as the same here, but null and 0 do not: a 0 assigned to a null
  // field is written.
  if (atual.IsNullOrEmpty() && valor.IsNullOrEmpty()) return;
  if (!atual.IsNullOrEmpty() && !valor.IsNullOrEmpty()) {
    // Two numbers are compared by value, so 10 and 10.00 are no change; other pairs are compared
    // as text.
    if (atual.IsNumeric() && valor.IsNumeric() ? atual.AsDouble() == valor.AsDouble()
                                               : atual.AsString() == valor.AsString())
      return;
  }
  PoeEmEdicao();
  data::CopyEntry(f, valor);
}

void TF_Titulo_Pagar_Detalhe::ReabreComChave(data::Query& q, const char* parametro) {
  // The query is closed before its parameter changes, so that Open runs it again for the title
  // MainTable stands on now.
  q.Close();
  q.ParamByName(parametro).SetValue(MainTable->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  q.Open();
}

void TF_Titulo_Pagar_Detalhe::RegraReplicacao() {
  const bool replica = ConfiguracaoUm("utiliza_replicacao_dados");
  HabilitaGrupo({DBEdit20, b_Empresa}, !replica);
  // Read-only is set besides disabling because FormClose enables DBEdit20 again without touching
  // this property.
  DBEdit20->SetReadOnly(replica);
}

// ---------------------------------------------------------------------------------------------
// Showing
// ---------------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::FormShow(rtl::Component* Sender) {
  pgcObservacao->SetActivePage(tbsObservacaoPagar);
  // With a list present the window edits the list's own query, so position and pending changes are
  // shared with it. Without one, MainTable must have been set before showing.
  MainTable = Lista() ? Lista()->Q_TituloPagar : MainTable;
  data::DataSet& m = *MainTable;
  const rtl::Variant chave = m.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value();
  Q_Total->Close();
  Q_Total->ParamByName("Chave").SetValue(chave);
  Q_Total->Open();
  const std::string origem = m.FieldByName("ORIGEM").AsString();
  // Only an advance (origin "A") has a total and a settlement type to show; for the other origins
  // the invoice box takes the whole page.
  if (origem != "A") {
    p_Total->SetVisible(false);
    gbTipoBaixa->SetVisible(false);
    gbNotaEntrada->SetAlign(ui::Align::Client);
    TabSheet6->SetCaption("Nota Entrada");
  } else {
    p_Total->SetVisible(true);
    gbTipoBaixa->SetVisible(true);
    gbTipoBaixa->SetAlign(ui::Align::Client);
    gbNotaEntrada->SetAlign(ui::Align::Top);
    gbNotaEntrada->SetHeight(132);
    TabSheet6->SetCaption("Compensação");
  }
  // The view keeps what its caller set: the flag lives until the window closes.
  const bool visualizacao = aprovacao;
  // The text of the payment query is kept as it stands on showing, and AbrePaginasDoTitulo puts it
  // back before each opening.
  sql_baixa = Q_Baixa->SQL().Text();
  if (frame::RetornaValorConfig("CALCULO_FATURAMENTO").AsString() == "METODO_C") Label6->SetCaption("Movimento");
  // The first enabled control in this order receives the focus; it is settled before the base
  // class's FormShow runs.
  if (RG_Origem->Enabled()) FirstTabField = RG_Origem;
  else if (DBEdit13->Enabled()) FirstTabField = DBEdit13;
  else if (DBEdit20->Enabled()) FirstTabField = DBEdit20;
  else FirstTabField = DBEdit15;
  TF_DetailGrid2::FormShow(Sender);
  {
    const rtl::Variant v = frame::RetornaValorConfig("plano_contas_unificado");
    plano_contas_unificado = v.IsNullOrEmpty() ? 0 : v.AsInteger();
  }
  PageControl1->SetActivePage(TabSheet1);
  // The amounts take the display format of VALOR, so that they show the same decimals as the
  // title's value.
  const std::string formato = m.FieldByName("VALOR").DisplayFormat();
  for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESCONTO",
                        "DESCONTO_DIARIO"})
    m.FieldByName(c).SetDisplayFormat(formato);
  LegendasMoeda();
  {
    // The quotation is shown only for an index that is set and is neither the national nor the
    // first foreign currency.
    const rtl::Variant indice = m.FieldByName("CODIGO_INDICE").Value();
    const bool cotacao = !indice.IsNullOrEmpty() && !MesmoCodigo(indice, frame::RetornaValorConfig("MOEDA_NACIONAL")) &&
                         !MesmoCodigo(indice, frame::RetornaValorConfig("MOEDA_ESTRANGEIRA1"));
    Label45->SetVisible(cotacao);
    DBText28->SetVisible(cotacao);
  }
  AbrePaginasDoTitulo(chave);

  // An empty origin becomes "M" only while the record is being edited; merely looking at a title
  // must not alter it.
  if (!visualizacao && Editando() && m.FieldByName("ORIGEM").AsString().empty())
    m.FieldByName("ORIGEM").SetAsString("M");
  AvisaPedidoDeCheque(chave);
  RegrasDaExibicao();
}

// The title's payment history and side pages, each opened for the title.
void TF_Titulo_Pagar_Detalhe::AbrePaginasDoTitulo(const rtl::Variant& chave) {
  Q_Baixa->Close();
  Q_Baixa->SQL().SetText(sql_baixa);
  Q_Baixa->ParamByName("sequencial").SetValue(chave);
  // The day comes from the server and loses its time, so the history does not depend on this
  // machine's clock.
  Q_Baixa->ParamByName("HOJE").SetAsDateTime(rtl::TDateTime(std::floor(frame::RetornaDataHoraServidor())));
  Q_Baixa->Open();
  b_imprimir->SetEnabled(!Q_Baixa->IsEmpty());

  // Q_ConfigVelor must be open before Q_Resumo, which takes its two international currencies from
  // it.
  ReabreComChave(*Q_ConfigVelor, "sequencial_titulo_pagar");
  Q_Resumo->Close();
  Q_Resumo->ParamByName("sequencial").SetValue(chave);
  Q_Resumo->ParamByName("moeda_internacional1").SetValue(Q_ConfigVelor->FieldByName("moeda_internacional1").Value());
  Q_Resumo->ParamByName("moeda_internacional2").SetValue(Q_ConfigVelor->FieldByName("moeda_internacional2").Value());
  Q_Resumo->Open();
  Q_Cotacao->Close();
  Q_Cotacao->Open();
  ReabreComChave(*Q_Custo_Titulo_Pagar, "SEQUENCIAL_TITULO_PAGAR");
  ReabreComChave(*Q_Titulo_Modalidade, "SEQUENCIAL_TITULO_PAGAR");
  ReabreComChave(*Q_Total_Modalidade, "SEQUENCIAL_TITULO_PAGAR");
  ReabreComChave(*Q_Total_Custo, "SEQUENCIAL_TITULO_PAGAR");
  ReabreComChave(*Q_HistoricoOcorrencia, "SEQUENCIAL_TITULO_PAGAR");
  ReabreComChave(*Q_TituloPagarAnexos, "SEQUENCIAL_TITULO_PAGAR");
  ReabreComChave(*Q_HistoricoCancelamentoPagFor, "SEQUENCIAL_TITULO_PAGAR");
  // This tab and the approval one appear only when they have a use: cancellations exist here, and
  // there more than one financial approval is required.
  TabSheet7->SetTabVisible(!Q_HistoricoCancelamentoPagFor->IsEmpty());
  Q_Parametros->Close();
  Q_Parametros->Open();
  ReabreComChave(*Q_HistoricoAprovacao, "SEQUENCIAL_TITULO_PAGAR");
  tbsHistoricoAprovacao->SetTabVisible(Numero(Q_Parametros->FieldByName("qtde_aprovacao_financeira")) > 1);
  Q_NotaEntrada->Close();
  Q_NotaEntrada->Open();
  ReabreComChave(*Q_TipoBaixa, "CHAVE");
}

void TF_Titulo_Pagar_Detalhe::AvisaPedidoDeCheque(const rtl::Variant& chave) {
  auto q = Consulta(
      "SELECT /*PRG #4044*/ pedido_cheque FROM VELOR_FIN.TITULO_PAGAR \n"
      " WHERE SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo ");
  q->ParamByName("sequencial_titulo").SetValue(chave);
  q->Open();
  // This only warns; the title can still be edited after the message.
  if (!q->IsEmpty() && Numero(*q->Fields(0)) == 1)
    ui::MessageDlg("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !", ui::MsgDlgType::Information,
                   ui::mbOK);
}

void TF_Titulo_Pagar_Detalhe::LegendasMoeda() {
  // The captions must start from their plain text, because anexa appends to whatever is there.
  // Without this a second showing would give the currency sign twice.
  RestauraLegendasMoeda();
  data::DataSet& m = *MainTable;
  // The two inner selects rank the foreign currencies of the title's payments by their earliest
  // bank movement and take the first and the second. The title parameter appears in both and is
  // set once.
  auto q = Consulta(
      "select /*PRG #4044*/ (select cifra from velor_fin.indice where codigo_indice = c.moeda_nacional) cifra_nacional, \n"
      "       (select cifra from velor_fin.indice where codigo_indice = c.moeda_estrangeira1) cifra_estrangeira1,\n"
      "       c.conta_moeda_internacional,\n"
      "       (select i.cifra from velor_fin.indice i where i.codigo_indice = (select m.moeda_pagamento\n"
      "          from (select r.moeda_pagamento,\n"
      "                       ROW_NUMBER() OVER (ORDER BY MIN(r.sequencial_movimento_bancario), r.moeda_pagamento) reg\n"
      "                  from velor_fin.pagamento_titulo r\n"
      "                 where r.sequencial_titulo_pagar = :sequencial_titulo_pagar\n"
      "                   and r.moeda_pagamento <> c.moeda_nacional\n"
      "                 group by r.moeda_pagamento) m where reg = 1)) cifra_internacional1,\n"
      "       (select i.cifra from velor_fin.indice i where i.codigo_indice = (select m.moeda_pagamento\n"
      "          from (select r.moeda_pagamento,\n"
      "                       ROW_NUMBER() OVER (ORDER BY MIN(r.sequencial_movimento_bancario), r.moeda_pagamento) reg\n"
      "                  from velor_fin.pagamento_titulo r\n"
      "                 where r.sequencial_titulo_pagar = :sequencial_titulo_pagar\n"
      "                   and r.moeda_pagamento <> c.moeda_nacional\n"
      "                 group by r.moeda_pagamento) m where reg = 2)) cifra_internacional2\n"
      "  from velor.config_velor c ");
  q->ParamByName("sequencial_titulo_pagar").SetValue(m.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  q->Open();
  auto anexa = [](ui::Label* l, const data::Field& f) { l->SetCaption(l->Caption() + " (" + f.AsString() + ") "); };
  auto linhaEmAberto = [this](int linha) {
    const int top = 20 + 16 * linha;
    for (ui::Control* c : std::initializer_list<ui::Control*>{Label42, DBText11, DBText35, DBText42}) c->SetTop(top);
  };
  auto mostra = [](std::initializer_list<ui::Control*> cs, bool v) {
    for (ui::Control* c : cs) c->SetVisible(v);
  };
  auto linha1 = [&](bool v) { mostra({LbEstrangeira1, DBText27, DBText41}, v); };
  auto linha2 = [&](bool v) { mostra({LbEstrangeira2, DBText15, DBText43}, v); };
  if (q->IsEmpty()) {
    linha1(false);
    linha2(false);
    linhaEmAberto(1);
    return;
  }
  anexa(lbMoedaNacional, q->FieldByName("cifra_nacional"));
  lbMoedaEstrangeira->SetCaption(m.FieldByName("CIFRA").AsString());
  const rtl::Variant indice = m.FieldByName("CODIGO_INDICE").Value();
  if (!MesmoCodigo(indice, frame::RetornaValorConfig("MOEDA_NACIONAL"))) {
    OrganizaPaineisMoeda(true);
    lbMoedaEstrangeira->SetCaption(RetornaCifraMoeda(indice));
  } else {
    OrganizaPaineisMoeda(false);
  }
  const data::Field& e1 = q->FieldByName("cifra_estrangeira1");
  const data::Field& i1 = q->FieldByName("cifra_internacional1");
  const data::Field& i2 = q->FieldByName("cifra_internacional2");
  const double conta = Numero(q->FieldByName("conta_moeda_internacional"));
  if (e1.IsNull() && conta == 0 && i1.IsNull() && i2.IsNull()) {
    linha1(false);
    linha2(false);
    linhaEmAberto(1);
  } else if (conta != 1 && i1.IsNull() && i2.IsNull()) {
    anexa(LbEstrangeira1, e1);
    linha1(true);
    linha2(false);
    linhaEmAberto(2);
  } else {
    anexa(lbMoedaEstrangeira, i1);
    if (!i1.IsNull()) anexa(LbEstrangeira1, i1);
    linha1(!i1.IsNull());
    if (!i2.IsNull()) anexa(LbEstrangeira2, i2);
    linha2(!i2.IsNull());
    linhaEmAberto(!i2.IsNull() ? 3 : !i1.IsNull() ? 2 : 1);
  }
}

void TF_Titulo_Pagar_Detalhe::RestauraLegendasMoeda() {
  lbMoedaNacional->SetCaption("Moeda Nacional");
  LbEstrangeira1->SetCaption("Liquidado");
  LbEstrangeira2->SetCaption("Liquidado");
  lbMoedaEstrangeira->SetCaption("U$");
}

void TF_Titulo_Pagar_Detalhe::PageControl1Change(rtl::Component*) {
  ui::TabSheet* p = PageControl1->ActivePage();
  if (p == TabSheet4) {
    // The payment methods are read again on each visit to their page, so changes made elsewhere
    // appear.
    Q_Titulo_Modalidade->Close();
    Q_Titulo_Modalidade->Open();
  }
  if (p == TabSheet2) GeraCustoTituloPagar();
  desabilita_origem_avulso();
  data::DataSet& m = *MainTable;
  if (p == TabSheet3) {
    // The panels are arranged again here because the title's index may have been changed since the
    // window was shown.
    const rtl::Variant indice = m.FieldByName("CODIGO_INDICE").Value();
    if (!MesmoCodigo(indice, frame::RetornaValorConfig("MOEDA_NACIONAL"))) {
      OrganizaPaineisMoeda(true);
      lbMoedaEstrangeira->SetCaption(RetornaCifraMoeda(indice));
    } else {
      OrganizaPaineisMoeda(false);
    }
    // E1: only a title being edited takes the zero quotation.
    if (Numero(m.FieldByName("VALOR_ABERTO")) == 0 && !aprovacao && Editando())
      AtribuiSeMudou("COTACAO_HOJE", rtl::Variant(0));
  }
  if (p == tbFavorecido) {
    const std::string tipo = m.FieldByName("TIPO_PESSOA_FAVORECIDO_CCE").AsString();
    // Anything but "J", an empty type included, is labelled as a person. The edit mask comes from
    // the same type, so both are refreshed on each visit to the page.
    lblCNPJ->SetCaption(tipo == "J" ? "CNPJ" : "CPF");
    Q_Aux->Close();
    Q_Aux->ParamByName("TIPO_ENTIDADE").SetAsString(tipo);
    Q_Aux->Open();
    m.FieldByName("CGC_FAVORECIDO").SetEditMask(Q_Aux->FieldByName("MASCARA").AsString());
  }
}

void TF_Titulo_Pagar_Detalhe::desabilita_origem_avulso() {
  if (!ListaVisivel() || !MainTable || !MainTable->Active()) return;
  const std::string o = MainTable->FieldByName("ORIGEM").AsString();
  // For an expense or a forecast the only origin left open among these buttons is index 3, "Outras
  // Despesas", so a forecast can be turned into an expense but not into an invoice or a contract.
  if (o != "D" && o != "P") return;
  for (int i : {0, 1, 2, 4, 5, 6})
    if (i < RG_Origem->ButtonCount()) RG_Origem->Buttons(i)->SetEnabled(false);
  if (RG_Origem->ButtonCount() > 3) RG_Origem->Buttons(3)->SetEnabled(true);
}

void TF_Titulo_Pagar_Detalhe::habilita_origem_previsao() {
  // Applies to an existing forecast in edit state, not to an insertion, and only while its
  // approval situation is "N" or "V". The fields that other rules may have locked are then opened
  // again.
  if (!MainTable || MainTable->State() != data::DataSetState::Edit) return;
  if (RG_Origem->Value() != "P") return;
  const std::string s = MainTable->FieldByName("SITUACAO_APROVACAO").AsString();
  if (s != "N" && s != "V") return;
  for (ui::Control* c : std::initializer_list<ui::Control*>{DBDateEdit2, DBDateEdit3, DBEdit7, DBEdit1, DBEdit15}) {
    c->SetEnabled(true);
    c->SetColor(ui::clWindow);
  }
  HabilitaGrupo({B_Especie, edmObservacao, edmObservacaoPagEletronico, b_adiciona, b_modifica, b_exclui, RG_Origem},
                true);
  for (int i : {0, 1, 2, 4, 5, 6})
    if (i < RG_Origem->ButtonCount()) RG_Origem->Buttons(i)->SetEnabled(false);
  if (RG_Origem->ButtonCount() > 3) RG_Origem->Buttons(3)->SetEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Closing and saving
// ---------------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::B_GravaClick(rtl::Component* Sender) {
  if (aprovacao) return;
  data::DataSet& m = *MainTable;
  if (rtl::Trim(m.FieldByName("NUMERO_TITULO").AsString()).empty()) {
    ui::MessageDlg("Numero do Titulo Precisa Ser Preenchido !", ui::MsgDlgType::Error, ui::mbOK);
    // Abort leaves by an exception, so neither the base class's save nor the caller's remaining
    // steps run after a refusal.
    rtl::Abort();
  }
  if (m.FieldByName("CODIGO_ESPECIE").AsString().empty()) {
    ui::MessageDlg("Espécie de Título não permitida para o usuário! Por favor, verifique!", ui::MsgDlgType::Error,
                   ui::mbOK);
    rtl::Abort();
  }
  // The record is put in edit state even if nothing was typed, so the base save finds it ready to
  // post.
  PoeEmEdicao();
  TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_Titulo_Pagar_Detalhe::B_NovoClick(rtl::Component* Sender) {
  if (aprovacao) return;
  // The costs and their apportionment are settled for the current title first, since the base call
  // moves on to a new one.
  GeraCustoTituloPagar();
  Verifica_Rateio();
  PoeEmEdicao();
  TF_DetailGrid2::B_NovoClick(Sender);
  b_parcela->SetEnabled(true);
  if (B_Novo->Enabled() && RG_Origem->CanFocus()) RG_Origem->SetFocus();
  // Controls that the previous title's rules had locked are opened for the new record.
  HabilitaGrupo({DBEdit20, b_Empresa}, true);
  DBEdit20->SetReadOnly(false);
  DBEdit20->SetColor(ui::clWindow);
  HabilitaGrupo({ZivudiDBCalcEdit4, DBDateEdit4, edmObservacao, edmObservacaoPagEletronico}, true);
}

void TF_Titulo_Pagar_Detalhe::FormClose(rtl::Component*, ui::CloseAction& Action) {
  if (aprovacao) {
    // The view asks nothing and keeps nothing.
    if (Editando()) MainTable->Cancel();
    RestauraLegendasMoeda();
    aprovacao = false;
    return;
  }
  data::Query* m = MainTable;
  // Nothing is offered for saving outside editing use or when NO_Update forbids it.
  const bool podeGravar = m && uso_ == Uso::Edicao && !NO_Update;
  // Kept as a function because the answer changes: it is asked before the save question and again
  // later, after a save or a cancellation.
  auto pendente = [m] {
    return m && m->Active() && m->CachedUpdates() && (m->UpdatesPending() || frame::DadosAlterados(m));
  };
  if (podeGravar && m->Active() && Editando()) {
    // The exit rules of the focused field run first, and then the controls' contents go into the
    // record. Otherwise the last value typed would escape the pending test below.
    ExecutaOnExitAoFechar();
    m->UpdateRecord();
  }
  if (podeGravar && pendente()) {
    switch (ui::MessageDlg("Dados alterados. Deseja gravar o registro?", ui::MsgDlgType::Confirmation,
                           ui::mbYesNoCancel)) {
      case ui::mrYes:
        Grava();
        break;
      case ui::mrNo:
        // Refusing the save also drops the request to release invoices, which must not outlive the
        // changes that caused it.
        Cancela();
        desvincularNotas = false;
        nao_gravou = true;
        break;
      default:
        // Cancelling the question keeps the window open: the action is cleared and Abort skips the
        // rest of the closing.
        Action = ui::CloseAction::None;
        rtl::Abort();
    }
  }
  if (AtivaOuDesativa && m && m->Active()) {
    Verifica_Rateio();
    // When instalments were generated, the list is closed, its filters are reset and the search is
    // run again, because what it showed no longer matches the titles.
    if (gerou_parcela == 1 && Lista()) {
      TF_Titulo_Pagar& l = *Lista();
      l.Q_TituloPagar->Close();
      l.Q_TituloPagar->ParamByName("chave").SetAsInteger(0);
      l.Combo_Empresa->SetKeyValue(rtl::Variant(0));
      l.CheckBox1->SetChecked(true);
      l.CheckBox2->SetChecked(false);
      l.CheckBox3->SetChecked(false);
      if (l.ComboBox1->Items().Count() > 0) l.ComboBox1->SetItemIndex(0);
      if (l.ComboBox2->Items().Count() > 0) l.ComboBox2->SetItemIndex(0);
      l.Word_Search->SetText("");
      l.B_Pesquisa->Click();
    }
    if (!aprovacao && !m->IsEmpty()) {
      // n is the minimum term in days and d the days from issue to due date. Both stay 0 when the
      // company has no parameters row, and n = 0 turns the check below off.
      double n = 0, d = 0;
      {
        auto q = Consulta(
            "select /*PRG #4044*/ dias_vencimento_futuro_pagar, \n"
            "       dias_minimo_vencimento, \n"
            "       (trunc(:data_vencimento) - trunc(:data_emissao)) dias \n"
            " from velor_fin.parametros \n"
            " where codigo_empresa = :empresa ");
        q->ParamByName("empresa").SetValue(m->FieldByName("codigo_empresa_local").Value());
        PoeData(q->ParamByName("data_vencimento"), m->FieldByName("data_vencimento"));
        PoeData(q->ParamByName("data_emissao"), m->FieldByName("data_emissao"));
        q->Open();
        if (!q->IsEmpty()) {
          n = Numero(q->FieldByName("dias_minimo_vencimento"));
          d = Numero(q->FieldByName("dias"));
        }
      }
      if (pendente()) {
        auto q = Consulta(
            "select /*PRG #4044*/ nvl(min(e.dias_minimo_vencimento),-1) dias_minimo_vencimento from "
            "velor_fin.custo_titulo_pagar c, velor_fin.parametros_empenho e, velor_fin.parametros p, "
            "velor_fin.titulo_pagar t \n"
            " where t.sequencial_titulo_pagar = :sequencial \n"
            "   and t.sequencial_titulo_pagar = c.sequencial_titulo_pagar \n"
            "   and p.codigo_empresa = t.codigo_empresa \n"
            "   and p.id_parametro = e.id_parametro \n"
            "   and c.codigo_empenho = e.codigo_empenho ");
        q->ParamByName("sequencial").SetValue(m->FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
        q->Open();
        // The smallest term among the title's cost commitments replaces the company's: 5 and 7
        // against a general 10 give 5. With none the query returns -1 and the general term stands;
        // a 0 is a real answer and removes the check.
        const double e = Numero(*q->Fields(0));
        if (e >= 0) n = e;
      }
      // With n = 10, a title due 7 days after issue is stopped and one due after exactly 10 days
      // passes.
      if (n > 0 && d < n) {
        ReabreComChave(*Q_Conversao, "sequencial_titulo_pagar");
        // A title that has conversion rows, or whose record is still modified, is not stopped by
        // the term.
        if (Q_Conversao->IsEmpty() && !m->Modified()) {
          ui::MessageDlg("O prazo de vencimento deve ser maior que " + std::to_string(static_cast<long long>(n)) +
                             " dias!",
                         ui::MsgDlgType::Information, ui::mbOK);
          PageControl1->SetActivePage(TabSheet1);
          if (DBDateEdit2->CanFocus()) DBDateEdit2->SetFocus();
          Action = ui::CloseAction::None;
          rtl::Abort();
        }
      }
    }
  }
  RestauraLegendasMoeda();
  // The same window serves the next title, so the controls that this title's rules disabled are
  // enabled again here.
  HabilitaGrupo({DBEdit1, DBEdit2, DBEdit13, DBEdit15, DBEdit18, DBEdit20, DBEdit4, DBEdit7, dbMultaPerc, dbMoraPerc,
                 DBEdit12, DBEdit8, DBEdit9, DBEdit14, DBEdit11, DBEdit16, DBEdit10, dbEdtTaxaBoleto, dbdtDocumento,
                 B_Local, b_Empresa, B_Especie, b_Fornecedor, B_Contrato, b_Matricula, b_indice, b_Banco, DBDateEdit2,
                 DBDateEdit3, DBDateEdit4, edmObservacao, edmObservacaoPagEletronico, DBComboBox1, ZivudiDBCalcEdit4,
                 RG_Origem},
                true);
  // Gravar leaves the table in edit state after a save, so this normally ends an edit with nothing
  // new in it.
  if (Editando()) MainTable->Cancel();
  desvincularNotas = false;
}

void TF_Titulo_Pagar_Detalhe::Gravar(data::Query& tabela) {
  // One transaction from the save's checks to its last row: what the checks lock holds until then.
  data::TransactionGuard transacao(tabela.UpdateDatabase());
  try {
    // The order matters: Post moves the typed row into the cache, ApplyUpdates sends the cache to
    // the database, and only after Commit does CommitUpdates empty it. A failure before that
    // leaves the changes pending, so the user can correct them and save again.
    if (tabela.State() == data::DataSetState::Edit || tabela.State() == data::DataSetState::Insert) tabela.Post();
    tabela.ApplyUpdates();
    // The invoices a changed origin let go leave with this save too, not only with the window's own.
    if (&tabela == MainTable) DesvinculaNotas();
    transacao.Commit();
    tabela.CommitUpdates();
    tabela.Edit();
  } catch (...) {
    transacao.Rollback();
    try {
      // After a failure the record returns to edit state so that the user can go on. An error in
      // doing so is swallowed, so that the one rethrown below is the original cause.
      if (tabela.Active() && tabela.State() == data::DataSetState::Browse && !tabela.IsEmpty()) tabela.Edit();
    } catch (...) {
    }
    throw;
  }
}

}  // namespace payables
