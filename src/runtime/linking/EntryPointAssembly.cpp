#include "runtime/linking/EntryPointAssembly.h"

#include <string.h>

#include <functional>
#include <string_view>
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
    for (const RoutineList* list : sources.layers)
      routines_.insert(routines_.end(), list->begin(), list->end());
    if (sources.forEachClassRoutine)
      sources.forEachClassRoutine(
          [](const Routine& r, void* self) { static_cast<Assembly*>(self)->routines_.push_back(r); },
          this);
  }

  EntryPointRows Rows() {
    for (const char* name : sources_.pinnedFirst) AddPinned(name);
    for (const Routine& r : routines_)
      if (!IsPinned(r.name)) Add(r);
    AddPinned(sources_.pinnedLast);
    // Kept for the life of the process: the runtime holds the rows.
    std::vector<RelocEntry>* rows = new std::vector<RelocEntry>(rows_);
    return {rows->data(), (int32_t)rows->size()};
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
