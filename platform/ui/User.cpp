/*
 * Turns a person's clicks, keys and choices into calls on controls, windows and menus. An action
 * first checks that a person could do it and throws EUserAction before anything is touched. The
 * work then runs inside App().Protect: the window becomes active, the focus moves where a person's
 * action would move it, and the control's own method is called. Finish then lets the application
 * process its messages. Handlers run in the middle of all this and may free what is being acted
 * on, so rtl::Guarded pointers are tested after the steps that can run them.
 */
#include "platform/ui/User.h"

#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Properties.h"

namespace ui {

namespace {

// Falls back from the component's name to class and caption, then to the bare class, so an error
// text has something to show even for an unnamed control.
std::string NameOf(const rtl::Component& c) {
  if (!c.Name().empty()) return c.Name();
  if (auto* ctl = dynamic_cast<const Control*>(&c); ctl && !ctl->Caption().empty())
    return c.ClassName() + " \"" + ctl->Caption() + "\"";
  return c.ClassName();
}

// The control that takes the focus when a person clicks or types into 'c' (nullptr: none).
WinControl* FocusTarget(Control& c) {
  // A control that is no WinControl gives nullptr, which FocusAsPerson counts as success, so
  // clicking it leaves the focus alone.
  auto* w = dynamic_cast<WinControl*>(&c);
  if (!w) return nullptr;
  // The special kinds are answered before the general rules: an inner edit hands the focus to its
  // editor, a group button to its group.
  if (auto* inner = dynamic_cast<InnerEdit*>(w)) return inner->Editor();
  if (auto* gb = dynamic_cast<GroupButton*>(w)) return gb->Parent();
  if (dynamic_cast<CustomRadioGroup*>(w)) return w;
  // Asked before the container test, so a compound control that takes the focus as one unit is not
  // mistaken for a mere container.
  if (w->FocusedAsWhole()) return w->AcceptsFocus() ? w : nullptr;
  if (dynamic_cast<CustomControl*>(w) || dynamic_cast<ScrollingWinControl*>(w)) return nullptr;  // containers
  return w->AcceptsFocus() ? w : nullptr;
}

// Focuses as a person would; false when an exit step refused (an exception passes through).
bool FocusAsPerson(Control& c) {
  WinControl* target = FocusTarget(c);
  if (!target) return true;
  if (target->Focused()) return true;
  target->SetFocus();
  // SetFocus can run exit steps that keep the focus elsewhere, so success is read back from the
  // target rather than assumed.
  return target->Focused();
}

// The window is found through the menu's owner. An item in no menu, or in a menu not owned by a
// form, gives nullptr, and Click then skips its window check and activation.
Form* FormOfMenu(const MenuItem& item) {
  ui::Menu* menu = item.GetParentMenu();
  return menu ? dynamic_cast<Form*>(menu->Owner()) : nullptr;
}

std::string ItemsText(const rtl::StringList& items) {
  std::string s;
  for (const auto& l : items.Lines()) s += (s.empty() ? "\"" : ", \"") + l + "\"";
  return s.empty() ? "none" : s;
}

// Two passes make an exact match win over one without its accelerator mark: with the items "&Save"
// and "Save", the text "Save" gives 1, not 0. Among equal items the first wins; -1 means none.
int FindItem(const rtl::StringList& items, const std::string& text) {
  const auto& lines = items.Lines();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == text) return static_cast<int>(i);
  for (size_t i = 0; i < lines.size(); ++i)  // a caption's accelerator mark is not typed by a person
    if (StripHotkey(lines[i]) == text) return static_cast<int>(i);
  return -1;
}

}  // namespace

Form& User::WindowOf(const Control& c) {
  Form* f = c.GetParentForm();
  if (!f) throw EUserAction(NameOf(c) + " is on no window");
  return *f;
}

// Tests from the outside in, window first and control last, so the message names the outermost
// obstacle. Each call of fail throws, so a later test can rely on the earlier ones.
void User::CheckReachable(const Control& c, const char* action) {
  Form& f = WindowOf(c);
  auto fail = [&](const std::string& why) {
    throw EUserAction("cannot " + std::string(action) + " " + NameOf(c) + ": " + why);
  };
  if (!f.Visible()) fail("window " + NameOf(f) + " is not shown");
  if (!App().Screen().IsReachable(&f))
    fail("window " + NameOf(f) + " is behind the modal window " + NameOf(*App().Screen().TopModal()));
  if (!c.IsShowing()) fail("it is not visible");
  if (!c.IsEffectivelyEnabled()) fail("it is disabled");
}

// Called once Protect has returned, so messages are processed after the action's handlers and not
// inside them.
void User::Finish() { App().ProcessMessages(); }

