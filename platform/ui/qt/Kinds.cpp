// Which kind of widget shows a control: the first row of the table whose class the control is.
// The order matters where classes derive from one another (a page before the containers, a
// lookup before the edits); a new kind is one row here and its KindOps in its family's unit.

#include "platform/ui/ComControls.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBSpinEdit.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

extern const KindOps kSpinEditKind;  // KindSpin.cpp

namespace {

template <class T>
bool Is(Control& c) {
  return dynamic_cast<T*>(&c) != nullptr;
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
    {Is<CustomPanel>, &kPanelKind},
    {Is<WinControl>, &kContainerKind},
};

}  // namespace

const KindOps& KindOf(Control& c) {
  for (const Row& row : kRows)
    if (row.is(c)) return *row.kind;
  return kPlainKind;
}

}  // namespace ui::qt
