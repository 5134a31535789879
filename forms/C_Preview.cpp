/*
 * Shows a laid-out report page by page in a modal window. The form's handlers turn keys, buttons,
 * the zoom list and the scroll bars into calls on the viewer, which holds the page, zoom and
 * scroll position and answers through two callbacks that refresh the page box and the status line.
 * A change of document, page, zoom or view size goes through Layout, which settles the bars,
 * clamps the position and paints; plain scrolling paints directly. The report is laid out when the
 * page box receives the focus, after the initial zoom has been set.
 */
#include "forms/C_Preview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/report/Printer.h"
#include "platform/ui/Application.h"
#include "platform/ui/forms/StoredForm.h"
#include "platform/ui/data/EntryMarks.h"

namespace forms {

// ---------------------------------------------------------------- the viewer

namespace {
constexpr double kPxPorMm = 96.0 / 25.4;  // at 100 per cent
constexpr int kPaginaPorTecla = 10;       // scroll steps of Page Up / Page Down
}  // namespace

void ppViewer::SetDocument(report::Document doc) {
  doc_ = std::move(doc);
  // The cache keys hold just page and percentage, so pictures of the previous document would
  // otherwise be taken for pages of the new one.
  cache_.clear();
  page_ = 0;
  hpos_ = vpos_ = 0;
  Layout();
  if (OnPageChange) OnPageChange();
  SetStatus(HasDocument() ? "Página 1 de " + std::to_string(PageCount()) : "Nenhuma página");
}

void ppViewer::GotoPage(int number) {
  if (!HasDocument()) return;
  // Page numbers count from 1 and page_ from 0: with 5 pages, a request for 12 gives index 4 and
  // one for 0 gives index 0.
  const int alvo = std::clamp(number, 1, PageCount()) - 1;
  if (alvo != page_) {
    page_ = alvo;
    hpos_ = vpos_ = 0;
    Layout();
    SetStatus("Página " + std::to_string(AbsolutePageNo()) + " de " + std::to_string(PageCount()));
  }
  // The page box shows the real page also after a number outside the report.
  if (OnPageChange) OnPageChange();
}

// Until the target has a size, a nominal view of 760 by 480 pixels stands in, so the zoom and
// range calculations never work with a zero view.
int ppViewer::AreaWidth() const { return target_ && target_->Width() > 0 ? target_->Width() : 760; }
int ppViewer::AreaHeight() const { return target_ && target_->Height() > 0 ? target_->Height() : 480; }

int ppViewer::ZoomPercentage() const {
  if (!HasDocument() || zoom_ == ZoomSetting::Percentage) return percentage_;
  const double w = doc_.setup.Width() * kPxPorMm, h = doc_.setup.Height() * kPxPorMm;
  const double largura = (AreaWidth() - 2.0 * kEspaco) / w;
  const double fator = zoom_ == ZoomSetting::PageWidth ? largura : std::min(largura, (AreaHeight() - 2.0 * kEspaco) / h);
  // The cast drops the fraction so that the page never outgrows the view: a page 210 mm wide is
  // about 793.7 pixels, a view of 760 leaves 700 between the margins, and 0.8819 becomes 88. The
  // floor of 5 keeps the result positive when the view is smaller than the margins.
  return std::max(5, static_cast<int>(fator * 100));
}

void ppViewer::SetZoom(ZoomSetting z, int percentage) {
  zoom_ = z;
  percentage_ = percentage;
  Layout();
}

ppViewer::Pixels ppViewer::PageSize() const {
  // Works from the truncated percentage, the same one Paint renders with, so that ranges and
  // picture agree. At 88 per cent a 210 by 297 mm page measures 698 by 988 pixels.
  const double f = ZoomPercentage() / 100.0 * kPxPorMm;
  return {static_cast<int>(std::lround(doc_.setup.Width() * f)), static_cast<int>(std::lround(doc_.setup.Height() * f))};
}

int ppViewer::VertRange() const {
  // What page and both margins exceed the view by: 988 + 60 - 480 gives 568, and a page that fits
  // gives 0.
  return HasDocument() ? std::max(0, PageSize().height + 2 * kEspaco - AreaHeight()) : 0;
}
int ppViewer::HorzRange() const {
  return HasDocument() ? std::max(0, PageSize().width + 2 * kEspaco - AreaWidth()) : 0;
}

void ppViewer::ScrollTo(int h, int v) {
  const int nh = std::clamp(h, 0, HorzRange()), nv = std::clamp(v, 0, VertRange());
  // Setting a bar below can call its change handler, which comes back here. The position is stored
  // before the bars are touched, so that nested call finds nothing changed and ends.
  if (nh == hpos_ && nv == vpos_) return;
  hpos_ = nh;
  vpos_ = nv;
  if (horz_) horz_->SetPosition(hpos_);
  if (vert_) vert_->SetPosition(vpos_);
  Paint();
}

void ppViewer::Layout() {
  if (layingOut_) return;  // showing a bar resizes the view, which comes back here
  layingOut_ = true;
  try {
    ShowBars();
  } catch (...) {
    // Left set after a failure, the flag would turn every later Layout into a no-op.
    layingOut_ = false;
    throw;
  }
  layingOut_ = false;
  // Clamped after the bars are settled, because a bar that appears or goes changes the view and
  // with it the ranges.
  hpos_ = std::clamp(hpos_, 0, HorzRange());
  vpos_ = std::clamp(vpos_, 0, VertRange());
  auto set = [](ui::ScrollBar* bar, int position, int range, int view) {
    if (!bar) return;
    bar->SetPageSize(view);
    bar->SetSmallChange(kPasso);
    bar->SetLargeChange(std::max(kPasso, view - kPasso));
    bar->SetParams(position, 0, range);
  };
  set(horz_, hpos_, HorzRange(), AreaWidth());
  set(vert_, vpos_, VertRange(), AreaHeight());
  Paint();
}

// A bar shows where the page is larger than the view. Showing one narrows the view, which may call
// for the other (or, at page width, make the page smaller): from the second round on a bar once
// shown stays, so that the rounds settle.
void ppViewer::ShowBars() {
  if (!horz_ || !vert_) return;
  for (int round = 0; round < 3; ++round) {
    const bool v = VertRange() > 0, h = HorzRange() > 0;
    if (v == vert_->Visible() && h == horz_->Visible()) return;
    vert_->SetVisible(v || (round > 0 && vert_->Visible()));
    horz_->SetVisible(h || (round > 0 && horz_->Visible()));
  }
}

void ppViewer::Paint() {
  if (!target_ || !HasDocument()) return;
  const int pct = ZoomPercentage();
  auto chave = std::make_pair(page_, pct);
  auto it = cache_.find(chave);
  if (it == cache_.end()) {
    // Limits the memory held by rendered pages: with nine pictures stored, the next new page or
    // zoom empties the cache first.
    if (cache_.size() > 8) cache_.clear();
    it = cache_.emplace(chave, report::Picture::RenderPage(doc_, page_, 96.0 * pct / 100.0)).first;
  }
  // The offsets place the page's corner in the view: at position 0 it lies 30 pixels in, at
  // position 50 it lies 20 pixels outside.
  target_->SetPictureData(
      it->second->PngOnArea(AreaWidth(), AreaHeight(), kEspaco - hpos_, kEspaco - vpos_, 0xFF808080u));
}

void ppViewer::SetStatus(const std::string& s) {
  if (s == status_) return;
  status_ = s;
  if (OnStatusChange) OnStatusChange();
}

// ---------------------------------------------------------------- the window

namespace {
using T = TF_Preview;
}  // namespace

TF_Preview::TF_Preview(rtl::Component* owner) : Form(owner) {
  // The controls must be loaded before the lines below hand them to the viewer and the callbacks.
  stored_forms::C_Preview::Load(*this);
  ui::NameEntry(*NumEdit1, data::EntryMark::Count);  // a page number, whole
  Viewer.SetTarget(Image_Pagina, SB_Horizontal, SB_Vertical);
  Viewer.OnPageChange = [this] { NumEdit1->SetValue(Viewer.AbsolutePageNo()); };
  Viewer.OnStatusChange = [this] { L_Status->SetCaption(Viewer.Status()); };
}

void TF_Preview::Execute(report::Report& Report) {
  // Just the address is kept, so the report has to live until ShowModal returns.
  report_ = &Report;
  ShowModal();
}

void TF_Preview::FormShow(rtl::Component*) {
  Executed = false;
  ZivudiComboBox1->SetItemIndex(ZoomInicial == Zoom::PaginaInteira ? 1 : 0);
  Viewer.SetZoom(ZoomInicial == Zoom::PaginaInteira ? ppViewer::ZoomSetting::WholePage
                                                    : ppViewer::ZoomSetting::PageWidth);
  // Comes last because the focus leads to NumEdit1Enter, which lays the report out; by then
  // Executed is cleared and the zoom is set.
  SetActiveControl(NumEdit1);
}

void TF_Preview::NumEdit1Enter(rtl::Component*) {
  if (Executed || !report_) return;
  // Set before Prepare, so that entering the box again, even while the report is being prepared,
  // starts no second layout until FormShow clears it.
  Executed = true;
  ++Geracoes;
  Viewer.SetDocument(report_->Prepare());
}

// The box's value, which reading never refuses (a text without digits is 0); the viewer keeps to its
// own pages whatever number it is given.
void TF_Preview::VaiParaPaginaDigitada() {
  // Limited before the cast, since converting a double outside int's range is undefined. A
  // negative value becomes 0, which GotoPage takes to page 1.
  const double pagina = std::clamp(NumEdit1->Value(), 0.0, static_cast<double>(std::numeric_limits<int>::max()));
  Viewer.GotoPage(static_cast<int>(pagina));
}

void TF_Preview::NumEdit1Exit(rtl::Component*) { VaiParaPaginaDigitada(); }

void TF_Preview::NumEdit1KeyPress(rtl::Component*, ui::Char& Key) {
  // Enter went to the page in the key-down step; the number filter would only beep at it.
  if (Key == U'\r') Key = 0;
}

void TF_Preview::NumEdit1KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState Shift) {
  const bool ctrl = Shift == ui::ssCtrl;
  const int passo = ppViewer::kPasso;
  ppViewer& v = Viewer;
  switch (Key) {
    case ui::VK_RETURN: VaiParaPaginaDigitada(); break;
    case ui::VK_PRIOR:
      if (v.VertPosition() > 0) {
        v.ScrollBy(0, -kPaginaPorTecla * passo);
      } else if (v.AbsolutePageNo() > 1) {
        v.PriorPage();
        // PriorPage starts at the top of the page, so this moves to its end and reading upwards
        // continues without a jump.
        v.ScrollTo(v.HorzPosition(), v.VertRange());
      }
      break;
    case ui::VK_NEXT:
      // Scrolls 160 pixels a press and turns the page once the end is reached: with a range of 568
      // the positions are 160, 320, 480 and 568, and the fifth press moves on.
      if (v.VertPosition() < v.VertRange()) v.ScrollBy(0, kPaginaPorTecla * passo);
      else if (v.AbsolutePageNo() < v.PageCount()) v.NextPage();
      break;
    case ui::VK_HOME:
      if (ctrl) v.FirstPage();
      else v.ScrollTo(v.HorzPosition(), 0);
      break;
    case ui::VK_END:
      if (ctrl) v.LastPage();
      else v.ScrollTo(v.HorzPosition(), v.VertRange());
      break;
    case ui::VK_UP: v.ScrollBy(0, -passo); break;
    case ui::VK_DOWN: v.ScrollBy(0, passo); break;
    case ui::VK_LEFT: v.ScrollBy(-passo, 0); break;
    case ui::VK_RIGHT: v.ScrollBy(passo, 0); break;
    default: return;
  }
  // Marks the key as handled, so the edit box does not act on it too; keys not listed above have
  // already returned untouched.
  Key = 0;
}

