// The two registries' rules and the runtime's registration of a unit table, on a small unit of
// our own that has every row kind: duplicates are no-ops, entries for what is not registered are
// dropped, the first entry wins a lookup by namespace and XML name, names of operations and
// parameters match whatever their letter case, and settings shape namespaces and texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/soap/Runtime.h"

namespace {

using namespace soap::table;

constexpr OpRow kIServico[] = {
    Op("Consultar", "Resposta2"),
      In("codigo", "int"),
      In("filtro", "Pedido2", "Exemplo.Pedidos", kNillable),
      InItems("numeros", "ArrayOfint", "${SerializationNamespaceRoot}/2003/10/Serialization/Arrays", "int", kNillable),
    Op("Listar", "Resposta2"),
};
constexpr InterfaceTable kInterfaces[] = {
    {"IServico", "{00000000-0000-0000-0000-000000000001}", "${ServiceTargetNamespace}", "utf-8",
     "${ServiceTargetNamespace}IServico/%operationName%", Style::Document, ResultRule{"Exemplo.Retorno"}, kIServico},
};
constexpr TypeRow kTypes[] = {
    Array("ArrayOfPedido", "Pedido2", "ArrayOfPedido", "Exemplo.Pedidos"),
    Array("ArrayOfPedido2", "Pedido3", "ArrayOfPedido", "Exemplo.Outros"),
    Array("ArrayOfint", "int", "ArrayOfint", "${SerializationNamespaceRoot}/2003/10/Serialization/Arrays"),
    Enumeration("Situacao", "Situacao", "Exemplo.Enumeradores", "Aberto ${ClientFirmSegment}Fechado ${ClientFirmSegment}"),
    Alias("CodigoResult", "string", "CodigoResult", "urn:exemplo"),
    Complex("Pedido2", "Pedido", "Exemplo.Pedidos", "Pedido"),
      Field("Numero", "string", kOptional | kNillable),
      Field("Quantidade", "int", kOptional),
      Field("Emissao", "dateTime", 0),
      Field("Situacao", "Situacao", kOptional),
      Field("Itens", "ArrayOfPedido2", kOptional | kNillable, "Pedido"),
      Field("Valor", "decimal", kOptional),
    Complex("Pedido3", "Pedido", "Exemplo.Outros", "Pedido4"),
      Field("Nome", "string", kNillable),
    Complex("PedidoEspecial2", "PedidoEspecial", "Exemplo.Pedidos", "PedidoEspecial", "Pedido2"),
      Field("Motivo", "string", kOptional),
      Field("Anexo", "Pedido3", kOptional),
    Complex("Resposta2", "Resposta", "Exemplo.Retorno", "Resposta"),
      Field("Codigos", "ArrayOfint", kOptional, "int"),
      Field("Pedidos", "ArrayOfPedido", kOptional, "Pedido"),
};
constexpr UnitTable kUnit{"Exemplo", kInterfaces, kTypes};

soap::Settings TestSettings() {
  soap::Settings s;
  s.Set("ServiceTargetNamespace", "http://servico.example/");
  s.Set("DataContractRoot", "http://contratos.example/2004/07/");
  s.Set("SerializationNamespaceRoot", "http://serial.example");
  s.Set("ClientFirmSegment", "Firma");
  return s;
}

const std::string kData = "http://contratos.example/2004/07/";

TEST(SoapRegistry, UnitTableRegistersByTheRules) {
  soap::Runtime rt(TestSettings());
  const soap::Unit& u = rt.Register(kUnit);
  auto& types = rt.RemTypeRegistry();
  auto& inv = rt.InvRegistry();
  const soap::TypeInfo& pedido2 = *u.Type("Pedido2");
  const soap::TypeInfo& pedidoEl = *u.Type("Pedido");
  const soap::TypeInfo& pedido4 = *u.Type("Pedido4");
  const soap::TypeInfo& especial = *u.Type("PedidoEspecial2");

  // 2 arrays of classes, 1 of int, 1 enumeration, 1 alias, 4 complex types and their element classes.
  EXPECT_EQ(types.EntryCount() - types.BuiltinCount(), 13u);
  EXPECT_EQ(types.ExternalPropCount(), 3u);

  struct Lookup {
    std::string ns, xml, expected;
  } lookups[] = {
      {kData + "Exemplo.Pedidos", "Pedido", "Pedido2"},  // the complex type, not its element class
      {kData + "Exemplo.Outros", "Pedido", "Pedido3"},
      {kData + "Exemplo.Pedidos", "ArrayOfPedido", "ArrayOfPedido"},
      {kData + "Exemplo.Outros", "ArrayOfPedido", "ArrayOfPedido2"},
      {"http://serial.example/2003/10/Serialization/Arrays", "ArrayOfint", "ArrayOfint"},
      {"urn:exemplo", "CodigoResult", "CodigoResult"},  // a simple-type alias
      {"http://www.w3.org/2001/XMLSchema", "dateTime", "dateTime"},
      {kData + "Exemplo.Pedidos", "pedido", ""},  // XML names keep their letter case
      {kData + "Exemplo", "Pedido", ""},
  };
  for (const Lookup& l : lookups) {
    const soap::TypeInfo* t = types.TypeFor(l.ns, l.xml);
    EXPECT_EQ(t ? std::string(t->name) : std::string(), l.expected) << l.ns << " " << l.xml;
  }

  // By type: each class's own entry; an element class with an appended digit carries the XML name.
  EXPECT_EQ(types.XmlNameOf(pedido2), "Pedido");
  EXPECT_EQ(types.XmlNameOf(pedidoEl), "Pedido");
  EXPECT_EQ(types.EntryOf(pedidoEl)->externalName, "");
  EXPECT_EQ(types.EntryOf(pedido4)->name, "Pedido4");
  EXPECT_EQ(types.EntryOf(pedido4)->externalName, "Pedido");
  EXPECT_EQ(types.EntryOf(*u.Type("ArrayOfPedido2"))->externalName, "ArrayOfPedido");
  EXPECT_EQ(types.EntryOf(*u.Type("ArrayOfPedido"))->externalName, "");
  EXPECT_EQ(u.Type("CodigoResult")->simple, soap::Simple::String);

  // Item names: on the class, inherited by its element class and by a derived class.
  EXPECT_EQ(types.ArrayItemName(pedido2, "Itens"), "Pedido");
  EXPECT_EQ(types.ArrayItemName(pedidoEl, "Itens"), "Pedido");
  EXPECT_EQ(types.ArrayItemName(especial, "Itens"), "Pedido");
  EXPECT_EQ(types.ArrayItemName(pedido2, "Numero"), "Numero");

  // Setting-dependent texts and namespaces.
  EXPECT_EQ(u.Type("Situacao")->values, (std::vector<std::string>{"Aberto", "FirmaFechado", "Firma"}));

  // The interface: options, SOAPAction, methods found by any letter case, the result element last.
  const soap::InterfaceInfo& iface = *u.Interface("IServico");
  auto e = inv.Interface(iface);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->ns, "http://servico.example/");
  EXPECT_EQ(e->encoding, "utf-8");
  EXPECT_EQ(e->options, soap::ioDocument | soap::ioHasNamespace | soap::ioHasDefaultSOAPAction);
  EXPECT_EQ(inv.SOAPAction(iface, "Consultar"), "http://servico.example/IServico/Consultar");
  EXPECT_EQ(inv.MethodCount(), 2u);
  EXPECT_EQ(inv.ParamCount(), 4u);
  const soap::MethodEntry* m = e->FindMethod("CONSULTAR");
  ASSERT_TRUE(m);
  EXPECT_EQ(soap::InfoValue(m->returnInfo, "ReturnName"), "ConsultarResult");
  EXPECT_EQ(m->resultFlags, soap::kOptional | soap::kNillable);
  ASSERT_EQ(m->params.size(), 3u);
  EXPECT_EQ(m->params[0].name, "filtro");
  EXPECT_EQ(soap::InfoValue(m->params[0].info, "Namespace"), kData + "Exemplo.Pedidos");
  EXPECT_EQ(soap::InfoValue(m->params[1].info, "ArrayItemName"), "int");
  EXPECT_EQ(m->params[2].name, "ConsultarResult");
  EXPECT_EQ(soap::InfoValue(m->params[2].info, "Namespace"), kData + "Exemplo.Retorno");
  EXPECT_EQ(m->params[2].flags, soap::kNillable);
  EXPECT_EQ(e->FindMethod("listar")->params.size(), 1u);
  // The type information keeps the parameters that have no entry.
  ASSERT_EQ(iface.FindOperation("consultar")->params.size(), 3u);
  EXPECT_EQ(iface.FindOperation("consultar")->params[0].type, &soap::xsd::Int);

