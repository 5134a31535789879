/*
 * Builds a window from its form text in two stages. LoadStoredForm parses the text once into a
 * cached tree, then a short-lived Loader walks that tree: it creates components and sets
 * properties on the way down, connects references once everything exists, and binds the typed
 * members last. The tree is shared between windows and remembers in its mutable fields what the
 * first load looked up, so later loads skip the searches. Neither the tree nor the two static maps
 * are locked, so loads must not run at the same time on several threads. SqlFragment reads the
 * fragments that a load left behind for its window.
 */
#include "platform/ui/forms/StoredForm.h"

#include <map>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"
#include "platform/ui/forms/FormClasses.h"
#include "platform/ui/forms/FormTree.h"

namespace ui {

// Searches from the window's own class towards its bases, so a derived entry hides a base entry of
// the same name. Entries that bind members are skipped. The result points into the table, and the
// loader keeps it in the cached tree, so a Bindings object must live as long as the tree does.
const Binding* Bindings::FindHandler(std::string_view name) const {
  for (const Bindings* b = this; b; b = b->base_)
    for (const Binding& e : b->entries_)
      if (e.handler && rtl::SameText(e.name, name)) return &e;
  return nullptr;
}

namespace {

// An entry whose parse failed keeps a null root and a count of 0, so the next load parses again.
// The count goes up before the tree is applied, so a load that fails halfway is counted too.
struct Parsed {
  std::unique_ptr<stored::Node> root;
  int loads = 0;
};

// By the text itself: a form is parsed once, whichever copy of its descriptor names it.
std::unordered_map<const char*, Parsed>& Cache() {
  // The key is the address of the text, not its contents: equal texts at two addresses are parsed
  // twice. References to elements survive later insertions in this kind of map, so a tree stays
  // where it is while other forms are added.
  static std::unordered_map<const char*, Parsed> cache;
  return cache;
}

using Fragments = std::vector<std::pair<std::string, std::string>>;

// The SQL fragments of each window's files, its base's first. A window's first file is never an
// inherited one, so that load starts its list afresh (a new window may reuse a freed one's address).
std::unordered_map<const Form*, Fragments>& FragmentsByWindow() {
  static std::unordered_map<const Form*, Fragments> m;
  return m;
}

// A component reference put off until the whole tree is built. The property belongs to the cached
// tree, which is not changed after parsing, so the pointer holds for the whole load.
struct Deferred {
  rtl::Component* component;
  const stored::Property* property;
};

// Lives for one call of LoadStoredForm. It keeps references to the arguments and an
// initializer_list that does not own its elements, so it must not outlast that call.
class Loader {
 public:
  Loader(Form& window, const StoredFormText& form, const Bindings& bindings, const stored::Node& root,
         std::initializer_list<Peer> peers)
      : window_(window), form_(form), bindings_(bindings), root_(root), peers_(peers) {}

  void Run() {
    if (!root_.inherited) FragmentsByWindow().erase(&window_);
    // A root without a class name, as an inherited one may be, passes unchecked.
    if (!rtl::SameText(root_.className, window_.ClassName()) && !root_.className.empty())
      Fail(root_.line, "the form is of " + root_.className + ", the window is a " + window_.ClassName());
    // A second window of the same name in one owner stays unnamed here: its code names it (NomeiaJanela).
    if (!rtl::SameText(window_.Name(), root_.name)) {
      rtl::Component* other = window_.Owner() ? window_.Owner()->FindComponent(root_.name) : nullptr;
      if (!other || other == &window_) window_.SetName(root_.name);
    }
    // The tree comes before the references because a file may name a component that it creates
    // further down, such as a grid whose DataSource stands after it.
    Apply(window_, root_);
    for (const Deferred& d : deferred_) {
      const stored::Property& p = *d.property;
      rtl::Component* target = nullptr;
      // An empty text, nil or a peer given as null leaves the target null, and SetReference is
      // still called with it. The null peer is tested first, so it hides even a component of the
      // same name.
      if (!p.value.text.empty() && !rtl::SameText(p.value.text, "nil") && !IsNullPeer(p.value.text)) {
        target = rtl::SameText(p.value.text, window_.Name()) ? &window_ : window_.FindComponent(p.value.text);
        if (!target) target = FromPeer(p.value.text);
        if (!target) Fail(p.line, Describe(*d.component) + "." + p.name + ": no component '" + p.value.text + "'");
      }
      if (!stored::SetReference(*d.component, p.name, target))
        Fail(p.line, Describe(*d.component) + "." + p.name + ": '" + p.value.text + "' is not of a kind it takes");
    }
    // The whole chain: a base class without a file of its own has its members in the derived file.
    for (const Bindings* chain = &bindings_; chain; chain = chain->Base())
      for (const Binding& b : chain->Entries()) {
        // Handler entries have no member function; they were used while the events were applied.
        if (!b.member) continue;
        rtl::Component* c = rtl::SameText(b.name, window_.Name()) ? &window_ : window_.FindComponent(b.name);
        if (!c) Fail(root_.line, "member " + b.name + ": the form has no component of that name");
        if (!b.member(&window_, c))
          Fail(root_.line, "member " + b.name + ": " + Describe(*c) + " is not of the member's type");
      }
  }

