// The hash table under Dictionary: chains per bucket (newest first), the
// position array, which keeps positions 0 .. count - 1 without holes, and
// for tables with more entries than buckets the index beside the chains.
#include <string.h>

#include <new>

#include "builtins/data/Dictionary.h"
#include "builtins/data/DictionaryIndex.h"
#include "builtins/text/StringFunctions.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantOperators.h"
#include "support/report/FailureReport.h"
#include "support/memory/Memory.h"

namespace dictionary {

namespace {

const uint32_t kBucketCounts[] = {61,   127,  251,   509,   1021, 2039,
                                  4093, 8191, 16381, 32749, 65521};

// The first of the first ten bucket counts that holds count entries at a
// load of three quarters, else the largest.
uint32_t FittingBucketCount(uint32_t count) {
  uint32_t target = count * 4 / 3;
  if (target > kBucketCounts[9]) return kBucketCounts[10];
  for (int i = 0; i < 10; ++i)
    if (kBucketCounts[i] >= target) return kBucketCounts[i];
  return kBucketCounts[10];
}

// A zeroed array of n chain heads behind the word that holds the index;
// null when memory runs out (n too large for the allocator's 32-bit sizes
// included).
DictionaryEntry** NewBuckets(uint32_t n) {
  if (n == 0 || n >= 0x7FFFFFFFu / sizeof(DictionaryEntry*)) return nullptr;
  int32_t bytes = (int32_t)((n + 1) * sizeof(DictionaryEntry*));
  void* p = OSalloc(bytes, kMemFullReturnNull);
  if (!p) return nullptr;
  memset(p, 0, (size_t)bytes);
  return static_cast<DictionaryEntry**>(p) + 1;
}

void FreeBuckets(DictionaryEntry** buckets) {
  if (buckets) OSfree(buckets - 1);
}

// The word before the chain heads.
KeyIndex*& IndexWord(DictionaryEntry** buckets) {
  return *reinterpret_cast<KeyIndex**>(buckets - 1);
}

// The table's index; null while it has none (or no buckets).
KeyIndex* IndexIn(const DictionaryObject* d) {
  return d->buckets ? IndexWord(d->buckets) : nullptr;
}

// The box classes whose keys compare by value, looked up when the first
// table is made.
RuntimeClass* gIntegerBox;
RuntimeClass* gStringBox;

inline KeyKind KindOfKey(RuntimeObject* key) {
  RuntimeClass* c = key ? key->runtimeClass : nullptr;
  if (!c) return kOtherKey;
  if (c == gIntegerBox) return kIntegerKey;
  if (c == gStringBox) return kStringKey;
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
  KeyKind Kind() const { return mKind; }
  int32_t Integer() const { return mInteger; }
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

// Pushes the entry on the front of the chain at head.
void PushOnChain(DictionaryEntry** head, DictionaryEntry* e) {
  e->next = *head;
  if (e->next) e->next->link = &e->next;
  e->link = head;
  *head = e;
}

DictionaryEntry* FindInChain(DictionaryObject* d, const KeyMatcher& matcher, uint32_t hash) {
  for (DictionaryEntry* e = d->buckets[hash % d->bucketCount]; e; e = e->next)
    if (e->hash == hash && matcher.Matches(e)) return e;
  return nullptr;
}

EntryTable& TableOf(KeyIndex* index, const DictionaryEntry* e) {
  return e->keyKind == kIntegerKey ? index->integers : index->others;
}
uint32_t TagOf(const DictionaryEntry* e) {
  return e->keyKind == kIntegerKey ? (uint32_t)e->keyInteger : e->hash;
}

void DropIndex(DictionaryObject* d) {
  delete IndexIn(d);
  if (d->buckets) IndexWord(d->buckets) = nullptr;
  d->indexFailed = 1;
}

// The index, made when the chains have grown longer than one entry on
// average; null while they are short, or when there is no memory for it.
KeyIndex* IndexOf(DictionaryObject* d) {
  KeyIndex* index = IndexIn(d);
  if (index || d->indexFailed || !d->buckets || d->positions.Count() <= d->bucketCount)
    return index;
  index = IndexWord(d->buckets) = new KeyIndex();
  uint32_t integers = 0;
  for (uint32_t i = 0; i < d->positions.Count(); ++i)
    integers += d->positions[i]->keyKind == kIntegerKey;
  if (!index->integers.Reserve(integers) ||
      !index->others.Reserve(d->positions.Count() - integers)) {
    DropIndex(d);
    return nullptr;
  }
  for (uint32_t i = 0; i < d->positions.Count(); ++i) {
    DictionaryEntry* e = d->positions[i];
    if (!TableOf(index, e).Add(TagOf(e), e)) {
      DropIndex(d);
      return nullptr;
    }
  }
  return index;
}

// An Integer key's hash is its value's two 16-bit halves folded onto each
// other, the same in both halves: only such a hash can be an Integer's.
bool IntegersMayHave(uint32_t hash) { return (hash >> 16) == (hash & 0xFFFFu); }

}  // namespace

uint32_t HashOf(RuntimeObject* key) {
  // The Integer and String boxes' own hash routines, without the search
  // for them.
  switch (KindOfKey(key)) {
    case kIntegerKey: return WordHash((uint32_t)IntegerOf(key));
    case kStringKey: return VariantStringHash(TextOf(key));
    default: return VariantHash(key);
  }
}

namespace {

}  // namespace

bool Construct(DictionaryObject* d) {
  if (!gIntegerBox) {
    gIntegerBox = VariantBoxClass(kBoxInteger);
    gStringBox = VariantBoxClass(kBoxString);
  }
  // The position array doubles as it grows: a fixed step would copy the
  // whole array again every few thousand insertions.
  new (&d->positions) SimpleVector<DictionaryEntry*>(0);
  d->fixedBins = 0;
  d->indexFailed = 0;
  d->buckets = NewBuckets(kInitialBuckets);
  d->bucketCount = d->buckets ? kInitialBuckets : 0;
  return d->buckets != nullptr;
}

void FreeTable(DictionaryObject* d) {
  delete IndexIn(d);
  FreeBuckets(d->buckets);
  d->buckets = nullptr;
  d->bucketCount = 0;
  d->positions.~SimpleVector();
}

// The chain compares the key with every entry of its hash, newest in the
// chain first. The index answers alike where at most one of those entries
// can be compared in a way anyone sees: an Integer key among entries that
// are all Integer keys (compared by value, so only the one of its value
// can match), or any other key that meets a single entry of its hash.
DictionaryEntry* Find(DictionaryObject* d, RuntimeObject* key, uint32_t hash) {
  if (d->bucketCount == 0) return nullptr;
  KeyMatcher matcher(key);
  KeyIndex* index = IndexOf(d);
  if (!index) return FindInChain(d, matcher, hash);
  if (matcher.Kind() == kIntegerKey && index->others.Count() == 0)
    return index->integers.Find((uint32_t)matcher.Integer());
  DictionaryEntry* other;
  int32_t others = index->others.CountTag(hash, &other);
  if (matcher.Kind() == kIntegerKey) {
    if (others == 0) return index->integers.Find((uint32_t)matcher.Integer());
  } else if (index->integers.Count() == 0 || !IntegersMayHave(hash)) {
    if (others == 0) return nullptr;
    if (others == 1) return matcher.Matches(other) ? other : nullptr;
  }
  return FindInChain(d, matcher, hash);
}

void Insert(DictionaryObject* d, DictionaryEntry* e) {
  e->keyKind = KindOfKey(e->key);
  e->keyInteger = e->keyKind == kIntegerKey ? IntegerOf(e->key) : 0;
  PushOnChain(&d->buckets[e->hash % d->bucketCount], e);
  e->position = (int32_t)d->positions.Count();
  d->positions.Append(e);
  KeyIndex* index = IndexIn(d);
  if (index && !TableOf(index, e).Add(TagOf(e), e)) DropIndex(d);
}

bool Resize(DictionaryObject* d, int32_t n) {
  uint32_t count = n < 1 ? FittingBucketCount(d->positions.Count()) : (uint32_t)n;
  if (count == d->bucketCount) return true;
  DictionaryEntry** buckets = NewBuckets(count);
  if (!buckets) return false;
  IndexWord(buckets) = IndexIn(d);
  FreeBuckets(d->buckets);
  d->buckets = buckets;
  d->bucketCount = count;
  for (uint32_t i = 0; i < d->positions.Count(); ++i) {
    DictionaryEntry* e = d->positions[i];
    PushOnChain(&buckets[e->hash % count], e);
  }
  return true;
}

void Unlink(DictionaryObject* d, DictionaryEntry* e) {
  // The entry's link must be the pointer that leads to it, in a chain of
  // this table's buckets.
  bool ok = d->bucketCount && e->link && *e->link == e;
  if (ok) {
    *e->link = e->next;
    if (e->next) e->next->link = e->link;
    e->next = nullptr;
    e->link = nullptr;
    if (KeyIndex* index = IndexIn(d)) TableOf(index, e).Remove(TagOf(e), e);
  } else {
    QNReportAssertion(__FILE__, __LINE__, "ok");
  }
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
