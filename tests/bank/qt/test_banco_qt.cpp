// The bank dialog and the cheque layout on real Qt widgets: one screenshot each.

#include <gtest/gtest.h>

#include <QImage>
#include <QTableView>

#include <filesystem>

#include "bank/U_Banco.h"
#include "bank/U_BancoDetalhe.h"
#include "bank/U_BancoDetalheCheque.h"
#include "tests/bank/BancoTest.h"
#include "platform/ui/qt/QtGrid.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/support/TestFiles.h"

namespace {

// Takes the rows of the headless suite but not its fixture class, so no rights are set here and no
// search dialog is created.
class BancoQt : public frameqttest::FrameQtTest {
 protected:
  // The base comes first because the rows are loaded over the connection it provides.
  void SetUp() override {
    FrameQtTest::SetUp();
    testsupport::Exec(conn, banktest::kFixture);
  }
  // Leaves the list on bank 237, so that windows given its data source open on that bank. The
  // checks are EXPECT because an ASSERT returns without a value, which a function returning a
  // reference cannot do.
  bank::TF_Banco& Lista() {
    bank::F_Banco = ui::CreateForm<bank::TF_Banco>(&app());
    EXPECT_NE(ShowAndWait(*bank::F_Banco), nullptr);
    EXPECT_TRUE(bank::F_Banco->MainTable->Locate("CODIGO_BANCO", rtl::Variant(237)));
    return *bank::F_Banco;
  }
  // Reads the picture back from disk and wants more than 8 distinct colours, so a blank window
  // fails. A failed ASSERT leaves only this function; the calling test goes on.
  void Fotografa(ui::Form& w, const std::string& nome) {
    ASSERT_NE(ShowAndWait(w), nullptr);
    const std::string path = testsupport::TestFile(nome + ".png");
    EXPECT_TRUE(presenter.SaveScreenshot(w, path));
    EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8) << path;
  }
};

TEST_F(BancoQt, TheBankDialogWithItsSlipLayoutRows) {
  Lista();
  // The test does not create this dialog: it must exist once the list has been created.
  bank::TF_BancoDetalhe& d = *bank::F_BancoDetalhe;
  Fotografa(d, "F_BancoDetalhe");
  EXPECT_GT(d.DBGrid1->RowCount(), 10);
  EXPECT_TRUE(errors.empty());
  d.Close();
}

TEST_F(BancoQt, TheChequeLayout) {
  bank::TF_Banco& f = Lista();
  // The window works on the list's own data source, so it shows the bank that Lista located.
  auto* w = ui::CreateForm<bank::TF_BancoDetalheCheque>(&app(), f.DS_MainTable);
  Fotografa(*w, "F_BancoDetalheCheque");
  EXPECT_TRUE(errors.empty());
  w->Close();
}

// "Linha" and "Coluna" show as spin edits: a line with its up and down buttons inside.
TEST_F(BancoQt, TheLineAndColumnDialogShowsItsSpinEdits) {
  // Declared outside the block because it owns the item dialog: that one closes first, inside the
  // block, and this one after it.
  bank::TF_BancoDetalheCheque* w = nullptr;
  {
    bank::TF_Banco& f = Lista();
    w = ui::CreateForm<bank::TF_BancoDetalheCheque>(&app(), f.DS_MainTable);
    auto* d = ui::CreateForm<bank::TF_BancoDetalheChequeItem>(w, f.DS_MainTable, bank::kItensCheque[0]);
    Fotografa(*d, "F_BancoDetalheChequeValores");
    // The casts give both elements one type, without which the braced list could not be deduced.
    for (ui::Control* spin : {static_cast<ui::Control*>(d->SpinEdit1), static_cast<ui::Control*>(d->SpinEdit2)}) {
      QWidget* line = presenter.WidgetOf(*spin);
      ASSERT_NE(line, nullptr);
      for (const char* b : {"up", "down"}) {
        // The buttons are looked up by object name among the descendants of the line itself, which
        // proves they sit inside it.
        auto* button = line->findChild<QWidget*>(b);
        ASSERT_NE(button, nullptr) << b;
        EXPECT_TRUE(button->isVisible()) << b;
      }
    }
    d->Close();
  }
  EXPECT_TRUE(errors.empty());
  w->Close();
}

// The list's tool bar closes the gaps of its hidden buttons, so "Sair" shows whole in the window;
// the bank number aligns right as numbers do.
TEST_F(BancoQt, TheListsButtonsFitItsWindow) {
  bank::TF_Banco& f = Lista();
  QWidget* top = presenter.WindowOf(f);
  ASSERT_NE(top, nullptr);
  for (ui::Control* b : {static_cast<ui::Control*>(f.B_Novo), static_cast<ui::Control*>(f.B_Localiza),
                         static_cast<ui::Control*>(f.B_Print), static_cast<ui::Control*>(f.B_Sair)}) {
    QWidget* w = presenter.WidgetOf(*b);
    ASSERT_NE(w, nullptr) << b->Name();
    EXPECT_TRUE(w->isVisible()) << b->Name();
    // Maps the button's right edge into window coordinates: one 70 wide that starts at 300 ends at
    // 370, and the window must be at least that wide.
    EXPECT_LE(w->mapTo(top, QPoint(w->width(), 0)).x(), top->width()) << b->Name();
  }
  EXPECT_LT(f.B_Print->Left(), f.B_Sair->Left());
  // If B_Localiza starts at 100 and is 80 wide, B_Print must start at 188, leaving a gap of 8.
  EXPECT_EQ(f.B_Print->Left(), f.B_Localiza->Left() + f.B_Localiza->Width() + 8) << "the hidden buttons take no room";
  auto* grid = dynamic_cast<ui::qt::GridWidget*>(presenter.WidgetOf(*f.DBGrid1));
  ASSERT_NE(grid, nullptr);
  // Tests only the right-align bit, since the role's value may carry a vertical flag too.
  EXPECT_TRUE(grid->Table()->model()->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
  Fotografa(f, "F_Banco");
  EXPECT_TRUE(errors.empty());
}

}  // namespace
