#pragma once
// Stored forms: a window's components, their properties, collections, stored SQL texts and the names of
// its event handlers, as text (a .form file beside the window's unit, embedded in the module when it is
// built). The build generates per file "<folder>/<Unit>.form.h": the window's typed members and a Load
// that builds the window through LoadStoredForm with the binding table of its members and handlers. A
// derived window's constructor loads its own file on top of what its base's file built. The file format
// is described in README.md beside this header.
//
//   TF_PesquisaGlobal::TF_PesquisaGlobal(rtl::Component* owner) : Form(owner) {
//     stored_forms::C_PesquisaGlobal::Load(*this);
//   }

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"

namespace ui {

class Form;

// One embedded .form file: its path in the source tree (for error texts) and its text.
struct StoredFormText {
  const char* path;
  const char* text;
};

// A malformed file, an unknown class, property, handler or component: the message names the file, the
// line, the window and the name ("forms/C_X.form:12: F_X: Label1 (TLabel) has no property 'Captoin'").
class EStoredFormError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

// ---- bindings of a window class

// A handler as the stored form sees it: given the window, a std::function of the handler's exact
// signature (std::function<void(rtl::Component*)> for an OnClick), wrapped in std::any.
using HandlerMaker = std::function<std::any(rtl::Component* window)>;

struct Binding {
  std::string name;
  HandlerMaker handler;                                            // set for a handler
  std::function<bool(rtl::Component* window, rtl::Component* c)> member;  // set for a typed member
  const char* memberType = nullptr;                                // for error texts
};

// The bindings of one window class, chained to its base class's (a derived window's file may name the
// base's handlers).
class Bindings {
 public:
  Bindings(const Bindings* base, std::vector<Binding> entries) : base_(base), entries_(std::move(entries)) {}
  const Binding* FindHandler(std::string_view name) const;
  const std::vector<Binding>& Entries() const { return entries_; }
  const Bindings* Base() const { return base_; }

 private:
  const Bindings* base_;
  std::vector<Binding> entries_;
};

// One entry of a window's table: {"B_OK", &TF_X::B_OK} binds a member, {"B_OKClick", &TF_X::B_OKClick} a handler.
template <class W>
struct Bind {
  template <class M, class C>
    requires std::is_base_of_v<C, W>
  Bind(const char* name, M C::*ptr) {
    b.name = name;
    if constexpr (std::is_function_v<M>) {
      b.handler = MakerOf(ptr);
    } else {
      static_assert(std::is_pointer_v<M>, "a bound member is a pointer to a component");
      using T = std::remove_pointer_t<M>;
      b.memberType = typeid(T).name();
      b.member = [ptr](rtl::Component* window, rtl::Component* c) {
        // The file's class is the member's as a rule: its type is compared before the cast is searched.
        T* typed = typeid(*c) == typeid(T) ? static_cast<T*>(c) : dynamic_cast<T*>(c);
        if (!typed) return false;
        static_cast<W*>(window)->*ptr = typed;
        return true;
      };
    }
  }
  Binding b;

 private:
  template <class C, class R, class... A>
  static HandlerMaker MakerOf(R (C::*m)(A...)) {
    return [m](rtl::Component* window) -> std::any {
      C* target = static_cast<W*>(window);
      return std::function<R(A...)>([target, m](A... args) -> R { return (target->*m)(std::forward<A>(args)...); });
    };
  }
};

template <class W>
Bindings MakeBindings(const Bindings* base, std::initializer_list<Bind<W>> entries) {
  std::vector<Binding> v;
  v.reserve(entries.size());
  for (const Bind<W>& e : entries) v.push_back(e.b);
  return Bindings(base, std::move(v));
}

// A component outside the window that its file names (Peers = [F_Banco] at the root, then
// DataSource = F_Banco.DS_MainTable, or the peer itself: DataSource = Mestre).
struct Peer {
  const char* name;
  rtl::Component* component;
};

// Builds 'window' from its stored form, binds the handlers the file names and then the typed members of
// 'bindings'. The root object's class must be window.ClassName() as the constructor running sees it. The
// file is parsed once per module; later windows reuse the parsed tree. Raises EStoredFormError.
void LoadStoredForm(Form& window, const StoredFormText& form, const Bindings& bindings,
                    std::initializer_list<Peer> peers = {});

// The SQL fragment of that name that the window's stored forms define (Fragments at a file's root);
// statements of the file or of a derived file use it as {Name}. Raises EStoredFormError when none.
const std::string& SqlFragment(const Form& window, std::string_view name);

// ---- the class registry

// Creates a component of a class by name. 'parent' is the object the file nests it in (a grid for a
// view, a view for a column, a menu for an item); the owner is always the window.
// The classes are those of the class tables (ui::ClassTable::formName); nullptr when unknown (any
// letter case).
using ComponentFactory = std::function<rtl::Component*(rtl::Component* owner, rtl::Component* parent)>;
const ComponentFactory* FindComponentClass(std::string_view className);

// ---- the module's self-check

// The stored forms a module embeds (generated at build time, one table per library).
struct StoredFormTable {
  const StoredFormText* const* forms;
  int count;
};
// How many times each stored form was loaded in this process (the self-check shows every form was).
int StoredFormLoads(const StoredFormText& form);

}  // namespace ui
