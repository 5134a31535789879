#include "platform/ui/Translation.h"

#include <algorithm>

#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Properties.h"

namespace ui {

LangDispatcher::LangDispatcher(rtl::Component* owner) : rtl::Component(owner) {}

LangDispatcher::~LangDispatcher() {
  BeginDestroy();
  for (Translator* t : translators_) t->dispatcher_.reset();
}

std::string LangDispatcher::LangName(int language) {
  switch (language) {
    case 1: return "Portuguese";
    case 2: return "Spanish";
    case 3: return "English";
    default: return "";
  }
}

void LangDispatcher::SetActiveLanguage(int language) {
  if (language < 1 || language > LangCount) language = 1;
  active_ = language;
  auto list = translators_;
  std::vector<rtl::Guarded<Translator>> alive(list.begin(), list.end());
  for (auto& t : alive)
    if (t) t->Apply(active_);
  if (OnLanguageChanged) OnLanguageChanged(this);
}

Translator::Translator(rtl::Component* owner) : rtl::Component(owner) {}

Translator::~Translator() {
  BeginDestroy();
  if (LangDispatcher* d = dispatcher_.get()) {
    auto& v = d->translators_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

void Translator::SetDispatcher(LangDispatcher* d) {
  if (d == dispatcher_.get()) return;
  if (LangDispatcher* old = dispatcher_.get()) {
    auto& v = old->translators_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  dispatcher_ = d;
  if (d) {
    d->translators_.push_back(this);
    Apply(d->ActiveLanguage());
  }
}

void Translator::AddProperty(const std::string& component, const std::string& property, LangTexts texts) {
  properties_.push_back({component, property, std::move(texts)});
}

void Translator::AddString(const std::string& id, LangTexts texts) { strings_.emplace_back(id, std::move(texts)); }

void Translator::AddDialogCaption(const std::string& which, LangTexts texts) {
  dialogCaptions_.emplace_back(which, std::move(texts));
}

const std::string& Translator::Pick(const LangTexts& t, int language) {
  if (language >= 1 && language <= 3 && !t[static_cast<size_t>(language - 1)].empty())
    return t[static_cast<size_t>(language - 1)];
  return t[0];
}

std::string Translator::GetString(const std::string& id) const { return GetTextOrDefault(id, ""); }

std::string Translator::GetTextOrDefault(const std::string& id, const std::string& def) const {
  int language = language_ ? language_ : (dispatcher_ ? dispatcher_->ActiveLanguage() : 1);
  for (const auto& [key, texts] : strings_)
    if (rtl::SameText(key, id)) return Pick(texts, language);
  return def;
}

void Translator::Apply(int language) {
  language_ = language;
  rtl::Component* window = Owner();
  if (window) {
    for (const Entry& e : properties_) {
      rtl::Component* target = e.component.empty() || rtl::SameText(e.component, window->Name())
                                   ? window
                                   : FindComponentPath(window, e.component);
      if (target) SetProperty(*target, e.property, Pick(e.texts, language));  // absent ones are skipped
    }
  }
  DialogCaptions& c = DialogTexts();
  for (const auto& [which, texts] : dialogCaptions_) {
    const std::string& text = Pick(texts, language);
    std::string* slot = rtl::SameText(which, "Yes")           ? &c.Yes
                        : rtl::SameText(which, "No")          ? &c.No
                        : rtl::SameText(which, "OK")          ? &c.OK
                        : rtl::SameText(which, "Cancel")      ? &c.Cancel
                        : rtl::SameText(which, "Abort")       ? &c.Abort
                        : rtl::SameText(which, "Retry")       ? &c.Retry
                        : rtl::SameText(which, "Ignore")      ? &c.Ignore
                        : rtl::SameText(which, "All")         ? &c.All
                        : rtl::SameText(which, "Help")        ? &c.Help
                        : rtl::SameText(which, "Close")       ? &c.Close
                        : rtl::SameText(which, "Confirm")     ? &c.Confirmation
                        : rtl::SameText(which, "Error")       ? &c.Error
                        : rtl::SameText(which, "Information") ? &c.Information
                        : rtl::SameText(which, "Warning")     ? &c.Warning
                                                              : nullptr;
    if (slot && !text.empty()) *slot = text;
  }
  if (OnChangeLanguage) OnChangeLanguage(this);
}

void Translator::Refresh() {
  if (LangDispatcher* d = dispatcher_.get()) Apply(d->ActiveLanguage());
}

}  // namespace ui
