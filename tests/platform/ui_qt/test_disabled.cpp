// A disabled control is drawn disabled whatever its kind and its font's colour: the text in the
// system's grey, and a flat button under the mouse does not light up.

#include <QImage>
#include <QPalette>

#include "QtUiTest.h"

namespace uiqttest {
namespace {

using testsupport::PixelsLike;

const QColor kGrayText(128, 128, 128);  // clGrayText

bool Dark(QColor c) { return c.lightness() < 80; }
bool Navy(QColor c) { return c.blue() > 90 && c.blue() - c.red() > 60 && c.blue() - c.green() > 60; }

QImage Shot(QWidget* w) { return w->grab().toImage(); }

TEST_F(QtUiTest, DisabledControlsOfEveryKindAreDrawnDisabled) {
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  // The title window's tool bar: bold navy captions on flat speed buttons.
  w->SB_Novo->SetFontColor(ui::clNavy);
  w->SB_Novo->SetFontBold(true);
  w->SB_Novo->SetFlat(true);
  auto* solto = new ui::RadioButton(w);
  solto->SetName("RB_Solto");
  solto->SetParent(w);
  solto->SetBounds(8, 240, 100, 17);
  solto->SetCaption("Avulso");
  auto* lista = new ui::ListBox(w);
  lista->SetName("LB_Lista");
  lista->SetParent(w);
  lista->SetBounds(120, 236, 100, 40);
  lista->Items().Add("Um");
  auto* painel = new ui::Panel(w);
  painel->SetName("P_Legenda");
  painel->SetParent(w);
  painel->SetBounds(8, 300, 120, 24);
  painel->SetCaption("Legenda");
  painel->SetFontColor(ui::clMaroon);
  ASSERT_NE(ShowAndWait(*w), nullptr);
  QWidget* novo = presenter.WidgetOf(*w->SB_Novo);
  QWidget* gravar = presenter.WidgetOf(*w->B_Gravar);
  QWidget* incluir = presenter.WidgetOf(*w->TB_Incluir);
  ASSERT_TRUE(novo && gravar && incluir);
  EXPECT_GT(PixelsLike(Shot(novo), Navy), 10) << "enabled, the caption is navy";
  EXPECT_GT(PixelsLike(Shot(gravar), Dark), 10);
  EXPECT_GT(PixelsLike(Shot(incluir), Dark), 10);

  const std::vector<ui::Control*> kinds = {
      w->L_Titulo, w->L_Codigo, w->SB_Novo, w->E_Codigo, w->ME_Cep,       w->M_Obs,     w->CB_Ativo,
      w->CB_Uf,    w->RG_Tipo,  w->GB_Datas, w->DE_Nascimento, w->CE_Limite, w->PC_Dados, w->B_Gravar,
      w->TB_Incluir, w->TB_Excluir, solto,   lista,       painel};
  for (ui::Control* c : kinds) c->SetEnabled(false);
  QApplication::processEvents();
  for (ui::Control* c : kinds) {
    SCOPED_TRACE(c->Name());
    QWidget* widget = presenter.WidgetOf(*c);
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(widget->isEnabled());
    // Whatever colour the control's font asks for, the disabled text is the system's grey.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      EXPECT_EQ(widget->palette().color(QPalette::Disabled, role), kGrayText) << role;
  }
  EXPECT_NE(novo->palette().color(QPalette::Disabled, QPalette::ButtonText),
            novo->palette().color(QPalette::Active, QPalette::ButtonText));
  EXPECT_EQ(novo->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 128));
  // What a person sees: no navy and no near-black caption left.
  EXPECT_EQ(PixelsLike(Shot(novo), Navy), 0);
  EXPECT_EQ(PixelsLike(Shot(gravar), Dark), 0);
  EXPECT_EQ(PixelsLike(Shot(incluir), Dark), 0);
  // The children of a disabled container are drawn disabled with it.
  w->GB_Datas->SetEnabled(true);
  w->DE_Nascimento->SetEnabled(true);
  w->GB_Datas->SetEnabled(false);
  QApplication::processEvents();
  EXPECT_FALSE(presenter.WidgetOf(*w->DE_Nascimento->InnerEdit())->isEnabled());

  // Under the mouse a disabled flat button stays as it is; an enabled one lights up.
  auto hovered = [](QWidget* b) {
    b->setAttribute(Qt::WA_UnderMouse, true);
    const QImage img = Shot(b);
    b->setAttribute(Qt::WA_UnderMouse, false);
    return img;
  };
  EXPECT_EQ(hovered(novo), Shot(novo));
  w->SB_Novo->SetEnabled(true);
  QApplication::processEvents();
  EXPECT_NE(hovered(novo), Shot(novo)) << "the hover this test makes shows on an enabled button";
  EXPECT_TRUE(errors.empty());
  w->Free();
}

}  // namespace
}  // namespace uiqttest
