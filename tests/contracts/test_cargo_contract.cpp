// The cargo contract as its unit registers it into a runtime of its own: the unit's figures, every
// reference inside the unit, lookups both ways for the types that share an XML name, the
// operations' entries, the setting-dependent texts, and the property pattern on real classes.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "contracts/cargo/WSCargas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/soap/Remotable.h"
#include "platform/soap/Runtime.h"

namespace {

// Registers the cargo unit's tables into a soap::Runtime and checks what the registries then hold.
// Two lookups run through the tests: from a namespace and XML name to a type, and from a type back
// to its entry. Operations are checked through the invocation registry, and TRemotable objects are
// built from the registered type information to exercise storage and ownership. The fixture
// registers with default settings; the final test builds its own runtimes, because the settings
// shape the namespaces and some enumeration texts at registration.
const std::string kDC = "http://schemas.datacontract.org/2004/07/";
const std::string kArrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";

// Registration happens in the constructor, so each test gets a new runtime and a change made by
// one test cannot reach the next.
class CargoUnit : public ::testing::Test {
 protected:
  CargoUnit() : unit_(rt_.Register(contracts::cargo::kUnit)) {}
  // Throws on an unknown name, so a misspelt type in a test ends that test with the name in the
  // message instead of dereferencing null.
  const soap::TypeInfo& T(const char* name) {
    const soap::TypeInfo* t = unit_.Type(name);
    if (!t) throw std::logic_error(std::string("no type ") + name);
    return *t;
  }
  // Turns a failed lookup into an empty string, so a mismatch prints as two readable names rather
  // than two pointers.
  std::string Found(const std::string& ns, const std::string& xml) {
    const soap::TypeInfo* t = rt_.RemTypeRegistry().TypeFor(ns, xml);
    return t ? std::string(t->name) : std::string();
  }
  const soap::InterfaceInfo& ICargas() { return *unit_.Interface("ICargas"); }
  soap::InterfaceEntry Entry() { return *rt_.InvRegistry().Interface(ICargas()); }

