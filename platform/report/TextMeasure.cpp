#include "platform/report/TextMeasure.h"

#include <map>
#include <memory>
#include <tuple>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include "platform/report/Render.h"
#include "platform/rtl/Exceptions.h"

namespace report {

namespace {

constexpr int kMeasureDpi = 1200;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t CodePoints(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
  return n;
}

class QtTextMeasurer : public TextMeasurer {
 public:
  QtTextMeasurer() : device_(8, 8, QImage::Format_RGB32) {
    const int dpm = static_cast<int>(kMeasureDpi / 0.0254 + 0.5);
    device_.setDotsPerMeterX(dpm);
    device_.setDotsPerMeterY(dpm);
  }
  // A module may be unloaded while the host's application lives on: never leave it a call into us.
  ~QtTextMeasurer() override { QObject::disconnect(appGone_); }
  double Width(std::string_view utf8, const Font& font) const override {
    return Metrics(font).horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))) *
           kMmPerInch / kMeasureDpi;
  }
  double LineHeight(const Font& font) const override {
    return Metrics(font).lineSpacing() * kMmPerInch / kMeasureDpi;
  }

 private:
  const QFontMetricsF& Metrics(const Font& font) const {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) throw rtl::Exception("A QGuiApplication must exist before a report is laid out");
    if (app != app_) {
      // Metrics hold font engines of one application; drop them with it.
      cache_.clear();
      app_ = app;
      QObject::disconnect(appGone_);
      appGone_ = QObject::connect(app, &QObject::destroyed, [this] {
        cache_.clear();
        app_ = nullptr;
      });
    }
    auto key = std::make_tuple(font.family, font.size, font.bold, font.italic, font.underline);
    auto it = cache_.find(key);
    if (it == cache_.end())
      it = cache_.emplace(key, std::make_unique<QFontMetricsF>(ToQFont(font), &device_)).first;
    return *it->second;
  }

  QImage device_;
  mutable QGuiApplication* app_ = nullptr;
  mutable QMetaObject::Connection appGone_;
  mutable std::map<std::tuple<std::string, double, bool, bool, bool>, std::unique_ptr<QFontMetricsF>> cache_;
};

// Appends the pieces of one paragraph (no line breaks inside) that fit width.
void WrapParagraph(std::string_view para, double width, const Font& font, const TextMeasurer& m,
                   std::vector<std::string>& out) {
  std::string line;
  size_t i = 0;
  auto fits = [&](std::string_view s) { return m.Width(s, font) <= width + 1e-9; };
  while (i < para.size()) {
    // The next word with the spaces before it.
    size_t spaceEnd = i;
    while (spaceEnd < para.size() && para[spaceEnd] == ' ') ++spaceEnd;
    size_t wordEnd = spaceEnd;
    while (wordEnd < para.size() && para[wordEnd] != ' ') ++wordEnd;
    std::string_view spaces = para.substr(i, spaceEnd - i);
    std::string_view word = para.substr(spaceEnd, wordEnd - spaceEnd);
    i = wordEnd;
    if (word.empty()) {  // trailing spaces are not printed
      break;
    }
    std::string candidate = line + std::string(spaces) + std::string(word);
    if (fits(candidate)) {
      line = std::move(candidate);
      continue;
    }
    if (!line.empty()) {
      out.push_back(std::move(line));
      line.clear();
    }
    // The word starts a line; a word wider than the line is cut at characters.
    std::string_view rest = word;
    while (!fits(rest)) {
      size_t cut = 0, pos = 0;
      while (pos < rest.size()) {
        size_t next = pos + 1;
        while (next < rest.size() && IsContinuation(static_cast<unsigned char>(rest[next]))) ++next;
        if (!fits(rest.substr(0, next))) break;
        cut = pos = next;
      }
      if (cut == 0) {  // not even one character fits: one character per line
        cut = 1;
        while (cut < rest.size() && IsContinuation(static_cast<unsigned char>(rest[cut]))) ++cut;
      }
      out.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
      if (rest.empty()) break;
    }
    line = std::string(rest);
  }
  out.push_back(std::move(line));
}

}  // namespace

const TextMeasurer& QtMeasurer() {
  static QtTextMeasurer measurer;
  return measurer;
}

double MonospaceMeasurer::Width(std::string_view utf8, const Font&) const {
  return static_cast<double>(CodePoints(utf8)) * charWidth_;
}

QFont ToQFont(const Font& font) {
  QFont f(QString::fromStdString(font.family));
  f.setPointSizeF(font.size > 0 ? font.size : 1);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  // Same advances at every resolution: the layout measures at 1200 dpi, the preview paints at 96.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  return f;
}

std::vector<std::string> BreakLines(std::string_view utf8, double width, const Font& font,
                                    const TextMeasurer& measurer, bool wrap) {
  std::vector<std::string> out;
  if (utf8.empty()) return out;
  size_t start = 0;
  while (start <= utf8.size()) {
    size_t end = utf8.find_first_of("\r\n", start);
    std::string_view para = utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string clean(para);
    for (char& c : clean)
      if (c == '\t') c = ' ';
    if (wrap && width > 0)
      WrapParagraph(clean, width, font, measurer, out);
    else
      out.push_back(std::move(clean));
    if (end == std::string_view::npos) break;
    start = end + ((utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n') ? 2 : 1);
    if (start == utf8.size()) break;  // a final line break opens no empty line
  }
  return out;
}

}  // namespace report
