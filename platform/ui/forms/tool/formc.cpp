// The build's stored-form tool, on the same parser the modules load forms with.
//   velor-formc check FILE...    fails naming each file that is not in the one layout
//   velor-formc format FILE...   rewrites such files into it
//   velor-formc generate SOURCE-ROOT OUT-DIR TABLE PARTS-HEADER FILE...
//                                the code of a library's forms (tool/FormCode.h); fails on a file that
//                                is not in the layout
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/ui/forms/FormTree.h"
#include "platform/ui/forms/FormLayout.h"
#include "platform/ui/forms/tool/FormCode.h"

namespace {

bool Read(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

int Usage() {
  std::cerr << "usage: velor-formc check|format FILE...\n"
               "       velor-formc generate SOURCE-ROOT OUT-DIR TABLE PARTS-HEADER FILE...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "generate") == 0) {
    if (argc < 6) return Usage();
    formc::Library lib{argv[2], argv[3], argv[4], argv[5], {argv + 6, argv + argc}};
    const std::string faults = formc::Generate(lib);
    std::cerr << faults;
    return faults.empty() ? 0 : 1;
  }
  const bool format = std::strcmp(argv[1], "format") == 0;
  if (!format && std::strcmp(argv[1], "check") != 0) return Usage();
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    std::string text;
    if (!Read(argv[i], text)) {
      std::cerr << argv[i] << ": cannot be read\n";
      status = 1;
      continue;
    }
    std::string laid;
    try {
      laid = ui::stored::Layout(text);
    } catch (const ui::stored::ParseError& e) {
      std::cerr << argv[i] << ":" << e.line << ": " << e.message << "\n";
      status = 1;
      continue;
    }
    if (laid == text) continue;
    if (!format) {
      std::cerr << argv[i] << ": not in the stored-form layout; scripts/format-forms rewrites it\n";
      status = 1;
      continue;
    }
    std::ofstream out(argv[i], std::ios::binary | std::ios::trunc);
    out << laid;
    if (!out) {
      std::cerr << argv[i] << ": cannot be written\n";
      status = 1;
      continue;
    }
    std::cout << argv[i] << "\n";
  }
  return status;
}
