#pragma once
// What the tests' traps (the entry guard, the lock trap) do when one springs, by its setting: "1" ends the process,
// the line on stderr; a path (from "/") adds the line to that file and goes on, to find them all in one run.

#include <string>

namespace data {

// The variable's setting, or nullptr when it is unset, empty or "0".
const char* TrapSetting(const char* variable);
// line ends without a newline.
void Spring(const char* setting, const std::string& line);

}  // namespace data
