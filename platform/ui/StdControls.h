#pragma once
// The standard controls: labels, edits, memos, buttons, check boxes, radio buttons and groups,
// combo and list boxes. The class tree keeps the original's relations, because the system's code
// asks "is it a custom edit / a memo / a check box" (dynamic_cast) and "exactly this class"
// (ClassName()): a memo and a masked edit are custom edits but not edits; a radio group is a
// custom group box; a combo box is no edit. Data-aware kinds derive from the Custom* classes and
// add a data link member; their hooks are EditCanModify (may it change), Change (it changed: mark
// the field), DoExit (write the field, raise to keep the focus), CanToggle/CanChoose (read-only).

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/StringList.h"
#include "platform/ui/Control.h"

namespace ui {

// ---------------------------------------------------------------- labels

class CustomLabel : public GraphicControl {
 public:
  explicit CustomLabel(rtl::Component* owner);
  std::string ClassName() const override { return "TCustomLabel"; }
  WinControl* FocusControl() const { return focusControl_.get(); }
  void SetFocusControl(WinControl* c);
  ui::Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(ui::Alignment a) { alignment_ = a; Changed(Prop::Style); }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v) {
    autoSize_ = v;
    AdjustSize();
  }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v) { wordWrap_ = v; Changed(Prop::Style); AdjustSize(); }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v) { transparent_ = v; Changed(Prop::Style); }

 protected:
  // Auto-sized without word wrap: as big as the caption in the font, as the presenter measures
  // it; a right-justified label keeps its right edge.
  void AdjustSize() override;

 private:
  rtl::Guarded<WinControl> focusControl_;
  ui::Alignment alignment_ = ui::Alignment::LeftJustify;
  bool autoSize_ = true, wordWrap_ = false, transparent_ = false;
};

class Label : public CustomLabel {
 public:
  using CustomLabel::CustomLabel;
  std::string ClassName() const override { return "TLabel"; }
};

// ---------------------------------------------------------------- edits

enum class EditCharCase { Normal, UpperCase, LowerCase };
enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };

class CustomEdit : public WinControl {
 public:
  explicit CustomEdit(rtl::Component* owner);
  std::string ClassName() const override { return "TCustomEdit"; }

  // Setting the text (from code or by typing) runs OnChange when it changes.
  void SetText(const std::string& s) override;
  bool ReadOnly() const { return readOnly_; }
  virtual void SetReadOnly(bool v);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int v);
  // The length a code's box judges at its exit, refusing a text past it whole: it cuts nothing, but
  // blanks around a text typed or pasted past it go first, as past MaxLength.
  int CodeLength() const { return codeLength_; }
  void SetCodeLength(int v) { codeLength_ = v; }
  EditCharCase CharCase() const { return charCase_; }
  void SetCharCase(EditCharCase c);
  Char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(Char c) { passwordChar_ = c; Changed(Prop::Style); }
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool v) { autoSelect_ = v; }
  ui::BorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(ui::BorderStyle b) { borderStyle_ = b; Changed(Prop::Style); }
  bool Modified() const { return modified_; }
  void SetModified(bool v) { modified_ = v; }

  // Selection, in characters. The caret sits at its end, or at its start once Shift+Left (or
  // Shift+Home, Shift+Up) drew it back over the anchor.
  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }
  void SetSelStart(int v);
  void SetSelLength(int v);
  std::string SelText() const;
  void SetSelText(const std::string& s);  // replaces the selection as typed text would
  void SelectAll();
  void ClearSelection();
  void Clear() { SetText(""); }
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  // What a person typed, deleted, cut or pasted can be taken back (a run of typed characters as
  // one step) and done again; a text set by code starts the history anew.
  bool CanUndo() const { return !undo_.empty(); }
  void Undo();
  void Redo();
  void ClearUndo();

  // Whether a person's typing reaches the text: effectively enabled and not read-only, and the
  // kind agrees (EditCanModify).
  virtual bool CanType() const;
  // A person replaced the whole text (ui::User::Type): as typed, so Modified becomes true.
  virtual void TypeText(const std::string& s);

  // What a box no field backs stands for (ui::NameEntry): the column whose declared kind reads its
  // text, or a kind of its own (a data::EntryMark) bounded to the digits of the column it stands for.
  struct EntryName {
    std::string column;
    int kind = -1;
    int digits = 0;
    std::string caption;  // what a person calls the box where no label beside it says it
  };
  const EntryName& Entry() const { return entry_; }
  void SetEntry(EntryName e) { entry_ = std::move(e); }

  NotifyEvent OnChange;
  // Reads pasted text (a paste, or a whole text typed in one go) before it goes in; once set, the
  // length limit no longer cuts a paste: an edit for codes reads a code as printed, and its exit step
  // judges the length.
  std::function<std::string(const std::string&)> OnPasteText;

  void DoEnter() override;
  void KeyDown(Word& key, ShiftState shift) override;
  void KeyPress(Char& key) override;

 protected:
  // Whether the kind's value may change now, asked before a person types and without side effects
  // (a data-aware kind asks its data link: the dataset editable, or AutoEdit able to make it so).
  // The dataset is put into edit when the change comes, in an override of Change or TypeText.
  virtual bool EditCanModify() { return true; }
  virtual void Change();
  // A single line of text (a memo holds lines, tabs and all).
  virtual bool IsOneLine() const { return true; }
  std::string AsOneLine(std::string s) const;
  // The length against which blanks around a text typed or pasted go: MaxLength, else a code's.
  int LengthBound() const { return maxLength_ > 0 ? maxLength_ : codeLength_; }
  // Replaces the characters [start, start+len) by 'with' as typing does.
  void ReplaceRange(int start, int len, const std::u32string& with, bool limited = true);
  std::string ApplyCharCase(const std::string& s) const;
  // Where the caret is, and a move of it: with 'extend' the selection reaches from its anchor there.
  int CaretPos() const { return caretAtStart_ ? selStart_ : selStart_ + selLength_; }
  void MoveCaret(int to, bool extend);

 private:
  bool readOnly_ = false;
  int maxLength_ = 0;
  int codeLength_ = 0;
  EntryName entry_;
  EditCharCase charCase_ = EditCharCase::Normal;
  Char passwordChar_ = 0;
  bool autoSelect_ = true;
  ui::BorderStyle borderStyle_ = ui::BorderStyle::Single;
  bool modified_ = false;
  int selStart_ = 0, selLength_ = 0;
  bool caretAtStart_ = false;
  struct EditState {
    std::string text;
    int selStart, selLength;
  };
  void Restore(std::vector<EditState>& from, std::vector<EditState>& to);
  std::vector<EditState> undo_, redo_;
  int typingEnd_ = -1;  // where the run of typed characters ends (-1: no run)
};

