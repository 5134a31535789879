/*
 * Builds compound editors from an outer control and an inner edit that holds the text. Text and
 * keys pass from the outer control to the inner one, and InnerEdit::Change passes changes back up
 * to OnChange. CanType guards typed input, while SetText does not ask it. The date and number
 * kinds add a Validate step that raises before a bad entry replaces the old text.
 */
#include "platform/ui/Editors.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"

namespace ui {

void EditorProperties::SetReadOnly(bool v) {
  if (v == readOnly_) return;
  readOnly_ = v;
  editor_.Changed(Prop::ReadOnly);
}

Color EditorStyle::GetColor() const { return editor_.GetColor(); }
void EditorStyle::SetColor(Color c) { editor_.SetColor(c); }

InnerEdit::InnerEdit(CustomEditor* editor) : CustomEdit(editor), editor_(editor) {
  SetTabStop(false);
  SetAutoSelect(false);
  SetBorderStyle(ui::BorderStyle::None);
  // Set before SetParent, so the realign that SetParent triggers already places the edit in the
  // editor's align area.
  SetAlign(ui::Align::Client);
  SetParent(editor);
}

void InnerEdit::Change() {
  CustomEdit::Change();
  editor_->Change();
}

CustomEditor::CustomEditor(rtl::Component* owner) : WinControl(owner), properties_(*this), style_(*this) {
  SetColor(clWindow);
}

bool CustomEditor::CanType() const {
  // EditCanModify comes last and is asked only once the editor is enabled and not read-only. The
  // cast is needed to call it from a const method.
  return IsEffectivelyEnabled() && !properties_.ReadOnly() && const_cast<CustomEditor*>(this)->EditCanModify();
}

void CustomEditor::Change() {
  if (OnChange) OnChange(this);
}

CustomTextEditor::CustomTextEditor(rtl::Component* owner) : CustomEditor(owner), inner_(new ui::InnerEdit(this)) {}

std::string CustomTextEditor::Text() const { return inner_->Text(); }

void CustomTextEditor::SetText(const std::string& s) { inner_->SetText(s); }

bool CustomTextEditor::CanType() const {
  return CustomEditor::CanType() && inner_->Enabled() && !inner_->ReadOnly();
}

void CustomTextEditor::TypeText(const std::string& s) {
  if (!CanType()) throw EInvalidOperation(Name() + " does not accept typing");
  // Validation finishes before the inner edit is touched, so an exception keeps the old text. The
  // result replaces the whole text rather than being appended.
  std::string checked = Validate(s);
  inner_->SetText(checked);
  inner_->SetModified(true);
}

void CustomTextEditor::KeyDown(Word& key, ShiftState shift) {
  // Only Delete is held back; other keys still reach the inner edit when typing is not accepted.
  if (key == VK_DELETE && !CanType()) return;
  inner_->KeyDown(key, shift);
}

void CustomTextEditor::KeyPress(Char& key) {
  // Codes below 32 other than 8, 22 and 24 do not count as editing and pass through even in a
  // read-only editor.
  bool editing = key == 8 || key == 22 || key == 24 || key >= 32;
  if (editing && !CanType()) return;
  inner_->KeyPress(key);
}

// A text of spaces alone counts as no date; anything else has to convert.
std::optional<rtl::TDateTime> CustomDateEdit::Date() const {
  std::string t = rtl::Trim(Text());
  if (t.empty()) return std::nullopt;
  return rtl::StrToDate(t);
}

void CustomDateEdit::SetDate(std::optional<rtl::TDateTime> d) { SetText(d ? rtl::DateToStr(*d) : ""); }

std::string CustomDateEdit::Validate(const std::string& s) {
  // A box that names its kind is read by the reader when its window reads it (ui::ReadDateBox),
  // which names the box in a refusal.
  const CustomEdit::EntryName& kind = InnerEdit()->Entry();
  if (kind.kind >= 0 || !kind.column.empty()) return s;
  std::string t = rtl::Trim(s);
  if (t.empty()) return "";
  return rtl::DateToStr(rtl::StrToDate(t));  // raises EConvertError on a text that is no date
}

double CustomCalcEdit::Value() const {
  std::string t = rtl::Trim(Text());
  return t.empty() ? 0.0 : rtl::StrToFloat(t);
}

void CustomCalcEdit::SetValue(double v) { SetText(rtl::FloatToStr(v)); }

std::string CustomCalcEdit::Validate(const std::string& s) {
  std::string t = rtl::Trim(s);
  // The number is discarded, as the call serves only as a check. The entry keeps its typed form
  // apart from outer spaces: " 12 " becomes "12".
  if (!t.empty()) rtl::StrToFloat(t);  // raises EConvertError on a text that is no number
  return t;
}


// Takes the frame off all four sides. In a very small editor the size can go below zero, which
// Realign clamps to 0.
void CustomEditor::AlignArea(int& left, int& top, int& width, int& height) const {
  left = top = kFrame;
  width = Width() - 2 * kFrame;
  height = Height() - 2 * kFrame;
}

void CustomDateEdit::AlignArea(int& left, int& top, int& width, int& height) const {
  CustomEditor::AlignArea(left, top, width, height);
  // Only the width shrinks, so the room for the drop button is left free at the right edge.
  width -= kDropButtonWidth;
}

}  // namespace ui
