/*
 * Shows a dataset's records on a sliding column of panels. The state is top_, the record on the
 * first panel, and rowCount_; a panel's record is worked out from them on demand. Clicks, keys and
 * scrolling move the dataset, whose notifications come back through the link to Follow, which
 * shifts top_ just far enough and announces the change.
 */
#include "platform/ui/data/CtrlGrid.h"

#include <algorithm>

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"

namespace ui {

DBCtrlGrid::DBCtrlGrid(rtl::Component* owner) : CustomControl(owner) {}

void DBCtrlGrid::SetRowCount(int n) {
  rowCount_ = std::max(1, n);
  Follow();
}

int DBCtrlGrid::PanelHeight() const { return std::max(1, Height() / rowCount_); }

int DBCtrlGrid::CurrentRecord() const {
  if (!link_.Active()) return 0;
  int r = link_.DataSet()->RecNo();
  return r > 0 ? r : 0;
}

// With top_ at 5, panel 2 shows record 7, or 0 if there are only 6 records.
int DBCtrlGrid::RecordOfPanel(int panel) const {
  if (!link_.Active() || panel < 0 || panel >= rowCount_) return 0;
  int r = top_ + panel;
  return r <= link_.DataSet()->RecordCount() ? r : 0;
}

int DBCtrlGrid::PanelCount() const {
  if (!link_.Active()) return 0;
  return std::clamp(link_.DataSet()->RecordCount() - top_ + 1, 0, rowCount_);
}

int DBCtrlGrid::ActivePanel() const {
  int r = CurrentRecord();
  return r > 0 && r >= top_ && r < top_ + rowCount_ ? r - top_ : -1;
}

std::string DBCtrlGrid::PanelText(int panel, const Control& c) const {
  int record = RecordOfPanel(panel);
  if (record == 0) return "";
  if (panel == ActivePanel() || !dynamic_cast<const DataBound*>(&c))
    return dynamic_cast<const CustomLabel*>(&c) ? c.Caption() : c.Text();
  const data::Field* f = link_.DataSet()->FindField(dynamic_cast<const DataBound&>(c).DataField());
  // Reads another record's text by its number, so the dataset does not move.
  return f ? link_.DataSet()->DisplayTextAt(record, f->Index()) : "";
}

void DBCtrlGrid::ClickPanel(int panel) {
  // As a click does, the focus comes into the grid first, so what it leaves runs its exit step
  // (which may rebuild the very lines the grid shows) before the record moves.
  if (Form* f = GetParentForm(); f && CanFocus() && !ContainsControl(f->ActiveControl())) SetFocus();
  int record = RecordOfPanel(panel);
  if (record == 0 || record == CurrentRecord()) return;
  link_.DataSet()->SetRecNo(record);
}

int DBCtrlGrid::LineCount() const { return link_.Active() ? link_.DataSet()->RecordCount() : 0; }

int DBCtrlGrid::TopLine() const { return top_; }

void DBCtrlGrid::ScrollTo(int topLine) {
  if (!link_.Active()) return;
  // The last full panelful is the limit: 10 records on 3 panels allow a top line from 1 to 8.
  const int top = std::clamp(topLine, 1, std::max(1, LineCount() - rowCount_ + 1));
  if (top == top_) return;
  // The record moves first (its scroll steps may refuse): the panels then start where asked.
  if (int r = CurrentRecord(); r > 0) {
    // The nearest record that stays shown: with record 2 current, a top of 5 and 3 panels, it is
    // 5.
    const int shown = std::clamp(r, top, std::min(LineCount(), top + rowCount_ - 1));
    if (shown != r) link_.DataSet()->SetRecNo(shown);
  }
  // The move above may have run Follow through the link and shifted top_, so the requested line is
  // set afterwards.
  top_ = top;
  Follow();
}

bool DBCtrlGrid::Move(Word key, ShiftState shift) {
  if (shift != ssNone || !link_.Active()) return false;
  int by = 0;
  switch (key) {
    case VK_UP: by = -1; break;
    case VK_DOWN: by = 1; break;
    case VK_PRIOR: by = -rowCount_; break;
    case VK_NEXT: by = rowCount_; break;
    default: return false;
  }
  link_.DataSet()->MoveBy(by);
  return true;
}

bool DBCtrlGrid::ChildKey(WinControl& child, Word key, ShiftState shift) {
  const bool lineEdit = dynamic_cast<CustomEdit*>(&child) && !dynamic_cast<CustomMemo*>(&child);
  return lineEdit && child.Parent() == this && Move(key, shift);
}

void DBCtrlGrid::Follow() {
  if (link_.Active()) {
    int count = link_.DataSet()->RecordCount();
    if (int r = CurrentRecord(); r > 0) {
      // Moves no further than needed: with 3 panels from record 1, going to record 5 makes the top
      // 3.
      if (r < top_) top_ = r;
      else if (r >= top_ + rowCount_) top_ = r - rowCount_ + 1;
    }
    // Pulls the top back when records have gone, so no panel stays empty while earlier records
    // could fill it.
    top_ = std::clamp(top_, 1, std::max(1, count - rowCount_ + 1));
  } else {
    top_ = 1;
  }
  Changed(Prop::Items);
}

}  // namespace ui
