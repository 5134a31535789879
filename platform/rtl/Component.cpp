#include "platform/rtl/Component.h"

#include <algorithm>

#include "platform/rtl/Strings.h"

namespace rtl {

namespace {

bool IsIdentifier(std::string_view s) {
  if (s.empty()) return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

}  // namespace

Component::Component(Component* owner) : cell_(std::make_shared<Component*>(this)) {
  if (owner) SetOwner(owner);
}

Component::~Component() { BeginDestroy(); }

void Component::BeginDestroy() {
  if (destroying_) return;
  destroying_ = true;
  *cell_ = nullptr;
  DestroyOwned();
  // Tell everyone who holds a reference, and forget theirs to us.
  auto notify = std::move(notify_);
  notify_.clear();
  for (Component* c : notify) {
    c->RemoveFromNotifications(this);
    if (!c->destroying_) c->Notification(this);
  }
  if (owner_) {
    Component* owner = owner_;
    auto& list = owner->components_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    owner_ = nullptr;
    if (!owner->destroying_) owner->Notification(this);
  }
}

void Component::DestroyOwned() {
  while (!components_.empty()) {
    Component* last = components_.back();
    delete last;  // its destructor removes it from components_
  }
}

void Component::SetName(std::string name) {
  if (SameText(name, name_)) {
    name_ = std::move(name);
    return;
  }
  if (!name.empty()) {
    if (!IsIdentifier(name)) throw EComponentError("\"" + name + "\" is not a valid component name");
    if (owner_) {
      Component* other = owner_->FindComponent(name);
      if (other && other != this) throw EComponentError("A component named " + name + " already exists");
    }
  }
  name_ = std::move(name);
}

Component* Component::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (Component* c : components_) {
    if (SameText(c->name_, name)) return c;
  }
  return nullptr;
}

void Component::SetOwner(Component* owner) {
  if (owner == owner_) return;
  if (owner && !name_.empty()) {
    Component* other = owner->FindComponent(name_);
    if (other) throw EComponentError("A component named " + name_ + " already exists");
  }
  if (owner_) {
    auto& list = owner_->components_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  owner_ = owner;
  if (owner_) owner_->components_.push_back(this);
}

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
