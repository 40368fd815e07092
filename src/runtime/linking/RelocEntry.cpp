// The entry-point table beyond its static rows: the entries that plug-ins
// add at run time, the index space over both, and the name map.
#include "runtime/linking/RelocEntry.h"

#include <unordered_map>
#include <vector>

#include "objects/core/EntryPointHooks.h"
#include "runtime/linking/EntryPointIndex.h"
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

// The static rows, from the top of the tree, and their name index.
struct StaticRows {
  const RelocEntry* rows;
  int32_t count;
  const uint16_t* slots;
  int32_t slotCount;
  const RelocEntryCode* codeOf;  // null when every row's code is filled
};
QN_HOOK(StaticRows, gStatic, "RegisterEntryPointTable");
StringMap<RelocEntry*>* gMap;

// A static row with its code: filled from the row's function the first time.
// Atomic loads and stores of one aligned pointer (a 32-bit word on i386):
// two threads filling at once store the same value, and a reader sees
// either null (and fills it itself) or the whole address.
RelocEntry* Filled(RelocEntry* entry) {
  if (!entry || !gStatic->codeOf) return entry;
  if (entry < gStatic->rows || entry >= gStatic->rows + gStatic->count) return entry;
  static_assert(__atomic_always_lock_free(sizeof(void*), 0), "the code field is one word");
  if (__atomic_load_n(&entry->code, __ATOMIC_ACQUIRE)) return entry;
  RelocEntryCode codeOf = gStatic->codeOf[entry - gStatic->rows];
  if (void* code = codeOf ? codeOf() : nullptr) __atomic_store_n(&entry->code, code, __ATOMIC_RELEASE);
  return entry;
}

// Only the first entry under a name goes into the map, so that a lookup
// answers what a scan in table order answers.
void InsertFirst(StringMap<RelocEntry*>* map, RelocEntry* entry) {
  if (!entry->name) return;
  string key(entry->name);
  if (!map->HasEntry(key)) map->AddEntry(key, entry);
}

// Lookups by ASCII names, which every entry point has, without making a
// runtime string per name: the static rows through their name index (made
// when the program was built, or on the first lookup), the added entries
// through an index of their own, the names viewed where they live, hashed
// and compared with ASCII case folding, which is what the name map's
// comparison does for two ASCII texts. Once some entry has a name beyond
// ASCII, and for names beyond ASCII, lookups go through the name map, which
// folds such texts its own way.
struct FoldedHash {
  size_t operator()(const char* name) const { return EntryPointNameHash(name); }
};
struct FoldedEqual {
  bool operator()(const char* a, const char* b) const { return EntryPointNamesEqual(a, b); }
};
using AddedIndex = std::unordered_map<const char*, RelocEntry*, FoldedHash, FoldedEqual>;
AddedIndex* gAddedIndex;
std::vector<uint16_t>* gMadeSlots;  // the static rows' index when none came with them
bool gAllAscii = true;  // every entry's name is ASCII (the indexes answer)
bool gIndexed = false;

bool IsAscii(const char* name) {
  for (; *name; ++name)
    if ((uint8_t)*name >= 0x80) return false;
  return true;
}

// Files an added entry under its name unless an entry holds the name.
void IndexAdded(RelocEntry* entry) {
  if (!entry->name) return;
  if (!IsAscii(entry->name)) {
    gAllAscii = false;
    return;
  }
  gAddedIndex->emplace(entry->name, entry);
}

void MakeIndexes() {
  if (gIndexed) return;
  gIndexed = true;
  gAllAscii = true;
  gAddedIndex = new AddedIndex;
  if (!gStatic->slots && gStatic->count > 0) {
    gMadeSlots = new std::vector<uint16_t>(EntryPointNameSlots(gStatic->rows, gStatic->count));
    // No index: some name is not ASCII.
    if (gMadeSlots->empty()) gAllAscii = false;
  }
  SimpleVector<RelocEntry*>& added = AddedEntries();
  for (uint32_t i = 0; i < added.Count(); ++i) IndexAdded(added[i]);
}

void ForgetIndexes() {
  delete gAddedIndex;
  gAddedIndex = nullptr;
  delete gMadeSlots;
  gMadeSlots = nullptr;
  gIndexed = false;
}

// The first entry under a name, or null: through the indexes where they
// answer, else through the name map.
RelocEntry* Find(const char* name) {
  MakeIndexes();
  if (gAllAscii && IsAscii(name)) {
    const uint16_t* slots = gStatic->slots ? gStatic->slots : gMadeSlots ? gMadeSlots->data() : nullptr;
    int32_t slotCount = gStatic->slots ? gStatic->slotCount : gMadeSlots ? (int32_t)gMadeSlots->size() : 0;
    int32_t row = FindInEntryPointSlots(gStatic->rows, slots, slotCount, name);
    if (row >= 0) return const_cast<RelocEntry*>(&gStatic->rows[row]);
    auto found = gAddedIndex->find(name);
    return found == gAddedIndex->end() ? nullptr : found->second;
  }
  RelocEntry* entry = nullptr;
  RelocEntryMap()->GetEntry(string(name), &entry);
  return entry;
}

RelocEntry* Lookup(const char* name) { return Filled(Find(name)); }

}  // namespace

void RegisterEntryPointTable(const RelocEntry* rows, int32_t count, const uint16_t* nameSlots,
                             int32_t slotCount, const RelocEntryCode* codeOf) {
  bool any = rows && count > 0;
  bool indexed = any && nameSlots && slotCount > 0;
  gStatic.Fill({rows, any ? count : 0, indexed ? nameSlots : nullptr, indexed ? slotCount : 0,
               any ? codeOf : nullptr});
  delete gMap;
  gMap = nullptr;
  ForgetIndexes();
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
  if (index < gStatic->count) return Filled(const_cast<RelocEntry*>(&gStatic->rows[index]));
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
    IndexAdded(newEntry);
    if (gMap) gMap->AddEntry(string(name), newEntry);
  }
}
