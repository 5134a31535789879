#pragma once
// Run-time translation. One dispatcher per module holds the active language (1 Portuguese,
// 2 Spanish, 3 English); translators belong to windows and carry, per language, the texts of their
// window's component properties and the window's own strings. Switching the language re-applies the
// texts of every translated window that exists; a window created later takes the active language
// when its translator registers (and again once its stored form is complete).
// An empty text for a language falls back to the first language's text.

#include <array>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/Types.h"

namespace ui {

class Translator;
struct DialogCaptions;

using LangTexts = std::array<std::string, 3>;  // Portuguese, Spanish, English

class LangDispatcher : public rtl::Component {
 public:
  explicit LangDispatcher(rtl::Component* owner);
  ~LangDispatcher() override;
  std::string ClassName() const override { return "TLangDispatcher"; }

  static constexpr int LangCount = 3;
  static std::string LangName(int language);  // "Portuguese", "Spanish", "English"; "" otherwise
  int ActiveLanguage() const { return active_; }
  // A number outside 1..3 selects the first language.
  void SetActiveLanguage(int language);
  NotifyEvent OnLanguageChanged;

  int TranslatorCount() const { return static_cast<int>(translators_.size()); }
  Translator* Translators(int index) const { return translators_.at(static_cast<size_t>(index)); }

 private:
  friend class Translator;
struct DialogCaptions;
  std::vector<Translator*> translators_;
  int active_ = 1;
};

class Translator : public rtl::Component {
 public:
  explicit Translator(rtl::Component* owner);  // owner: the window it translates
  ~Translator() override;
  std::string ClassName() const override { return "TLangTranslator"; }

  LangDispatcher* Dispatcher() const { return dispatcher_.get(); }
  // Registers with the dispatcher and takes its active language.
  void SetDispatcher(LangDispatcher* d);

  // The text of a property (Caption, Hint, Text, Items, Lines, Title, Filter) of a component of the
  // window, by name; "" names the window itself.
  void AddProperty(const std::string& component, const std::string& property, LangTexts texts);
  void AddCaption(const std::string& component, LangTexts texts) { AddProperty(component, "Caption", std::move(texts)); }
  void AddHint(const std::string& component, LangTexts texts) { AddProperty(component, "Hint", std::move(texts)); }
  // A string of the window (IDS_0, ...).
  void AddString(const std::string& id, LangTexts texts);
  // Captions of the standard message dialogs: Yes, No, OK, Cancel, Abort, Retry, Ignore, All, Help,
  // Close and the titles Confirm, Error, Information, Warning.
  void AddDialogCaption(const std::string& which, LangTexts texts);

  // The string in the language last applied (the dispatcher's, or the first before any); "" when unknown.
  std::string GetString(const std::string& id) const;
  std::string GetTextOrDefault(const std::string& id, const std::string& def) const;
  int Language() const { return language_; }
  void Apply(int language);
  void Refresh();  // applies the dispatcher's language
  NotifyEvent OnChangeLanguage;

 private:
  friend class LangDispatcher;
  struct Entry {
    std::string component, property;
    LangTexts texts;
  };
  static const std::string& Pick(const LangTexts& t, int language);
  rtl::Guarded<LangDispatcher> dispatcher_;
  std::vector<Entry> properties_;
  std::vector<std::pair<std::string, LangTexts>> strings_;
  // Resolved when added, so applying a language does no name lookups.
  std::vector<std::pair<std::string DialogCaptions::*, LangTexts>> dialogCaptions_;
  int language_ = 0;
};

}  // namespace ui
