#include "forms/C_PesquisaGlobal.h"

#include "forms/C_Consult_Form5.h"
#include "forms/C_Global_Form.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/forms/StoredForm.h"

namespace stored_forms {
extern const ui::StoredFormText C_PesquisaGlobal;
}

namespace forms {

namespace {
using T = TF_PesquisaGlobal;
const ui::Bindings& Ligacoes() {
  static const ui::Bindings b = ui::MakeBindings<T>(
      nullptr, {{"Query", &T::Query},
                {"DataSource1", &T::DataSource1},
                {"Panel_ToolBar", &T::Panel_ToolBar},
                {"ToolBar1", &T::ToolBar1},
                {"B_OK", &T::B_OK},
                {"B_Cancela", &T::B_Cancela},
                {"PopupMenu1", &T::PopupMenu1},
                {"OK1", &T::OK1},
                {"Cancela1", &T::Cancela1},
                {"PopupMenu2", &T::PopupMenu2},
                {"DBGrid1", &T::DBGrid1},
                {"Panel1", &T::Panel1},
                {"Label1", &T::Label1},
                {"RadioButton1", &T::RadioButton1},
                {"RadioButton2", &T::RadioButton2},
                {"RadioButton3", &T::RadioButton3},
                {"Word_Search", &T::Word_Search},
                {"B_Pesquisa", &T::B_Pesquisa},
                {"Pesquisar1", &T::Pesquisar1},
                {"Localizar1", &T::Localizar1},
                {"FormShow", &T::FormShow},
                {"B_OKClick", &T::B_OKClick},
                {"B_CancelaClick", &T::B_CancelaClick},
                {"B_PesquisaClick", &T::B_PesquisaClick},
                {"Localizar1Click", &T::Localizar1Click},
                {"DBGrid1TitleClick", &T::DBGrid1TitleClick}});
  return b;
}
}  // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(rtl::Component* owner) : Form(owner) {
  ui::LoadStoredForm(*this, stored_forms::C_PesquisaGlobal, Ligacoes());
}

void TF_PesquisaGlobal::B_OKClick(rtl::Component*) { SetModalResult(ui::mrOk); }
void TF_PesquisaGlobal::B_CancelaClick(rtl::Component*) { SetModalResult(ui::mrCancel); }
void TF_PesquisaGlobal::B_PesquisaClick(rtl::Component*) { Filtra(); }

void TF_PesquisaGlobal::Localizar1Click(rtl::Component*) {
  Filtra();
  if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
}

void TF_PesquisaGlobal::Filtra() {
  const std::string t = rtl::AnsiUpperCase(rtl::Trim(Word_Search->Text()));
  // The statement compares with LIKE: what was typed is matched as it stands.
  const std::string e = EscapaLike(t);
  std::string valor;
  if (RadioButton2->Checked()) valor = e + "%";
  else if (RadioButton3->Checked()) valor = "%" + e;
  else valor = "%" + e + "%";
  Query->ParamByName("WordSearch").SetAsString(valor);
  Query->Close();
  Query->Open();
}

void TF_PesquisaGlobal::FormShow(rtl::Component*) {
  Pesquisar1->SetEnabled(WordSearch);
  Word_Search->SetText("");
  Panel1->SetVisible(WordSearch);
  if (WordSearch) {
    if (Word_Search->CanFocus()) Word_Search->SetFocus();
    Filtra();
  } else {
    Query->Close();
    Query->Open();
    if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
  }
}

rtl::Variant TF_PesquisaGlobal::Open() {
  struct Fecha {
    data::Query& q;
    ~Fecha() {
      try {
        q.Close();
      } catch (...) {
      }
    }
  } fecha{*Query};
  if (ShowModal() != ui::mrOk || !Query->Active()) return rtl::Variant::Null();
  Results.clear();
  const bool vazia = Query->IsEmpty();
  for (int i = 0; i < Query->FieldCount(); ++i)
    Results.push_back(vazia ? rtl::Variant::Null() : Query->Fields(i)->Value());
  return GetResults(ResultField);
}

rtl::Variant TF_PesquisaGlobal::GetResults(int index) const {
  if (index < 1 || index > static_cast<int>(Results.size())) return rtl::Variant::Null();
  return Results[static_cast<size_t>(index - 1)];
}

std::string OrdenaPesquisaGlobal(const std::string& s, const std::string& campo) {
  const std::string minusc = rtl::AnsiLowerCase(s);
  const size_t where = minusc.find("where");
  const size_t order = minusc.find("order by");
  std::string cabeca, condicao;
  if (where != std::string::npos) {
    cabeca = s.substr(0, where);
    const size_t inicio = std::min(where + 6, s.size());
    size_t fim;
    if (order != std::string::npos && order > where) {
      fim = order;
    } else {
      fim = s.size();
      if (fim >= 2 && s.compare(fim - 2, 2, "\r\n") == 0) fim -= 2;
      else if (fim >= 1 && (s[fim - 1] == '\n' || s[fim - 1] == '\r')) fim -= 1;
    }
    condicao = fim > inicio ? s.substr(inicio, fim - inicio) : "";
  } else if (order != std::string::npos) {
    cabeca = s.substr(0, order);
  } else {
    cabeca = s;
  }
  const std::string campoSQL = CampoEntreAspas(campo);
  const std::string direcao = s.find(" order by " + campoSQL + " ASC /* ORDER ASC */") != std::string::npos
                                  ? " DESC /* ORDER DESC */"
                                  : " ASC /* ORDER ASC */";
  std::string novo = cabeca;
  const std::string cond = rtl::Trim(condicao);
  if (!cond.empty()) novo += " where " + cond;
  return novo + " order by " + campoSQL + direcao;
}

void TF_PesquisaGlobal::DBGrid1TitleClick(ui::DBGridColumn& Column) {
  ui::CursorGuard cursor;
  const std::string s = Query->SQL().Text();
  data::Params valores = Query->Params();
  Query->SQL().SetText(OrdenaPesquisaGlobal(s, Column.FieldName()));
  Query->Params().AssignValues(valores);
  try {
    Query->Close();
    Query->Open();
  } catch (const rtl::Exception&) {
    ui::MessageDlg("Erro no filtro!", ui::MsgDlgType::Error, ui::mbOK);
    Query->SQL().SetText(s);
    Query->Params().AssignValues(valores);
    Query->Close();
    Query->Open();
    throw rtl::EAbort();
  }
}

}  // namespace forms
