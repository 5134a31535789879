#pragma once
// The control grid (DBCtrlGrid): a column of RowCount panels over a data source, one record a
// panel. The controls placed on the grid are one panel's design: they sit on the panel of the
// current record and show that record, while every other panel shows, for its own record, what
// the same data controls would show there. A click on another panel moves the dataset to its
// record; the panels follow the dataset so that the current record's panel is always in view.
//
// Up and Down pressed in a one-line edit on the grid move to the line above or below, PgUp and PgDn
// by a panelful (a memo or a list keeps those keys); a person's scroll bar sets the top line, and
// the current record stays on a shown panel.
//
// A presenter mirrors it through Presenter::Changed with Prop::Items whenever the panels' records,
// the top line or the current one change.

#include <string>

#include "platform/data/DataSource.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Control.h"

namespace ui {

class DBCtrlGrid : public CustomControl {
 public:
  explicit DBCtrlGrid(rtl::Component* owner);
  std::string ClassName() const override { return "TDBCtrlGrid"; }

  data::DataSource* DataSource() const { return link_.DataSource(); }
  void SetDataSource(data::DataSource* s) { link_.SetDataSource(s); }
  int RowCount() const { return rowCount_; }  // panels shown at once
  void SetRowCount(int n);
  int PanelHeight() const;  // the grid's height shared by its panels

  // Panels from 0, top down. The record a panel shows (from 1), 0 when it shows none.
  int RecordOfPanel(int panel) const;
  int PanelCount() const;   // the panels that show a record now
  int ActivePanel() const;  // the current record's panel, -1 without one
  int LineCount() const;    // the dataset's records, 0 while it is closed
  int TopLine() const;      // the record of the first panel (from 1)
  // A person's scroll bar: the first panel shows that line (as far as there are lines to show);
  // a current record the panels would leave moves to the nearest one shown.
  void ScrollTo(int topLine);
  // What a control placed on the grid shows on a panel: on the active panel the control's own text,
  // on another the display text of the bound field in that panel's record; a plain label its
  // caption everywhere; empty on a panel without a record.
  std::string PanelText(int panel, const Control& c) const;
  // A person's click on a panel: the dataset moves to its record (nothing on an empty panel).
  void ClickPanel(int panel);

  bool ChildKey(WinControl& child, Word key, ShiftState shift) override;

 private:
  class Link : public data::DataLink {
   public:
    explicit Link(DBCtrlGrid& grid) : grid_(grid) {}

   protected:
    void ActiveChanged() override { grid_.Follow(); }
    void DataSetChanged() override { grid_.Follow(); }
    void DataSetScrolled(int) override { grid_.Follow(); }
    void EditingChanged() override { grid_.Follow(); }

   private:
    DBCtrlGrid& grid_;
  };
  void Follow();  // keeps the current record in view and tells the presenter
  int CurrentRecord() const;
  bool Move(Word key, ShiftState shift);  // false: no key of the grid's
  Link link_{*this};
  int rowCount_ = 3;
  int top_ = 1;  // the record of the first panel
};

}  // namespace ui