  // Must stay declared before unit_: members are initialised in declaration order, and unit_ is
  // bound to what rt_.Register returns.
  soap::Runtime rt_;
  const soap::Unit& unit_;
};

TEST_F(CargoUnit, FiguresAndReferencesOfTheUnit) {
  // The local kArrays is a count and hides the namespace string of the same name for the length of
  // this test.
  constexpr size_t kComplexTypes = 234, kArrays = 89, kEnumerations = 91, kEnumValues = 676;
  // 2203 fields less 2147 optional ones leaves 56 that are always stored, the booking properties
  // used further down among them. Item names are kept per class and property, not per array type,
  // which is how 117 of them can go with 89 array types.
  constexpr size_t kFields = 2203, kOptionalFields = 2147, kItemNames = 117;
  constexpr size_t kOperations = 101, kParamEntries = 187;

  size_t complexTypes = 0, elements = 0, arrays = 0, enums = 0, values = 0, fields = 0, optional = 0;
  const auto& reg = rt_.RemTypeRegistry();
  for (const soap::TypeInfo& t : unit_.Types()) {
    switch (t.kind) {
      case soap::TypeKind::Class:
        // An element class shares the namespace and XML name of its complex type and adds no
        // properties of its own, so every such pair belongs to two classes and only one of them
        // can be the answer to a lookup.
        if (t.parent) {
          ++elements;  // the cargo unit extends nothing: a parent is an element class's complex type
          EXPECT_TRUE(t.props.empty()) << t.name;
          EXPECT_EQ(reg.XmlNameOf(t), reg.XmlNameOf(*t.parent)) << t.name;
          EXPECT_EQ(reg.EntryOf(t)->ns, reg.EntryOf(*t.parent)->ns) << t.name;
          // Leaves the switch, so an element class is counted once and never reaches the complex
          // type checks below, where TypeFor would return its parent and the comparison would
          // fail.
          break;
        }
        ++complexTypes;
        // The XML pair yields the complex type, not its element class.
        EXPECT_EQ(reg.TypeFor(reg.EntryOf(t)->ns, reg.XmlNameOf(t)), &t) << t.name;
        for (const soap::PropInfo& p : t.props) {
          ++fields;
          // Optional() adds 1 or 0, so the sum is the number of fields carrying the flag.
          optional += p.Optional();
          // An empty unit name is accepted because types such as the XSD simple types belong to no
          // contract unit; any other name would mean a reference leaking out of this unit.
          EXPECT_TRUE(p.type->unit.empty() || p.type->unit == "WSCargas") << t.name << "." << p.name;
          // No property has an element class as its type.
          EXPECT_FALSE(p.type->kind == soap::TypeKind::Class && p.type->parent) << t.name << "." << p.name;
          if (p.type->kind == soap::TypeKind::Array) {
            // Every array property names its items, by the item type's XML name.
            EXPECT_EQ(reg.ArrayItemName(t, p.name), reg.XmlNameOf(*p.type->item)) << t.name << "." << p.name;
          }
        }
        break;
      case soap::TypeKind::Array:
        ++arrays;
        // An assertion that stops the test, since the next line dereferences the item type.
        ASSERT_NE(t.item, nullptr);
        EXPECT_TRUE(t.item->unit.empty() || t.item->unit == "WSCargas") << t.name;
        break;
      case soap::TypeKind::Enumeration:
        ++enums;
        values += t.values.size();
        // A set drops repeats, so the sizes agree only when no text occurs twice within the
        // enumeration.
        EXPECT_EQ(std::set<std::string>(t.values.begin(), t.values.end()).size(), t.values.size()) << t.name;
        break;
      case soap::TypeKind::Simple: ADD_FAILURE() << "alias " << t.name; break;
    }
  }
  EXPECT_EQ(complexTypes, kComplexTypes);
  // Equal to the complex type count because each complex type has one element class beside it.
  EXPECT_EQ(elements, kComplexTypes);
  EXPECT_EQ(arrays, kArrays);
  EXPECT_EQ(enums, kEnumerations);
  EXPECT_EQ(values, kEnumValues);
  EXPECT_EQ(fields, kFields);
  EXPECT_EQ(optional, kOptionalFields);
  // Built-in entries are there before any unit registers, so they are subtracted. What remains is
  // 2 * 234 + 89 + 91 = 648.
  EXPECT_EQ(reg.EntryCount() - reg.BuiltinCount(), 2 * kComplexTypes + kArrays + kEnumerations);
  EXPECT_EQ(reg.ExternalPropCount(), kItemNames);
  EXPECT_EQ(rt_.InvRegistry().InterfaceCount(), 1u);
  EXPECT_EQ(rt_.InvRegistry().MethodCount(), kOperations);
  // The entries include one for the result of each operation, so 187 less 101 leaves 86 for input
  // parameters.
  EXPECT_EQ(rt_.InvRegistry().ParamCount(), kParamEntries);
  EXPECT_EQ(ICargas().operations.size(), kOperations);
  // Every operation returns a result class of the unit.
  for (const soap::OperationInfo& op : ICargas().operations) {
    ASSERT_NE(op.result, nullptr) << op.name;
    EXPECT_TRUE(op.result->name.starts_with("RetornoOf")) << op.name;
    for (const soap::ParamInfo& p : op.params)
      EXPECT_TRUE(p.type->unit.empty() || p.type->unit == "WSCargas") << op.name << "." << p.name;
  }
}

TEST_F(CargoUnit, TypesSharingAnXmlNameAreFoundBothWays) {
  // The last segment comes from the ClientFirmSegment setting, whose default gives "Cliente"; the
  // settings test at the end replaces it.
  const std::string rest = kDC + "Dominio.ObjetosDeValor.WebService.Rest.Cliente";
  // Type names are unique within the unit and may carry a trailing digit, while XML names repeat
  // across namespaces. Pedido5 and Pedido7 are both "Pedido" in XML, and only the namespace tells
  // them apart.
  struct Case {
    std::string ns, xml, type;
  } cases[] = {
      {kDC + "Dominio.ObjetosDeValor.WebService.Carga", "ArrayOfPedido", "ArrayOfPedido"},
      {rest, "ArrayOfPedido", "ArrayOfPedido2"},
      {kDC + "Dominio.ObjetosDeValor.WebService.Carga.Resumo", "ArrayOfPedido", "ArrayOfPedido3"},
      {kDC + "Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira", "ArrayOfPedido", "ArrayOfPedido4"},
      {rest, "Pedido", "Pedido5"},
      {rest, "Stage", "Stage2"},
      {rest, "ArrayOfStage", "ArrayOfStage"},
      {kDC + "Dominio.ObjetosDeValor.WebService.Carga", "Pedido", "Pedido7"},
      {kDC + "Dominio.Enumeradores", "UnidadeMedida", "UnidadeMedida2"},
      {kDC + "Dominio.ObjetosDeValor.Embarcador.CTe", "UnidadeMedida", "UnidadeMedida3"},
      {kDC + "Dominio.ObjetosDeValor.Embarcador.Carga.MontagemCarga", "BlocoCarregamento", "BlocoCarregamento3"},
      {kDC + "Dominio.ObjetosDeValor.Embarcador.Carga", "BlocoCarregamento", "BlocoCarregamento4"},
      {kDC + "Dominio.ObjetosDeValor.WebService.CTe", "CTe", "CTe4"},
      {kDC + "Dominio.ObjetosDeValor.Embarcador.Frota", "Veiculo", "Veiculo4"},
      {kDC + "Dominio.ObjetosDeValor.WebService.Rest", "Veiculo", "Veiculo3"},
      {kDC + "Dominio.ObjetosDeValor.WebService.Carga", "Protocolos", "Protocolos4"},
      {kDC + "Dominio.ObjetosDeValor.Embarcador.Documentos", "Protocolos", "Protocolos3"},
      {kDC + "Dominio.ObjetosDeValor.Embarcador.Pessoas", "GrupoPessoa", "GrupoPessoa2"},
      {kDC + "Dominio.Enumeradores", "FormaAverbacaoCTE", "FormaAverbacaoCTE"},
      {kArrays, "ArrayOfint", "ArrayOfint"},
      {kArrays, "ArrayOfanyType", "ArrayOfanyType"},
      {kDC + "RUR.WebService", "RetornoOfboolean", "RetornoOfboolean2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Found(c.ns, c.xml), c.type) << c.ns << " " << c.xml;
    // The way back: starting from the type, its entry must give the same namespace and XML name
    // that found it.
    auto e = rt_.RemTypeRegistry().EntryOf(T(c.type.c_str()));
    ASSERT_TRUE(e) << c.type;
    EXPECT_EQ(e->ns, c.ns) << c.type;
    EXPECT_EQ(e->XmlName(), c.xml) << c.type;
  }
  // Element classes: their own name, the element name as external name where a digit was appended.
  auto veiculo2 = rt_.RemTypeRegistry().EntryOf(T("Veiculo2"));
  EXPECT_EQ(veiculo2->name, "Veiculo2");
  EXPECT_EQ(veiculo2->externalName, "Veiculo");
  // The digits do not pair an element class with its complex type: Veiculo2 descends from
  // Veiculo4. Use parent, not the name, to relate the two.
  EXPECT_EQ(T("Veiculo2").parent, &T("Veiculo4"));
  // Here the digit went to the complex type, GrupoPessoa2, so the element class already bears the
  // element's name and needs no external one.
  EXPECT_EQ(rt_.RemTypeRegistry().EntryOf(T("GrupoPessoa"))->externalName, "");
  // Item names registered on the complex type hold for its element class.
  EXPECT_EQ(rt_.RemTypeRegistry().ArrayItemName(T("GrupoPessoa"), "ModelosVeiculares"), "ModeloVeicular");
  // The item name is the XML name of the item type, so an array of Veiculo4 has items called
  // "Veiculo", without the digit.
  EXPECT_EQ(rt_.RemTypeRegistry().ArrayItemName(T("Veiculo2"), "Reboques"), "Veiculo");
  EXPECT_EQ(rt_.RemTypeRegistry().ArrayItemName(T("AgrupamentoCarga2"), "ProtocoloCargasAgrupadas"), "int");
  // The only array of enumeration values; the service's own spellings.
  EXPECT_EQ(T("ArrayOfDiaSemana").item, &T("DiaSemana"));
  EXPECT_EQ(T("TipoContaBanco").values[2], "Poupança");
  EXPECT_EQ(T("TipoEmbarcacao").values.size(), 56u);
  EXPECT_EQ(T("TipoEmbarcacao").values[50], "LançamentoDeLinhas");
  EXPECT_EQ(T("TipoPropostaMultimodal").values[6], "TAkePayCabotagem");
  const auto& integracao = T("TipoIntegracao").values;
  ASSERT_EQ(integracao.size(), 117u);
  // Entries 40 and 112 are built from the same setting as the namespace above: the first appends
  // "FourKites" to it, the second is the setting alone. Inserting a value earlier in the table
  // would shift both, and the settings test reads the same two indexes.
  EXPECT_EQ(integracao[40], "ClienteFourKites");
  EXPECT_EQ(integracao[112], "Cliente");
  EXPECT_EQ(integracao[116], "Deca");
}

TEST_F(CargoUnit, OperationsAndTheirEntries) {
  // Entry() returns by value, so the copy is held in a local that outlives the method pointers
  // taken from it below.
  const soap::InterfaceEntry e = Entry();
  EXPECT_EQ(ICargas().guid, "{84AE44A1-D31A-3469-0250-07F89224BC94}");
  EXPECT_EQ(e.ns, "http://tempuri.org/");
  EXPECT_EQ(e.encoding, "utf-8");
  EXPECT_EQ(e.options, soap::ioDocument | soap::ioHasNamespace | soap::ioHasDefaultSOAPAction);
  // The default action is put together from the service namespace, the interface name and the
  // operation name, so renaming any of them changes what is sent.
  EXPECT_EQ(rt_.InvRegistry().SOAPAction(ICargas(), "GerarEncaixeRetira"),
            "http://tempuri.org/ICargas/GerarEncaixeRetira");
  // The first and last names pin the order of registration, which a count alone would not.
  EXPECT_EQ(e.methods.front().name, "GerarEncaixeRetira");
  EXPECT_EQ(e.methods.back().name, "AtualizarPrevisaoEntrega");

  // Each case: the operation and its parameter entries in order (name, namespace, item name,
  // flags); the result element follows in every operation.
  struct P {
    // An empty ns or items is itself an expectation: InfoValue must give an empty string for that
    // key, so an unexpected namespace on a plain parameter fails the case.
    std::string name, ns, items;
    uint8_t flags;
  };
  const uint8_t N = soap::kNillable;
  const std::string carga = kDC + "Dominio.ObjetosDeValor.WebService.Carga";
  struct Case {
    std::string op;
    // Lists the parameters that have an entry, not all that the operation takes. AverbarCarga has
    // three here but seven in its type information, as checked below, so an empty list does not
    // mean an operation without arguments.
    std::vector<P> params;
  } cases[] = {
      {"BuscarCargasPorTransportador", {}},
      {"BuscarCargasAgrupadasAguardandoIntegracao", {}},
      {"BuscarCargasCanceladasPorTransportador", {}},
      {"BuscarCargaPedidoDestinado", {}},
      {"InformarSeparacaoMercadoria", {}},
      {"AtualizarPLPeObejtoPostalCorreios", {{"postagensCorreios", carga, "PostagemCorreios", N}}},
      {"AverbarCarga",
       {{"numeroBooking", "", "", N}, {"numeroOrgemServico", "", "", N}, {"forma", kDC + "Dominio.Enumeradores", "", 0}}},
      {"CriarFaixaTemperatura", {{"codigoIntegracao", "", "", N}, {"descricao", "", "", N}}},
      {"AtualizarFaixaTemperatura",
       {{"codigoIntegracao", "", "", N}, {"descricao", "", "", N}, {"faixaInicial", "", "", N}, {"faixaFinal", "", "", N}}},
      {"AgruparCargas", {{"ProtocoloCargas", kArrays, "int", N}}},
      {"ConfirmarIntegracaoCargasAgrupadas", {{"ListaProtocoloCarga", kArrays, "int", N}}},
      {"ConfirmarConsultaAlteracoesPedidosFinalizadas", {{"protocolosIntegracaoPedido", kArrays, "int", N}}},
      {"AdicionarAgrupamentoDeCargas", {{"Agrupador", carga + ".Agrupamento", "", N}}},
      {"AtualizarValorFrete",
       {{"protocolo", carga, "", N}, {"valorFrete", kDC + "Dominio.ObjetosDeValor.Embarcador.Frete", "", N}}},
      {"EncerrarCarga", {{"ObservacaoEncerramento", "", "", N}}},
  };
  for (const Case& c : cases) {
    const soap::MethodEntry* m = e.FindMethod(c.op);
    ASSERT_TRUE(m) << c.op;
    EXPECT_EQ(m->externalName, "") << c.op;
    // The two flag sets differ: the method's result flags are optional and nillable, while the
    // result's own parameter entry, checked below, is only nillable.
    EXPECT_EQ(m->resultFlags, soap::kOptional | soap::kNillable) << c.op;
    EXPECT_EQ(soap::InfoValue(m->returnInfo, "ReturnName"), c.op + "Result");
    // One more than the listed parameters, for the result entry: AverbarCarga must have 3 + 1 = 4.
    // The assertion also keeps the indexing in the loop within bounds.
    ASSERT_EQ(m->params.size(), c.params.size() + 1) << c.op;
    for (size_t i = 0; i < c.params.size(); ++i) {
      const soap::ParamEntry& p = m->params[i];
      EXPECT_EQ(p.name, c.params[i].name) << c.op;
      EXPECT_EQ(soap::InfoValue(p.info, "Namespace"), c.params[i].ns) << c.op << "." << p.name;
      EXPECT_EQ(soap::InfoValue(p.info, "ArrayItemName"), c.params[i].items) << c.op << "." << p.name;
      EXPECT_EQ(p.flags, c.params[i].flags) << c.op << "." << p.name;
    }
    const soap::ParamEntry& result = m->params.back();
    EXPECT_EQ(result.name, c.op + "Result");
    EXPECT_EQ(soap::InfoValue(result.info, "Namespace"), kDC + "RUR.WebService");
    EXPECT_EQ(result.flags, soap::kNillable);
  }
  // Names match whatever their letter case; the type information keeps every parameter.
  EXPECT_TRUE(e.FindMethod("informarsinitroavariacarga"));
  EXPECT_TRUE(e.FindMethod("AverbarCarga")->FindParam("NUMEROORGEMSERVICO"));
  const soap::OperationInfo* averbar = ICargas().FindOperation("averbarcarga");
  // Stops the test on a shorter list, because indexes 5 and 6 are read next.
  ASSERT_EQ(averbar->params.size(), 7u);
  EXPECT_EQ(averbar->params[6].name, "novoValorMercadoria");
  // Types are compared by address: the parameter must point at the one shared Decimal descriptor,
  // not at an equal copy.
  EXPECT_EQ(averbar->params[6].type, &soap::xsd::Decimal);
  EXPECT_EQ(averbar->params[5].type, &T("FormaAverbacaoCTE"));
}

TEST_F(CargoUnit, ContractObjectsOfRealClasses) {
  // All optional: nothing stored until written.
  soap::TRemotable grupo(T("GrupoPessoa2"));
  EXPECT_FALSE(grupo.IsStored("CodigoIntegracao"));
  // Writing an empty string still marks the property as stored, so stored means assigned, not
  // non-empty.
  grupo.Set("CodigoIntegracao", "");
  EXPECT_TRUE(grupo.IsStored("CodigoIntegracao"));
  EXPECT_FALSE(grupo.IsStored("ModelosVeiculares"));
  soap::ObjectArray modelos;
  modelos.push_back(std::make_unique<soap::TRemotable>(T("ModeloVeicular2")));
  // The object takes over the moved array and hands back the one it replaces, which is empty on
  // this first write.
  EXPECT_TRUE(grupo.SetObjects("ModelosVeiculares", std::move(modelos)).empty());
  EXPECT_TRUE(grupo.IsStored("ModelosVeiculares"));

  // The booking types' properties carry no optional flag: always stored, objects start nil.
  soap::TRemotable detalhes(T("BookingContainerDetails2"));
  EXPECT_TRUE(detalhes.IsStored("EmptyGate"));
  EXPECT_EQ(detalhes.Object("EmptyGate"), nullptr);
  // Returns the previous object to the caller, and the property was still nil, hence nullptr.
  EXPECT_EQ(detalhes.SetObject("EmptyGate", std::make_unique<soap::TXSDateTime>("2026-12-16T08:00:00")), nullptr);
  auto booking = std::make_unique<soap::TRemotable>(T("Booking2"));
  EXPECT_TRUE(booking->IsStored("ModeOfTransport"));
  // Stored without ever having been written, so it reads as its zero value.
  EXPECT_EQ(booking->Get("ModeOfTransport").AsInteger(), 0);

  // A vehicle holds trailers of its own type; a replaced trailer list comes back to the caller.
  soap::TRemotable veiculo(T("Veiculo4"));
  soap::ObjectArray reboques;
  reboques.push_back(std::make_unique<soap::TRemotable>(T("Veiculo4")));
  reboques.push_back(std::make_unique<soap::TRemotable>(T("Veiculo2")));  // the element class is a Veiculo4
  EXPECT_TRUE(veiculo.SetObjects("Reboques", std::move(reboques)).empty());
  // Writing an empty list releases both trailers to the caller, which destroys them here as the
  // temporary goes away.
  EXPECT_EQ(veiculo.SetObjects("Reboques", {}).size(), 2u);
  // The value is a registered class, but not one this property accepts, so the assignment throws
  // instead of storing an object of the wrong type.
  EXPECT_THROW((void)veiculo.SetObject("CentroResultado", std::make_unique<soap::TRemotable>(T("CentroResultado4"))),
               rtl::Exception);
}

TEST(CargoSettings, TheClientFirmSegmentShapesNamespacesAndTexts) {
  soap::Settings s;
  s.Set("ClientFirmSegment", "Acme");
  // The root is joined to the rest of the namespace as it stands, so it must bring its own
  // trailing separator: "urn:dc/" and "Dominio..." give "urn:dc/Dominio...".
  s.Set("DataContractRoot", "urn:dc/");
  // The settings are filled in before the runtime is built from them, and registration then uses
  // them for the names and texts.
  soap::Runtime rt(s);
  const soap::Unit& u = rt.Register(contracts::cargo::kUnit);
  EXPECT_EQ(rt.RemTypeRegistry().TypeFor("urn:dc/Dominio.ObjetosDeValor.WebService.Rest.Acme", "Pedido"),
            u.Type("Pedido5"));
  EXPECT_EQ(u.Type("TipoIntegracao")->values[40], "AcmeFourKites");
  EXPECT_EQ(u.Type("TipoIntegracao")->values[112], "Acme");

  // A value that is already one of the enumeration's texts, or none, is refused with nothing registered.
  for (const char* bad : {"Natura", "Ravex", ""}) {
    // New settings and a new runtime for each value, so one refused registration cannot influence
    // the next.
    soap::Settings b;
    b.Set("ClientFirmSegment", bad);
    soap::Runtime r(b);
    EXPECT_THROW(r.Register(contracts::cargo::kUnit), rtl::Exception) << bad;
    // Comparing with the built-in count shows that the refusal comes before any type entry is
    // added, or leaves none behind.
    EXPECT_EQ(r.RemTypeRegistry().EntryCount(), r.RemTypeRegistry().BuiltinCount()) << bad;
    EXPECT_EQ(r.InvRegistry().InterfaceCount(), 0u) << bad;
  }
}

}  // namespace
