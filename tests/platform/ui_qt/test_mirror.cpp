// The widgets show the model: what each control is, its text, state and place, and they follow
// every change the model makes afterwards.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>

#include "QtUiTest.h"

namespace uiqttest {
namespace {

// Status panels are told apart by the dynamic property velorPanel. A label without it yields an
// invalid QVariant, which converts to false, so other labels on the bar are skipped. The
// direct-children option keeps labels nested deeper out of the list.
QStringList PanelTexts(QStatusBar* bar) {
  QStringList texts;
  for (QLabel* l : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    if (l->property("velorPanel").toBool()) texts << l->text();
  return texts;
}

// Looks at direct children only, so the tab bar of a page control nested inside a page is not
// taken for this one's. The result is null when there is none, so callers assert before using it.
QTabBar* TabsOf(QWidget* pages) { return pages->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly); }

// Everything set before ShowAndWait has no widget to notify yet, so this test proves that building
// the widgets reads the model's whole current state. WidgetsFollowModelChanges covers changes made
// after that.
TEST_F(QtUiTest, ShownWindowMirrorsTheModel) {
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  EXPECT_EQ(presenter.WindowOf(*w), nullptr) << "widgets are built when the window is shown";
  w->E_Nome->SetText("Maria");
  w->M_Obs->Lines().Add("linha 1");
  w->M_Obs->Lines().Add("linha 2");
  // The flag is set on the compound editor's properties but is looked for further down on the
  // widget of its InnerEdit, the part that takes the typing.
  w->CE_Limite->Properties().SetReadOnly(true);
  w->B_Gravar->SetEnabled(false);
  w->CB_Ativo->SetChecked(true);
  w->ME_Cep->SetVisible(false);
  QWidget* top = ShowAndWait(*w);
  ASSERT_NE(top, nullptr);

  EXPECT_EQ(top->windowTitle(), "Cadastro de Clientes");
  QMenuBar* bar = presenter.MenuBarOf(*w);
  ASSERT_NE(bar, nullptr);
  // The bar's height depends on the platform style, so it is read from the widget rather than
  // written as a number.
  EXPECT_EQ(top->size(), QSize(520, 400 + bar->height())) << "the model's size is the client area, under the menu";
  EXPECT_EQ(presenter.WidgetOf(*w->E_Codigo)->geometry(), QRect(80, 76, 80, 21));
  // The parent widget is a client area that starts below the menu bar, so model coordinates need
  // no correction. With a bar 22 high, the edit at y 76 would sit at 98 in the window, yet its own
  // geometry still says 76.
  EXPECT_EQ(presenter.WidgetOf(*w->E_Codigo)->parentWidget()->geometry(), QRect(0, bar->height(), 520, 400));
  // Aligned controls take their place as the original aligns them: the tool bar and the panel on
  // top in order, the status bar at the bottom, whatever their own Left and Top.
  EXPECT_EQ(presenter.WidgetOf(*w->TB_Acoes)->geometry(), QRect(0, 0, 520, 26));
  // The panel starts where the 26 high tool bar ends and reaches down to 66.
  EXPECT_EQ(presenter.WidgetOf(*w->P_Topo)->geometry(), QRect(0, 26, 520, 40));
  // The client height of 400 less the bar's own 20 gives the top of 380.
  EXPECT_EQ(presenter.WidgetOf(*w->SB_Status)->geometry(), QRect(0, 380, 520, 20));
  // A page fills its page control's page area; the inner edit of a compound editor fills it.
  QRect pageArea = presenter.WidgetOf(*w->TS_Geral)->geometry();
  // The exact page area depends on how tall the style draws the tabs, so the test asks only that
  // it lies inside the page control and keeps a useful height.
  EXPECT_TRUE(presenter.WidgetOf(*w->PC_Dados)->rect().contains(pageArea));
  EXPECT_GT(pageArea.height(), 60);

  auto* nome = Widget<QLineEdit>(*w->E_Nome);
  ASSERT_NE(nome, nullptr);
  EXPECT_EQ(nome->text(), "Maria");
  EXPECT_FALSE(nome->isReadOnly());
  EXPECT_EQ(Widget<QLineEdit>(*w->ME_Cep)->placeholderText(), "_____-___");
  // A control hidden in the model still gets its widget, which is merely not visible, so showing
  // it later has something to act on.
  EXPECT_FALSE(Widget<QLineEdit>(*w->ME_Cep)->isVisible());
  EXPECT_EQ(Widget<QPlainTextEdit>(*w->M_Obs)->toPlainText(), "linha 1\nlinha 2");
  EXPECT_TRUE(Widget<QLineEdit>(*w->CE_Limite->InnerEdit())->isReadOnly());
  EXPECT_FALSE(Widget<QLineEdit>(*w->DE_Nascimento->InnerEdit())->isReadOnly());
  EXPECT_EQ(Widget<QLabel>(*w->L_Codigo)->text(), "Código") << "a label shows no accelerator mark";
  EXPECT_EQ(Widget<QLabel>(*w->L_Titulo)->font().bold(), true);
  EXPECT_EQ(Widget<QLabel>(*w->L_Titulo)->palette().color(QPalette::WindowText), QColor(255, 255, 255));
  EXPECT_EQ(presenter.WidgetOf(*w->P_Topo)->palette().color(QPalette::Window), QColor(0, 0, 128));
  EXPECT_TRUE(presenter.WidgetOf(*w->P_Topo)->autoFillBackground());

  auto* gravar = Widget<QPushButton>(*w->B_Gravar);
  ASSERT_NE(gravar, nullptr);
  // The ampersand stays in the text because a Qt button reads it as its own mnemonic mark.
  EXPECT_EQ(gravar->text(), "&Gravar");
  EXPECT_FALSE(gravar->isEnabled());
  EXPECT_TRUE(Widget<QPushButton>(*w->B_Cancelar)->isEnabled());
  EXPECT_EQ(Widget<QToolButton>(*w->SB_Novo)->text(), "&Novo");
  EXPECT_EQ(Widget<QToolButton>(*w->TB_Incluir)->text(), "Incluir");
  EXPECT_EQ(Widget<QToolButton>(*w->TB_Sep), nullptr) << "a divider is no button";
  EXPECT_EQ(presenter.WidgetOf(*w->TB_Excluir)->geometry(), QRect(68, 0, 60, 22));
  EXPECT_TRUE(Widget<QCheckBox>(*w->CB_Ativo)->isChecked());

  auto* uf = Widget<QComboBox>(*w->CB_Uf);
  ASSERT_NE(uf, nullptr);
  EXPECT_FALSE(uf->isEditable()) << "a drop-down list takes no typing";
  EXPECT_EQ(uf->count(), 3);
  EXPECT_EQ(uf->currentText(), "SP");

  auto* tipo = Widget<QGroupBox>(*w->RG_Tipo);
  ASSERT_NE(tipo, nullptr);
  EXPECT_EQ(tipo->title(), "Pessoa");
  auto* fisica = Widget<QRadioButton>(*w->RG_Tipo->Buttons(0));
  auto* juridica = Widget<QRadioButton>(*w->RG_Tipo->Buttons(1));
  ASSERT_TRUE(fisica && juridica);
  EXPECT_TRUE(fisica->isChecked());
  EXPECT_FALSE(juridica->isChecked());
  // Both geometries are relative to the same parent, so they can be compared. QRect::right() is
  // left + width - 1, so the strict comparison also accepts buttons that touch: left 10 and width
  // 50 give 59, and a neighbour at 60 passes.
  EXPECT_LT(fisica->geometry().right(), juridica->geometry().left()) << "two columns, side by side";
  EXPECT_EQ(fisica->parentWidget(), tipo);

  QTabBar* tabs = TabsOf(presenter.WidgetOf(*w->PC_Dados));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), "E&xtra");
  EXPECT_TRUE(presenter.WidgetOf(*w->TS_Geral)->isVisible());
  EXPECT_FALSE(presenter.WidgetOf(*w->TS_Extra)->isVisible());
  // isVisible() is false when an ancestor is hidden, so the inactive page alone is enough to hide
  // the button on it.
  EXPECT_FALSE(Widget<QPushButton>(*w->B_Extra)->isVisible());

