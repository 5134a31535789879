// Every box of every stored window knows what it takes: a text box over a number, a code or a check
// digit has a declared kind, and every one-line box no field backs has a kind of its own, plain text
// named as such.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/Colunas.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Editors.h"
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

  // The box a person types one line into: a custom edit that is no memo nor an editor's inner edit,
  // or a compound editor that is no memo, whose inner edit carries its kind.
  static ui::CustomEdit* OneLineBox(rtl::Component* c) {
    if (dynamic_cast<ui::InnerEdit*>(c) || dynamic_cast<ui::CustomMemo*>(c)) return nullptr;
    if (auto* edit = dynamic_cast<ui::CustomEdit*>(c)) return edit;
    if (dynamic_cast<ui::cxDBMemo*>(c)) return nullptr;
    if (auto* editor = dynamic_cast<ui::CustomTextEditor*>(c)) return editor->InnerEdit();
    return nullptr;
  }

  // The boxes of the window, at any depth, that lack the kind they need.
  void Walk(rtl::Component& owner, std::vector<std::string>& missing) {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
      rtl::Component* c = owner.Components(i);
      ui::CustomEdit* box = OneLineBox(c);
      if (auto* bound = dynamic_cast<ui::DataBound*>(c); bound && box) {
        const bool declared = ui::EntryMarkOf(*c) != data::EntryMark::Text ||
                              data::IsDeclared(bound->DataField(), ui::TableOf(bound->DataLink().DataSet())) ||
                              DeclaredInSomeTable(bound->DataField());
        if (!declared && WantsAKind(bound->DataField(), ui::TableOf(bound->DataLink().DataSet())))
          missing.push_back(c->Name() + " (" + bound->DataField() + ")");
      } else if (box && !ui::HasEntryKind(*box)) {
        missing.push_back(c->Name() + (dynamic_cast<ui::NumEdit*>(c) ? " (a number box)" : " (a box no field backs)"));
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
