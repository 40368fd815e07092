#include "runtime/linking/EntryPointAssembly.h"

#include <string.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

class Assembly {
 public:
  explicit Assembly(const EntryPointSources& sources) : sources_(sources) {
    // Two thousand rows and more: room for them all at once.
    routines_.reserve(4096);
    rows_.reserve(4096);
    added_.reserve(4096);
    routines_ = EntryPointSourceRoutines(sources);
  }

  EntryPointRows Rows() {
    for (const char* name : sources_.pinnedFirst) AddPinned(name);
    for (const Routine& r : routines_)
      if (!IsPinned(r.name)) Add(r);
    AddPinned(sources_.pinnedLast);
    // Kept for the life of the process: the runtime holds the rows, and
    // through their first row the block (a vector kept for them would be
    // reachable from nowhere, a leak to the leak checker).
    RelocEntry* rows = new RelocEntry[rows_.size()];
    std::copy(rows_.begin(), rows_.end(), rows);
    return {rows, (int32_t)rows_.size()};
  }

 private:
  bool IsPinned(const char* name) const {
    for (const char* pinned : sources_.pinnedFirst)
      if (strcmp(name, pinned) == 0) return true;
    return sources_.pinnedLast && strcmp(name, sources_.pinnedLast) == 0;
  }

  // The routine of a pinned name, wherever it is listed.
  void AddPinned(const char* name) {
    if (!name) return;
    for (const Routine& r : routines_)
      if (strcmp(r.name, name) == 0) return Add(r);
  }

  void Add(const Routine& r) {
    if (!added_.insert({r.name, r.Code()}).second) return;
    rows_.push_back({r.name, r.Code(), 0, 0});
  }

  const EntryPointSources& sources_;
  std::vector<Routine> routines_;
  // A name and its function, the name viewed where it lives (names are
  // constants of the program).
  using Added = std::pair<std::string_view, void*>;
  struct AddedHash {
    size_t operator()(const Added& a) const {
      return std::hash<std::string_view>()(a.first) ^ std::hash<void*>()(a.second);
    }
  };
  std::unordered_set<Added, AddedHash> added_;
  std::vector<RelocEntry> rows_;
};

}  // namespace

EntryPointRows AssembleEntryPointRows(const EntryPointSources& sources) {
  return Assembly(sources).Rows();
}

std::vector<Routine> EntryPointSourceRoutines(const EntryPointSources& sources) {
  std::vector<Routine> routines;
  routines.reserve(4096);
  for (const RoutineList* list : sources.layers)
    routines.insert(routines.end(), list->begin(), list->end());
  if (sources.appendClassRoutines) sources.appendClassRoutines(&routines);
  return routines;
}

bool EntryPointOrderOfRows(const EntryPointRows& rows, const std::vector<Routine>& routines,
                           std::vector<uint16_t>* order) {
  if (routines.size() > 0xFFFF) return false;
  std::unordered_multimap<void*, uint16_t> byFunction;
  for (size_t i = 0; i < routines.size(); ++i) byFunction.emplace(routines[i].Code(), (uint16_t)i);
  order->clear();
  for (int32_t r = 0; r < rows.count; ++r) {
    const RelocEntry& row = rows.rows[r];
    int32_t first = -1;
    auto range = byFunction.equal_range(row.code);
    for (auto it = range.first; it != range.second; ++it) {
      const char* name = routines[it->second].name;
      if (name && row.name && strcmp(name, row.name) == 0 && (first < 0 || it->second < first))
        first = it->second;
    }
    if (first < 0) return false;
    order->push_back((uint16_t)first);
  }
  return true;
}

EntryPointRows EntryPointRowsFromBuiltTable(const EntryPointSources& sources,
                                            const BuiltEntryPointTable& built) {
  std::vector<Routine> routines = EntryPointSourceRoutines(sources);
  if ((int32_t)routines.size() != built.sourceCount || built.rowCount <= 0) return {nullptr, 0};
  // Kept for the life of the process: the runtime holds the rows.
  RelocEntry* rows = new RelocEntry[(size_t)built.rowCount];
  RelocEntryCode* codeOf = new RelocEntryCode[(size_t)built.rowCount];
  for (int32_t i = 0; i < built.rowCount; ++i) {
    const Routine& r = routines[built.order[i]];
    rows[i] = {r.name, nullptr, 0, 0};
    codeOf[i] = r.address;
  }
  return {rows,         built.rowCount, built.slots, built.slotCount, built.guiRows,
          built.guiRowCount, codeOf};
}