void User::Click(Control& control) {
  if (auto* sheet = dynamic_cast<TabSheet*>(&control)) {
    // A person clicks a page's tab, which shows while its page control does.
    if (!sheet->PageControl()) throw EUserAction("cannot click " + NameOf(control) + ": it is on no page control");
    // The page control is checked in place of the sheet, because the tab belongs to it and can be
    // clicked while another page is selected.
    CheckReachable(*sheet->PageControl(), "click");
    if (!sheet->TabVisible()) throw EUserAction("cannot click " + NameOf(control) + ": its tab is hidden");
  } else {
    CheckReachable(control, "click");
  }
  // Toggle may return silently when it is not allowed (DBCheckBox does), so the refusal is raised
  // here, before the focus moves.
  if (auto* cb = dynamic_cast<CustomCheckBox*>(&control); cb && !cb->CanToggle())
    throw EUserAction("cannot click " + NameOf(control) + ": it is read-only");
  // The cast relies on a GroupButton's parent being a CustomRadioGroup.
  if (auto* rg = dynamic_cast<GroupButton*>(&control); rg && !static_cast<CustomRadioGroup*>(rg->Parent())->CanChoose())
    throw EUserAction("cannot click " + NameOf(control) + ": its group is read-only");
  Form& f = WindowOf(control);
  rtl::Guarded<Control> c(&control);
  App().Protect(&control, [&] {
    App().Screen().SetActiveForm(&f);
    if (auto* sheet = dynamic_cast<TabSheet*>(&control)) {
      ui::PageControl* pc = sheet->PageControl();
      // Moving the focus may run handlers that free the sheet, so the guard is tested before it is
      // used. A refused focus ends the click quietly, without an exception.
      if (!FocusAsPerson(*pc) || !c) return;
      pc->SelectPage(sheet);
      return;
    }
    if (!FocusAsPerson(control) || !c) return;
    // A check box flips, while a radio button is only ever set, so clicking a checked one does not
    // clear it. Other controls get a plain Click.
    if (auto* cb = dynamic_cast<CustomCheckBox*>(&control)) cb->Toggle();
    else if (auto* rb = dynamic_cast<RadioButton*>(&control)) rb->SetChecked(true);
    else control.Click();
  });
  Finish();
}

void User::Click(MenuItem& item) {
  // A menu item is no Control, so CheckReachable does not apply, and the item answers for itself.
  if (!item.IsReachable()) throw EUserAction("cannot click menu item " + NameOf(item) + ": it is hidden or disabled");
  if (item.IsLine()) throw EUserAction("cannot click menu item " + NameOf(item) + ": it is a separator");
  Form* f = FormOfMenu(item);
  if (f && !App().Screen().IsReachable(f))
    throw EUserAction("cannot click menu item " + NameOf(item) + ": window " + NameOf(*f) + " is not reachable");
  App().Protect(&item, [&] {
    rtl::Guarded<MenuItem> alive(&item);
    if (f) App().Screen().SetActiveForm(f);
    if (auto* pm = dynamic_cast<PopupMenu*>(item.GetParentMenu())) pm->Popup();
    // Popup may run a handler that hides, disables or frees the item, so it is asked again. An
    // item that went away is skipped without an error.
    if (alive && alive->IsReachable()) item.Click();
  });
  Finish();
}

void User::DoubleClick(Control& control) {
  CheckReachable(control, "double-click");
  App().Protect(&control, [&] {
    App().Screen().SetActiveForm(&WindowOf(control));
    rtl::Guarded<Control> c(&control);
    if (!FocusAsPerson(control) || !c) return;
    control.Click();
    // The double click follows an ordinary click, whose handler may have freed the control; hence
    // the second test of the guard.
    if (c && c->OnDblClick) c->OnDblClick(c.get());
  });
  Finish();
}

void User::Type(Control& control, const std::string& text) {
  CheckReachable(control, "type into");
  Control* target = &control;
  // Text aimed at an inner edit is typed into its editor, so the editor's own read-only state and
  // TypeText apply.
  if (auto* inner = dynamic_cast<InnerEdit*>(target)) target = inner->Editor();
  auto* edit = dynamic_cast<CustomEdit*>(target);
  auto* editor = dynamic_cast<CustomTextEditor*>(target);
  auto* combo = dynamic_cast<CustomComboBox*>(target);
  if (edit && !edit->CanType())
    throw EUserAction("cannot type into " + NameOf(control) + (edit->ReadOnly() ? ": it is read-only" : ": it refuses typing"));
  if (editor && !editor->CanType())
    throw EUserAction("cannot type into " + NameOf(control) +
                      (editor->Properties().ReadOnly() ? ": it is read-only" : ": it refuses typing"));
  // Tested before CanChoose so that the message points to choosing an item, even when the list is
  // read-only as well.
  if (combo && combo->Style() == ComboBoxStyle::DropDownList)
    throw EUserAction("cannot type into " + NameOf(control) + ": it is a drop-down list (choose an item)");
  if (combo && !combo->CanChoose()) throw EUserAction("cannot type into " + NameOf(control) + ": it is read-only");
  if (!edit && !editor && !combo) throw EUserAction("cannot type into " + NameOf(control) + ": it takes no text");
  Form& f = WindowOf(control);
  App().Protect(target, [&] {
    App().Screen().SetActiveForm(&f);
    rtl::Guarded<Control> c(target);
    if (!FocusAsPerson(*target) || !c) return;
    if (edit) edit->TypeText(text);
    else if (editor) editor->TypeText(text);
    else combo->TypeText(text);
  });
  Finish();
}

