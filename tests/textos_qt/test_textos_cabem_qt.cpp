// Every window of both modules as the Qt presenter draws it, each page with a tab included: every
// caption, column title, radio or check item and label fits its box and stays off its neighbours,
// save the few that the window's own layout places so.

#include <gtest/gtest.h>

#include <QApplication>
#include <string_view>

#include "platform/ui/Application.h"
#include "platform/ui/qt/QtPresenter.h"
#include "tests/forms/TodasAsJanelas.h"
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

TEST_F(TextosCabem, NasJanelasDeFinpayables) {
  Percorre([](std::string_view nome) { return !DePagamentos(nome); });
}

TEST_F(TextosCabem, NasJanelasDeFinpayments) {
  Percorre(&DePagamentos);
}

}  // namespace
