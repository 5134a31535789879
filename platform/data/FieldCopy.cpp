#include "platform/data/FieldCopy.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/data/DataSet.h"
#include "platform/data/FieldEntry.h"
#include "platform/data/Trap.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Strings.h"

namespace data {

namespace {

thread_local bool tMark = false;     // the next write is CopyEntry's
thread_local bool tCopying = false;  // the write whose rule runs is a copy

// The guard's setting (Trap.h), read once: every write of window code asks it.
const char* GuardSetting() {
  static const char* const v = TrapSetting("VELOR_ENTRY_GUARD");
  return v;
}

// A source file's path from the top of the tree, whether the compiler was given it whole or relative
// to the build folder.
std::string_view FromTop(std::string_view file) {
  constexpr std::string_view kSelf = "platform/data/FieldCopy.cpp";
  const std::string_view self = __FILE__;
  const std::string_view top = self.substr(0, self.size() - kSelf.size());
  if (!top.empty() && file.starts_with(top)) file.remove_prefix(top.size());
  while (file.starts_with("../") || file.starts_with("./")) file.remove_prefix(file.find('/') + 1);
  return file;
}

// The folders of the modules' window code. The platform (whose data layer fetches, defaults and copies
// rows, and whose controls read what a person gives), the host stand-in, the contract types, the tests
// and the benchmarks are not among them: a folder is window code only by being named here.
constexpr std::string_view kModuleFolders[] = {"frame", "forms", "payables", "modality", "dda", "epayments", "bank"};

bool WindowCode(std::string_view file) {
  file = FromTop(file);
  const size_t slash = file.find('/');
  if (file.empty() || file[0] == '/' || slash == std::string_view::npos) return false;
  const std::string_view folder = file.substr(0, slash);
  for (std::string_view module : kModuleFolders)
    if (folder == module) return true;
  return false;
}

}  // namespace

namespace copy {

bool TakeMark() { return std::exchange(tMark, false); }

Writing::Writing(bool copying) : previous_(std::exchange(tCopying, copying)) {}
Writing::~Writing() { tCopying = previous_; }

void Guard(const Field& field, const rtl::Variant& value, const WriteSite& site) {
  const char* setting = GuardSetting();
  if (value.IsNullOrEmpty() || !setting || !WindowCode(site.file_name())) return;
  const std::string table = TableOf(field.DataSet());
  if (!IsDeclared(field.FieldName(), table)) return;
  Spring(setting, "Entry guard: " + std::string(FromTop(site.file_name())) + ":" + std::to_string(site.line()) + " (" +
                      site.function_name() + ") writes '" + value.AsString() + "' into " + table +
                      (table.empty() ? "" : ".") + field.FieldName() +
                      ", a column of a declared kind, by neither the reader (ui::ReadForField, ui::WriteEntry) nor "
                      "the copy path (data::CopyEntry)");
}

}  // namespace copy

bool IsCopying() { return tCopying; }

void CopyEntry(Field& field, const rtl::Variant& value) {
  if (value.IsNullOrEmpty()) return field.Clear();
  tMark = true;
  struct Unmark {
    ~Unmark() { tMark = false; }
  } unmark;
  if (!value.IsStringKind() || field.IsBlob()) return field.SetValue(value);
  const EntryMark kind = DeclaredKind(field.FieldName(), TableOf(field.DataSet()));
  std::string text = EntryLine(value.AsString(), kind);
  if (kind == EntryMark::Digit) text = rtl::UpperCase(text);
  field.SetAsString(text);
}

}  // namespace data
