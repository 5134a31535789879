// Contract objects: the specified flags and stored tests, values converted to the property's type,
// ownership of nested objects and arrays of objects, the order of destruction, and setters that
// hand the replaced object back instead of freeing it.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/soap/Remotable.h"
#include "platform/soap/Runtime.h"

namespace {

using namespace soap::table;

// The tests register one small unit table in a runtime and work on its classes through property
// names. The fixture registers the table for each test and looks types up in the resulting unit;
// objects built from those types take their contents through Set, SetValues, SetObject and
// SetObjects. Probe objects placed in them report their own destruction to a log reached through
// the global gLog, so a test can tell when an object died and in what order.
constexpr TypeRow kTypes[] = {
    Array("ArrayOfItem", "Item2", "ArrayOfItem", "Ex"),
    Array("ArrayOfstring", "string", "ArrayOfstring", "${SerializationNamespaceRoot}/Arrays"),
    Enumeration("Cor", "Cor", "Ex", "Azul Verde"),
    Complex("Item2", "Item", "Ex", "Item"),
      Field("Nome", "string", kOptional | kNillable),
    Complex("Base2", "Base", "Ex", "Base"),
      Field("Codigo", "int", kOptional),
      Field("Data", "dateTime", 0),
    Complex("Pedido2", "Pedido", "Ex", "Pedido", "Base2"),
      Field("Ativo", "boolean", kOptional),
      Field("Cor", "Cor", kOptional),
      Field("Principal", "Item2", kOptional | kNillable),
      Field("Itens", "ArrayOfItem", kOptional | kNillable, "Item"),
      Field("Valor", "decimal", kOptional),
      Field("Extras", "ArrayOfItem", kNillable, "Item"),
      Field("Notas", "ArrayOfstring", kOptional, "string"),
      Field("Texto", "string", kNillable),
};
constexpr UnitTable kUnit{"Objetos", {}, kTypes};

// An Item2 that writes its name into a log when it goes.
std::vector<std::string>* gLog = nullptr;
class Probe : public soap::TRemotable {
 public:
  Probe(const soap::TypeInfo& cls, std::string name) : TRemotable(cls), name_(std::move(name)) {}
  ~Probe() override {
    // gLog is null outside a test, and a Probe that dies then writes nothing.
    if (gLog) gLog->push_back(name_);
  }

 private:
  std::string name_;
};

class Remotable : public ::testing::Test {
 protected:
  // Register runs in the initializer list because unit_ is a reference; rt_ must stay declared
  // before it, as members are built in declaration order.
  Remotable() : unit_(rt_.Register(kUnit)) { gLog = &log_; }
  // Clears the pointer before log_ goes, since a destructor's body runs ahead of its members'
  // destruction.
  ~Remotable() override { gLog = nullptr; }
  // Dereferences the lookup unchecked, so the name must be a registered one: a table type such as
  // Item2, or its element class Item.
  const soap::TypeInfo& T(const char* name) { return *unit_.Type(name); }
  std::unique_ptr<Probe> Item(const char* name) { return std::make_unique<Probe>(T("Item2"), name); }

