// The DDA desk on real Qt widgets over the demo's data: it opens on its first column under the whole
// "Dados DDA" caption, and the title it opens for viewing draws its disabled buttons disabled and its
// read-only fields in the window's colours.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

#include "dda/U_IntegracaoDDA.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/ui/User.h"
#include "platform/ui/qt/QtGrid.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/support/QtShow.h"
#include "tests/support/TestFiles.h"

namespace {

class IntegracaoDDAQt : public frameqttest::FrameQtTest {
 protected:
  static void SetUpTestSuite() {
    FrameQtTest::SetUpTestSuite();
    testsupport::LoadDemo(Db(), VELOR_SOURCE_DIR);
  }
};

QLabel* BandCaption(QWidget* grid, const QString& text) {
  for (QLabel* l : grid->findChildren<QLabel*>())
    if (l->text() == text) return l;
  return nullptr;
}

TEST_F(IntegracaoDDAQt, TheDeskOpensOnItsFirstColumnUnderTheWholeDdaCaption) {
  auto* j = ui::CreateForm<dda::TF_IntegracaoDDA>(&app());
  ASSERT_NE(ShowAndWait(*j), nullptr);
  ASSERT_GT(j->Q_IntegracaoDDA->RecordCount(), 0) << "the demo's bills are listed";
  auto* grid = dynamic_cast<ui::qt::GridWidget*>(presenter.WidgetOf(*j->cxGridDDA));
  ASSERT_NE(grid, nullptr);
  QTableView* t = grid->Table();
  EXPECT_EQ(t->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(t->visualRect(t->model()->index(0, 0)).left(), 0);
  EXPECT_EQ(t->model()->headerData(0, Qt::Horizontal).toString(), "CNPJ Fornecedor");
  QLabel* band = BandCaption(grid, "Dados DDA");
  ASSERT_NE(band, nullptr);
  EXPECT_TRUE(band->isVisible());
  EXPECT_LE(band->x(), t->frameWidth());
  EXPECT_GT(band->width(), band->fontMetrics().horizontalAdvance(band->text()) + 8) << "the caption is whole";
  const std::string path = testsupport::TestFile("F_IntegracaoDDA.png");
  EXPECT_TRUE(presenter.SaveScreenshot(*j, path));
  EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8);

  // Scrolled half past the band, its caption stays whole over what is left of it on screen.
  t->horizontalScrollBar()->setValue(3);  // the table scrolls by columns
  QCoreApplication::processEvents();
  ASSERT_LT(t->columnViewportPosition(0), 0);
  EXPECT_EQ(band->x(), t->frameWidth());
  EXPECT_GT(band->width(), band->fontMetrics().horizontalAdvance(band->text()) + 8);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  j->Free();
}

// Caption pixels a navy or a near-black text paints.
int CaptionPixels(QWidget* w) {
  return testsupport::PixelsLike(
      w->grab().toImage(), [](QColor c) { return c.lightness() < 80 || (c.blue() > 90 && c.blue() - c.red() > 60); });
}

TEST_F(IntegracaoDDAQt, TheTitleItOpensDrawsItsDisabledButtonsDisabled) {
  auto* j = ui::CreateForm<dda::TF_IntegracaoDDA>(&app());
  ASSERT_NE(ShowAndWait(*j), nullptr);
  data::DataSet& itens = *j->Q_IntegracaoDDA;
  for (itens.First(); !itens.Eof() && itens.FieldByName("CHAVE_TIT").IsNull();) itens.Next();
  ASSERT_FALSE(itens.FieldByName("CHAVE_TIT").IsNull()) << "a demo bill linked to its title";
  bool visto = false;
  const std::string path = testsupport::TestFile("F_Titulo_Pagar_Detalhe.png");
  When([] { return payables::F_Titulo_Pagar_Detalhe && payables::F_Titulo_Pagar_Detalhe->Visible(); },
       [&] {
         payables::TF_Titulo_Pagar_Detalhe& d = *payables::F_Titulo_Pagar_Detalhe;
         QCoreApplication::processEvents();
         visto = true;
         EXPECT_TRUE(presenter.SaveScreenshot(d, path));
         for (ui::Control* c : std::initializer_list<ui::Control*>{d.B_Novo, d.B_Grava, d.b_parcela, d.b_adiciona}) {
           SCOPED_TRACE(c->Name());
           QWidget* w = presenter.WidgetOf(*c);
           ASSERT_NE(w, nullptr);
           EXPECT_FALSE(c->Enabled());
           EXPECT_FALSE(w->isEnabled());
           EXPECT_EQ(w->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(128, 128, 128));
           EXPECT_EQ(CaptionPixels(w), 0) << "no caption drawn in an enabled button's colours";
         }
         // Read-only data controls stay enabled, in the colours the window gives them: the value
         // in the edit's white, the notes on a button face so that they read as not editable.
         for (ui::Control* c : std::initializer_list<ui::Control*>{d.DBEdit7, d.edmObservacao}) {
           SCOPED_TRACE(c->Name());
           QWidget* w = presenter.WidgetOf(*c);
           ASSERT_NE(w, nullptr);
           EXPECT_TRUE(w->isEnabled());
           EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base),
                     c == d.DBEdit7 ? QColor(255, 255, 255) : QColor(212, 208, 200));
         }
         QWidget* sair = presenter.WidgetOf(*d.B_Sair);
         ASSERT_NE(sair, nullptr);
         EXPECT_TRUE(sair->isEnabled());
         EXPECT_GT(CaptionPixels(sair), 10) << "the enabled close button keeps its navy caption";
         ui::User().Click(*d.B_Sair);
       },
       [&] { ADD_FAILURE() << "the title window never showed"; });
  ui::User().Click(*j->b_detalhe);
  EXPECT_TRUE(visto);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  j->Free();
}

