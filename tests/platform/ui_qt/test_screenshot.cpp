// Screenshots of shown windows: the right size, really painted.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <set>

#include "QtUiTest.h"
#include "platform/ui/qt/MeasuredHeadlessPresenter.h"
#include "platform/ui/StdControls.h"
#include "tests/support/TestFiles.h"

namespace uiqttest {
namespace {

int DistinctColours(const QImage& img) {
  std::set<QRgb> seen;
  for (int y = 0; y < img.height(); y += 2)
    for (int x = 0; x < img.width(); x += 2) seen.insert(img.pixel(x, y));
  return static_cast<int>(seen.size());
}

TEST_F(QtUiTest, ScreenshotsAreTheWindowAsShown) {
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  w->E_Nome->SetText("Maria da Silva");
  EXPECT_FALSE(presenter.SaveScreenshot(*w, testsupport::TestFile("hidden.png"))) << "a window not shown has no picture";
  ShowAndWait(*w);
  const std::string path = testsupport::TestFile("F_Cliente.png");
  QFile::remove(QString::fromStdString(path));
  ASSERT_TRUE(presenter.SaveScreenshot(*w, path));
  QImage img(QString::fromStdString(path));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), QSize(520, 400 + presenter.MenuBarOf(*w)->height()));
  EXPECT_GT(DistinctColours(img), 8) << "controls, texts and the navy panel are painted";
  // The navy title panel is where the model puts it.
  int barHeight = presenter.MenuBarOf(*w)->height();
  EXPECT_EQ(QColor(img.pixel(300, barHeight + 26 + 20)), QColor(0, 0, 128));
}

TEST_F(QtUiTest, FirstShownWindowIsSavedThenClosed) {
  const std::string path = testsupport::TestFile("first.png");
  QFile::remove(QString::fromStdString(path));
  bool saved = false, heard = false;
  std::string said;
  presenter.ScreenshotFirstShown(path, [&](bool failure, const std::string& text) {
    heard = true;
    saved = !failure;
    said = text;
  });
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  w->Show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return heard; }));
  EXPECT_TRUE(saved);
  EXPECT_EQ(said, "screenshot saved to " + path);
  EXPECT_FALSE(presenter.ScreenshotPending());
  EXPECT_FALSE(w->Visible()) << "closed as its close box would";
  QImage img(QString::fromStdString(path));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.width(), 520);
  EXPECT_GT(DistinctColours(img), 8);
}

// A snapshot is drawn by a presenter of its own that only shows: the window as the model has it,
// with a dialog over it when asked, and nothing its widgets do goes back to the model.
TEST_F(QtUiTest, SnapshotDrawsTheModelAndNeverActsOnIt) {
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  w->E_Nome->SetText("Maria da Silva");
  ShowAndWait(*w);
  log.clear();
  const ui::Control* focused = w->ActiveControl();
  const std::string alone = testsupport::TestFile("snapshot.png"), asked = testsupport::TestFile("snapshot-message.png");
  ASSERT_TRUE(ui::qt::QtPresenter::Snapshot(w, alone));
  ui::MessageRequest r;
  r.Text = "Deseja gravar o cliente?";
  r.Type = ui::MsgDlgType::Confirmation;
  r.Buttons = ui::mbYesNo;
  ASSERT_TRUE(ui::qt::QtPresenter::Snapshot(w, r, asked));
  EXPECT_EQ(log, std::vector<std::string>{});
  EXPECT_EQ(errors, std::vector<std::string>{});
  EXPECT_EQ(w->ActiveControl(), focused);
  EXPECT_EQ(w->E_Nome->Text(), "Maria da Silva");
  const QImage window(QString::fromStdString(alone)), dialog(QString::fromStdString(asked));
  EXPECT_EQ(window.size(), QSize(520, 400 + presenter.MenuBarOf(*w)->height()));
  EXPECT_GT(DistinctColours(window), 8);
  EXPECT_EQ(dialog.size(), window.size());
  EXPECT_NE(dialog.pixel(260, 220), window.pixel(260, 220)) << "the dialog sits over the middle of the window";
  EXPECT_FALSE(ui::qt::QtPresenter::Snapshot(nullptr, testsupport::TestFile("nothing.png"))) << "nothing to draw";
}

// The host's script mode lays its windows out with the headless presenter; measuring as the Qt
// presenter does, an auto-sized label gets the size it has on the screen instead of none.
TEST_F(QtUiTest, TheScriptsPresenterSizesAutoSizedLabelsAsQtDoes) {
  ui::HeadlessPresenter plain;
  ui::qt::MeasuredHeadlessPresenter measured;
  const struct {
    const char* what;
    ui::HeadlessPresenter* presenter;
    bool measures;
  } cases[] = {{"nothing measured: the stored bounds", &plain, false}, {"measured as Qt measures", &measured, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app.SetPresenter(c.presenter);
    auto* w = new ui::Form(&app);
    w->SetName("F_Rotulos");
    auto* l = new ui::Label(w);
    l->SetName("L_Vencimento");
    l->SetParent(w);
    l->SetBounds(8, 8, 0, 0);
    l->SetCaption("Vencimento &Original");
    int qw = 0, qh = 0;
    ASSERT_TRUE(presenter.TextSize(*l, "Vencimento Original", qw, qh));
    EXPECT_GT(qw, 0);
    EXPECT_EQ(l->Width(), c.measures ? qw : 0);
    EXPECT_EQ(l->Height(), c.measures ? qh : 0);
    delete w;
    app.SetPresenter(&presenter);
  }
}

}  // namespace
}  // namespace uiqttest
