/*
 * Keeps each owner's list of components, its index of their names and the notification links
 * between components in step with one another. A component enters the list and, once named, the
 * index when it gets an owner, and leaves both on a change of owner or on destruction. Destruction
 * clears the guarded cell, frees the owned components, notifies the linked ones and finally
 * detaches from the owner.
 */
#include "platform/rtl/Component.h"

#include <algorithm>

#include "platform/rtl/Strings.h"

namespace rtl {

namespace {

// ASCII letters, digits and underscore only, with no leading digit: "Edit1" passes, "1Edit" does
// not.
bool IsIdentifier(std::string_view s) {
  if (s.empty()) return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

Component::Component(Component* owner) : cell_(std::make_shared<Component*>(this)) {
  if (owner) SetOwner(owner);
}

Component::~Component() { BeginDestroy(); }

void Component::BeginDestroy() {
  // A descendant's destructor may already have run this, in which case the call from ~Component
  // does nothing.
  if (destroying_) return;
  destroying_ = true;
  *cell_ = nullptr;
  DestroyOwned();
  // Tell everyone who holds a reference, and forget theirs to us.
  auto notify = std::move(notify_);
  // The loop walks a local copy, so callbacks that touch notify_ cannot disturb the iteration.
  notify_.clear();
  for (Component* c : notify) {
    c->RemoveFromNotifications(this);
    if (!c->destroying_) c->Notification(this);
  }
  if (owner_) {
    Component* owner = owner_;
    // Must happen while name_ is alive, since the owner's index key views it.
    owner->Release(this);
    // Owned components go last first, so this one is nearly always at the end.
    auto& list = owner->components_;
    auto it = std::find(list.rbegin(), list.rend(), this);
    // base() of a reverse iterator points one past its element, so stepping once further yields
    // the element itself.
    if (it != list.rend()) list.erase(std::next(it).base());
    owner_ = nullptr;
    // The owner is told without having asked through FreeNotification, unless it is being
    // destroyed too.
    if (!owner->destroying_) owner->Notification(this);
  }
}

void Component::DestroyOwned() {
  // Reads back() afresh each round because a destructor may remove other components as well.
  while (!components_.empty()) {
    Component* last = components_.back();
    delete last;  // its destructor removes it from components_
  }
}

void Component::SetName(std::string name) {
  // A change of case only, "edit1" to "Edit1", skips the checks. They throw before anything is
  // modified, so a refused name leaves the component as it was.
  if (!name.empty() && !SameText(name, name_)) {
    if (!IsIdentifier(name)) throw EComponentError("\"" + name + "\" is not a valid component name");
    if (owner_) {
      Component* other = owner_->FindComponent(name);
      if (other && other != this) throw EComponentError("A component named " + name + " already exists");
    }
  }
  Component* owner = owner_;
  // The index entry goes before name_ changes, because its key is a view into that string.
  if (owner) owner->Release(this);
  name_ = std::move(name);
  if (owner) owner->Adopt(this);
}

Component* Component::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

void Component::SetOwner(Component* owner) {
  if (owner == owner_) return;
  // Checked before leaving the old owner, so a clash leaves the component where it was.
  if (owner && !name_.empty()) {
    Component* other = owner->FindComponent(name_);
    if (other) throw EComponentError("A component named " + name_ + " already exists");
  }
  if (owner_) {
    owner_->Release(this);
    auto& list = owner_->components_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  owner_ = owner;
  if (owner_) {
    owner_->components_.push_back(this);
    owner_->Adopt(this);
  }
}

void Component::Adopt(Component* owned) {
  if (!owned->name_.empty()) byName_.emplace(owned->name_, owned);
}

void Component::Release(Component* owned) {
  if (owned->name_.empty()) return;
  auto it = byName_.find(owned->name_);
  // Erases the entry only if it belongs to this component, never that of a namesake.
  if (it != byName_.end() && it->second == owned) byName_.erase(it);
}

// Folds case so that names NameEqual treats as equal also hash alike, which the map requires.
size_t Component::NameHash::operator()(std::string_view s) const noexcept {
  size_t h = 1469598103934665603ull;
  for (char c : s) h = (h ^ static_cast<unsigned char>(AsciiUpper(c))) * 1099511628211ull;
  return h;
}

bool Component::NameEqual::operator()(std::string_view a, std::string_view b) const noexcept { return SameText(a, b); }

// Repeated calls add no second link. As both sides record it, the destruction of either one
// notifies the other.
void Component::FreeNotification(Component* other) {
  if (!other || other == this) return;
  if (std::find(other->notify_.begin(), other->notify_.end(), this) == other->notify_.end())
    other->notify_.push_back(this);
  // The link runs both ways so that whichever goes first unregisters itself from the other.
  if (std::find(notify_.begin(), notify_.end(), other) == notify_.end()) notify_.push_back(other);
}

void Component::RemoveFromNotifications(Component* other) {
  notify_.erase(std::remove(notify_.begin(), notify_.end(), other), notify_.end());
}

}  // namespace rtl
