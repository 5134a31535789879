/*
 * Answers lookups by name: given a component, it gathers the tables whose class test accepts it,
 * orders them by how many bases they have, and walks their rows for the first one that fits. All
 * the Find methods go through Of, which caches its result per list and dynamic type. Add moves the
 * list's generation on, and that is how a cached result is known to be out of date.
 */
#include "platform/ui/ClassTable.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "platform/rtl/Strings.h"

namespace ui {

namespace {

int Depth(const ClassTable* t) {
  int d = 0;
  for (; t->base; t = t->base) ++d;
  return d;
}

}  // namespace

std::span<const ClassTable* const> ClassTables::Of(const rtl::Component& c) const {
  // Per thread, as KindCast: no lock. Keyed by the list too: two lists resolve a class apart.
  struct Key {
    const ClassTables* list;
    const std::type_info* type;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    size_t operator()(const Key& k) const { return std::hash<const void*>()(k.list) ^ std::hash<const void*>()(k.type); }
  };
  struct Found {
    // Holds Generation() + 1, so the 0 of a newly made entry never matches and the first lookup
    // fills it.
    int generation;
    std::vector<const ClassTable*> tables;
  };
  thread_local std::unordered_map<Key, Found, Hash> known;
  Found& found = known[Key{this, &typeid(c)}];
  if (found.generation != Generation() + 1) {
    found.tables.clear();
    for (const ClassTable* t : All())
      if (t->is(c)) found.tables.push_back(t);
    // Deeper tables come first: with a chain of three, the depths 2, 1, 0 put the derived table
    // ahead. Equal depths keep the order of All().
    std::stable_sort(found.tables.begin(), found.tables.end(),
                     [](const ClassTable* a, const ClassTable* b) { return Depth(a) > Depth(b); });
    found.generation = Generation() + 1;
  }
  // The span points into this thread's cache, so a later call that rebuilds the entry invalidates
  // it.
  return found.tables;
}

void ClassTables::Add(const ClassTable* table) {
  // A repeated table returns before the generation changes, so cached results stay valid.
  if (std::find(tables_.begin(), tables_.end(), table) != tables_.end()) return;
  tables_.push_back(table);
  ++generation_;
}

std::vector<const ClassTable*> ClassTables::All() const {
  std::vector<const ClassTable*> all = below_ ? below_->All() : std::vector<const ClassTable*>{};
  for (const ClassTable* t : tables_)
    if (std::find(all.begin(), all.end(), t) == all.end()) all.push_back(t);
  return all;
}

namespace {

template <class Row>
const Row* Find(std::span<const ClassTable* const> tables, std::span<const Row> ClassTable::*rows,
                std::string_view name, bool (*fits)(const Row&) = nullptr) {
  // A row that fails 'fits' does not end the search, so a derived row without a setter lets a
  // base's setter be found.
  for (const ClassTable* t : tables)
    for (const Row& r : t->*rows)
      if (rtl::SameText(r.name, name) && (!fits || fits(r))) return &r;
  return nullptr;
}

}  // namespace

PropertySetter ClassTables::FindProperty(const rtl::Component& c, std::string_view name) const {
  const ClassTable::Property* p =
      Find(Of(c), &ClassTable::properties, name, +[](const ClassTable::Property& r) { return r.set != nullptr; });
  return p ? p->set : nullptr;
}

PropertyGetter ClassTables::FindGetter(const rtl::Component& c, std::string_view name) const {
  const ClassTable::Property* p =
      Find(Of(c), &ClassTable::properties, name, +[](const ClassTable::Property& r) { return r.get != nullptr; });
  return p ? p->get : nullptr;
}

const ClassTable::Event* ClassTables::FindEvent(const rtl::Component& c, std::string_view name) const {
  return Find(Of(c), &ClassTable::events, name);
}

const ClassTable::Reference* ClassTables::FindReference(const rtl::Component& c, std::string_view name) const {
  return Find(Of(c), &ClassTable::references, name);
}

const ClassTable::Collection* ClassTables::FindCollection(const rtl::Component& c, std::string_view name) const {
  return Find(Of(c), &ClassTable::collections, name);
}

}  // namespace ui
