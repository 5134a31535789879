#pragma once
// The windows that read the person's rights on every entry: a fixture that sets those rights and
// leaves none behind, so that one test's rights never reach the next.

#include <string>

#include "frame/U_Erro.h"
#include "tests/forms/FormsTest.h"

namespace formstest {

class DireitosTest : public FormsTest {
 protected:
  void TearDown() override {
    testsupport::Exec(conn, "DELETE FROM velor.direito_usuario");
    FormsTest::TearDown();
  }
  void Direitos(int noInsert, int noUpdate, int noDelete) {
    testsupport::Exec(conn, "DELETE FROM velor.direito_usuario");
    testsupport::Exec(conn, "INSERT INTO velor.direito_usuario VALUES ('velor_app', " + std::to_string(noInsert) +
                                ", " + std::to_string(noUpdate) + ", " + std::to_string(noDelete) + ")");
  }
  // Failures reach the person through the module's error window, as in the running program.
  void ErrosNoTF_Erro() {
    app.CreateForm(frame::F_Erro);
    app.OnException = [](rtl::Component* s, const rtl::Exception& e) { frame::F_Erro->Translate(s, e); };
  }
};

}  // namespace formstest
