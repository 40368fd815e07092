#include "support/strings/StringMap.h"

#include "support/memory/CString.h"
#include "support/strings/EncodingConversion.h"
#include "support/report/FailureReport.h"

namespace {

const char kSource[] = "../Common/StringMap";
enum { kClearLine = 516, kResizeLine = 582, kIteratorMapLine = 614, kIteratorDeleteLine = 633 };

void Report(int32_t line, const char* condition) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, line, condition, nullptr);
}

// Each byte through the case table, as a signed 8-bit value.
inline uint32_t Folded(unsigned char c) { return (uint32_t)(int32_t)(signed char)utoupper(c); }

// h = h * 31 + each folded byte, four bytes a step (31^2 = 961, 31^3 =
// 29791, 31^4 = 923521): the same value with a quarter of the loop's steps.
uint32_t HashBytes(const unsigned char* p, int32_t n) {
  uint32_t h = 0;
  int32_t i = 0;
  for (; i + 4 <= n; i += 4)
    h = h * 923521u + Folded(p[i]) * 29791u + Folded(p[i + 1]) * 961u + Folded(p[i + 2]) * 31u +
        Folded(p[i + 3]);
  for (; i < n; ++i) h = h * 31u + Folded(p[i]);
  return h;
}

}  // namespace

// ---- hashing --------------------------------------------------------------

uint32_t StringMapCore::HashKey(const string& key) {
  return HashBytes((const unsigned char*)key.CString(), key.Length());
}

uint32_t StringMapCore::KeyHash(const string& key) {
  uint32_t encoding = key.Encoding();
  if (key.IsEmpty() || encoding == kEncodingUTF8 || encoding == kEncodingASCII ||
      encoding == kEncodingUnknown || key.ContainsOnlyASCII())
    return HashKey(key);
  string source = key;
  if (encoding == kEncodingMacRoman) {
    string folded(key.CString(), key.Length(), encoding);
    unsigned char* p = (unsigned char*)folded.CString();
    for (int32_t i = 0; i < folded.Length(); ++i) p[i] = utoupper(p[i]);
    source = folded;
  }
  // Straight through the converter: a lookup leaves the conversion cache
  // of ConvertEncoding alone. A text that cannot be converted comes back
  // as it stands, and is hashed so, as string::Compare then compares it.
  string utf8 = string::Adopt(ConvertTextUnix(source.Storage(), encoding, kEncodingUTF8));
  return HashBytes((const unsigned char*)utf8.CString(), utf8.Length());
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

// A bucket holds its nodes oldest first (a new node goes to the tail, and
// Resize keeps the order), so the first equal node met is the oldest and a
// lookup ends there: the common hit costs half a bucket, not all of it.
namespace {

// Whether two keys are the same without regard to case. Keys of one
// encoding (nearly always) are compared as bytes through the case table at
// once, and only when their lengths agree, as the string comparison would;
// keys of two encodings go through it, which converts them first. Only
// equality is asked here (not the order ustrcmpi gives), and a key met in
// its bucket with the same hash nearly always is the one looked for: one
// pass through the table, byte by byte, with nothing to set up.
inline bool SameKey(const string& a, const string& b) {
  if (a.Encoding() != b.Encoding()) return a.Compare(b) == 0;
  int32_t n = a.Length();
  if (n != b.Length()) return false;
  const unsigned char* pa = (const unsigned char*)a.CString();
  const unsigned char* pb = (const unsigned char*)b.CString();
  if (pa == pb) return true;
  for (int32_t i = 0; i < n; ++i)
    if (pa[i] != pb[i] && utoupper(pa[i]) != utoupper(pb[i])) return false;
  return true;
}

}  // namespace

StringMapCore::Node* StringMapCore::FindInBucket(const string& key, uint32_t hash,
                                                 Node*** tail) const {
  Node** link = &mBuckets[hash % mBucketCount];
  for (; *link; link = &(*link)->bucketNext) {
    Node* n = *link;
    if (n->hash == hash && SameKey(n->key, key)) return n;
  }
  if (tail) *tail = link;
  return nullptr;
}

StringMapCore::Node* StringMapCore::FindNode(const string& key) const {
  if (!mBuckets) return nullptr;
  return FindInBucket(key, KeyHash(key), nullptr);
}

void StringMapCore::Add(const string& key, uintptr_t value) {
  if (!mBuckets) mBuckets = new Node*[mBucketCount]();
  uint32_t hash = KeyHash(key);
  Node** tail = nullptr;
  if (Node* n = FindInBucket(key, hash, &tail)) {
    n->value = value;
    return;
  }
  Node* node = new Node{nullptr, nullptr, mLast, hash, key, value};
  *tail = node;
  if (mLast) mLast->orderNext = node;
  else mFirst = node;
  mLast = node;
  ++mCount;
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
  // The newest first onto each head: every bucket ends oldest first.
  for (Node* n = mLast; n; n = n->orderPrev) {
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
