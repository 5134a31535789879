/*
 * Holds the behaviour of the standard input controls: labels, edit boxes, memos, buttons, check
 * and radio buttons, radio groups, combo boxes, list boxes and scroll bars. Keys and calls end in
 * setters that store the new state, report it with Changed, and where the kind calls for it run
 * Click or OnChange afterwards, so handlers see finished state. Carets and selections count
 * characters, not UTF-8 bytes, so edits convert to UTF-32 and back. Controls that own a string
 * list listen to its OnChange, and flags such as syncing_, sorting_ and updating_ stop a control
 * from answering its own changes.
 */
#include "platform/ui/StdControls.h"

#include <algorithm>
#include <cstdlib>

#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Presenter.h"

namespace ui {

namespace {

// Counts as Utf8ToU32 does (a stray byte is one character) without building the text; caret moves
// ask for it on every key.
int Utf8Length(const std::string& s) {
  int n = 0;
  char32_t cp;
  for (size_t i = 0; i < s.size(); ++n) {
    size_t len = rtl::DecodeUtf8(s, i, cp);
    i += len ? len : 1;
  }
  return n;
}

// The sort is stable, so lines that differ only in case keep their order.
void SortCaseInsensitive(rtl::StringList& list) {
  std::vector<std::string> lines = list.Lines();
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    return rtl::AnsiUpperCase(a) < rtl::AnsiUpperCase(b);
  });
  // A list already in order is left untouched, which saves the rebuild.
  if (lines == list.Lines()) return;
  // The handler is taken off while the list is rebuilt, else it would run for Clear and for each
  // Add on a half-filled list. Nothing is raised at the end either, so the caller has to announce
  // the new order.
  auto onChange = std::move(list.OnChange);
  list.OnChange = nullptr;
  list.Clear();
  for (auto& l : lines) list.Add(std::move(l));
  list.OnChange = std::move(onChange);
}

// Replaces [start, start+len) of 't' by 'with', as much of it as 'maxLength' leaves room for (0: no
// limit); returns where the caret goes, after what went in.
int ReplaceText(std::u32string& t, int start, int len, std::u32string with, int maxLength) {
  start = std::clamp(start, 0, static_cast<int>(t.size()));
  len = std::clamp(len, 0, static_cast<int>(t.size()) - start);
  if (maxLength > 0) {
    // What stays of the old text counts first: with a limit of 5, "abcd" and one character
    // selected, room is 5 - (4 - 1) = 2, so "xyz" goes in as "xy". A text already past the limit
    // gives a negative room: nothing goes in, yet the range is still removed.
    int room = maxLength - (static_cast<int>(t.size()) - len);
    if (room < static_cast<int>(with.size())) with.resize(static_cast<size_t>(std::max(room, 0)));
  }
  t.replace(static_cast<size_t>(start), static_cast<size_t>(len), with);
  return start + static_cast<int>(with.size());
}

// A selection whose caret sits at one end; the other end is the anchor that Shift keys hold.
struct Selection {
  // These refer to the control's own fields, so a temporary Selection changes the control
  // directly; the caller still has to raise Changed.
  int& start;
  int& length;
  bool& caretAtStart;
  int Caret() const { return caretAtStart ? start : start + length; }
  // Moves the caret to 'to' (within a text of 'size' characters); 'extend' keeps the anchor.
  void MoveCaret(int to, bool extend, int size) {
    to = std::clamp(to, 0, size);
    // With 2..5 selected and the caret at 5, extending to 0 holds the anchor 2 and gives start 0,
    // length 2 and the caret at the start. Without 'extend' the anchor is the target itself, so
    // the length becomes 0.
    int anchor = extend ? (caretAtStart ? start + length : start) : to;
    start = std::min(anchor, to);
    length = std::abs(to - anchor);
    caretAtStart = to < anchor;
  }
  // Left, Right, Home and End in a line of 'size' characters; false for other keys. Without Shift
  // Left goes from the selection's start and Right past its end.
  bool LineKey(Word key, ShiftState shift, int size) {
    bool extend = (shift & ssShift) != 0;
    int to;
    switch (key) {
      case VK_HOME: to = 0; break;
      case VK_END: to = size; break;
      case VK_LEFT: to = (extend ? Caret() : start) - 1; break;
      // With 2..5 selected and no Shift, Right goes to 5 and Left to 1; with nothing selected
      // Right steps one on. MoveCaret clamps a target outside the line.
      case VK_RIGHT: to = extend ? Caret() + 1 : start + length + (length > 0 ? 0 : 1); break;
      default: return false;
    }
    MoveCaret(to, extend, size);
    return true;
  }
};

// Lines of a memo's text end at CR LF, or at a lone CR or LF.
bool IsBreak(char32_t c) { return c == U'\r' || c == U'\n'; }
int LineStart(const std::u32string& t, int pos) {
  while (pos > 0 && !IsBreak(t[static_cast<size_t>(pos - 1)])) --pos;
  return pos;
}
int LineEnd(const std::u32string& t, int pos) {
  while (pos < static_cast<int>(t.size()) && !IsBreak(t[static_cast<size_t>(pos)])) ++pos;
  return pos;
}
// 'at' must lie within the text; callers test for the end first.
int BreakLength(const std::u32string& t, int at) {  // the break that starts at 'at'
  return t[static_cast<size_t>(at)] == U'\r' && at + 1 < static_cast<int>(t.size()) && t[static_cast<size_t>(at) + 1] == U'\n' ? 2 : 1;
}

}  // namespace

