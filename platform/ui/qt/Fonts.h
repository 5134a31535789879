#pragma once
// The Qt font a model font is drawn with (Fonts.cpp: the faces of the layouts' metrics).

#include <QFont>

#include "platform/ui/Control.h"

namespace ui::qt {

QFont ToQFont(const ui::Font& f);

}  // namespace ui::qt
