// Docking in the model: a window's aligned controls get their places from the window layer itself,
// so a test (or a script) reads where a control is and how big, with no toolkit at all.

#include "UiTest.h"

namespace uitest {
namespace {

// One window docks controls along its edges and fills what is left, and the test compares the
// places read from the model after each change. TF_Docas builds the controls, most of them through
// Docked; Of copies a control's four numbers into a Bounds, which compares by value and prints
// itself when a check fails. The steps share one window and run in order, so each starts from the
// state the previous one left.
struct Bounds {
  int left, top, width, height;
  bool operator==(const Bounds&) const = default;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside Bounds; without
// it a failed check prints raw bytes.
std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << "(" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << ")";
}

Bounds Of(const ui::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

class TF_Docas : public ui::Form {
 public:
  explicit TF_Docas(rtl::Component* owner) : Form(owner) {
    SetName("F_Docas");
    SetBounds(0, 0, 400, 300);
    P_Botoes = Docked(new ui::Panel(this), "P_Botoes", ui::Align::Bottom, 0, 0, 0, 30);
    P_Titulo = Docked(new ui::Panel(this), "P_Titulo", ui::Align::Top, 0, 0, 0, 40);
    P_Filtro = Docked(new ui::Panel(this), "P_Filtro", ui::Align::Top, 0, 50, 0, 25);
    P_Lado = Docked(new ui::Panel(this), "P_Lado", ui::Align::Left, 0, 0, 120, 0);
    G_Dados = Docked(new ui::GroupBox(this), "G_Dados", ui::Align::Client, 0, 0, 0, 0);
    M_Obs = Docked(new ui::Memo(this), "M_Obs", ui::Align::Client, 0, 0, 0, 0, G_Dados);
    E_Livre = new ui::Edit(this);
    E_Livre->SetName("E_Livre");
    E_Livre->SetParent(P_Lado);
    E_Livre->SetBounds(8, 8, 100, 21);
    Paginas = Docked(new ui::PageControl(this), "Paginas", ui::Align::Client, 0, 0, 0, 0, P_Lado);
    Paginas->SetAlign(ui::Align::Bottom);
    // Set after the change to Bottom, because a control docked as Client takes its height from its
    // container.
    Paginas->SetHeight(100);
    Aba = Paginas->AddPage("Aba", "Geral");
    L_Aba = Docked(new ui::Panel(this), "L_Aba", ui::Align::Client, 0, 0, 0, 0, Aba);
  }
  // Aligning comes last, once parent and bounds are set: at an edge, docking keeps just the
  // thickness from those bounds, such as the 30 of P_Botoes. Without a parent argument the control
  // goes on the window itself.
  template <class C>
  C* Docked(C* c, const std::string& name, ui::Align a, int l, int t, int w, int h, ui::WinControl* parent = nullptr) {
    c->SetName(name);
    c->SetParent(parent ? parent : this);
    c->SetBounds(l, t, w, h);
    c->SetAlign(a);
    return c;
  }
  ui::Panel *P_Botoes, *P_Filtro, *P_Titulo, *P_Lado, *L_Aba;
  ui::GroupBox* G_Dados;
  ui::Memo* M_Obs;
  ui::Edit* E_Livre;
  ui::PageControl* Paginas;
  ui::TabSheet* Aba;
};

class Align : public UiTest {};

TEST_F(Align, DockedControlsTakeTheirPlacesInTheModelAndFollowTheWindowsSize) {
  auto* f = ui::CreateForm<TF_Docas>(&app);
  struct Case {
    const char* step;
    std::function<void()> act;
    std::vector<std::pair<ui::Control*, Bounds>> expected;
  };
  // The numbers follow from what the bars leave over: first 300 - 40 - 25 - 30 = 205 for the
  // height of P_Lado and G_Dados, and 305 once the window is 400 high. Hiding P_Filtro gives back
  // its 25, so 330.
  const Case cases[] = {
      {"as declared",
       [] {},
       {{f->P_Titulo, {0, 0, 400, 40}},
        {f->P_Filtro, {0, 40, 400, 25}},
        {f->P_Botoes, {0, 270, 400, 30}},
        {f->P_Lado, {0, 65, 120, 205}},
        {f->G_Dados, {120, 65, 280, 205}},
        // inside the group box's frame, under its caption; inside the panel's bevel
        {f->M_Obs, {2, 15, 276, 188}},
        {f->Paginas, {1, 104, 118, 100}},
        {f->E_Livre, {8, 8, 100, 21}},  // not docked: where the code put it
        // the page under its tab, its panel filling it
        {f->Aba, {2, 24, 114, 74}},
        {f->L_Aba, {0, 0, 114, 74}}}},
      {"the window grows",
       [&] { f->SetBounds(0, 0, 600, 400); },
       {{f->P_Titulo, {0, 0, 600, 40}},
        {f->P_Botoes, {0, 370, 600, 30}},
        {f->P_Lado, {0, 65, 120, 305}},
        {f->G_Dados, {120, 65, 480, 305}},
        {f->M_Obs, {2, 15, 476, 288}}}},
      {"a docked control is hidden",
       [&] { f->P_Filtro->Hide(); },
       {{f->P_Lado, {0, 40, 120, 330}}, {f->G_Dados, {120, 40, 480, 330}}}},
      {"a docked control's height changes, its width stays the window's",
       [&] { f->P_Titulo->SetBounds(5, 5, 50, 60); },
       {{f->P_Titulo, {0, 0, 600, 60}}, {f->P_Lado, {0, 60, 120, 310}}}},
      {"one is docked elsewhere",
       [&] { f->P_Lado->SetAlign(ui::Align::Right); },
       {{f->P_Lado, {480, 60, 120, 310}}, {f->G_Dados, {0, 60, 480, 310}}}},
      {"one leaves its container",
       [&] { f->P_Botoes->SetParent(nullptr); },
       {{f->P_Lado, {480, 60, 120, 340}}, {f->G_Dados, {0, 60, 480, 340}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Nothing asks for a layout: places must be current as soon as the change returns.
    c.act();
    for (const auto& [control, bounds] : c.expected) EXPECT_EQ(Of(*control), bounds) << control->Name();
  }
}

}  // namespace
}  // namespace uitest