// Read-only state is not tested here: the keys are sent, and the dispatch decides what becomes of
// them. Each key goes to the window, so if a handler moves the focus, later characters follow it.
void User::TypeKeys(Control& control, const std::string& text) {
  CheckReachable(control, "type into");
  Form& f = WindowOf(control);
  rtl::Guarded<Control> c(&control);
  // Set inside the protected step, so it stays false when an exception cuts that step short, and
  // nothing is then typed.
  bool focused = false;
  App().Protect(&control, [&] {
    App().Screen().SetActiveForm(&f);
    focused = FocusAsPerson(control);
  });
  Finish();
  if (!focused || !c) return;
  rtl::Guarded<Form> form(&f);
  for (Char ch : Utf8ToU32(text)) {
    // A key may have closed or freed the window through its handlers; the rest of the text is then
    // dropped.
    if (!form || !form->Visible()) break;
    ShiftState shift;
    Word key = CharToKey(ch, shift);
    App().Protect(&f, [&] {
      // A character goes out as a key press only if its key and shift state translate back to that
      // very character. Otherwise, or when it has no key (0), it is dispatched as a bare
      // character.
      if (key != 0 && KeyToChar(key, shift) == ch) f.DispatchKey(key, shift);
      else f.DispatchChar(ch);
    });
    // Runs after each character, so a window that one key closes is gone before the next key is
    // sent.
    Finish();
  }
}

KeyResult User::Key(Control& target, const std::string& key) {
  Word k;
  ShiftState shift;
  try {
    ParseKey(key, k, shift);
  } catch (const rtl::Exception& e) {
    // A key name that cannot be parsed becomes an EUserAction, so callers meet the same error type
    // as for other refusals.
    throw EUserAction(e.Message());
  }
  return Key(target, k, shift);
}

KeyResult User::Key(Control& target, Word key, ShiftState shift) {
  auto* form = dynamic_cast<Form*>(&target);
  if (form) {
    if (!form->Visible()) throw EUserAction("cannot press a key on window " + NameOf(*form) + ": it is not shown");
    if (!App().Screen().IsReachable(form))
      throw EUserAction("cannot press a key on window " + NameOf(*form) + ": it is behind a modal window");
  } else {
    CheckReachable(target, "press a key on");
  }
  Form& f = form ? *form : WindowOf(target);
  // The value also stands when the focus move is refused or the target is freed, since DispatchKey
  // is then not reached.
  KeyResult result{true, 0};  // a handler that raises took the key
  App().Protect(&target, [&] {
    App().Screen().SetActiveForm(&f);
    rtl::Guarded<Control> c(&target);
    // A form as target keeps its focus as it is; a control must take the focus first, because the
    // window dispatches the key.
    if (!form && !FocusAsPerson(target)) return;
    if (!c) return;
    result = f.DispatchKey(key, shift);
  });
  Finish();
  return result;
}

void User::Focus(WinControl& control) {
  CheckReachable(control, "focus");
  WinControl* target = FocusTarget(control);
  // Stricter than a click: a control with no focus target is an error here, whereas FocusAsPerson
  // lets it pass.
  if (!target || !target->CanFocus()) throw EUserAction("cannot focus " + NameOf(control) + ": it takes no focus");
  Form& f = WindowOf(control);
  App().Protect(&control, [&] {
    App().Screen().SetActiveForm(&f);
    target->SetFocus();
  });
  Finish();
}

void User::Scroll(ScrollBar& bar, int position) {
  CheckReachable(bar, "scroll");
  Form& f = WindowOf(bar);
  App().Protect(&bar, [&] {
    App().Screen().SetActiveForm(&f);
    bar.SetPosition(position);
  });
  Finish();
}

