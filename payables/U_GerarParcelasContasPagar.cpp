/*
 * Creates a run of new payable titles copied from the one open in the edit window.
 * GeraParcelasDoTitulo saves pending edits, shows the form modally and then reopens the edit
 * window's queries. Inside the form, B_OKClick checks the count, the last due date and every
 * number, and then for each instalment works out the date, draws a key and calls CriaParcela,
 * which writes the title and its cost rows in one transaction. v_new_sequencial carries the
 * outcome back: the key of the last instalment created, or zero to stay on the source title.
 */
#include "payables/U_GerarParcelasContasPagar.h"

#include <cmath>
#include <memory>
#include <optional>

#include "frame/Campos.h"
#include "frame/Colunas.h"
#include "frame/U_Datamodule_Library.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/TransactionGuard.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"

namespace payables {

namespace {

using frame::Consulta;

// Item indexes of ZivudiRadioGroup1; they must follow the order of the items in the stored form.
constexpr int kDataFixa = 0, kDiaFixo = 1, kProjecaoDias = 2;

// The source's columns every instalment copies as they are.
const char* const kColunasCopiadas[] = {
    "CODIGO_EMPENHO",           "CODIGO_FORNECEDOR",         "MULTA",
    "MORA_DIARIA",              "DESCONTO",                  "TIPO_DESCONTO",
    "DATA_DESCONTO",            "SEQUENCIAL_ESPECIE_TITULO", "ABATIMENTO",
    "DESPESAS",                 "CODIGO_EMPRESA",            "CODIGO_INDICE",
    "NUMERO_TITULO_BANCO",      "CODIGO_OBJETO_CUSTO",       "CODIGO_BANCO",
    "DESCONTO_DIARIO",          "SEQUENCIAL_NOTA_ENTRADA",   "JUROS_MULTA",
    "JUROS_MORA",               "ID_CONTRATO",               "VALOR_JUROS",
    "OBSERVACAO",               "MODALIDADE_PAGAMENTO",      "CAMPO_LIVRE",
    "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CODIGO_BANCO_FORNECEDOR",
    "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR",  "TIPO_DOCUMENTO",
    "FINALIDADE_DOC",           "TIPO_CONTA",                "INSTRUCAO",
    "CARTEIRA",                 "FATOR_VENCIMENTO",          "DIGITO_CODIGO_BARRA",
    "NOSSO_NUMERO"};

// The column names and their "T." sources are built in the same loop, so the two lists keep the
// same order. :VENCIMENTO fills both the original and the current due date. Only the forecast form
// has the :DATA_EMISSAO and :CODIGO_EMPRESA_LOCAL parameters; otherwise both columns come from the
// source row, so CriaParcela must set them under the same condition it passes here.
std::string InsercaoDaParcela(bool previsao) {
  std::string colunas, valores;
  for (const char* c : kColunasCopiadas) {
    colunas += std::string(",\n   ") + c;
    valores += std::string(",\n   T.") + c;
  }
  return "INSERT /*PRG #6123*/ INTO VELOR_FIN.TITULO_PAGAR\n"
         "  (SEQUENCIAL_TITULO_PAGAR, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, NUMERO_TITULO, ORIGEM,\n"
         "   CODIGO_USUARIO, USUARIO_CRIACAO, DATA_EMISSAO, CODIGO_EMPRESA_LOCAL" +
         colunas +
         ")\n"
         "SELECT :SEQUENCIAL, :VENCIMENTO, :VENCIMENTO, :VALOR, :NUMERO_TITULO, :ORIGEM,\n"
         "   UID, USER, " +
         std::string(previsao ? ":DATA_EMISSAO, :CODIGO_EMPRESA_LOCAL" : "T.DATA_EMISSAO, T.CODIGO_EMPRESA_LOCAL") +
         valores +
         "\n  FROM VELOR_FIN.TITULO_PAGAR T\n"
         " WHERE T.SEQUENCIAL_TITULO_PAGAR = :ORIGEM_CHAVE";
}

// A null amount counts as zero.
rtl::Currency Moeda(const data::Field& f) { return f.IsNull() ? rtl::Currency() : f.AsCurrency(); }

using frame::Recusa;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------------------------

NumeracaoParcelas LeNumeroOrigem(const std::string& numero) {
  // Slashes become dashes first, so either mark separates the parts: "123-2/A" gives prefixo
  // "123", ultimo 2 and sufixo "A". Only the first two marks split; "1-2-3-4" keeps "3-4" as its
  // suffix. With no mark, the whole text is read as the counter.
  std::string n = numero;
  for (char& c : n)
    if (c == '/') c = '-';
  NumeracaoParcelas r;
  std::string parte;
  const size_t p1 = n.find('-');
  if (p1 == std::string::npos) {
    parte = n;
  } else {
    r.prefixo = n.substr(0, p1);
    const size_t p2 = n.find('-', p1 + 1);
    parte = n.substr(p1 + 1, p2 == std::string::npos ? std::string::npos : p2 - p1 - 1);
    if (p2 != std::string::npos) r.sufixo = n.substr(p2 + 1);
  }
  // An empty counter stands for 1, so "123-" is followed by "123-2". Text that is no whole number
  // gives 0, so the run then starts at 1.
  if (parte.empty()) parte = "1";
  int64_t v = 0;
  r.ultimo = rtl::TryStrToInt(parte, v) ? v : 0;
  return r;
}

// The suffix is joined with a slash whichever mark the source used: prefixo "123", sufixo "A" and
// counter 3 give "123-3/A".
std::string NumeroDaParcela(const NumeracaoParcelas& n, int64_t contador) {
  std::string s = n.prefixo + "-" + std::to_string(contador);
  if (!n.sufixo.empty()) s += "/" + n.sufixo;
  return s;
}

// First the last row alone takes the difference: costs of 30 and 70 for a value of 90 become 30
// and 60. When that would leave the last row at zero or below, the value is shared in proportion
// instead: for a value of 20 the last row would be -10, so the result is 6 and 14. A sum of zero
// or less gives no proportion to share by, and the first adjustment stands. The result keeps the
// order of origem, which CriaParcela relies on.
std::vector<rtl::Currency> RateiaCustoParcela(const std::vector<rtl::Currency>& origem, rtl::Currency valor) {
  std::vector<rtl::Currency> r = origem;
  if (r.empty()) return r;
  rtl::Currency soma;
  for (const rtl::Currency& c : origem) soma += c;
  r.back() += valor - soma;
  if (r.back() > rtl::Currency() || soma <= rtl::Currency()) return r;
  // In cents: each row its share of valor, rounded; the last row what is left.
  const int64_t total = valor.Raw() / 100, base = soma.Raw();
  // usado adds up the cents already rounded, so the last row takes up the rounding differences and
  // the rows add up to total.
  int64_t usado = 0;
  for (size_t i = 0; i + 1 < r.size(); ++i) {
    // Raw values carry four decimals, so cents times a raw value can pass the range of int64_t;
    // the product is taken in long double.
    const long double parte = static_cast<long double>(total) * origem[i].Raw() / base;
    const int64_t centavos = static_cast<int64_t>(std::llround(parte));
    r[i] = rtl::Currency::FromRaw(centavos * 100);
    usado += centavos;
  }
  r.back() = rtl::Currency::FromRaw((total - usado) * 100);
  return r;
}

// ---------------------------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------------------------

TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(rtl::Component* owner, TF_Titulo_Pagar_Detalhe* edicao)
    : TF_Single_Form(owner), edicao_(edicao) {
  stored_forms::U_GerarParcelasContasPagar::Load(*this);
  // Read as every whole-number box reads ("1.000" is a thousand); the count and the interval judge what
  // is below one, or no whole number, in their own words.
  ui::NameEntry(*Edit1, data::EntryMark::Whole);
  ui::NameEntry(*Edit2, data::EntryMark::Whole);
  ui::NameEntry(*edtDiaFixo, data::EntryMark::Code);
  frame::NomeiaCaixa(*EditEmpresaLocal, "CODIGO_EMPRESA_LOCAL");
  ui::MarkLookUp(*EditEmpresaLocal);
  // The date editors are read by the reader (ui::ReadDateBox), which names the box in a refusal.
  for (ui::CustomDateEdit* caixa : {cxDateEdit1, cxDateEdit2})
    ui::NameEntry(*caixa->InnerEdit(), data::EntryMark::Date);
  // The start date stands beside no label: the clerk knows it by the mode that shows it.
  ui::NameBox(*cxDateEdit1->InnerEdit(), "Data Fixa");
  // The title list may not exist; DBText1 is bound only when it does.
  if (TF_Titulo_Pagar* lista = F_Titulo_Pagar.get()) DBText1->SetDataSource(lista->DS_TituloPagar);
}

// The form object is reused between openings (see Gerador), so what the last run left is cleared
// here. Without the reset of v_new_sequencial, closing the window without creating anything would
// send the edit window to an instalment of an earlier run.
void TF_GerarParcelasContasPagar::FormShow(rtl::Component*) {
  const std::string contagem = rtl::Trim(Edit1->Text());
  double n = 0;
  if (!contagem.empty() && rtl::TryStrToFloat(contagem, n)) Edit1->SetText(rtl::FormatFloat("####", n));
  v_new_sequencial = 0;
  cxRadioGroup1->SetItemIndex(0);
  Panel2->SetVisible(false);
}

// Each mode shows its own box, but cxDateEdit1 stays in use while hidden: Vencimento and
// VerificaUltimoVencimento read the start date from it in every mode. Going back to the fixed date
// loads the title's original due date again, over whatever was typed.
void TF_GerarParcelasContasPagar::ZivudiRadioGroup1Click(rtl::Component*) {
  const int modo = ZivudiRadioGroup1->ItemIndex();
  cxDateEdit1->SetVisible(modo == kDataFixa);
  edtDiaFixo->SetVisible(modo == kDiaFixo);
  Edit2->SetVisible(modo == kProjecaoDias);
  if (modo == kDataFixa && edicao_ && edicao_->MainTable) {
    const data::Field& f = edicao_->MainTable->FieldByName("DATA_VENCIMENTO_ORIGINAL");
    cxDateEdit1->SetDate(f.IsNull() ? std::nullopt : std::optional<rtl::TDateTime>(f.AsDateTime()));
  }
}

// Choosing the forecast fills the local company and the issue date from the title, over what the
// boxes held. The company's name comes from the title's row too, so no lookup is needed here.
void TF_GerarParcelasContasPagar::cxRadioGroup1Change(rtl::Component*) {
  Panel2->SetVisible(Previsao());
  if (!Previsao() || !edicao_ || !edicao_->MainTable || !edicao_->MainTable->Active()) return;
  data::DataSet& m = *edicao_->MainTable;
  const data::Field& local = m.FieldByName("CODIGO_EMPRESA_LOCAL");
  EditEmpresaLocal->SetText(local.IsNull() ? "" : local.AsString());
  Label10->SetCaption(m.FieldByName("RAZAO_SOCIAL_LOCAL").AsString());
  const data::Field& emissao = m.FieldByName("DATA_EMISSAO");
  cxDateEdit2->SetDate(emissao.IsNull() ? std::nullopt : std::optional<rtl::TDateTime>(emissao.AsDateTime()));
}

void TF_GerarParcelasContasPagar::B_LocalClick(rtl::Component*) {
  if (EditEmpresaLocal->CanFocus()) EditEmpresaLocal->SetFocus();
  if (!frame::F_PesquisaGlobal2) return;
  const rtl::Variant v = frame::F_PesquisaGlobal2->Open(
      "select /*PRG#6123*/ codigo_empresa \"Código Empresa\", razao_social \"Razão Social\" from velor_fis.empresa "
      "where codigo_empresa in (select * from velor.empresas_permitidas)",
      1, 2, 1, forms::pgWordSearch);
  if (v.IsNullOrEmpty()) return;
  EditEmpresaLocal->SetText(v.AsString());
  // The exit handler is called directly so that Label10 shows the name of the company just picked.
  EditEmpresaLocalExit(EditEmpresaLocal);
}

void TF_GerarParcelasContasPagar::EditEmpresaLocalKeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  if (Key == ui::VK_F3) B_LocalClick(B_Local);
}

// The forecast's local company as its box reads it: none is refused in the window's words, what no
// company code can be in the reader's, naming the box; a code no company has, 0 and below among them,
// is the database's to tell as one not registered.
int64_t TF_GerarParcelasContasPagar::EmpresaLocal() const {
  std::string lido;
  try {
    lido = ui::ReadBox(*EditEmpresaLocal);
  } catch (const rtl::EConvertError& e) {
    Recusa(e.what(), ui::MsgDlgType::Error, EditEmpresaLocal);
  }
  int64_t codigo = 0;
  if (lido.empty() || !rtl::TryStrToInt(lido, codigo))
    Recusa("É necessário informar a Empresa Local!  ", ui::MsgDlgType::Error, EditEmpresaLocal);
  return codigo;
}

// An empty box is left without a refusal, so the user can move on; B_OKClick refuses it later
// through EmpresaLocal. A code that finds no name leaves the label blank.
void TF_GerarParcelasContasPagar::EditEmpresaLocalExit(rtl::Component*) {
  Label10->SetCaption("");
  if (data::OneLine(EditEmpresaLocal->Text()).empty()) return;
  const int64_t n = EmpresaLocal();
  const rtl::Variant nome = frame::RetornaValorCampo("VELOR_FIS.EMPRESA", "Razao_social", "CODIGO_EMPRESA", "",
                                                     rtl::Variant(static_cast<double>(n)));
  Label10->SetCaption(nome.IsNullOrEmpty() ? "" : nome.AsString());
}

void TF_GerarParcelasContasPagar::Edit1Exit(rtl::Component*) {
  if (rtl::Trim(Edit1->Text()).empty())
    Recusa("Digite a quantidade de parcelas !", ui::MsgDlgType::Error, Edit1);
  Label7->SetVisible(true);
}

// The box's whole number as its kind reads it; an empty box, or one that holds no whole number, is
// refused in the box's own words.
int64_t TF_GerarParcelasContasPagar::Inteiro(ui::CustomEdit& caixa, const std::string& recusa) const {
  // An empty box and a conversion error both fall through to the one refusal below. No value is
  // returned after it, so this method depends on Recusa throwing, as do the other checks in this
  // file.
  try {
    if (!ui::ReadBox(caixa).empty()) return ui::ReadWholeBox(caixa);
  } catch (const rtl::EConvertError&) {
  }
  Recusa(recusa, ui::MsgDlgType::Error, &caixa);
}

int64_t TF_GerarParcelasContasPagar::Quantidade() const {
  const std::string contagem = rtl::Trim(Edit1->Text());
  if (contagem.empty()) Recusa("Digite a quantidade de parcelas !", ui::MsgDlgType::Error, Edit1);
  const int64_t n = Inteiro(*Edit1, "A quantidade de \"Parcelas\" deve ser um número inteiro (informado: \"" +
                                        contagem + "\")! Por favor, verifique!");
  if (n < 1) Recusa("Digite a quantidade de parcelas !", ui::MsgDlgType::Error, Edit1);
  return n;
}

int64_t TF_GerarParcelasContasPagar::Intervalo() const {
  const std::string texto = rtl::Trim(Edit2->Text());
  const int64_t dias = Inteiro(*Edit2, "O intervalo de \"Projeção Dias\" deve ser um número inteiro de dias "
                                       "(informado: \"" + texto + "\")! Por favor, verifique!");
  // Below a day the instalments would fall on or before the title's own due date.
  if (dias < 1)
    Recusa("O intervalo de \"Projeção Dias\" deve ser de pelo menos 1 dia (informado: \"" + texto +
               "\")! Por favor, verifique!",
           ui::MsgDlgType::Error, Edit2);
  return dias;
}

// The last instalment's due date must be one the date boxes take (up to 31/12/9999); counted before
// anything is created, without the database.
void TF_GerarParcelasContasPagar::VerificaUltimoVencimento(int64_t n) const {
  // The fixed date needs no check of its own: there every instalment falls on the start date,
  // which the box has already accepted.
  const std::optional<rtl::TDateTime> inicio = ui::ReadDateBox(*cxDateEdit1);
  if (!inicio) throw rtl::EConvertError("Informe uma data válida !");
  const rtl::TDateTime ultimaData = rtl::EncodeDate(9999, 12, 31);
  bool passa = false;
  if (ZivudiRadioGroup1->ItemIndex() == kProjecaoDias) {
    // Same sum as Vencimento's, done at once: a start date and 3 instalments of 30 days end 90
    // days later. long double keeps a huge count times a huge interval from overflowing.
    passa = std::floor(double(*inicio)) + static_cast<long double>(n) * Intervalo() > double(ultimaData);
  } else if (ZivudiRadioGroup1->ItemIndex() == kDiaFixo) {
    int ano = 0, mes = 0, dia = 0;
    rtl::DecodeDate(*inicio, ano, mes, dia);
    // Months are counted from year 0. November 2024 plus 14 gives 2024 * 12 + 10 + 14 = 24312, and
    // 24312 / 12 = 2026, that is January 2026. December 9999 is 119999 months and still passes;
    // one month more reaches 10000 and is refused.
    passa = (static_cast<long double>(ano) * 12 + (mes - 1) + n) / 12 >= 10000;
  }
  if (passa)
    Recusa("O vencimento da última parcela passaria de " + rtl::DateToStr(ultimaData) +
               ", a última data aceita! Por favor, verifique a quantidade de parcelas e o intervalo!",
           ui::MsgDlgType::Error, Edit1);
}

// anterior counts only when projecting days, from the second instalment on, so the caller must go
// from 1 upwards and pass back each result. From 10/01/2025 with 30 days, the first falls on
// 09/02/2025 and the second on 11/03/2025. The floor drops any time of day.
rtl::TDateTime TF_GerarParcelasContasPagar::Vencimento(int parcela, rtl::TDateTime anterior) const {
  const std::optional<rtl::TDateTime> inicio = ui::ReadDateBox(*cxDateEdit1);
  if (!inicio) throw rtl::EConvertError("Informe uma data válida !");
  switch (ZivudiRadioGroup1->ItemIndex()) {
    case kProjecaoDias:
      return rtl::TDateTime(std::floor(parcela == 1 ? double(*inicio) : double(anterior)) + Intervalo());
    case kDiaFixo: {
      // The database's month addition keeps a month's last day on the last day.
      auto q = Consulta(
          "select TO_CHAR(ADD_MONTHS(:data,:parcela),'DD/MM/YYYY') data_vendimento "
          "from dual");
      // The months are added to the start date and not to the previous instalment, so a short
      // month does not pull the later ones back: 31/01/2025 gives 28/02/2025 and then 31/03/2025.
      q->ParamByName("data").SetAsDateTime(rtl::TDateTime(std::floor(double(*inicio))));
      q->ParamByName("parcela").SetAsInteger(parcela);
      q->Open();
      return rtl::StrToDate(q->Fields(0)->AsString());
    }
    default:
      return rtl::TDateTime(std::floor(double(*inicio)));
  }
}

// What is left of the entry note after all the titles that point to it. Instalments copy
// SEQUENCIAL_NOTA_ENTRADA and are committed one by one, so the earlier ones of the run are already
// in the sum: for a note of 1000, a source title of 300 and two instalments of 300 leave 100 for
// the last. With no note, no row or nothing left, valor comes back unchanged.
rtl::Currency TF_GerarParcelasContasPagar::RestoDaNota(rtl::Currency valor) const {
  data::DataSet& m = *edicao_->MainTable;
  const data::Field& nota = m.FieldByName("SEQUENCIAL_NOTA_ENTRADA");
  if (nota.IsNull()) return valor;
  auto q = Consulta(
      "select /*PRG #6123*/ n.valor_total - nvl((select sum(t.valor) from velor_fin.titulo_pagar t\n"
      "                                          where t.sequencial_nota_entrada = n.sequencial_nota_entrada), 0) resto\n"
      "  from velor_mat.nota_entrada n\n"
      " where n.sequencial_nota_entrada = :nota");
  q->ParamByName("nota").SetValue(nota.Value());
  q->Open();
  if (q->IsEmpty() || q->Fields(0)->IsNull()) return valor;
  const rtl::Currency resto = q->Fields(0)->AsCurrency();
  return resto > rtl::Currency() ? resto : valor;
}

// The number is looked up together with the source's company, title kind and supplier, three
// columns that each instalment copies unchanged.
bool TF_GerarParcelasContasPagar::NumeroJaExiste(const std::string& numero) const {
  data::DataSet& m = *edicao_->MainTable;
  return TituloComMesmoNumero(numero, m.FieldByName("CODIGO_EMPRESA").Value(),
                              m.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value(),
                              m.FieldByName("CODIGO_FORNECEDOR").Value(), rtl::Variant());
}

// Writes one instalment and its cost rows, committed together at the end. MainTable must still
// stand on the source title, since its key and the lock's columns are read from there. previsao is
// used only when origem is "P"; otherwise it may be left at its defaults.
void TF_GerarParcelasContasPagar::CriaParcela(double chave, rtl::TDateTime vencimento, rtl::Currency valor,
                                              const std::string& numero, const std::string& origem,
                                              const DaPrevisao& previsao) {
  data::DataSet& m = *edicao_->MainTable;
  const rtl::Variant fonte = m.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value();
  data::TransactionGuard transacao(data::FindDatabase("Data_Base"));
  // Checked again inside the instalment's transaction, the number's key locked until the commit: a desk
  // saving the same number at once waits for it and then sees this one.
  TravaNumeroTitulo(numero, m.FieldByName("CODIGO_EMPRESA").Value(), m.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value(),
                    m.FieldByName("CODIGO_FORNECEDOR").Value());
  if (NumeroJaExiste(numero)) frame::RecusaForaDaTransacao(kMsgTituloMesmoNumero, ui::MsgDlgType::Warning, nullptr);
  {
    auto q = Consulta(InsercaoDaParcela(origem == "P"));
    q->ParamByName("SEQUENCIAL").SetAsFloat(chave);
    q->ParamByName("VENCIMENTO").SetAsDateTime(vencimento);
    q->ParamByName("VALOR").SetAsCurrency(valor);
    q->ParamByName("NUMERO_TITULO").SetAsString(numero);
    q->ParamByName("ORIGEM").SetAsString(origem);
    q->ParamByName("ORIGEM_CHAVE").SetValue(fonte);
    if (origem == "P") {
      q->ParamByName("DATA_EMISSAO").SetAsDateTime(previsao.emissao);
      q->ParamByName("CODIGO_EMPRESA_LOCAL").SetAsFloat(static_cast<double>(previsao.empresaLocal));
    }
    q->ExecSQL();
  }
  // The source's cost split, adding up to the instalment's value; none when the new title has one.
  auto custos = Consulta(
      "select /*PRG #6123*/ c.valor, c.codigo_objeto_custo, c.codigo_empenho, c.origem, c.id_historico,\n"
      "       (select count(*) from velor_fin.custo_titulo_pagar n where n.sequencial_titulo_pagar = :nova) ja_tem\n"
      "  from velor_fin.custo_titulo_pagar c\n"
      " where c.sequencial_titulo_pagar = :fonte\n"
      " order by c.id_custo_titulo_pagar");
  custos->ParamByName("nova").SetAsFloat(chave);
  custos->ParamByName("fonte").SetValue(fonte);
  custos->Open();
  if (!custos->IsEmpty() && custos->FieldByName("ja_tem").AsFloat() == 0) {
    std::vector<rtl::Currency> valores;
    // The values are collected in a pass of their own because the split needs their sum before the
    // first row can be written.
    for (custos->First(); !custos->Eof(); custos->Next()) valores.push_back(Moeda(custos->FieldByName("valor")));
    const std::vector<rtl::Currency> copia = RateiaCustoParcela(valores, valor);
    auto insere = Consulta(
        "insert /*PRG #6123*/ into velor_fin.custo_titulo_pagar\n"
        "  (id_custo_titulo_pagar, sequencial_titulo_pagar, valor, codigo_objeto_custo, codigo_empenho, origem,\n"
        "   id_historico)\n"
        "values (velor_fin.sq_custo_titulo_pagar.nextval, :titulo, :valor, :objeto, :empenho, :origem, :historico)");
    size_t i = 0;
    // The second pass walks the same open result, so copia[i] belongs to the current row. The
    // other columns of each cost row are copied as they are, nulls included.
    for (custos->First(); !custos->Eof(); custos->Next(), ++i) {
      insere->ParamByName("titulo").SetAsFloat(chave);
      insere->ParamByName("valor").SetAsCurrency(copia[i]);
      insere->ParamByName("objeto").SetValue(custos->FieldByName("codigo_objeto_custo").Value());
      insere->ParamByName("empenho").SetValue(custos->FieldByName("codigo_empenho").Value());
      insere->ParamByName("origem").SetValue(custos->FieldByName("origem").Value());
      insere->ParamByName("historico").SetValue(custos->FieldByName("id_historico").Value());
      insere->ExecSQL();
    }
  }
  transacao.Commit();
}

void TF_GerarParcelasContasPagar::B_OKClick(rtl::Component*) {
  // What the question acts on is checked before it is asked.
  const int64_t n = Quantidade();
  VerificaUltimoVencimento(n);
  if (ui::MessageDlg("Confirma a criação das parcelas?", ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
    return;
  TF_Titulo_Pagar_Detalhe& d = *edicao_;
  data::Query& m = *d.MainTable;
  const bool editando = m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert;
  // Pending edits must reach the database first: CriaParcela copies the source with a SELECT on
  // the table, which would miss values still held only in the form.
  if (d.AtivaOuDesativa && m.FieldByName("DATA_BAIXA").IsNull() && editando) d.Gravar(m);

  // Each instalment gets the title's full value; it is not divided by n. Only the last one may
  // differ, through RestoDaNota.
  rtl::Currency valor = Moeda(m.FieldByName("VALOR"));
  const NumeracaoParcelas numeracao = LeNumeroOrigem(m.FieldByName("NUMERO_TITULO").AsString());
  // Every number is checked before the first instalment is written: a collision found half-way would
  // leave the run's first instalments behind. Each one is checked again as it is created (CriaParcela).
  for (int64_t i = 1; i <= n; ++i)
    if (NumeroJaExiste(NumeroDaParcela(numeracao, numeracao.ultimo + i)))
      Recusa(kMsgTituloMesmoNumero, ui::MsgDlgType::Warning, nullptr);
  rtl::TDateTime vencimento = 0;
  for (int64_t i = 1; i <= n; ++i) {
    vencimento = Vencimento(static_cast<int>(i), vencimento);
    // The tests below look at origem and not at the radio button, so a source title whose own
    // ORIGEM is "P" takes the forecast's path as well.
    const std::string origem = Previsao() ? "P" : m.FieldByName("ORIGEM").AsString();
    d.Verifica_Rateio();
    DaPrevisao previsao;
    if (origem == "P") {
      previsao.empresaLocal = EmpresaLocal();
      const std::optional<rtl::TDateTime> emissao = ui::ReadDateBox(*cxDateEdit2);
      if (!emissao) Recusa("É necessário informar data de Emissão!  ", ui::MsgDlgType::Error, cxDateEdit2);
      previsao.emissao = *emissao;
    }
    double chave = 0;
    {
      // The key is drawn before the insert because the title row and its cost rows both need it.
      // Oracle does not take back a sequence value, so a failed instalment leaves a gap.
      auto q = Consulta("select velor_fin.sq_titulo_pagar.nextval sequencial from dual");
      q->Open();
      chave = q->Fields(0)->AsFloat();
    }
    // Only now are the run's earlier instalments all committed and counted in the note's rest.
    // Forecasts keep the title's value to the end.
    if (origem != "P" && i == n) {
      valor = RestoDaNota(valor);
      Label7->SetCaption(rtl::FormatFloat("##,###,##0.00", valor.ToDouble()));
    }
    v_numero_titulo = NumeroDaParcela(numeracao, numeracao.ultimo + i);
    try {
      CriaParcela(chave, vencimento, valor, v_numero_titulo, origem, previsao);
    } catch (...) {
      // Instalments committed before the failure stay in the database; the zero only makes the
      // edit window return to the source title.
      v_new_sequencial = 0;
      throw;
    }
    v_new_sequencial = chave;
  }
  ui::MessageDlg("Parcelas geradas com sucesso !", ui::MsgDlgType::Information, ui::mbOK);
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// ---------------------------------------------------------------------------------------------
// The edit window's button
// ---------------------------------------------------------------------------------------------

namespace {

rtl::Guarded<TF_GerarParcelasContasPagar> F_GerarParcelasContasPagar;

// The form is kept for the next opening as long as it belongs to this edit window. One made for
// another window holds that window in edicao_ and would copy its title, so a new one is created.
TF_GerarParcelasContasPagar& Gerador(TF_Titulo_Pagar_Detalhe& d) {
  TF_GerarParcelasContasPagar* g = F_GerarParcelasContasPagar.get();
  if (!g || g->Owner() != &d) {
    g = ui::CreateForm<TF_GerarParcelasContasPagar>(&d, &d);
    F_GerarParcelasContasPagar = g;
  }
  return *g;
}

}  // namespace

void GeraParcelasDoTitulo(TF_Titulo_Pagar_Detalhe& d) {
  data::Query& m = *d.MainTable;
  if (m.FieldByName("VALOR").IsNull())
    Recusa("Valor deve ser digitado !", ui::MsgDlgType::Error, d.DBEdit7);
  d.GeraCustoTituloPagar();
  const bool editando = m.State() == data::DataSetState::Edit || m.State() == data::DataSetState::Insert;
  if (d.AtivaOuDesativa && m.FieldByName("DATA_BAIXA").IsNull() && editando) d.Gravar(m);

  TF_GerarParcelasContasPagar& g = Gerador(d);
  g.Edit1->SetText("1");
  g.Label7->SetCaption(rtl::FormatFloat("##,###,##0.00", m.FieldByName("VALOR").AsFloat()));
  const data::Field& original = m.FieldByName("DATA_VENCIMENTO_ORIGINAL");
  // The start date has to be set here: the window opens in day projection, and the mode's click
  // handler loads the date only for the fixed date.
  g.cxDateEdit1->SetDate(original.IsNull() ? std::nullopt : std::optional<rtl::TDateTime>(original.AsDateTime()));
  for (ui::Control* c : std::initializer_list<ui::Control*>{g.Label5, g.Label8, g.Label6, g.DBText1})
    c->SetVisible(false);
  // Index 2 is kProjecaoDias.
  g.ZivudiRadioGroup1->SetItemIndex(2);
  g.ShowModal();

  // Taken before the query is closed below, while the source title's key can still be read from
  // its row.
  const rtl::Variant chave =
      g.v_new_sequencial != 0 ? rtl::Variant(g.v_new_sequencial) : m.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value();
  TF_Titulo_Pagar* lista = F_Titulo_Pagar.get();
  // The reload applies only when the edit window works directly on the title list's query; any
  // other query is left as it is. The list's main SQL is put back, if there is one, before the
  // parameters are set, and a row that is found goes straight into edit state.
  if (lista && &m == lista->Q_TituloPagar) {
    m.Close();
    if (!lista->GetSQLPrincipal().empty()) m.SetSQL(lista->GetSQLPrincipal());
    m.ParamByName("EMPRESA").SetAsInteger(0);
    m.ParamByName("USUARIO").SetAsString(rtl::UpperCase(rtl::Trim(frame::RetornaUsuario())));
    m.ParamByName("CHAVE").SetValue(chave);
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) m.ParamByName(p).SetAsString("S");
    m.Open();
    if (!m.IsEmpty()) m.Edit();
  }
  if (data::Query* custo = d.Q_Custo_Titulo_Pagar) {
    custo->Close();
    // The cost rows follow the same key, so title and costs shown belong together. The query is
    // reopened even if it lacks this parameter.
    if (data::Param* p = custo->Params().FindParam("SEQUENCIAL_TITULO_PAGAR")) p->SetValue(chave);
    custo->Open();
  }
  d.PageControl1->SetActivePage(d.TabSheet1);
  if (d.DBDateEdit2->CanFocus()) d.DBDateEdit2->SetFocus();
  d.gerou_parcela = 1;
}

}  // namespace payables