  // Every failure of the loader ends here as "path:line: root name: message". Since it never
  // returns, code after a failed check can use the pointer it tested without an else.
  [[noreturn]] void Fail(int line, const std::string& message) const {
    throw EStoredFormError(std::string(form_.path) + ":" + std::to_string(line) + ": " + root_.name + ": " +
                           message);
  }

 private:
  // A peer given as none leaves what names it, or a component of it, unset.
  bool IsNullPeer(const std::string& ref) const {
    // For "F_Banco.DS_MainTable" the dot is at 7 and the peer is "F_Banco". Without a dot, find
    // gives npos and substr takes the whole text.
    const std::string peer = ref.substr(0, ref.find('.'));
    for (const Peer& p : peers_)
      if (rtl::SameText(p.name, peer)) return !p.component;
    return false;
  }

  // "Peer" or "Peer.Component": a component outside the window that the file names.
  rtl::Component* FromPeer(const std::string& ref) const {
    // Splits at the first dot: "F_Banco.DS_MainTable" looks for "DS_MainTable" in the peer
    // F_Banco, and "F_Banco" alone gives the peer itself. Null means an unknown peer or component,
    // which Run reports with the property's line.
    const size_t dot = ref.find('.');
    const std::string peer = ref.substr(0, dot);
    for (const Peer& p : peers_)
      if (p.component && rtl::SameText(p.name, peer))
        return dot == std::string::npos ? p.component : p.component->FindComponent(ref.substr(dot + 1));
    return nullptr;
  }

  static std::string Describe(const rtl::Component& c) {
    return (c.Name().empty() ? std::string("(unnamed)") : c.Name()) + " (" + c.ClassName() + ")";
  }

  // A node's own properties are set before its children are made. The root is recognised by its
  // address, and only there are Parts, Peers and Fragments taken out of the properties.
  void Apply(rtl::Component& c, const stored::Node& node) {
    for (const stored::Property& p : node.properties)
      if (&node != &root_ || !RootOnly(p)) ApplyProperty(c, p);
    for (const stored::Node& child : node.children) ApplyChild(c, child);
  }

  // An inherited node changes a component that the base's load made, found by name in the window
  // at whatever depth the file nests it; its parent is left as it is. Another node creates a
  // component, with the window as owner.
  void ApplyChild(rtl::Component& parent, const stored::Node& n) {
    if (n.inherited) {
      rtl::Component* existing = window_.FindComponent(n.name);
      if (!existing) Fail(n.line, "inherited " + n.name + ": the base window has no component of that name");
      if (!n.className.empty() && !rtl::SameText(existing->ClassName(), n.className))
        Fail(n.line, "inherited " + n.name + " is a " + existing->ClassName() + ", not a " + n.className);
      Apply(*existing, n);
      return;
    }
    if (!n.factory) n.factory = FindComponentClass(n.className);
    const ComponentFactory* factory = n.factory;
    if (!factory) Fail(n.line, n.name + ": unknown class " + n.className);
    rtl::Component* c = nullptr;
    try {
      c = (*factory)(&window_, &parent);
      c->SetName(n.name);
      // Place runs twice for a new component: with false before its properties and children are
      // applied, with true after both.
      stored::Place(*c, parent, false);
    } catch (const EStoredFormError&) {
      // This clause must stay ahead of the next one: EStoredFormError is an rtl::Exception too,
      // and would otherwise get a second path and line in front of its message.
      throw;
    } catch (const rtl::Exception& e) {
      // Deleted before the lookup below, so that a component found under the name is another one
      // and not this one. When the factory itself threw, c is null and the delete does nothing.
      delete c;
      // The name's own check (SetName) found the clash; it is told in the file's terms.
      if (window_.FindComponent(n.name)) Fail(n.line, "a component named " + n.name + " already exists");
      Fail(n.line, n.name + " (" + n.className + "): " + e.Message());
    }
    Apply(*c, n);
    stored::Place(*c, parent, true);
  }

