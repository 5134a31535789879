/*
 * Reads a trap's setting from the environment and carries it out; Spring needs a non-null setting,
 * because it tests the first character at once.
 */
#include "platform/data/Trap.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace data {

const char* TrapSetting(const char* variable) {
  const char* e = std::getenv(variable);
  return e && *e && std::string_view(e) != "0" ? e : nullptr;
}

void Spring(const char* setting, const std::string& line) {
  const bool list = setting[0] == '/';
  std::FILE* out = list ? std::fopen(setting, "a") : stderr;
  // A file that cannot be opened drops the line and the process goes on.
  if (!out) return;
  std::fprintf(out, "%s\n", line.c_str());
  if (list) {
    std::fclose(out);
    return;
  }
  std::fflush(stderr);
  std::abort();
}

}  // namespace data