  // A second initialization only counts; the finalization steps back and removes nothing.
  const size_t entries = types.EntryCount();
  EXPECT_EQ(&rt.Register(kUnit), &u);
  EXPECT_EQ(rt.InitCount("Exemplo"), 2);
  EXPECT_EQ(types.EntryCount(), entries);
  rt.Finalize("Exemplo");
  rt.Finalize("Exemplo");
  EXPECT_EQ(rt.InitCount("Exemplo"), 0);
  EXPECT_EQ(types.TypeFor(kData + "Exemplo.Pedidos", "Pedido"), &pedido2);
}

TEST(SoapRegistry, DuplicatesAreNoOpsAndOrphansAreDropped) {
  soap::TypeInfo a, b, elem;
  a.kind = b.kind = elem.kind = soap::TypeKind::Class;
  a.name = "Carga2";
  b.name = "Carga2";  // another unit's class of the same name
  elem.name = "Carga";
  elem.parent = &a;
  soap::TRemotableTypeRegistry types;
  const size_t base = types.EntryCount();

  types.RegisterExternalPropName(a, "Itens", {{"ArrayItemName", "Antes"}});  // before its class: dropped
  types.RegisterXSClass(a, "urn:x", "Carga2", "Carga");
  types.RegisterXSClass(a, "urn:x", "Carga2", "Carga");  // the same class and name: nothing
  types.RegisterXSClass(a, "urn:y", "", "Outra");       // "" is the class's own name: nothing
  EXPECT_EQ(types.EntryCount(), base + 1);
  types.RegisterXSClass(a, "urn:y", "Carga2b", "");  // the same class under another name: an entry of its own
  EXPECT_EQ(types.EntryCount(), base + 2);
  EXPECT_EQ(types.EntryOf(a)->ns, "urn:x");  // the class's entry stays the first
  EXPECT_EQ(types.TypeFor("urn:y", "Carga2b"), &a);
  types.RegisterXSClass(b, "urn:x", "Carga2", "Carga");  // the same XML pair from a later unit
  EXPECT_EQ(types.TypeFor("urn:x", "Carga"), &a);
  EXPECT_EQ(types.XmlNameOf(b), "Carga");
  types.RegisterXSClass(elem, "urn:x", "Carga", "");
  EXPECT_EQ(types.TypeFor("urn:x", "Carga"), &a);
  EXPECT_FALSE(types.ExternalPropName(elem, "Itens"));
  types.RegisterExternalPropName(a, "Itens", {{"ArrayItemName", "Item"}});
  EXPECT_EQ(types.ArrayItemName(elem, "Itens"), "Item");
  EXPECT_EQ(types.ArrayItemName(b, "Itens"), "Itens");  // b's own entry has none
  // A plain string type, as the small services register theirs.
  soap::TypeInfo alias;
  alias.name = "ObterResult";
  alias.simple = soap::Simple::String;
  types.RegisterXSInfo(alias, "urn:z");
  EXPECT_EQ(types.TypeFor("urn:z", "ObterResult"), &alias);

  soap::InterfaceInfo i, other;
  i.name = "IUm";
  other.name = "IOutro";
  soap::TInvokableClassRegistry inv;
  inv.RegisterMethodInfo(i, "Op", "", {{"ReturnName", "OpResult"}}, 5);  // before its interface: dropped
  inv.RegisterParamInfo(i, "Op", "p", "", {}, soap::kNillable);
  EXPECT_EQ(inv.MethodCount(), 0u);
  inv.RegisterInterface(i, "", "UTF-8");
  inv.RegisterInterface(i, "urn:depois", "");  // already registered: nothing changes
  inv.RegisterDefaultSOAPAction(i, "");        // an empty pattern is still a registered one
  inv.RegisterParamInfo(i, "Op", "p", "", {}, soap::kNillable);  // creates the method entry
  inv.RegisterMethodInfo(i, "OP", "", {{"ReturnName", "OpResult"}}, 5);
  inv.RegisterParamInfo(i, "op", "P", "", {{"Namespace", "urn:p"}}, soap::kOptional);  // flags add up
  inv.RegisterParamInfo(other, "Op", "p", "", {}, soap::kNillable);
  auto e = inv.Interface(i);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->ns, "");
  EXPECT_EQ(e->encoding, "UTF-8");
  EXPECT_EQ(e->options, soap::ioHasDefaultSOAPAction);
  EXPECT_EQ(inv.InterfaceCount(), 1u);
  EXPECT_EQ(inv.MethodCount(), 1u);
  ASSERT_EQ(inv.ParamCount(), 1u);
  EXPECT_EQ(e->methods[0].name, "Op");
  EXPECT_EQ(e->methods[0].params[0].flags, soap::kNillable | soap::kOptional);
  EXPECT_EQ(soap::InfoValue(e->methods[0].params[0].info, "Namespace"), "urn:p");
  EXPECT_EQ(inv.SOAPAction(i, "Op"), "");
  EXPECT_EQ(inv.MethodExternalName(i, "op"), "op");
}

