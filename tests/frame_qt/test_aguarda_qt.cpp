// The wait a person can give up, on real Qt widgets: what it shows, and that it ends by itself once
// what it waits for has come, or at once on "Cancela", with Qt's own timer asking.

#include <QDir>
#include <QFile>
#include <QPushButton>

#include "forms/C_Aguarda.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/support/TestFiles.h"

namespace frameqttest {
namespace {

class AguardaQt : public FrameQtTest {};

constexpr const char* kTexto = "Aguardando o término da importação deste arquivo por outro usuário...";

TEST_F(AguardaQt, TheWaitShowsWhatItAwaitsAndEndsByItselfOrOnCancela) {
  auto* f = ui::CreateForm<forms::TF_Aguarda>(&app());
  f->L_Texto->SetCaption(kTexto);
  f->T_Espera->SetEnabled(false);
  ASSERT_TRUE(ShowAndWait(*f));
  const std::string shot = testsupport::TestFile("F_Aguarda.png");
  QFile::remove(QString::fromStdString(shot));
  ASSERT_TRUE(presenter.SaveScreenshot(*f, shot));
  EXPECT_GT(DistinctColours(QImage(QString::fromStdString(shot))), 4);
  f->Free();

  int perguntas = 0;
  EXPECT_TRUE(forms::Aguarda(kTexto, [&] { return ++perguntas == 4; }));
  EXPECT_EQ(perguntas, 4);

  // "Cancela" pressed while what it waits for never comes.
  When([] { return QApplication::activeModalWidget() && QApplication::activeModalWidget()->findChild<QPushButton*>(); },
       [] { QApplication::activeModalWidget()->findChild<QPushButton*>()->click(); }, nullptr);
  EXPECT_FALSE(forms::Aguarda(kTexto, [] { return false; }));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace frameqttest
