// A person's input reaches the model through its own ways only: clicks through ui::User, keys
// through the model's key dispatch (its shortcuts, key preview and the control's typing), focus
// through the model's focus moves; the widgets then show what the model made of it.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

#include "QtUiTest.h"

namespace uiqttest {
namespace {

using Log = std::vector<std::string>;

TEST_F(QtUiTest, ClicksOnRealWidgetsRunTheModelsHandlers) {
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  QWidget* top = ShowAndWait(*w);
  ASSERT_NE(top, nullptr);
  user.Focus(*w->E_Nome);
  ASSERT_EQ(w->FocusedControl(), w->E_Nome);

  QTest::mouseClick(Widget<QToolButton>(*w->SB_Novo), Qt::LeftButton);
  EXPECT_EQ(log, (Log{"SB_Novo.Click"}));
  EXPECT_EQ(w->FocusedControl(), w->E_Nome) << "a speed button leaves the focus where it is";
  EXPECT_EQ(QApplication::focusWidget(), presenter.WidgetOf(*w->E_Nome));

  log.clear();
  QTest::mouseClick(Widget<QPushButton>(*w->B_Gravar), Qt::LeftButton);
  QTest::mouseClick(Widget<QToolButton>(*w->TB_Incluir), Qt::LeftButton);
  EXPECT_EQ(log, (Log{"B_Gravar.Click", "TB_Incluir.Click"}));
  EXPECT_EQ(w->FocusedControl(), w->B_Gravar) << "a button takes the focus in the model";
  EXPECT_EQ(QApplication::focusWidget(), presenter.WidgetOf(*w->B_Gravar)) << "and the widget focus follows";

  // A disabled button's widget is disabled too: the click reaches nobody.
  log.clear();
  w->B_Gravar->SetEnabled(false);
  QTest::mouseClick(Widget<QPushButton>(*w->B_Gravar), Qt::LeftButton);
  EXPECT_TRUE(log.empty());

  // Check box and radio group: the model decides the state, the widget shows it.
  QTest::mouseClick(Widget<QCheckBox>(*w->CB_Ativo), Qt::LeftButton);
  EXPECT_TRUE(w->CB_Ativo->Checked());
  EXPECT_TRUE(Widget<QCheckBox>(*w->CB_Ativo)->isChecked());
  QTest::mouseClick(Widget<QRadioButton>(*w->RG_Tipo->Buttons(1)), Qt::LeftButton);
  EXPECT_EQ(w->RG_Tipo->ItemIndex(), 1);
  EXPECT_FALSE(Widget<QRadioButton>(*w->RG_Tipo->Buttons(0))->isChecked());
  QTest::mouseClick(Widget<QRadioButton>(*w->RG_Tipo->Buttons(1)), Qt::LeftButton);
  EXPECT_TRUE(Widget<QRadioButton>(*w->RG_Tipo->Buttons(1))->isChecked()) << "clicking the checked one keeps it checked";
  EXPECT_EQ(log, (Log{"CB_Ativo on", "RG_Tipo 1"}));
  log.clear();

  // Menu items: one on the bar itself, clicked where it shows, and one in a sub-menu.
  QMenuBar* bar = presenter.MenuBarOf(*w);
  QAction* ajuda = presenter.ActionOf(*w->Ajuda1);
  ASSERT_TRUE(bar && ajuda);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(ajuda).center());
  presenter.ActionOf(*w->Gravar1)->trigger();
  EXPECT_EQ(log, (Log{"Ajuda1.Click", "Gravar1.Click"}));
  w->Gravar1->SetEnabled(false);
  log.clear();
  presenter.ActionOf(*w->Gravar1)->trigger();
  EXPECT_TRUE(log.empty()) << "a disabled item does not act";

