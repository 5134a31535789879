/*
 * Turns a library's form files into C++: a header per form with its members and a Load function,
 * one header for the shared parts, and one source that embeds the texts. Generate first reads,
 * checks and collects every form, then PartMembers compares the forms with each other, and only
 * then is anything written. Problems are gathered as lines in one string that is passed along and
 * returned; an empty result means success.
 */
#include "platform/ui/forms/tool/FormCode.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/ui/forms/FormLayout.h"
#include "platform/ui/forms/FormTree.h"
#include "platform/ui/forms/tool/CppTypes.h"

namespace formc {

namespace {

namespace fs = std::filesystem;
using ui::stored::Node;
using ui::stored::Property;
using ui::stored::Value;

// Names in forms have no fixed letter case, so they are compared and used as set keys in this
// form; the generated code keeps the spelling of the file.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The row is a pointer into the static class table and is never null here: Walk adds a member only
// when its class has a row.
struct Member {
  std::string name, className;
  const CppClass* cpp;
};

// The text is kept beside the tree because TableSource embeds it exactly as read.
struct Form {
  std::string path, rel, unit;  // rel: relative to the source root; unit: the file's name without .form
  std::string text;
  Node root;
  std::vector<Member> members;      // every component the file adds, in file order
  std::vector<std::string> parts;   // the shared parts of the window's class the file fills
  std::vector<std::string> peers;   // the components outside the window the file names
  std::vector<std::string> handlers;
};

// Events are named On..., Before... or After... (also after a dot: Properties.OnButtonClick).
bool MayBeEvent(const std::string& name) {
  // Must accept the same names as the loader's test. A handler missed here would not be in the
  // binding table, and the window would fail to load.
  const size_t dot = name.rfind('.');
  const std::string last = Upper(name.substr(dot == std::string::npos ? 0 : dot + 1));
  auto starts = [&](const char* p) { return last.size() > std::strlen(p) && last.rfind(p, 0) == 0; };
  return starts("ON") || starts("BEFORE") || starts("AFTER");
}

// Fills the Form it is given and adds to the caller's faults. A fault does not stop the walk, so
// one run reports all unknown classes of a file.
class Collector {
 public:
  Collector(Form& f, std::string& faults) : f_(f), faults_(faults) {}

  void Run() {
    for (const Property& p : f_.root.properties) {
      if (Upper(p.name) == "PARTS") f_.parts = Names(p);
      if (Upper(p.name) == "PEERS") f_.peers = Names(p);
    }
    Walk(f_.root);
  }

 private:
  void Fault(int line, const std::string& m) { faults_ += f_.rel + ":" + std::to_string(line) + ": " + m + "\n"; }

  static std::vector<std::string> Names(const Property& p) {
    std::string list = p.value.text;
    // "[A,B]" has 5 characters, so the 3 from index 1 remain, "A,B", and are split into A and B;
    // "[]" gives no names. Names are split at commas alone and not trimmed.
    if (!list.empty() && list.front() == '[') list = list.substr(1, list.size() - 2);
    std::vector<std::string> out;
    std::stringstream s(list);
    for (std::string n; std::getline(s, n, ',');)
      if (!n.empty()) out.push_back(n);
    return out;
  }

  // Goes down into collections, since their items can carry events too. A handler used by several
  // components is listed once, in the spelling of its first use; that spelling goes into the
  // generated C++ and so must match the class exactly.
  void Handlers(const std::vector<Property>& props) {
    for (const Property& p : props) {
      if (p.value.kind == Value::Items) {
        for (const ui::stored::Item& it : p.value.items) Handlers(it.properties);
        continue;
      }
      if (!MayBeEvent(p.name) || p.value.kind != Value::Ident || Upper(p.value.text) == "NIL") continue;
      if (!seen_.insert(Upper(p.value.text)).second) continue;
      f_.handlers.push_back(p.value.text);
    }
  }

  // Visits a node before its children, which gives the members in file order. An inherited node
  // adds no member, but its handlers and its children still count, because new components may be
  // nested in it.
  void Walk(const Node& n) {
    Handlers(n.properties);
    for (const Node& c : n.children) {
      if (!c.inherited) {
        if (const CppClass* cpp = FindCppClass(c.className))
          f_.members.push_back({c.name, c.className, cpp});
        else
          Fault(c.line, c.name + ": class " + c.className + " has no C++ type (platform/ui/forms/tool/CppTypes.cpp)");
      }
      Walk(c);
    }
  }