TEST(SoapRegistry, BadSettingsAreRefusedBeforeAnyEntry) {
  struct Case {
    const char* role;
    const char* value;
    const char* message;
  } cases[] = {
      {"ClientFirmSegment", "",
       "A configuração ClientFirmSegment está vazia; os contratos SOAP não podem ser registrados."},
      {"ClientFirmSegment", "Aberto",
       "A configuração ClientFirmSegment (\"Aberto\") repete o valor \"Aberto\" da enumeração Situacao; os contratos "
       "SOAP não podem ser registrados."},
      {"DataContractRoot", "",
       "A configuração DataContractRoot está vazia; os contratos SOAP não podem ser registrados."},
  };
  for (const Case& c : cases) {
    soap::Settings s = TestSettings();
    s.Set(c.role, c.value);
    soap::Runtime rt(s);
    try {
      rt.Register(kUnit);
      ADD_FAILURE() << c.role << "=" << c.value << " was taken";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(rt.RemTypeRegistry().EntryCount(), rt.RemTypeRegistry().BuiltinCount()) << c.role;
    EXPECT_EQ(rt.InvRegistry().InterfaceCount(), 0u) << c.role;
    EXPECT_FALSE(rt.FindUnit("Exemplo"));
  }
  EXPECT_THROW(soap::Settings().Set("OutraRaiz", "x"), rtl::Exception);
}

}  // namespace