class Edit : public CustomEdit {
 public:
  using CustomEdit::CustomEdit;
  std::string ClassName() const override { return "TEdit"; }
};

class CustomMaskEdit : public CustomEdit {
 public:
  using CustomEdit::CustomEdit;
  std::string ClassName() const override { return "TCustomMaskEdit"; }
  // The mask is kept for the presenter; the text holds what was typed (no literal insertion).
  const std::string& EditMask() const { return editMask_; }
  void SetEditMask(const std::string& m) { editMask_ = m; Changed(Prop::Style); }

 private:
  std::string editMask_;
};

class MaskEdit : public CustomMaskEdit {
 public:
  using CustomMaskEdit::CustomMaskEdit;
  std::string ClassName() const override { return "TMaskEdit"; }
};

enum class ScrollStyle { None, Horizontal, Vertical, Both };

class CustomMemo : public CustomEdit {
 public:
  explicit CustomMemo(rtl::Component* owner);
  std::string ClassName() const override { return "TCustomMemo"; }
  // The lines; changing them changes the text (lines joined by CR LF) and the other way round.
  rtl::StringList& Lines() { return lines_; }
  const rtl::StringList& Lines() const { return lines_; }
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool v) { wantReturns_ = v; }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool v) { wantTabs_ = v; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v) { wordWrap_ = v; Changed(Prop::Style); }
  ScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(ScrollStyle s) { scrollBars_ = s; Changed(Prop::Style); }

  bool WantsKey(Word key, ShiftState shift) const override;
  bool IsOneLine() const override { return false; }
  // Up and Down move between lines (keeping the column where the line is long enough), Home and End
  // go to the ends of the caret's line; with Shift the selection follows.
  void KeyDown(Word& key, ShiftState shift) override;
  void KeyPress(Char& key) override;

 protected:
  void Change() override;

 private:
  void LinesChanged();
  rtl::StringList lines_;
  bool syncing_ = false;
  bool wantReturns_ = true, wantTabs_ = false, wordWrap_ = true;
  ScrollStyle scrollBars_ = ScrollStyle::None;
};

class Memo : public CustomMemo {
 public:
  using CustomMemo::CustomMemo;
  std::string ClassName() const override { return "TMemo"; }
};

// ---------------------------------------------------------------- buttons

class ButtonControl : public WinControl {
 public:
  using WinControl::WinControl;
  std::string ClassName() const override { return "TButtonControl"; }
};

class Button : public ButtonControl {
 public:
  using ButtonControl::ButtonControl;
  std::string ClassName() const override { return "TButton"; }
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v);
  ui::ModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(ui::ModalResult r) { modalResult_ = r; }
  // Gives the window the button's modal result (when it has one), then runs OnClick.
  void Click() override;
  void KeyPress(Char& key) override;

 private:
  bool default_ = false, cancel_ = false;
  ui::ModalResult modalResult_ = mrNone;
};