  Form& f_;
  std::string& faults_;
  std::set<std::string> seen_;
};

bool Read(const std::string& path, std::string& text) {
  // Binary mode keeps line ends as they are, which both the comparison in Write and the embedded
  // text rely on.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Leaves a file whose text is the same untouched, so that what includes it is not compiled again.
void Write(const fs::path& path, const std::string& text, std::string& faults) {
  std::string old;
  if (Read(path.string(), old) && old == text) return;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // A failed open leaves the stream in an error state, so this test catches that as well as a
  // failed write.
  if (!out) faults += path.string() + ": cannot be written\n";
}

// The members of each shared part: the components (same name and class) every form naming it has,
// less those of the parts named before it, which the part's C++ class derives from.
std::map<std::string, std::vector<Member>> PartMembers(const std::vector<Form>& forms, std::string& faults) {
  std::map<std::string, std::vector<size_t>> users;
  std::map<std::string, std::vector<std::string>> before;
  for (size_t i = 0; i < forms.size(); ++i)
    for (size_t k = 0; k < forms[i].parts.size(); ++k) {
      const std::string& p = forms[i].parts[k];
      const std::vector<std::string> prior(forms[i].parts.begin(), forms[i].parts.begin() + k);
      // A part must follow the same parts in every form. With Parts = [A, B] in one file and [B]
      // in another, B is preceded by A in the first and by nothing in the second, which is a
      // fault.
      if (!users[p].empty() && before[p] != prior)
        faults += forms[i].rel + ": the part " + p + " follows other parts than in " + forms[users[p][0]].rel + "\n";
      users[p].push_back(i);
      before[p] = prior;
    }
  std::map<std::string, std::vector<Member>> out;
  for (const auto& [p, u] : users) {
    // Starts from the first form's members and drops those that another user of the part lacks. If
    // one form has B_OK and E_Name and the other only B_OK, the part holds B_OK. A part named by a
    // single form gets all of that form's members at this step.
    std::vector<Member> common = forms[u[0]].members;
    for (size_t i : u)
      std::erase_if(common, [&](const Member& m) {
        return std::none_of(forms[i].members.begin(), forms[i].members.end(), [&](const Member& o) {
          return Upper(o.name) == Upper(m.name) && Upper(o.className) == Upper(m.className);
        });
      });
    out[p] = common;
  }
  // The map runs in name order, so the list of q may already be shortened here. The result is the
  // same: what q lost belongs to a part before q, and p follows that part too.
  for (auto& [p, members] : out)
    for (const std::string& q : before[p])
      for (const Member& taken : users.count(q) ? out[q] : std::vector<Member>{})
        std::erase_if(members, [&](const Member& m) { return Upper(m.name) == Upper(taken.name); });
  return out;
}

std::string Includes(const std::vector<Member>& members) {
  // The set drops repeated headers and sorts the rest, so the output does not depend on the order
  // of the members.
  std::set<std::string> headers;
  for (const Member& m : members) headers.insert(m.cpp->header);
  std::string out;
  for (const std::string& h : headers) out += "#include \"" + h + "\"\n";
  return out;
}

// A TButton named B_OK becomes "ui::Button* B_OK = nullptr;". The pointers stay null until the
// load binds them, after the whole tree is built.
std::string Declarations(const std::vector<Member>& members) {
  std::string out;
  for (const Member& m : members) out += "  " + std::string(m.cpp->type) + "* " + m.name + " = nullptr;\n";
  return out;
}

// A part's members are the components (same name and class) that every form naming the part has.
std::string PartsHeader(const std::map<std::string, std::vector<Member>>& parts) {
  std::vector<Member> all;
  for (const auto& [p, members] : parts) all.insert(all.end(), members.begin(), members.end());
  std::string h = "// Generated by velor-formc: the members of the parts several stored forms share.\n#pragma once\n\n";
  h += Includes(all) + "\nnamespace stored_forms {\n";
  for (const auto& [p, members] : parts) h += "\nstruct " + p + "_Part {\n" + Declarations(members) + "};\n";
  return h + "\n}  // namespace stored_forms\n";
}

// Only the members in own are declared here, but those in all are bound: a part's members reach
// the window's class by inheritance and must be filled by the same load.
std::string FormHeader(const Library& lib, const Form& f, const std::vector<Member>& own,
                       const std::vector<Member>& all) {
  std::string h = "// Generated by velor-formc from " + f.rel + ": edit that file.\n#pragma once\n\n";
  h += "#include \"platform/ui/forms/StoredForm.h\"\n";
  if (!f.parts.empty()) h += "#include \"" + lib.partsHeader + "\"\n";
  h += Includes(own) + "\nnamespace stored_forms::" + f.unit + " {\n\n";
  h += "extern const ui::StoredFormText kText;\n\n";
  h += "// The components the file adds, as members of the window's class (a shared part's are the part's).\n";
  h += "struct Members {\n" + Declarations(own) + "};\n\n";
  h += "// Builds the window from the file and binds its members and the handlers the file names (a\n";
  h += "// handler the class lacks fails the build); the peers are the outside components the file names.\n";
  // A template, because this header does not know the window's class; each &W::Name is checked
  // when Load is instantiated for it. The table is static, so it is built once per class and keeps
  // its address, which the loader compares when it reuses a handler.
  h += "template <class W>\nvoid Load(W& window";
  for (const std::string& p : f.peers) h += ", rtl::Component* " + p;
  h += ") {\n  static const ui::Bindings bindings = ui::MakeBindings<W>(nullptr, {\n";
  for (const Member& m : all) h += "      {\"" + m.name + "\", &W::" + m.name + "},\n";
  for (const std::string& n : f.handlers) h += "      {\"" + n + "\", &W::" + n + "},\n";
  h += "  });\n  ui::LoadStoredForm(window, kText, bindings";
  if (!f.peers.empty()) {
    h += ", {";
    for (size_t i = 0; i < f.peers.size(); ++i) h += std::string(i ? ", " : "") + "{\"" + f.peers[i] + "\", " + f.peers[i] + "}";
    h += "}";
  }
  h += ");\n}\n\n}  // namespace stored_forms::" + f.unit + "\n";
  return h;
}

std::string TableSource(const Library& lib, const std::vector<Form>& forms) {
  std::string out = "// Generated by velor-formc from the .form files; edit those.\n";
  out += "#include \"platform/ui/forms/StoredForm.h\"\n\n";
  for (const Form& f : forms) {
    // The extern declaration comes first because a const object at namespace scope is otherwise
    // private to its source file, and the form headers could not link to it. The same holds for
    // the table below.
    out += "namespace stored_forms::" + f.unit + " {\nextern const ui::StoredFormText kText;\n";
    out += "const ui::StoredFormText kText{\"" + f.rel + "\", R\"vform(" + f.text + ")vform\"};\n}\n";
  }
  out += "\nnamespace ui {\nextern const StoredFormTable " + lib.table + ";\n";
  out += "static const StoredFormText* const kForms[] = {";
  for (size_t i = 0; i < forms.size(); ++i) out += (i ? ", &" : "&") + std::string("stored_forms::") + forms[i].unit + "::kText";
  out += "};\nconst StoredFormTable " + lib.table + "{kForms, " + std::to_string(forms.size()) + "};\n}  // namespace ui\n";
  return out;
}

}  // namespace

std::string Generate(const Library& lib) {
  std::string faults;
  std::vector<Form> forms;
  for (const std::string& path : lib.forms) {
    Form f;
    f.path = path;
    // Forward slashes on every platform, so the embedded path and the messages are the same
    // wherever the tool runs.
    f.rel = fs::relative(path, lib.sourceRoot).generic_string();
    f.unit = fs::path(path).stem().string();
    if (!Read(path, f.text)) {
      faults += f.rel + ": cannot be read\n";
      continue;
    }
    try {
      if (ui::stored::Layout(f.text) != f.text) {
        faults += f.rel + ": not in the stored-form layout; scripts/format-forms rewrites it\n";
        continue;
      }
      f.root = ui::stored::Parse(f.text);
    } catch (const ui::stored::ParseError& e) {
      faults += f.rel + ":" + std::to_string(e.line) + ": " + e.message + "\n";
      continue;
    }
    // These characters end the raw string that TableSource writes, so a text holding them would be
    // cut short and break the generated source.
    if (f.text.find(")vform\"") != std::string::npos) {
      faults += f.rel + ": holds the text )vform\"\n";
      continue;
    }
    Collector(f, faults).Run();
    forms.push_back(std::move(f));
  }
  // Stops before anything is written. A form left out would also change what the others have in
  // common, and so the members of the parts.
  if (!faults.empty()) return faults;

  const auto parts = PartMembers(forms, faults);
  for (const Form& f : forms) {
    // Takes the members of the form's parts away from its own: with B_OK in a part, a form with
    // B_OK and E_Name declares only E_Name. Each lookup with at succeeds because PartMembers has
    // an entry for every part that a form names.
    std::set<std::string> shared;
    for (const std::string& p : f.parts)
      for (const Member& m : parts.at(p)) shared.insert(Upper(m.name));
    std::vector<Member> own;
    for (const Member& m : f.members)
      if (!shared.count(Upper(m.name))) own.push_back(m);
    // The output mirrors the source tree: forms/C_X.form gives forms/C_X.form.h below the output
    // folder.
    const fs::path header = fs::path(lib.outDir) / fs::path(f.rel).parent_path() / (f.unit + ".form.h");
    Write(header, FormHeader(lib, f, own, f.members), faults);
  }
  Write(fs::path(lib.outDir) / lib.partsHeader, PartsHeader(parts), faults);
  Write(fs::path(lib.outDir) / (lib.table + ".cpp"), TableSource(lib, forms), faults);
  return faults;
}

}  // namespace formc
