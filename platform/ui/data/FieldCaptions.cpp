#include "platform/ui/data/FieldCaptions.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/FieldCaption.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/Types.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"

namespace ui {

namespace {

// "&Valor:" reads "Valor".
std::string Plain(const std::string& caption) {
  std::string out = rtl::Trim(StripHotkey(caption));
  while (!out.empty() && (out.back() == ':' || out.back() == ' ')) out.pop_back();
  return out;
}

bool IsCaptionLabel(const Control* c) {
  return dynamic_cast<const CustomLabel*>(c) && !dynamic_cast<const DBText*>(c) && c->Visible() &&
         !Plain(c->Caption()).empty();
}

// The label in the same container that a person takes for the control's name: its focus-control
// label, else the nearest one just above it (left edges close) or on its line to its left.
const Control* LabelOf(const Control& control) {
  const WinControl* parent = control.Parent();
  if (!parent) return nullptr;
  const Control* best = nullptr;
  int bestScore = INT_MAX;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    const Control* c = parent->Controls(i);
    if (c == &control || !IsCaptionLabel(c)) continue;
    if (static_cast<const CustomLabel*>(c)->FocusControl() == &control) return c;
    const int above = control.Top() - c->Top();
    const int left = control.Left() - c->Left();
    const int middle = c->Top() + 6;
    int score = INT_MAX;
    if (above > 0 && above <= 26 && std::abs(left) <= 16) score = above + std::abs(left);
    else if (left > 0 && middle >= control.Top() - 4 && middle <= control.Top() + control.Height() + 4)
      score = 100 + left;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}

bool SameName(std::string_view a, std::string_view b) { return rtl::SameText(std::string(a), std::string(b)); }

// A caption set on a grid column, not the field's name it falls back to.
std::string OwnCaption(const std::string& caption, std::string_view column) {
  const std::string p = Plain(caption);
  return SameName(p, column) ? "" : p;
}

const data::DataSet* DataSetOf(const data::DataSource* s) { return s ? s->DataSet() : nullptr; }

std::string InComponent(const rtl::Component& owner, const data::DataSet* dataSet, std::string_view column) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    const rtl::Component* c = owner.Components(i);
    if (const auto* bound = dynamic_cast<const DataBound*>(c)) {
      if (SameName(bound->DataField(), column) && (!dataSet || DataSetOf(bound->DataSource()) == dataSet)) {
        const auto* control = dynamic_cast<const Control*>(c);
        if (control && (dynamic_cast<const CustomCheckBox*>(c) || dynamic_cast<const CustomRadioGroup*>(c))) {
          const std::string own = Plain(control->Caption());
          if (!own.empty()) return own;
        }
        if (control) {
          const std::string caption = CaptionOfControl(*control);
          if (!caption.empty()) return caption;
        }
      }
    }
    if (const auto* col = dynamic_cast<const cxGridDBColumn*>(c)) {
      const data::Field* f = col->DataBinding().Field();
      if (SameName(col->DataBinding().FieldName(), column) && (!dataSet || !f || f->DataSet() == dataSet)) {
        const std::string caption = OwnCaption(col->Caption(), column);
        if (!caption.empty()) return caption;
      }
    }
    if (const auto* grid = dynamic_cast<const DBGrid*>(c)) {
      auto& g = const_cast<DBGrid&>(*grid);
      for (int k = 0; k < g.ColumnCount(); ++k) {
        const DBGridColumn& col = g.Columns(k);
        const data::Field* f = col.Field();
        if (SameName(col.FieldName(), column) && (!dataSet || !f || f->DataSet() == dataSet)) {
          const std::string caption = OwnCaption(col.TitleCaption(), column);
          if (!caption.empty()) return caption;
        }
      }
    }
    const std::string inner = InComponent(*c, dataSet, column);
    if (!inner.empty()) return inner;
  }
  return "";
}

