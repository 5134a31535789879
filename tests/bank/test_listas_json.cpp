// The column-to-JSON lists: built at load with their entries in order, freed at unload; both
// modules carry them.

#include <gtest/gtest.h>

#include <string>

#include "bank/json/UDeDadosParaJSON.h"
#include "host/HostSession.h"
#include "tests/support/TestDb.h"

namespace {

using bank::TJSONTipoCampo;

// Each test here starts with the bank globals freshly built and ends with them freed, so no test
// depends on another's state. The contents are read in two ways: directly through the list
// pointers, or as text from EstadoListasJSON, which takes a query key such as "json:counts" and
// answers with one line. The last test puts the same queries to two loaded modules through their
// State call and compares them with this process's globals.
class ListasJSON : public ::testing::Test {
 protected:
  void SetUp() override { bank::CriaListasJSON(); }
  void TearDown() override { bank::LiberaListasJSON(); }
};

TEST_F(ListasJSON, LoadBuildsTheFiveListsWithTheirEntriesInOrder) {
  ASSERT_TRUE(bank::ListaTituloJSON && bank::ListaImpressaoJSON && bank::ListaCedenteJSON && bank::ListaContaJSON &&
              bank::ListaConvenioJSON);
  // The figures follow the order of the pointers above, title list first. They bound the indexes
  // asked for below: 57 is the last of 58 title entries, 10 the last of 11 in the second-longest
  // list checked for its end, and 14 the last of 15.
  EXPECT_EQ(bank::EstadoListasJSON("json:counts"), "58 1 11 10 15");
  const struct {
    const char* chave;  // "json:<list> <n>"
    const char* item;   // key|dataset column|JSON name|type
  } casos[] = {
      {"json:ListaTituloJSON 0", "LOCAL_PAGAMENTO|LOCAL_PAGAMENTO|TituloLocalPagamento|tpString"},
      {"json:ListaTituloJSON 11", "COMPLEMENTO_CEDENTE|COMPLEMENTO_CEDENTE|SacadoEnderecoComplemento|tpString"},
      {"json:ListaTituloJSON 13", "SacadoEnderecoPais|SacadoEnderecoPais|SacadoEnderecoPais|tpString"},
      {"json:ListaTituloJSON 22", "VALOR|VALOR|TituloValor|tpMoney"},
      {"json:ListaTituloJSON 25", "||TituloCodDesconto|tpString"},
      {"json:ListaTituloJSON 57", "||TituloTipoCobranca|tpString"},
      {"json:ListaImpressaoJSON 0", "TIPO_IMPRESSAO_PLUGBOLETO|TIPO_IMPRESSAO_PLUGBOLETO|TipoImpressao|tpInteger"},
      {"json:ListaCedenteJSON 0", "CedenteRazaoSocial|||tpString"},
      {"json:ListaCedenteJSON 10", "CedenteEmail|||tpString"},
      {"json:ListaContaJSON 8", "ContaValidacaoAtiva|||tpBoolean"},
      {"json:ListaContaJSON 9", "ContaImpressaoAtualizada|||tpBoolean"},
      {"json:ListaConvenioJSON 8", "Conta|||tpInteger"},
      {"json:ListaConvenioJSON 9", "ConvenioDensidaDeRemessa|||tpInteger"},
      {"json:ListaConvenioJSON 14", "ConvenioNossoNumeroBanco|||tpBoolean"},
  };
  for (const auto& c : casos) EXPECT_EQ(bank::EstadoListasJSON(c.chave), c.item) << c.chave;
}

// Several entries share the empty key, so the list must accept duplicates and IndexOf must return
// the lowest match, which is entry 25 in the table above.
TEST_F(ListasJSON, TheEmptyKeyFindsTheFirstFieldNoColumnFeeds) {
  const bank::TListaJSON& l = *bank::ListaTituloJSON;
  const int i = l.IndexOf("");
  ASSERT_GE(i, 0);
  EXPECT_EQ(l.Objects(i)->NomeColunaAPI(), "TituloCodDesconto");
  int vazias = 0;
  for (int k = 0; k < l.Count(); ++k) vazias += l.Strings(k).empty();
  // 26 of the 58 title entries have an empty key, which leaves 32 that can be found by a name of
  // their own.
  EXPECT_EQ(vazias, 26);
  // The key is stored as VALOR, so this lookup also shows that IndexOf ignores letter case.
  EXPECT_EQ(l.Objects(l.IndexOf("valor"))->TipoDoCampoJSON(), TJSONTipoCampo::tpMoney);
}

TEST_F(ListasJSON, UnloadFreesEveryListAndClearsTheVariables) {
  // TearDown frees once more after this test, so the release has to cope with lists that are
  // already gone.
  bank::LiberaListasJSON();
  EXPECT_EQ(bank::EstadoListasJSON("json:counts"), "- - - - -");
  EXPECT_FALSE(bank::ListaTituloJSON || bank::ListaImpressaoJSON || bank::ListaCedenteJSON || bank::ListaContaJSON ||
               bank::ListaConvenioJSON);
  bank::LiberaListasJSON();  // a second unload finds nothing to free
}

// Does not derive from ListasJSON, so nothing builds the lists in this process; the dashes
// expected at the end rely on that.
class ListasJSONNosModulos : public testsupport::DbTest {};

TEST_F(ListasJSONNosModulos, EachModuleBuildsItsOwnListsWhenItLoads) {
  // Declared before the modules, so the connections are destroyed after them when the test ends.
  host::HostConnection c1(Db().Conninfo()), c2(Db().Conninfo());
  host::LoadedModule a(FINPAYABLES_SO), b(FINPAYMENTS_SO);
  for (host::LoadedModule* m : {&a, &b}) {
    VelorHostOptions o{};
    o.abi_version = VELOR_HOST_ABI_VERSION;
    o.presenter = VELOR_PRESENTER_HEADLESS;
    m->Attach(o);
  }
  a.DBSync(nullptr, c1.Handle(), nullptr);
  b.DBSync(nullptr, c2.Handle(), nullptr);
  for (host::LoadedModule* m : {&a, &b}) {
    EXPECT_EQ(m->State("json:counts"), "58 1 11 10 15");
    EXPECT_EQ(m->State("json:ListaConvenioJSON 9"), "ConvenioDensidaDeRemessa|||tpInteger");
  }
  // This process's own copy is not the modules'.
  EXPECT_EQ(bank::EstadoListasJSON("json:counts"), "- - - - -");
  a.LibExit();
  b.LibExit();
}

}  // namespace
