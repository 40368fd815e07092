// The Dictionary entry points. Each one that changes or walks the table
// holds the busy flag meanwhile; an operation that finds it set (a key's
// own hash code reaching the same dictionary) is refused and reported.
// Keys and values that leave the table are released only after the flag
// is cleared, since their finalizers may call back into the dictionary.
#include "builtins/data/Dictionary.h"

#include "objects/classes/DefinitionConverter.h"
#include "objects/core/RuntimeExceptionRaise.h"
#include "support/report/FailureReport.h"

namespace {

DictionaryObject* Self(RuntimeObject* self) {
  DictionaryObject* d = reinterpret_cast<DictionaryObject*>(self);
  if (d && d->busy) {
    QNReportAssertion(__FILE__, __LINE__, "not busy");
    return nullptr;
  }
  return d;
}

class Busy {
 public:
  explicit Busy(DictionaryObject* d) : mDictionary(d) { d->busy = 1; }
  ~Busy() { mDictionary->busy = 0; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  DictionaryObject* mDictionary;
};

void DeleteEntry(DictionaryEntry* e) {
  RuntimeUnlockObject(e->key);
  RuntimeUnlockObject(e->value);
  delete e;
}

DictionaryEntry* FindKey(DictionaryObject* d, RuntimeObject* key) {
  uint32_t hash = dictionary::HashOf(key);
  Busy busy(d);
  return dictionary::Find(d, key, hash);
}

RuntimeObject* Locked(RuntimeObject* o) {
  RuntimeLockObject(o);
  return o;
}

// The entries, detached from the dictionary, which is left without a table.
SimpleVector<DictionaryEntry*>* TakeEntries(DictionaryObject* d) {
  auto* entries = new SimpleVector<DictionaryEntry*>(d->positions.Count() + 1);
  for (uint32_t i = 0; i < d->positions.Count(); ++i) entries->Append(d->positions[i]);
  dictionary::FreeTable(d);
  return entries;
}

void DeleteEntries(SimpleVector<DictionaryEntry*>* entries) {
  for (uint32_t i = 0; i < entries->Count(); ++i) DeleteEntry((*entries)[i]);
  delete entries;
}

void RaiseOutOfMemory() { RaiseRuntimeExceptionNamed("OutOfMemoryException"); }

}  // namespace

extern "C" {

void dictionaryConstructor(RuntimeObject* self) {
  if (!self) return;
  // Without buckets the table stays usable: the first insertion tries again.
  DictionaryObject* d = reinterpret_cast<DictionaryObject*>(self);
  if (!dictionary::Construct(d)) RaiseOutOfMemory();
}

void dictionaryDestructor(RuntimeObject* self) {
  DictionaryObject* d = Self(self);
  if (!d) return;
  d->busy = 1;
  DeleteEntries(TakeEntries(d));
  d->busy = 0;
}

int32_t dictionaryCount(RuntimeObject* self, int32_t) {
  DictionaryObject* d = reinterpret_cast<DictionaryObject*>(self);
  return d ? (int32_t)d->positions.Count() : 0;
}

int32_t dictionaryGetBins(RuntimeObject* self, int32_t) {
  DictionaryObject* d = reinterpret_cast<DictionaryObject*>(self);
  return d ? (int32_t)d->bucketCount : 0;
}

void dictionarySetBins(RuntimeObject* self, int32_t, int32_t n) {
  DictionaryObject* d = Self(self);
  if (!d) return;
  bool resized;
  {
    Busy busy(d);
    resized = dictionary::Resize(d, n);
  }
  if (!resized) return RaiseOutOfMemory();
  d->fixedBins = n > 0;
}

void dictionaryRemoveAll(RuntimeObject* self) {
  DictionaryObject* d = Self(self);
  if (!d) return;
  SimpleVector<DictionaryEntry*>* entries;
  bool constructed;
  {
    Busy busy(d);
    entries = TakeEntries(d);
    constructed = dictionary::Construct(d);
  }
  DeleteEntries(entries);
  if (!constructed) RaiseOutOfMemory();
}

bool dictionaryHasKey(RuntimeObject* self, RuntimeObject* key) {
  DictionaryObject* d = Self(self);
  return d && FindKey(d, key) != nullptr;
}

RuntimeObject* dictionaryKey(RuntimeObject* self, int32_t index) {
  DictionaryObject* d = Self(self);
  if (!d) return nullptr;
  if (index < 0 || (uint32_t)index >= d->positions.Count()) {
    RaiseRuntimeExceptionNamed("OutOfBoundsException");
    return nullptr;
  }
  return Locked(d->positions[(uint32_t)index]->key);
}

RuntimeObject* dictionaryValueByIndex(RuntimeObject* self, int32_t index) {
  DictionaryObject* d = Self(self);
  if (!d) return nullptr;
  if (index < 0 || (uint32_t)index >= d->positions.Count()) {
    RaiseRuntimeExceptionNamed("OutOfBoundsException");
    return nullptr;
  }
  return Locked(d->positions[(uint32_t)index]->value);
}

void dictionaryRemove(RuntimeObject* self, RuntimeObject* key) {
  DictionaryObject* d = Self(self);
  if (!d) return;
  DictionaryEntry* e = FindKey(d, key);
  if (!e) return RaiseRuntimeExceptionNamed("KeyNotFoundException");
  {
    Busy busy(d);
    dictionary::Unlink(d, e);
  }
  DeleteEntry(e);
}

RuntimeObject* dictionaryValueGetter(RuntimeObject* self, RuntimeObject* key) {
  DictionaryObject* d = Self(self);
  if (!d) return nullptr;
  DictionaryEntry* e = FindKey(d, key);
  if (!e) {
    RaiseRuntimeExceptionNamed("KeyNotFoundException");
    return nullptr;
  }
  return Locked(e->value);
}

// A key already present keeps its entry, its position and the key object
// first stored; only the value changes.
void dictionaryValueSetter(RuntimeObject* self, RuntimeObject* key, RuntimeObject* value) {
  DictionaryObject* d = Self(self);
  if (!d) return;
  uint32_t hash = dictionary::HashOf(key);
  RuntimeObject* old = nullptr;
  {
    Busy busy(d);
    if (d->bucketCount == 0 && !dictionary::Resize(d, 0)) {
      // Still no buckets: nothing is stored.
    } else if (DictionaryEntry* e = dictionary::Find(d, key, hash)) {
      old = e->value;
      e->value = Locked(value);
    } else {
      dictionary::Insert(d, new DictionaryEntry{Locked(key), Locked(value), hash, 0, nullptr,
                                                      nullptr, 0, dictionary::kOtherKey});
      uint32_t count = d->positions.Count();
      if (count > d->bucketCount * 3 / 4 && !d->fixedBins) dictionary::Resize(d, 0);
    }
  }
  if (d->bucketCount == 0) return RaiseOutOfMemory();
  RuntimeUnlockObject(old);
}

RuntimeObject* DictionaryLookup(RuntimeObject* self, RuntimeObject* key,
                                RuntimeObject* defaultValue) {
  DictionaryObject* d = Self(self);
  DictionaryEntry* e = d ? FindKey(d, key) : nullptr;
  return Locked(e ? e->value : defaultValue);
}

RuntimeClass* RuntimeLookupDictionaryClass() {
  return DefinitionRuntimeClass(DictionaryClassInit());
}

}  // extern "C"
