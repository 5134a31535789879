/*
 * Turns the constant rows of a contract unit into linked type information and then into entries of
 * the runtime's two registries. Register drives the work: Build makes the whole unit aside, a
 * trial pass expands the namespaces, and RegisterInterfaces and RegisterTypes then walk the same
 * rows again, pairing them with the built objects by index or by name. Settings supplies the texts
 * behind ${Role}. Names in the built objects are views of the table's own strings, so a table must
 * outlive its unit.
 */
#include "platform/soap/Runtime.h"

#include <cstdlib>
#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

#include "platform/rtl/Exceptions.h"

namespace soap {

namespace {

// A fault of a unit's table (a name that resolves to nothing, a field without its class): the
// table is the source, so this is a build fault, not a user's.
[[noreturn]] void TableFault(const std::string& unit, const std::string& what) {
  throw std::logic_error("contract unit " + unit + ": " + what);
}

// The words are views into text, which must stay alive while they are used. Runs of spaces give no
// empty words.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    // The cap handles the last word: without it find would give npos, end + 1 would wrap to 0 and
    // the loop would start over.
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

}  // namespace

// ---- settings

Settings::Settings()
    : values_{{"ServiceTargetNamespace", "http://tempuri.org/"},
              {"DataContractRoot", "http://schemas.datacontract.org/2004/07/"},
              {"SerializationNamespaceRoot", "http://schemas.microsoft.com"},
              {"ClientFirmSegment", "Cliente"},
              {"SiviraFullServiceNamespace", "http://localhost/sivirafull/Service.asmx"},
              {"PamCardServiceNamespace", "http://localhost/pamcard"},
              {"SafeTraceServiceNamespace", "http://localhost/safetrace/"}} {}

Settings Settings::FromEnvironment() {
  Settings s;
  // A variable that is set but empty still replaces the default; Get then refuses the role when it
  // is asked for.
  for (auto& [role, value] : s.values_)
    if (const char* v = std::getenv(("VELOR_SOAP_" + role).c_str())) value = v;
  return s;
}

// Changes roles that the constructor listed and adds none. An empty value is accepted here and
// raises only in Get.
void Settings::Set(std::string_view role, std::string value) {
  auto it = values_.find(role);
  if (it == values_.end()) throw rtl::Exception("Configuração desconhecida: " + std::string(role) + ".");
  it->second = std::move(value);
}

const std::string& Settings::Get(std::string_view role) const {
  auto it = values_.find(role);
  if (it == values_.end()) throw rtl::Exception("Configuração desconhecida: " + std::string(role) + ".");
  if (it->second.empty())
    throw rtl::Exception("A configuração " + it->first + " está vazia; os contratos SOAP não podem ser registrados.");
  return it->second;
}

std::string Settings::Expand(std::string_view text) const {
  std::string out;
  out.reserve(text.size() + 48);
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find("${", at);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('}', open);
    if (close == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    out.append(Get(text.substr(open + 2, close - open - 2)));
    at = close + 1;
  }
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

std::vector<std::string> Settings::Roles() const {
  std::vector<std::string> roles;
  for (const auto& [role, value] : values_) roles.push_back(role);
  return roles;
}

// ---- units

const TypeInfo* Unit::Type(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const InterfaceInfo* Unit::Interface(std::string_view name) const {
  for (const InterfaceInfo& i : interfaces_)
    if (i.name == name) return &i;
  return nullptr;
}

// ---- runtime

Runtime::Runtime(Settings settings) : settings_(std::move(settings)) {}

std::string Runtime::Namespace(const char* text) const {
  if (!text) return {};
  const std::string_view t(text);
  // A bare dotted path is a data-contract namespace; a role or a URI is taken as written.
  if (t.starts_with("${") || t.find(':') != std::string_view::npos) return settings_.Expand(t);
  return settings_.Get("DataContractRoot") + settings_.Expand(t);
}

// Works in passes because types point at each other: create them, fill them, number the slots,
// then build the interfaces. It changes nothing in the runtime, so an exception simply discards
// the half-built unit.
std::unique_ptr<Unit> Runtime::Build(const table::UnitTable& table) const {
  using table::Row;
  auto unit = std::make_unique<Unit>();
  Unit& u = *unit;
  u.name_ = table.name;
  auto add = [&](std::string_view name) -> TypeInfo& {
    // A deque keeps its elements in place while it grows. The pointers in byName_, parent, item
    // and the properties rely on that.
    TypeInfo& t = u.types_.emplace_back();
    t.unit = table.name;
    t.name = name;
    if (!u.byName_.emplace(t.name, &t).second) TableFault(u.name_, "type " + std::string(name) + " declared twice");
    return t;
  };
  // XML Schema words are tried first, so they win over a unit type of the same name. Null stays
  // null, which is how a procedure's missing result passes through.
  auto resolve = [&](const char* name) -> const TypeInfo* {
    if (!name) return nullptr;
    if (const TypeInfo* t = xsd::ByWord(name)) return t;
    if (const TypeInfo* t = u.Type(name)) return t;
    TableFault(u.name_, std::string("unknown type ") + name);
  };

  // Every type first, so that rows may name types declared further on.
  for (const table::TypeRow& r : table.types) {
    switch (r.row) {
      case Row::Complex: {
        add(r.name).kind = TypeKind::Class;
        // The element class has no row of its own. It is created here, and the next pass makes the
        // complex type its parent, so it inherits the properties and adds none.
        if (r.extra) add(r.extra).kind = TypeKind::Class;
        break;
      }
      case Row::Array: add(r.name).kind = TypeKind::Array; break;
      case Row::Enumeration: add(r.name).kind = TypeKind::Enumeration; break;
      case Row::Alias: add(r.name).kind = TypeKind::Simple; break;
      case Row::Field: break;
    }
  }
  TypeInfo* cls = nullptr;
  for (const table::TypeRow& r : table.types) {
    TypeInfo& t = r.row == Row::Field ? *cls : *u.byName_.at(r.name);
    switch (r.row) {
      case Row::Complex:
        cls = &t;
        t.parent = r.type ? resolve(r.type) : nullptr;
        if (r.extra) u.byName_.at(r.extra)->parent = &t;
        break;
      case Row::Field:
        if (!cls) TableFault(u.name_, std::string("field ") + r.name + " outside a class");
        t.props.push_back(PropInfo{r.name, resolve(r.type), r.flags, 0});
        break;
      case Row::Array: t.item = resolve(r.type); break;
      case Row::Enumeration: {
        std::set<std::string> seen;
        // A value's position becomes its ordinal, so the order of the words matters. The text is
        // split before it is expanded, so a setting that contains spaces still yields one value.
        for (std::string_view v : Words(r.extra)) {
          std::string text = settings_.Expand(v);
          if (!seen.insert(text).second)
            throw rtl::Exception("A configuração ClientFirmSegment (\"" + settings_.Get("ClientFirmSegment") +
                                 "\") repete o valor \"" + text + "\" da enumeração " + r.name +
                                 "; os contratos SOAP não podem ser registrados.");
          t.values.push_back(std::move(text));
        }
        break;
      }
      // The value kind is copied at this moment, so an alias of another alias must come after it
      // in the table.
      case Row::Alias: t.simple = resolve(r.type)->simple; break;
    }
  }
  // Slots: a class's parents' properties come first.
  std::function<void(TypeInfo&)> number = [&](TypeInfo& t) {
    // A nonzero slotCount marks a class as done, so a parent reached through several children is
    // numbered once. A class without slots is merely worked out again, with the same result.
    if (t.slotCount || t.kind != TypeKind::Class) return;
    uint16_t next = 0;
    // A parent with 2 properties makes a child with 3 start at 2: its slots are 2, 3 and 4, and
    // its slotCount is 5. A built-in parent has an empty unit name and contributes no slots.
    if (t.parent && t.parent->unit == u.name_) {
      // The parent pointer is const, so the lookup by name fetches the same object in a form that
      // can be numbered.
      TypeInfo& p = *u.byName_.at(t.parent->name);
      number(p);
      next = p.slotCount;
    }
    for (PropInfo& p : t.props) p.slot = next++;
    t.slotCount = next;
  };
  for (TypeInfo& t : u.types_) number(t);

  for (const table::InterfaceTable& it : table.interfaces) {
    // One entry per table row, in the same order; RegisterInterfaces pairs the two by index.
    InterfaceInfo& i = u.interfaces_.emplace_back();
    i.unit = table.name;
    i.name = it.name;
    i.guid = it.guid ? it.guid : "";
    for (const table::OpRow& r : it.ops) {
      if (r.kind == table::OpKind::Op) {
        i.operations.push_back(OperationInfo{r.name, {}, resolve(r.type)});
        continue;
      }
      // Result rows describe registry entries only; the result type already came with the
      // operation's row.
      if (r.kind == table::OpKind::Result) continue;
      if (i.operations.empty()) TableFault(u.name_, std::string("parameter ") + r.name + " outside an operation");
      // The cast relies on table::Dir and ParamDirection listing In, Var and Out in the same
      // order.
      i.operations.back().params.push_back(ParamInfo{r.name, resolve(r.type), static_cast<ParamDirection>(r.dir)});
    }
  }
  return unit;
}

void Runtime::RegisterInterfaces(const table::UnitTable& table, const Unit& unit) {
  for (size_t n = 0; n < table.interfaces.size(); ++n) {
    const table::InterfaceTable& it = table.interfaces[n];
    const InterfaceInfo& iface = unit.interfaces_[n];
    invokable_.RegisterInterface(iface, it.ns ? settings_.Expand(it.ns) : std::string(),
                                 it.encoding ? it.encoding : "");
    if (it.soapAction) invokable_.RegisterDefaultSOAPAction(iface, settings_.Expand(it.soapAction));
    if (it.style == table::Style::Document) invokable_.RegisterInvokeOptions(iface, ioDocument);
    // Without methods the interface itself stays registered, but its operations get no method or
    // parameter entries.
    if (!it.methods) continue;
    const table::OpRow* op = nullptr;
    std::string returnName;
    // Writes the common result entry of the operation just passed. It waits for the next operation
    // or the end of the rows, so that the entry follows those of the parameters. Procedures and
    // interfaces whose rule has no namespace get none.
    auto closeOp = [&] {
      if (op && op->type && it.result.ns)
        invokable_.RegisterParamInfo(iface, op->name, returnName, {}, {{"Namespace", Namespace(it.result.ns)}},
                                     it.result.paramFlags);
    };
    for (const table::OpRow& r : it.ops) {
      if (r.kind == table::OpKind::Result) {
        Info info;
        if (r.ns) info.emplace_back("Namespace", Namespace(r.ns));
        if (r.items) info.emplace_back("ArrayItemName", r.items);
        invokable_.RegisterParamInfo(iface, op->name, returnName, {}, std::move(info), r.flags);
        continue;
      }
      if (r.kind == table::OpKind::Op) {
        // Must run before op and returnName change, because closeOp reads both by reference.
        closeOp();
        op = &r;
        // An operation "Consultar" without a returnName answers in "ConsultarResult".
        returnName = r.returnName ? r.returnName : std::string(r.name) + "Result";
        Info ret;
        if (r.type) ret.emplace_back("ReturnName", returnName);
        invokable_.RegisterMethodInfo(iface, r.name, {}, std::move(ret), r.type ? it.result.resultFlags : 0);
        continue;
      }
      // The parameter is still in the interface's type information, which Build filled; only its
      // registry entry is left out.
      if (!r.entry) continue;
      Info info;
      if (r.ns) info.emplace_back("Namespace", Namespace(r.ns));
      if (r.items) info.emplace_back("ArrayItemName", r.items);
      invokable_.RegisterParamInfo(iface, op->name, r.name, {}, std::move(info), r.flags);
    }
    closeOp();
  }
}

void Runtime::RegisterTypes(const table::UnitTable& table, const Unit& unit) {
  using table::Row;
  const TypeInfo* cls = nullptr;
  for (const table::TypeRow& r : table.types) {
    const std::string_view name(r.name);
    const std::string_view xml(r.xml ? r.xml : r.name);
    switch (r.row) {
      case Row::Complex: {
        cls = unit.Type(name);
        const std::string ns = Namespace(r.ns);
        types_.RegisterXSClass(*cls, ns, name, xml);
        if (r.extra) {
          const std::string_view element(r.extra);
          // The element class shares the complex type's namespace. Its XML name is passed only
          // when it differs from the class name.
          types_.RegisterXSClass(*unit.Type(element), ns, element, element == xml ? std::string_view() : xml);
        }
        break;
      }
      case Row::Field:
        // A property needs an entry only to carry the item name of its array.
        if (r.extra) types_.RegisterExternalPropName(*cls, name, {{"ArrayItemName", r.extra}});
        break;
      case Row::Array:
      case Row::Enumeration:
      case Row::Alias:
        types_.RegisterXSInfo(*unit.Type(name), Namespace(r.ns), name, xml == name ? std::string_view() : xml);
        break;
    }
  }
}

const Unit& Runtime::Register(const table::UnitTable& table) {
  // Presence in units_ decides, not the count: a unit whose count Finalize brought to 0 is not
  // registered again, it only counts up to 1.
  if (const Unit* u = FindUnit(table.name)) {
    ++counts_[table.name];
    return *u;
  }
  // Table faults and repeated enumeration texts raise in here, while the registries are still
  // untouched.
  std::unique_ptr<Unit> unit = Build(table);
  // Every namespace resolves before the first entry, so a bad setting registers nothing.
  for (const table::TypeRow& r : table.types) Namespace(r.ns);
  for (const table::InterfaceTable& it : table.interfaces) {
    if (it.ns) settings_.Expand(it.ns);
    if (it.soapAction) settings_.Expand(it.soapAction);
    Namespace(it.result.ns);
    for (const table::OpRow& r : it.ops) Namespace(r.ns);
  }
  RegisterInterfaces(table, *unit);
  RegisterTypes(table, *unit);
  counts_[table.name] = 1;
  // Moving the pointer leaves the Unit at its address, so references to it and its types remain
  // valid.
  units_.push_back(std::move(unit));
  return *units_.back();
}

// Unknown units are ignored and the count stops at 0, so surplus calls do no harm.
void Runtime::Finalize(std::string_view unit) {
  auto it = counts_.find(unit);
  if (it != counts_.end() && it->second > 0) --it->second;
}

const Unit* Runtime::FindUnit(std::string_view name) const {
  for (const auto& u : units_)
    if (u->Name() == name) return u.get();
  return nullptr;
}

int Runtime::InitCount(std::string_view unit) const {
  auto it = counts_.find(unit);
  return it == counts_.end() ? 0 : it->second;
}

namespace {
std::unique_ptr<Runtime> gRuntime;
}  // namespace

// The environment is read when the runtime is created; later changes to it count only after
// FreeModuleRuntime.
Runtime& ModuleRuntime() {
  if (!gRuntime) gRuntime = std::make_unique<Runtime>(Settings::FromEnvironment());
  return *gRuntime;
}

// References to the runtime, its units and their types dangle after this call.
void FreeModuleRuntime() noexcept { gRuntime.reset(); }

}  // namespace soap
