#pragma once
// A data-aware spin edit for whole numbers: the field's number in a box with an up and a down
// button. A click on a button, or the Up and Down keys, adds or takes Increment as typing the new
// number would (the dataset goes into edit; the field is written when the box is left or the record
// posts). With MinValue and MaxValue both 0 there are no bounds, else the number stays within them.
// Only digits and a minus sign can be typed.

#include <cstdint>
#include <string>

#include "platform/ui/data/DBControls.h"

namespace ui {

class DBSpinEdit : public DBEdit {
 public:
  explicit DBSpinEdit(rtl::Component* owner);
  std::string ClassName() const override { return "TDBSpinEdit"; }

  int64_t Value() const;  // the text's number; 0 when it holds none
  int64_t Increment() const { return increment_; }
  void SetIncrement(int64_t v) { increment_ = v; }
  int64_t MinValue() const { return minValue_; }
  void SetMinValue(int64_t v) { minValue_ = v; }
  int64_t MaxValue() const { return maxValue_; }
  void SetMaxValue(int64_t v) { maxValue_ = v; }

  // A click on the up (true) or the down button; false (and a beep) when the box takes no typing.
  bool Spin(bool up);

  void KeyDown(Word& key, ShiftState shift) override;
  void KeyPress(Char& key) override;

 private:
  int64_t increment_ = 1, minValue_ = 0, maxValue_ = 0;
};

}  // namespace ui