void TF_Preview::ZivudiComboBox1Change(rtl::Component*) {
  // Belongs to list positions 3 to 8: position 5 reads entry 2, which is 50 per cent. Position 2
  // is 100 per cent on its own, and no selection (-1) leaves the zoom alone.
  static const int percentuais[] = {10, 25, 50, 75, 100, 150};
  const int i = ZivudiComboBox1->ItemIndex();
  if (i == 0) Viewer.SetZoom(ppViewer::ZoomSetting::PageWidth);
  else if (i == 1) Viewer.SetZoom(ppViewer::ZoomSetting::WholePage);
  else if (i == 2) Viewer.SetZoom(ppViewer::ZoomSetting::Percentage, 100);
  else if (i >= 3 && i <= 8) Viewer.SetZoom(ppViewer::ZoomSetting::Percentage, percentuais[i - 3]);
  // The navigation keys are handled by the page box, so the focus returns there after a choice.
  if (NumEdit1->CanFocus()) NumEdit1->SetFocus();
}

void TF_Preview::SB_HorizontalChange(rtl::Component*) {
  Viewer.ScrollTo(SB_Horizontal->Position(), Viewer.VertPosition());
}

void TF_Preview::SB_VerticalChange(rtl::Component*) {
  Viewer.ScrollTo(Viewer.HorzPosition(), SB_Vertical->Position());
}

