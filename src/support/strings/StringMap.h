// The runtime's dictionary keyed by text. Keys are compared without regard
// to case (string::Compare), entries keep the order in which they were
// first added, and iterators attached to a map stay valid while entries are
// removed.
//
// StringMapCore holds the machinery for every value type; StringMap<T>
// stores values of up to 32 bits (pointers, integers, bool) in its nodes.
#pragma once
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "support/strings/String.h"

class StringMapIteratorCore;

class StringMapCore {
 public:
  struct Node {
    Node* bucketNext;
    Node* orderNext;
    Node* orderPrev;
    uint32_t hash;  // KeyHash of the key, before reduction to a bucket
    string key;     // the spelling it was first added with
    uintptr_t value;
  };

  // The bucket array is made on the first AddEntry.
  explicit StringMapCore(uint32_t bucketCount);
  ~StringMapCore();
  StringMapCore(const StringMapCore&) = delete;
  StringMapCore& operator=(const StringMapCore&) = delete;

  uint32_t Count() const { return mCount; }
  uint32_t BucketCount() const { return mBucketCount; }

  // New bucket count; the insertion order is kept. 0 is reported and
  // refused.
  void Resize(uint32_t newSize);
  // Removes every entry (the bucket array stays). Attached iterators are
  // reported and left standing at the end.
  void Clear();

  // The hash of a text's bytes as they stand: h = h * 31 + c over its
  // bytes, c being each byte folded through the same upper-case table that
  // string::Compare uses, taken as a signed 8-bit value.
  static uint32_t HashKey(const string& key);
  // The hash a map files a key under: HashKey of the key's canonical form,
  // the form in which string::Compare meets keys of other encodings. That
  // is its UTF-8 text: the bytes as they stand for a key tagged UTF-8,
  // ASCII or unknown, or holding only ASCII bytes; else the key converted
  // to UTF-8 (a Mac Roman key folded through the table first, which is Mac
  // Roman's own case table, so that its case pairs stay one key). Keys that
  // compare equal in their own encoding or through UTF-8 hash alike, so a
  // lookup looks in one bucket. (string::Compare is not transitive in its
  // corners: bytes tagged unknown equal any key with the same bytes,
  // whatever that key's encoding. Such a key and a converted one are
  // different keys to a map.)
  static uint32_t KeyHash(const string& key);

 protected:
  // The oldest entry whose key compares equal to key (the one a walk in
  // insertion order would meet first); null when there is none.
  Node* FindNode(const string& key) const;
  // Stores the value under an equal key, or adds a node at the end.
  void Add(const string& key, uintptr_t value);
  void Remove(const string& key);
  typedef bool (*RawVisitor)(string* key, uintptr_t value, void* context);
  bool ForEachRaw(RawVisitor visit, void* context) const;
  Node* First() const { return mFirst; }

 private:
  friend class StringMapIteratorCore;
  // The oldest node of the key's bucket equal to it, or null and (when
  // tail is given) the link at the bucket's end.
  Node* FindInBucket(const string& key, uint32_t hash, Node*** tail) const;
  void Unlink(Node* node);

  uint32_t mBucketCount;
  uint32_t mCount = 0;
  Node** mBuckets = nullptr;
  Node* mFirst = nullptr;
  Node* mLast = nullptr;
  StringMapIteratorCore* mIterators = nullptr;
};

// Walks a map in insertion order. Removing the entry an iterator stands on
// (through the iterator or the map) moves it to the following entry, which
// its next Advance yields.
class StringMapIteratorCore {
 public:
  // A null map is reported; such an iterator never has a current entry.
  explicit StringMapIteratorCore(StringMapCore* map);
  ~StringMapIteratorCore();
  StringMapIteratorCore(const StringMapIteratorCore&) = delete;
  StringMapIteratorCore& operator=(const StringMapIteratorCore&) = delete;

  // Moves to the next entry (the first on the first call); false at the end.
  bool Advance();
  // The current key as a new reference; the empty string when there is no
  // current entry.
  string Key() const;
  // Removes the current entry; the next Advance yields the following one.
  void RemoveCurrent();

 protected:
  bool HasCurrent() const { return mStarted && mCurrent; }
  uintptr_t CurrentValue() const { return mCurrent->value; }

 private:
  friend class StringMapCore;
  StringMapCore* mMap;
  bool mStarted = false;
  bool mDetached = false;  // its map was destroyed before it
  StringMapCore::Node* mCurrent = nullptr;
  StringMapIteratorCore* mNextIterator = nullptr;
};

namespace string_map_detail {
template <typename T>
uintptr_t Pack(T v) {
  static_assert(sizeof(T) <= sizeof(uintptr_t) && std::is_trivially_copyable<T>::value,
                "StringMap values are at most 32 bits");
  uintptr_t raw = 0;
  memcpy(&raw, &v, sizeof v);
  return raw;
}
template <typename T>
T Unpack(uintptr_t raw) {
  T v;
  memcpy(&v, &raw, sizeof v);
  return v;
}
}  // namespace string_map_detail

template <typename T>
class StringMap : public StringMapCore {
 public:
  explicit StringMap(uint32_t bucketCount = 256) : StringMapCore(bucketCount) {}

  // Inserts, or replaces the value of an equal key (which keeps the
  // spelling it was first added with).
  void AddEntry(const string& key, T value) { Add(key, string_map_detail::Pack(value)); }
  // True, and the value when asked for, when an equal key is present.
  bool GetEntry(const string& key, T* value) const {
    Node* n = FindNode(key);
    if (n && value) *value = string_map_detail::Unpack<T>(n->value);
    return n != nullptr;
  }
  bool HasEntry(const string& key) const { return FindNode(key) != nullptr; }
  void RemoveEntry(const string& key) { Remove(key); }

  // Visits every entry in bucket order with a new reference to its key; a
  // visitor that answers false stops the walk, and the answer is then
  // false. The visitor must not add or remove entries.
  typedef bool (*Visitor)(string* key, T value, void* context);
  bool ForEach(Visitor visit, void* context) const {
    struct Closure {
      Visitor visit;
      void* context;
    } closure = {visit, context};
    return ForEachRaw(
        [](string* key, uintptr_t raw, void* c) {
          Closure* cl = (Closure*)c;
          return cl->visit(key, string_map_detail::Unpack<T>(raw), cl->context);
        },
        &closure);
  }

  // Visits every entry in insertion order; same rule for the visitor.
  template <typename F>
  void ForEachInOrder(F visit) const {
    for (Node* n = First(); n; n = n->orderNext)
      visit(n->key, string_map_detail::Unpack<T>(n->value));
  }
};

template <typename T>
class StringMapIterator : public StringMapIteratorCore {
 public:
  explicit StringMapIterator(StringMap<T>* map) : StringMapIteratorCore(map) {}
  // True and the value when there is a current entry.
  bool GetValue(T* value) const {
    if (!HasCurrent()) return false;
    if (value) *value = string_map_detail::Unpack<T>(CurrentValue());
    return true;
  }
  // Advances, then the current value; the empty value at the end.
  T Next() {
    T v{};
    if (Advance()) GetValue(&v);
    return v;
  }
};
