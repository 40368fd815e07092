// The Dictionary against a model of its table as bucket chains alone keep
// it: the same answers, the same order of keys, the same bucket counts and
// exceptions, and the same calls into key classes' own routines, in the
// same order, whether or not the index beside the chains is in use. Keys of
// every kind meet at shared hashes: Integers whose values fold to one hash,
// UIntegers and Colors (whose hashes are an Integer's), Strings, nil, and
// objects of a subclass of the Integer box with their own Operator_Hash and
// Operator_Convert, which note every call.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DictionaryTestSupport.h"
#include "ValueClassTestSupport.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantConversion.h"
#include "objects/variants/VariantOperators.h"

namespace {

// ---- keys that note the calls they receive --------------------------------

struct CountedKey {
  VariantIntegerBox box;  // the value Operator_Convert gives
  uint32_t hash;          // what Operator_Hash gives
  int32_t id;
};

std::vector<std::string> gCalls;

extern "C" uint32_t CountedHash(RuntimeObject* self) {
  CountedKey* k = reinterpret_cast<CountedKey*>(self);
  gCalls.push_back("hash " + std::to_string(k->id));
  return k->hash;
}

extern "C" int32_t CountedConvert(RuntimeObject* self) {
  CountedKey* k = reinterpret_cast<CountedKey*>(self);
  gCalls.push_back("convert " + std::to_string(k->id));
  return k->box.value;
}

RuntimeClass* CountedClass() {
  static RuntimeClass* c = [] {
    RuntimeClass* box = VariantBoxClass(kBoxInteger);
    RuntimeClass* k = RuntimeNewClass(box, box->methodCount, 0, 0, 2, 0);
    k->className = string("CountedKey").ExtractStringStorage();
    k->instanceSize = (int32_t)sizeof(CountedKey);
    k->memberTable[0] = {(void*)CountedHash,
                         string("Operator_Hash%i4%o<CountedKey>").ExtractStringStorage()};
    k->memberTable[1] = {(void*)CountedConvert,
                         string("Operator_Convert%i4%o<CountedKey>").ExtractStringStorage()};
    return k;
  }();
  return c;
}

ObjectRef Counted(int32_t id, int32_t value, uint32_t hash) {
  ObjectRef o = ObjectRef::Adopt(RuntimeNewObject(CountedClass()));
  CountedKey* k = o.As<CountedKey>();
  k->box.value = value;
  k->hash = hash;
  k->id = id;
  return o;
}

// The hash an Integer of the given value has.
uint32_t IntegerHash(int32_t v) { return (((uint32_t)v << 16) | ((uint32_t)v >> 16)) ^ (uint32_t)v; }

// ---- the model: the table as its chains alone keep it --------------------

class ChainModel {
 public:
  struct Entry {
    ObjectRef key, value;
    uint32_t hash;
  };

  ChainModel() { Reset(); }

  uint32_t Bins() const { return (uint32_t)mBuckets.size(); }
  size_t Count() const { return mPositions.size(); }
  const Entry& At(size_t i) const { return *mPositions[i]; }

  // Every operation hashes its key once.
  Entry* Find(RuntimeObject* key) { return Find(key, VariantHash(key)); }
  Entry* Find(RuntimeObject* key, uint32_t hash) {
    for (Entry* e : mBuckets[hash % Bins()])
      if (e->hash == hash && (e->key.Get() == key || VariantEqual(key, e->key.Get()))) return e;
    return nullptr;
  }

  void Set(const ObjectRef& key, const ObjectRef& value) {
    uint32_t hash = VariantHash(key.Get());
    if (Entry* e = Find(key.Get(), hash)) {
      e->value = value;
      return;
    }
    auto e = std::make_unique<Entry>(Entry{key, value, hash});
    Chain(e->hash).insert(Chain(e->hash).begin(), e.get());
    mPositions.push_back(e.get());
    mEntries.push_back(std::move(e));
    if (Count() > Bins() * 3 / 4 && !mFixed) Resize(0);
  }

  // False when the key is missing.
  bool Remove(RuntimeObject* key) {
    Entry* e = Find(key);
    if (!e) return false;
    std::vector<Entry*>& chain = Chain(e->hash);
    chain.erase(std::find(chain.begin(), chain.end(), e));
    auto at = std::find(mPositions.begin(), mPositions.end(), e);
    *at = mPositions.back();
    mPositions.pop_back();
    for (auto& owned : mEntries)
      if (owned.get() == e) owned.reset();
    return true;
  }

  void SetBins(int32_t n) {
    Resize(n);
    mFixed = n > 0;
  }

  void Reset() {
    mEntries.clear();
    mPositions.clear();
    mBuckets.assign(61, {});
    mFixed = false;
  }

