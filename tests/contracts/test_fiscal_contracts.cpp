// The NF-e, CT-e and MDF-e contracts: each unit alone in a runtime of its own (its figures, every
// reference inside the unit, its operations' entries), then the module's unit order, where a type
// name that an earlier unit registered yields the earlier unit's class while each unit's classes
// keep their own entries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contracts/Contracts.h"
#include "contracts/cargo/WSCargas.h"
#include "contracts/fiscal/WSCTe.h"
#include "contracts/fiscal/WSMDFe.h"
#include "contracts/fiscal/WSNFe.h"
#include "platform/soap/Runtime.h"

namespace {

// Walks each contract unit's type information and compares it with what the registries hold after
// registration, first with one unit per runtime and then with all of them in one. The figures
// table drives the first check. The shared runtime, filled by RegisterContracts, serves the checks
// on parameter entries and on lookups by namespace and XML name. Those lookups depend on
// registration order, whereas lookups through a unit or a type do not.
const std::string kDC = "http://schemas.datacontract.org/2004/07/";
// Only the common start of two namespaces: the tests append either the serialization arrays path
// or "/Message".
const std::string kSer = "http://schemas.microsoft.com";

// The class figure counts complex types and their element classes together, and infos counts the
// array and enumeration types. For the cargo unit that is 2 * 234 = 468 classes and 89 + 91 = 180
// infos. The params figure includes the result entries.
struct UnitFigures {
  const soap::table::UnitTable* table;
  size_t methods, params, classes, infos, itemNames, fields;
};

// Columns follow the struct: methods, params, classes, infos, item names, fields. The initialisers
// are positional, so reordering the members would silently move the figures.
const UnitFigures kUnits[] = {
    {&contracts::cargo::kUnit, 101, 187, 468, 180, 117, 2203},
    {&contracts::nfe::kUnit, 34, 82, 174, 80, 32, 904},
    {&contracts::cte::kUnit, 42, 110, 238, 111, 53, 1058},
    {&contracts::mdfe::kUnit, 11, 28, 94, 49, 21, 453},
};

TEST(FiscalContracts, EachUnitAloneHasItsFiguresAndResolvesInsideItself) {
  for (const UnitFigures& f : kUnits) {
    SCOPED_TRACE(f.table->name);
    // One runtime per unit. In a shared one, a pair already taken by an earlier unit would yield
    // that unit's class and the TypeFor comparison below would fail.
    soap::Runtime rt;
    const soap::Unit& u = rt.Register(*f.table);
    const auto& reg = rt.RemTypeRegistry();
    size_t classes = 0, infos = 0, fields = 0;
    // Null counts as a failure, so this also proves that the reference is set. An empty unit name
    // passes, as it belongs to a type outside the contract units.
    auto inUnit = [&](const soap::TypeInfo* t) { return t && (t->unit.empty() || t->unit == u.Name()); };
    for (const soap::TypeInfo& t : u.Types()) {
      if (t.kind != soap::TypeKind::Class) {
        ++infos;
        if (t.kind == soap::TypeKind::Array) {
          EXPECT_TRUE(inUnit(t.item)) << t.name;
        }
        continue;
      }
      ++classes;
      // Skips the lookup check below, which would return the parent instead of this class, and
      // keeps the field total to complex types.
      if (t.parent) {  // an element class: its complex type's XML pair, no properties
        EXPECT_TRUE(t.props.empty()) << t.name;
        EXPECT_EQ(reg.XmlNameOf(t), reg.XmlNameOf(*t.parent)) << t.name;
        continue;
      }
      EXPECT_EQ(reg.TypeFor(reg.EntryOf(t)->ns, reg.XmlNameOf(t)), &t) << t.name;
      for (const soap::PropInfo& p : t.props) {
        ++fields;
        EXPECT_TRUE(inUnit(p.type)) << t.name << "." << p.name;
        if (p.type->kind == soap::TypeKind::Array) {
          // The item name is registered for the class and property together and must match the
          // item type's XML name, which can differ from its type name by a digit.
          EXPECT_EQ(reg.ArrayItemName(t, p.name), reg.XmlNameOf(*p.type->item)) << t.name << "." << p.name;
        }
      }
    }
    EXPECT_EQ(classes, f.classes);
    EXPECT_EQ(infos, f.infos);
    EXPECT_EQ(fields, f.fields);
    // Every class and every info has exactly one entry beyond the built-in ones; for the NF-e unit
    // that is 174 + 80 = 254.
    EXPECT_EQ(reg.EntryCount() - reg.BuiltinCount(), f.classes + f.infos);
    EXPECT_EQ(reg.ExternalPropCount(), f.itemNames);
    EXPECT_EQ(rt.InvRegistry().MethodCount(), f.methods);
    EXPECT_EQ(rt.InvRegistry().ParamCount(), f.params);
    for (const soap::InterfaceInfo& i : u.Interfaces())
      for (const soap::OperationInfo& op : i.operations) {
        // inUnit refuses null, so this also requires every operation to have a result type.
        EXPECT_TRUE(inUnit(op.result)) << op.name;
        for (const soap::ParamInfo& p : op.params) EXPECT_TRUE(inUnit(p.type)) << op.name << "." << p.name;
      }
  }
}

TEST(FiscalContracts, ParameterEntriesFollowEachUnitsRules) {
  soap::Runtime rt;
  // Registers the units together, so these entries are checked in the same surroundings as the
  // ordering test below.
  contracts::RegisterContracts(rt);
  const uint8_t N = soap::kNillable;
  struct P {
    std::string name, ns, items;
    // In these cases the enumeration parameters and the stream body expect 0, the others
    // kNillable.
    uint8_t flags;
  };
  const std::string arrays = kSer + "/2003/10/Serialization/Arrays";
  struct Case {
    const char* unit;
    const char* iface;
    std::string op;
    std::vector<P> params;
  } cases[] = {
      {"WSNFe", "INFe", "EnviarImagemCanhoto",
       {{"latitude", "", "", N}, {"longitude", "", "", N}, {"tokenImagem", "", "", N},
        {"dataEntregaNotaCliente", "", "", N}, {"chaveNFe", "", "", N}, {"cnpjCpfEmissor", "", "", N}}},
      {"WSNFe", "INFe", "EnvioNFeColeta",
       {{"numeroOS", "", "", N}, {"numeroContainer", "", "", N}, {"listaLacres", arrays, "string", N},
        {"listaChaves", arrays, "string", N}}},
      {"WSNFe", "INFe", "IntegrarNotaFiscal", {{"tokenXML", kDC + "Dominio.ObjetosDeValor.Embarcador.NFe", "", N}}},
      {"WSNFe", "INFe", "EnviarStreamImagemCanhoto", {{"imagem", kSer + "/Message", "", 0}}},
      {"WSMDFe", "IMDFe", "AtualizarSituacaoMDFeAquaviario",
       {{"chaveMDFe", "", "", N}, {"statusMDFe", kDC + "Dominio.Enumeradores", "", 0}, {"protocolo", "", "", N},
        {"mensagemRetornoSefaz", "", "", N}, {"motivo", "", "", N}}},
      {"WSMDFe", "IMDFe", "BuscarMDFes",
       {{"tipoDocumentoRetorno", kDC + "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "", 0}}},
      {"WSCTe", "ICTe", "BuscarCTesTk",
       {{"protocolo", kDC + "Dominio.ObjetosDeValor.WebService.Carga", "", N},
        {"tipoDocumentoRetorno", kDC + "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "", 0},
        {"token", "", "", N}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // Goes through the unit by name, so the interface found does not depend on which unit
    // registered first.
    const soap::InterfaceInfo& iface = *rt.FindUnit(c.unit)->Interface(c.iface);
    const auto e = rt.InvRegistry().Interface(iface);
    EXPECT_EQ(rt.InvRegistry().SOAPAction(iface, c.op), "http://tempuri.org/" + std::string(c.iface) + "/" + c.op);
    EXPECT_EQ(e->options, soap::ioDocument | soap::ioHasNamespace | soap::ioHasDefaultSOAPAction);
    const soap::MethodEntry* m = e->FindMethod(c.op);
    ASSERT_TRUE(m);
    EXPECT_EQ(soap::InfoValue(m->returnInfo, "ReturnName"), c.op + "Result");
    // The extra entry is the result, which always comes last. Stopping here on a mismatch keeps
    // the loop from reading past the end.
    ASSERT_EQ(m->params.size(), c.params.size() + 1);
    for (size_t i = 0; i < c.params.size(); ++i) {
      EXPECT_EQ(m->params[i].name, c.params[i].name);
      EXPECT_EQ(soap::InfoValue(m->params[i].info, "Namespace"), c.params[i].ns) << c.params[i].name;
      EXPECT_EQ(soap::InfoValue(m->params[i].info, "ArrayItemName"), c.params[i].items) << c.params[i].name;
      EXPECT_EQ(m->params[i].flags, c.params[i].flags) << c.params[i].name;
    }
    EXPECT_EQ(m->params.back().name, c.op + "Result");
    EXPECT_EQ(soap::InfoValue(m->params.back().info, "Namespace"), kDC + "RUR.WebService");
  }
}

TEST(FiscalContracts, InTheModuleOrderTheFirstUnitToRegisterAPairWinsIt) {
  soap::Runtime rt;
  contracts::RegisterContracts(rt);
  const auto& reg = rt.RemTypeRegistry();
  // The unit is put in front because type names repeat between units: both the cargo and the CT-e
  // unit have a CTe4, and the bare name would not show which one won.
  auto qualified = [&](const std::string& ns, const std::string& xml) {
    const soap::TypeInfo* t = reg.TypeFor(ns, xml);
    return t ? std::string(t->unit) + "." + std::string(t->name) : std::string();
  };
  struct Probe {
    std::string ns, xml, winner;
  } probes[] = {
      {kDC + "Dominio.ObjetosDeValor.WebService.CTe", "CTe", "WSCargas.CTe4"},
      {kDC + "Dominio.ObjetosDeValor.WebService.CTe", "ArrayOfCTe", "WSCargas.ArrayOfCTe2"},
      {kDC + "Dominio.ObjetosDeValor.Embarcador.NFe", "ArrayOfNotaFiscal", "WSCargas.ArrayOfNotaFiscal2"},
      {kDC + "Dominio.ObjetosDeValor.WebService.Carga", "Protocolos", "WSCargas.Protocolos4"},
      {kDC + "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa", "WSCargas.Empresa3"},
      {kSer + "/Message", "StreamBody", "WSNFe.StreamBody"},
      {kDC + "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "TipoDocumentoRetorno", "WSCTe.TipoDocumentoRetorno"},
      {kDC + "Dominio.ObjetosDeValor.MDFe", "ValePedagio", "WSNFe.ValePedagio2"},
      {kDC + "Dominio.ObjetosDeValor.Embarcador.NFe", "TokenNF", "WSNFe.TokenNF2"},
  };
  // The expected winners encode the registration order. The cargo unit takes the pairs it shares
  // with the NF-e and CT-e units, so registering it after them would change these results.
  for (const Probe& p : probes) EXPECT_EQ(qualified(p.ns, p.xml), p.winner) << p.ns << " " << p.xml;

  // Each unit alone finds its own class for the same pairs.
  {
    // The braces limit these names: nfe is a runtime in here and a unit further down.
    soap::Runtime cte;
    const soap::Unit& u = cte.Register(contracts::cte::kUnit);
    EXPECT_EQ(cte.RemTypeRegistry().TypeFor(kDC + "Dominio.ObjetosDeValor.WebService.CTe", "CTe"), u.Type("CTe4"));
    // The same pair that gives the cargo unit's ArrayOfCTe2 in the shared runtime gives this
    // unit's ArrayOfCTe when it is registered alone.
    EXPECT_EQ(cte.RemTypeRegistry().TypeFor(kDC + "Dominio.ObjetosDeValor.WebService.CTe", "ArrayOfCTe"),
              u.Type("ArrayOfCTe"));
    soap::Runtime nfe;
    const soap::Unit& n = nfe.Register(contracts::nfe::kUnit);
    EXPECT_EQ(nfe.RemTypeRegistry().TypeFor(kDC + "Dominio.ObjetosDeValor.Embarcador.NFe", "ArrayOfNotaFiscal"),
              n.Type("ArrayOfNotaFiscal"));
  }

  // By class, each unit's own entry: the NF-e and MDF-e units number the two "Empresa" types the other way round.
  const soap::Unit& nfe = *rt.FindUnit("WSNFe");
  const soap::Unit& mdfe = *rt.FindUnit("WSMDFe");
  // EntryOf takes the type itself, so losing the XML pair to an earlier unit does not affect what
  // it returns. The same type name, Empresa2, therefore gives a different namespace for each unit.
  EXPECT_EQ(reg.XmlNameOf(*nfe.Type("Empresa2")), "Empresa");
  EXPECT_EQ(reg.EntryOf(*nfe.Type("Empresa2"))->ns, kDC + "Dominio.ObjetosDeValor");
  EXPECT_EQ(reg.EntryOf(*mdfe.Type("Empresa2"))->ns, kDC + "Dominio.ObjetosDeValor.Embarcador.Pessoas");
  EXPECT_EQ(reg.ArrayItemName(*nfe.Type("PaginacaoOfNotaFiscal6G1AQy_Sx2"), "Itens"), "NotaFiscal");
  // Enumeration texts are compared letter for letter, so the table must keep this spelling
  // exactly.
  EXPECT_EQ(nfe.Type("SituacaoDigitalizacaoCanhoto")->values[2], "AgAprovocao");
}

}  // namespace
