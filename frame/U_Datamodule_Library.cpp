/*
 * Holds the application's database connection and the translated texts of its grids. Each connect
 * runs a fixed session setup: take the role with its password, set the NLS parameters, then choose
 * the company. The localizer loads an ini file of language sections and answers the grids' text
 * requests through a callback, falling back to the built-in text. A change of language in the
 * dispatcher selects the section of the same name. The company chosen through SetEmpresa is
 * remembered so that a reconnection can restore it.
 */
#include "frame/U_Datamodule_Library.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TextFile.h"
#include "platform/ui/data/GridCommon.h"

namespace frame {

rtl::Guarded<TDataModule_Library> DataModule_Library;

namespace {

// Tells UTF-8 from single-byte text by its lead and continuation bytes. The Windows-1252 bytes E7
// E3 6F fail: E7 announces two continuation bytes, and E3 is not one.
bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Number of continuation bytes the lead byte calls for; 9 marks a byte that cannot start a
    // character.
    const size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
    // Also refuses a sequence cut off by the end of the text: a final C3 needs one more byte, so i
    // + 1 equals the size.
    if (n == 9 || i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

// A role password goes into a statement: only what such a password is made of.
bool PlausiblePassword(std::string_view p) {
  if (p.empty() || p.size() > 128) return false;
  for (char c : p)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '#' ||
          c == '$'))
      return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TcxLocalizer::TcxLocalizer(rtl::Component* owner) : Component(owner) {}

void TcxLocalizer::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw rtl::EInOutError("Não foi possível ler o arquivo " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  // The byte order mark would otherwise stick to the first line and hide its opening bracket.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  if (!ValidUtf8(text)) text = rtl::Cp1252ToUtf8(text);
  // Cleared only once the file has been read, so a file that cannot be opened leaves the earlier
  // texts in place.
  languages_.clear();
  for (const std::string& raw : rtl::Split(text, '\n')) {
    std::string line = rtl::Trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      languages_.push_back({rtl::Trim(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    size_t eq = line.find('=');
    // Lines without an equals sign, and entries ahead of the first section, are dropped.
    if (eq == std::string::npos || languages_.empty()) continue;
    // Splits at the first equals sign, so the text may contain others: "Save = A=B" stores " A=B"
    // under SAVE. Keys are upper-cased here and again in Text, which makes the lookup ignore case.
    languages_.back().texts[rtl::UpperCase(rtl::Trim(line.substr(0, eq)))] = line.substr(eq + 1);
  }
  fileName_ = path;
  if (active_) ui::GridTextsChanged();
}

void TcxLocalizer::SetLanguageIndex(int index) {
  // The index is not checked here; Text answers with the default while it is out of range.
  languageIndex_ = index;
  if (active_) ui::GridTextsChanged();
}

// The first section with the name wins, ignoring case. Without a match the index stays as it was
// and the grids are not told, so the caller must refresh them if it needs to.
bool TcxLocalizer::SelectLanguage(std::string_view name) {
  for (int i = 0; i < LanguageCount(); ++i)
    if (rtl::SameText(languages_[static_cast<size_t>(i)].name, name)) {
      SetLanguageIndex(i);
      return true;
    }
  return false;
}

void TcxLocalizer::SetActive(bool on) {
  active_ = on;
  // Told in both directions, because switching off also changes what Text answers.
  ui::GridTextsChanged();
}

std::string TcxLocalizer::LanguageName(int index) const {
  return index >= 0 && index < LanguageCount() ? languages_[static_cast<size_t>(index)].name : "";
}

std::string TcxLocalizer::Text(std::string_view key, std::string_view def) const {
  if (!active_ || languageIndex_ < 0 || languageIndex_ >= LanguageCount()) return std::string(def);
  const auto& texts = languages_[static_cast<size_t>(languageIndex_)].texts;
  auto it = texts.find(rtl::UpperCase(key));
  return it == texts.end() ? std::string(def) : it->second;
}

// ---------------------------------------------------------------------------------------------

std::string RolePasswordFile() {
  std::string base;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) base = x;
  else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.config";
  else return "";
  return base + "/velor/role_password";
}

std::string RolePassword() {
  // The environment wins over the file. An empty variable counts as unset, but a malformed one
  // raises instead of falling through to the file.
  if (const char* env = std::getenv("VELOR_ROLE_PASSWORD"); env && *env) {
    std::string p = rtl::Trim(env);
    if (!PlausiblePassword(p))
      throw rtl::EDatabaseError("A senha da função VELOR_USER em VELOR_ROLE_PASSWORD tem caracteres inválidos.");
    return p;
  }
  const std::string file = RolePasswordFile();
  struct stat st {};
  if (file.empty() || ::stat(file.c_str(), &st) != 0)
    throw rtl::EDatabaseError(
        "A senha da função VELOR_USER não está configurada: defina VELOR_ROLE_PASSWORD ou crie o arquivo " +
        (file.empty() ? std::string("~/.config/velor/role_password") : file) + " (legível só pelo dono).");
  // Any permission bit for group or others is refused: 0600 passes, while 0640 fails on the
  // group's read bit.
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    throw rtl::EDatabaseError("O arquivo " + file +
                              " da senha da função VELOR_USER deve ser do próprio usuário e legível só por ele "
                              "(chmod 600).");
  std::ifstream in(file);
  std::string line;
  // Only the first line counts. If reading fails the line stays empty, and the check below rejects
  // it.
  std::getline(in, line);
  std::string p = rtl::Trim(line);
  if (!PlausiblePassword(p))
    throw rtl::EDatabaseError("O arquivo " + file + " não contém uma senha válida da função VELOR_USER.");
  return p;
}

double DefaultCompany(const rtl::StringList& params) {
  double v = 0;
  // A parameter that is missing or not a number gives company 1.
  if (params.IndexOfName("DEFAULT COMPANY") >= 0 &&
      rtl::TryStrToFloat(rtl::Trim(params.Value("DEFAULT COMPANY")), v))
    return v;
  return 1;
}

// ---------------------------------------------------------------------------------------------

TDataModule_Library::TDataModule_Library(rtl::Component* owner) : Component(owner) {
  // Creates the components that DataModuleCreate and the connection handlers use, so it must run
  // first.
  BuildForm();
  DataModuleCreate(this);
}

TDataModule_Library::~TDataModule_Library() {
  // The grids' callback holds a pointer to cxLocalizer, which is destroyed with this owner, so it
  // is withdrawn first.
  ui::ClearGridTextSource(this);
  // Before the owned components go: unbinding never closes the host's connection; an own
  // connection is closed.
  try {
    Database1->Close();
  } catch (...) {
  }
}

void TDataModule_Library::BuildForm() {
  SetName("DataModule_Library");
  Database1 = new data::Database(this);
  Database1->SetName("Database1");
  Database1->SetDatabaseName("Data_Base");
  Database1->SetDriverName("ORACLE");
  Database1->SetLoginPrompt(false);
  Database1->SetSessionName("Default");
  siLangDispatcher_Main = new ui::LangDispatcher(this);
  siLangDispatcher_Main->SetName("siLangDispatcher_Main");
  cxLocalizer = new TcxLocalizer(this);
  cxLocalizer->SetName("cxLocalizer");
  Database1->AfterConnect = [this](data::Database& db) { Database1AfterConnect(db); };
  // Reapplies the clerk's company, if one was chosen, over the default that the connect handler
  // sets.
  Database1->AfterReconnect = [this](data::Database&) {
    if (empresa_) SetEmpresa(*empresa_);
  };
  // The grids' own texts come from the localizer, in the language the windows switch to.
  ui::SetGridTextSource(this, [loc = cxLocalizer](std::string_view key, std::string_view builtIn) {
    return loc->Text(key, builtIn);
  });
  siLangDispatcher_Main->OnLanguageChanged = [this](rtl::Component*) {
    // Without a section of that language the pack's own texts follow the session's language.
    if (!cxLocalizer->SelectLanguage(ui::LangDispatcher::LangName(siLangDispatcher_Main->ActiveLanguage())))
      ui::GridTextsChanged();
  };
}

std::string TDataModule_Library::ProgramFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return exe.parent_path().string() + "/";
}

void TDataModule_Library::DataModuleCreate(rtl::Component*) {
  const std::string path = ProgramFolder() + "traducaodevexpress.ini";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  cxLocalizer->LoadFromFile(path);
  // The index counts from 0, so this picks the file's second section. Activation comes last:
  // loading and selecting stay silent while inactive, and the grids are told once.
  cxLocalizer->SetLanguageIndex(1);
  cxLocalizer->SetActive(true);
}

// Role, NLS settings and company belong to the database session, so a new connection has to set
// them again. The password is read first, so a configuration error raises before any statement
// runs.
void TDataModule_Library::Database1AfterConnect(data::Database& Sender) {
  const std::string senha = RolePassword();
  auto q = std::make_unique<data::Query>(nullptr);
  q->SetDatabaseName("Data_Base");
  // The password is spliced in as text, which is why RolePassword accepts only letters, digits and
  // _, # or $.
  q->SQL().Add("SET ROLE VELOR_USER IDENTIFIED BY " + senha);
  q->ExecSQL();
  q->SQL().Clear();
  q->SQL().Add("BEGIN VELOR.SET_NLS_PARAMETERS; END;");
  q->ExecSQL();
  q->SQL().Clear();
  q->SQL().Add("BEGIN VELOR.PKG_VELOR.SET_EMPRESA(:empresa); END;");
  q->ParamByName("empresa").SetAsFloat(DefaultCompany(Sender.Params()));
  q->ExecSQL();
  // A reconnection keeps the company the clerk chose since (AfterReconnect sets it again).
  if (!Sender.Reconnecting()) empresa_.reset();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
  auto q = std::make_unique<data::Query>(nullptr);
  q->SetDatabaseName("Data_Base");
  q->SQL().Add("BEGIN VELOR.PKG_VELOR.SET_EMPRESA(:empresa); END;");
  q->ParamByName("empresa").SetAsFloat(codigo_empresa);
  q->ExecSQL();
  // Recorded only after the call succeeds, so a failure keeps the previous company for the next
  // reconnection.
  empresa_ = codigo_empresa;
}

}  // namespace frame