// ---------------------------------------------------------------- CustomLabel

CustomLabel::CustomLabel(rtl::Component* owner) : GraphicControl(owner) {}

void CustomLabel::SetFocusControl(WinControl* c) {
  if (c == focusControl_.get()) return;
  focusControl_ = c;
  Changed(Prop::FocusControl);
}

// ---------------------------------------------------------------- CustomEdit

CustomEdit::CustomEdit(rtl::Component* owner) : WinControl(owner) { SetColor(clWindow); }

// Both SetText and ReplaceRange pass their result through here, so set and typed text follow the
// same case rule.
std::string CustomEdit::ApplyCharCase(const std::string& s) const {
  switch (charCase_) {
    case EditCharCase::UpperCase: return rtl::AnsiUpperCase(s);
    case EditCharCase::LowerCase: return rtl::AnsiLowerCase(s);
    default: return s;
  }
}

// Sets the text from code: it starts afresh with no undo steps, the modified mark off and the
// caret at 0. The comparison uses the text after the case rule; an equal text leaves selection,
// undo and mark as they are.
void CustomEdit::SetText(const std::string& s) {
  std::string t = ApplyCharCase(s);
  if (t == Control::Text()) return;
  ClearUndo();
  Control::SetText(t);
  modified_ = false;
  selStart_ = 0;
  selLength_ = 0;
  // Comes last so that a handler reads the new text with its selection and mark already reset.
  Change();
}

void CustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void CustomEdit::SetReadOnly(bool v) {
  if (v == readOnly_) return;
  readOnly_ = v;
  Changed(Prop::ReadOnly);
}

void CustomEdit::SetMaxLength(int v) {
  if (v == maxLength_) return;
  maxLength_ = v;
  Changed(Prop::MaxLength);
}

void CustomEdit::SetCharCase(EditCharCase c) {
  charCase_ = c;
  // Runs the present text through the new case rule; if that alters it, SetText's resets and
  // OnChange follow.
  SetText(Text());
}

// Setting the start drops the selection, so a caller wanting a range sets the start first and the
// length after it.
void CustomEdit::SetSelStart(int v) {
  selStart_ = std::clamp(v, 0, Utf8Length(Text()));
  selLength_ = 0;
  caretAtStart_ = false;
  Changed(Prop::Selection);
}

void CustomEdit::SetSelLength(int v) {
  selLength_ = std::clamp(v, 0, Utf8Length(Text()) - selStart_);
  caretAtStart_ = false;
  Changed(Prop::Selection);
}

void CustomEdit::MoveCaret(int to, bool extend) {
  Selection{selStart_, selLength_, caretAtStart_}.MoveCaret(to, extend, Utf8Length(Text()));
  Changed(Prop::Selection);
}

std::string CustomEdit::SelText() const {
  std::u32string t = Utf8ToU32(Text());
  // substr throws when its start lies past the end, so that case is answered here.
  if (selStart_ >= static_cast<int>(t.size())) return "";
  return U32ToUtf8(t.substr(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_)));
}

// Works on a read-only box too, as does ClearSelection: neither asks CanType, so code that acts
// for the user must ask first.
void CustomEdit::SetSelText(const std::string& s) { ReplaceRange(selStart_, selLength_, Utf8ToU32(s)); }

void CustomEdit::SelectAll() {
  selStart_ = 0;
  selLength_ = Utf8Length(Text());
  caretAtStart_ = false;
  Changed(Prop::Selection);
}

void CustomEdit::ClearSelection() { ReplaceRange(selStart_, selLength_, U""); }

// Typing, pasting, deleting and SetSelText meet here. It replaces the range, applies the case
// rule, records an undo step if the text differs, and leaves the caret after the new part with
// nothing selected. With 'limited' false maxLength_ is not applied.
void CustomEdit::ReplaceRange(int start, int len, const std::u32string& with, bool limited) {
  std::u32string t = Utf8ToU32(Text());
  int caret = ReplaceText(t, start, len, with, limited ? maxLength_ : 0);
  std::string text = ApplyCharCase(U32ToUtf8(t));
  // Compared after the cut and the case rule, so a key typed into a full box makes no undo step
  // and no OnChange.
  bool changed = text != Control::Text();
  if (changed) {
    // A character typed where the last one went continues one undo step; a blank ends the word.
    bool typing = len == 0 && with.size() == 1 && with[0] != U' ';
    // Typing "ab" into an empty box records one step: "a" saves the empty text and sets typingEnd_
    // to 1, and "b" starts at 1, so it saves nothing. A blank saves a step and sets -1, so the
    // next letter saves one too.
    if (!(typing && typingEnd_ == start)) {
      undo_.push_back({Control::Text(), selStart_, selLength_});
      // Keeps the last 100 steps; the oldest goes first.
      if (undo_.size() > 100) undo_.erase(undo_.begin());
    }
    // The redo states followed from the text before this edit and no longer fit it.
    redo_.clear();
    typingEnd_ = typing ? caret : -1;
  }
  // The base setter is called on purpose: CustomEdit::SetText would clear the undo steps just
  // recorded and put the caret at 0.
  Control::SetText(text);
  modified_ = modified_ || changed;
  selStart_ = caret;
  selLength_ = 0;
  caretAtStart_ = false;
  Changed(Prop::Selection);
  if (changed) Change();
}

