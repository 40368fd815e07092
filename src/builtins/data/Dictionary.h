// The dialect's Dictionary: a hash table from variant keys to variant
// values, with the entries also held in insertion positions so that Key(i)
// enumerates them. Keys hash and compare as variants do (VariantHash,
// VariantEqual). The bucket count starts at 61 and grows through a list of
// primes while the table fills, unless the user fixed it with BinCount.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/containers/SimpleVector.h"

struct DictionaryEntry {
  RuntimeObject* key;    // one reference
  RuntimeObject* value;  // one reference
  uint32_t hash;         // VariantHash of the key
  int32_t position;      // its index in the position array
  DictionaryEntry* next;  // in the same bucket
  DictionaryEntry** link;  // the pointer to this entry: the bucket's or the previous entry's
  // What a chain walk compares without reading the key's box: which box
  // class the key is (a dictionary::KeyKind) and, for an Integer box, its
  // value. A million Integer keys share 65,536 hash values, so most
  // entries a search passes have its hash.
  int32_t keyInteger;
  uint8_t keyKind;
};

struct DictionaryObject {
  RuntimeObject header;
  int32_t fixedBins;  // BinCount was set above 0: no automatic growth
  SimpleVector<DictionaryEntry*> positions;  // slot i holds the entry at position i
  uint32_t bucketCount;  // 0 only while no bucket array could be allocated
  // The chain heads. The word before the first head (in the same block)
  // holds the index, made once the table holds more entries than buckets,
  // null before: the object keeps its size, after which the fields of a
  // compiled subclass begin.
  DictionaryEntry** buckets;
  uint8_t busy;  // an operation is changing or walking the table
  // No memory for the index: the chains alone serve until Clear. (In the
  // padding after busy.)
  uint8_t indexFailed;
};
static_assert(offsetof(DictionaryObject, fixedBins) == 24, "Dictionary layout");
static_assert(offsetof(DictionaryObject, positions) == 28, "Dictionary layout");
static_assert(offsetof(DictionaryObject, bucketCount) == 44, "Dictionary layout");
static_assert(offsetof(DictionaryObject, buckets) == 48, "Dictionary layout");
static_assert(offsetof(DictionaryObject, busy) == 52, "Dictionary layout");
static_assert(offsetof(DictionaryObject, indexFailed) == 53, "Dictionary layout");
static_assert(sizeof(DictionaryObject) == 56, "Dictionary layout");

// The table itself (DictionaryTable.cpp); the entry points keep the busy
// flag and the references.
namespace dictionary {
constexpr uint32_t kInitialBuckets = 61;
// Keys of the runtime's own Integer and String box classes (not of their
// subclasses) compare by value; every other key through VariantEqual.
enum KeyKind : uint8_t { kOtherKey, kIntegerKey, kStringKey };
// VariantHash of the key (an Integer or String box's without the search
// for its class's hash routine).
uint32_t HashOf(RuntimeObject* key);
// Bucket array of kInitialBuckets and an empty position array; false (and
// no buckets) when the bucket array cannot be allocated.
bool Construct(DictionaryObject* d);
// Frees bucket and position arrays and the index; the entries are the
// caller's.
void FreeTable(DictionaryObject* d);
DictionaryEntry* Find(DictionaryObject* d, RuntimeObject* key, uint32_t hash);
// Links a new entry (whose key is not in the table yet) into its chain and
// at the last position, and notes its key's kind and Integer value.
void Insert(DictionaryObject* d, DictionaryEntry* e);
// Rebuilds the chains over n buckets (n < 1: a prime that fits the count);
// false, the table unchanged, when the array cannot be allocated.
bool Resize(DictionaryObject* d, int32_t n);
// Unlinks the entry; the last entry takes its position.
void Unlink(DictionaryObject* d, DictionaryEntry* e);
}  // namespace dictionary

ObjectDefinition* DictionaryClassInit();
extern const ClassSpec kDictionaryClass;

extern "C" {
void dictionaryConstructor(RuntimeObject* self);
void dictionaryDestructor(RuntimeObject* self);
int32_t dictionaryCount(RuntimeObject* self, int32_t unused);
int32_t dictionaryGetBins(RuntimeObject* self, int32_t unused);
// Raises OutOfMemoryException when the buckets cannot be allocated; n > 0
// fixes the bucket count, n <= 0 fits it to the count and grows again.
void dictionarySetBins(RuntimeObject* self, int32_t unused, int32_t n);
void dictionaryRemoveAll(RuntimeObject* self);
bool dictionaryHasKey(RuntimeObject* self, RuntimeObject* key);
// Keys and values are answered with one reference for the caller. A missing
// key raises KeyNotFoundException, a bad index OutOfBoundsException.
RuntimeObject* dictionaryKey(RuntimeObject* self, int32_t index);
RuntimeObject* dictionaryValueByIndex(RuntimeObject* self, int32_t index);
void dictionaryRemove(RuntimeObject* self, RuntimeObject* key);
RuntimeObject* dictionaryValueGetter(RuntimeObject* self, RuntimeObject* key);
void dictionaryValueSetter(RuntimeObject* self, RuntimeObject* key, RuntimeObject* value);
// Never raises: the default (locked) when the key is missing.
RuntimeObject* DictionaryLookup(RuntimeObject* self, RuntimeObject* key,
                                RuntimeObject* defaultValue);
RuntimeClass* RuntimeLookupDictionaryClass();
}
