/*
 * Keeps a two-way table between weak slots and the objects they name, so that a slot that is
 * pointed elsewhere leaves its old object's list, and an ending object finds its slots without a
 * search. Each change also updates the count of named objects, which the inline test in the header
 * relies on.
 */
#include "objects/core/WeakReferences.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

uint32_t gRuntimeWeaklyNamedObjects = 0;

namespace {

// Each slot with its object, and each object with its slots (few per
// object: a vector).
struct WeakTable {
  std::unordered_map<RuntimeObject**, RuntimeObject*> objectOf;
  std::unordered_map<RuntimeObject*, std::vector<RuntimeObject**>> slotsOf;
};

WeakTable& Table() {
  static WeakTable* table = new WeakTable;  // outlives every object's end
  return *table;
}

void Forget(WeakTable& t, RuntimeObject** slot) {
  auto named = t.objectOf.find(slot);
  if (named == t.objectOf.end()) return;
  auto slots = t.slotsOf.find(named->second);
  if (slots != t.slotsOf.end()) {
    std::vector<RuntimeObject**>& list = slots->second;
    list.erase(std::remove(list.begin(), list.end(), slot), list.end());
    if (list.empty()) t.slotsOf.erase(slots);
  }
  t.objectOf.erase(named);
  gRuntimeWeaklyNamedObjects = (uint32_t)t.slotsOf.size();
}

}  // namespace

void RuntimeWeakSet(RuntimeObject** slot, RuntimeObject* object) {
  if (!slot) return;
  WeakTable& t = Table();
  // Setting the same object again comes through here too, so a slot is never listed twice.
  Forget(t, slot);
  *slot = object;
  if (!object) return;
  t.objectOf[slot] = object;
  t.slotsOf[object].push_back(slot);
  gRuntimeWeaklyNamedObjects = (uint32_t)t.slotsOf.size();
}

void RuntimeWeakSlotsEnd(RuntimeObject* object) {
  WeakTable& t = Table();
  auto found = t.slotsOf.find(object);
  if (found == t.slotsOf.end()) return;
  // Taken out first, because the erase destroys the vector in the table.
  std::vector<RuntimeObject**> slots = std::move(found->second);
  t.slotsOf.erase(found);
  for (RuntimeObject** slot : slots) {
    t.objectOf.erase(slot);
    if (*slot == object) *slot = nullptr;
  }
  gRuntimeWeaklyNamedObjects = (uint32_t)t.slotsOf.size();
}
