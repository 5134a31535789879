// The window layer's model costs: a window of 200 controls built and freed, and key presses
// dispatched through a window with key preview (menu shortcuts, preview, the control's own typing).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/Menus.h"
#include "platform/ui/User.h"

namespace {

// 200 controls: 20 panels, each with a label, three edits, a check box, a combo, a speed button,
// a memo and a button (10 per panel).
ui::Form* BuildWindow(rtl::Component* owner) {
  auto* form = ui::CreateForm<ui::Form>(owner);
  form->SetKeyPreview(true);
  auto* menu = new ui::PopupMenu(form);
  ui::NewItem(form, menu->Items(), "Sair1", "&Sair", "Esc");
  ui::NewItem(form, menu->Items(), "Grava1", "&Grava", "Ctrl+S");
  form->SetPopupMenu(menu);
  for (int p = 0; p < 20; ++p) {
    auto* panel = new ui::Panel(form);
    panel->SetName("Panel" + std::to_string(p));
    panel->SetParent(form);
    auto add = [&](ui::Control* c, const char* kind, int i) {
      c->SetName(std::string(kind) + std::to_string(p) + "_" + std::to_string(i));
      c->SetParent(panel);
      c->SetBounds(i * 10, p * 20, 80, 21);
    };
    add(new ui::Label(form), "L", 0);
    for (int i = 1; i <= 3; ++i) add(new ui::Edit(form), "E", i);
    add(new ui::CheckBox(form), "C", 4);
    auto* combo = new ui::ComboBox(form);
    combo->Items().Add("Um");
    combo->Items().Add("Dois");
    add(combo, "CB", 5);
    add(new ui::SpeedButton(form), "SB", 6);
    add(new ui::Memo(form), "M", 7);
    add(new ui::Button(form), "B", 8);
  }
  return form;
}

void BM_BuildAndFreeWindowOf200Controls(benchmark::State& state) {
  ui::HeadlessPresenter presenter;
  ui::Application app;
  app.SetPresenter(&presenter);
  for (auto _ : state) {
    ui::Form* form = BuildWindow(&app);
    benchmark::DoNotOptimize(form->ComponentCount());
    form->Free();
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_BuildAndFreeWindowOf200Controls);

void BM_DispatchKeysWithKeyPreview(benchmark::State& state) {
  ui::HeadlessPresenter presenter;
  ui::Application app;
  app.SetPresenter(&presenter);
  ui::Form* form = BuildWindow(&app);
  int previewed = 0;
  form->OnKeyDown = [&](rtl::Component*, ui::Word&, ui::ShiftState) { ++previewed; };
  form->OnKeyPress = [&](rtl::Component*, ui::Char& key) {
    if (key == 13) key = 0;  // Enter handled by the window, as the base windows do
  };
  form->Show();
  auto* edit = static_cast<ui::Edit*>(form->FindComponent("E0_1"));
  ui::User user;
  user.Focus(*edit);
  const ui::Word keys[] = {'A', 'B', ui::VK_BACK, ui::VK_RETURN, ui::VK_HOME, 'C', ui::VK_DELETE, ui::VK_BACK};
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) user.Key(*form, keys[i % 8]);
    edit->SetText("");
  }
  benchmark::DoNotOptimize(previewed);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DispatchKeysWithKeyPreview)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
