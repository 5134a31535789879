#pragma once
// What the build generates from a library's stored forms: the texts compiled in, and per window the
// typed members of its components and the table binding them and its handlers by name.

#include <string>
#include <vector>

namespace formc {

struct Library {
  std::string sourceRoot;  // paths in error texts and generated names are relative to it
  std::string outDir;      // generated files go here, under the forms' own relative folders
  std::string table;       // ui::<table>: the library's list of its forms
  std::string partsHeader; // under outDir: the shared parts' members (written also when there are none)
  std::vector<std::string> forms;
};

// Writes <table>.cpp with the texts, beside each form's relative path <Unit>.form.h, and the parts
// header with a struct <Part>_Part for each shared part the forms name. Files whose text would not change
// are left alone. Returns the faults, one a line (empty when none).
std::string Generate(const Library& lib);

}  // namespace formc