bool CustomEdit::CanType() const {
  // EditCanModify is asked last, only for a box that is neither read-only nor disabled. It is not
  // const, hence the cast.
  return !readOnly_ && IsEffectivelyEnabled() && const_cast<CustomEdit*>(this)->EditCanModify();
}

// A one-line box holds no tab, line break or other control character, nor a mark a person cannot see:
// a text brought from a spreadsheet or a page keeps its words apart by blanks.
std::string CustomEdit::AsOneLine(std::string s) const { return IsOneLine() ? rtl::OneLineText(s) : s; }

// Replaces the whole text as a user would and raises EInvalidOperation when the box takes no
// typing, where PasteFromClipboard just returns. With a bound of 5, " abc " plus one more blank (6
// characters) is trimmed to "abc", while "ab " keeps its blank. A password box skips the trim, as
// blanks may belong to the password.
void CustomEdit::TypeText(const std::string& typed) {
  if (!CanType()) throw EInvalidOperation(Name() + " does not accept typing");
  const std::string s = AsOneLine(typed);
  // What the handler returns goes in whole, without the length limit.
  if (OnPasteText) ReplaceRange(0, Utf8Length(Text()), Utf8ToU32(OnPasteText(s)), false);
  // Blanks around never count against the length: a text past it loses them before it is cut. Only
  // then, since a person typing key by key sends the whole text each time, blanks between words too.
  else if (LengthBound() > 0 && Utf8Length(s) > LengthBound() && passwordChar_ == 0)
    ReplaceRange(0, Utf8Length(Text()), Utf8ToU32(rtl::Trim(s)));
  else ReplaceRange(0, Utf8Length(Text()), Utf8ToU32(s));
  // Set even when the typed text equals the old one, which ReplaceRange would not count as a
  // change.
  modified_ = true;
}

void CustomEdit::DoEnter() {
  // The selection is made before the base class handles the entry, so code run from there finds
  // the text selected.
  if (autoSelect_) {
    selStart_ = 0;
    selLength_ = Utf8Length(Text());
    caretAtStart_ = false;
  }
  WinControl::DoEnter();
}

void CustomEdit::CopyToClipboard() {
  // A masked text is not copied out, and an empty selection leaves the clipboard as it was.
  if (passwordChar_ == 0 && selLength_ > 0) Clipboard().SetAsText(SelText());
}

void CustomEdit::CutToClipboard() {
  CopyToClipboard();
  // In a box that takes no typing, cutting only copies.
  if (CanType()) ClearSelection();
}

void CustomEdit::PasteFromClipboard() {
  if (!CanType()) return;
  std::string pasted = AsOneLine(Clipboard().AsText());
  if (OnPasteText) return ReplaceRange(selStart_, selLength_, Utf8ToU32(OnPasteText(pasted)), false);
  // As when typed, blanks around a pasted text never count against the length: they go before it cuts.
  const int kept = Utf8Length(Text()) - selLength_;
  if (IsOneLine() && LengthBound() > 0 && passwordChar_ == 0 && kept + Utf8Length(pasted) > LengthBound())
    pasted = rtl::Trim(pasted);
  SetSelText(pasted);
}

void CustomEdit::ClearUndo() {
  undo_.clear();
  redo_.clear();
  // -1 matches no caret position, so the next typed character starts a step of its own.
  typingEnd_ = -1;
}

// Undo and Redo are this one move with the stacks swapped: the present state goes onto 'to' and
// the last of 'from' comes back. It does not use ReplaceRange, which would record a new step and
// clear redo_.
void CustomEdit::Restore(std::vector<EditState>& from, std::vector<EditState>& to) {
  // Checked before either stack is touched, so a refused undo loses no step.
  if (from.empty() || !CanType()) return;
  to.push_back({Control::Text(), selStart_, selLength_});
  EditState s = std::move(from.back());
  from.pop_back();
  typingEnd_ = -1;
  bool changed = s.text != Control::Text();
  Control::SetText(s.text);
  modified_ = modified_ || changed;
  selStart_ = std::clamp(s.selStart, 0, Utf8Length(s.text));
  selLength_ = std::clamp(s.selLength, 0, Utf8Length(s.text) - selStart_);
  caretAtStart_ = false;
  Changed(Prop::Selection);
  if (changed) Change();
}

void CustomEdit::Undo() { Restore(undo_, redo_); }

void CustomEdit::Redo() { Restore(redo_, undo_); }

