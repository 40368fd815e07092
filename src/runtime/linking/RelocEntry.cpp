// The entry-point table beyond its static rows: the entries that plug-ins
// add at run time, the index space over both, and the name map.
#include "runtime/linking/RelocEntry.h"

#include <string_view>
#include <unordered_map>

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

// Lookups by ASCII names, which every entry point has, without making a
// runtime string per name: the names viewed where they live, hashed and
// compared with ASCII case folding, which is what the name map's comparison
// does for two ASCII texts. Built on the first lookup. Once some entry has a
// name beyond ASCII, and for names beyond ASCII, lookups go through the
// name map, which folds such texts its own way.
char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }
struct FoldedHash {
  size_t operator()(std::string_view name) const {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ (uint8_t)FoldAscii(c)) * 16777619u;
    return h;
  }
};
struct FoldedEqual {
  bool operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
  }
};
using AsciiIndex = std::unordered_map<std::string_view, RelocEntry*, FoldedHash, FoldedEqual>;
AsciiIndex* gAsciiIndex;
bool gAllAscii = true;  // every entry's name is ASCII (the index answers)

bool IsAscii(const char* name) {
  for (; *name; ++name)
    if ((uint8_t)*name >= 0x80) return false;
  return true;
}

// Files an entry under its name unless an entry holds the name already.
void IndexFirst(AsciiIndex* index, RelocEntry* entry) {
  if (!entry->name) return;
  if (!IsAscii(entry->name)) {
    gAllAscii = false;
    return;
  }
  index->emplace(entry->name, entry);
}

AsciiIndex* Index() {
  if (!gAsciiIndex) {
    gAsciiIndex = new AsciiIndex;
    gAllAscii = true;
    gAsciiIndex->reserve((size_t)CountRelocEntries() * 2);
    for (int32_t i = 0; i < gStatic->count; ++i)
      IndexFirst(gAsciiIndex, const_cast<RelocEntry*>(&gStatic->rows[i]));
    SimpleVector<RelocEntry*>& added = AddedEntries();
    for (uint32_t i = 0; i < added.Count(); ++i) IndexFirst(gAsciiIndex, added[i]);
  }
  return gAsciiIndex;
}

// The first entry under a name, or null: through the index where it
// answers, else through the name map.
RelocEntry* Lookup(const char* name) {
  AsciiIndex* index = Index();
  if (gAllAscii && IsAscii(name)) {
    auto found = index->find(name);
    return found == index->end() ? nullptr : found->second;
  }
  RelocEntry* entry = nullptr;
  RelocEntryMap()->GetEntry(string(name), &entry);
  return entry;
}

}  // namespace

void RegisterEntryPointTable(const RelocEntry* rows, int32_t count) {
  gStatic.Fill({rows, rows && count > 0 ? count : 0});
  delete gMap;
  gMap = nullptr;
  delete gAsciiIndex;
  gAsciiIndex = nullptr;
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

RelocEntry* FindRelocEntry(const char* name) { return Lookup(name ? name : ""); }

int32_t CountRelocEntries() { return gStatic->count + (int32_t)AddedEntries().Count(); }

RelocEntry* GetRelocEntry(int32_t index) {
  if (index < 0 || index >= CountRelocEntries()) return nullptr;
  if (index < gStatic->count) return const_cast<RelocEntry*>(&gStatic->rows[index]);
  return AddedEntries()[(uint32_t)(index - gStatic->count)];
}

void AddRelocEntry(const char* name, void* code) {
  if (!code) return;
  RelocEntry* oldEntry = Lookup(name ? name : "");
  if (oldEntry) {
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
  if (name) {
    IndexFirst(Index(), newEntry);
    if (gMap) gMap->AddEntry(string(name), newEntry);
  }
}
