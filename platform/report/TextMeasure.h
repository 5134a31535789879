#pragma once
// Text measurement for the layout. The Qt measurer reads the real font metrics (it needs a
// QGuiApplication); the monospace one gives fixed widths so page layouts can be checked exactly.

#include <string>
#include <string_view>
#include <vector>

#include "platform/report/PageModel.h"

namespace report {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual double Width(std::string_view utf8, const Font& font) const = 0;  // mm
  virtual double LineHeight(const Font& font) const = 0;                     // mm, baseline to baseline
};

// Measures as the renderer paints: same QFont, no hinting, at a high resolution. Raises
// rtl::Exception when no QGuiApplication exists, since Qt cannot load fonts without one.
const TextMeasurer& QtMeasurer();

// Every character (code point) charWidth mm wide, every line lineHeight mm high, whatever the font.
class MonospaceMeasurer : public TextMeasurer {
 public:
  MonospaceMeasurer(double charWidth, double lineHeight) : charWidth_(charWidth), lineHeight_(lineHeight) {}
  double Width(std::string_view utf8, const Font& font) const override;
  double LineHeight(const Font& font) const override { return lineHeight_; }

 private:
  double charWidth_, lineHeight_;
};


// Splits text into lines at its line breaks (CR LF, LF or CR); with wrap, also breaks each line at
// spaces to fit width, and a word wider than the width at characters. An empty text gives no line.
std::vector<std::string> BreakLines(std::string_view utf8, double width, const Font& font,
                                    const TextMeasurer& measurer, bool wrap);

}  // namespace report
