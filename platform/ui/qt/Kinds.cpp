// Which kind of widget shows a control: the first row of the table whose class the control is.
// The order matters where classes derive from one another (a page before the containers, a
// lookup before the edits); a new kind is one row here and its KindOps in its family's unit.

#include <typeindex>
#include <unordered_map>

#include "platform/ui/ComControls.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/KindCast.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/CtrlGrid.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBSpinEdit.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

extern const KindOps kSpinEditKind;    // KindSpin.cpp
extern const KindOps kScrollBarKind;  // KindScroll.cpp

namespace {

template <class T>
bool Is(Control& c) {
  return KindCast<T*>(&c) != nullptr;
}

bool IsToolSeparator(Control& c) {
  auto* tb = dynamic_cast<ToolButton*>(&c);
  return tb && (tb->Style() == ToolButtonStyle::Separator || tb->Style() == ToolButtonStyle::Divider);
}

struct Row {
  bool (*is)(Control&);
  const KindOps* kind;
};

const Row kRows[] = {
    {Is<Form>, &kFormKind},
    {Is<TabSheet>, &kTabSheetKind},
    {Is<PageControl>, &kPageControlKind},
    {Is<StatusBar>, &kStatusBarKind},
    {Is<ToolBar>, &kToolBarKind},
    {IsToolSeparator, &kToolSeparatorKind},
    {Is<ToolButton>, &kToolButtonKind},
    {Is<SpeedButton>, &kSpeedButtonKind},
    {Is<Bevel>, &kBevelKind},
    {Is<Image>, &kImageKind},
    {Is<Splitter>, &kSplitterKind},
    {Is<GridControl>, &kGridKind},
    {Is<DBCtrlGrid>, &kCtrlGridKind},
    {Is<DBLookupComboBox>, &kLookupKind},
    {Is<cxDBLookupComboBox>, &kLookupKind},
    {Is<cxDBCheckBox>, &kEditorCheckKind},
    {Is<cxCustomRadioGroup>, &kEditorRadioKind},
    {Is<CustomLabel>, &kLabelKind},
    {Is<CustomMemo>, &kMemoKind},
    {Is<DBSpinEdit>, &kSpinEditKind},
    {Is<CustomEdit>, &kEditKind},
    {Is<CustomEditor>, &kEditorKind},
    {Is<Button>, &kButtonKind},
    {Is<CustomCheckBox>, &kCheckBoxKind},
    {Is<GroupButton>, &kGroupButtonKind},
    {Is<RadioButton>, &kRadioKind},
    {Is<CustomRadioGroup>, &kRadioGroupKind},
    {Is<CustomGroupBox>, &kGroupBoxKind},
    {Is<CustomComboBox>, &kComboKind},
    {Is<CustomListBox>, &kListBoxKind},
    {Is<ScrollBar>, &kScrollBarKind},
    {Is<CustomPanel>, &kPanelKind},
    {Is<WinControl>, &kContainerKind},
};

}  // namespace

// A window of a thousand controls asks the table once per control; the answer depends on the class
// alone (but for a tool button, whose style makes it a separator), so it is kept per class.
const KindOps& KindOf(Control& c) {
  static std::unordered_map<std::type_index, const KindOps*> byClass;
  const bool byStyle = Is<ToolButton>(c);
  if (!byStyle)
    if (auto it = byClass.find(typeid(c)); it != byClass.end()) return *it->second;
  const KindOps* kind = &kPlainKind;
  for (const Row& row : kRows)
    if (row.is(c)) {
      kind = row.kind;
      break;
    }
  if (!byStyle) byClass.emplace(typeid(c), kind);
  return *kind;
}

}  // namespace ui::qt
