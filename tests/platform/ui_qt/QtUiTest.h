/*
 * Gives a test an application whose windows are real Qt widgets, so that it can act on a widget
 * and check the model, or the other way round. QtUiTest joins the presenter to the application and
 * collects the exceptions that reach it. A test creates a TF_Cliente owned by the application,
 * passes it the fixture's log, shows it and then asks for the widget of a control. Input on that
 * widget comes back as a handler call on the form, and the handlers, except the one that closes
 * the window, add a line to the log for the test to compare.
 */
#pragma once
// Shared set-up of the Qt presenter's tests: an application object shown by the Qt presenter,
// a window with a dozen kinds of controls and a menu, and helpers to find the widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/User.h"
#include "platform/ui/qt/QtPresenter.h"
#include "tests/support/QtShow.h"

namespace uiqttest {

// Each test gets a fresh application, presenter and pair of logs, but the QApplication underneath
// is not created here and has to exist already.
class QtUiTest : public ::testing::Test {
 protected:
  QtUiTest() {
    // The presenter is set before a test can create a form. The handler keeps only the message, so
    // an exception in an event does not stop the test; a test has to look at errors itself, or
    // clear OnException to see the application's own error dialog.
    app.SetPresenter(&presenter);
    app.OnException = [this](rtl::Component*, const rtl::Exception& e) { errors.push_back(e.Message()); };
  }
  // The body of a destructor runs before the members are destroyed, so events still queued are
  // delivered while the application, its windows and the presenter all exist.
  ~QtUiTest() override { QApplication::processEvents(); }

  // Gives the control's widget as the Qt class the test expects. The result is null when the
  // widget is of another class, so a wrong W shows up as a null pointer and not as a bad cast.
  template <class W>
  W* Widget(const ui::Control& c) {
    return qobject_cast<W*>(presenter.WidgetOf(c));
  }
  QWidget* ShowAndWait(ui::Form& f) { return testsupport::ShowAndWait(presenter, f); }

  // Members are destroyed in reverse order, so both lists outlive the application. A handler that
  // runs while the windows are being freed can still write to them.
  std::vector<std::string> log;     // what the handlers saw, in order
  std::vector<std::string> errors;  // what reached the application's exception handler
  // Declared before the application: the application frees the windows the presenter shows.
  ui::qt::QtPresenter presenter;
  ui::Application app;
  ui::User user;
};

// A window built the way every window of the system is: components as members, its stored form in
// the constructor, handlers bound by name.
class TF_Cliente : public ui::Form {
 public:
  // The log is borrowed and may be null; when given, it has to outlive the form, since the
  // handlers write to it through this pointer.
  TF_Cliente(rtl::Component* owner, std::vector<std::string>* log) : Form(owner), log_(log) { BuildForm(); }
  std::string ClassName() const override { return "TF_Cliente"; }

  ui::MainMenu* MainMenu1;
  ui::MenuItem *Arquivo1, *Gravar1, *N1, *Sair1, *Ajuda1;
  ui::Panel* P_Topo;
  ui::Label* L_Titulo;
  ui::SpeedButton* SB_Novo;
  ui::Label* L_Codigo;
  ui::Edit* E_Codigo;
  ui::Edit* E_Nome;
  ui::MaskEdit* ME_Cep;
  ui::Memo* M_Obs;
  ui::CheckBox* CB_Ativo;
  ui::RadioGroup* RG_Tipo;
  ui::ComboBox* CB_Uf;
  ui::GroupBox* GB_Datas;
  ui::DateEdit* DE_Nascimento;
  ui::CalcEdit* CE_Limite;
  ui::PageControl* PC_Dados;
  ui::TabSheet *TS_Geral, *TS_Extra;
  ui::Button* B_Extra;
  ui::Bevel* Bevel1;
  ui::ToolBar* TB_Acoes;
  ui::ToolButton *TB_Incluir, *TB_Sep, *TB_Excluir;
  ui::StatusBar* SB_Status;
  ui::Button* B_Gravar;
  ui::Button* B_Cancelar;

  // Does nothing without a log. It is public so that handlers a test binds later can write to the
  // same log, in order with the form's own.
  void Note(const std::string& s) {
    if (log_) log_->push_back(s);
  }

