#pragma once
// velor-host on a module's window or entry over the demo's data of host/demo, acting as a person from
// a script: what the end-to-end scripts of the title list, its windows and the bank registry start from.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestDb.h"

namespace testsupport {

class DemoScripts : public ::testing::Test {
 protected:
  // `call` of `module` through `host`; SetUp loads the files of SOURCE/host/demo named in
  // `demoFiles` in that order (none named: the demo's companies, suppliers and titles).
  DemoScripts(std::string host, std::string module, std::string source, std::string call,
              std::vector<std::string> demoFiles = {});
  void SetUp() override;

  // The script's text played on the call, modal: the exit code and all it printed. `env`: NAME=VALUE
  // words, already quoted.
  std::pair<int, std::string> Roda(const std::string& text, const std::string& env = "") const;
  // Itaú sends electronic payments on CNAB 240, so the payment window shows its kinds.
  void ItauRemetePagamentos();

  TestDatabase db;

 private:
  std::string host_, module_, source_, call_;
  std::vector<std::string> demoFiles_;
};

// Script steps over the title list and its windows, as a person takes them.
// The list finds the title numbered `numero`, with its "Vencidos" box ticked when asked, and opens it for change.
std::string AbreTituloDaLista(const std::string& numero, bool vencidos = true);
// From the open title: the instalment window asked for `n` instalments (the run not yet started).
std::string PedeParcelas(int n);
// The instalment run started and confirmed.
std::string ConfirmaParcelas();
// The run told as done, and the instalment window closed.
std::string ParcelasGeradas();
// A new title saved as an invoice already entered: refused, and its window left without saving.
std::string TituloDuplicado();

}  // namespace testsupport
