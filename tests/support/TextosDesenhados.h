#pragma once
// A report page's texts as Qt hands them to a paint engine at a screen's resolution (the preview's):
// each string whole, where its glyphs run in device pixels and the clip they are painted under. A
// text cut at its box shows as glyphs running past their clip.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <cmath>
#include <string>
#include <vector>

#include "platform/report/PageModel.h"
#include "platform/report/Render.h"

namespace testsupport {

struct TextoDesenhado {
  std::string text;
  QRectF glyphs;         // device pixels
  bool clipped = false;  // a clip was in force
  QRectF clip;           // device pixels
  // Every glyph inside the clip (half a pixel of rounding allowed).
  bool Inteiro() const {
    return !clipped || (glyphs.left() >= clip.left() - 0.5 && glyphs.right() <= clip.right() + 0.5);
  }
};

class GravadorDeTextos : public QPaintEngine {
 public:
  GravadorDeTextos() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawTextItem(const QPointF& p, const QTextItem& ti) override {
    QPainter* pt = painter();
    const QTransform t = pt->combinedTransform();
    TextoDesenhado d;
    d.text = ti.text().toStdString();
    d.glyphs = t.mapRect(QRectF(p.x(), p.y() - ti.ascent(), ti.width(), ti.ascent() + ti.descent()));
    d.clipped = pt->hasClipping();
    if (d.clipped) d.clip = t.mapRect(pt->clipBoundingRect());
    textos.push_back(std::move(d));
  }
  std::vector<TextoDesenhado> textos;
};

class PaginaGravada : public QPaintDevice {
 public:
  PaginaGravada(const report::PageSetup& setup, double dpi)
      : dpi_(dpi),
        w_(static_cast<int>(std::lround(setup.Width() * dpi / report::kMmPerInch))),
        h_(static_cast<int>(std::lround(setup.Height() * dpi / report::kMmPerInch))) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  const std::vector<TextoDesenhado>& Textos() const { return engine_.textos; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return w_;
      case PdmHeight: return h_;
      case PdmWidthMM: return static_cast<int>(w_ * report::kMmPerInch / dpi_);
      case PdmHeightMM: return static_cast<int>(h_ * report::kMmPerInch / dpi_);
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return static_cast<int>(std::lround(dpi_));
      case PdmDepth: return 32;
      case PdmNumColors: return 0x7fffffff;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  double dpi_;
  int w_, h_;
  mutable GravadorDeTextos engine_;
};

// What one page paints as text at dpi, as the preview paints it.
inline std::vector<TextoDesenhado> TextosDesenhados(const report::Document& doc, int pageIndex, double dpi) {
  PaginaGravada pagina(doc.setup, dpi);
  QPainter painter(&pagina);
  report::PaintPage(doc.pages[static_cast<size_t>(pageIndex)], painter, pagina.width() / doc.setup.Width());
  painter.end();
  return pagina.Textos();
}

}  // namespace testsupport