 private:
  // Creates a control that the form owns but that sits in the given parent. The two differ for
  // nested controls: DE_Nascimento is owned by the form and lives in GB_Datas, and its position 8,
  // 24 is counted inside that box, not from the window's corner.
  template <class T>
  T* Make(const std::string& name, ui::WinControl* parent, int l, int t, int w, int h) {
    auto* c = new T(this);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
  }
  // Parents are built before their children, because Make needs the parent's pointer, and the
  // handlers are bound at the very end. Events that the setters may raise while the window is
  // being built therefore find no handler and leave the log empty.
  void BuildForm() {
    SetName("F_Cliente");
    SetCaption("Cadastro de Clientes");
    SetBounds(40, 30, 520, 400);
    SetBorderStyle(ui::BorderStyle::Single);
    MainMenu1 = new ui::MainMenu(this);
    MainMenu1->SetName("MainMenu1");
    Arquivo1 = ui::NewItem(this, MainMenu1->Items(), "Arquivo1", "&Arquivo");
    // The second argument is the item to hang the new one under: Gravar1, the line and Sair1 go
    // into the Arquivo1 menu, while Arquivo1 and Ajuda1 hang from the root of the main menu.
    Gravar1 = ui::NewItem(this, Arquivo1, "Gravar1", "&Gravar", "Ctrl+S");
    N1 = ui::NewLine(this, Arquivo1, "N1");
    Sair1 = ui::NewItem(this, Arquivo1, "Sair1", "&Sair", "Alt+F4");
    Ajuda1 = ui::NewItem(this, MainMenu1->Items(), "Ajuda1", "A&juda");
    SetMenu(MainMenu1);

    TB_Acoes = Make<ui::ToolBar>("TB_Acoes", this, 0, 0, 520, 26);
    // Tool buttons do not go through Make: they get a width but no position, and the order of the
    // Append calls is their order on the bar, here Incluir, divider, Excluir.
    TB_Incluir = new ui::ToolButton(this);
    TB_Incluir->SetName("TB_Incluir");
    TB_Incluir->SetCaption("Incluir");
    TB_Incluir->SetWidth(60);
    TB_Acoes->Append(TB_Incluir);
    TB_Sep = new ui::ToolButton(this);
    TB_Sep->SetName("TB_Sep");
    TB_Sep->SetStyle(ui::ToolButtonStyle::Divider);
    TB_Sep->SetWidth(8);
    TB_Acoes->Append(TB_Sep);
    TB_Excluir = new ui::ToolButton(this);
    TB_Excluir->SetName("TB_Excluir");
    TB_Excluir->SetCaption("Excluir");
    TB_Excluir->SetWidth(60);
    TB_Acoes->Append(TB_Excluir);

    P_Topo = Make<ui::Panel>("P_Topo", this, 0, 26, 520, 40);
    P_Topo->SetAlign(ui::Align::Top);
    P_Topo->SetCaption("");
    P_Topo->SetColor(ui::clNavy);
    L_Titulo = Make<ui::Label>("L_Titulo", P_Topo, 8, 12, 200, 16);
    L_Titulo->SetCaption("Cadastro de clientes");
    L_Titulo->SetFontColor(ui::clWhite);
    L_Titulo->SetFontBold(true);
    SB_Novo = Make<ui::SpeedButton>("SB_Novo", P_Topo, 440, 8, 70, 24);
    SB_Novo->SetCaption("&Novo");

    L_Codigo = Make<ui::Label>("L_Codigo", this, 8, 80, 60, 16);
    L_Codigo->SetCaption("&Código");
    E_Codigo = Make<ui::Edit>("E_Codigo", this, 80, 76, 80, 21);
    E_Nome = Make<ui::Edit>("E_Nome", this, 170, 76, 250, 21);
    ME_Cep = Make<ui::MaskEdit>("ME_Cep", this, 430, 76, 80, 21);
    ME_Cep->SetEditMask("99999-999;0;_");
    M_Obs = Make<ui::Memo>("M_Obs", this, 8, 104, 250, 60);
    CB_Ativo = Make<ui::CheckBox>("CB_Ativo", this, 270, 104, 100, 17);
    CB_Ativo->SetCaption("&Ativo");
    CB_Uf = Make<ui::ComboBox>("CB_Uf", this, 380, 104, 60, 21);
    CB_Uf->SetStyle(ui::ComboBoxStyle::DropDownList);
    for (const char* uf : {"SP", "RJ", "MG"}) CB_Uf->Items().Add(uf);
    // Indexes count from 0, so the window starts with "SP". It is set after the items are added,
    // since the index refers to them.
    CB_Uf->SetItemIndex(0);
    RG_Tipo = Make<ui::RadioGroup>("RG_Tipo", this, 270, 128, 240, 40);
    RG_Tipo->SetCaption("Pessoa");
    RG_Tipo->SetColumns(2);
    RG_Tipo->Items().Add("&Física");
    RG_Tipo->Items().Add("&Jurídica");
    // Starts on "&Física". Choosing the second item makes the handler below log "RG_Tipo 1".
    RG_Tipo->SetItemIndex(0);

    GB_Datas = Make<ui::GroupBox>("GB_Datas", this, 8, 170, 250, 60);
    GB_Datas->SetCaption("Crédito");
    DE_Nascimento = Make<ui::DateEdit>("DE_Nascimento", GB_Datas, 8, 24, 110, 21);
    CE_Limite = Make<ui::CalcEdit>("CE_Limite", GB_Datas, 128, 24, 110, 21);

    PC_Dados = Make<ui::PageControl>("PC_Dados", this, 270, 170, 240, 110);
    TS_Geral = PC_Dados->AddPage("TS_Geral", "&Geral");
    TS_Extra = PC_Dados->AddPage("TS_Extra", "E&xtra");
    // The button sits on the second page, so a test can reach a control whose visibility depends
    // on the page in front.
    B_Extra = Make<ui::Button>("B_Extra", TS_Extra, 8, 8, 90, 25);
    B_Extra->SetCaption("Na página");

    Bevel1 = Make<ui::Bevel>("Bevel1", this, 8, 290, 500, 2);
    Bevel1->SetShape(ui::BevelShape::TopLine);

    B_Gravar = Make<ui::Button>("B_Gravar", this, 330, 300, 85, 25);
    B_Gravar->SetCaption("&Gravar");
    B_Gravar->SetDefault(true);
    B_Cancelar = Make<ui::Button>("B_Cancelar", this, 425, 300, 85, 25);
    B_Cancelar->SetCaption("Cancelar");
    B_Cancelar->SetCancel(true);

    SB_Status = Make<ui::StatusBar>("SB_Status", this, 0, 0, 520, 20);
    SB_Status->AddPanel({"Incluindo", 100});
    SB_Status->AddPanel({"F_Cliente", 200});

    Gravar1->OnClick = [this](rtl::Component*) { Note("Gravar1.Click"); };
    // The one handler here that logs nothing: its effect is the closing of the window.
    Sair1->OnClick = [this](rtl::Component*) { Close(); };
    Ajuda1->OnClick = [this](rtl::Component*) { Note("Ajuda1.Click"); };
    SB_Novo->OnClick = [this](rtl::Component*) { Note("SB_Novo.Click"); };
    TB_Incluir->OnClick = [this](rtl::Component*) { Note("TB_Incluir.Click"); };
    B_Gravar->OnClick = [this](rtl::Component*) { Note("B_Gravar.Click"); };
    B_Cancelar->OnClick = [this](rtl::Component*) { Note("B_Cancelar.Click"); };
    // The handler reads the state when it is called, so the line in the log tells the state after
    // the click, such as "CB_Ativo on".
    CB_Ativo->OnClick = [this](rtl::Component*) { Note(std::string("CB_Ativo ") + (CB_Ativo->Checked() ? "on" : "off")); };
    RG_Tipo->OnClick = [this](rtl::Component*) { Note("RG_Tipo " + std::to_string(RG_Tipo->ItemIndex())); };
    CB_Uf->OnChange = [this](rtl::Component*) { Note("CB_Uf " + CB_Uf->Text()); };
    E_Nome->OnChange = [this](rtl::Component*) { Note("E_Nome " + E_Nome->Text()); };
  }
  std::vector<std::string>* log_;
};

}  // namespace uiqttest
