#pragma once
// The C++ type of each class a stored form may name, for the members the build generates. The tool
// runs before any library is built and so cannot read the class tables; a class table that a form
// names and that has no row here fails the build, and tests/forms checks the two agree.

#include <span>
#include <string_view>

namespace formc {

struct CppClass {
  const char* formName;  // as forms name it: "TLabel"
  const char* type;      // "ui::Label"
  const char* header;    // the header declaring it, from the source root
};

// Every row, in the table's order.
std::span<const CppClass> CppClasses();
// The row of a class by its form name, in any letter case; nullptr when there is none.
const CppClass* FindCppClass(std::string_view formName);

}  // namespace formc