class BitBtn : public Button {
 public:
  using Button::Button;
  std::string ClassName() const override { return "TBitBtn"; }
  const std::string& Glyph() const { return glyph_; }
  void SetGlyph(const std::string& g) { glyph_ = g; Changed(Prop::Glyph); }

 private:
  std::string glyph_;
};

enum class CheckBoxState { Unchecked, Checked, Grayed };

class CustomCheckBox : public ButtonControl {
 public:
  using ButtonControl::ButtonControl;
  std::string ClassName() const override { return "TCustomCheckBox"; }
  bool Checked() const { return state_ == CheckBoxState::Checked; }
  // Changing the state runs OnClick, from code as from a person.
  void SetChecked(bool v) { SetState(v ? CheckBoxState::Checked : CheckBoxState::Unchecked); }
  CheckBoxState State() const { return state_; }
  virtual void SetState(CheckBoxState s);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool v) { allowGrayed_ = v; }
  // What a click does: unchecked, checked, grayed (when allowed), unchecked.
  virtual void Toggle();
  // Whether a person's click may change it (data-aware kinds add their read-only state).
  virtual bool CanToggle() const { return IsEffectivelyEnabled(); }
  void KeyPress(Char& key) override;

 private:
  CheckBoxState state_ = CheckBoxState::Unchecked;
  bool allowGrayed_ = false;
};

class CheckBox : public CustomCheckBox {
 public:
  using CustomCheckBox::CustomCheckBox;
  std::string ClassName() const override { return "TCheckBox"; }
};

class RadioButton : public ButtonControl {
 public:
  using ButtonControl::ButtonControl;
  std::string ClassName() const override { return "TRadioButton"; }
  bool Checked() const { return checked_; }
  // Checking unchecks the other radio buttons of the same container and runs OnClick.
  virtual void SetChecked(bool v);
  void KeyPress(Char& key) override;

 private:
  bool checked_ = false;
};

// ---------------------------------------------------------------- group boxes, radio groups

class CustomGroupBox : public CustomControl {
 public:
  using CustomControl::CustomControl;
  std::string ClassName() const override { return "TCustomGroupBox"; }
  void AlignArea(int& left, int& top, int& width, int& height) const override;  // under the caption
};

class GroupBox : public CustomGroupBox {
 public:
  using CustomGroupBox::CustomGroupBox;
  std::string ClassName() const override { return "TGroupBox"; }
};

class CustomRadioGroup;

// One button of a radio group: a child control of the group (the group takes the focus for it).
class GroupButton : public RadioButton {
 public:
  GroupButton(CustomRadioGroup* group, int index);
  std::string ClassName() const override { return "TGroupButton"; }
  bool AcceptsFocus() const override { return false; }
  void SetChecked(bool v) override;
  int Index() const { return index_; }

 private:
  friend class CustomRadioGroup;
  CustomRadioGroup* group_;
  int index_;
};

class CustomRadioGroup : public CustomGroupBox {
 public:
  explicit CustomRadioGroup(rtl::Component* owner);
  std::string ClassName() const override { return "TCustomRadioGroup"; }
  // One child button per item, rebuilt when the items change.
  rtl::StringList& Items() { return items_; }
  const rtl::StringList& Items() const { return items_; }
  int ItemIndex() const { return itemIndex_; }
  // Selecting another item (from code as by a person) runs OnClick.
  virtual void SetItemIndex(int index);
  int Columns() const { return columns_; }
  void SetColumns(int c) { columns_ = c; Changed(Prop::Style); }
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  GroupButton* Buttons(int index) const { return buttons_.at(static_cast<size_t>(index)); }
  // Whether a person's choice may change it (data-aware kinds add their read-only state).
  virtual bool CanChoose() const { return IsEffectivelyEnabled(); }
  void KeyDown(Word& key, ShiftState shift) override;

 private:
  friend class GroupButton;
  void ItemsChanged();
  rtl::StringList items_;
  std::vector<GroupButton*> buttons_;
  int itemIndex_ = -1;
  int columns_ = 1;
  bool updating_ = false;
};

class RadioGroup : public CustomRadioGroup {
 public:
  using CustomRadioGroup::CustomRadioGroup;
  std::string ClassName() const override { return "TRadioGroup"; }
};

// ---------------------------------------------------------------- combo and list boxes

enum class ComboBoxStyle { DropDown, Simple, DropDownList, OwnerDrawFixed, OwnerDrawVariable };

