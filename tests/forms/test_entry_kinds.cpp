// Every box of every stored window knows what it takes: a text box over a number, a code or a check
// digit has a declared kind, and so has a box no field backs that the window reads as a number.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/Colunas.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/NumEdit.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/EntryMarks.h"
#include "tests/forms/FormsTest.h"
#include "tests/forms/TodasAsJanelas.h"

namespace {

class EntryKinds : public formstest::FormsTest {
 protected:
  // Whether the column is a number in the table the box's rows go to (in any table when the box's data
  // set writes nowhere), or a check digit kept as text.
  bool WantsAKind(const std::string& column, const std::string& table) {
    const std::string c = rtl::LowerCase(column);
    if (c.rfind("digito_", 0) == 0) return true;
    const std::string where = "table_schema like 'velor%' and column_name = '" + c + "'";
    const std::string inTable = where + " and table_name = '" + rtl::LowerCase(table) + "'";
    const bool known = !table.empty() && testsupport::Scalar(conn, "select count(*) from information_schema.columns where " + inTable) != "0";
    return testsupport::Scalar(conn, "select count(*) from information_schema.columns where " + (known ? inTable : where) +
                            " and data_type in ('numeric', 'integer', 'bigint', 'smallint')") != "0";
  }

  // A window built on its own has no rows to tell its table: a line for the column in any table serves.
  static bool DeclaredInSomeTable(const std::string& column) {
    for (const data::ColumnKind& k : frame::Colunas()) {
      const std::string name = k.column;
      if (rtl::SameText(name.substr(name.find('.') + 1), column)) return true;
    }
    return false;
  }

  // The boxes of the window, at any depth, that lack the kind they need.
  void Walk(rtl::Component& owner, std::vector<std::string>& missing) {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
      rtl::Component* c = owner.Components(i);
      auto* edit = dynamic_cast<ui::CustomEdit*>(c);
      const bool oneLine = (edit && !dynamic_cast<ui::CustomMemo*>(c)) || dynamic_cast<ui::CustomTextEditor*>(c);
      if (auto* bound = dynamic_cast<ui::DataBound*>(c); bound && oneLine) {
        const bool declared = ui::EntryMarkOf(*c) != data::EntryMark::Text ||
                              data::IsDeclared(bound->DataField(), ui::TableOf(bound->DataLink().DataSet())) ||
                              DeclaredInSomeTable(bound->DataField());
        if (!declared && WantsAKind(bound->DataField(), ui::TableOf(bound->DataLink().DataSet())))
          missing.push_back(c->Name() + " (" + bound->DataField() + ")");
      } else if (edit && dynamic_cast<ui::NumEdit*>(c) && !ui::HasEntryKind(*edit)) {
        missing.push_back(c->Name() + " (a number box)");
      }
      Walk(*c, missing);
    }
  }
};

TEST_F(EntryKinds, EveryBoxOverANumberACodeOrADigitHasADeclaredKind) {
  for (const auto& [nome, cria] : testsupport::TodasAsJanelas()) {
    ui::Form* janela = cria(app_.get());
    std::vector<std::string> missing;
    Walk(*janela, missing);
    for (const std::string& m : missing) ADD_FAILURE() << nome << ": " << m << " has no declared kind";
    janela->Free();
  }
}

}  // namespace