// The demo's bills and titles at tens of trillions with cents: each footer under the desk's amounts
// draws its whole total, in smaller text where its column is too narrow for it.
class TotaisDDAQt : public IntegracaoDDAQt {};

TEST_F(TotaisDDAQt, TheFootersDrawTheirWholeTotals) {
  testsupport::Exec(conn, "UPDATE velor_fin.titulo_pagar SET valor = 9999999999999.99");
  testsupport::Exec(conn, "UPDATE velor_fin.importacao_dda_item SET valor_doc = 9999999999999.97");
  auto* j = ui::CreateForm<dda::TF_IntegracaoDDA>(&app());
  ASSERT_NE(ShowAndWait(*j), nullptr);
  ASSERT_GT(j->Q_IntegracaoDDA->RecordCount(), 1) << "the demo's bills are listed";
  auto* grid = dynamic_cast<ui::qt::GridWidget*>(presenter.WidgetOf(*j->cxGridDDA));
  ASSERT_NE(grid, nullptr);
  QTableView* t = grid->Table();
  ui::cxGridDBTableView& v = *j->cxGridDDADBBandedTableView1;
  int vistos = 0;
  for (const char* campo : {"VALOR_DOC", "VALOR_TIT", "VALOR_ABERTO_TIT"}) {
    SCOPED_TRACE(campo);
    ui::cxGridDBColumn& coluna = *v.GetColumnByFieldName(campo);
    const QString total = QString::fromStdString(v.DataController().Summary().FooterText(coluna));
    ASSERT_GE(total.size(), 20) << total.toStdString();
    int c = -1;
    for (size_t i = 0; i < grid->Shown().columns.size(); ++i)
      if (grid->Shown().columns[i].key == campo) c = static_cast<int>(i);
    ASSERT_GE(c, 0);
    t->scrollTo(t->model()->index(0, c));
    QCoreApplication::processEvents();
    const QRect sob(t->frameWidth() + t->horizontalHeader()->sectionViewportPosition(c), 0,
                    t->horizontalHeader()->sectionSize(c), grid->Footer()->height());
    for (QLabel* l : grid->Footer()->findChildren<QLabel*>()) {
      if (!l->isVisible() || l->geometry() != sob) continue;
      ++vistos;
      EXPECT_EQ(l->text(), total);
      const int margem = l->indent() >= 0 ? l->indent() : l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
      EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(total), l->contentsRect().width() - margem)
          << "drawn whole in a label " << l->width() << " px wide";
    }
    EXPECT_TRUE(presenter.SaveScreenshot(*j, testsupport::TestFile(std::string("F_IntegracaoDDA_") + campo + ".png")));
  }
  EXPECT_EQ(vistos, 3);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  j->Free();
}

}  // namespace
