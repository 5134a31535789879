// Every window of both modules as the Qt presenter draws it, each page with a tab included: every
// caption, column title, radio or check item and label fits its box and stays off its neighbours,
// save the few that the window's own layout places so.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <string_view>

#include "platform/ui/Application.h"
#include "platform/ui/qt/Fonts.h"
#include "platform/ui/qt/QtPresenter.h"
#include "tests/forms/TodasAsJanelas.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TextosCabem.h"

namespace {

class TextosCabem : public ::testing::Test {
 protected:
  // Built only, as a person's first look at them has no rows: the empty grids' line shows too.
  void Percorre(bool (*doModulo)(std::string_view)) {
    for (const auto& [nome, cria] : testsupport::TodasAsJanelas()) {
      if (!doModulo(nome)) continue;
      SCOPED_TRACE(nome);
      ui::Form* f = cria(&app);
      presenter.ShowForm(*f);
      QApplication::processEvents();
      ASSERT_NE(presenter.WindowOf(*f), nullptr);
      // For a person to look at; the bare base windows have no size to take a picture of.
      presenter.SaveScreenshot(*f, testsupport::TestFile(std::string(nome) + ".png"));
      EXPECT_EQ(testsupport::TextosQueNaoCabem(presenter, *f), "");
      presenter.HideForm(*f);
      f->Free();
    }
  }
  static bool DePagamentos(std::string_view nome) { return nome.starts_with("TF_Parametro_Pagamento_Eletronico"); }

  TextosCabem() { app.SetPresenter(&presenter); }

  ui::qt::QtPresenter presenter;  // outlives the application, which frees the windows
  ui::Application app;
};

// The forms' face at the size they give has the metrics the layouts were measured with (8 points on
// a 96 dpi screen: 13 pixels high, an "x" of 5); the reports' faces are Arial's and Courier New's twins.
TEST_F(TextosCabem, AsFacesTemAsMedidasDoLayout) {
  const QFont normal = ui::qt::ToQFont(ui::Font{});
  EXPECT_EQ(QFontInfo(normal).family(), "MS Sans Serif") << "scripts/deps installs fonts-wine";
  const QFontMetrics fm(normal);
  EXPECT_EQ(fm.height(), 13);
  EXPECT_EQ(fm.horizontalAdvance("x"), 5);
  EXPECT_EQ(fm.horizontalAdvance(QString::fromUtf8("Ajusta Lista Títulos")), 90);
  // The original's bold widened each character a pixel.
  ui::Font negrito;
  negrito.Bold = true;
  const QString dados = QStringLiteral("Dados DDA");
  EXPECT_NEAR(QFontMetrics(ui::qt::ToQFont(negrito)).horizontalAdvance(dados),
              fm.horizontalAdvance(dados) + dados.size(), 2);
  EXPECT_EQ(QFontInfo(ui::qt::ToQFont(ui::Font{"Courier New", 7})).family(), "Liberation Mono");
  EXPECT_EQ(QFontInfo(ui::qt::ToQFont(ui::Font{"Arial", 8})).family(), "Liberation Sans");
}

TEST_F(TextosCabem, NasJanelasDeFinpayables) {
  Percorre([](std::string_view nome) { return !DePagamentos(nome); });
}

TEST_F(TextosCabem, NasJanelasDeFinpayments) { Percorre(&DePagamentos); }

}  // namespace