namespace {

// Words as the caret moves over them with Ctrl: a word is a run of letters and digits (or of other
// non-blank characters); Ctrl+Right goes to the start of the next word, Ctrl+Left to the start of
// this one or the one before.
int WordClass(char32_t c) {
  // Classes: 0 blank, 1 word character, 2 other marks. From 0xC0 up everything counts as a word
  // character, which takes in accented, Greek and Cyrillic letters.
  if (c == U' ' || c == U'\t' || c == U'\r' || c == U'\n') return 0;
  bool alnum = (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_' || c >= 0xC0;
  return alnum ? 1 : 2;
}

// In "ab, cd" it goes from 0 to 2, where the comma is a run of its own, and from 2 over the comma
// and the blank to 4.
int NextWord(const std::u32string& t, int pos) {
  int n = static_cast<int>(t.size());
  if (pos >= n) return n;
  int cls = WordClass(t[static_cast<size_t>(pos)]);
  while (pos < n && cls != 0 && WordClass(t[static_cast<size_t>(pos)]) == cls) ++pos;
  while (pos < n && WordClass(t[static_cast<size_t>(pos)]) == 0) ++pos;
  return pos;
}

// The mirror of NextWord, but blanks are skipped first: in "ab, cd" it goes from 6 to 4, then over
// the blank and the comma to 2.
int PreviousWord(const std::u32string& t, int pos) {
  while (pos > 0 && WordClass(t[static_cast<size_t>(pos - 1)]) == 0) --pos;
  if (pos == 0) return 0;
  int cls = WordClass(t[static_cast<size_t>(pos - 1)]);
  while (pos > 0 && WordClass(t[static_cast<size_t>(pos - 1)]) == cls) --pos;
  return pos;
}

}  // namespace

// The Ctrl and Shift combinations are tested before the plain keys, since Delete and the arrows
// mean something else with them; what is left goes to LineKey.
void CustomEdit::KeyDown(Word& key, ShiftState shift) {
  int length = Utf8Length(Text());
  // Ctrl together with Alt is not taken as Ctrl, because AltGr arrives that way on Windows
  // keyboards.
  bool ctrl = (shift & ssCtrl) && !(shift & ssAlt), sh = (shift & ssShift) != 0;
  if (ctrl && (key == 'Z' || key == 'Y')) {
    if (key == 'Y' || sh) Redo();
    else Undo();
    return;
  }
  // Exactly one of the two keys must be held: Ctrl+Insert copies, Shift+Insert pastes.
  if (key == VK_INSERT && (ctrl || sh) && !(ctrl && sh)) {
    if (ctrl) CopyToClipboard();
    else PasteFromClipboard();
    return;
  }
  if (key == VK_DELETE && sh && !ctrl) {
    CutToClipboard();
    return;
  }
  if (ctrl && (key == VK_LEFT || key == VK_RIGHT)) {
    std::u32string t = Utf8ToU32(Text());
    int caret = CaretPos();
    MoveCaret(key == VK_LEFT ? PreviousWord(t, caret) : NextWord(t, caret), sh);
    return;
  }
  if (ctrl && (key == VK_BACK || key == VK_DELETE)) {
    // A word delete takes the selection, else the caret's way to the word's edge.
    if (!CanType()) return;
    if (selLength_ > 0) {
      ClearSelection();
      return;
    }
    std::u32string t = Utf8ToU32(Text());
    int caret = CaretPos();
    if (key == VK_BACK) ReplaceRange(PreviousWord(t, caret), caret - PreviousWord(t, caret), U"");
    else ReplaceRange(caret, NextWord(t, caret) - caret, U"");
    return;
  }
  if (key == VK_DELETE) {
    if (!CanType()) return;
    if (selLength_ > 0) ClearSelection();
    else if (selStart_ < length) ReplaceRange(selStart_, 1, U"");
    return;
  }
  if (Selection{selStart_, selLength_, caretAtStart_}.LineKey(key, shift, length)) Changed(Prop::Selection);
}

// Ctrl with a letter arrives as a control character, A as 1 to Z as 26. Undo and redo are not here
// because KeyDown has handled them.
void CustomEdit::KeyPress(Char& key) {
  switch (key) {
    case 0: return;
    case 1: SelectAll(); return;            // Ctrl+A
    case 3: CopyToClipboard(); return;      // Ctrl+C
    case 22: PasteFromClipboard(); return;  // Ctrl+V
    case 24: CutToClipboard(); return;      // Ctrl+X
    case 8:                                 // Backspace
      if (!CanType()) return;
      if (selLength_ > 0) ClearSelection();
      else if (selStart_ > 0) ReplaceRange(selStart_ - 1, 1, U"");
      return;
    default: break;
  }
  // Drops the remaining control characters, Tab and Enter among them; CustomMemo takes those two
  // before it calls this.
  if (key < 32 || !CanType()) return;
  // A key goes in as the same key within a whole text would: a mark no one sees takes no room that
  // the length would then refuse to the last character.
  const std::u32string typed = Utf8ToU32(AsOneLine(U32ToUtf8(std::u32string(1, key))));
  // If nothing is left of the character, the selection stays instead of being deleted for nothing.
  if (!typed.empty()) ReplaceRange(selStart_, selLength_, typed);
}

// ---------------------------------------------------------------- CustomMemo

CustomMemo::CustomMemo(rtl::Component* owner) : CustomEdit(owner) {
  // Entering a memo must not select its whole text, which the next key would replace.
  SetAutoSelect(false);
  lines_.OnChange = [this] { LinesChanged(); };
}

// Carries an edit of the line list into the text; Change carries the text into the list. Whichever
// runs first sets syncing_, so the other does not write back.
void CustomMemo::LinesChanged() {
  if (syncing_) return;
  std::string text = lines_.Text();
  // The list ends every line with a two-character break: "a" and "b" give 6 characters, of which
  // the first 4 are kept. An empty list gives an empty text.
  if (text.size() >= 2) text.resize(text.size() - 2);  // the last line has no break of its own
  syncing_ = true;
  CustomEdit::SetText(text);
  syncing_ = false;
}

void CustomMemo::Change() {
  // The lines follow the text before anyone hears of the change.
  if (!syncing_) {
    syncing_ = true;
    lines_.SetText(Control::Text());
    syncing_ = false;
  }
  CustomEdit::Change();
}

bool CustomMemo::WantsKey(Word key, ShiftState shift) const {
  // Enter and Tab belong to the memo only when its options say so and neither Ctrl nor Alt is
  // held; the arrows count with any modifier.
  if (key == VK_RETURN && wantReturns_ && !(shift & (ssCtrl | ssAlt))) return true;
  if (key == VK_TAB && wantTabs_ && !(shift & (ssCtrl | ssAlt))) return true;
  return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

void CustomMemo::KeyDown(Word& key, ShiftState shift) {
  // With Ctrl or Alt the text is treated as one line, so Ctrl+Home and Ctrl+End reach the ends of
  // the whole text.
  if (shift & (ssCtrl | ssAlt)) {
    CustomEdit::KeyDown(key, shift);
    return;
  }
  std::u32string t = Utf8ToU32(Text());
  int caret = CaretPos(), start = LineStart(t, caret), end = LineEnd(t, caret);
  int to;
  switch (key) {
    case VK_HOME: to = start; break;
    case VK_END: to = end; break;
    case VK_UP:
      if (start == 0) return;  // the first line: nowhere to go
      {
        // Steps back over the break before this line. In "ab\r\ncd" with the caret at 5, start is
        // 4 and the break takes two characters, so prevEnd is 2; after a lone LF only one is taken
        // off.
        int prevEnd = start - 1 - (start >= 2 && BreakLength(t, start - 2) == 2 ? 1 : 0);
        int prevStart = LineStart(t, prevEnd);
        // Keeps the column, cut to the shorter line: above, column 1 gives position 1. The column
        // is not remembered, so passing a short line loses it.
        to = prevStart + std::min(caret - start, prevEnd - prevStart);
      }
      break;
    case VK_DOWN:
      if (end == static_cast<int>(t.size())) return;  // the last line
      {
        // 'end' is on a break here, as the end of the text has returned already, so BreakLength
        // may read it.
        int nextStart = end + BreakLength(t, end);
        to = nextStart + std::min(caret - start, LineEnd(t, nextStart) - nextStart);
      }
      break;
    default: CustomEdit::KeyDown(key, shift); return;
  }
  MoveCaret(to, (shift & ssShift) != 0);
}

void CustomMemo::KeyPress(Char& key) {
  // Enter and Tab are used up here even when nothing goes in; CustomEdit::KeyPress would drop them
  // as control characters.
  if (key == 13) {
    if (wantReturns_ && CanType()) ReplaceRange(SelStart(), SelLength(), U"\r\n");
    return;
  }
  if (key == 9) {
    if (wantTabs_ && CanType()) ReplaceRange(SelStart(), SelLength(), U"\t");
    return;
  }
  CustomEdit::KeyPress(key);
}

// ---------------------------------------------------------------- Button

void Button::SetDefault(bool v) {
  if (v == default_) return;
  default_ = v;
  Changed(Prop::Default);
}

void Button::SetCancel(bool v) {
  if (v == cancel_) return;
  cancel_ = v;
  Changed(Prop::Cancel);
}

void Button::Click() {
  // The form gets its result before the click itself runs, so code run by the click finds it set.
  // With mrNone the form is left alone.
  if (modalResult_ != mrNone)
    if (Form* f = GetParentForm()) f->SetModalResult(modalResult_);
  ButtonControl::Click();
}

void Button::KeyPress(Char& key) {
  if (key == ' ') Click();
}

// ---------------------------------------------------------------- CustomCheckBox

void CustomCheckBox::SetState(CheckBoxState s) {
  // A change made by code clicks just as the user's does; setting the same state does nothing.
  if (s == state_) return;
  state_ = s;
  Changed(Prop::Checked);
  Click();
}

void CustomCheckBox::Toggle() {
  switch (state_) {
    case CheckBoxState::Unchecked: SetState(CheckBoxState::Checked); break;
    // The round is unchecked, checked, grayed, unchecked; without allowGrayed_ the grayed step is
    // left out.
    case CheckBoxState::Checked: SetState(allowGrayed_ ? CheckBoxState::Grayed : CheckBoxState::Unchecked); break;
    case CheckBoxState::Grayed: SetState(CheckBoxState::Unchecked); break;
  }
}

void CustomCheckBox::KeyPress(Char& key) {
  if (key == ' ' && CanToggle()) Toggle();
}

// ---------------------------------------------------------------- RadioButton

void RadioButton::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  Changed(Prop::Checked);
  // Unchecking ends here: it neither clicks nor picks another button, so a parent may be left with
  // none checked.
  if (!v) return;
  if (WinControl* p = Parent()) {
    // Only direct children of the same parent exclude each other; buttons on another panel keep
    // their state.
    for (int i = 0; i < p->ControlCount(); ++i)
      if (auto* other = dynamic_cast<RadioButton*>(p->Controls(i)); other && other != this && other->checked_) {
        other->checked_ = false;
        other->Changed(Prop::Checked);
      }
  }
  // Clicks after the others are cleared, so a handler finds this one alone checked among its
  // siblings.
  Click();
}

void RadioButton::KeyPress(Char& key) {
  if (key == ' ') SetChecked(true);
}

// ---------------------------------------------------------------- radio groups

GroupButton::GroupButton(CustomRadioGroup* group, int index) : RadioButton(group), group_(group), index_(index) {
  SetParent(group);
}

// A check from outside goes through the group, which moves itemIndex_ and unchecks the old button.
// While updating_ is set the call comes from the group's own work and changes just this button.
void GroupButton::SetChecked(bool v) {
  if (v && !group_->updating_) {
    group_->SetItemIndex(index_);
    return;
  }
  RadioButton::SetChecked(v);
}

CustomRadioGroup::CustomRadioGroup(rtl::Component* owner) : CustomGroupBox(owner) {
  SetTabStop(true);
  items_.OnChange = [this] { ItemsChanged(); };
}

// Every change of the list deletes all buttons and makes new ones, so pointers to them and
// settings made on them do not outlast it.
void CustomRadioGroup::ItemsChanged() {
  for (GroupButton* b : buttons_) delete b;
  buttons_.clear();
  for (int i = 0; i < items_.Count(); ++i) {
    auto* b = new GroupButton(this, i);
    b->SetCaption(items_[i]);
    buttons_.push_back(b);
  }
  // An index past the end falls to the last item: 3 becomes 1 when two items are left, and -1 when
  // none are.
  if (itemIndex_ >= items_.Count()) itemIndex_ = items_.Count() - 1;
  if (itemIndex_ >= 0) {
    updating_ = true;
    // Marks the new button for the kept index; the group's own Click is not run, as this is no new
    // choice.
    buttons_[static_cast<size_t>(itemIndex_)]->RadioButton::SetChecked(true);
    updating_ = false;
  }
  Changed(Prop::Items);
}

void CustomRadioGroup::SetItemIndex(int index) {
  // An index out of range goes to the nearest end, so 9 of three items gives 2; the combo and list
  // boxes take it as -1.
  index = std::clamp(index, -1, items_.Count() - 1);
  if (index == itemIndex_) return;
  // The group's OnClick runs for a new selection, not for "none" (as the original).
  updating_ = true;
  if (itemIndex_ >= 0 && itemIndex_ < ButtonCount()) Buttons(itemIndex_)->RadioButton::SetChecked(false);
  itemIndex_ = index;
  if (index >= 0) {
    GroupButton* b = Buttons(index);
    // RadioButton::SetChecked clicks the button, so its handler is set aside for that call and put
    // back after.
    NotifyEvent keep = std::move(b->OnClick);  // a group button's own click is the group's business
    b->OnClick = nullptr;
    b->RadioButton::SetChecked(true);
    b->OnClick = std::move(keep);
  }
  updating_ = false;
  Changed(Prop::ItemIndex);
  // Runs once updating_ is off and the index is stored, so a handler may itself choose another
  // item.
  if (index >= 0) Click();
}

void CustomRadioGroup::KeyDown(Word& key, ShiftState shift) {
  if (!CanChoose() || items_.Count() == 0) return;
  // The arrows stop at the ends instead of going round; with nothing chosen, either direction
  // picks the first item.
  if (key == VK_DOWN || key == VK_RIGHT) SetItemIndex(std::min(itemIndex_ + 1, items_.Count() - 1));
  else if (key == VK_UP || key == VK_LEFT) SetItemIndex(std::max(itemIndex_ - 1, 0));
}

// ---------------------------------------------------------------- CustomComboBox

CustomComboBox::CustomComboBox(rtl::Component* owner) : WinControl(owner) {
  SetColor(clWindow);
  items_.OnChange = [this] { ItemsChanged(); };
}

// Matches exactly, case included, and returns the first of equal items.
int CustomComboBox::IndexOfItem(const std::string& text) const {
  const auto& lines = items_.Lines();
  auto it = std::find(lines.begin(), lines.end(), text);
  return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

void CustomComboBox::ItemsChanged() {
  if (sorting_) return;
  if (sorted_) {
    sorting_ = true;
    SortCaseInsensitive(items_);
    sorting_ = false;
  }
  // The selected item stays selected when others are added or removed.
  if (itemIndex_ >= 0 && (itemIndex_ >= items_.Count() || items_[itemIndex_] != selected_)) {
    // The item is found again by its text: with "c" chosen at 1 in "b", "c", a new "a" in a sorted
    // list moves it to 2. If it is gone the index becomes -1.
    itemIndex_ = IndexOfItem(selected_);
    if (itemIndex_ < 0) selected_.clear();
  }
  Changed(Prop::Items);
}

void CustomComboBox::SortItems() {
  sorting_ = true;
  SortCaseInsensitive(items_);
  sorting_ = false;
  // The sort raised nothing, so this finds the selected item's new place and reports the change.
  ItemsChanged();
}

void CustomComboBox::SetSorted(bool v) {
  sorted_ = v;
  if (v) SortItems();
}

// Chooses without Click, OnSelect or OnChange; Select is the way that runs them.
void CustomComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= items_.Count()) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  selected_ = index >= 0 ? items_[index] : "";
  // A DropDownList keeps no text of its own, as Text() reads it from the chosen item; the other
  // styles must be given it.
  if (style_ != ComboBoxStyle::DropDownList) SetTextRaw(selected_);
  Changed(Prop::ItemIndex);
}