  // What a file's root says that is no property of the window: the generated code's shared parts and
  // peers, and the SQL fragments its statements use.
  bool RootOnly(const stored::Property& p) {
    // True tells Apply to skip the property. Fragments are stored as a side effect, and as the
    // root's properties precede its children, they are there when a child's statement is expanded.
    if (rtl::SameText(p.name, "Parts") || rtl::SameText(p.name, "Peers")) return true;
    if (!rtl::SameText(p.name, "Fragments")) return false;
    if (p.value.kind != stored::Value::Items) Fail(p.line, "Fragments is a collection of Name and SQL");
    for (const stored::Item& it : p.value.items) {
      std::string name, sql;
      for (const stored::Property& f : it.properties) {
        if (rtl::SameText(f.name, "Name")) name = f.value.text;
        else if (rtl::SameText(f.name, "SQL")) sql = f.value.text;
        else Fail(f.line, "a fragment has Name and SQL, not '" + f.name + "'");
      }
      if (name.empty()) Fail(it.line, "a fragment without Name");
      FragmentsByWindow()[&window_].emplace_back(name, sql);
    }
    return true;
  }

  // A statement that names fragments ({Name}) and so is expanded; others are set as they are.
  static bool NamesFragments(const stored::Property& p) {
    // Needs a Lines value, a brace and a name that ends in SQL: "ModifySQL" qualifies, "Hint" does
    // not, whatever its text.
    return p.value.kind == stored::Value::Lines && p.value.text.find('{') != std::string::npos &&
           p.name.size() >= 3 && rtl::SameText(p.name.substr(p.name.size() - 3), "SQL");
  }

  // {Name} in a statement: the fragment of that name.
  std::string Expanded(const stored::Property& p) const {
    // In "select {Cols} from T" the braces are at 7 and 12, so the name is the 4 characters from 8
    // and copying goes on at 13. Inserted text is not searched again, so braces inside a fragment
    // stay as they are. A brace that is never closed is copied unchanged.
    const std::string& t = p.value.text;
    std::string out;
    size_t at = 0;
    for (size_t b; (b = t.find('{', at)) != std::string::npos;) {
      const size_t e = t.find('}', b);
      if (e == std::string::npos) break;
      out += t.substr(at, b - at);
      const std::string name = t.substr(b + 1, e - b - 1);
      const std::string* frag = nullptr;
      for (const auto& [n, sql] : FragmentsByWindow()[&window_])
        if (rtl::SameText(n, name)) frag = &sql;
      if (!frag) Fail(p.line, p.name + ": no SQL fragment '" + name + "'");
      out += *frag;
      at = e + 1;
    }
    return out + t.substr(at);
  }

  // Events are named On..., Before... or After... (also after a dot: Properties.OnButtonClick).
  static bool MayBeEvent(const std::string& name) {
    // Only a cheap filter ahead of FindEvent: "Online" passes it and is then treated as another
    // kind of property if the class has no such event. The prefix alone, "On", does not pass.
    const size_t dot = name.rfind('.');
    const std::string_view last = std::string_view(name).substr(dot == std::string::npos ? 0 : dot + 1);
    auto starts = [&](std::string_view p) {
      return last.size() > p.size() && rtl::SameText(std::string(last.substr(0, p.size())), std::string(p));
    };
    return starts("On") || starts("Before") || starts("After");
  }

  // SetCollection takes a plain function and a context pointer, so the Loader travels as ctx. Fail
  // throws, so control does not come back to the collection code.
  static void ItemFailed(void* ctx, int line, const std::string& m) { static_cast<Loader*>(ctx)->Fail(line, m); }

