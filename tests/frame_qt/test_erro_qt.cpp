// The error dialog on real widgets: the host's message in the memo, a picture of it, the technical
// text copied through the memo's context menu, and the OK button that ends it.

#include <libpq-fe.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>

#include "FrameQtTest.h"
#include "frame/U_Erro.h"
#include "tests/support/TestFiles.h"

namespace frameqttest {
namespace {

class ErroQt : public FrameQtTest {
 protected:
  void SetUp() override {
    FrameQtTest::SetUp();
    app().CreateForm(frame::F_Erro);
    app().OnException = [](rtl::Component* s, const rtl::Exception& e) { frame::F_Erro->Translate(s, e); };
  }
  // What the host's error package answers for a text, asked directly.
  std::string MensagemDoHost(const std::string& texto) {
    const char* v[1] = {texto.c_str()};
    PGresult* r = PQexecParams(conn, "SELECT velor__pkg_erro.mensagem_erro($1)", 1, nullptr, v, nullptr, nullptr, 0);
    std::string s = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return s;
  }
  // Ends whatever is still up, so a failing test does not hang in a modal loop.
  static void Desiste() {
    ADD_FAILURE() << "the error dialog or its menu did not show";
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->reject();
    if (frame::F_Erro && frame::F_Erro->Modal()) frame::F_Erro->SetModalResult(ui::mrCancel);
  }
};

TEST_F(ErroQt, TheRealDialogShowsTheHostsMessageCopiesFiveLinesAndClosesWithOK) {
  const std::string texto = "ORA-00942: table or view does not exist";
  const std::string esperada = MensagemDoHost(texto);
  ASSERT_EQ(esperada, "Erro: " + texto);
  const std::string shot = testsupport::TestFile("F_Erro.png");
  QFile::remove(QString::fromStdString(shot));

  bool viu = false;
  QPointer<QWidget> top;
  std::vector<std::string> itens;  // the menu's items, without their shortcut
  std::string copia;
  // What a person sees and does while the dialog is up.
  auto examina = [&] {
    frame::TF_Erro& e = *frame::F_Erro;
    top = presenter.WindowOf(e);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    EXPECT_TRUE(top->isModal());
    EXPECT_EQ(top->windowTitle().toStdString(), "Mensagem");
    auto* memo = qobject_cast<QPlainTextEdit*>(presenter.WidgetOf(*e.Memo1));
    auto* ok = qobject_cast<QToolButton*>(presenter.WidgetOf(*e.SpeedButton1));
    ASSERT_NE(memo, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(memo->toPlainText().toStdString(), esperada) << "the widget shows the host's message";
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->frameShape(), QFrame::NoFrame) << "a borderless memo";
    EXPECT_EQ(ok->text().toStdString(), "&OK");
    EXPECT_EQ(e.MensagemTecnica(), texto);

    // A picture of the dialog as shown: its own size, the message painted in the memo.
    ASSERT_TRUE(presenter.SaveScreenshot(e, shot));
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(420, 200));
    EXPECT_GT(DistinctColours(img), 4);
    const QRect memoArea(memo->mapTo(top, QPoint(0, 0)), memo->size());
    EXPECT_GT(PaintedPixels(img, memoArea, QColor(Qt::white)), 50) << "the message's text is painted";
    EXPECT_EQ(QColor(img.pixel(memoArea.right() - 4, memoArea.bottom() - 4)), QColor(Qt::white))
        << "the memo's white background";
    // White all over, the system's error icon beside the message.
    for (QPoint corner : {QPoint(3, 3), QPoint(img.width() - 4, 3), QPoint(3, img.height() - 4),
                          QPoint(img.width() - 4, img.height() - 4)})
      EXPECT_EQ(QColor(img.pixel(corner)), QColor(Qt::white)) << "the window's background at " << corner.x() << "," << corner.y();
    const QRect whole(QPoint(0, 0), img.size());
    EXPECT_GT(whole.width() * whole.height() - PaintedPixels(img, whole, QColor(Qt::white)),
              whole.width() * whole.height() * 8 / 10) << "a white window";
    auto* icon = qobject_cast<QLabel*>(presenter.WidgetOf(*e.Image2));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull()) << "an icon of the toolkit";
    const QRect iconArea(icon->mapTo(top, QPoint(0, 0)), icon->size());
    EXPECT_LT(iconArea.right(), memoArea.left()) << "left of the message";
    EXPECT_TRUE(iconArea.top() < memoArea.bottom() && memoArea.top() < iconArea.bottom()) << "beside it";
    EXPECT_GT(PaintedPixels(img, iconArea, QColor(Qt::white)), iconArea.width() * iconArea.height() / 3)
        << "the icon is painted";

    // The memo's context menu, as a right click opens it; a click on its copy item.
    When([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
         [&] {
           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
           QAction* copiar = nullptr;
           for (QAction* a : menu->actions()) {
             itens.push_back(a->text().section('\t', 0, 0).toStdString());
             if (a->text() == QString::fromUtf8("Copiar informações técnicas")) copiar = a;
           }
           if (!copiar) {
             ADD_FAILURE() << "no copy item: " << itens.size() << " items";
             menu->close();
             return;
           }
           QTest::mouseMove(menu, menu->actionGeometry(copiar).center());
           QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copiar).center());
         },
         &Desiste);
    const QPoint at(20, 10);
    QContextMenuEvent ev(QContextMenuEvent::Mouse, at, memo->viewport()->mapToGlobal(at));
    QApplication::sendEvent(memo->viewport(), &ev);
    copia = QGuiApplication::clipboard()->text().toStdString();

    QTest::mouseClick(ok, Qt::LeftButton);
  };
  When([&] { return frame::F_Erro && presenter.WindowOf(*frame::F_Erro) && presenter.WindowOf(*frame::F_Erro)->isVisible(); },
       [&] {
         viu = true;
         examina();
         // A failed check above must not leave the modal loop running.
         if (frame::F_Erro && frame::F_Erro->Modal() && frame::F_Erro->ModalResult() == ui::mrNone) {
           ADD_FAILURE() << "still open after the OK click";
           frame::F_Erro->SetModalResult(ui::mrCancel);
         }
       },
       &Desiste);
  frame::F_Erro->Translate(nullptr, rtl::Exception(texto));

  ASSERT_TRUE(viu);
  EXPECT_EQ(itens, (std::vector<std::string>{"Copiar informações técnicas", "Fechar"}));
  EXPECT_EQ(copia, "****** Mensagem Exibida ******\r\n" + esperada +
                       "\r\n\r\n****** Mensagem Técnica ******\r\n" + texto + "\r\n");
  EXPECT_EQ(copia, frame::F_Erro->InformacoesTecnicas());
  EXPECT_EQ(frame::F_Erro->ModalResult(), ui::mrOk) << "the OK button ended it";
  EXPECT_FALSE(frame::F_Erro->Visible());
  ASSERT_TRUE(top);
  EXPECT_FALSE(top->isVisible());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace frameqttest
