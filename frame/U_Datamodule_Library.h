#pragma once
// The module's data module: the database every query names ("Data_Base"), the translation
// dispatcher of every translated window and the localizer of the grid and editor texts.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Database.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Translation.h"

namespace frame {

// The grid pack's localizer. "traducaodevexpress.ini" holds one section per language, in order,
// each of KEY=text lines:
//   [Portuguese]
//   sdxGridNoDataInfo=<Sem dados para exibir>
//   [English]
//   sdxGridNoDataInfo=<No data to display>
// Lines starting with ';' or '#' are comments; the file is UTF-8, or Windows ANSI when it is not
// valid UTF-8. LanguageIndex counts the sections from 0.
class TcxLocalizer : public rtl::Component {
 public:
  explicit TcxLocalizer(rtl::Component* owner);
  std::string ClassName() const override { return "TcxLocalizer"; }

  void LoadFromFile(const std::string& path);  // raises rtl::EInOutError when it cannot be read
  int LanguageCount() const { return static_cast<int>(languages_.size()); }
  std::string LanguageName(int index) const;
  int LanguageIndex() const { return languageIndex_; }
  // The grids of every open window show the texts of the language chosen or activated.
  void SetLanguageIndex(int index);
  // The section of that name (without regard to case); false, and nothing changes, without one.
  bool SelectLanguage(std::string_view name);
  bool Active() const { return active_; }
  void SetActive(bool on);
  // The text of the active language for the key; def when inactive or without the key.
  std::string Text(std::string_view key, std::string_view def) const;
  const std::string& FileName() const { return fileName_; }

 private:
  struct Language {
    std::string name;
    std::map<std::string, std::string> texts;  // keys in upper case
  };
  std::vector<Language> languages_;
  int languageIndex_ = 0;
  bool active_ = false;
  std::string fileName_;
};

// Where the password of the database role VELOR_USER comes from: the environment variable
// VELOR_ROLE_PASSWORD, else the file $XDG_CONFIG_HOME/velor/role_password (~/.config/... without the
// variable), which must be a regular file of the user's own that neither group nor others can read.
// Raises rtl::EDatabaseError when none is configured or the file is not protected; the text never
// holds the password.
std::string RolePassword();
std::string RolePasswordFile();

class TDataModule_Library : public rtl::Component {
 public:
  explicit TDataModule_Library(rtl::Component* owner);
  ~TDataModule_Library() override;
  std::string ClassName() const override { return "TDataModule_Library"; }

  data::Database* Database1;
  ui::LangDispatcher* siLangDispatcher_Main;
  TcxLocalizer* cxLocalizer;

  void DataModuleCreate(rtl::Component* Sender);
  void Database1AfterConnect(data::Database& Sender);
  // Sets the host session's current company.
  void SetEmpresa(double codigo_empresa);

  // The folder of the process's program file, ending in '/' (where the host keeps its files).
  static std::string ProgramFolder();

 private:
  void BuildForm();
  std::optional<double> empresa_;  // the company last set on the session, set again after a reconnection
};

// The module's data module, created and freed by InitLibrary / LibExit (U_Library). Null once gone.
extern rtl::Guarded<TDataModule_Library> DataModule_Library;

// The company the after-connect steps set: the parameter "DEFAULT COMPANY" as a number, else 1.
double DefaultCompany(const rtl::StringList& params);

}  // namespace frame
