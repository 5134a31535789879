/*
 * Runs the dialog in which one occurrence of a title is entered, and holds the rules for the form
 * and amount of its complement. The dialog edits the row of the title window's
 * Q_HistoricoOcorrencia directly. Picking a type leads to DBEdit1Exit, which reads the type's
 * settings, prepares the complement box and fills the row; later typing reaches the row through
 * ZivudiMaskEdit1Change. The refusal functions change no dataset: they return a message, or an
 * empty text when the complement may stay, and the caller decides how to show it.
 */
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "forms/C_PesquisaGlobal.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"

namespace payables {

rtl::Guarded<TF_Titulo_Pagar_Detalhe_Ocorrencia> F_Titulo_Pagar_Detalhe_Ocorrencia;

std::string MensagemOcorrenciaNaoPermitida(const std::string& usuario, const std::string& descricao) {
  return "Operação não permitida! Usuário: \"" + usuario + "\", não tem permissão na oocorrencia a pagar: \"" +
         descricao + "\".  Por favor, verifique!";
}

// With a comma for decimals and a point for thousands, "1.500,00" is one digit, one group and two
// decimals, and ",5" takes the last branch. "1.50" matches nothing, because a group needs three
// digits.
std::string PadraoComplementoNumerico() {
  const rtl::FormatSettings& f = rtl::Formats();
  // Each separator in brackets: a point is no wildcard there, for either reader.
  const std::string d = std::string("[") + f.DecimalSeparator + "]";
  const std::string g = std::string("[") + f.ThousandSeparator + "]";
  // Both whole-number branches stop at twelve digits: {1,12} plain, or three digits followed by
  // three groups of three. NumeroGrandeDemais starts at thirteen, so the two limits must change
  // together.
  return "^ *[+-]?(([0-9]{1,12}|[0-9]{1,3}(" + g + "[0-9]{3}){1,3})(" + d + "[0-9]{0,4})?|" + d + "[0-9]{1,4}) *$";
}

std::optional<rtl::Currency> ComplementoNumerico(std::string_view texto) {
  static std::string padrao;
  static std::regex forma;
  // The expression is compiled again only when the session's separators have changed the pattern
  // since the last call.
  if (const std::string p = PadraoComplementoNumerico(); p != padrao) {
    forma = std::regex(p);
    padrao = p;
  }
  rtl::Currency valor;
  // The pattern decides which forms are accepted and TryStrToCurr only supplies the value; if
  // either fails, the result is nullopt.
  if (!std::regex_match(texto.begin(), texto.end(), forma) || !rtl::TryStrToCurr(texto, valor)) return std::nullopt;
  return valor;
}

namespace {

// A day, a month and a four-digit year that make a date: "31/02/2027" and "31/12" are none. The
// complement's mask keeps no literals, so "28022027" is a date too.
bool DataCompleta(std::string texto) {
  // Eight bare digits get their slashes back: "28022027" becomes "28/02/2027" and then passes
  // through the same tests as a typed date.
  if (texto.size() == 8 && texto.find_first_not_of("0123456789") == std::string::npos)
    texto = texto.substr(0, 2) + "/" + texto.substr(2, 2) + "/" + texto.substr(4);
  const size_t barra = texto.rfind('/');
  // The count of slashes is tested first, so a text without one, for which rfind gives npos, never
  // reaches the subtraction. "31/12/27" fails on its two-digit year.
  if (std::count(texto.begin(), texto.end(), '/') != 2 || texto.size() - barra - 1 != 4) return false;
  rtl::TDateTime data = 0;
  return rtl::TryStrToDate(texto, data);
}

// A number in the form of the reader but with more whole digits than it takes (twelve).
bool NumeroGrandeDemais(std::string_view texto) {
  const rtl::FormatSettings& f = rtl::Formats();
  const std::string d = std::string("[") + f.DecimalSeparator + "]";
  const std::string g = std::string("[") + f.ThousandSeparator + "]";
  const std::regex forma("^ *[+-]?([0-9]{13,}|[0-9]{1,3}(" + g + "[0-9]{3}){4,})(" + d + "[0-9]{0,4})? *$");
  return std::regex_match(texto.begin(), texto.end(), forma);
}

std::string Dinheiro(rtl::Currency v) { return rtl::FormatCurr("##,###,###,##0.00", v); }

}  // namespace

std::string RecusaDoComplemento(std::string_view tipoComplemento, std::string_view descricao,
                                std::string_view complemento) {
  const std::string inicio = "O Complemento da ocorrência \"" + std::string(descricao) + "\" ";
  // Must come before the general number test: a thirteen-digit number fails ComplementoNumerico
  // too, and would otherwise be reported as not being a number at all.
  if (tipoComplemento == "N" && NumeroGrandeDemais(complemento))
    return "O Complemento \"" + std::string(complemento) + "\" da ocorrência \"" + std::string(descricao) +
           "\" é grande demais: ele aceita até 12 dígitos inteiros! Por favor, verifique!";
  if (tipoComplemento == "N" && !ComplementoNumerico(complemento))
    return inicio + "deve ser um número! Por favor, verifique!";
  // The date is trimmed here because DataCompleta counts characters; the number patterns allow for
  // blanks themselves.
  if (tipoComplemento == "D" && !DataCompleta(rtl::Trim(complemento)))
    return inicio + "deve ser uma data válida (dd/mm/aaaa)! Por favor, verifique!";
  return {};
}

// Raw counts ten-thousandths, so 1,25 is 12500 and passes the cents test, while 1,255 is 12550 and
// leaves 50. With 80,00 from the other occurrences and a title of 100,00, a complement of 30,00
// gives 110,00 and is refused; 20,00 reaches the value exactly and is accepted.
std::string RecusaDoAbatimento(std::string_view descricao, rtl::Currency complemento, rtl::Currency outras,
                               rtl::Currency valorTitulo) {
  const std::string inicio = "O Complemento da ocorrência \"" + std::string(descricao) + "\" ";
  // The number reader accepts a sign, so "-5" arrives here as a valid number and has to be stopped
  // by its value.
  if (complemento <= rtl::Currency()) return inicio + "deve ser maior que zero! Por favor, verifique!";
  // The rebate keeps cents: 0,001 would be stored as nothing.
  if (complemento.Raw() % 100 != 0) return inicio + "deve ter no máximo 2 casas decimais! Por favor, verifique!";
  const rtl::Currency abatimento = outras + complemento;
  if (abatimento > valorTitulo)
    return "O Abatimento do título ficaria em " + Dinheiro(abatimento) + ", maior que o Valor do título (" +
           Dinheiro(valorTitulo) + ")! Por favor, verifique!";
  return {};
}

// Only a reference to the title window is kept, and the handlers work on its datasets, so that
// window must outlive the dialog.
TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(rtl::Component* owner,
                                                                       TF_Titulo_Pagar_Detalhe& titulo)
    : TF_DetailGrid2(owner), titulo_(titulo) {
  stored_forms::U_Titulo_Pagar_Detalhe_Ocorrencia::Load(*this, &titulo);
  // One line, whatever its kind: a date or a number complement is judged without the blanks around.
  ui::NameEntry(*ZivudiMaskEdit1, data::EntryMark::Text);
  F_Titulo_Pagar_Detalhe_Ocorrencia = this;
}

TF_Titulo_Pagar_Detalhe_Ocorrencia::~TF_Titulo_Pagar_Detalhe_Ocorrencia() {
  // Cleared only while it still points here, so destroying an older dialog leaves a newer one
  // registered.
  if (F_Titulo_Pagar_Detalhe_Ocorrencia.get() == this) F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow(rtl::Component* Sender) {
  FirstTabField = ZivudiDBDateTimeEdit1;
  // The date box is enabled while the base FormShow runs with it as the first field, and disabled
  // again afterwards, so the user cannot change the date.
  ZivudiDBDateTimeEdit1->SetEnabled(true);
  TF_DetailGrid2::FormShow(Sender);
  data::Query& h = *titulo_.Q_HistoricoOcorrencia;
  // The row can be written only in these two states. Floor drops the time of day: 45000.75 becomes
  // 45000.
  if (h.State() == data::DataSetState::Insert || h.State() == data::DataSetState::Edit)
    h.FieldByName("DATA").SetAsDateTime(rtl::TDateTime(std::floor(frame::RetornaDataHoraServidor())));
  ZivudiDBDateTimeEdit1->SetEnabled(false);
  ZivudiMaskEdit1->SetEditMask("");
  ZivudiMaskEdit1->SetText("");
  if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::B_NovoClick(rtl::Component* Sender) {
  if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
  TF_DetailGrid2::B_NovoClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::b_ocorrenciaClick(rtl::Component*) {
  if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
  forms::TF_PesquisaGlobal& p = *frame::F_PesquisaGlobal;
  p.Query->Close();
  // Types the user may not use are left out of the list, but a code can also be typed by hand, so
  // DBEdit1Exit and the check before posting test the permission again.
  p.Query->SQL().SetText(
      "SELECT /*PRG #4044*/ O.DESCRICAO \"Descrição\", O.ID_OCORRENCIA_PAGAR \"Código\"\n"
      "  FROM VELOR_FIN.OCORRENCIA_PAGAR O\n"
      " WHERE UPPER(O.DESCRICAO) LIKE :wordsearch\n"
      "   AND VELOR_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) = 1\n"
      " ORDER BY O.DESCRICAO");
  // Counts the columns of the SELECT above from one: the second is the type's key, so reordering
  // them changes what Open returns.
  p.ResultField = 2;
  p.WordSearch = true;
  const rtl::Variant r = p.Open();
  if (r.IsNull()) return;
  ui::WriteEntry(titulo_.Q_HistoricoOcorrencia->FieldByName("ID_OCORRENCIA_PAGAR"), r);
  // The key was written by code, so the exit handler is called directly to load the type's
  // description and complement settings.
  DBEdit1Exit(DBEdit1);
}

// Writes the box and the field together so they cannot differ. The row must already be open for
// editing, which DBEdit1Exit ensures by returning early in Browse.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::Complemento(const std::string& texto, bool habilita, ui::Color cor) {
  ZivudiMaskEdit1->SetText(texto);
  titulo_.Q_HistoricoOcorrencia->FieldByName("COMPLEMENTO").SetAsString(texto);
  ZivudiMaskEdit1->SetEnabled(habilita);
  ZivudiMaskEdit1->SetColor(cor);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1Exit(rtl::Component*) {
  data::Query& h = *titulo_.Q_HistoricoOcorrencia;
  if (h.State() == data::DataSetState::Browse) return;
  auto q = frame::Consulta(
      "SELECT /*PRG #4044*/ O.DESCRICAO, O.COMPLEMENTO, O.TIPO_COMPLEMENTO, O.CAMPO_MODIFICACAO,\n"
      "       VELOR_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) PERMISSAO\n"
      "  FROM VELOR_FIN.OCORRENCIA_PAGAR O WHERE O.ID_OCORRENCIA_PAGAR = :ID_OCORRENCIA_PAGAR");
  q->ParamByName("ID_OCORRENCIA_PAGAR").SetDataType(data::FieldType::Float);
  q->ParamByName("ID_OCORRENCIA_PAGAR").SetValue(h.FieldByName("ID_OCORRENCIA_PAGAR").Value());
  q->Open();
  if (!q->IsEmpty()) {
    h.FieldByName("COMPLEMENTO").SetEditMask("");
    const std::string descricao = q->FieldByName("DESCRICAO").AsString();
    // Abort leaves the handler before the description or the complement is filled in from a type
    // the user may not use.
    if (q->FieldByName("PERMISSAO").AsFloat() == 0) {
      ui::MessageDlg(MensagemOcorrenciaNaoPermitida(frame::RetornaUsuario(), descricao), ui::MsgDlgType::Error,
                     ui::mbOK);
      if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
      rtl::Abort();
    }
    if (q->FieldByName("COMPLEMENTO").AsFloat() == 1) {
      ZivudiMaskEdit1->SetEnabled(true);
      ZivudiMaskEdit1->SetColor(ui::clWindow);
      const std::string tipo = q->FieldByName("TIPO_COMPLEMENTO").AsString();
      const std::string campo = q->FieldByName("CAMPO_MODIFICACAO").AsString();
      // The 0 in the mask's second part drops the slashes from the box's text, which is why
      // DataCompleta also accepts eight bare digits. The mask is set before any text is put in the
      // box.
      ZivudiMaskEdit1->SetEditMask(tipo == "D" ? "!99/99/0000;0;" : "");
      // Kinds "U" and "R" start from the title's own number or its bank number and stay editable.
      // "G" and type "V" take nothing from the user: the box is locked on ".", which still counts
      // as filled in when the row is posted.
      if (tipo == "C" && campo == "U") Complemento(titulo_.MainTable->FieldByName("NUMERO_TITULO").AsString(), true, ui::clWindow);
      else if (tipo == "C" && campo == "R")
        Complemento(titulo_.MainTable->FieldByName("NUMERO_TITULO_BANCO").AsString(), true, ui::clWindow);
      else if ((tipo == "C" && campo == "G") ) Complemento(".", false, ui::clBtnFace);
      else if (tipo == "V") Complemento(".", false, ui::clBtnFace);
    } else {
      // The "." satisfies the check for a blank complement before posting, and the checks on its
      // form are skipped for a type that asks for none.
      Complemento(".", false, ui::clMenu);
    }
    h.FieldByName("DESCRICAO_OCORRENCIA").SetAsString(descricao);
  } else {
    // An unknown key only clears the description here; the refusal comes from
    // Q_HistoricoOcorrenciaBeforePost.
    h.FieldByName("DESCRICAO_OCORRENCIA").SetAsString("");
  }
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  if (Key != ui::VK_F3 || !b_ocorrencia->IsEffectivelyEnabled()) return;
  // Zeroing the key marks F3 as handled, so it is not processed further after the search opens.
  Key = 0;
  b_ocorrencia->Click();
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::ZivudiMaskEdit1Change(rtl::Component*) {
  data::Query& h = *titulo_.Q_HistoricoOcorrencia;
  // Text set by code while the row is merely browsed must not be written to the field.
  if (h.State() == data::DataSetState::Insert || h.State() == data::DataSetState::Edit)
    h.FieldByName("COMPLEMENTO").SetAsString(ui::ReadBox(*ZivudiMaskEdit1));
}

}  // namespace payables
