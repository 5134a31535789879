// The collection and tax barcodes of the payment-modality window: the five pages "Contas e Tributos com
// Código de Barras", where the code is entered as the barcode or as the four blocks of its typed line;
// and the codes of the tax pages without barcode: the INSS payment code, Unibanco's GPS lists and
// Citibank's branch.

#include <string>

#include "forms/C_PesquisaGlobal.h"
#include "frame/Campos.h"
#include "frame/U_Library.h"
#include "modality/CodBarFEBRABAN.h"
#include "modality/CorteBoleto.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Properties.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/EntryMarks.h"

namespace modality {

namespace {

// Turns a collection code into the row's barcode, typed line, due date and amount, and looks up
// the codes of the tax pages. The barcode and the four blocks meet in one path: checked blocks are
// joined into a barcode, put in the barcode edit and sent through that edit's exit, which decodes
// it and writes the row. A code entered on a slip page is decoded separately but ends in the same
// write. The searches all use the one shared dialog, so each sets the SQL, the result column and
// WordSearch before opening it.
const PaginaTributos* PaginaDoBancoTributos(int64_t banco) {
  const RegistroBanco* b = RegistroDeTributos(static_cast<int>(banco));
  return b ? &b->tributos : nullptr;
}

// The property is set by name, so edits of different classes need no cast; a null component is
// skipped.
void SoLeitura(rtl::Component* c, bool on) {
  if (c) ui::SetProperty(*c, "ReadOnly", on ? "True" : "False");
}

// A code box's text as its kind reads it: blanks around dropped, a control character a blank.
std::string TextoDoEdit(rtl::Component* c) {
  // A null component or one that is no edit reads as empty text, which the exits treat as nothing
  // entered.
  auto* e = dynamic_cast<ui::CustomEdit*>(c);
  return e ? ui::ReadBox(*e) : std::string();
}

}  // namespace

// The title's issue date, against which the barcode's due date is kept or dropped.
static std::optional<rtl::TDateTime> EmissaoDoTitulo(data::DataSet& titulo) {
  // A closed title, a missing field or an empty date all give no date; the data set is asked for
  // the field only once it is known to be open.
  const data::Field* f = titulo.Active() ? titulo.FindField("DATA_EMISSAO") : nullptr;
  if (!f || f->IsNull()) return std::nullopt;
  return f->AsDateTime();
}

// Only "B" opens the barcode edit and locks the blocks; any other mode does the reverse, so the
// two entries are never both open. A bank without a collection page changes nothing.
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaLayoutTributos(const std::string& modo) {
  const PaginaTributos* p = PaginaDoBancoTributos(BancoDaLinha());
  if (!p) return;
  const bool barra = modo == "B";
  SoLeitura(Componente(p->edit), !barra);
  for (const char* b : p->blocos) SoLeitura(Componente(b), barra);
  // The due date is locked when the row's stored barcode carries one, and otherwise left for the
  // person to type.
  SoLeitura(Componente(p->vencimento),
            CodBarPossuiVencimento(Linha().FieldByName("CODIGO_BARRA_BOLETO").AsString(), EmissaoDoTitulo(Titulo())));
  // The amount is locked in both modes, since GravaCodigoDeContas takes it from the code.
  SoLeitura(Componente(p->valor), true);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TributosLayoutClick(rtl::Component* Sender) {
  auto* r = dynamic_cast<ui::CustomRadioGroup*>(Sender);
  // Item 0 is the barcode. Any other index, -1 for no choice included, selects the blocks; a
  // sender that is no radio group falls back to the barcode.
  AjustaLayoutTributos(r && r->ItemIndex() != 0 ? "L" : "B");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarTributosExit(rtl::Component* Sender) {
  const PaginaTributos* p = nullptr;
  // The page comes from the edit's own name, not from the row's bank.
  for (const PaginaTributos* x : PaginasTributos())
    if (Sender && Sender->Name() == x->edit) p = x;
  if (!p) return;
  const std::string texto = DigitosDoCodigo(TextoDoEdit(Sender));
  // An emptied edit leaves the row's code as it was; the clear buttons are what remove it.
  if (texto.empty()) return;
  // The edit is made to show the text that is decoded, and is rewritten only when the two differ.
  if (auto* e = dynamic_cast<ui::Control*>(Sender); e && e->Text() != texto) e->SetText(texto);
  const Decodificacao d = DecodificaCodBarFEBRABAN(texto, EmissaoDoTitulo(Titulo()));
  if (d.mensagem) frame::Recusa(d.mensagem, ui::MsgDlgType::Error, dynamic_cast<ui::WinControl*>(Sender));
  GravaCodigoDeContas(d.codigo, p->valorDocumento);
  // The lock follows the code just decoded: a date in it closes the due-date edit, and a code
  // without one opens it again.
  SoLeitura(Componente(p->vencimento), d.codigo.DataVencimento > 0);
}

// The single place where a decoded code reaches the row, so barcode, blocks, line and amount come
// from the same decoding.
void TF_Titulo_Pagar_Detalhe_Modalidade::GravaCodigoDeContas(const TCodBarFEBRABAN& c, bool valorDocumento) {
  data::Query& linha = Linha();
  linha.FieldByName("CODIGO_BARRA_BOLETO").SetAsString(c.codigoBarra);
  // A code without a due date leaves the row's date alone, so one typed by the person survives.
  if (c.DataVencimento > 0) linha.FieldByName("DATA_VENCIMENTO_BOLETO").SetAsDateTime(c.DataVencimento);
  const std::string blocos[] = {c.linhaDigitavelBloco1, c.linhaDigitavelBloco2, c.linhaDigitavelBloco3,
                                c.linhaDigitavelBloco4};
  for (int i = 0; i < 4; ++i) {
    // The array counts from 0 and the fields from 1: blocos[0] goes to LINHA_DIGITAVEL_BLOCO1 and
    // blocos[3] to LINHA_DIGITAVEL_BLOCO4.
    linha.FieldByName("LINHA_DIGITAVEL_BLOCO" + std::to_string(i + 1)).SetAsString(blocos[i]);
  }
  linha.FieldByName("LINHA_DIGITAVEL_BOLETO").SetAsString(c.LinhaDigitavel());
  // The amounts are the code's, not a person's entry: copies, which the save judges.
  data::CopyEntry(linha.FieldByName("VALOR"), rtl::Variant(c.Valor));
  // Only pages whose record asks for it get the document amount too; the slip pages pass false.
  if (valorDocumento) data::CopyEntry(linha.FieldByName("VALOR_DOCUMENTO"), rtl::Variant(c.Valor));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CodigoDeContasNaPaginaBoleto(ui::CustomEdit& edit, bool linhaDigitavel) {
  auto recusa = [&](const char* mensagem, ui::MsgDlgType tipo) { frame::Recusa(mensagem, tipo, &edit); };
  std::string codigo = edit.Text();
  if (linhaDigitavel) {
    // The typed line of a collection code: four blocks of 12, each with its own check digit.
    if (codigo.size() != 48) recusa(kMsgQtdLinhaDigitavel, ui::MsgDlgType::Error);
    for (size_t i = 0; i < 4; ++i) {
      // Block i starts at character 12 * i, so the third (i = 2) is characters 24 to 35. The first
      // block goes along with every check, as it does in BlocoTributosExit.
      const VerificacaoBloco v = VerificaBloco(std::string_view(codigo).substr(12 * i, 12), codigo.substr(0, 12));
      if (v.mensagem) recusa(v.mensagem, v.aviso ? ui::MsgDlgType::Warning : ui::MsgDlgType::Error);
    }
    // All four pieces are cut from the old text before the assignment, after which codigo holds a
    // barcode, as it does when the person entered one directly.
    codigo = CodigoDosBlocos(codigo.substr(0, 12), codigo.substr(12, 12), codigo.substr(24, 12), codigo.substr(36, 12));
  }
  const Decodificacao d = DecodificaCodBarFEBRABAN(codigo, EmissaoDoTitulo(Titulo()));
  if (d.mensagem) recusa(d.mensagem, ui::MsgDlgType::Error);
  GravaCodigoDeContas(d.codigo, false);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BlocoTributosExit(rtl::Component* Sender) {
  const PaginaTributos* p = nullptr;
  for (const PaginaTributos* x : PaginasTributos())
    for (const char* b : x->blocos)
      if (Sender && Sender->Name() == b) p = x;
  if (!p) return;
  auto* radio = dynamic_cast<ui::CustomRadioGroup*>(Componente(p->radio));
  // Blocks count only while the radio stands on item 1, the typed line; in the barcode layout,
  // leaving a block does nothing.
  if (!radio || radio->ItemIndex() != 1) return;
  const std::string bloco = TextoDoEdit(Sender);
  if (bloco.empty()) return;
  // Each block is checked as it is left, so a wrong one is reported at its own edit and not only
  // once the line is complete.
  const VerificacaoBloco v = VerificaBloco(bloco, TextoDoEdit(Componente(p->blocos[0])));
  if (v.mensagem)
    frame::Recusa(v.mensagem, v.aviso ? ui::MsgDlgType::Warning : ui::MsgDlgType::Error,
                  dynamic_cast<ui::WinControl*>(Sender));
  const std::string codigo = CodigoDosBlocos(TextoDoEdit(Componente(p->blocos[0])), TextoDoEdit(Componente(p->blocos[1])),
                                             TextoDoEdit(Componente(p->blocos[2])), TextoDoEdit(Componente(p->blocos[3])));
  // When the blocks give no barcode, the row and the barcode edit stay untouched.
  if (codigo.empty()) return;
  ui::WriteEntry(Linha().FieldByName("CODIGO_BARRA_BOLETO"), rtl::Variant(codigo));
  rtl::Component* edit = Componente(p->edit);
  if (auto* e = dynamic_cast<ui::Control*>(edit)) e->SetText(codigo);
  // The exit reads the edit's text, so the text must be set first. It then decodes the joined code
  // just like a typed one and writes the blocks back to the row.
  CodBarTributosExit(edit);
}

// ---------------------------------------------------------------- the tax payment codes

namespace {

constexpr const char* kMsgCodigoInss = "Atenção! \rCódigo de Pagamento não localizado!";

// The INSS payment-code edits and their search buttons; F3 clicks the button while it is enabled and
// shown, and on HSBC's page whatever the button's state.
struct EditInss {
  const char* edit;
  const char* botao;
  bool f3SoComBotao;
};

// The pairs must agree with the VELOR_EDIT_INSS uses below: F3 finds its entry here, so an edit
// missing from this table would keep its exit and its button but lose the key.
constexpr EditInss kEditsInss[] = {
    {"edtBanrisulTributoCodPagamento", "btnBanrisulTributoCodPagamento", true},
    {"edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento", true},
    {"Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob", true},
    {"dbtCodigoPagamentoItau", "psqCodigoPagamentoItau", true},
    {"dbtCodigoPagamentoBradesco", "psqCodigoPagamentoBradesco", true},
    {"DBEdit11", "SpeedButton9", false},
};

const EditInss* EditInssDe(const rtl::Component* c) {
  for (const EditInss& e : kEditsInss)
    if (c && (c->Name() == e.edit || c->Name() == e.botao)) return &e;
  return nullptr;
}

// A button that is not found, or is no control, counts as one that cannot be clicked.
bool PodeClicar(rtl::Component* botao) {
  auto* b = dynamic_cast<ui::Control*>(botao);
  return b && b->Visible() && b->Enabled();
}

}  // namespace

// The code as typed keeps; its parameter's key and description follow it, or are cleared when it is
// not found. Every page, HSBC's too, says so: a key left from an earlier code would be saved with the
// row. A failing look-up clears them as well and reaches the error dialog.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConsultaCodigoInss() {
  data::Query& r = Linha();
  const data::Field& codigo = r.FieldByName("CODIGO_PARAMETRO_PAG_INSS");
  if (codigo.IsNull() || codigo.AsLargeInt() == 0) return;
  // Both failure paths use this, so key and description go together and neither is left beside a
  // code it does not belong to.
  auto limpa = [&] {
    r.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").Clear();
    r.FieldByName("DESCRICAO_PARAMETRO_PAG_INSS").Clear();
  };
  bool achou = false;
  // The values are held outside the try block, so the row is written after the query is closed,
  // and an error in that write does not run the clearing meant for a failed look-up.
  rtl::Variant id, descricao;
  try {
    data::Query q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SetSQL(
        "SELECT /*PRG #6018 */ ID_PARAMETRO_PAGAMENTO_INSS, DESCRICAO   FROM VELOR_RH.PARAMETRO_PAGAMENTO_INSS  "
        "WHERE CODIGO = :CODIGO_PARAMETRO_PAG_INSS");
    q.ParamByName("CODIGO_PARAMETRO_PAG_INSS").SetAsInteger(codigo.AsLargeInt());
    q.Open();
    achou = !q.IsEmpty();
    if (achou) {
      id = rtl::Variant(q.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").AsFloat());
      descricao = q.FieldByName("DESCRICAO").Value();
    }
  } catch (...) {
    limpa();
    // The same exception goes on after the clearing, so the caller does not take the look-up for a
    // success.
    throw;
  }
  if (achou) {
    r.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").SetValue(id);
    r.FieldByName("DESCRICAO_PARAMETRO_PAG_INSS").SetValue(descricao);
    return;
  }
  ui::MessageDlg(kMsgCodigoInss, ui::MsgDlgType::Error, ui::mbOK);
  limpa();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaCodigoInss(const char* edit) {
  FocaSePuder(Componente(edit));
  forms::TF_PesquisaGlobal& pesquisa = *frame::F_PesquisaGlobal;
  pesquisa.Query->SQL().SetText(
      "SELECT /*PRG #6018 */ codigo \"Código\", SUBSTR(descricao, 1, 250) \"Descrição\"\n"
      "FROM VELOR_RH.PARAMETRO_PAGAMENTO_INSS WHERE \n"
      "descricao Like :WordSearch");
  // Columns count from 1 and the code comes first here; the bank searches list the name first and
  // therefore use 2.
  pesquisa.ResultField = 1;
  pesquisa.WordSearch = true;
  const rtl::Variant escolhido = pesquisa.Open();
  // A cancelled search returns Null and leaves the code, its key and its description as they were.
  if (escolhido.IsNull()) return;
  ui::WriteEntry(Linha().FieldByName("CODIGO_PARAMETRO_PAG_INSS"), escolhido);
  // The chosen code must be in the row by now, because ConsultaCodigoInss reads the field and not
  // the edit.
  ExecutaSaida(edit);
}

namespace {
void F3Inss(TF_Titulo_Pagar_Detalhe_Modalidade& w, rtl::Component* Sender, ui::Word Key) {
  const EditInss* e = EditInssDe(Sender);
  if (!e || Key != ui::VK_F3) return;
  // For DBEdit11 the flag is false, so the button is not even looked up and F3 opens the search.
  if (!e->f3SoComBotao || PodeClicar(w.FindComponent(e->botao))) w.PesquisaCodigoInss(e->edit);
}
}  // namespace

// Defines three handlers for a pair: the edit's exit and key-down, and the button's click.
// VELOR_EDIT_INSS(DBEdit11, SpeedButton9) yields DBEdit11Exit, DBEdit11KeyDown and
// SpeedButton9Click, the last calling PesquisaCodigoInss("DBEdit11"). The names are pasted
// together, so they must match the class's declarations exactly.
#define VELOR_EDIT_INSS(EDIT, BOTAO)                                                                          \
  void TF_Titulo_Pagar_Detalhe_Modalidade::EDIT##Exit(rtl::Component*) { ConsultaCodigoInss(); }             \
  void TF_Titulo_Pagar_Detalhe_Modalidade::EDIT##KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState) { \
    F3Inss(*this, Sender, Key);                                                                             \
  }                                                                                                         \
  void TF_Titulo_Pagar_Detalhe_Modalidade::BOTAO##Click(rtl::Component*) { PesquisaCodigoInss(#EDIT); }
VELOR_EDIT_INSS(edtBanrisulTributoCodPagamento, btnBanrisulTributoCodPagamento)
VELOR_EDIT_INSS(edtSofisaTributoCodPagamento, btnSofisaTributoCodPagamento)
VELOR_EDIT_INSS(Edt_CodigoPagamentoSicoob, SpBCodigoPagamentoSicoob)
VELOR_EDIT_INSS(dbtCodigoPagamentoItau, psqCodigoPagamentoItau)
VELOR_EDIT_INSS(dbtCodigoPagamentoBradesco, psqCodigoPagamentoBradesco)
VELOR_EDIT_INSS(DBEdit11, SpeedButton9)
#undef VELOR_EDIT_INSS

// One of the window's constant lists, the whole list without a search panel; the chosen column's text
// goes into the field.
void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaListaConstante(const char* edit, const std::string& sql, int coluna,
                                                                const char* campo) {
  FocaSePuder(Componente(edit));
  forms::TF_PesquisaGlobal& pesquisa = *frame::F_PesquisaGlobal;
  pesquisa.Query->SQL().SetText(sql);
  // The dialog is shared and the other searches leave WordSearch on, so it has to be turned off
  // here each time.
  pesquisa.WordSearch = false;
  pesquisa.ResultField = coluna;
  const rtl::Variant escolhido = pesquisa.Open();
  if (escolhido.IsNull()) return;
  // Only the named field is written; the other columns of the chosen line are dropped.
  ui::WriteEntry(Linha().FieldByName(campo), escolhido);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqCodPagGPSUnbClick(rtl::Component*) {
  PesquisaListaConstante("dbeCodReceitaUnb", SQL_TipoDocUnb, 1, "CODIGO_RECEITA_TRIBUTO");
}
// The same list as psqCodPagGPSUnbClick, but its third column; choosing a type leaves the revenue
// code as it is, and the reverse.
void TF_Titulo_Pagar_Detalhe_Modalidade::psqTipoDocUnbClick(rtl::Component*) {
  PesquisaListaConstante("dbeTipoDocUnb", SQL_TipoDocUnb, 3, "TIPO_DOCUMENTO");
}
// F3 depends on the button being shown, not on its being enabled.
void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodReceitaUnbKeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  if (Key == ui::VK_F3 && psqCodPagGPSUnb->Visible()) psqCodPagGPSUnbClick(psqCodPagGPSUnb);
}
void TF_Titulo_Pagar_Detalhe_Modalidade::dbeTipoDocUnbKeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  if (Key == ui::VK_F3 && psqTipoDocUnb->Visible()) psqTipoDocUnbClick(psqTipoDocUnb);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqFilialCitiBankClick(rtl::Component*) {
  PesquisaListaConstante("dbeFilialCitiBank", SQL_FilialCitiBank, 1, "CODIGO_FILIAL");
}
// Unlike Unibanco's edits, this one opens the list whatever the state of its button.
void TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankKeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  if (Key == ui::VK_F3) psqFilialCitiBankClick(psqFilialCitiBank);
}

// The branch's name beside its code; a code is compared as text, so "1" is no branch.
void TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankExit(rtl::Component*) {
  // MainTable is tested before the row is reached. With no open row or no code, the label is
  // emptied, so the name of an earlier branch does not stay.
  if (!MainTable || !Linha().Active() || Linha().FieldByName("CODIGO_FILIAL").AsString().empty()) {
    lblFilialCitiBank->SetCaption("");
    return;
  }
  data::Query q(nullptr);
  q.SetDatabaseName("Data_Base");
  // The constant list becomes a subquery, so its quoted column alias can be filtered like a real
  // column; the code itself goes in as a parameter.
  q.SQL().SetText("select /*PRG #6018 */ * from (" + SQL_FilialCitiBank + ") where \"Código\" = :codigo_filial");
  q.ParamByName("codigo_filial").SetAsString(Linha().FieldByName("CODIGO_FILIAL").AsString());
  q.Open();
  // An unknown code gives an empty label without a message, and the code stays in the row.
  lblFilialCitiBank->SetCaption(q.IsEmpty() ? std::string() : q.FieldByName("Filial").AsString());
}

}  // namespace modality