// The windows a person is looking at first: the active one, the modal ones from the top, the shown
// ones from the top, then any other.
std::vector<const Form*> FormsInOrder() {
  std::vector<const Form*> out;
  auto add = [&](const Form* f) {
    if (!f) return;
    for (const Form* o : out)
      if (o == f) return;
    out.push_back(f);
  };
  Application* app = Application::Current();
  if (!app) return out;
  ScreenObject& screen = app->Screen();
  add(screen.ActiveForm());
  for (auto it = screen.ModalForms().rbegin(); it != screen.ModalForms().rend(); ++it) add(*it);
  for (auto it = screen.ShownForms().rbegin(); it != screen.ShownForms().rend(); ++it) add(*it);
  for (int i = 0; i < screen.FormCount(); ++i) add(screen.Forms(i));
  return out;
}

// Letters compared as a person reads them: without case or accent ("Histórico" is "historico").
std::string Folded(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kAccents[] = {
      {"á", 'a'}, {"à", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"ä", 'a'}, {"é", 'e'}, {"ê", 'e'}, {"è", 'e'}, {"í", 'i'},
      {"î", 'i'}, {"ó", 'o'}, {"ô", 'o'}, {"õ", 'o'}, {"ö", 'o'}, {"ú", 'u'}, {"ü", 'u'}, {"ç", 'c'}};
  std::string out = rtl::AnsiLowerCase(text);
  for (const auto& [accented, plain] : kAccents) out = rtl::ReplaceAll(out, accented, std::string(1, plain));
  return out;
}

// The host names a key column after what it keys (SEQUENCIAL_CONTA_CORRENTE, ID_FORNECEDOR): the
// rest of the name ("CONTA_CORRENTE"), or "" for a column of another kind.
std::string_view KeyedThing(std::string_view column) {
  for (std::string_view key : {"SEQUENCIAL_", "ID_", "CODIGO_"})
    if (column.size() > key.size() && rtl::StartsText(key, column)) return column.substr(key.size());
  return {};
}

// The caption of a data control over the dataset that reads as the wanted words.
std::string ControlCaptioned(const rtl::Component& owner, const data::DataSet* dataSet, const std::string& wanted) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    const rtl::Component* c = owner.Components(i);
    const auto* bound = dynamic_cast<const DataBound*>(c);
    const auto* control = dynamic_cast<const Control*>(c);
    if (bound && control && (!dataSet || DataSetOf(bound->DataSource()) == dataSet)) {
      const std::string caption = CaptionOfControl(*control);
      if (!caption.empty() && Folded(caption) == wanted) return caption;
    }
    const std::string inner = ControlCaptioned(*c, dataSet, wanted);
    if (!inner.empty()) return inner;
  }
  return "";
}

// A control alone in a captioned container (a memo filling its tab sheet) is known by that caption.
std::string ContainerCaption(const Control& control) {
  const WinControl* parent = control.Parent();
  if (!parent || dynamic_cast<const Form*>(parent) || parent->ControlCount() != 1) return "";
  return Plain(parent->Caption());
}

std::string Finder(const data::DataSet* dataSet, std::string_view column) { return FindFieldCaption(dataSet, column); }

}  // namespace

void InstallFieldCaptions() { data::SetCaptionFinder(&Finder); }

std::string CaptionOfControl(const Control& control) {
  const Control* label = LabelOf(control);
  return label ? Plain(label->Caption()) : ContainerCaption(control);
}

std::string NameOfControl(const Control& control) {
  std::string name = CaptionOfControl(control);
  if (!name.empty()) return name;
  name = Plain(control.Hint());
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  if (!name.empty()) return name;
  for (const WinControl* p = control.Parent(); p; p = p->Parent()) {
    name = Plain(p->Caption());
    if (!name.empty() && name != p->Name()) return name;
  }
  return "";
}

std::string FindFieldCaption(const data::DataSet* dataSet, std::string_view column) {
  const std::vector<const Form*> forms = FormsInOrder();
  for (const Form* f : forms) {
    const std::string caption = InComponent(*f, dataSet, column);
    if (!caption.empty()) return caption;
  }
  // A key no control shows was chosen through the control of what it keys (the account typed in
  // "Conta Corrente" gives SEQUENCIAL_CONTA_CORRENTE).
  const std::string_view thing = KeyedThing(column);
  if (thing.empty()) return "";
  const std::string wanted = Folded(data::ColumnInWords(thing));
  for (const Form* f : forms) {
    const std::string caption = ControlCaptioned(*f, dataSet, wanted);
    if (!caption.empty()) return caption;
  }
  return "";
}

}  // namespace ui