void TF_Preview::Image_PaginaResize(rtl::Component*) { Viewer.Resized(); }

void TF_Preview::B_SairClick(rtl::Component*) { Close(); }

void TF_Preview::B_ImprimeClick(rtl::Component*) {
  if (!Viewer.HasDocument()) return;
  // Prints the laid-out document itself, so the zoom and the page on view have no effect on paper.
  report::PrintOnPrinter(Viewer.Document());
}

void TF_Preview::B_PrimeiraClick(rtl::Component*) { Viewer.FirstPage(); }
void TF_Preview::B_AnteriorClick(rtl::Component*) { Viewer.PriorPage(); }
void TF_Preview::B_ProximaClick(rtl::Component*) { Viewer.NextPage(); }
void TF_Preview::B_UltimaClick(rtl::Component*) { Viewer.LastPage(); }

void TF_Preview::IrParaPagina1Click(rtl::Component*) {
  if (NumEdit1->CanFocus()) NumEdit1->SetFocus();
}

void TF_Preview::Zoom1Click(rtl::Component*) {
  if (ZivudiComboBox1->CanFocus()) ZivudiComboBox1->SetFocus();
}

void MostraRelatorio(report::Report& relatorio, TF_Preview::Zoom zoom, rtl::Component* dono) {
  auto* f = ui::CreateForm<TF_Preview>(dono ? dono : ui::Application::Current());
  // ZoomInicial has to be set before Execute, because FormShow reads it while the window opens.
  f->ZoomInicial = zoom;
  try {
    f->Execute(relatorio);
  } catch (...) {
    f->Free();
    throw;
  }
  f->Free();
}

}  // namespace forms