 private:
  std::vector<Entry*>& Chain(uint32_t hash) { return mBuckets[hash % Bins()]; }

  void Resize(int32_t n) {
    static const uint32_t kPrimes[] = {61,   127,  251,   509,   1021, 2039,
                                       4093, 8191, 16381, 32749, 65521};
    uint32_t bins = (uint32_t)n;
    if (n < 1) {
      uint32_t target = (uint32_t)Count() * 4 / 3;
      bins = 65521;
      for (int i = 0; i < 10; ++i)
        if (kPrimes[i] >= target) {
          bins = kPrimes[i];
          break;
        }
    }
    if (bins == Bins()) return;
    mBuckets.assign(bins, {});
    for (Entry* e : mPositions) Chain(e->hash).insert(Chain(e->hash).begin(), e);
  }

  std::vector<std::unique_ptr<Entry>> mEntries;
  std::vector<Entry*> mPositions;
  std::vector<std::vector<Entry*>> mBuckets;
  bool mFixed = false;
};

}  // namespace

namespace {

class DictionaryIndexTest : public DictionaryFixture {
 protected:
  void TearDown() override {
    mModel.reset();
    DictionaryFixture::TearDown();
  }

  // What f does that anyone can see besides its answer: the calls it
  // makes into key classes and the exceptions it raises (a comparison of
  // keys that do not convert raises one), in order.
  template <typename F>
  std::vector<std::string> Effects(F f) {
    gCalls.clear();
    std::vector<std::string> effects;
    for (const RaisedException& e : ExceptionsRaisedBy(f)) gCalls.push_back("raised " + e.className);
    effects.swap(gCalls);
    return effects;
  }

  // One operation on both sides, with its answer and its effects compared.
  void Set(const ObjectRef& key, const ObjectRef& value) {
    auto expected = Effects([&] { mModel->Set(key, value); });
    EXPECT_EQ(expected, Effects([&] { dictionaryValueSetter(d(), key.Get(), value.Get()); }));
  }
  void Get(const ObjectRef& key) {
    ChainModel::Entry* e = nullptr;
    auto expected = Effects([&] { e = mModel->Find(key.Get()); });
    if (!e) expected.push_back("raised KeyNotFoundException");
    RuntimeObject* got = nullptr;
    EXPECT_EQ(expected, Effects([&] { got = dictionaryValueGetter(d(), key.Get()); }));
    EXPECT_EQ(e ? e->value.Get() : nullptr, got);
    RuntimeUnlockObject(got);
  }
  void Has(const ObjectRef& key) {
    bool found = false;
    auto expected = Effects([&] { found = mModel->Find(key.Get()) != nullptr; });
    bool has = false;
    EXPECT_EQ(expected, Effects([&] { has = dictionaryHasKey(d(), key.Get()); }));
    EXPECT_EQ(found, has);
  }
  void Remove(const ObjectRef& key) {
    bool removed = false;
    auto expected = Effects([&] { removed = mModel->Remove(key.Get()); });
    if (!removed) expected.push_back("raised KeyNotFoundException");
    EXPECT_EQ(expected, Effects([&] { dictionaryRemove(d(), key.Get()); }));
  }
  void SetBins(int32_t n) {
    mModel->SetBins(n);
    dictionarySetBins(d(), 0, n);
  }
  // The whole table: count, buckets, and each position's key and value.
  void ExpectSameTable() {
    ASSERT_EQ((int32_t)mModel->Count(), dictionaryCount(d(), 0));
    EXPECT_EQ((int32_t)mModel->Bins(), dictionaryGetBins(d(), 0));
    for (size_t i = 0; i < mModel->Count(); ++i) {
      ObjectRef key = ObjectRef::Adopt(dictionaryKey(d(), (int32_t)i));
      ObjectRef value = ObjectRef::Adopt(dictionaryValueByIndex(d(), (int32_t)i));
      ASSERT_EQ(mModel->At(i).key, key) << i;
      ASSERT_EQ(mModel->At(i).value, value) << i;
    }
  }

  std::unique_ptr<ChainModel> mModel = std::make_unique<ChainModel>();
};

// The keys the random runs draw from: each call makes a key afresh (a box
// equal to an earlier one) or hands out one kept object (the same key).
struct KeyPool {
  std::vector<ObjectRef> kept;
  std::mt19937 random{34};

