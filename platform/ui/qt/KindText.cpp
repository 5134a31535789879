// Labels, line edits and memos: the text comes from the model, and what a person types goes to the
// model's key dispatch; the widget shows the model's text and selection again after every step.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>

#include "platform/ui/Editors.h"
#include "platform/ui/KindCast.h"
#include "platform/ui/NumEdit.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

namespace {

// A memo's text keeps CR LF line breaks; Qt's editor has one character per break.
QString ToQtLines(const std::string& text) {
  // The pair goes first: replacing a lone CR first would turn "a\r\nb" into two breaks. With the
  // pairs gone, a CR still left stands alone and becomes one break.
  QString t = Q(text);
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

// A CR counts as half of a pair only with an LF right behind it, so a CR at the very end of the
// text is a character of its own. The caller keeps i inside the text.
bool IsCrLf(const std::u32string& t, size_t i) { return t[i] == U'\r' && i + 1 < t.size() && t[i + 1] == U'\n'; }

// Counts the characters before pos, leaving out the CR of each pair so that its LF stands for the
// break. In "ab\r\ncd" model position 4 gives 3, and position 3, between CR and LF, gives 2, the
// end of the first line. A pos past the end gives the whole length, a negative one 0.
int QtPosition(const std::u32string& model, int pos) {
  int q = 0;
  for (size_t i = 0; i < model.size() && static_cast<int>(i) < pos; ++i)
    if (!IsCrLf(model, i)) ++q;
  return q;
}

// The way back from QtPosition: walks q characters and takes a pair in one step, so the result
// does not fall between CR and LF. In "ab\r\ncd" position 3 gives 1, 2, then 4. A q past the end
// stops at the text's size.
int ModelPosition(const std::u32string& model, int q) {
  size_t i = 0;
  for (int n = 0; i < model.size() && n < q; ++n) i += IsCrLf(model, i) ? 2 : 1;
  return static_cast<int>(i);
}

// The blanks a masked edit shows where nothing was typed yet ("99/99/9999;1;_" shows "__/__/____").
QString MaskPlaceholder(const std::string& mask) {
  // For "99/99/9999;1;_" the first semicolon is at 10 and the second at 12, so the blank is the
  // character at 13. It has to be read before the text is cut at the first semicolon. A missing or
  // empty third part leaves the underscore.
  std::string m = mask;
  char blank = '_';
  if (auto semi = m.find(';'); semi != std::string::npos) {
    auto second = m.find(';', semi + 1);
    if (second != std::string::npos && second + 1 < m.size()) blank = m[second + 1];
    m.resize(semi);
  }
  std::string out;
  for (size_t i = 0; i < m.size(); ++i) {
    char c = m[i];
    // A backslash makes the next character a literal, even one that would ask for input; at the
    // end of the mask it stands for itself. The characters of the next branch take up no place in
    // the shown text.
    if (c == '\\' && i + 1 < m.size()) out += m[++i];
    else if (c == '!' || c == '>' || c == '<') continue;
    else if (std::string("09#LlAaCc").find(c) != std::string::npos) out += blank;
    else out += c;
  }
  return Q(out);
}

// ---- label

void CreateLabel(Impl&, Node& n, QWidget* parent) {
  auto* w = new QLabel(parent);
  // Without this Qt guesses the format, and a caption that looks like markup would be rendered
  // instead of shown.
  w->setTextFormat(Qt::PlainText);
  n.widget = w;
}

bool ApplyLabel(Impl& p, Node& n, Prop what) {
  auto& l = static_cast<CustomLabel&>(*n.control);
  auto* ql = static_cast<QLabel*>(n.widget.data());
  switch (what) {
    case Prop::Style:
      // Wrapped text starts at the top, as it may fill several lines; a single line is centred in
      // the label's height.
      ql->setAlignment(AlignmentOf(l.GetAlignment()) | (l.WordWrap() ? Qt::AlignTop : Qt::AlignVCenter));
      ql->setWordWrap(l.WordWrap());
      return true;
    case Prop::Caption: ql->setText(Q(StripHotkey(l.Caption()))); return true;
    case Prop::Color: {
      // A label paints its colour unless transparent or the same as what it sits on.
      Color color = l.GetColor();
      Color below = l.Parent() ? l.Parent()->GetColor() : clBtnFace;
      p.PaintBackground(n, color != clBtnFace && color != below && !l.Transparent(), false);
      return true;
    }
    default: return false;
  }
}

// ---- line edit

void ApplyEditSelection(Impl& p, Node& n) {
  // While SelectionFromWidget hands this control's selection to the model, the widget already
  // shows it. Writing it back between the start and the length would disturb what the person is
  // selecting.
  if (n.control == p.echo) return;
  auto* e = KindCast<CustomEdit*>(n.control);
  if (!e) return;
  // The calls below make the line edit emit its selection and cursor signals; SelectionFromWidget
  // ignores them while syncing.
  Impl::Syncing s(p);
  auto* le = static_cast<QLineEdit*>(n.widget.data());
  // With nothing selected in the model, setting the cursor also drops a selection left in the
  // widget, which is why a leftover selection is tested as well as the caret.
  if (e->SelLength() > 0) le->setSelection(e->SelStart(), e->SelLength());
  else if (le->hasSelectedText() || le->cursorPosition() != e->SelStart())
    le->setCursorPosition(e->SelStart());
}

void CreateEdit(Impl& p, Node& n, QWidget* parent) {
  auto* w = new QLineEdit(parent);
  n.widget = n.focus = w;
  p.ConnectLineEdit(w, *n.control);
}

bool ApplyEdit(Impl& p, Node& n, Prop what) {
  auto& e = static_cast<CustomEdit&>(*n.control);
  auto* le = static_cast<QLineEdit*>(n.widget.data());
  switch (what) {
    case Prop::Style:
      le->setEchoMode(e.PasswordChar() != 0 ? QLineEdit::Password : QLineEdit::Normal);
      le->setFrame(e.GetBorderStyle() != BorderStyle::None);
      if (auto* mask = KindCast<CustomMaskEdit*>(&e)) le->setPlaceholderText(MaskPlaceholder(mask->EditMask()));
      if (auto* num = KindCast<NumEdit*>(&e)) le->setAlignment(AlignmentOf(num->GetAlignment()) | Qt::AlignVCenter);
      return true;
    case Prop::Caption: {
      QString t = Q(e.DisplayText());
      // setText moves the caret to the end and clears the undo history, so equal text is left
      // alone. The selection is applied after it, since a position can only be set in text that is
      // there.
      if (le->text() != t) le->setText(t);
      ApplyEditSelection(p, n);
      return true;
    }
    case Prop::Selection: ApplyEditSelection(p, n); return true;
    case Prop::ReadOnly: {
      bool ro = e.ReadOnly();
      // An edit inside an editor is also read-only when the editor's properties say so; either one
      // is enough.
      if (auto* inner = KindCast<InnerEdit*>(&e)) ro = ro || inner->Editor()->Properties().ReadOnly();
      le->setReadOnly(ro);
      return true;
    }
    case Prop::Color: p.PaintBase(n, n.widget); return true;
    default: return false;
  }
}

// ---- memo

void ApplyMemoSelection(Impl& p, Node& n) {
  if (n.control == p.echo) return;
  auto* e = dynamic_cast<CustomEdit*>(n.control);
  if (!e) return;
  Impl::Syncing s(p);
  auto* pe = static_cast<QPlainTextEdit*>(n.widget.data());
  std::u32string t = Utf8ToU32(e->Text());
  QTextCursor cursor(pe->document());
  // Qt counts the closing paragraph mark as a character, so the last valid position is one less;
  // an empty document gives 0. Both ends are clamped to it because the widget may not hold the
  // model's text yet.
  int end = pe->document()->characterCount() - 1;
  cursor.setPosition(std::clamp(QtPosition(t, e->SelStart()), 0, end));
  // The first call places the anchor and this one moves only the caret, so the selection runs from
  // start to end with the caret at its end.
  cursor.setPosition(std::clamp(QtPosition(t, e->SelStart() + e->SelLength()), 0, end), QTextCursor::KeepAnchor);
  pe->setTextCursor(cursor);
}

void CreateMemo(Impl& p, Node& n, QWidget* parent) {
  auto* w = new QPlainTextEdit(parent);
  n.widget = n.focus = w;
  // The viewport, not the editor around it, gets the mouse events of a QPlainTextEdit, so it is
  // tied to the node too.
  p.Own(w->viewport(), n);
  rtl::Guarded<Control> g(n.control);
  QObject::connect(w, &QPlainTextEdit::textChanged, w, [&p, g, w] {
    // Unlike a line edit's textEdited, textChanged also fires when the program sets the text; such
    // changes made while syncing do not go back to the model.
    if (p.syncing) return;
    std::string crlf;
    // Going byte by byte is enough, as no byte of a longer UTF-8 character equals a line feed.
    // "a\nb" goes to the model as "a\r\nb".
    for (char ch : S(w->toPlainText())) {
      if (ch == '\n') crlf += '\r';
      crlf += ch;
    }
    p.FromPerson(g, [&](Control& c) { p.user.Type(c, crlf); });
  });
  QObject::connect(w, &QPlainTextEdit::cursorPositionChanged, w, [&p, g] { p.SelectionFromWidget(g.get()); });
}

bool ApplyMemo(Impl& p, Node& n, Prop what) {
  auto& m = static_cast<CustomMemo&>(*n.control);
  auto* pe = static_cast<QPlainTextEdit*>(n.widget.data());
  switch (what) {
    case Prop::Style: {
      pe->setLineWrapMode(m.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
      bool h = m.ScrollBars() == ScrollStyle::Horizontal || m.ScrollBars() == ScrollStyle::Both;
      bool v = m.ScrollBars() == ScrollStyle::Vertical || m.ScrollBars() == ScrollStyle::Both;
      pe->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
      pe->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
      pe->setFrameShape(m.GetBorderStyle() == BorderStyle::None ? QFrame::NoFrame : QFrame::StyledPanel);
      return true;
    }
    case Prop::Caption: {
      QString t = ToQtLines(m.Text());
      // Compared in Qt's form of line breaks: against the raw model text a memo with CR LF would
      // differ at every update, and setPlainText would reset the caret and the undo history.
      if (pe->toPlainText() != t) pe->setPlainText(t);
      ApplyMemoSelection(p, n);
      return true;
    }
    case Prop::Selection: ApplyMemoSelection(p, n); return true;
    case Prop::ReadOnly: pe->setReadOnly(m.ReadOnly()); return true;
    case Prop::Color: p.PaintBase(n, n.widget); return true;
    default: return false;
  }
}

// Scrolling by pages is the widget's (the model does not know how many lines show).
bool MemoPassesNatively(const Node&, const KeyStroke& ks) { return ks.Key == VK_PRIOR || ks.Key == VK_NEXT; }

}  // namespace

void QtPresenter::Impl::ConnectLineEdit(QLineEdit* le, Control& c) {
  // Keys reach the model; what else edits the widget (a paste from its own menu, a drop) goes to
  // the model as typed text.
  rtl::Guarded<Control> g(&c);
  // textEdited stays silent on setText, so no test of syncing is needed here. The whole new text
  // is sent, not the part that changed.
  QObject::connect(le, &QLineEdit::textEdited, le,
                   [this, g](const QString& t) { FromPerson(g, [&](Control& c) { user.Type(c, S(t)); }); });
  QObject::connect(le, &QLineEdit::selectionChanged, le, [this, g] { SelectionFromWidget(g.get()); });
  QObject::connect(le, &QLineEdit::cursorPositionChanged, le, [this, g] { SelectionFromWidget(g.get()); });
}

void QtPresenter::Impl::SelectionFromWidget(Control* c) {
  if (syncing || !c) return;
  Node* n = Find(c);
  if (!n || !n->widget) return;
  // The model takes the selection a person made; it is not echoed back to the widget.
  auto toModel = [&](auto* m, int start, int length) {
    // One gesture can raise both the selection and the cursor signal; the second finds the model
    // up to date and stops here.
    if (start == m->SelStart() && length == m->SelLength()) return;
    echo = c;
    Person([&] {
      App().Protect(m, [&] {
        m->SetSelStart(start);
        m->SetSelLength(length);
      });
    });
    echo = nullptr;
  };
  auto fromLine = [&](auto* m, QLineEdit* le) {
    // Without a selection Qt reports its start as -1, so the caret's position is taken with length
    // 0.
    if (le->hasSelectedText()) toModel(m, le->selectionStart(), le->selectionLength());
    else toModel(m, le->cursorPosition(), 0);
  };
  if (auto* combo = qobject_cast<QComboBox*>(n->widget.data())) {  // a click in the edit part moves the model's caret
    QLineEdit* le = combo->lineEdit();
    // A combo that is not editable has no line edit. Without focus a moved caret is not taken as
    // the person's doing, as for the edits below.
    if (le && le->hasFocus()) fromLine(static_cast<CustomComboBox*>(c), le);
    return;
  }
  auto* e = dynamic_cast<CustomEdit*>(c);
  if (!e || !n->widget->hasFocus()) return;
  if (auto* le = qobject_cast<QLineEdit*>(n->widget.data())) {
    fromLine(e, le);
    return;
  }
  QTextCursor cursor = static_cast<QPlainTextEdit*>(n->widget.data())->textCursor();
  std::u32string t = Utf8ToU32(e->Text());
  // The length is the difference of two model positions, because a break counts two there. In
  // "ab\r\ncd" Qt's 1 to 4 becomes 1 to 5: length 4, not 3.
  int start = ModelPosition(t, cursor.selectionStart());
  toModel(e, start, ModelPosition(t, cursor.selectionEnd()) - start);
}

const KindOps kLabelKind{.create = CreateLabel, .apply = ApplyLabel};
const KindOps kEditKind{.create = CreateEdit, .apply = ApplyEdit};
const KindOps kMemoKind{.create = CreateMemo, .apply = ApplyMemo, .passesNatively = MemoPassesNatively};

}  // namespace ui::qt
