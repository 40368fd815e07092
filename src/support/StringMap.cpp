#include "support/StringMap.h"

#include "support/CString.h"
#include "support/FailureReport.h"

namespace {

const char kSource[] = "../Common/StringMap";
enum { kClearLine = 516, kResizeLine = 582, kIteratorMapLine = 614, kIteratorDeleteLine = 633 };

void Report(int32_t line, const char* condition) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, line, condition, nullptr);
}

}  // namespace

// ---- hashing --------------------------------------------------------------

uint32_t StringMapCore::HashKey(const string& key) {
  const unsigned char* p = (const unsigned char*)key.CString();
  uint32_t h = 0;
  for (int32_t i = 0, n = key.Length(); i < n; ++i)
    h = h * 31u + (uint32_t)(int32_t)(signed char)utoupper(p[i]);
  return h;
}

// string::Compare compares the bytes as they stand (folded through the
// upper-case table) unless the two keys carry different known encodings;
// then it converts them first. Conversion leaves pure ASCII bytes alone, so
// only a key with other bytes, or a UTF-16 key, can compare equal to a key
// that hashes differently. Lookups that miss in the bucket fall back to a
// scan for such keys.
bool StringMapCore::IsUncertainKey(const string& key) {
  return key.Encoding() != kEncodingUnknown && !key.ContainsOnlyASCII();
}

// ---- the map --------------------------------------------------------------

StringMapCore::StringMapCore(uint32_t bucketCount) : mBucketCount(bucketCount) {
  if (mBucketCount == 0) {
    Report(kResizeLine, "newSize > 0");
    mBucketCount = 1;
  }
}

StringMapCore::~StringMapCore() {
  // Iterators belong to whoever made them: they are detached, not deleted.
  for (StringMapIteratorCore* it = mIterators; it;) {
    StringMapIteratorCore* next = it->mNextIterator;
    it->mMap = nullptr;
    it->mCurrent = nullptr;
    it->mNextIterator = nullptr;
    it->mDetached = true;
    it = next;
  }
  for (Node* n = mFirst; n;) {
    Node* next = n->orderNext;
    delete n;
    n = next;
  }
  delete[] mBuckets;
}

StringMapCore::Node* StringMapCore::FindInBucket(const string& key, uint32_t hash) const {
  for (Node* n = mBuckets[hash % mBucketCount]; n; n = n->bucketNext) {
    if (n->hash == hash && n->key.Compare(key) == 0) return n;
  }
  return nullptr;
}

StringMapCore::Node* StringMapCore::FindByScan(const string& key, bool keyUncertain) const {
  for (Node* n = mFirst; n; n = n->orderNext) {
    if ((keyUncertain || n->uncertain) && n->key.Compare(key) == 0) return n;
  }
  return nullptr;
}

StringMapCore::Node* StringMapCore::FindNode(const string& key) const {
  if (!mBuckets) return nullptr;
  if (Node* n = FindInBucket(key, HashKey(key))) return n;
  bool uncertain = IsUncertainKey(key);
  if (uncertain || mUncertainCount) return FindByScan(key, uncertain);
  return nullptr;
}

void StringMapCore::Add(const string& key, uintptr_t value) {
  if (!mBuckets) mBuckets = new Node*[mBucketCount]();
  if (Node* n = FindNode(key)) {
    n->value = value;
    return;
  }
  uint32_t hash = HashKey(key);
  Node*& head = mBuckets[hash % mBucketCount];
  Node* node = new Node{head, nullptr, mLast, hash, IsUncertainKey(key), key, value};
  head = node;
  if (mLast) mLast->orderNext = node;
  else mFirst = node;
  mLast = node;
  ++mCount;
  if (node->uncertain) ++mUncertainCount;
  if (mCount > mBucketCount * 3 / 4) Resize(mBucketCount * 2);
}

void StringMapCore::Unlink(Node* node) {
  for (Node** link = &mBuckets[node->hash % mBucketCount]; *link; link = &(*link)->bucketNext) {
    if (*link == node) {
      *link = node->bucketNext;
      break;
    }
  }
  // Iterators standing on the node, started or not, go on with its
  // successor.
  for (StringMapIteratorCore* it = mIterators; it; it = it->mNextIterator) {
    if (it->mCurrent == node) {
      it->mCurrent = node->orderNext;
      it->mStarted = false;
    }
  }
  if (node->orderPrev) node->orderPrev->orderNext = node->orderNext;
  else mFirst = node->orderNext;
  if (node->orderNext) node->orderNext->orderPrev = node->orderPrev;
  else mLast = node->orderPrev;
  --mCount;
  if (node->uncertain) --mUncertainCount;
  delete node;
}

void StringMapCore::Remove(const string& key) {
  if (Node* n = FindNode(key)) Unlink(n);
}

void StringMapCore::Resize(uint32_t newSize) {
  if (newSize == mBucketCount) return;
  if (newSize == 0) {
    Report(kResizeLine, "newSize > 0");
    return;
  }
  delete[] mBuckets;
  mBuckets = new Node*[newSize]();
  mBucketCount = newSize;
  for (Node* n = mFirst; n; n = n->orderNext) {
    Node*& head = mBuckets[n->hash % mBucketCount];
    n->bucketNext = head;
    head = n;
  }
}

void StringMapCore::Clear() {
  if (mIterators) {
    Report(kClearLine, "NULL == mIterators");
    for (StringMapIteratorCore* it = mIterators; it; it = it->mNextIterator) it->mCurrent = nullptr;
  }
  for (Node* n = mFirst; n;) {
    Node* next = n->orderNext;
    delete n;
    n = next;
  }
  if (mBuckets) {
    for (uint32_t b = 0; b < mBucketCount; ++b) mBuckets[b] = nullptr;
  }
  mFirst = mLast = nullptr;
  mCount = 0;
  mUncertainCount = 0;
}

bool StringMapCore::ForEachRaw(RawVisitor visit, void* context) const {
  if (!mBuckets) return true;
  for (uint32_t b = 0; b < mBucketCount; ++b) {
    for (Node* n = mBuckets[b]; n;) {
      Node* next = n->bucketNext;
      string key = n->key;
      if (!visit(&key, n->value, context)) return false;
      n = next;
    }
  }
  return true;
}

// ---- iterators ------------------------------------------------------------

StringMapIteratorCore::StringMapIteratorCore(StringMapCore* map) : mMap(map) {
  if (!map) {
    Report(kIteratorMapLine, "p");
    return;
  }
  mNextIterator = map->mIterators;
  map->mIterators = this;
  mCurrent = map->mFirst;
}

StringMapIteratorCore::~StringMapIteratorCore() {
  if (!mMap) {
    if (!mDetached) Report(kIteratorDeleteLine, "map");
    return;
  }
  for (StringMapIteratorCore** link = &mMap->mIterators; *link; link = &(*link)->mNextIterator) {
    if (*link == this) {
      *link = mNextIterator;
      break;
    }
  }
}

bool StringMapIteratorCore::Advance() {
  if (!mStarted) mStarted = true;
  else if (mCurrent) mCurrent = mCurrent->orderNext;
  return mCurrent != nullptr;
}

string StringMapIteratorCore::Key() const { return HasCurrent() ? mCurrent->key : string(); }

void StringMapIteratorCore::RemoveCurrent() {
  if (!HasCurrent()) return;
  // Unlinking the very node (not a lookup by its key) moves this iterator,
  // like every other one on it, to the successor.
  mMap->Unlink(mCurrent);
}