  auto* status = Widget<QStatusBar>(*w->SB_Status);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(PanelTexts(status), (QStringList{"Incluindo", "F_Cliente"}));

  QAction* gravar1 = presenter.ActionOf(*w->Gravar1);
  ASSERT_NE(gravar1, nullptr);
  // Qt menus draw what follows the tab character in the shortcut column. It is plain text and
  // registers no key, which keeps one key press from running the item twice.
  EXPECT_EQ(gravar1->text(), "&Gravar\tCtrl+S") << "the shortcut shows in the menu";
  EXPECT_TRUE(gravar1->shortcut().isEmpty()) << "the model's key dispatch runs shortcuts, not Qt";
  QAction* arquivo = presenter.ActionOf(*w->Arquivo1);
  ASSERT_NE(arquivo, nullptr);
  ASSERT_NE(arquivo->menu(), nullptr);
  EXPECT_EQ(arquivo->menu()->actions().size(), 3);
  EXPECT_TRUE(arquivo->menu()->actions()[1]->isSeparator());
  EXPECT_EQ(bar->actions().size(), 2);
  w->Free();
}

// Each change is checked right after its setter, with no event processing in between. The
// presenter must therefore update the widget before the setter returns; an update queued for the
// event loop would fail here.
TEST_F(QtUiTest, WidgetsFollowModelChanges) {
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  QWidget* top = ShowAndWait(*w);
  ASSERT_NE(top, nullptr);
  QMenuBar* bar = presenter.MenuBarOf(*w);

  w->SetCaption("Alterando cliente");
  EXPECT_EQ(top->windowTitle(), "Alterando cliente");
  w->E_Nome->SetText("José");
  EXPECT_EQ(Widget<QLineEdit>(*w->E_Nome)->text(), "José");
  w->E_Nome->SetReadOnly(true);
  EXPECT_TRUE(Widget<QLineEdit>(*w->E_Nome)->isReadOnly());
  w->E_Codigo->SetBounds(90, 80, 70, 23);
  EXPECT_EQ(presenter.WidgetOf(*w->E_Codigo)->geometry(), QRect(90, 80, 70, 23));
  w->B_Gravar->SetCaption("&Salvar");
  EXPECT_EQ(Widget<QPushButton>(*w->B_Gravar)->text(), "&Salvar");
  w->B_Cancelar->SetEnabled(false);
  EXPECT_FALSE(Widget<QPushButton>(*w->B_Cancelar)->isEnabled());
  // Qt reports a widget as disabled when an ancestor is, so the inner edit follows the group box
  // without any change to its own enabled state.
  w->GB_Datas->SetEnabled(false);
  EXPECT_FALSE(Widget<QLineEdit>(*w->DE_Nascimento->InnerEdit())->isEnabled()) << "a disabled container disables what it holds";
  w->CE_Limite->Properties().SetReadOnly(true);
  EXPECT_TRUE(Widget<QLineEdit>(*w->CE_Limite->InnerEdit())->isReadOnly());
  w->M_Obs->Lines().Add("nova linha");
  EXPECT_EQ(Widget<QPlainTextEdit>(*w->M_Obs)->toPlainText(), "nova linha");
  w->CB_Ativo->SetChecked(true);
  EXPECT_TRUE(Widget<QCheckBox>(*w->CB_Ativo)->isChecked());
  w->RG_Tipo->SetItemIndex(1);
  EXPECT_TRUE(Widget<QRadioButton>(*w->RG_Tipo->Buttons(1))->isChecked());
  EXPECT_FALSE(Widget<QRadioButton>(*w->RG_Tipo->Buttons(0))->isChecked());
  // Items rebuilt: the group's buttons are new controls, and new widgets show them.
  w->RG_Tipo->Items().Add("&Estrangeira");
  // Asserted first because Buttons(2) exists only after the rebuild. Button and widget pointers
  // taken before Items() changed must not be reused, so the test looks them up again through
  // Buttons().
  ASSERT_EQ(w->RG_Tipo->ButtonCount(), 3);
  auto* third = Widget<QRadioButton>(*w->RG_Tipo->Buttons(2));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->text(), "&Estrangeira");
  // Qt keeps a child created under an already visible parent hidden until it is shown explicitly,
  // so late widgets need that extra step.
  EXPECT_TRUE(third->isVisible());
  w->CB_Uf->Items().Add("BA");
  // The list held three items, 0 to 2, so 3 is the one just added. The widget must have the new
  // item before it can select it.
  w->CB_Uf->SetItemIndex(3);
  EXPECT_EQ(Widget<QComboBox>(*w->CB_Uf)->count(), 4);
  EXPECT_EQ(Widget<QComboBox>(*w->CB_Uf)->currentText(), "BA");
  w->SB_Status->SetPanelText(0, "Alterando");
  EXPECT_EQ(PanelTexts(Widget<QStatusBar>(*w->SB_Status)), (QStringList{"Alterando", "F_Cliente"}));

  // Pages: the active page shows; a hidden tab leaves its page active and showing.
  w->PC_Dados->SetActivePage(w->TS_Extra);
  EXPECT_FALSE(presenter.WidgetOf(*w->TS_Geral)->isVisible());
  EXPECT_TRUE(Widget<QPushButton>(*w->B_Extra)->isVisible());
  w->TS_Extra->SetTabVisible(false);
  QTabBar* tabs = TabsOf(presenter.WidgetOf(*w->PC_Dados));
  // QTabBar::count() includes hidden tabs, so a count of 1 means the tab was taken out of the bar.
  // Tab indexes therefore need not equal page indexes: with the first page's tab gone, tab 0 would
  // stand for the second page.
  ASSERT_EQ(tabs->count(), 1);
  EXPECT_EQ(tabs->tabText(0), "&Geral");
  EXPECT_TRUE(Widget<QPushButton>(*w->B_Extra)->isVisible());
  // A QTabBar that loses its current tab selects another one by itself and signals the change.
  // That signal must not be passed on as a person's click, or the active page would become
  // TS_Geral.
  EXPECT_EQ(w->PC_Dados->ActivePage(), w->TS_Extra) << "mirroring never changes the model";

  // An aligned control that hides gives its room to the others.
  int panelTop = presenter.WidgetOf(*w->P_Topo)->y();
  w->TB_Acoes->SetVisible(false);
  EXPECT_FALSE(presenter.WidgetOf(*w->TB_Acoes)->isVisible());
  // The panel moves from 26 to 0, the whole height of the hidden tool bar. Its old position has to
  // be read before the tool bar hides.
  EXPECT_EQ(presenter.WidgetOf(*w->P_Topo)->y(), panelTop - 26);
  w->SetBounds(w->Left(), w->Top(), 600, 420);
  EXPECT_EQ(top->size(), QSize(600, 420 + bar->height()));
  EXPECT_EQ(presenter.WidgetOf(*w->P_Topo)->width(), 600);

  // Menus.
  w->Gravar1->SetEnabled(false);
  EXPECT_FALSE(presenter.ActionOf(*w->Gravar1)->isEnabled());
  w->Gravar1->SetCaption("&Salvar");
  w->Gravar1->SetShortCut("F2");
  // The text is put together again from caption and shortcut whenever either changes, so the new
  // caption survives the change of shortcut and the old Ctrl+S is gone.
  EXPECT_EQ(presenter.ActionOf(*w->Gravar1)->text(), "&Salvar\tF2");
  w->N1->SetVisible(false);
  EXPECT_FALSE(presenter.ActionOf(*w->N1)->isVisible());
  ui::MenuItem* novo = ui::NewItem(w, w->Arquivo1, "Novo1", "&Novo", "Ctrl+N");
  QAction* arquivo = presenter.ActionOf(*w->Arquivo1);
  // The hidden N1 keeps its action in the menu, so the three earlier entries still count and the
  // new one comes fourth, at index 3.
  ASSERT_EQ(arquivo->menu()->actions().size(), 4);
  EXPECT_EQ(arquivo->menu()->actions()[3]->text(), "&Novo\tCtrl+N");
  EXPECT_EQ(presenter.ActionOf(*novo), arquivo->menu()->actions()[3]);

  // Controls made and freed while the window shows.
  auto* extra = new ui::Edit(w);
  extra->SetName("E_Extra");
  extra->SetBounds(8, 240, 100, 21);
  extra->SetText("novo");
  // The edit has an owner but no place in the window until now. Its name, bounds and text were set
  // before that, so the widget must pick them up when it is made.
  extra->SetParent(w->P_Topo);
  auto* extraWidget = Widget<QLineEdit>(*extra);
  ASSERT_NE(extraWidget, nullptr);
  EXPECT_EQ(extraWidget->text(), "novo");
  EXPECT_EQ(extraWidget->parentWidget(), presenter.WidgetOf(*w->P_Topo));
  EXPECT_TRUE(extraWidget->isVisible());
  extra->SetParent(w->GB_Datas);
  // The widget is looked up again after the move instead of reusing extraWidget, so the test holds
  // whether the presenter moves the old widget or builds a new one.
  EXPECT_EQ(Widget<QLineEdit>(*extra)->parentWidget(), presenter.WidgetOf(*w->GB_Datas));
  QPointer<QWidget> gone = presenter.WidgetOf(*extra);
  delete extra;
  // QPointer turns null when its object is destroyed. No deferred deletes are sent here, so the
  // widget must go within the delete itself.
  EXPECT_TRUE(gone.isNull());
  EXPECT_TRUE(errors.empty());
}

