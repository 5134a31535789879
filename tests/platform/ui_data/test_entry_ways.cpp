// The two ways a value reaches a field of a declared kind from a window's code: what a person gives
// through the reader, refused by the kind and by the field's own rule; what the program copies from
// stored data through the copy path, kept as the box would keep it and left to the save. A write
// around both ends the test that drives it, naming the field and the call.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/data/Field.h"
#include "platform/data/FieldEntry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/data/EntryMarks.h"
#include "tests/platform/ui_data/UiDataTest.h"

namespace janela {
// Writes as a window's code makes them (defined at the end of this file, under a window's file name).
void Escreve(data::Field& f, const char* valor);
void Copia(data::Field& f, const rtl::Variant& valor);
void Le(data::Field& f, const char* valor);
void Limpa(data::Field& f);
// The same write as the code of one folder makes it: each module's window code, then the code of the
// platform, the host stand-in, the contract types and the benchmarks.
struct Escrita {
  const char* pasta;
  void (*escreve)(data::Field& f, const char* valor);
};
extern const Escrita kDosModulos[7];
extern const Escrita kDeFora[4];
}  // namespace janela

namespace {

class EntryWays : public uidatatest::UiDataTest {
 protected:
  void SetUp() override {
    UiDataTest::SetUp();
    data::DeclareColumnKinds(kKinds);
    F("TIPO").SetDisplayLabel("Dígito");
    // The field's own rule, as a window sets one: it judges what a person gives.
    F("TIPO").OnValidate = [](data::Field& f) {
      if (!data::IsCopying() && f.AsString() == "U") throw rtl::EConvertError("'U' não serve aqui");
    };
    form->Q_Dados->Edit();
  }
  void TearDown() override {
    data::DeclareColumnKinds({});
    UiDataTest::TearDown();
  }
  std::string Stored() { return Db("select coalesce(tipo, 'NULL') || '/' || nome from grid_teste where codigo = 1"); }

  static constexpr data::ColumnKind kKinds[] = {{"GRID_TESTE.TIPO", data::EntryMark::Digit}};
};

TEST_F(EntryWays, ACopyKeepsItsDatumAsTheBoxWouldAndTheFieldsRuleLeavesItToTheSave) {
  janela::Copia(F("TIPO"), rtl::Variant(" u "));
  EXPECT_EQ(F("TIPO").AsString(), "U");
  Save();
  EXPECT_EQ(Stored(), "U/Banco Alfa");
  // A copy loses the marks no one sees and the blanks of other widths around it as a box would; a
  // code's full-width letter or superscript digit is its plain one, a name keeps its ordinal sign.
  const struct {
    const char* campo;
    const char* copiado;
    const char* guardado;
  } copias[] = {
      {"TIPO", "\u200B\uFF56\u00A0", "V"},
      {"TIPO", "\u2077", "7"},  // a superscript digit, as a registry's text may hold it
      {"TIPO", "\uFEFF\u00AD\u2060w\u200F", "W"},
      {"NOME", "\u3000Banco\u00AD Beta n\u00BA\u200B 2\u2007", "Banco Beta n\u00BA 2"},
  };
  form->Q_Dados->Edit();
  for (const auto& c : copias) {
    SCOPED_TRACE(c.copiado);
    janela::Copia(F(c.campo), rtl::Variant(std::string(c.copiado)));
    EXPECT_EQ(F(c.campo).AsString(), c.guardado);
  }
  Save();
  EXPECT_EQ(Stored(), "W/Banco Beta n\u00BA 2");
}

TEST_F(EntryWays, WhatAPersonGivesMeetsTheKindAndTheFieldsRule) {
  EXPECT_THROW(janela::Le(F("TIPO"), "u"), rtl::EConvertError);
  EXPECT_THROW(janela::Le(F("TIPO"), "12"), rtl::EConvertError);
  janela::Le(F("TIPO"), " s ");
  Save();
  EXPECT_EQ(Stored(), "S/Banco Alfa");
}

TEST_F(EntryWays, AWindowsWriteAroundBothWaysEndsTheTestNamingTheFieldAndTheCall) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(janela::Escreve(F("TIPO"), "u"),
               "Entry guard: payables/UmaJanela.cpp:[0-9]+ .*janela::Escreve.* writes 'u' into grid_teste.TIPO");
  // Emptying a field, a column of no declared kind and the tests' own writes are no entries.
  janela::Limpa(F("TIPO"));
  janela::Escreve(F("NOME"), "Banco Beta");
  F("TIPO").SetAsString("N");
  Save();
  EXPECT_EQ(Stored(), "N/Banco Beta");
}