std::string CustomComboBox::Text() const {
  if (style_ == ComboBoxStyle::DropDownList) return itemIndex_ >= 0 ? items_[itemIndex_] : "";
  return Control::Text();
}

// In a DropDownList a text that is not an item leaves nothing chosen. The other styles take any
// text, and the index follows it, -1 when no item matches.
void CustomComboBox::SetText(const std::string& s) {
  if (style_ == ComboBoxStyle::DropDownList) {
    SetItemIndex(IndexOfItem(s));
    return;
  }
  int index = IndexOfItem(s);
  itemIndex_ = index;
  selected_ = index >= 0 ? s : "";
  Control::SetText(s);
}

void CustomComboBox::Select(int index) {
  if (index < 0 || index >= items_.Count()) throw EInvalidOperation("List index out of bounds");
  // Taken before anything moves. The text counts too, as it may differ from the item while the
  // index is the same.
  bool changed = index != itemIndex_ || Text() != items_[index];
  SetItemIndex(index);
  // SetItemIndex returns early for an unchanged index, so the text is written here in any case.
  if (style_ != ComboBoxStyle::DropDownList) Control::SetText(items_[index]);
  if (!changed) return;
  Click();
  // OnChange runs only when there is no OnSelect, so one choice never runs both.
  if (OnSelect) OnSelect(this);
  else if (OnChange) OnChange(this);
}