TEST_F(QtUiTest, FreedWindowTakesItsWidgetsAlong) {
  rtl::Guarded<TF_Cliente> w = ui::CreateForm<TF_Cliente>(&app, &log);
  ShowAndWait(*w);
  // The widgets are looked up while the model's controls still exist, and held in QPointer because
  // a raw pointer would dangle once they are destroyed.
  QPointer<QWidget> top = presenter.WindowOf(*w);
  QPointer<QWidget> edit = presenter.WidgetOf(*w->E_Nome);
  ui::FreeAndNil(w);
  // An ordinary processEvents() call does not carry out deleteLater() requests, so they are sent
  // by type. The null receiver means those of every object.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(top.isNull());
  EXPECT_TRUE(edit.isNull());
  // A window released by its own button goes once the click is over.
  rtl::Guarded<TF_Cliente> again = ui::CreateForm<TF_Cliente>(&app, &log);
  // The handler runs inside the button's own mouse release, so destroying its widget at once would
  // leave Qt working on a dead object.
  again->B_Gravar->OnClick = [&](rtl::Component*) { again->Release(); };
  ShowAndWait(*again);
  top = presenter.WindowOf(*again);
  QTest::mouseClick(Widget<QPushButton>(*again->B_Gravar), Qt::LeftButton);
  // The model's form is already gone when mouseClick returns and the guard reads false; the
  // widgets may last until the deferred deletes below are sent.
  EXPECT_FALSE(again);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(top.isNull());
}

}  // namespace
}  // namespace uiqttest
