#include "runtime/linking/EntryPointAssembly.h"

#include <string.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class Assembly {
 public:
  explicit Assembly(const EntryPointSources& sources) : sources_(sources) {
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
  std::set<std::pair<std::string, void*>> added_;
  std::vector<RelocEntry> rows_;
};

}  // namespace

EntryPointRows AssembleEntryPointRows(const EntryPointSources& sources) {
  return Assembly(sources).Rows();
}
