// The hash table under Dictionary: chains per bucket (newest first) and
// the position array, which keeps positions 0 .. count - 1 without holes.
#include <string.h>

#include <new>

#include "builtins/data/Dictionary.h"
#include "builtins/text/StringFunctions.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantOperators.h"
#include "support/FailureReport.h"
#include "support/Memory.h"

namespace dictionary {

namespace {

const uint32_t kBucketCounts[] = {61,   127,  251,   509,   1021, 2039,
                                  4093, 8191, 16381, 32749, 65521};

// The first of the first ten bucket counts that holds count entries at a
// load of three quarters, else the largest.
uint32_t FittingBucketCount(uint32_t count) {
  uint32_t target = count * 4 / 3;
  for (int i = 0; i < 10; ++i)
    if (kBucketCounts[i] >= target) return kBucketCounts[i];
  return kBucketCounts[10];
}

// A zeroed array of n chain heads; null when memory runs out (n too large
// for the allocator's 32-bit sizes included).
DictionaryEntry** NewBuckets(uint32_t n) {
  if (n == 0 || n > 0x7FFFFFFFu / sizeof(DictionaryEntry*)) return nullptr;
  int32_t bytes = (int32_t)(n * sizeof(DictionaryEntry*));
  void* p = OSalloc(bytes, kMemFullReturnNull);
  if (p) memset(p, 0, (size_t)bytes);
  return static_cast<DictionaryEntry**>(p);
}

KeyKind KindOfKey(RuntimeObject* key) {
  RuntimeClass* c = key ? key->runtimeClass : nullptr;
  if (!c) return kOtherKey;
  if (c == VariantBoxClass(kBoxInteger)) return kIntegerKey;
  if (c == VariantBoxClass(kBoxString)) return kStringKey;
  return kOtherKey;
}

int32_t IntegerOf(RuntimeObject* box) { return reinterpret_cast<VariantIntegerBox*>(box)->value; }
stringStorage* TextOf(RuntimeObject* box) {
  return reinterpret_cast<VariantStringBox*>(box)->value;
}

// How a key compares with the keys in a chain. Two keys of the Integer box
// class, or two of the String box class, compare as VariantEqual compares
// them, without its search for the common kind and the conversions; an
// Integer key is compared with the value kept in the entry, so the walk
// reads no key box. The key's class is looked at once per search.
class KeyMatcher {
 public:
  explicit KeyMatcher(RuntimeObject* key) : mKey(key), mKind(KindOfKey(key)) {
    if (mKind == kIntegerKey) mInteger = IntegerOf(key);
  }
  bool Matches(const DictionaryEntry* e) const {
    if (mKind == kIntegerKey && e->keyKind == kIntegerKey) return e->keyInteger == mInteger;
    if (e->key == mKey) return true;
    if (mKind == kStringKey && e->keyKind == kStringKey)
      return RuntimeStringCompare(TextOf(mKey), TextOf(e->key)) == 0;
    return VariantEqual(mKey, e->key);
  }

 private:
  RuntimeObject* mKey;
  KeyKind mKind;
  int32_t mInteger = 0;
};

}  // namespace

bool Construct(DictionaryObject* d) {
  // The position array doubles as it grows: a fixed step would copy the
  // whole array again every few thousand insertions.
  new (&d->positions) SimpleVector<DictionaryEntry*>(0);
  d->fixedBins = 0;
  d->buckets = NewBuckets(kInitialBuckets);
  d->bucketCount = d->buckets ? kInitialBuckets : 0;
  return d->buckets != nullptr;
}

void FreeTable(DictionaryObject* d) {
  if (d->buckets) OSfree(d->buckets);
  d->buckets = nullptr;
  d->bucketCount = 0;
  d->positions.~SimpleVector();
}

DictionaryEntry* Find(DictionaryObject* d, RuntimeObject* key, uint32_t hash) {
  if (d->bucketCount == 0) return nullptr;
  KeyMatcher matcher(key);
  for (DictionaryEntry* e = d->buckets[hash % d->bucketCount]; e; e = e->next)
    if (e->hash == hash && matcher.Matches(e)) return e;
  return nullptr;
}

void Insert(DictionaryObject* d, DictionaryEntry* e) {
  e->keyKind = KindOfKey(e->key);
  e->keyInteger = e->keyKind == kIntegerKey ? IntegerOf(e->key) : 0;
  DictionaryEntry** head = &d->buckets[e->hash % d->bucketCount];
  e->next = *head;
  *head = e;
  e->position = (int32_t)d->positions.Count();
  d->positions.Append(e);
}

bool Resize(DictionaryObject* d, int32_t n) {
  uint32_t count = n < 1 ? FittingBucketCount(d->positions.Count()) : (uint32_t)n;
  if (count == d->bucketCount) return true;
  DictionaryEntry** buckets = NewBuckets(count);
  if (!buckets) return false;
  if (d->buckets) OSfree(d->buckets);
  d->buckets = buckets;
  d->bucketCount = count;
  for (uint32_t i = 0; i < d->positions.Count(); ++i) {
    DictionaryEntry* e = d->positions[i];
    DictionaryEntry** head = &buckets[e->hash % count];
    e->next = *head;
    *head = e;
  }
  return true;
}

void Unlink(DictionaryObject* d, DictionaryEntry* e) {
  bool ok = false;
  if (d->bucketCount) {
    for (DictionaryEntry** link = &d->buckets[e->hash % d->bucketCount]; *link;
         link = &(*link)->next) {
      if (*link == e) {
        *link = e->next;
        ok = true;
        break;
      }
    }
  }
  if (!ok) QNReportAssertion(__FILE__, __LINE__, "ok");
  int32_t last = (int32_t)d->positions.Count() - 1;
  int32_t p = e->position;
  if (p < 0 || p > last || d->positions[(uint32_t)p] != e) {
    QNReportAssertion(__FILE__, __LINE__, "index >= 0 and index <= lastIndex");
    return;
  }
  if (p < last) {
    DictionaryEntry* moved = d->positions[(uint32_t)last];
    d->positions[(uint32_t)p] = moved;
    moved->position = p;
  }
  // Drops the last slot; the array gives memory back as the count falls.
  d->positions.RemoveAt((uint32_t)last);
}

}  // namespace dictionary
