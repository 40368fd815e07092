// A hash map keyed by a signed 32-bit integer. The 1024 bucket heads live
// inside the map, so there is no growth; entries keep the order in which
// they were first added and are never removed one by one.
#pragma once
#include <stdint.h>

enum { kIntMapBuckets = 1024 };

// Bucket of a key: (key * 13) AND 1023 in 32-bit arithmetic, so negative
// keys land in 0..1023 too.
uint32_t hashInteger(int32_t key);

template <typename T>
class IntMap {
 public:
  IntMap() {
    for (Node*& b : mBuckets) b = nullptr;
  }
  virtual ~IntMap() {
    Node* n = mFirst;
    while (n) {
      Node* next = n->orderNext;
      delete n;
      n = next;
    }
  }
  IntMap(const IntMap&) = delete;
  IntMap& operator=(const IntMap&) = delete;

  // A key already present gets the new value; a new key goes to the head of
  // its bucket and the end of the order list.
  void AddEntry(int32_t key, T value) {
    Node*& head = mBuckets[hashInteger(key)];
    for (Node* n = head; n; n = n->bucketNext) {
      if (n->key == key) {
        n->value = value;
        return;
      }
    }
    Node* node = new Node{head, nullptr, key, value};
    head = node;
    if (mLast) mLast->orderNext = node;
    else mFirst = node;
    mLast = node;
  }

  bool GetEntry(int32_t key, T* value) const {
    for (Node* n = mBuckets[hashInteger(key)]; n; n = n->bucketNext) {
      if (n->key == key) {
        if (value) *value = n->value;
        return true;
      }
    }
    return false;
  }

  // Visits the entries in the order they were first added. The visitor must
  // not add entries while it runs.
  template <typename F>
  void ForEachInOrder(F visit) const {
    for (Node* n = mFirst; n; n = n->orderNext) visit(n->key, n->value);
  }

 private:
  struct Node {
    Node* bucketNext;
    Node* orderNext;
    int32_t key;
    T value;
  };
  Node* mBuckets[kIntMapBuckets];
  Node* mFirst = nullptr;
  Node* mLast = nullptr;
};