// The kinds are tried in turn, and ChooseItem is asked last, for controls that handle the choice
// themselves. For combo boxes, radio groups and list boxes, the item is looked up before anything
// moves, so an unknown text changes nothing.
void User::Choose(Control& control, const std::string& item) {
  CheckReachable(control, "choose in");
  Form& f = WindowOf(control);
  if (auto* combo = dynamic_cast<CustomComboBox*>(&control)) {
    int index = FindItem(combo->Items(), item);
    if (index < 0) throw EUserAction(NameOf(control) + " has no item \"" + item + "\" (items: " + ItemsText(combo->Items()) + ")");
    if (!combo->CanChoose()) throw EUserAction("cannot choose in " + NameOf(control) + ": it is read-only");
    App().Protect(&control, [&] {
      App().Screen().SetActiveForm(&f);
      rtl::Guarded<Control> c(&control);
      if (!FocusAsPerson(control) || !c) return;
      combo->Select(index);
    });
  } else if (auto* group = dynamic_cast<CustomRadioGroup*>(&control)) {
    int index = FindItem(group->Items(), item);
    if (index < 0) throw EUserAction(NameOf(control) + " has no item \"" + item + "\" (items: " + ItemsText(group->Items()) + ")");
    if (!group->CanChoose()) throw EUserAction("cannot choose in " + NameOf(control) + ": it is read-only");
    // The count is compared first because the group may have fewer buttons than items; an item
    // without a button is not tested for being disabled.
    if (index < group->ButtonCount() && !group->Buttons(index)->IsEffectivelyEnabled())
      throw EUserAction("cannot choose \"" + item + "\" in " + NameOf(control) + ": that item is disabled");
    App().Protect(&control, [&] {
      App().Screen().SetActiveForm(&f);
      rtl::Guarded<Control> c(&control);
      if (!FocusAsPerson(control) || !c) return;
      group->SetItemIndex(index);
    });
  } else if (auto* list = dynamic_cast<CustomListBox*>(&control)) {
    int index = FindItem(list->Items(), item);
    if (index < 0) throw EUserAction(NameOf(control) + " has no item \"" + item + "\" (items: " + ItemsText(list->Items()) + ")");
    App().Protect(&control, [&] {
      App().Screen().SetActiveForm(&f);
      rtl::Guarded<Control> c(&control);
      if (!FocusAsPerson(control) || !c) return;
      list->Select(index);
    });
  } else if (auto* pc = dynamic_cast<ui::PageControl*>(&control)) {
    TabSheet* page = nullptr;
    // Stops at the first match and skips hidden tabs, so a hidden page with the same caption does
    // not mask a visible one.
    for (int i = 0; i < pc->PageCount() && !page; ++i)
      if (pc->Pages(i)->TabVisible() && (pc->Pages(i)->Caption() == item || StripHotkey(pc->Pages(i)->Caption()) == item))
        page = pc->Pages(i);
    if (!page) throw EUserAction(NameOf(control) + " has no visible tab \"" + item + "\"");
    // Click makes its own checks and calls Finish, so this branch returns without a second one.
    Click(*page);
    return;
  } else if (control.ChooseItem(item)) {
    return;  // the kind checked, acted and let the application process its messages
  } else {
    throw EUserAction("cannot choose in " + NameOf(control) + ": it has no items");
  }
  Finish();
}

void User::CloseWindow(Form& form) {
  // Asks less than CheckReachable: the window's enabled state plays no part here.
  if (!form.Visible()) throw EUserAction("cannot close window " + NameOf(form) + ": it is not shown");
  if (!App().Screen().IsReachable(&form))
    throw EUserAction("cannot close window " + NameOf(form) + ": it is behind a modal window");
  App().Protect(&form, [&] { form.Close(); });
  Finish();
}

void User::ActivateWindow(Form& form) {
  if (!form.Visible()) throw EUserAction("cannot activate window " + NameOf(form) + ": it is not shown");
  if (!App().Screen().IsReachable(&form))
    throw EUserAction("cannot activate window " + NameOf(form) + ": it is behind the modal window " +
                      NameOf(*App().Screen().TopModal()));
  // Leaves before Protect and Finish, so pending messages are not processed either.
  if (App().Screen().ActiveForm() == &form) return;
  App().Protect(&form, [&] { App().Screen().SetActiveForm(&form); });
  Finish();
}

rtl::Component& User::Find(Form& form, const std::string& path) {
  if (rtl::Component* c = FindComponentPath(&form, path)) return *c;
  throw EUserAction("window " + NameOf(form) + " has no component " + path);
}

Control& User::FindControl(Form& form, const std::string& path) {
  rtl::Component& c = Find(form, path);
  // A component that exists but is no control gets its own message, which tells a wrong kind from
  // a wrong path.
  if (auto* ctl = dynamic_cast<Control*>(&c)) return *ctl;
  throw EUserAction(path + " on window " + NameOf(form) + " is a " + c.ClassName() + ", not a control");
}

Form& User::FindWindow(const std::string& name) {
  if (Form* f = FindForm(name)) return *f;
  throw EUserAction("there is no window " + name);
}

}  // namespace ui