  soap::Runtime rt_;
  const soap::Unit& unit_;
  std::vector<std::string> log_;
};

// An object owns its nested objects, and a copy would give them a second owner.
static_assert(!std::is_copy_constructible_v<soap::TRemotable>);

TEST_F(Remotable, OptionalPropertiesAreSpecifiedByAnyWrite) {
  soap::TRemotable p(T("Pedido2"));
  // The base's properties come first.
  EXPECT_EQ(T("Pedido2").FindProp("Codigo")->slot, 0);
  EXPECT_EQ(T("Pedido2").FindProp("Data")->slot, 1);
  EXPECT_EQ(T("Pedido2").FindProp("Ativo")->slot, 2);
  // Two slots from Base2 and eight of Pedido2's own.
  EXPECT_EQ(T("Pedido2").slotCount, 10);

  struct Case {
    const char* prop;
    rtl::Variant write;
    rtl::Variant read;
  } cases[] = {
      {"Codigo", rtl::Variant(int32_t{0}), rtl::Variant(int32_t{0})},
      {"Ativo", rtl::Variant(false), rtl::Variant(false)},
      {"Cor", rtl::Variant(int32_t{1}), rtl::Variant(int32_t{1})},
      {"Texto", rtl::Variant(""), rtl::Variant("")},
      {"Codigo", rtl::Variant("42"), rtl::Variant(int32_t{42})},
  };
  for (const Case& c : cases) {
    // A new object for each case, because a write leaves its property specified and Codigo is
    // written twice.
    soap::TRemotable fresh(T("Pedido2"));
    const bool optional = T("Pedido2").FindProp(c.prop)->Optional();
    // Texto is nillable but not optional, so it counts as stored even before the write.
    EXPECT_EQ(fresh.IsStored(c.prop), !optional) << c.prop;
    fresh.Set(c.prop, c.write);
    EXPECT_TRUE(fresh.IsStored(c.prop)) << c.prop;
    EXPECT_TRUE(fresh.Get(c.prop) == c.read) << c.prop;
    // Comparing types too makes sure the text "42" written to the int Codigo comes back as the
    // integer 42.
    EXPECT_EQ(fresh.Get(c.prop).Type(), c.read.Type()) << c.prop;
  }
  // New objects start zeroed with nothing specified; a required property is always stored.
  EXPECT_EQ(p.Get("Codigo").AsInteger(), 0);
  EXPECT_EQ(p.Get("Texto").AsString(), "");
  EXPECT_FALSE(p.Get("Ativo").AsBoolean());
  EXPECT_EQ(p.Object("Data"), nullptr);
  EXPECT_TRUE(p.IsStored("Data"));
  EXPECT_TRUE(p.IsStored("Extras"));
  for (const char* prop : {"Codigo", "Ativo", "Cor", "Principal", "Itens", "Valor", "Notas"})
    EXPECT_FALSE(p.IsStored(prop)) << prop;
  // Writing nil specifies too.
  EXPECT_EQ(p.SetObject("Principal", nullptr), nullptr);
  EXPECT_TRUE(p.IsStored("Principal"));
  p.SetValues("Notas", {});
  EXPECT_TRUE(p.IsStored("Notas"));

  EXPECT_THROW(p.Set("Cor", rtl::Variant(int32_t{2})), rtl::EConvertError);  // no third colour
  EXPECT_THROW(p.Set("Principal", rtl::Variant(1)), rtl::Exception);
  EXPECT_THROW(p.Get("NaoExiste"), rtl::Exception);
  // Base2 does not descend from Item2, the declared class of Principal.
  EXPECT_THROW((void)p.SetObject("Principal", std::make_unique<soap::TRemotable>(T("Base2"))), rtl::Exception);
  EXPECT_THROW(soap::TRemotable{T("ArrayOfItem")}, rtl::Exception);
}

TEST_F(Remotable, AnObjectFreesWhatItOwnsLevelByLevel) {
  {
    auto p = std::make_unique<soap::TRemotable>(T("Pedido2"));
    // Extras is filled before Itens although it is declared after it, so the expected log cannot
    // come from the order of filling.
    soap::ObjectArray extras;
    extras.push_back(Item("extra0"));
    extras.push_back(nullptr);  // nil slots are skipped
    extras.push_back(Item("extra2"));
    EXPECT_TRUE(p->SetObjects("Extras", std::move(extras)).empty());
    soap::ObjectArray itens;
    itens.push_back(Item("item0"));
    itens.push_back(Item("item1"));
    EXPECT_TRUE(p->SetObjects("Itens", std::move(itens)).empty());
    EXPECT_EQ(p->SetObject("Principal", Item("principal")), nullptr);
    EXPECT_EQ(p->SetObject("Data", std::make_unique<soap::TXSDateTime>("2026-12-16T10:00:00")), nullptr);
    EXPECT_EQ(p->SetObject("Valor", std::make_unique<soap::TXSDecimal>("10.50")), nullptr);
    p->SetValues("Notas", {rtl::Variant("a"), rtl::Variant("b")});
    EXPECT_EQ(static_cast<soap::TXSDecimal*>(p->Object("Valor"))->DecimalString(), "10.50");
    EXPECT_EQ(p->Objects("Itens").size(), 2u);
    EXPECT_TRUE(log_.empty());
    // Itens gives two entries and Extras two more, with none for the nil slot; Data and Valor hold
    // no Probe and leave no trace.
    p.reset();
  }
  // This level's arrays in declaration order, then its objects; the base level's last.
  EXPECT_EQ(log_, (std::vector<std::string>{"item0", "item1", "extra0", "extra2", "principal"}));

  log_.clear();
  { soap::TRemotable empty(T("Pedido2")); }  // nothing held, nothing freed
  EXPECT_TRUE(log_.empty());
}

TEST_F(Remotable, SettersHandTheReplacedObjectBack) {
  soap::TRemotable p(T("Pedido2"));
  EXPECT_EQ(p.SetObject("Principal", Item("primeiro")), nullptr);
  std::unique_ptr<soap::TRemotable> old = p.SetObject("Principal", Item("segundo"));
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(log_.empty());  // the previous object is alive and no longer the container's
  old.reset();
  EXPECT_EQ(log_, std::vector<std::string>{"primeiro"});

  soap::ObjectArray first;
  first.push_back(Item("a"));
  EXPECT_TRUE(p.SetObjects("Itens", std::move(first)).empty());
  soap::ObjectArray replaced = p.SetObjects("Itens", {});
  ASSERT_EQ(replaced.size(), 1u);
  // Still just "primeiro": the array handed back keeps "a" alive until it is cleared.
  EXPECT_EQ(log_.size(), 1u);
  replaced.clear();
  EXPECT_EQ(log_, (std::vector<std::string>{"primeiro", "a"}));

  // An element class and a derived class go where their ancestor is asked for.
  std::unique_ptr<soap::TRemotable> back = p.SetObject("Principal", std::make_unique<soap::TRemotable>(T("Item")));
  // back holds "segundo", in Principal since the first swap. The plain object that took its place
  // is no Probe and logs nothing.
  back.reset();
  EXPECT_EQ(log_, (std::vector<std::string>{"primeiro", "a", "segundo"}));
}

}  // namespace
