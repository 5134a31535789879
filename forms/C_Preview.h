#pragma once
// The preview of a printed report: its pages in a viewer, the page box, the page buttons, the zoom
// list, the status line and printing. One window per report: the caller creates it, calls Execute
// and releases it.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/report/Picture.h"
#include "platform/report/Report.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/NumEdit.h"
#include "platform/ui/StdControls.h"
#include "forms/C_Preview.form.h"

namespace forms {

// The viewer of a laid-out report: the current page, the zoom, the scroll position of the page in
// the visible area, and the picture of that area painted into an image control.
class ppViewer {
 public:
  enum class ZoomSetting { PageWidth, WholePage, Percentage };
  static constexpr int kEspaco = 30;   // pixels of background around the page
  static constexpr int kPasso = 16;    // one scroll step, in pixels

  // The view the page is painted into and the bars that scroll it (shown only where needed).
  void SetTarget(ui::Image* target, ui::ScrollBar* horz = nullptr, ui::ScrollBar* vert = nullptr) {
    target_ = target;
    horz_ = horz;
    vert_ = vert;
  }
  // The view changed size: the zoom that follows it, the bars and the picture follow.
  void Resized() { Layout(); }
  void SetDocument(report::Document doc);
  const report::Document& Document() const { return doc_; }
  bool HasDocument() const { return !doc_.pages.empty(); }

  int AbsolutePageNo() const { return page_ + 1; }
  int PageCount() const { return doc_.PageCount(); }
  // A number outside the pages goes to the nearest one.
  void GotoPage(int number);
  void FirstPage() { GotoPage(1); }
  void PriorPage() { GotoPage(AbsolutePageNo() - 1); }
  void NextPage() { GotoPage(AbsolutePageNo() + 1); }
  void LastPage() { GotoPage(PageCount()); }

  ZoomSetting Zoom() const { return zoom_; }
  int ZoomPercentage() const;  // the effective one
  void SetZoom(ZoomSetting z, int percentage = 100);

  int VertPosition() const { return vpos_; }
  int VertRange() const;  // the largest position
  int HorzPosition() const { return hpos_; }
  int HorzRange() const;
  void ScrollTo(int h, int v);
  void ScrollBy(int dh, int dv) { ScrollTo(hpos_ + dh, vpos_ + dv); }

  const std::string& Status() const { return status_; }
  std::function<void()> OnPageChange;
  std::function<void()> OnStatusChange;

 private:
  int AreaWidth() const;
  int AreaHeight() const;
  struct Pixels {
    int width, height;
  };
  Pixels PageSize() const;  // at the current zoom
  void Layout();            // the bars for the view, then the picture
  void ShowBars();
  void Paint();
  void SetStatus(const std::string& s);

  report::Document doc_;
  int page_ = 0;
  ZoomSetting zoom_ = ZoomSetting::PageWidth;
  int percentage_ = 100;
  int hpos_ = 0, vpos_ = 0;
  std::string status_;
  ui::Image* target_ = nullptr;
  ui::ScrollBar* horz_ = nullptr;
  ui::ScrollBar* vert_ = nullptr;
  bool layingOut_ = false;
  std::map<std::pair<int, int>, std::unique_ptr<report::Picture>> cache_;  // (page, percentage) -> picture
};

class TF_Preview : public ui::Form, public stored_forms::C_Preview::Members {
 public:
  enum class Zoom { LarguraPagina, PaginaInteira };
  explicit TF_Preview(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Preview"; }

  ppViewer Viewer;
  Zoom ZoomInicial = Zoom::LarguraPagina;
  int Geracoes = 0;  // how many times the report was laid out into the viewer

  // Shows the report's pages modally; returns when the window closes. The report stays the caller's.
  void Execute(report::Report& Report);

  void FormShow(rtl::Component* Sender);
  void B_SairClick(rtl::Component* Sender);
  void B_ImprimeClick(rtl::Component* Sender);
  void B_PrimeiraClick(rtl::Component* Sender);
  void B_AnteriorClick(rtl::Component* Sender);
  void B_ProximaClick(rtl::Component* Sender);
  void B_UltimaClick(rtl::Component* Sender);
  void NumEdit1Enter(rtl::Component* Sender);
  void NumEdit1Exit(rtl::Component* Sender);
  void NumEdit1KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);
  void NumEdit1KeyPress(rtl::Component* Sender, ui::Char& Key);
  void ZivudiComboBox1Change(rtl::Component* Sender);
  void IrParaPagina1Click(rtl::Component* Sender);
  void Zoom1Click(rtl::Component* Sender);
  void SB_HorizontalChange(rtl::Component* Sender);
  void SB_VerticalChange(rtl::Component* Sender);
  void Image_PaginaResize(rtl::Component* Sender);

 private:
  void VaiParaPaginaDigitada();
  report::Report* report_ = nullptr;
  bool Executed = false;
};

// Creates the preview owned by dono (the application object when none), shows the report in it and
// releases it, also when showing fails.
void MostraRelatorio(report::Report& relatorio, TF_Preview::Zoom zoom = TF_Preview::Zoom::LarguraPagina,
                     rtl::Component* dono = nullptr);

}  // namespace forms
