// What only shows: bevels, images and splitters.

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <utility>

#include "platform/ui/ExtControls.h"
#include "platform/ui/qt/QtPresenterImpl.h"

namespace ui::qt {

namespace {

bool ApplyBevel(Impl&, Node& n, Prop what) {
  if (what != Prop::Style) return false;
  auto& b = static_cast<Bevel&>(*n.control);
  // The cast is unchecked and relies on kBevelKind creating a BevelWidget.
  static_cast<BevelWidget*>(n.widget.data())->SetLook(b.Shape(), b.Style());
  return true;
}

// The system's standard icons by their resource names, drawn with the style's own icons.
constexpr std::pair<const char*, QStyle::StandardPixmap> kStockIcons[] = {
    {"IDI_ERROR", QStyle::SP_MessageBoxCritical},      {"IDI_HAND", QStyle::SP_MessageBoxCritical},
    {"IDI_WARNING", QStyle::SP_MessageBoxWarning},     {"IDI_EXCLAMATION", QStyle::SP_MessageBoxWarning},
    {"IDI_INFORMATION", QStyle::SP_MessageBoxInformation}, {"IDI_ASTERISK", QStyle::SP_MessageBoxInformation},
    {"IDI_QUESTION", QStyle::SP_MessageBoxQuestion},
};

// Tries three sources in order: picture data held by the control, a stock icon's name, then a file
// path. The result is a null pixmap when none of them gives a picture.
QPixmap PictureOf(const Image& img, const QWidget& w) {
  QPixmap pm;
  if (!img.PictureData().empty()) {
    pm.loadFromData(reinterpret_cast<const uchar*>(img.PictureData().data()), static_cast<uint>(img.PictureData().size()));
    // Returns even if the data could not be read, so bad data gives an empty picture and not a
    // fallback to the name.
    return pm;
  }
  // The name must match exactly, capitals included; "IDI_HAND" and "IDI_ERROR" give the same icon.
  // It is asked for at the control's size, so a resized image needs its picture applied again.
  for (const auto& [name, icon] : kStockIcons)
    if (img.Picture() == name) return w.style()->standardIcon(icon, nullptr, &w).pixmap(img.Width(), img.Height());
  if (!img.Picture().empty() && QFile::exists(Q(img.Picture()))) pm.load(Q(img.Picture()));
  return pm;
}

bool ApplyImage(Impl&, Node& n, Prop what) {
  // An image paints its picture and nothing else: what lies under it shows through the rest.
  if (what == Prop::Color) return true;
  if (what != Prop::Picture) return false;
  auto& img = static_cast<Image&>(*n.control);
  auto* l = static_cast<QLabel*>(n.widget.data());
  const QPixmap pm = PictureOf(img, *l);
  // Scaled contents fill the whole label, so the alignment set next shows only when Stretch is
  // off.
  l->setScaledContents(img.Stretch());
  l->setAlignment(img.Center() ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
  // Without clearing, a picture shown earlier could outlast the one the model has dropped.
  if (pm.isNull()) l->clear();
  else l->setPixmap(pm);
  return true;
}

bool ApplySplitter(Impl&, Node& n, Prop what) {
  if (what != Prop::Style) return false;
  Align a = n.control->GetAlign();
  // A splitter aligned to the top or bottom is dragged up and down and gets the vertical cursor;
  // every other alignment gets the horizontal one. The alignment is read only here, so a change of
  // it shows once Style is applied.
  n.widget->setCursor(a == Align::Top || a == Align::Bottom ? Qt::SplitVCursor : Qt::SplitHCursor);
  return true;
}

}  // namespace

const KindOps kBevelKind{.create = [](Impl&, Node& n, QWidget* parent) { n.widget = new BevelWidget(parent); },
                         .apply = ApplyBevel};
const KindOps kImageKind{.create = [](Impl&, Node& n, QWidget* parent) { n.widget = new QLabel(parent); },
                         .apply = ApplyImage};
const KindOps kSplitterKind{.create = [](Impl&, Node& n, QWidget* parent) { n.widget = new QFrame(parent); },
                            .apply = ApplySplitter};

}  // namespace ui::qt
