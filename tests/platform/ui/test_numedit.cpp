// The numeric edit as a person meets it: what its text reads as, the keys it lets through, its
// unfocused display and the range that keeps the focus. The module's separators: "," and ".".

#include "UiTest.h"
#include "platform/ui/NumEdit.h"

namespace uitest {
namespace {

class NumEditTest : public UiTest {
 protected:
  // The edit is added before Show to a window that already holds the controls of TF_Amostra. Its
  // OnExit writes "exit" to the shared log, which shows later whether a refused exit still runs
  // the handler.
  NumEditTest() : w(ui::CreateForm<TF_Amostra>(&app, &log)) {
    num = new ui::NumEdit(w);
    num->SetName("NumEdit1");
    num->SetParent(w);
    num->OnExit = [this](rtl::Component*) { log.push_back("exit"); };
    w->Show();
  }
  TF_Amostra* w;
  ui::NumEdit* num;
};

TEST_F(NumEditTest, TextReadsAsANumber) {
  // Points are skipped as thousands separators, and a minus counts only at the front: "12-3" reads
  // 123. A second comma is dropped, so "1,2,3" reads 1.23. Letters make the whole text 0, even
  // with a digit in it, as in "NumEdit1".
  const std::pair<const char*, double> cases[] = {
      {"", 0},          {"1.234,56", 1234.56}, {"12-3", 123}, {"-12,5", -12.5},
      {"abc", 0},       {"1,2,3", 1.23},       {"-", 0},      {"NumEdit1", 0},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    num->SetText(text);
    EXPECT_DOUBLE_EQ(num->Value(), value);
  }
  // The value is rounded to the current decimals when it is written: -3.456 becomes "-3,46" with
  // two. Changing Decimals rewrites the text at once, here to "-3".
  num->SetValue(-3.456);
  EXPECT_EQ(num->Text(), "-3,46");
  num->SetDecimals(0);
  EXPECT_EQ(num->Text(), "-3");
}

TEST_F(NumEditTest, KeyFilter) {
  struct Case {
    const char* what;
    const char* text;
    int selStart, selLength, decimals;
    const char* keys;  // typed characters; "\b" is Backspace
    const char* after;
    bool beeps;
  };
  // selStart counts characters before the caret. In "12,34" at 3, the 7 goes in behind the comma
  // and the last decimal drops out: "12,73". In "12345" at 2, the comma gives "12,345", cut to
  // "12,34". In "12,3" the second comma only moves the caret behind the first, so the 9 makes
  // "12,93".
  const Case cases[] = {
      {"a point enters the module's comma", "12", 2, 0, 2, ".", "12,", false},
      {"no separator without decimals", "12", 2, 0, 0, ".", "12", true},
      {"a letter beeps", "12", 1, 0, 2, "a", "12", true},
      {"a blank beeps", "12", 1, 0, 2, " ", "12", true},
      {"minus on zero changes nothing", "0", 1, 0, 2, "-", "0", false},
      {"minus makes a positive value negative", "5", 1, 0, 2, "-", "-5", false},
      {"minus makes a negative value positive", "-5", 2, 0, 2, "-", "5", false},
      {"minus replaces a wholly selected text", "5", 0, 1, 2, "-", "-", false},
      {"only minus in front of a negative value", "-5", 0, 0, 2, "1", "-5", true},
      {"full decimals: a digit at the end beeps", "12,34", 5, 0, 2, "7", "12,34", true},
      {"full decimals: a digit after the comma overwrites", "12,34", 3, 0, 2, "7", "12,73", false},
      {"full decimals: Backspace at the end deletes", "12,34", 5, 0, 2, "\b", "12,3", false},
      {"a second separator jumps behind the first", "12,3", 1, 0, 2, ",9", "12,93", false},
      {"a separator cuts the digits behind it to the decimals", "12345", 2, 0, 2, ",", "12,34", false},
      {"a digit after the sign", "-5", 2, 0, 2, "3", "-53", false},
  };
  w->E_Codigo->SetFocus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    num->SetDecimals(c.decimals);
    // The focus comes before the text and the selection, because entering rewrites the text and
    // selects it whole, which would undo the case's setting.
    num->SetFocus();
    num->SetText(c.text);
    num->SetSelStart(c.selStart);
    num->SetSelLength(c.selLength);
    const int beepsBefore = presenter.Beeps();
    for (const char* k = c.keys; *k; ++k) {
      if (*k == '\b') user.Key(*num, "Backspace");
      else user.TypeKeys(*num, std::string(1, *k));
    }
    EXPECT_EQ(num->Text(), c.after);
    // Compares with the count taken before the keys, as the presenter's counter runs on through
    // the table.
    EXPECT_EQ(presenter.Beeps() > beepsBefore, c.beeps);
    // Leaves the edit again so that the next SetFocus is a real entry.
    w->E_Codigo->SetFocus();
  }
}

TEST_F(NumEditTest, FocusDisplayAndRange) {
  num->SetValue(1234567.5);
  EXPECT_EQ(num->DisplayText(), "1.234.567,50");
  num->SetShowSeparator(false);
  EXPECT_EQ(num->DisplayText(), "1234567,50");
  num->SetShowSeparator(true);
  num->SetText("");
  EXPECT_EQ(num->DisplayText(), "0,00");

  // Entering rewrites the text plainly and selects it whole: a digit replaces it.
  num->SetText("1.234,5");
  user.Focus(*num);
  EXPECT_EQ(num->Text(), "1234,50");
  // "1234,50" has seven characters, so the whole text is selected.
  EXPECT_EQ(num->SelLength(), 7);
  user.TypeKeys(*num, "8");
  EXPECT_EQ(num->Text(), "8");

  // Both bounds apply once either is set: MinValue 1 with MaxValue 0 admits nothing.
  num->SetMinValue(1);
  log.clear();
  const int beeps = presenter.Beeps();
  user.Focus(*w->E_Codigo);
  // The 8 lies above the maximum of 0, so the exit is refused: one beep, the text selected again,
  // and no "exit" in the log, because the range is checked before OnExit runs.
  EXPECT_TRUE(num->Focused());
  EXPECT_EQ(presenter.Beeps(), beeps + 1);
  EXPECT_EQ(num->SelLength(), 1);
  EXPECT_TRUE(log.empty());

  int outOfRange = 0;
  // Adds 1 only if the sender is the edit itself. With this handler attached the refusal calls it
  // instead of beeping, so the beep count stays where it was.
  num->OnOutOfRange = [&](rtl::Component* s) { outOfRange += s == num; };
  user.Focus(*w->E_Codigo);
  EXPECT_EQ(outOfRange, 1);
  EXPECT_EQ(presenter.Beeps(), beeps + 1);

  // The range is now 1 to 10 and 8 fits. The single "exit" shows that the two refused attempts did
  // not run the handler.
  num->SetMaxValue(10);
  w->E_Codigo->SetFocus();
  EXPECT_TRUE(w->E_Codigo->Focused());
  EXPECT_EQ(log, std::vector<std::string>{"exit"});
  EXPECT_EQ(num->DisplayText(), "8,00");
}

TEST_F(NumEditTest, StoredFormProperties) {
  // Set before Value, so that the 1 is written as "1" and not with two decimals.
  EXPECT_TRUE(ui::SetProperty(*num, "Decimals", "0"));
  EXPECT_TRUE(ui::SetProperty(*num, "Alignment", "taCenter"));
  EXPECT_TRUE(ui::SetProperty(*num, "Value", "1"));
  EXPECT_EQ(num->Text(), "1");
  EXPECT_EQ(num->GetAlignment(), ui::Alignment::Center);
  EXPECT_EQ(ui::GetProperty(*num, "Value"), "1");
}

}  // namespace
}  // namespace uitest
