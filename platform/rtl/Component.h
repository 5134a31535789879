#pragma once
// Components: objects with an owner that frees them, a name unique in that owner (found without regard
// to case) and a tag. Windows, data modules, datasets, data sources and controls are all components.
// Guarded pointers become null when their component is destroyed, so "does it still exist" is safe.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace rtl {

class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

class Component {
 public:
  explicit Component(Component* owner);
  virtual ~Component();  // frees the owned components (last first), then leaves the owner
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The original class name ("TQuery", "TF_Erro"); descendants override it.
  virtual std::string ClassName() const { return "TComponent"; }

  const std::string& Name() const { return name_; }
  // Raises EComponentError when another component of the same owner has the name (any case)
  // or when the name is not a valid identifier. An empty name is always allowed.
  void SetName(std::string name);
  long Tag() const { return tag_; }
  void SetTag(long tag) { tag_ = tag; }

  Component* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  Component* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
  Component* FindComponent(std::string_view name) const;  // nullptr when absent
  // Moves this component to another owner (nullptr: ownerless; the caller frees it).
  void SetOwner(Component* owner);

  // True while the destructor chain runs (descendants must not start new work then).
  bool Destroying() const { return destroying_; }

  // The cell that guarded pointers share; it is cleared when the component goes.
  const std::shared_ptr<Component*>& Cell() const { return cell_; }

 protected:
  // Called on every component of the owner tree that asked for it when 'gone' is being destroyed,
  // so references to it can be dropped (a data source whose dataset goes, a control whose menu goes).
  virtual void Notification(Component* gone) {}
  // Ask for Notification calls about 'other' (both ways are not implied).
  void FreeNotification(Component* other);
  // Descendants call this first in their destructor body when they must run code that
  // depends on their own (derived) state before the owned components go.
  void BeginDestroy();

 private:
  void RemoveFromNotifications(Component* other);
  void DestroyOwned();
  void Adopt(Component* owned);
  void Release(Component* owned);

  // Names compare without regard to (ASCII) case, as SameText does.
  struct NameHash {
    size_t operator()(std::string_view s) const noexcept;
  };
  struct NameEqual {
    bool operator()(std::string_view a, std::string_view b) const noexcept;
  };

  std::string name_;
  long tag_ = 0;
  Component* owner_ = nullptr;
  std::vector<Component*> components_;
  // The named ones among them, by name: a window of a thousand controls is named and searched often.
  // The keys view each owned component's own name_.
  std::unordered_map<std::string_view, Component*, NameHash, NameEqual> byName_;
  std::vector<Component*> notify_;  // components to tell when this one goes
  std::shared_ptr<Component*> cell_;
  bool destroying_ = false;
};

// A pointer to a component that becomes null when the component is destroyed.
template <class T>
class Guarded {
 public:
  Guarded() = default;
  Guarded(T* p) { reset(p); }  // NOLINT: assignable like the window variables it stands for
  Guarded& operator=(T* p) { reset(p); return *this; }
  void reset(T* p = nullptr) {
    if (p) cell_ = p->Cell(); else cell_.reset();
  }
  T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  std::shared_ptr<Component*> cell_;
};

// Frees a component and clears the guarded variable first, as the original's FreeAndNil.
template <class T>
void FreeAndNil(Guarded<T>& var) {
  T* p = var.get();
  var.reset();
  delete p;
}

}  // namespace rtl
