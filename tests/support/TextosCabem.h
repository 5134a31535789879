#pragma once
// The texts of a window as the Qt presenter draws them: every caption, column title, radio or check
// item and label must fit its box, and a label's or an item's text must stay off the controls beside
// it. A fault reads "F_Window.Control: ..."; a test names the few its window's own layout places so.

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QToolButton>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/ComControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/qt/QtGrid.h"
#include "platform/ui/qt/QtPresenter.h"
#include "platform/ui/qt/Widgets.h"

namespace testsupport {

// "F_Window.Control" -> why the window's own layout has it so.
using TextosPermitidos = std::map<std::string, std::string>;

class TextosDaJanela {
 public:
  TextosDaJanela(ui::qt::QtPresenter& presenter, ui::Form& form) : presenter_(presenter), form_(form) {}

  std::vector<std::string> Faltas() {
    Walk(form_);
    return faults_;
  }

 private:
  static QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
  // A control the file does not name (a radio group's item) is its parent's, by its place there.
  std::string Where(const ui::Control& c) const {
    const ui::WinControl* parent = c.Parent();
    if (!c.Name().empty() || !parent) return form_.Name() + "." + c.Name();
    int i = 0;
    while (i < parent->ControlCount() && parent->Controls(i) != &c) ++i;
    return Where(*parent) + "[" + std::to_string(i) + "]";
  }
  void Fault(const std::string& where, const QString& text, int need, int room) {
    faults_.push_back(where + ": \"" + text.toStdString() + "\" needs " + std::to_string(need) + " px, has " +
                      std::to_string(room));
  }

  void Walk(ui::WinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
      ui::Control& c = *parent.Controls(i);
      // Every page with a tab is walked, the active one or not, as a person may turn to each.
      auto* page = dynamic_cast<ui::TabSheet*>(&c);
      if (!c.Visible() && !(page && page->TabVisible())) continue;
      if (QWidget* w = presenter_.WidgetOf(c)) Check(c, *w);
      if (auto* wc = dynamic_cast<ui::WinControl*>(&c)) Walk(*wc);
    }
  }

  // The rectangle of the parent's widget the text covers, to compare with the controls beside it.
  void Overlaps(const ui::Control& c, const QWidget& w, QRect text) {
    text.translate(w.pos());
    const ui::WinControl* parent = c.Parent();
    for (int i = 0; parent && i < parent->ControlCount(); ++i) {
      const ui::Control& other = *parent->Controls(i);
      QWidget* ow = &other == &c || !other.Visible() ? nullptr : presenter_.WidgetOf(other);
      if (ow && ow->parentWidget() == w.parentWidget() && ow->geometry().intersects(text))
        faults_.push_back(Where(c) + ": its text runs into " + other.Name());
    }
  }

  void Check(const ui::Control& c, QWidget& w) {
    const QFontMetrics fm = w.fontMetrics();
    const QString caption = Q(ui::StripHotkey(c.Caption()));
    if (auto* label = qobject_cast<QLabel*>(&w)) {
      if (label->wordWrap() || caption.isEmpty()) return;
      const int need = fm.horizontalAdvance(caption), room = label->contentsRect().width();
      if (need > room) Fault(Where(c), caption, need, room);
      const Qt::Alignment a = label->alignment();
      const int left = a & Qt::AlignRight ? room - need : a & Qt::AlignHCenter ? (room - need) / 2 : 0;
      Overlaps(c, w, QRect(left, 0, std::min(need, room), w.height()));
    } else if (qobject_cast<QCheckBox*>(&w) || qobject_cast<QRadioButton*>(&w)) {
      Item(Where(c), static_cast<QAbstractButton&>(w), &c);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
      const QString text = button->text().remove('&');
      const int need = QFontMetrics(button->font()).horizontalAdvance(text) + 4;
      if (!text.isEmpty() && need > w.width()) Fault(Where(c), text, need, w.width());
    } else if (auto* group = qobject_cast<QGroupBox*>(&w)) {
      Group(c, *group);
    } else if (auto* grid = dynamic_cast<ui::qt::GridWidget*>(&w)) {
      Grid(c, *grid);
    } else if (auto* panel = dynamic_cast<ui::qt::PanelWidget*>(&w); panel && !caption.isEmpty()) {
      const int need = fm.horizontalAdvance(caption) + 4, room = panel->contentsRect().width();
      if (need > room) Fault(Where(c), caption, need, room);
    }
  }