void CustomComboBox::TypeText(const std::string& s) {
  if (style_ == ComboBoxStyle::DropDownList) throw EInvalidOperation(Name() + " only takes an item of its list");
  if (!CanChoose()) throw EInvalidOperation(Name() + " does not accept typing");
  if (s == Control::Text()) return;
  SetText(s);
  selStart_ = Utf8Length(Text());  // the caret after what was typed
  selLength_ = 0;
  caretAtStart_ = false;
  Changed(Prop::Selection);
  if (OnChange) OnChange(this);
}

void CustomComboBox::SetMaxLength(int v) {
  if (v == maxLength_) return;
  maxLength_ = v;
  Changed(Prop::MaxLength);
}

// Text and item can change without the stored caret moving, so it is cut to the present text on
// reading.
int CustomComboBox::SelStart() const { return std::min(selStart_, Utf8Length(Text())); }

int CustomComboBox::SelLength() const { return std::clamp(selLength_, 0, Utf8Length(Text()) - SelStart()); }

void CustomComboBox::SetSelStart(int v) {
  selStart_ = std::clamp(v, 0, Utf8Length(Text()));
  selLength_ = 0;
  caretAtStart_ = false;
  Changed(Prop::Selection);
}

void CustomComboBox::SetSelLength(int v) {
  selLength_ = std::clamp(v, 0, Utf8Length(Text()) - SelStart());
  caretAtStart_ = false;
  Changed(Prop::Selection);
}

