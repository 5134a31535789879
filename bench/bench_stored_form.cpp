// A window of 200 components created from its stored form, against building the same components
// with the same properties and handler in C++ statements. The file is parsed once per module (the
// first creation); BM_StoredFormParse shows that cost alone.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/forms/FormTree.h"
#include "platform/ui/forms/StoredForm.h"

namespace {

// Builds one and the same window in two ways and times each: BuildInCpp makes it with direct
// calls, while BuildStored hands the text from FormText to LoadStoredForm with a table that ties
// names to members. The text, its wrapper and the tables are function statics, made on first use
// and shared by later passes. Both descriptions are kept in step by hand, so a change to a
// control, property or name belongs in BuildInCpp and FormText alike. Window benchmarks create and
// free one window per pass under an App that outlives the loop.
constexpr int kPanels = 20;  // each with 9 controls: 20 + 180 = 200 components

class TF_Bench : public ui::Form {
 public:
  explicit TF_Bench(rtl::Component* owner) : Form(owner) {}
  // The same class name that FormText writes for the root object.
  std::string ClassName() const override { return "TF_Bench"; }
  int clicks = 0;
  // Every panel's button gets this handler, through a member pointer in BuildInCpp and by name in
  // the stored form. No benchmark clicks, so only the cost of connecting it is measured.
  void BotaoClick(rtl::Component*) { ++clicks; }
  // Typed members as a real window's unit holds them: each panel and its button.
  ui::Panel* Panel0 = nullptr;
  // The name is what Nome("B", 0, 8) returns: panel 0, position 8, the last of its nine controls.
  // BuildInCpp alone leaves these members null.
  ui::Button* B0_8 = nullptr;
  ui::Panel* Panel1 = nullptr;
  ui::Button* B1_8 = nullptr;
  ui::Panel* Panel2 = nullptr;
  ui::Button* B2_8 = nullptr;
  ui::Panel* Panel3 = nullptr;
  ui::Button* B3_8 = nullptr;
  ui::Panel* Panel4 = nullptr;
  ui::Button* B4_8 = nullptr;
  ui::Panel* Panel5 = nullptr;
  ui::Button* B5_8 = nullptr;
  ui::Panel* Panel6 = nullptr;
  ui::Button* B6_8 = nullptr;
  ui::Panel* Panel7 = nullptr;
  ui::Button* B7_8 = nullptr;
  ui::Panel* Panel8 = nullptr;
  ui::Button* B8_8 = nullptr;
  ui::Panel* Panel9 = nullptr;
  ui::Button* B9_8 = nullptr;
  ui::Panel* Panel10 = nullptr;
  ui::Button* B10_8 = nullptr;
  ui::Panel* Panel11 = nullptr;
  ui::Button* B11_8 = nullptr;
  ui::Panel* Panel12 = nullptr;
  ui::Button* B12_8 = nullptr;
  ui::Panel* Panel13 = nullptr;
  ui::Button* B13_8 = nullptr;
  ui::Panel* Panel14 = nullptr;
  ui::Button* B14_8 = nullptr;
  ui::Panel* Panel15 = nullptr;
  ui::Button* B15_8 = nullptr;
  ui::Panel* Panel16 = nullptr;
  ui::Button* B16_8 = nullptr;
  ui::Panel* Panel17 = nullptr;
  ui::Button* B17_8 = nullptr;
  ui::Panel* Panel18 = nullptr;
  ui::Button* B18_8 = nullptr;
  ui::Panel* Panel19 = nullptr;
  ui::Button* B19_8 = nullptr;
};

// Gives both builders the same control names: kind "B", panel 3 and position 8 make "B3_8".
std::string Nome(const char* kind, int p, int i) { return kind + std::to_string(p) + "_" + std::to_string(i); }

// The form owns every panel and control, and the panel is only the parent of its controls. The
// form's component list is therefore flat and in creation order, which BuildInCppWithMembers
// relies on.
ui::Form* BuildInCpp(rtl::Component* owner) {
  auto* f = new TF_Bench(owner);
  f->SetName("F_Bench");
  f->SetCaption("Bench");
  f->SetClientWidth(800);
  f->SetClientHeight(600);
  for (int p = 0; p < kPanels; ++p) {
    auto* panel = new ui::Panel(f);
    panel->SetName("Panel" + std::to_string(p));
    panel->SetParent(f);
    panel->SetAlign(ui::Align::Top);
    panel->SetHeight(28);
    // The position i sets the name, the hint and the column. Columns are 80 apart and 76 wide,
    // leaving a gap of 4; the last, i = 8, spans 640 to 716 and fits the client width of 800.
    auto place = [&](ui::Control* c, const char* kind, int i) {
      c->SetName(Nome(kind, p, i));
      c->SetParent(panel);
      c->SetBounds(i * 80, 4, 76, 21);
      c->SetHint("Campo " + std::to_string(i));
    };
    auto* l = new ui::Label(f);
    place(l, "L", 0);
    l->SetCaption("Rótulo");
    for (int i = 1; i <= 3; ++i) place(new ui::Edit(f), "E", i);
    auto* c = new ui::CheckBox(f);
    place(c, "C", 4);
    c->SetCaption("Marca");
    auto* combo = new ui::ComboBox(f);
    place(combo, "K", 5);
    combo->SetStyle(ui::ComboBoxStyle::DropDownList);
    // The line break separates two items, matching the two quoted strings in FormText.
    combo->Items().SetText("Um\r\nDois");
    auto* m = new ui::Memo(f);
    place(m, "M", 6);
    m->SetReadOnly(true);
    auto* r = new ui::RadioButton(f);
    place(r, "R", 7);
    r->SetCaption("Opção");
    auto* b = new ui::Button(f);
    place(b, "B", 8);
    b->SetCaption("&OK");
    b->OnClick = ui::Method(f, &TF_Bench::BotaoClick);
  }
  return f;
}

// Writes the controls in the order BuildInCpp creates them, with the panels nested in the form and
// the controls nested in their panel.
std::string FormText() {
  std::string s = "object F_Bench: TF_Bench\n  Caption = 'Bench'; ClientWidth = 800; ClientHeight = 600\n";
  for (int p = 0; p < kPanels; ++p) {
    s += "  object Panel" + std::to_string(p) + ": TPanel\n    Align = alTop; Height = 28\n";
    // extra follows the hint directly, so it must start with a semicolon or be empty, as for the
    // edits. Panel 0's button becomes "object B0_8: TButton Bounds = 640, 4, 76, 21; Hint = 'Campo
    // 8'; Caption = '&OK'; OnClick = BotaoClick end".
    auto obj = [&](const char* kind, const char* cls, int i, const std::string& extra) {
      s += "    object " + Nome(kind, p, i) + ": " + cls + " Bounds = " + std::to_string(i * 80) +
           ", 4, 76, 21; Hint = 'Campo " + std::to_string(i) + "'" + extra + " end\n";
    };
    obj("L", "TLabel", 0, "; Caption = 'Rótulo'");
    for (int i = 1; i <= 3; ++i) obj("E", "TEdit", i, "");
    obj("C", "TCheckBox", 4, "; Caption = 'Marca'");
    obj("K", "TComboBox", 5, "; Style = csDropDownList; Items = ('Um' 'Dois')");
    obj("M", "TMemo", 6, "; ReadOnly = True");
    obj("R", "TRadioButton", 7, "; Caption = 'Opção'");
    obj("B", "TButton", 8, "; Caption = '&OK'; OnClick = BotaoClick");
    s += "  end\n";
  }
  // This last end closes F_Bench; each panel has already written its own.
  return s + "end\n";
}

const std::string& Text() {
  static const std::string t = FormText();
  return t;
}
const ui::StoredFormText& Stored() {
  // The pointer goes into the static string held by Text, which is never modified, so it stays
  // valid for later loads.
  static const ui::StoredFormText f{"bench/F_Bench.form", Text().c_str()};
  return f;
}
const ui::Bindings& Ligacoes() {
  // The key must be spelled as in the OnClick entries of FormText, because the text knows the
  // handler only by name.
  static const ui::Bindings b = ui::MakeBindings<TF_Bench>(nullptr, {{"BotaoClick", &TF_Bench::BotaoClick}});
  return b;
}
// The same handler and the 40 typed members.
const ui::Bindings& LigacoesComMembros() {
  // Each key is an object name from FormText and is paired with a member of the matching control
  // type, so renaming a control means changing both places.
  static const ui::Bindings b = ui::MakeBindings<TF_Bench>(nullptr, {
       {"Panel0", &TF_Bench::Panel0}, {"B0_8", &TF_Bench::B0_8},
       {"Panel1", &TF_Bench::Panel1}, {"B1_8", &TF_Bench::B1_8},
       {"Panel2", &TF_Bench::Panel2}, {"B2_8", &TF_Bench::B2_8},
       {"Panel3", &TF_Bench::Panel3}, {"B3_8", &TF_Bench::B3_8},
       {"Panel4", &TF_Bench::Panel4}, {"B4_8", &TF_Bench::B4_8},
       {"Panel5", &TF_Bench::Panel5}, {"B5_8", &TF_Bench::B5_8},
       {"Panel6", &TF_Bench::Panel6}, {"B6_8", &TF_Bench::B6_8},
       {"Panel7", &TF_Bench::Panel7}, {"B7_8", &TF_Bench::B7_8},
       {"Panel8", &TF_Bench::Panel8}, {"B8_8", &TF_Bench::B8_8},
       {"Panel9", &TF_Bench::Panel9}, {"B9_8", &TF_Bench::B9_8},
       {"Panel10", &TF_Bench::Panel10}, {"B10_8", &TF_Bench::B10_8},
       {"Panel11", &TF_Bench::Panel11}, {"B11_8", &TF_Bench::B11_8},
       {"Panel12", &TF_Bench::Panel12}, {"B12_8", &TF_Bench::B12_8},
       {"Panel13", &TF_Bench::Panel13}, {"B13_8", &TF_Bench::B13_8},
       {"Panel14", &TF_Bench::Panel14}, {"B14_8", &TF_Bench::B14_8},
       {"Panel15", &TF_Bench::Panel15}, {"B15_8", &TF_Bench::B15_8},
       {"Panel16", &TF_Bench::Panel16}, {"B16_8", &TF_Bench::B16_8},
       {"Panel17", &TF_Bench::Panel17}, {"B17_8", &TF_Bench::B17_8},
       {"Panel18", &TF_Bench::Panel18}, {"B18_8", &TF_Bench::B18_8},
       {"Panel19", &TF_Bench::Panel19}, {"B19_8", &TF_Bench::B19_8},
       {"BotaoClick", &TF_Bench::BotaoClick}});
  return b;
}

// Starts from an empty TF_Bench and lets the loader create its contents. The default table
// connects only the handler; pass LigacoesComMembros() to bind the typed members too. The caller
// frees the form.
ui::Form* BuildStored(rtl::Component* owner, const ui::Bindings& bindings = Ligacoes()) {
  auto* f = new TF_Bench(owner);
  ui::LoadStoredForm(*f, Stored(), bindings);
  return f;
}

// In C++ the members are set as the components are made; this sets them afterwards, by position,
// at the same cost.
ui::Form* BuildInCppWithMembers(rtl::Component* owner) {
  // The cast is valid because BuildInCpp creates a TF_Bench and merely returns it as a Form.
  auto* f = static_cast<TF_Bench*>(BuildInCpp(owner));
  // Both arrays are indexed by panel number and hold twenty entries, equal to kPanels. Raising
  // kPanels without extending them would read past their end.
  ui::Panel* TF_Bench::*panels[] = {&TF_Bench::Panel0, &TF_Bench::Panel1, &TF_Bench::Panel2, &TF_Bench::Panel3, &TF_Bench::Panel4, &TF_Bench::Panel5, &TF_Bench::Panel6, &TF_Bench::Panel7, &TF_Bench::Panel8, &TF_Bench::Panel9, &TF_Bench::Panel10, &TF_Bench::Panel11, &TF_Bench::Panel12, &TF_Bench::Panel13, &TF_Bench::Panel14, &TF_Bench::Panel15, &TF_Bench::Panel16, &TF_Bench::Panel17, &TF_Bench::Panel18, &TF_Bench::Panel19};
  ui::Button* TF_Bench::*buttons[] = {&TF_Bench::B0_8, &TF_Bench::B1_8, &TF_Bench::B2_8, &TF_Bench::B3_8, &TF_Bench::B4_8, &TF_Bench::B5_8, &TF_Bench::B6_8, &TF_Bench::B7_8, &TF_Bench::B8_8, &TF_Bench::B9_8, &TF_Bench::B10_8, &TF_Bench::B11_8, &TF_Bench::B12_8, &TF_Bench::B13_8, &TF_Bench::B14_8, &TF_Bench::B15_8, &TF_Bench::B16_8, &TF_Bench::B17_8, &TF_Bench::B18_8, &TF_Bench::B19_8};
  for (int p = 0; p < kPanels; ++p) {
    // Each panel takes ten places in the component list, itself first and its button last: for p =
    // 2, index 20 is Panel2 and index 29 is B2_8. The casts are unchecked, so adding or reordering
    // controls in BuildInCpp means adjusting these offsets.
    auto* panel = static_cast<ui::Panel*>(f->Components(p * 10));
    f->*panels[p] = panel;
    f->*buttons[p] = static_cast<ui::Button*>(f->Components(p * 10 + 9));
  }
  return f;
}

struct App {
  // Declared before app so that it is constructed first and destroyed last, as app is given its
  // address.
  ui::HeadlessPresenter presenter;
  ui::Application app;
  App() { app.SetPresenter(&presenter); }
};

void BM_WindowInCpp(benchmark::State& state) {
  App a;
  for (auto _ : state) {
    ui::Form* f = BuildInCpp(&a.app);
    benchmark::DoNotOptimize(f);
    // Freeing is timed as well, here and in the other window benchmarks, and keeps windows from
    // piling up under the application.
    f->Free();
  }
}
BENCHMARK(BM_WindowInCpp)->Unit(benchmark::kMicrosecond);

void BM_WindowFromStoredForm(benchmark::State& state) {
  App a;
  // Must stay outside the loop, or the first timed pass would include the parse that
  // BM_StoredFormParse reports separately.
  BuildStored(&a.app)->Free();  // the module's first window parses the file
  for (auto _ : state) {
    ui::Form* f = BuildStored(&a.app);
    benchmark::DoNotOptimize(f);
    f->Free();
  }
}
BENCHMARK(BM_WindowFromStoredForm)->Unit(benchmark::kMicrosecond);

// A window whose unit binds typed members (here 40: each panel and its button), as real windows do.
void BM_WindowWithMembersInCpp(benchmark::State& state) {
  App a;
  for (auto _ : state) {
    // Compared with BM_WindowInCpp, this adds only the lookup and assignment of the forty
    // pointers.
    ui::Form* f = BuildInCppWithMembers(&a.app);
    benchmark::DoNotOptimize(f);
    f->Free();
  }
}
BENCHMARK(BM_WindowWithMembersInCpp)->Unit(benchmark::kMicrosecond);

void BM_WindowWithMembersFromStoredForm(benchmark::State& state) {
  App a;
  // Uses the same table as the loop, so building that static table is kept out of the timing too.
  BuildStored(&a.app, LigacoesComMembros())->Free();
  for (auto _ : state) {
    ui::Form* f = BuildStored(&a.app, LigacoesComMembros());
    benchmark::DoNotOptimize(f);
    f->Free();
  }
}
BENCHMARK(BM_WindowWithMembersFromStoredForm)->Unit(benchmark::kMicrosecond);

// What the module's first window of the class adds once: parsing the file into its tree.
void BM_StoredFormParse(benchmark::State& state) {
  // Calls the parser directly instead of loading a form, so no controls are created. Destroying
  // the temporary result is part of each pass.
  for (auto _ : state) benchmark::DoNotOptimize(ui::stored::Parse(Text()));
}
BENCHMARK(BM_StoredFormParse)->Unit(benchmark::kMicrosecond);

}  // namespace

// The library's standard main is enough here, since these benchmarks need no server or database
// set up first.
BENCHMARK_MAIN();