  // A check box's or radio button's caption in the room its style leaves beside the mark.
  void Item(const std::string& where, QAbstractButton& b, const ui::Control* c) {
    const QString text = b.text().remove('&');
    if (text.isEmpty()) return;
    QStyleOptionButton opt;
    opt.initFrom(&b);
    const bool radio = qobject_cast<QRadioButton*>(&b);
    const QRect contents =
        b.style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, &b);
    const int need = b.fontMetrics().horizontalAdvance(text), room = b.width() - contents.left();
    if (need > room) Fault(where, text, need, room);
    if (c) Overlaps(*c, b, QRect(contents.left(), 0, std::min(need, room), b.height()));
  }

  void Group(const ui::Control& c, QGroupBox& g) {
    const QFontMetrics fm = g.fontMetrics();
    const QString title = g.title().remove('&');
    const int need = 8 + fm.horizontalAdvance(title) + 8;
    if (!title.isEmpty() && need > g.width()) Fault(Where(c), title, need, g.width());
    // Nothing under the frame's top line (and its light twin below it) may start above it; a plain
    // group box draws that line under its caption.
    QStyleOptionGroupBox opt;
    opt.initFrom(&g);
    opt.text = g.title();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    auto* drawn = dynamic_cast<ui::qt::GroupBoxWidget*>(&g);
    const int line =
        (drawn ? drawn->FrameTop()
               : g.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &g).bottom()) +
        2;
    auto under = [&](const QWidget& child, const std::string& name) {
      if (child.y() < line) faults_.push_back(Where(c) + ": its frame runs through " + name);
    };
    if (auto* wc = dynamic_cast<const ui::WinControl*>(&c); wc && wc->ControlCount() > 0) {
      for (int i = 0; i < wc->ControlCount(); ++i)
        if (QWidget* cw = wc->Controls(i)->Visible() ? presenter_.WidgetOf(*wc->Controls(i)) : nullptr)
          under(*cw, wc->Controls(i)->Name());
      return;
    }
    // A data-aware radio group's items are its own widgets, not controls of the model.
    int i = 0;
    for (QRadioButton* item : g.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
      const std::string name = Where(c) + "[" + std::to_string(i++) + "]";
      under(*item, name);
      Item(name, *item, nullptr);
    }
  }

  void Grid(const ui::Control& c, ui::qt::GridWidget& grid) {
    QTableView* table = grid.Table();
    QHeaderView* header = table->horizontalHeader();
    if (!header->isHidden()) {
      const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
      for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        const QString text = table->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        const QVariant font = table->model()->headerData(i, Qt::Horizontal, Qt::FontRole);
        const QFontMetrics fm(font.isValid() ? font.value<QFont>() : header->font());
        const int need = fm.horizontalAdvance(text) + margins;
        if (!text.isEmpty() && need > header->sectionSize(i))
          Fault(Where(c) + "[" + text.toStdString() + "]", text, need, header->sectionSize(i));
      }
    }
    // Qt sizes a viewport when it is first shown: the line of a grid on a page not shown waits.
    for (QLabel* line : table->viewport()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      if (line->isHidden() || !table->isVisible()) continue;
      const int need = line->fontMetrics().horizontalAdvance(line->text());
      const int room = std::min(line->width(), table->viewport()->width());
      if (need > room) Fault(Where(c) + "[sem dados]", line->text(), need, room);
    }
  }

  ui::qt::QtPresenter& presenter_;
  ui::Form& form_;
  std::vector<std::string> faults_;
};

// What the modules' windows lay out so themselves, by window and control.
inline const TextosPermitidos kTextosPermitidos = {
    {"F_Titulo_Pagar_Detalhe.Label46", "the day's rate lies on the window, over the tool bar's strip"},
    {"F_Titulo_Pagar_Detalhe.DBText32", "the day's rate lies on the window, over the tool bar's strip"},
    // Service kinds longer than a column of the three their group has, in the original's metrics too.
    {"F_Titulo_Pagar_Detalhe_Modalidade.rgTipoServicoReal", "\"Pagamento Fornecedores\" in a column of 136"},
    {"F_Titulo_Pagar_Detalhe_Modalidade.rgTipoServicoBradesco", "items 7 and 8 in columns of 203"},
    {"F_Titulo_Pagar_Detalhe_Modalidade.ckb_sofisa_tipo_do_pagamento", "item 16 in a column of 290"},
};

// Every fault of the window that 'permitted' does not name, one a line.
inline std::string TextosQueNaoCabem(ui::qt::QtPresenter& presenter, ui::Form& form,
                                     const TextosPermitidos& permitted = kTextosPermitidos) {
  std::string out;
  for (const std::string& fault : TextosDaJanela(presenter, form).Faltas()) {
    const std::string where = fault.substr(0, fault.find_first_of(":["));
    if (!permitted.count(where)) out += fault + "\n";
  }
  return out;
}

}  // namespace testsupport