void CustomComboBox::EditText(int start, int len, const std::u32string& with) {
  std::u32string t = Utf8ToU32(Text());
  int caret = ReplaceText(t, start, len, with, maxLength_);
  std::string text = U32ToUtf8(t);
  bool changed = text != Control::Text();
  // SetText also looks the new text up in the list, so typing an item's full text chooses that
  // item.
  SetText(text);
  selStart_ = caret;
  selLength_ = 0;
  caretAtStart_ = false;
  Changed(Prop::Selection);
  if (changed && OnChange) OnChange(this);
}

void CustomComboBox::KeyDown(Word& key, ShiftState shift) {
  if (CanType() && !(shift & (ssCtrl | ssAlt))) {
    // Selection works on the stored fields, so they are first brought within the present text.
    selStart_ = SelStart();
    selLength_ = SelLength();
    if (key == VK_DELETE) {
      // With nothing selected the length is raised to 1, which deletes the character after the
      // caret.
      if (selLength_ > 0 || selStart_ < Utf8Length(Text())) EditText(selStart_, std::max(selLength_, 1), U"");
      return;
    }
    if (Selection{selStart_, selLength_, caretAtStart_}.LineKey(key, shift, Utf8Length(Text()))) {
      Changed(Prop::Selection);
      return;
    }
  }
  // Up and Down get here since LineKey refuses them, and they walk the list.
  if (!CanChoose() || items_.Count() == 0 || (shift & ssAlt)) return;
  if (key == VK_DOWN) Select(std::min(itemIndex_ + 1, items_.Count() - 1));
  else if (key == VK_UP) Select(std::max(itemIndex_ - 1, 0));
}

