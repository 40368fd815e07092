// The entry-point table beyond its static rows: the entries that plug-ins
// add at run time, the index space over both, and the name map.
#include "runtime/linking/RelocEntry.h"

#include "objects/core/EntryPointHooks.h"
#include "support/containers/SimpleVector.h"
#include "support/memory/Memory.h"
#include "support/records/Hook.h"
#include "support/report/FailureReport.h"
#include "support/strings/StringMap.h"

namespace {

const char kSource[] = "relocentry";

// The added entries, in the order they were added. The records live to the
// end of the process (nothing is ever removed); the vector's slots are freed
// at exit.
SimpleVector<RelocEntry*>& AddedEntries() {
  static SimpleVector<RelocEntry*> entries(0);
  return entries;
}

// The static rows, from the top of the tree.
struct StaticRows {
  const RelocEntry* rows;
  int32_t count;
};
QN_HOOK(StaticRows, gStatic, "RegisterEntryPointTable");
StringMap<RelocEntry*>* gMap;

// Only the first entry under a name goes into the map, so that a lookup
// answers what a scan in table order answers.
void InsertFirst(StringMap<RelocEntry*>* map, RelocEntry* entry) {
  if (!entry->name) return;
  string key(entry->name);
  if (!map->HasEntry(key)) map->AddEntry(key, entry);
}

}  // namespace

void RegisterEntryPointTable(const RelocEntry* rows, int32_t count) {
  gStatic.Fill({rows, rows && count > 0 ? count : 0});
  delete gMap;
  gMap = nullptr;
}

int32_t StaticRelocEntryCount() { return gStatic->count; }

StringMap<RelocEntry*>* RelocEntryMap() {
  if (!gMap) {
    gMap = new StringMap<RelocEntry*>(256);
    for (int32_t i = 0; i < gStatic->count; ++i)
      InsertFirst(gMap, const_cast<RelocEntry*>(&gStatic->rows[i]));
    SimpleVector<RelocEntry*>& added = AddedEntries();
    for (uint32_t i = 0; i < added.Count(); ++i) InsertFirst(gMap, added[i]);
  }
  return gMap;
}

RelocEntry* FindRelocEntry(const char* name) {
  RelocEntry* entry = nullptr;
  RelocEntryMap()->GetEntry(string(name ? name : ""), &entry);
  return entry;
}

int32_t CountRelocEntries() { return gStatic->count + (int32_t)AddedEntries().Count(); }

RelocEntry* GetRelocEntry(int32_t index) {
  if (index < 0 || index >= CountRelocEntries()) return nullptr;
  if (index < gStatic->count) return const_cast<RelocEntry*>(&gStatic->rows[index]);
  return AddedEntries()[(uint32_t)(index - gStatic->count)];
}

void AddRelocEntry(const char* name, void* code) {
  if (!code) return;
  StringMap<RelocEntry*>* map = RelocEntryMap();
  string key(name ? name : "");
  RelocEntry* oldEntry = nullptr;
  if (map->GetEntry(key, &oldEntry)) {
    // The table keeps the entry that compiled code may already be bound to.
    if (code != oldEntry->code)
      RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, __LINE__,
                           "functionPtr == oldEntry->code", name);
    return;
  }
  RelocEntry* newEntry = (RelocEntry*)OSalloc(sizeof(RelocEntry), kMemFullReturnNull);
  if (!newEntry) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, __LINE__, "newEntry",
                         name);
    return;
  }
  *newEntry = RelocEntry{name, code, 0, 0};
  AddedEntries().Append(newEntry);
  if (name) map->AddEntry(key, newEntry);
}
