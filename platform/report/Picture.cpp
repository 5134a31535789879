/*
 * Wraps a QImage so that callers can decode, render, inspect and encode pictures without seeing Qt
 * types. Decode and RenderPage both fill a PictureImage that the new Picture then owns, and both
 * PNG methods encode through PngOf.
 */
#include "platform/report/Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include "platform/report/Render.h"

namespace report {

Picture::Picture(std::unique_ptr<PictureImage> image) : image_(std::move(image)) {}
// Defined here because freeing the image needs the complete PictureImage, which the header only
// declares.
Picture::~Picture() = default;

std::unique_ptr<Picture> Picture::Decode(std::string_view bytes) {
  auto image = std::make_unique<PictureImage>();
  // fromRawData does not copy, so the caller's bytes need to live only until the decoding is done.
  if (!image->image.loadFromData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))))
    return nullptr;
  return std::make_unique<Picture>(std::move(image));
}

std::unique_ptr<Picture> Picture::RenderPage(const Document& doc, int pageIndex, double dpi) {
  return std::make_unique<Picture>(std::make_unique<PictureImage>(PictureImage{RenderPageImage(doc, pageIndex, dpi)}));
}

int Picture::Width() const { return image_->image.width(); }
int Picture::Height() const { return image_->image.height(); }
uint32_t Picture::Pixel(int x, int y) const { return image_->image.pixel(x, y); }

namespace {

std::string PngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

std::string Picture::Png() const { return PngOf(image_->image); }

std::string Picture::PngOnArea(int width, int height, int left, int top, uint32_t background) const {
  // This format has no transparency: a background of 0x80FF0000 comes out as solid red.
  QImage area(width, height, QImage::Format_RGB32);
  area.fill(QColor::fromRgba(background));
  {
    // The inner block ends the painter before the area is encoded.
    QPainter p(&area);
    p.drawImage(left, top, image_->image);
  }
  return PngOf(area);
}

}  // namespace report
