#pragma once
// The laid-out report: pages of positioned texts, lines, shapes and images, all in millimetres from
// the top-left corner of the paper. Rendering only paints what is here, so tests read the same model
// that reaches the PDF, the preview and the printer.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/Picture.h"

namespace report {

constexpr double kMmPerInch = 25.4;
constexpr double PtToMm(double points) { return points * kMmPerInch / 72.0; }
constexpr double MmToPt(double mm) { return mm * 72.0 / kMmPerInch; }

struct RectMm {
  double left = 0, top = 0, width = 0, height = 0;
  double Right() const { return left + width; }
  double Bottom() const { return top + height; }
  friend bool operator==(const RectMm&, const RectMm&) = default;
};

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  static constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) { return Color{r, g, b, 255}; }
  static constexpr Color Black() { return Rgb(0, 0, 0); }
  static constexpr Color White() { return Rgb(255, 255, 255); }
  static constexpr Color Silver() { return Rgb(192, 192, 192); }
  static constexpr Color Navy() { return Rgb(0, 0, 128); }
  static constexpr Color Gray() { return Rgb(128, 128, 128); }
  friend bool operator==(const Color&, const Color&) = default;
};

struct Font {
  std::string family = "Arial";
  double size = 10;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const Font&, const Font&) = default;
};

enum class HAlign { Left, Center, Right };

enum class Paper { A4, Letter, Legal };
enum class Orientation { Portrait, Landscape };

struct Margins {
  double left = 10, top = 10, right = 10, bottom = 10;  // mm
};

struct PageSetup {
  Paper paper = Paper::A4;
  Orientation orientation = Orientation::Portrait;
  Margins margins;
  double Width() const;   // of the paper as printed (landscape swaps), mm
  double Height() const;
  double PrintableWidth() const { return Width() - margins.left - margins.right; }
  double PrintableHeight() const { return Height() - margins.top - margins.bottom; }
};

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };
const char* BandKindName(BandKind kind);

// One line of text; memos give one run per line, so nothing is wrapped again when painted.
struct TextRun {
  std::string text;  // UTF-8
  RectMm rect;       // the line's box; text is painted from its top, aligned inside it, clipped to it
  Font font;
  HAlign align = HAlign::Left;
  Color color = Color::Black();
  std::string item;  // name of the item that gave it
  BandKind band = BandKind::Detail;
};

struct LineRun {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width = 0.2;  // mm
  Color color = Color::Black();
};

enum class ShapeKind { Rectangle, RoundRect, Ellipse };

struct ShapeRun {
  ShapeKind kind = ShapeKind::Rectangle;
  RectMm rect;
  double penWidth = 0.2;  // mm; 0 draws no outline
  Color pen = Color::Black();
  bool filled = false;
  Color fill = Color::White();
};

struct ImageRun {
  RectMm rect;  // where the picture is painted (after stretching or keeping its aspect)
  std::shared_ptr<const Picture> picture;
  std::string item;
};

struct Page {
  int number = 0;  // from 1
  // Painted in this order: shapes (band backgrounds first), images, lines, texts.
  std::vector<ShapeRun> shapes;
  std::vector<ImageRun> images;
  std::vector<LineRun> lines;
  std::vector<TextRun> texts;

  const TextRun* FindText(std::string_view text) const;        // the first run with exactly this text
  std::vector<const TextRun*> RunsOf(std::string_view item) const;  // every run of one item, in order
  // The texts read top to bottom, left to right, runs of one line joined by a space, lines by '\n'.
  std::string PlainText() const;
};

struct Document {
  PageSetup setup;
  std::string title;
  std::vector<Page> pages;
  int PageCount() const { return static_cast<int>(pages.size()); }
};

}  // namespace report
