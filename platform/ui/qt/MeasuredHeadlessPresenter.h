#pragma once
// The headless presenter of the host's script mode, measuring texts as the Qt presenter does: the
// model then lays out auto-sized labels and tabs as they are on the screen, so that a script's
// screenshots show the windows a person would see. A QGuiApplication must exist.

#include <string>

#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/qt/QtPresenter.h"

namespace ui::qt {

class MeasuredHeadlessPresenter : public ui::HeadlessPresenter {
 public:
  bool TextSize(const Control& control, const std::string& text, int& width, int& height) override {
    return measurer_.TextSize(control, text, width, height);
  }

 private:
  QtPresenter measurer_;  // only measures: it is never given a window
};

}  // namespace ui::qt
