// A set of strings compared without regard to case: a StringMap<bool> whose
// values are all true.
#pragma once
#include "support/strings/StringMap.h"

class StringSet : public StringMap<bool> {
 public:
  explicit StringSet(uint32_t bucketCount = 256) : StringMap<bool>(bucketCount) {}
  void Add(const string& key) { AddEntry(key, true); }
  void Remove(const string& key) { RemoveEntry(key); }
};

// Walks a set in insertion order.
class StringSetIterator {
 public:
  explicit StringSetIterator(StringSet* set) : mIterator(new StringMapIterator<bool>(set)) {}
  ~StringSetIterator() { delete mIterator; }
  StringSetIterator(const StringSetIterator&) = delete;
  StringSetIterator& operator=(const StringSetIterator&) = delete;

  bool Advance() { return mIterator->Advance(); }
  string Key() const { return mIterator->Key(); }
  // Advances and, when there is a next key, stores it.
  bool AdvanceAndGetKey(string* key) {
    if (!Advance()) return false;
    if (key) *key = Key();
    return true;
  }

 private:
  StringMapIterator<bool>* mIterator;  // owned
};
