// The build's table of C++ types and the loader's class tables name the same classes: a class a form
// may name without a type row fails the build of the window naming it, and a row without a class
// would fail only when the window is created, so both are checked here.

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/serial/ComPort.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/forms/FormClasses.h"
#include "platform/ui/forms/StoredForm.h"
#include "platform/ui/forms/tool/CppTypes.h"

namespace {

std::string TypeName(const rtl::Component& c) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 ? name.get() : typeid(c).name();
}

class ClassRows : public ::testing::Test {
 protected:
  ClassRows() {
    app.SetPresenter(&presenter);
    serial::RegisterSerialClasses();  // a layer above's classes, as the module that uses them does
    window = new ui::Form(&app);
    grid = new ui::cxGrid(window);
    view = static_cast<ui::cxGridDBTableView*>((*ui::FindComponentClass("TcxGridDBTableView"))(window, grid));
  }
  // A view is made in its grid, a column in its view; everything else takes the window.
  rtl::Component* ParentFor(std::string_view formName) {
    if (formName == "TcxGridDBColumn") return view;
    if (formName.starts_with("TcxGridDB")) return grid;
    return window;
  }
  ui::HeadlessPresenter presenter;
  ui::Application app;
  ui::Form* window;
  ui::cxGrid* grid;
  ui::cxGridDBTableView* view;
};

TEST_F(ClassRows, EveryTypeRowMakesAComponentOfThatType) {
  for (const formc::CppClass& row : formc::CppClasses()) {
    const ui::ComponentFactory* make = ui::FindComponentClass(row.formName);
    ASSERT_NE(make, nullptr) << row.formName << ": no class table makes it";
    rtl::Component* c = (*make)(window, ParentFor(row.formName));
    ASSERT_NE(c, nullptr) << row.formName;
    EXPECT_EQ(TypeName(*c), row.type) << row.formName << ": the generated member would be of another type";
  }
}

TEST_F(ClassRows, EveryClassAFormMayNameHasATypeRow) {
  for (const std::string& name : ui::stored::ClassNames())
    EXPECT_NE(formc::FindCppClass(name), nullptr)
        << name << " has a class table and no row in platform/ui/forms/tool/CppTypes.cpp";
}

}  // namespace
