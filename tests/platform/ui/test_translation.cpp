// The translation dispatcher switching every open translated window.

#include "UiTest.h"

namespace uitest {

// A window whose stored form carries a translator, as the record windows' base does.
class TF_Traduzida : public TF_Amostra {
 public:
  TF_Traduzida(rtl::Component* owner, ui::LangDispatcher* dispatcher) : TF_Amostra(owner) {
    SetName("F_Traduzida");
    // Owned by the window and therefore freed with it; the dispatcher comes from outside and is
    // only referred to.
    Lang = new ui::Translator(this);
    Lang->SetName("siLang_F_Traduzida");
    Lang->SetDispatcher(dispatcher);  // before the texts exist: they follow when the window is created
    // Texts are tied to a component by its name and stand in the order of the languages, 1 to 3,
    // so the position in the list is the language's number.
    Lang->AddCaption("B_Grava", {"&Novo", "&Nuevo", "&New"});
    Lang->AddHint("B_Grava", {"Gravar e inserir um registro", "", "Save and insert a record"});
    Lang->AddCaption("Sair1", {"&Sair", "&Salir", "E&xit"});
    Lang->AddCaption("", {"Amostra", "Muestra", "Sample"});
    Lang->AddProperty("Ausente", "Caption", {"a", "b", "c"});  // a component the window lacks
    Lang->AddString("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    Lang->AddDialogCaption("Yes", {"&Sim", "&Si", "&Yes"});
    Lang->AddDialogCaption("Confirm", {"Confirmação", "", "Confirm"});
  }
  ui::Translator* Lang;
};

namespace {

class Translation : public UiTest {
 protected:
  Translation() {
    // Owned by the application rather than by a window, so it outlasts the windows a test frees.
    dispatcher = new ui::LangDispatcher(&app);
    dispatcher->SetName("siLangDispatcher_Main");
  }
  ui::LangDispatcher* dispatcher;
};

TEST_F(Translation, SwitchingTheLanguageReappliesEveryOpenWindow) {
  auto* a = ui::CreateForm<TF_Traduzida>(&app, dispatcher);
  // The second window belongs to the first, not to the application, and is never shown. It must
  // follow the language all the same, as it is reached through its translator and not through the
  // screen.
  auto* b = ui::CreateForm<TF_Traduzida>(a, dispatcher);
  a->Show();
  struct Case {
    int language;
    const char* caption;
    const char* hint;
    const char* menu;
    const char* window;
    const char* text;
    const char* yes;
    const char* confirm;
  };
  // The order 2, 3, 1 makes each row a real change and ends with the return to the first language,
  // so texts replaced earlier must be found again.
  const Case cases[] = {
      {2, "&Nuevo", "Gravar e inserir um registro", "&Salir", "Muestra", "Desea borrar el registro?", "&Si", "Confirmação"},
      {3, "&New", "Save and insert a record", "E&xit", "Sample", "Do you delete record?", "&Yes", "Confirm"},
      {1, "&Novo", "Gravar e inserir um registro", "&Sair", "Amostra", "Deseja excluir registro?", "&Sim", "Confirmação"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    dispatcher->SetActiveLanguage(c.language);
    for (TF_Traduzida* w : {a, b}) {
      EXPECT_EQ(w->B_Grava->Caption(), c.caption);
      EXPECT_EQ(w->B_Grava->Hint(), c.hint) << "an empty text falls back to the first language";
      EXPECT_EQ(w->Sair1->Caption(), c.menu);
      EXPECT_EQ(w->Caption(), c.window);
      EXPECT_EQ(w->Lang->GetString("IDS_0"), c.text);
    }
    // The expected message and its answer must be registered before MessageDlg, which asks for
    // them. Text, button and title are looked up at the time of the call, so they follow the
    // switch just made.
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, c.text, ui::mrYes);
    ui::MessageDlg(a->Lang->GetString("IDS_0"), ui::MsgDlgType::Confirmation, ui::mbYesNo);
    EXPECT_EQ(presenter.Messages().back().ButtonCaptions[0], c.yes);
    EXPECT_EQ(presenter.Messages().back().Title, c.confirm);
  }
}

TEST_F(Translation, AWindowCreatedLaterTakesTheActiveLanguage) {
  // No window exists yet, so the dispatcher has to remember the language and hand it to a
  // translator that joins later.
  dispatcher->SetActiveLanguage(3);
  auto* w = ui::CreateForm<TF_Traduzida>(&app, dispatcher);
  EXPECT_EQ(w->B_Grava->Caption(), "&New");
  EXPECT_EQ(w->Lang->Language(), 3);
}

TEST_F(Translation, AFreedWindowLeavesTheDispatcherAndUnknownLanguagesMeanTheFirst) {
  auto* w = ui::CreateForm<TF_Traduzida>(&app, dispatcher);
  EXPECT_EQ(dispatcher->TranslatorCount(), 1);
  w->Free();
  // The translator must sign off when its window is freed; otherwise the next switch would reach
  // into a destroyed window.
  EXPECT_EQ(dispatcher->TranslatorCount(), 0);
  dispatcher->SetActiveLanguage(2);  // nothing left to translate
  // The valid numbers are 1 to 3. The language is 2 before the loop, so the first bad number must
  // really change it to 1, and the others must keep it there.
  for (int bad : {0, 4, -1}) {
    dispatcher->SetActiveLanguage(bad);
    EXPECT_EQ(dispatcher->ActiveLanguage(), 1) << bad;
  }
  EXPECT_EQ(ui::LangDispatcher::LangName(2), "Spanish");
}

}  // namespace
}  // namespace uitest
