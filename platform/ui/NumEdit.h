#pragma once
// A one-line edit for numbers (page numbers, days, amounts). The number lives in the text: Value
// parses it and writing Value rewrites it. Unfocused, the box shows the value formatted (grouped
// with ShowSeparator); focused, the person edits plain text filtered key by key. Leaving can be
// refused by a range. The decimal separator is the module's (rtl::Formats()).

#include <string>

#include "platform/ui/StdControls.h"

namespace ui {

class NumEdit : public CustomEdit {
 public:
  explicit NumEdit(rtl::Component* owner);
  std::string ClassName() const override { return "TNumEdit"; }

  // Digits and the first decimal separator of the text; negative when the text starts with "-".
  double Value() const;
  void SetValue(double v);
  int Decimals() const { return decimals_; }
  void SetDecimals(int v);
  bool ShowSeparator() const { return showSeparator_; }
  void SetShowSeparator(bool v);
  ui::Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(ui::Alignment a);
  // Both 0: no range. Otherwise MinValue <= Value <= MaxValue must hold to leave the box.
  double MinValue() const { return minValue_; }
  void SetMinValue(double v) { minValue_ = v; }
  double MaxValue() const { return maxValue_; }
  void SetMaxValue(double v) { maxValue_ = v; }

  // Called (with the box) when leaving with a value outside the range; without it, a beep.
  NotifyEvent OnOutOfRange;

  // The value as the box shows it unfocused.
  std::string FormattedText() const;
  std::string DisplayText() const override;

  void DoEnter() override;
  bool DoExit() override;
  void KeyPress(Char& key) override;

 private:
  std::string Fixed(double v) const;
  bool WholeSelected() const;
  void Refuse(Char& key);

  ui::Alignment alignment_ = ui::Alignment::RightJustify;
  int decimals_ = 2;
  double minValue_ = 0, maxValue_ = 0;
  bool showSeparator_ = true;
};

}  // namespace ui
