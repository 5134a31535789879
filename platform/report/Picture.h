#pragma once
// A decoded picture (PNG, BMP, JPEG, GIF, ...) for code that reads or hands on one, such as a company
// logo stored in the database, without naming the toolkit's image types.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace report {

struct Document;
struct PictureImage;  // the toolkit's image, seen by the renderer only (Render.h)

class Picture {
 public:
  // nullptr when the bytes are not a picture of a known format.
  static std::unique_ptr<Picture> Decode(std::string_view bytes);
  // One page of a laid-out report (index from 0) at dpi dots per inch, as RenderPageImage.
  static std::unique_ptr<Picture> RenderPage(const Document& doc, int pageIndex, double dpi);
  explicit Picture(std::unique_ptr<PictureImage> image);  // the renderer's
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int Width() const;
  int Height() const;
  // 0xAARRGGBB; the point must lie inside the picture.
  uint32_t Pixel(int x, int y) const;
  // The picture as a PNG file's bytes (what report images and windows take).
  std::string Png() const;
  // An area of width x height filled with 'background' (0xAARRGGBB) with the picture drawn at
  // (left, top), which may lie partly outside it, as a PNG file's bytes (a preview's visible part).
  std::string PngOnArea(int width, int height, int left, int top, uint32_t background) const;

  const PictureImage& Image() const { return *image_; }

 private:
  std::unique_ptr<PictureImage> image_;
};

}  // namespace report