  // What kind of property the name is on the component's class; a later window of the form reuses it.
  static stored::Route RouteOf(const rtl::Component& c, const stored::Property& p) {
    // The answer is kept for the exact class of the component; another class at the same node
    // replaces it. The event test comes first, so a name that is an event is never taken for a
    // collection or a reference.
    const std::type_info* type = &typeid(c);
    if (p.routedFor == type) return p.route;
    stored::Route route = stored::Route::Plain;
    p.event = MayBeEvent(p.name) ? stored::FindEvent(c, p.name) : nullptr;
    if (p.event)
      route = stored::Route::Event;
    else if (p.value.kind == stored::Value::Items)
      route = stored::Route::Collection;
    else if (stored::IsReference(c, p.name))
      route = stored::Route::Reference;
    p.setter = route == stored::Route::Plain ? stored::FindAnySetter(c, p.name) : nullptr;
    p.routedFor = type;
    p.route = route;
    return route;
  }

  void ApplyProperty(rtl::Component& c, const stored::Property& p) {
    const stored::Value& v = p.value;
    switch (RouteOf(c, p)) {
      case stored::Route::Event: {
        if (v.kind != stored::Value::Ident) Fail(p.line, Describe(c) + "." + p.name + ": an event names a handler");
        // The handler found is kept with the table it came from, because a window with another
        // table may have a different handler of that name.
        if (p.handlerOf != &bindings_) {
          p.handler = bindings_.FindHandler(v.text);
          p.handlerOf = &bindings_;
        }
        const Binding* h = p.handler;
        if (!h) Fail(p.line, Describe(c) + "." + p.name + ": the window has no handler '" + v.text + "'");
        // Made afresh for each window, since the function is tied to this window object; only the
        // table entry can be kept in the tree.
        const std::any fn = h->handler(&window_);
        if (p.event->bind(c, &fn) != stored::EventFit::Bound)
          Fail(p.line, Describe(c) + "." + p.name + ": handler '" + v.text + "' does not fit the event");
        return;
      }
      case stored::Route::Collection:
        if (!stored::SetCollection(c, p.name, v.items, &Loader::ItemFailed, const_cast<Loader*>(this)))
          Fail(p.line, Describe(c) + " has no collection '" + p.name + "'");
        return;
      case stored::Route::Reference: deferred_.push_back({&c, &p}); return;
      default: break;
    }
    if (!p.setter) Fail(p.line, Describe(c) + " has no property '" + p.name + "'");
    std::string expanded;
    const std::string* text = &v.text;
    // The expansion goes into a local string: the tree is shared and must keep its {Name}, which
    // the next window replaces from its own fragments.
    if (NamesFragments(p)) text = &(expanded = Expanded(p));
    try {
      p.setter(c, *text);
    } catch (const rtl::Exception& e) {
      Fail(p.line, Describe(c) + "." + p.name + ": " + e.Message());
    }
  }

  Form& window_;
  const StoredFormText& form_;
  const Bindings& bindings_;
  const stored::Node& root_;
  std::initializer_list<Peer> peers_;
  std::vector<Deferred> deferred_;
};

}  // namespace

void LoadStoredForm(Form& window, const StoredFormText& form, const Bindings& bindings,
                    std::initializer_list<Peer> peers) {
  // Creates an empty entry on the first request. The root is assigned only after Parse has
  // returned, so a syntax error leaves no half-built tree.
  Parsed& parsed = Cache()[form.text];
  if (!parsed.root) {
    try {
      parsed.root = std::make_unique<stored::Node>(stored::Parse(form.text));
    } catch (const stored::ParseError& e) {
      throw EStoredFormError(std::string(form.path) + ":" + std::to_string(e.line) + ": " + e.message);
    }
  }
  ++parsed.loads;
  Loader(window, form, bindings, *parsed.root, peers).Run();
}

// The result refers to a string in the window's list. Loading another form into the same window
// can move or drop that string, so a caller that needs it longer should copy it.
const std::string& SqlFragment(const Form& window, std::string_view name) {
  auto it = FragmentsByWindow().find(&window);
  if (it != FragmentsByWindow().end())
    for (const auto& [n, sql] : it->second)
      if (rtl::SameText(n, name)) return sql;
  throw EStoredFormError(window.Name() + ": no SQL fragment '" + std::string(name) + "'");
}

// Uses find and not the index operator, so that asking about a form does not add it to the cache.
int StoredFormLoads(const StoredFormText& form) {
  auto it = Cache().find(form.text);
  return it == Cache().end() ? 0 : it->second.loads;
}

}  // namespace ui
