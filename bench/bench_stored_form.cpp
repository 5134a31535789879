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

constexpr int kPanels = 20;  // each with 9 controls: 20 + 180 = 200 components

class TF_Bench : public ui::Form {
 public:
  explicit TF_Bench(rtl::Component* owner) : Form(owner) {}
  std::string ClassName() const override { return "TF_Bench"; }
  int clicks = 0;
  void BotaoClick(rtl::Component*) { ++clicks; }
};

std::string Nome(const char* kind, int p, int i) { return kind + std::to_string(p) + "_" + std::to_string(i); }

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

std::string FormText() {
  std::string s = "object F_Bench: TF_Bench\n  Caption = 'Bench'; ClientWidth = 800; ClientHeight = 600\n";
  for (int p = 0; p < kPanels; ++p) {
    s += "  object Panel" + std::to_string(p) + ": TPanel\n    Align = alTop; Height = 28\n";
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
  return s + "end\n";
}

const std::string& Text() {
  static const std::string t = FormText();
  return t;
}
const ui::StoredFormText& Stored() {
  static const ui::StoredFormText f{"bench/F_Bench.form", Text().c_str()};
  return f;
}
const ui::Bindings& Ligacoes() {
  static const ui::Bindings b = ui::MakeBindings<TF_Bench>(nullptr, {{"BotaoClick", &TF_Bench::BotaoClick}});
  return b;
}

ui::Form* BuildStored(rtl::Component* owner) {
  auto* f = new TF_Bench(owner);
  ui::LoadStoredForm(*f, Stored(), Ligacoes());
  return f;
}

struct App {
  ui::HeadlessPresenter presenter;
  ui::Application app;
  App() { app.SetPresenter(&presenter); }
};

void BM_WindowInCpp(benchmark::State& state) {
  App a;
  for (auto _ : state) {
    ui::Form* f = BuildInCpp(&a.app);
    benchmark::DoNotOptimize(f);
    f->Free();
  }
}
BENCHMARK(BM_WindowInCpp)->Unit(benchmark::kMicrosecond);

void BM_WindowFromStoredForm(benchmark::State& state) {
  App a;
  BuildStored(&a.app)->Free();  // the module's first window parses the file
  for (auto _ : state) {
    ui::Form* f = BuildStored(&a.app);
    benchmark::DoNotOptimize(f);
    f->Free();
  }
}
BENCHMARK(BM_WindowFromStoredForm)->Unit(benchmark::kMicrosecond);

// What the module's first window of the class adds once: parsing the file into its tree.
void BM_StoredFormParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ui::stored::Parse(Text()));
}
BENCHMARK(BM_StoredFormParse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