  KeyPool() {
    // Counted keys: some share an Integer's hash and value, some only its
    // hash, some a hash no Integer has; two are equal twins.
    const struct {
      int32_t value;
      uint32_t hash;
    } counted[] = {{5, IntegerHash(5)},     {1, IntegerHash(1)},     {9, IntegerHash(5)},
                   {5, 0x00070007u},        {5, IntegerHash(5)},     {0x10000, IntegerHash(1)},
                   {3, 0x12345678u},        {4, 0x12345678u},        {0, 0}};
    int32_t id = 0;
    for (const auto& c : counted) kept.push_back(Counted(id++, c.value, c.hash));
    kept.push_back(ObjectRef::Adopt(intToVariant(5)));
    kept.push_back(ObjectRef::Adopt(stringToVariant(string("kept").Storage())));
  }

  ObjectRef Next() {
    static const int32_t kIntegers[] = {0, 1, 5, 7, 9, 0x10000, 0x10001, 0x50000, 0x50005,
                                        0x20003, 0x70000, -1, 1000, 123456};
    static const char* const kTexts[] = {"a", "A", "b", "key", "KEY", "kept", "5", ""};
    switch (random() % 8) {
      case 0:
      case 1:
      case 2:
        return ObjectRef::Adopt(intToVariant(kIntegers[random() % 14]));
      case 3:
        return ObjectRef::Adopt(stringToVariant(string(kTexts[random() % 8]).Storage()));
      case 4:
        return random() % 2 ? ObjectRef::Adopt(uintToVariant(kIntegers[random() % 14]))
                            : ObjectRef::Adopt(colorToVariant(kIntegers[random() % 14]));
      case 5:
        return random() % 4 ? ObjectRef::Adopt(intToVariant((int32_t)(random() % 300)))
                            : ObjectRef::Adopt(doubleToVariant(0.5 * (random() % 5)));
      case 6:
        return random() % 8 ? kept[random() % kept.size()] : ObjectRef();
      default:
        return ObjectRef::Adopt(intToVariant((int32_t)(random() % 40) << 16));
    }
  }
};

// Random operations with few buckets, so that the index serves from the
// start; now and then the bucket count changes, or the table is cleared.
TEST_F(DictionaryIndexTest, AgreesWithTheChainsOverRandomOperations) {
  KeyPool keys;
  SetBins(3);
  for (int32_t step = 0; step < 6000; ++step) {
    ObjectRef key = keys.Next();
    switch (keys.random() % 16) {
      case 0: case 1: case 2: case 3: case 4: case 5:
        Set(key, ObjectRef::Adopt(intToVariant(step)));
        break;
      case 6: case 7: case 8:
        Get(key);
        break;
      case 9: case 10:
        Has(key);
        break;
      case 11: case 12: case 13:
        Remove(key);
        break;
      case 14: {
        static const int32_t kBins[] = {0, 1, 2, 7, 61, 127};
        SetBins(kBins[keys.random() % 6]);
        break;
      }
      default:
        if (keys.random() % 20 == 0) {
          mModel->Reset();
          dictionaryRemoveAll(d());
          SetBins(3);
        }
        break;
    }
    if (step % 100 == 0) ExpectSameTable();
    if (HasFailure()) return;
  }
  ExpectSameTable();
}

// A table that outgrows the largest bucket count grows its index over
// Integer keys that share hashes sixteen at a time; keys of other kinds
// that meet them at those hashes are still compared in chain order.
TEST_F(DictionaryIndexTest, AgreesWithTheChainsPastTheLastBucketCount) {
  // The k-th key: 16 values for each fold x of the halves (x = k / 16).
  auto value = [](int32_t k) {
    uint32_t high = (uint32_t)k % 16, fold = (uint32_t)k / 16;
    return (int32_t)((high << 16) | (fold ^ high));
  };
  auto Int = [](int32_t v) { return ObjectRef::Adopt(intToVariant(v)); };
  std::vector<ObjectRef> counted;
  for (int32_t i = 0; i < 8; ++i)
    counted.push_back(Counted(100 + i, value(i * 8000 + 3), IntegerHash(value(i * 8000))));
  for (int32_t k = 0; k < 70000; ++k) {
    Set(Int(value(k)), Int(k));
    if (k % 9000 == 0) Set(counted[(size_t)k / 9000], Int(-k));
    if (HasFailure()) return;
  }
  ExpectSameTable();
  EXPECT_EQ(65521, dictionaryGetBins(d(), 0));
  for (int32_t k = 0; k < 70000; k += 7) Get(Int(value(k)));
  for (int32_t i = 0; i < 8; ++i) {
    Get(counted[(size_t)i]);
    Has(ObjectRef::Adopt(colorToVariant((uint32_t)value(i * 8000 + 5))));
    Remove(Int(value(i * 8000 + 3)));
  }
  for (int32_t k = 1; k < 70000; k += 3) Remove(Int(value(k)));
  ExpectSameTable();
}

}  // namespace
