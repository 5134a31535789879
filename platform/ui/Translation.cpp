/*
 * Switches the texts of live windows between languages. Dispatcher and translator refer to each
 * other, the dispatcher through raw pointers and the translator through a guarded one, so each
 * destructor cuts the link from its side. SetActiveLanguage sets the platform's message language,
 * then runs each translator's Apply, then the toolkit followers, then its own event. Apply writes
 * the chosen texts into the owner window's components and the dialog captions.
 */
#include "platform/ui/Translation.h"

#include <algorithm>

#include "platform/rtl/Messages.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Properties.h"
#include "platform/ui/ToolkitLanguage.h"

namespace ui {

namespace {

void Unregister(std::vector<Translator*>& list, Translator* t) {
  list.erase(std::remove(list.begin(), list.end(), t), list.end());
}

// Ties a name accepted by AddDialogCaption to the member it fills; only "Confirm" differs from its
// member, Confirmation.
struct DialogSlot {
  const char* name;
  std::string DialogCaptions::*text;
};

constexpr DialogSlot kDialogSlots[] = {
    {"Yes", &DialogCaptions::Yes},         {"No", &DialogCaptions::No},
    {"OK", &DialogCaptions::OK},           {"Cancel", &DialogCaptions::Cancel},
    {"Abort", &DialogCaptions::Abort},     {"Retry", &DialogCaptions::Retry},
    {"Ignore", &DialogCaptions::Ignore},   {"All", &DialogCaptions::All},
    {"Help", &DialogCaptions::Help},       {"Close", &DialogCaptions::Close},
    {"Confirm", &DialogCaptions::Confirmation}, {"Error", &DialogCaptions::Error},
    {"Information", &DialogCaptions::Information}, {"Warning", &DialogCaptions::Warning},
};

}  // namespace

LangDispatcher::LangDispatcher(rtl::Component* owner) : rtl::Component(owner) {}

LangDispatcher::~LangDispatcher() {
  BeginDestroy();
  // A translator that outlives the dispatcher then finds none to unregister from.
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
  // Stored before anyone is told, so a translator that registers during the round already takes
  // the new language.
  active_ = language;
  rtl::SetMessageLanguage(language);  // the platform's own messages follow the windows
  // Guarded copies: a translator's OnChangeLanguage may destroy other translators.
  std::vector<rtl::Guarded<Translator>> alive(translators_.begin(), translators_.end());
  // active_ is read afresh at each step: if a handler switches the language again, the rest of
  // this round passes on the newer one.
  for (auto& t : alive)
    if (t) t->Apply(active_);
  ToolkitLanguageChanged(active_);
  if (OnLanguageChanged) OnLanguageChanged(this);
}

Translator::Translator(rtl::Component* owner) : rtl::Component(owner) {}

Translator::~Translator() {
  BeginDestroy();
  if (LangDispatcher* d = dispatcher_.get()) Unregister(d->translators_, this);
}

void Translator::SetDispatcher(LangDispatcher* d) {
  if (d == dispatcher_.get()) return;
  if (LangDispatcher* old = dispatcher_.get()) Unregister(old->translators_, this);
  dispatcher_ = d;
  // Null only detaches: language_ stays, and GetString goes on using it.
  if (d) {
    d->translators_.push_back(this);
    // Reaches only the texts added so far; later ones wait for the next Apply or Refresh.
    Apply(d->ActiveLanguage());
  }
}

void Translator::AddProperty(const std::string& component, const std::string& property, LangTexts texts) {
  properties_.push_back({component, property, std::move(texts)});
}

void Translator::AddString(const std::string& id, LangTexts texts) { strings_.emplace_back(id, std::move(texts)); }

void Translator::AddDialogCaption(const std::string& which, LangTexts texts) {
  for (const DialogSlot& slot : kDialogSlots)
    if (rtl::SameText(which, slot.name)) {
      dialogCaptions_.emplace_back(slot.text, std::move(texts));
      return;
    }
}

// With {"Sim", "", "Yes"}, language 3 gives "Yes", while 2 (empty) and 7 (out of range) give
// "Sim". The result refers into t, so t must outlive it.
const std::string& Translator::Pick(const LangTexts& t, int language) {
  if (language >= 1 && language <= LangDispatcher::LangCount && !t[static_cast<size_t>(language - 1)].empty())
    return t[static_cast<size_t>(language - 1)];
  return t[0];
}

std::string Translator::GetString(const std::string& id) const { return GetTextOrDefault(id, ""); }

std::string Translator::GetTextOrDefault(const std::string& id, const std::string& def) const {
  int language = language_ ? language_ : (dispatcher_ ? dispatcher_->ActiveLanguage() : 1);
  // The first entry added under an id wins. A known id whose texts are empty gives "", not def.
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
  // An empty text leaves the caption as it was.
  for (const auto& [slot, texts] : dialogCaptions_)
    if (const std::string& text = Pick(texts, language); !text.empty()) c.*slot = text;
  if (OnChangeLanguage) OnChangeLanguage(this);
}

void Translator::Refresh() {
  if (LangDispatcher* d = dispatcher_.get()) Apply(d->ActiveLanguage());
}

}  // namespace ui