  // A tab: the model's page change (with its OnChanging) decides which page shows.
  bool allow = false;
  w->PC_Dados->OnChanging = [&](rtl::Component*, bool& a) { a = allow; };
  QTabBar* tabs = presenter.WidgetOf(*w->PC_Dados)->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(w->PC_Dados->ActivePage(), w->TS_Geral);
  EXPECT_EQ(tabs->currentIndex(), 0) << "a refused change puts the tab back";
  allow = true;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(w->PC_Dados->ActivePage(), w->TS_Extra);
  EXPECT_TRUE(Widget<QPushButton>(*w->B_Extra)->isVisible());
  EXPECT_FALSE(presenter.WidgetOf(*w->TS_Geral)->isVisible());
  EXPECT_TRUE(errors.empty());
}

TEST_F(QtUiTest, TypingGoesThroughTheModel) {
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  // Key preview sees every key first: it turns letters to upper case, as such windows do.
  w->SetKeyPreview(true);
  w->OnKeyPress = [](rtl::Component*, ui::Char& key) {
    if (key >= 'a' && key <= 'z') key -= 32;
  };
  ShowAndWait(*w);
  auto* nome = Widget<QLineEdit>(*w->E_Nome);
  QTest::mouseClick(nome, Qt::LeftButton);
  EXPECT_EQ(w->FocusedControl(), w->E_Nome);
  QTest::keyClicks(nome, "ana");
  EXPECT_EQ(w->E_Nome->Text(), "ANA");
  EXPECT_EQ(nome->text(), "ANA") << "the widget shows what the model typed";
  EXPECT_EQ(log, (Log{"E_Nome A", "E_Nome AN", "E_Nome ANA"}));
  QTest::keyClick(nome, Qt::Key_Backspace);
  // Characters with no key of their own on the model's keyboard.
  QTest::sendKeyEvent(QTest::Click, nome, Qt::Key_Ccedilla, QString::fromUtf8("ç"), Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Click, nome, Qt::Key_Atilde, QString::fromUtf8("ã"), Qt::NoModifier);
  QTest::keyClicks(nome, "o");
  EXPECT_EQ(w->E_Nome->Text(), "ANçãO");
  QTest::keyClick(nome, Qt::Key_Home);
  QTest::keyClick(nome, Qt::Key_Delete);
  EXPECT_EQ(w->E_Nome->Text(), "NçãO");
  EXPECT_EQ(nome->cursorPosition(), 0);

  // A shortcut typed in an edit runs the menu item and types nothing.
  log.clear();
  QTest::keyClick(nome, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(log, (Log{"Gravar1.Click"}));
  EXPECT_EQ(w->E_Nome->Text(), "NçãO");

  // Enter clicks the default button, Esc the cancel button; Tab moves the focus in tab order.
  log.clear();
  QTest::keyClick(nome, Qt::Key_Return);
  QTest::keyClick(nome, Qt::Key_Escape);
  EXPECT_EQ(log, (Log{"B_Gravar.Click", "B_Cancelar.Click"}));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(w->FocusedControl(), w->FindNextControl(w->E_Nome, true, true));
  EXPECT_EQ(QApplication::focusWidget(), presenter.FocusWidgetOf(*w->FocusedControl()));

  // A read-only edit takes no typing from the keys either.
  w->E_Codigo->SetReadOnly(true);
  auto* codigo = Widget<QLineEdit>(*w->E_Codigo);
  QTest::mouseClick(codigo, Qt::LeftButton);
  QTest::keyClicks(codigo, "12");
  EXPECT_EQ(w->E_Codigo->Text(), "");
  EXPECT_EQ(codigo->text(), "");

  // A memo: Enter is its own, a new line of the model's text.
  auto* obs = Widget<QPlainTextEdit>(*w->M_Obs);
  QTest::mouseClick(obs->viewport(), Qt::LeftButton);
  EXPECT_EQ(w->FocusedControl(), w->M_Obs);
  QTest::keyClicks(obs, "um");
  QTest::keyClick(obs, Qt::Key_Return);
  QTest::keyClicks(obs, "dois");
  EXPECT_EQ(w->M_Obs->Lines().Count(), 2);
  EXPECT_EQ(w->M_Obs->Text(), "UM\r\nDOIS");
  EXPECT_EQ(obs->toPlainText(), "UM\nDOIS");
  EXPECT_EQ(obs->textCursor().position(), 7);

  // A date edit types into its inner edit.
  auto* data = Widget<QLineEdit>(*w->DE_Nascimento->InnerEdit());
  QTest::mouseClick(data, Qt::LeftButton);
  EXPECT_EQ(w->FocusedControl(), w->DE_Nascimento);
  QTest::keyClicks(data, "01/02/2024");
  EXPECT_EQ(w->DE_Nascimento->Text(), "01/02/2024");
  EXPECT_EQ(data->text(), "01/02/2024");

  // A drop-down list chooses by its arrow keys, in the model.
  log.clear();
  user.Focus(*w->CB_Uf);
  QTest::keyClick(Widget<QComboBox>(*w->CB_Uf), Qt::Key_Down);
  EXPECT_EQ(w->CB_Uf->Text(), "RJ");
  EXPECT_EQ(Widget<QComboBox>(*w->CB_Uf)->currentText(), "RJ");
  EXPECT_EQ(log, (Log{"CB_Uf RJ"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(QtUiTest, TheEditingKeysAPersonExpectsWorkInEveryTextWidgetThroughTheModel) {
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  ShowAndWait(*w);
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  struct Case {
    const char* what;
    std::vector<Key> keys;  // from the caret after "Banco do" in "Banco do Brasil"
    const char* text;
    int caret;
  };
  const Case cases[] = {
      {"word left", {{Qt::Key_Left, ctrl}}, "Banco do Brasil", 6},
      {"word right", {{Qt::Key_Right, ctrl}}, "Banco do Brasil", 9},
      {"word delete backwards", {{Qt::Key_Backspace, ctrl}}, "Banco  Brasil", 6},
      {"undo", {{Qt::Key_Backspace, ctrl}, {Qt::Key_Z, ctrl}}, "Banco do Brasil", 8},
      {"redo", {{Qt::Key_Backspace, ctrl}, {Qt::Key_Z, ctrl}, {Qt::Key_Z, ctrlShift}}, "Banco  Brasil", 6},
      {"select a word, cut, paste at the end",
       {{Qt::Key_Left, ctrlShift}, {Qt::Key_X, ctrl}, {Qt::Key_End, Qt::NoModifier}, {Qt::Key_V, ctrl}},
       "Banco  Brasildo", 15},
      {"select to the start, type over it", {{Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_X, Qt::NoModifier}}, "x Brasil", 1},
      {"select all, delete", {{Qt::Key_A, ctrl}, {Qt::Key_Delete, Qt::NoModifier}}, "", 0},
  };
  for (ui::CustomEdit* e : std::vector<ui::CustomEdit*>{w->E_Nome, w->M_Obs}) {
    QWidget* widget = presenter.FocusWidgetOf(*e);
    ASSERT_NE(widget, nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(e->Name() + std::string(": ") + c.what);
      user.Focus(*e);
      e->SetText("Banco do Brasil");
      e->SetSelStart(8);
      for (const Key& k : c.keys) QTest::keyClick(widget, k.key, k.mods);
      EXPECT_EQ(e->Text(), c.text);
      EXPECT_EQ(e->SelStart(), c.caret);
      QString shown = qobject_cast<QLineEdit*>(widget) ? qobject_cast<QLineEdit*>(widget)->text()
                                                        : qobject_cast<QPlainTextEdit*>(widget)->toPlainText();
      EXPECT_EQ(shown.toStdString(), c.text) << "the widget shows the model's text";
      if (auto* le = qobject_cast<QLineEdit*>(widget)) { EXPECT_EQ(le->cursorPosition(), c.caret); }
    }
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(QtUiTest, AnAutoSizedLabelTakesItsTextsSizeInTheModel) {
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  auto* l = new ui::Label(w);
  l->SetName("L_Medida");
  l->SetParent(w);
  l->SetBounds(300, 8, 10, 10);
  l->SetCaption("Razão social do fornecedor");
  ShowAndWait(*w);
  auto* ql = Widget<QLabel>(*l);
  ASSERT_NE(ql, nullptr);
  EXPECT_EQ(l->Width(), ql->fontMetrics().horizontalAdvance(ql->text()));
  EXPECT_EQ(l->Height(), ql->fontMetrics().height());
  EXPECT_EQ(ql->geometry(), QRect(l->Left(), l->Top(), l->Width(), l->Height())) << "the widget sits where the model says";
  int before = l->Width();
  l->SetFontBold(true);
  l->SetCaption("Razão social do fornecedor e mais");
  EXPECT_GT(l->Width(), before);
  EXPECT_EQ(ql->width(), l->Width());
  l->SetAutoSize(false);
  l->SetWidth(40);
  EXPECT_EQ(ql->width(), 40);
}

TEST_F(QtUiTest, AnEditableComboBoxTypesThroughTheModelAndItsKeyFilter) {
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  w->CB_Uf->SetStyle(ui::ComboBoxStyle::DropDown);
  w->CB_Uf->SetItemIndex(-1);
  w->CB_Uf->OnKeyPress = [](rtl::Component*, ui::Char& key) {
    if (key >= '0' && key <= '9') key = 0;  // letters only
  };
  ShowAndWait(*w);
  auto* cb = Widget<QComboBox>(*w->CB_Uf);
  ASSERT_TRUE(cb && cb->lineEdit());
  user.Focus(*w->CB_Uf);
  QTest::keyClicks(cb->lineEdit(), "r1j");
  EXPECT_EQ(w->CB_Uf->Text(), "rj");
  EXPECT_EQ(cb->currentText(), "rj") << "the refused digit reaches neither the model nor the widget";
  QTest::keyClick(cb->lineEdit(), Qt::Key_Left);
  QTest::keyClicks(cb->lineEdit(), "x");
  EXPECT_EQ(w->CB_Uf->Text(), "rxj");
  EXPECT_EQ(cb->lineEdit()->cursorPosition(), 2);
  EXPECT_EQ(log, (Log{"CB_Uf r", "CB_Uf rj", "CB_Uf rxj"}));

  // A memo's Up and Down move the model's caret between lines.
  auto* obs = Widget<QPlainTextEdit>(*w->M_Obs);
  user.Type(*w->M_Obs, "um\r\ndois");
  w->M_Obs->SetSelStart(7);
  QTest::keyClick(obs, Qt::Key_Up);
  EXPECT_EQ(w->M_Obs->SelStart(), 2);
  EXPECT_EQ(obs->textCursor().position(), 2);
  EXPECT_TRUE(errors.empty());
}

TEST_F(QtUiTest, RefusedFocusMoveTakesTheWidgetFocusBack) {
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  // The code is required: leaving it empty is refused (the silent abort of the original).
  w->E_Codigo->OnExit = [w](rtl::Component*) {
    w->Note("exit E_Codigo");
    if (w->E_Codigo->Text().empty()) throw rtl::EAbort();
  };
  w->E_Nome->OnEnter = [w](rtl::Component*) { w->Note("enter E_Nome"); };
  ShowAndWait(*w);
  auto* codigo = Widget<QLineEdit>(*w->E_Codigo);
  auto* nome = Widget<QLineEdit>(*w->E_Nome);
  QTest::mouseClick(codigo, Qt::LeftButton);
  ASSERT_EQ(w->FocusedControl(), w->E_Codigo);
  ASSERT_EQ(QApplication::focusWidget(), codigo);

  QTest::mouseClick(nome, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(w->FocusedControl(), w->E_Codigo);
  EXPECT_EQ(QApplication::focusWidget(), codigo) << "the widget focus goes back to the control that kept it";
  QTest::keyClick(codigo, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), codigo);
  EXPECT_EQ(log, (Log{"exit E_Codigo", "exit E_Codigo"})) << "each refused move runs the exit step once";

  // A click on a button is refused with the move: the button's handler does not run.
  log.clear();
  QTest::mouseClick(Widget<QPushButton>(*w->B_Gravar), Qt::LeftButton);
  EXPECT_EQ(log, (Log{"exit E_Codigo"}));
  EXPECT_EQ(QApplication::focusWidget(), codigo);

  log.clear();
  QTest::keyClicks(codigo, "7");
  QTest::mouseClick(nome, Qt::LeftButton);
  EXPECT_EQ(log, (Log{"exit E_Codigo", "enter E_Nome"}));
  EXPECT_EQ(w->FocusedControl(), w->E_Nome);
  EXPECT_EQ(QApplication::focusWidget(), nome);
  EXPECT_TRUE(errors.empty()) << "the silent abort reaches nobody";
}

TEST_F(QtUiTest, NoExceptionUnwindsThroughQt) {
  auto* w = ui::CreateForm<TF_Cliente>(&app, &log);
  w->B_Gravar->OnClick = [](rtl::Component*) { throw rtl::Exception("Cliente sem CPF"); };
  w->E_Nome->OnKeyPress = [](rtl::Component*, ui::Char&) { throw std::runtime_error("falha no filtro"); };
  ShowAndWait(*w);
  QTest::mouseClick(Widget<QPushButton>(*w->B_Gravar), Qt::LeftButton);
  QTest::mouseClick(Widget<QLineEdit>(*w->E_Nome), Qt::LeftButton);
  QTest::keyClicks(Widget<QLineEdit>(*w->E_Nome), "x");
  EXPECT_EQ(errors, (Log{"Cliente sem CPF", "falha no filtro"}));
  EXPECT_EQ(w->E_Nome->Text(), "");
}

}  // namespace
}  // namespace uiqttest