// The same window over its records held in memory: the guard reads only the file a write comes from,
// and a test that ends leaves no database of its own behind.
class EntryWaysInMemory : public uidatatest::UiMemoryTest {
 protected:
  void SetUp() override {
    UiMemoryTest::SetUp();
    data::DeclareColumnKinds(kKinds);
    form->Q_Dados->Edit();
  }
  void TearDown() override {
    data::DeclareColumnKinds({});
    UiMemoryTest::TearDown();
  }

  static constexpr data::ColumnKind kKinds[] = {{"TIPO", data::EntryMark::Digit}};
};

// Every module folder's window code is watched, the title windows' no more than the bank pages', the
// DDA desk's or the frame's: each such write ends the test naming its file. What the platform, the host
// stand-in, the contract types and the benchmarks write is theirs to write.
TEST_F(EntryWaysInMemory, AWriteAroundBothWaysFromAnyModuleFolderEndsTheTestNamingItsFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const janela::Escrita& e : janela::kDosModulos) {
    SCOPED_TRACE(e.pasta);
    const std::string site = std::string("Entry guard: ") + e.pasta + "/UmaJanela\\.cpp:[0-9]+ ";
    EXPECT_DEATH(e.escreve(F("TIPO"), "u"), site + ".*janela::" + e.pasta + "::Escreve.* writes 'u' into TIPO");
  }
  const char* valores[] = {"P", "H", "C", "B"};
  for (size_t i = 0; i < std::size(janela::kDeFora); ++i) {
    SCOPED_TRACE(janela::kDeFora[i].pasta);
    janela::kDeFora[i].escreve(F("TIPO"), valores[i]);
    EXPECT_EQ(F("TIPO").AsString(), valores[i]);
  }
}

}  // namespace

// The guard knows the modules' code by the file it is written in.
#line 1 "payables/UmaJanela.cpp"
namespace janela {
void Escreve(data::Field& f, const char* valor) { f.SetAsString(valor); }
void Copia(data::Field& f, const rtl::Variant& valor) { data::CopyEntry(f, valor); }
void Le(data::Field& f, const char* valor) { ui::WriteEntry(f, rtl::Variant(valor)); }
void Limpa(data::Field& f) { f.SetValue(rtl::Variant::Null()); }
}  // namespace janela

// The same write under each folder's file name, which is all the guard goes by.
#define VELOR_ESCREVE(pasta)                                                \
  namespace janela::pasta {                                                 \
  void Escreve(data::Field& f, const char* valor) { f.SetAsString(valor); } \
  }
#line 1 "modality/UmaJanela.cpp"
VELOR_ESCREVE(modality)
#line 1 "epayments/UmaJanela.cpp"
VELOR_ESCREVE(epayments)
#line 1 "bank/UmaJanela.cpp"
VELOR_ESCREVE(bank)
#line 1 "dda/UmaJanela.cpp"
VELOR_ESCREVE(dda)
#line 1 "forms/UmaJanela.cpp"
VELOR_ESCREVE(forms)
#line 1 "frame/UmaJanela.cpp"
VELOR_ESCREVE(frame)
#line 1 "payables/UmaJanela.cpp"
VELOR_ESCREVE(payables)
#line 1 "platform/ui/UmControle.cpp"
VELOR_ESCREVE(platform)
#line 1 "host/UmaJanelaDoHost.cpp"
VELOR_ESCREVE(host)
#line 1 "contracts/cargo/UmTipo.cpp"
VELOR_ESCREVE(contracts)
#line 1 "bench/UmaMedida.cpp"
VELOR_ESCREVE(bench)
#line 1 "tests/platform/ui_data/test_entry_ways.cpp"
namespace janela {
const Escrita kDosModulos[7] = {{"modality", modality::Escreve}, {"epayments", epayments::Escreve},
                                {"bank", bank::Escreve},         {"dda", dda::Escreve},
                                {"forms", forms::Escreve},       {"frame", frame::Escreve},
                                {"payables", payables::Escreve}};
const Escrita kDeFora[4] = {{"platform", platform::Escreve},
                            {"host", host::Escreve},
                            {"contracts", contracts::Escreve},
                            {"bench", bench::Escreve}};
}  // namespace janela