void CustomComboBox::KeyPress(Char& key) {
  if (!CanType() || key == 0) return;
  int start = SelStart(), length = SelLength();
  if (key == 8) {
    if (length > 0) EditText(start, length, U"");
    else if (start > 0) EditText(start - 1, 1, U"");
  } else if (key >= 32) {
    EditText(start, length, std::u32string(1, key));
  }
}

// ---------------------------------------------------------------- CustomListBox

CustomListBox::CustomListBox(rtl::Component* owner) : WinControl(owner) {
  SetColor(clWindow);
  items_.OnChange = [this] { ItemsChanged(); };
}

void CustomListBox::ItemsChanged() {
  if (sorting_) return;
  if (sorted_) {
    sorting_ = true;
    SortCaseInsensitive(items_);
    sorting_ = false;
  }
  // The choice is kept by position, not by text as in the combo box, and is dropped only when it
  // lies past the end.
  if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
  Changed(Prop::Items);
}

void CustomListBox::SetSorted(bool v) {
  sorted_ = v;
  // Sorts at once when switched on; switched off, the lines stay in the order they have.
  ItemsChanged();
}

void CustomListBox::SetItemIndex(int index) {
  if (index < -1 || index >= items_.Count()) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Changed(Prop::ItemIndex);
}

void CustomListBox::Select(int index) {
  SetItemIndex(index);
  // Clicks even when the same item is chosen again.
  Click();
}

void CustomListBox::KeyDown(Word& key, ShiftState shift) {
  if (items_.Count() == 0) return;
  if (key == VK_DOWN) Select(std::min(itemIndex_ + 1, items_.Count() - 1));
  else if (key == VK_UP) Select(std::max(itemIndex_ - 1, 0));
}

// ---------------------------------------------------------------- the align step of these kinds

void CustomLabel::AdjustSize() {
  // Wrapped text takes its width from the label, so it is not fitted to the text.
  if (!autoSize_ || wordWrap_) return;
  Presenter* p = CurrentPresenter();
  int w = 0, h = 0;
  // Measuring needs a presenter; without one the bounds stay as they are. The caption is measured
  // without its hotkey mark.
  if (!p || !p->TextSize(*this, StripHotkey(Caption()), w, h)) return;
  // Right-justified text keeps its right edge: left 10 and width 50 with a text 30 wide gives left
  // 30, so the edge stays at 60.
  int left = alignment_ == ui::Alignment::RightJustify ? Left() + Width() - w : Left();
  SetBounds(left, Top(), w, h);
}

void CustomGroupBox::AlignArea(int& left, int& top, int& width, int& height) const {
  // Room for children inside the frame: 2 on the left, right and bottom, 15 on top for the
  // caption. A box of 100 by 60 gives 96 by 43.
  left = 2;
  top = 15;
  width = Width() - 4;
  height = Height() - 17;
}

ScrollBar::ScrollBar(rtl::Component* owner) : WinControl(owner) { SetTabStop(false); }

void ScrollBar::SetKind(ScrollBarKind k) {
  if (k == kind_) return;
  kind_ = k;
  Changed(Prop::Style);
}

void ScrollBar::SetParams(int position, int min, int max) {
  // Done before the clamp, as std::clamp is undefined when its upper bound is below the lower.
  max = std::max(min, max);
  position = std::clamp(position, min, max);
  if (position == position_ && min == min_ && max == max_) return;
  const bool moved = position != position_;
  min_ = min;
  max_ = max;
  position_ = position;
  Changed(Prop::Position);
  // Runs only when the position moved, which includes a new range pushing it: at 12, a maximum of
  // 10 moves it to 10.
  if (moved && OnChange) OnChange(this);
}

void ScrollBar::SetPageSize(int size) {
  if (size == pageSize_) return;
  // A negative size is stored as 0; the two steps below have a least value of 1.
  pageSize_ = std::max(0, size);
  Changed(Prop::Position);
}

void ScrollBar::SetSmallChange(int step) {
  if (step == smallChange_) return;
  smallChange_ = std::max(1, step);
  Changed(Prop::Position);
}

void ScrollBar::SetLargeChange(int step) {
  if (step == largeChange_) return;
  largeChange_ = std::max(1, step);
  Changed(Prop::Position);
}

}  // namespace ui
