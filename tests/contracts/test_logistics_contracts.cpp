// The logistics contracts: trip monitoring (types that extend others), trip programming (three
// bindings, schema-ordered fields, a shared XML document, two types per XML name) and the seven small
// services (rpc and document styles, odd encodings, in/out parameters, plain string types); then the
// module's totals with every unit in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contracts/Contracts.h"
#include "contracts/logistics/ApisulLog.h"
#include "contracts/logistics/SmallServices.h"
#include "contracts/logistics/WSIntegracaoRavex.h"
#include "platform/soap/Remotable.h"
#include "platform/soap/Runtime.h"

namespace {

// Registers the logistics contract tables into a soap::Runtime local to the test and reads them
// back from three sides: the Unit with its types and interfaces, the invocation registry and the
// remotable type registry. The first tests register their units directly, while the last two go
// through RegisterContracts and find units by name. Some also build TRemotable objects from
// registered types to follow stored state and ownership. Registration has to come first, since the
// lookups after it read what it filled.
const std::string kDC = "http://schemas.datacontract.org/2004/07/";
const std::string kSivira = "http://localhost/sivirafull/Service.asmx";

// A class's properties in XML order: the base's first.
std::vector<std::string> Sequence(const soap::TypeInfo& cls) {
  // Sized up front because the walk goes from the derived class to its base, so names do not
  // arrive in XML order. Each is placed by its slot, which must be below slotCount; an unclaimed
  // slot stays an empty string and fails the comparison.
  std::vector<std::string> names(cls.slotCount);
  for (const soap::TypeInfo* t = &cls; t; t = t->parent)
    for (const soap::PropInfo& p : t->props) names[p.slot] = p.name;
  return names;
}

// Measures the same registration twice, by walking the units' own tables and by asking the
// registries, so an entry lost between the two shows up as a difference.
TEST(LogisticsContracts, EachUnitAloneHasItsFigures) {
  struct Figures {
    std::vector<const soap::table::UnitTable*> units;
    // operations are counted from the units, methods from the invocation registry, and the two can
    // differ: trip programming has 27 + 11 + 11 = 49 operations but 0 methods. infos takes in the
    // types of every kind other than Class.
    size_t interfaces, operations, methods, params, classes, infos, itemNames;
  } cases[] = {
      {{&contracts::apisul::kUnit}, 1, 12, 12, 23, 88, 19, 29},
      {{&contracts::ravex::kUnit}, 3, 49, 0, 0, 35, 16, 6},
      {{&contracts::small::kPamCard, &contracts::small::kCep, &contracts::small::kMde, &contracts::small::kInvoiceCare,
        &contracts::small::kVisiLog, &contracts::small::kSafeTrace, &contracts::small::kAverbacaoATM},
       7, 32, 1, 2, 4, 5, 1},
  };
  for (const Figures& f : cases) {
    // Only the first unit's name is traced, so a failure among the seven small services appears
    // under the name of kPamCard.
    SCOPED_TRACE(f.units.front()->name);
    // A new runtime for each case keeps one case's entries out of the next one's counts.
    soap::Runtime rt;
    size_t operations = 0, classes = 0, infos = 0;
    for (const auto* table : f.units) {
      const soap::Unit& u = rt.Register(*table);
      for (const soap::InterfaceInfo& i : u.Interfaces()) operations += i.operations.size();
      for (const soap::TypeInfo& t : u.Types()) {
        (t.kind == soap::TypeKind::Class ? classes : infos)++;
        if (t.kind != soap::TypeKind::Class) continue;
        for (const soap::PropInfo& p : t.props) {
          // A property may use a type of its own unit or one that names no unit; a class never
          // reaches into another contract's types.
          EXPECT_TRUE(p.type->unit.empty() || p.type->unit == u.Name()) << t.name << "." << p.name;
        }
      }
    }
    EXPECT_EQ(rt.InvRegistry().InterfaceCount(), f.interfaces);
    EXPECT_EQ(operations, f.operations);
    EXPECT_EQ(rt.InvRegistry().MethodCount(), f.methods);
    EXPECT_EQ(rt.InvRegistry().ParamCount(), f.params);
    EXPECT_EQ(classes, f.classes);
    EXPECT_EQ(infos, f.infos);
    // The built-in entries are there without any contract, so they are taken off first. Trip
    // monitoring must then leave 88 + 19 = 107.
    EXPECT_EQ(rt.RemTypeRegistry().EntryCount() - rt.RemTypeRegistry().BuiltinCount(), f.classes + f.infos);
    EXPECT_EQ(rt.RemTypeRegistry().ExternalPropCount(), f.itemNames);
  }
}

// Follows inheritance through slot order, through item names looked up on a derived type, and
// through an object that is filled and then destroyed.
TEST(LogisticsContracts, TripMonitoringTypesExtendTheirBases) {
  soap::Runtime rt;
  const soap::Unit& u = rt.Register(contracts::apisul::kUnit);
  const auto& reg = rt.RemTypeRegistry();
  EXPECT_EQ(Sequence(*u.Type("RetornoInsereSMP2")),
            (std::vector<std::string>{"MensagensErro", "TransacaoOk", "MensagensAviso", "MensagensSucesso", "AnoSMP",
                                      "IdSMP", "NumeroSMP"}));
  EXPECT_EQ(Sequence(*u.Type("RetornoCancelaSMP2")),
            (std::vector<std::string>{"MensagensErro", "TransacaoOk", "SMPCancelada"}));
  const soap::TypeInfo& reprogramacao = *u.Type("SMPPontoReprogramacaoModeloIntegracao2");
  const std::vector<std::string> ponto = Sequence(*u.Type("SMPPontoModeloIntegracao2"));
  std::vector<std::string> expected = ponto;
  // Built from the base's own sequence: its 23 names take slots 0 to 22, and StatusPonto must
  // follow in slot 23.
  expected.push_back("StatusPonto");
  EXPECT_EQ(ponto.size(), 23u);
  EXPECT_EQ(Sequence(reprogramacao), expected);
  // Item names registered on the base hold for the derived type and its element class.
  EXPECT_EQ(reg.ArrayItemName(reprogramacao, "Cargas"), reg.ArrayItemName(*u.Type("SMPPontoModeloIntegracao2"), "Cargas"));
  // The equality above would also hold if both lookups merely repeated the property's name; this
  // rules that out.
  EXPECT_NE(reg.ArrayItemName(reprogramacao, "Cargas"), "Cargas");
  EXPECT_EQ(reg.ArrayItemName(*u.Type("SMPPontoReprogramacaoModeloIntegracao"), "Coordenadas"), "Coordenada");
  // The key is the namespace with the XML name, which lacks the 2 that ends the unit's own type
  // name.
  EXPECT_EQ(reg.TypeFor(kDC + "ApisulLog.Integracao.Modelo", "SMPModeloIntegracao"), u.Type("SMPModeloIntegracao2"));

  // A derived object frees what every level of it owns.
  auto retorno = std::make_unique<soap::TRemotable>(*u.Type("RetornoInsereSMP2"));
  // The arrays hold unique pointers, so moving them in leaves retorno as the sole owner of both
  // messages.
  soap::ObjectArray erros, avisos;
  erros.push_back(std::make_unique<soap::TRemotable>(*u.Type("RetornoMensagem2")));
  avisos.push_back(std::make_unique<soap::TRemotable>(*u.Type("RetornoMensagem2")));
  EXPECT_TRUE(retorno->SetObjects("MensagensErro", std::move(erros)).empty());
  EXPECT_TRUE(retorno->SetObjects("MensagensAviso", std::move(avisos)).empty());
  retorno->Set("IdSMP", rtl::Variant(int64_t{7}));
  EXPECT_TRUE(retorno->IsStored("IdSMP"));
  // TransacaoOk was never written, so it is not stored, whereas IdSMP is stored once it holds 7.
  EXPECT_FALSE(retorno->IsStored("TransacaoOk"));
  retorno.reset();  // an ASan run of the tests shows anything left behind

  const auto ismp = rt.InvRegistry().Interface(*u.Interface("ISMP"));
  const soap::MethodEntry* m = ismp->FindMethod("InserePontoSMP");
  // An assertion rather than an expectation, because the next lines index both parameters.
  ASSERT_EQ(m->params.size(), 2u);
  EXPECT_EQ(m->params[0].name, "listPontoSMP");
  EXPECT_EQ(soap::InfoValue(m->params[0].info, "ArrayItemName"), "SMPPontoModeloIntegracao");
  EXPECT_EQ(soap::InfoValue(m->params[1].info, "Namespace"), kDC + "ApisulLog.Integracao.Modelo.Retorno");
  EXPECT_EQ(ismp->FindMethod("BuscaListaSMP")->params.size(), 1u);
}

// Checks the three bindings first, then which type answers for a shared XML name, and last how
// records treat required fields and a shared document.
TEST(LogisticsContracts, TripProgrammingHasThreeBindingsAndSchemaOrderedTypes) {
  soap::Runtime rt;
  const soap::Unit& u = rt.Register(contracts::ravex::kUnit);
  const auto& reg = rt.RemTypeRegistry();
  const auto& inv = rt.InvRegistry();
  struct Binding {
    const char* name;
    // Compared as a whole, so an extra flag fails as surely as a missing one. Only the Soap
    // binding carries ioDocument.
    uint8_t options;
    std::string action;
    size_t operations;
  } bindings[] = {
      {"SiviraFullWebServiceSoap", soap::ioDocument | soap::ioHasNamespace | soap::ioHasDefaultSOAPAction,
       kSivira + "/Autenticar", 27},
      {"SiviraFullWebServiceHttpGet", soap::ioHasNamespace | soap::ioHasDefaultSOAPAction, "", 11},
      {"SiviraFullWebServiceHttpPost", soap::ioHasNamespace | soap::ioHasDefaultSOAPAction, "", 11},
  };
  for (const Binding& b : bindings) {
    const soap::InterfaceInfo& i = *u.Interface(b.name);
    const auto e = inv.Interface(i);
    EXPECT_EQ(e->ns, kSivira) << b.name;
    EXPECT_EQ(e->options, b.options) << b.name;
    EXPECT_EQ(inv.SOAPAction(i, "Autenticar"), b.action) << b.name;
    EXPECT_EQ(i.operations.size(), b.operations) << b.name;
    // These interfaces describe their operations in the unit but have no method entries, so the
    // checks below use FindOperation and not FindMethod.
    EXPECT_TRUE(e->methods.empty()) << b.name;
  }
  const soap::InterfaceInfo& get = *u.Interface("SiviraFullWebServiceHttpGet");
  EXPECT_EQ(get.FindOperation("Autenticar")->result, u.Type("Retorno"));
  EXPECT_EQ(get.FindOperation("GravarLog")->result, nullptr);
  // Compared by address: the parameter must point at the one built-in String descriptor, not at an
  // equal copy.
  EXPECT_EQ(get.FindOperation("CancelarViagem")->params[2].type, &soap::xsd::String);
  EXPECT_EQ(u.Interface("SiviraFullWebServiceSoap")->FindOperation("RetornarAnomalias")->result,
            u.Type("ArrayOfAnomalia2"));

  struct Lookup {
    const char* xml;
    const char* type;
  } lookups[] = {{"Retorno", "Retorno2"},
                 {"ArrayOfAnomalia", "ArrayOfAnomalia2"},
                 {"ArrayOfNotaEntregue", "ArrayOfNotaEntregue2"},
                 {"ArrayOfRetornoDevolucao", "ArrayOfRetornoDevolucao2"},
                 {"ReturnDataset", "ReturnDataset"},
                 {"StatusVeiculo", "StatusVeiculo2"}};
  // The unit can hold two types for one XML name, yet the registry answers with one. Retorno, the
  // result of the HttpGet Autenticar, gives way here to Retorno2.
  for (const Lookup& l : lookups) EXPECT_EQ(reg.TypeFor(kSivira, l.xml), u.Type(l.type)) << l.xml;

  // Required fields are always stored; optional ones only once written.
  soap::TRemotable viagem(*u.Type("Viagem"));
  // Nothing has been written to viagem, so only the fields' being required can make them stored.
  for (const char* required : {"ViagemPrioritaria", "QtdCaixas", "PossuiOrdemEspecial"})
    EXPECT_TRUE(viagem.IsStored(required)) << required;
  // Property names must be kept exactly as spelled and numbered: Orderm is found as written, and
  // Table1 has the name ending in 6 but not the one ending in 5.
  EXPECT_TRUE(u.Type("CoordenadaRoteiro")->FindProp("Orderm"));
  EXPECT_FALSE(u.Type("Table1")->FindProp("NRCONTROLEPROGRAMACAO5"));
  EXPECT_TRUE(u.Type("Table1")->FindProp("NRCONTROLEPROGRAMACAO6"));

  // The dataset's schema document is shared: the record releases its reference, it does not free it.
  auto schema = std::make_shared<soap::TXMLDocument>(soap::TXMLDocument{"<xs:schema/>"});
  {
    // The inner block ends the record's life before the last count is taken, and the dataset it
    // owns goes with it.
    soap::TRemotable resultado(*u.Type("sgrAdicionarProgramacaoResult"));
    auto dataset = std::make_unique<soap::TRemotable>(*u.Type("ReturnDataset"));
    dataset->SetDocument("schema", schema);
    EXPECT_EQ(resultado.SetObject("ReturnDataset", std::move(dataset)), nullptr);
    // One reference is the local variable's, the other the dataset's; moving the dataset into
    // resultado adds none.
    EXPECT_EQ(schema.use_count(), 2);
  }
  EXPECT_EQ(schema.use_count(), 1);
  EXPECT_EQ(u.Type("ReturnDataset")->FindProp("schema")->flags, soap::kRef);
}

// Runs with all the contracts registered, so each small service must keep its settings beside the
// larger units.
TEST(LogisticsContracts, SmallServicesKeepTheirStylesAndEncodings) {
  soap::Runtime rt;
  contracts::RegisterContracts(rt);
  const auto& inv = rt.InvRegistry();
  struct Case {
    const char* unit;
    const char* iface;
    // The encoding is matched as text, case included: utf-8 and UTF-8 are different values here,
    // and empty means that none is recorded.
    std::string ns, encoding;
    uint8_t options;
    const char* op;
    // The expected action joins namespace and operation with # in the rpc rows, and is empty for
    // execute and xml although their options include ioHasDefaultSOAPAction.
    std::string action;
  } cases[] = {
      {"WS_PamCard", "WSTransacional", "http://localhost/pamcard", "",
       soap::ioDocument | soap::ioHasNamespace | soap::ioHasDefaultSOAPAction, "execute", ""},
      {"WS_CEP", "IKVRCep", "urn:U_KVR-IKVRCep", "utf-8", soap::ioHasNamespace | soap::ioHasDefaultSOAPAction,
       "ConsultaCep", "urn:U_KVR-IKVRCep#ConsultaCep"},
      {"WS_MDE", "IKVR", "urn:U_KVR-IKVR", "utf-8", soap::ioHasNamespace | soap::ioHasDefaultSOAPAction,
       "XmlArmazenado", "urn:U_KVR-IKVR#XmlArmazenado"},
      {"InvoiceCareServices1", "InvoiceCareServicesSoap", "http://tempuri.org/", "utf-8",
       soap::ioDocument | soap::ioHasNamespace | soap::ioHasDefaultSOAPAction, "ObterDadosNFe",
       "http://tempuri.org/ObterDadosNFe"},
      {"U_RoterizacaoVisilogWS", "VisiLog_Rotas_PRO_WSSoap", "http://tempuri.org/", "utf-8",
       soap::ioDocument | soap::ioHasNamespace | soap::ioHasDefaultSOAPAction, "getRotas",
       "http://tempuri.org/getRotas"},
      {"WSIntegracaoSafeTrace", "LeitorCarnesWS", "http://localhost/safetrace/", "UTF-8",
       soap::ioDocument | soap::ioHasNamespace | soap::ioHasDefaultSOAPAction, "xml", ""},
      {"U_AverbacaoSeguroATM", "ATMWebSvrPortType", "urn:ATMWebSvr", "ISO-8859-1",
       soap::ioHasNamespace | soap::ioHasDefaultSOAPAction, "averbaATM", "urn:ATMWebSvr#averbaATM"},
  };
  for (const Case& c : cases) {
    // Both lookups are dereferenced at once, so the names in the table must match the registered
    // ones exactly.
    const soap::InterfaceInfo& i = *rt.FindUnit(c.unit)->Interface(c.iface);
    const auto e = inv.Interface(i);
    EXPECT_EQ(e->ns, c.ns) << c.iface;
    EXPECT_EQ(e->encoding, c.encoding) << c.iface;
    EXPECT_EQ(e->options, c.options) << c.iface;
    EXPECT_EQ(inv.SOAPAction(i, c.op), c.action) << c.iface;
  }

  const soap::Unit& pamcard = *rt.FindUnit("WS_PamCard");
  const auto transacional = inv.Interface(*pamcard.Interface("WSTransacional"));
  const soap::MethodEntry& execute = *transacional->FindMethod("execute");
  EXPECT_EQ(soap::InfoValue(execute.returnInfo, "ReturnName"), "return");
  // The result and the parameter named return carry different flags: the result is also optional,
  // the parameter only unqualified.
  EXPECT_EQ(execute.resultFlags, soap::kOptional | soap::kUnqualified);
  ASSERT_EQ(execute.params.size(), 2u);
  EXPECT_EQ(execute.params[0].name, "arg0");
  EXPECT_EQ(execute.params[0].flags, soap::kUnqualified);
  EXPECT_TRUE(execute.params[0].info.empty());
  EXPECT_EQ(execute.params[1].name, "return");
  EXPECT_EQ(execute.params[1].flags, soap::kUnqualified);
  EXPECT_EQ(soap::InfoValue(execute.params[1].info, "ArrayItemName"), "fields");
  EXPECT_EQ(pamcard.Type("requestTO")->FindProp("fields")->flags,
            soap::kOptional | soap::kNillable | soap::kUnbounded | soap::kUnqualified);
  EXPECT_EQ(rt.RemTypeRegistry().ArrayItemName(*pamcard.Type("requestTO"), "fields"), "fields");

  const soap::InterfaceInfo& ikvr = *rt.FindUnit("WS_MDE")->Interface("IKVR");
  const soap::OperationInfo& apply = *ikvr.FindOperation("AS_ApplyUpdates");
  // Directions are checked by position, so inserting or reordering a parameter of AS_ApplyUpdates
  // moves these checks to the wrong one.
  EXPECT_EQ(apply.params[3].direction, soap::ParamDirection::Var);
  EXPECT_EQ(apply.params[4].direction, soap::ParamDirection::Out);
  EXPECT_EQ(ikvr.FindOperation("AS_Execute")->result, nullptr);
  EXPECT_EQ(ikvr.FindOperation("XmlArmazenado")->result, &soap::xsd::UnsignedByte);
  const soap::OperationInfo& averba = *rt.FindUnit("U_AverbacaoSeguroATM")->Interface("ATMWebSvrPortType")->FindOperation("averbaATM");
  // Must stop the test on a wrong count, since index 33 is read next.
  ASSERT_EQ(averba.params.size(), 49u);
  EXPECT_EQ(averba.params[33].name, "ValorContainner");
  EXPECT_EQ(rt.RemTypeRegistry().TypeFor("http://tempuri.org/", "ObterDadosNFeResult"),
            rt.FindUnit("InvoiceCareServices1")->Type("ObterDadosNFeResult"));
  // A record of required fields is always stored whole.
  soap::TRemotable cep(*rt.FindUnit("WS_CEP")->Type("CepStruct"));
  EXPECT_TRUE(cep.IsStored("bairro"));
}

// Sums the units' tables and sets them beside the registry totals. A new unit needs its name in
// the list below as well as new totals, because the registries count it whether it is listed or
// not.
TEST(LogisticsContracts, TheModuleHoldsEveryUnit) {
  soap::Runtime rt;
  contracts::RegisterContracts(rt);
  size_t operations = 0, classes = 0, arrays = 0, enums = 0, strings = 0, values = 0;
  for (const char* name : {"WSCargas", "WSNFe", "WSCTe", "WSMDFe", "ApisulLog", "WSIntegracaoRavex", "WS_PamCard",
                           "WS_CEP", "WS_MDE", "InvoiceCareServices1", "U_RoterizacaoVisilogWS",
                           "WSIntegracaoSafeTrace", "U_AverbacaoSeguroATM"}) {
    const soap::Unit* u = rt.FindUnit(name);
    // Ends the test at a missing unit, before the pointer is used.
    ASSERT_TRUE(u) << name;
    for (const soap::InterfaceInfo& i : u->Interfaces()) operations += i.operations.size();
    for (const soap::TypeInfo& t : u->Types()) {
      switch (t.kind) {
        case soap::TypeKind::Class: ++classes; break;
        case soap::TypeKind::Array: ++arrays; break;
        // Enumeration values are totalled on their own; they are not registry entries.
        case soap::TypeKind::Enumeration: ++enums, values += t.values.size(); break;
        case soap::TypeKind::Simple: ++strings; break;
      }
    }
  }
  EXPECT_EQ(classes, 1101u);
  EXPECT_EQ(arrays, 223u);
  EXPECT_EQ(enums, 235u);
  EXPECT_EQ(values, 1654u);
  EXPECT_EQ(strings, 2u);
  // Exceeds the 201 methods by 80: the 49 operations of trip programming and 31 of the small
  // services' 32 have no method entry.
  EXPECT_EQ(operations, 281u);
  EXPECT_EQ(rt.InvRegistry().InterfaceCount(), 15u);
  EXPECT_EQ(rt.InvRegistry().MethodCount(), 201u);
  EXPECT_EQ(rt.InvRegistry().ParamCount(), 432u);
  // The sum of the four kinds above: 1101 + 223 + 235 + 2 = 1561.
  EXPECT_EQ(rt.RemTypeRegistry().EntryCount() - rt.RemTypeRegistry().BuiltinCount(), 1561u);
  EXPECT_EQ(rt.RemTypeRegistry().ExternalPropCount(), 259u);
}

}  // namespace
