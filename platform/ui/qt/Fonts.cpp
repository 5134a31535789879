// The faces the forms' font names are drawn with. The windows were laid out on a 96 dpi screen in
// faces this machine lacks; each name is drawn with a face of the same advances (Debian's
// fonts-wine and fonts-liberation2, which scripts/deps installs), so a caption that fitted its box
// there fits here. Names without a row are left to fontconfig, whose metric aliases already give
// Liberation's faces for Arial, Courier New and Times New Roman.

#include <QCoreApplication>
#include <QFontDatabase>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/rtl/Strings.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

namespace {

constexpr double kLayoutDpi = 96;

// One style of a name: the face and its pixel size for an em of 100 pixels.
struct Drawn {
  const char* family;
  int pixelsPerHundred;
};

struct FaceRow {
  std::string_view name;
  Drawn regular;
  Drawn bold;
  const char* file;  // a face the font configuration does not list, registered with the application
};

// MS Sans Serif is a bitmap face whose strikes are named by their full height (13 pixels for the
// 8-point em of 11): Wine's copy has the same strikes and advances. It has no bold: the original
// made one by widening every character a pixel, as wide as Liberation Sans Bold a pixel larger.
constexpr FaceRow kFaces[] = {
    {"MS Sans Serif", {"MS Sans Serif", 118}, {"Liberation Sans", 109}, "/usr/share/wine/fonts/ms_sans_serif.ttf"},
};

const FaceRow* RowOf(std::string_view name) {
  for (const FaceRow& row : kFaces)
    if (rtl::SameText(name, row.name)) return &row;
  return nullptr;
}

// The application's font database forgets what was registered with an application that ended.
void RegisterFaces() {
  static const QCoreApplication* registeredWith = nullptr;
  if (registeredWith == QCoreApplication::instance()) return;
  registeredWith = QCoreApplication::instance();
  for (const FaceRow& row : kFaces)
    if (row.file) QFontDatabase::addApplicationFont(QString::fromUtf8(row.file));
}

}  // namespace

QFont ToQFont(const ui::Font& f) {
  RegisterFaces();
  const double em = std::round(std::max(1, f.Size) * kLayoutDpi / 72);
  const FaceRow* row = RowOf(f.Name);
  const Drawn drawn = !row ? Drawn{nullptr, 100} : f.Bold ? row->bold : row->regular;
  QFont font(drawn.family ? QString::fromUtf8(drawn.family) : Q(f.Name));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(em * drawn.pixelsPerHundred / 100))));
  font.setBold(f.Bold);
  font.setItalic(f.Italic);
  font.setUnderline(f.Underline);
  font.setStrikeOut(f.StrikeOut);
  return font;
}

}  // namespace ui::qt