class CustomComboBox : public WinControl {
 public:
  explicit CustomComboBox(rtl::Component* owner);
  std::string ClassName() const override { return "TCustomComboBox"; }
  rtl::StringList& Items() { return items_; }
  const rtl::StringList& Items() const { return items_; }
  int ItemIndex() const { return itemIndex_; }
  // From code: no event, as the original. -1 selects nothing.
  void SetItemIndex(int index);
  ComboBoxStyle Style() const { return style_; }
  void SetStyle(ComboBoxStyle s) { style_ = s; Changed(Prop::Style); }
  // A drop-down list's text is its selected item; setting it selects the item of that text.
  std::string Text() const override;
  void SetText(const std::string& s) override;
  bool Sorted() const { return sorted_; }
  void SetSorted(bool v);
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int v) { dropDownCount_ = v; }
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int v);
  int IndexOfItem(const std::string& text) const;  // exact text, else -1
  // The caret and selection of the edit part, in characters (drop-down style; kept within the text).
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int v);
  void SetSelLength(int v);

  // A person chose an item: OnClick, then OnSelect (or OnChange when there is no OnSelect).
  virtual void Select(int index);
  // A person typed into the edit part (drop-down style only).
  virtual void TypeText(const std::string& s);
  virtual bool CanChoose() const { return IsEffectivelyEnabled(); }
  // Whether a person's keys type into the edit part: an editable style that may be chosen in.
  bool CanType() const { return style_ != ComboBoxStyle::DropDownList && CanChoose(); }

  NotifyEvent OnChange;
  NotifyEvent OnSelect;
  NotifyEvent OnDropDown;
  NotifyEvent OnCloseUp;

  // Up and Down choose the next or previous item; in the editable styles Left, Right, Home, End
  // (Shift selecting) and Delete edit the text, as in an edit.
  void KeyDown(Word& key, ShiftState shift) override;
  // The editable styles type into the text at the caret (Backspace too), running OnChange.
  void KeyPress(Char& key) override;

 private:
  void ItemsChanged();
  void SortItems();
  void EditText(int start, int len, const std::u32string& with);
  rtl::StringList items_;
  int itemIndex_ = -1;
  std::string selected_;  // the selected item's text, kept across changes of the list
  ComboBoxStyle style_ = ComboBoxStyle::DropDown;
  bool sorted_ = false, sorting_ = false;
  int dropDownCount_ = 8;
  int maxLength_ = 0;
  int selStart_ = 0, selLength_ = 0;
  bool caretAtStart_ = false;
};

class ComboBox : public CustomComboBox {
 public:
  using CustomComboBox::CustomComboBox;
  std::string ClassName() const override { return "TComboBox"; }
};

class CustomListBox : public WinControl {
 public:
  explicit CustomListBox(rtl::Component* owner);
  std::string ClassName() const override { return "TCustomListBox"; }
  rtl::StringList& Items() { return items_; }
  const rtl::StringList& Items() const { return items_; }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  // Sorted lists order without regard to case, as a Windows list box does.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool v);
  virtual void Select(int index);  // a person clicked an item: OnClick
  void KeyDown(Word& key, ShiftState shift) override;

 private:
  void ItemsChanged();
  rtl::StringList items_;
  int itemIndex_ = -1;
  bool sorted_ = false, sorting_ = false;
};

class ListBox : public CustomListBox {
 public:
  using CustomListBox::CustomListBox;
  std::string ClassName() const override { return "TListBox"; }
};

enum class ScrollBarKind { Horizontal, Vertical };

// A scroll bar over something larger than its view: Position runs from Min to Max (the largest
// position, not the length of what scrolls); PageSize, the part in view, sizes the thumb; the
// arrows move SmallChange, the track LargeChange. OnChange runs whenever Position changes. It never
// takes the focus: the keys stay with the control that scrolls.
class ScrollBar : public WinControl {
 public:
  explicit ScrollBar(rtl::Component* owner);
  std::string ClassName() const override { return "TScrollBar"; }
  bool AcceptsFocus() const override { return false; }
  ScrollBarKind Kind() const { return kind_; }
  void SetKind(ScrollBarKind k);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  int PageSize() const { return pageSize_; }
  int SmallChange() const { return smallChange_; }
  int LargeChange() const { return largeChange_; }
  // The position is kept within the range.
  void SetParams(int position, int min, int max);
  void SetPosition(int position) { SetParams(position, min_, max_); }
  void SetPageSize(int size);
  void SetSmallChange(int step);
  void SetLargeChange(int step);
  NotifyEvent OnChange;

 private:
  ScrollBarKind kind_ = ScrollBarKind::Horizontal;
  int min_ = 0, max_ = 100, position_ = 0, pageSize_ = 0, smallChange_ = 1, largeChange_ = 1;
};

}  // namespace ui
