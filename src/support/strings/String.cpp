// Strings: the text record and the string value class.
#include "support/strings/String.h"

#include <string.h>

#include "support/memory/CString.h"
#include "support/memory/ConstantStringAreas.h"
#include "support/strings/EncodingConversion.h"
#include "support/strings/StringRecordBuffer.h"
#include "support/report/FailureReport.h"
#include "support/memory/Memory.h"
#include "support/memory/MemoryPools.h"
#include "support/unicode/Utf8.h"

namespace string_detail {
unsigned char gEmptyPString[8] = {0, 0, 0, 0, 0, 0, 0, 0};
}  // namespace string_detail

namespace {

// Failure reports of this module name the source "Universal/string".
const char kSourceName[] = "Universal/string";

// The static empty texts: the Pascal string {0}, the C string "" (byte 1 of
// the same area) and the wide string (a 16-bit zero; 32 bits of zero so the
// wchar_t view reads empty too).
using string_detail::gEmptyPString;
using string_detail::HoldsText;
uint32_t gEmptyWide[2] = {0, 0};
char gScratchByte[4];

void ReportFailure(int line, const char* condition) {
  QNReportAssertion(kSourceName, line, condition);
}

// A new private record of n bytes (n >= 1) whose text is not yet filled;
// null when the memory cannot be had or no record can hold n bytes (its
// buffer size, with the length byte and the terminating zeros, must fit the
// 32-bit mAllocatedSize, and the record with it one block). extra: bytes of
// buffer beyond n + 2 (zeroed). Lengths come in 64 bits, so that a sum of
// two lengths that no record can hold is refused, not wrapped.
//
// The buffer lies right behind the record in the same block, as a constant
// record's does in an image: one allocation a text instead of two. Readers
// go through mBuffer as always; only the release tells a record with a
// buffer of its own apart.
stringStorage* NewRecord(int64_t n, int32_t extra = 0) {
  if (n <= 0) return nullptr;
  if (extra < 0) extra = 0;
  if (n + 2 + extra > INT32_MAX - (int64_t)sizeof(stringStorage)) return nullptr;
  int32_t size = (int32_t)n + 2 + extra;
  int32_t block = (int32_t)sizeof(stringStorage) + size;
  void* s = TakePooledBlock(block);
  if (!s) s = OSalloclen(block, kMemFullReturnNull);
  if (!s) return nullptr;
  return LayOutStringRecord(s, (int32_t)n, extra);
}

}  // namespace

stringStorage* NewStringRecordCopyingAllocated(const void* bytes, int32_t n, uint32_t encoding) {
  if (!bytes || n < 1) return nullptr;
  stringStorage* s = NewRecord(n, IsUTF16FamilyEncoding(encoding) ? 1 : 0);
  if (!s) return nullptr;
  memcpy(s->mBuffer + 1, bytes, (size_t)n);
  s->mEncoding = encoding;
  return s;
}

stringStorage* NewStringRecordOwning(unsigned char* buffer, int32_t bufferSize, int32_t length) {
  if (!buffer) return nullptr;
  if (length < 1 || bufferSize < 3 || length > bufferSize - 3) {
    OSfreelen(buffer, bufferSize);
    return nullptr;
  }
  stringStorage* s = (stringStorage*)OSalloclen(sizeof(stringStorage), kMemFullQuit);
  s->mRefCount = 1;
  s->mBuffer = buffer;
  s->mAllocatedSize = bufferSize;
  s->mLength = length;
  s->mEncoding = kEncodingUnknown;
  buffer[0] = (unsigned char)(length < 256 ? length : 255);
  buffer[length + 1] = 0;
  buffer[length + 2] = 0;
  return s;
}

namespace {

// Texts of the UTF-16 family get a second terminating zero, so that their
// wide view ends in a 16-bit zero.
inline int32_t ExtraFor(uint32_t encoding) { return IsUTF16FamilyEncoding(encoding) ? 1 : 0; }

// A new record holding the bytes of a then b, tagged encoding.
stringStorage* JoinRecords(const unsigned char* a, int32_t la, const unsigned char* b, int32_t lb,
                           uint32_t encoding) {
  stringStorage* s = NewRecord((int64_t)la + lb, ExtraFor(encoding));
  if (!s) return nullptr;
  if (la > 0) memcpy(s->mBuffer + 1, a, (size_t)la);
  if (lb > 0) memcpy(s->mBuffer + 1 + la, b, (size_t)lb);
  s->mEncoding = encoding;
  return s;
}

const unsigned char* TextOf(const string& s) { return (const unsigned char*)s.CString(); }

// One more holder. Counts saturate: a record whose count reached the top
// stays there for good (it can no longer tell how many hold it, so it is
// never freed), and never wraps to a negative count.
inline void AddReference(stringStorage* s) {
  if (s->mRefCount < INT32_MAX) s->mRefCount++;
}

}  // namespace

// ---- stringStorage --------------------------------------------------------

void stringStorage::Free(stringStorage* s) {
  // A record inside the image whose count reached 0 (the image gave it a
  // count that was too low): its bytes are not the allocator's to take.
  if (IsInConstantStringArea(s)) return;
  if (s->mBuffer == (unsigned char*)(s + 1)) {
    int32_t size = (int32_t)sizeof(stringStorage) + s->mAllocatedSize;
    if (!GivePooledBlock(s, size)) OSfreelen(s, size);
    return;
  }
  // A buffer of its own (a received chunk handed over whole, say).
  OSfreelen(s->mBuffer, s->mAllocatedSize);
  OSfreelen(s, sizeof(stringStorage));
}

int32_t stringStorage::Length(const stringStorage* s) { return HoldsText(s) ? s->mLength : 0; }

char* stringStorage::CString(const stringStorage* s) {
  return HoldsText(s) ? (char*)s->mBuffer + 1 : (char*)gEmptyPString + 1;
}

unsigned char* stringStorage::PString(const stringStorage* s) {
  return HoldsText(s) ? s->mBuffer : gEmptyPString;
}

// ---- construction ---------------------------------------------------------

string::string(const char* literal) : mStorage(nullptr) {
  if (!literal) return;
  ConstructFromBuffer(literal, (int32_t)strlen(literal));
  if (mStorage) mStorage->mEncoding = kEncodingASCII;
}

string::string(const void* bytes, int32_t n, uint32_t encoding) : mStorage(nullptr) {
  mStorage = JoinRecords((const unsigned char*)bytes, bytes ? n : 0, nullptr, 0, encoding);
}

string::string(stringStorage* record) : mStorage(HoldsText(record) ? record : nullptr) {
  if (mStorage) AddReference(mStorage);
}

string::string(const string& other) : mStorage(other.mStorage) {
  if (mStorage) AddReference(mStorage);
}

void string::AllocateBuffer(int64_t n) {
  stringStorage::RemoveReference(mStorage);
  mStorage = NewRecord(n);
}

void string::ConstructFromBuffer(const void* bytes, int64_t n) {
  // The new record is filled before the old one is dropped, so that the
  // bytes may come from the string's own text.
  stringStorage* record = NewRecord(n);
  if (record && bytes) memcpy(record->mBuffer + 1, bytes, (size_t)n);
  stringStorage::RemoveReference(mStorage);
  mStorage = record;
}

void string::ConstructFromBuffer(const stringStorage* record) {
  if (!record) {
    AllocateBuffer(0);
    return;
  }
  ConstructFromBuffer(record->mBuffer + 1, record->mLength);
}

namespace {

// A UTF-16 record of n units, each the low 16 bits of a source unit. As
// AllocateBuffer(2n + 1): 2n + 3 bytes, then the length is 2n, ended by two
// zero bytes.
template <typename Unit>
stringStorage* NewUTF16Record(const Unit* w, int32_t n) {
  stringStorage* s = NewRecord(2 * (int64_t)n, 1);
  if (!s) return nullptr;
  s->mEncoding = kEncodingUTF16;
  if (w) {
    for (int32_t i = 0; i < n; i++) {
      uint16_t u = (uint16_t)(uint32_t)w[i];
      memcpy(s->mBuffer + 1 + 2 * i, &u, 2);
    }
  }
  s->mBuffer[2 * n + 1] = 0;
  s->mBuffer[2 * n + 2] = 0;
  return s;
}

}  // namespace

void string::ConstructFromWString(const wchar_t* w, int32_t n) {
  stringStorage::RemoveReference(mStorage);
  mStorage = n < 1 ? nullptr : NewUTF16Record(w, n);
}

void string::ConstructFromWString(const uint16_t* w, int32_t n) {
  stringStorage::RemoveReference(mStorage);
  mStorage = n < 1 ? nullptr : NewUTF16Record(w, n);
}

stringStorage* string::ExtractStringStorage() const {
  if (mStorage) AddReference(mStorage);
  return mStorage;
}

void string::SetEncoding(uint32_t encoding) {
  if (!mStorage || mStorage->mEncoding == encoding) return;
  int32_t extra = mStorage->mAllocatedSize - mStorage->mLength - 2;
  if (mStorage->mRefCount != 1 || extra < ExtraFor(encoding)) {
    stringStorage* old = mStorage;
    stringStorage* copy = NewRecord(old->mLength, ExtraFor(encoding));
    if (!copy) return;
    memcpy(copy->mBuffer, old->mBuffer, (size_t)old->mLength + 2);
    mStorage = copy;
    stringStorage::RemoveReference(old);
  }
  mStorage->mEncoding = encoding;
}

// ---- views ----------------------------------------------------------------

bool string::ContainsOnlyASCII() const {
  if (!mStorage) return true;
  if (IsUTF16FamilyEncoding(mStorage->mEncoding)) return false;
  const unsigned char* p = mStorage->mBuffer + 1;
  for (int32_t i = 0; i < mStorage->mLength; i++)
    if (p[i] >= 0x80) return false;
  return true;
}

unsigned char* string::PString() const { return stringStorage::PString(mStorage); }

string::operator wchar_t*() const {
  return mStorage ? (wchar_t*)(mStorage->mBuffer + 1) : (wchar_t*)gEmptyWide;
}

uint16_t* string::WString() const {
  if (!mStorage) return (uint16_t*)gEmptyWide;
  if (mStorage->mEncoding != kEncodingUTF16) {
    ReportFailure(__LINE__, "0");
    return (uint16_t*)gEmptyWide;
  }
  return (uint16_t*)(mStorage->mBuffer + 1);
}

string string::GetUTF8String() const {
  if (!mStorage || mStorage->mEncoding == kEncodingUTF8) return *this;
  return ConvertEncoding(*this, kEncodingUTF8);
}

string string::GetUTF16String() const {
  if (!mStorage || mStorage->mEncoding == kEncodingUTF16) return *this;
  if (mStorage->mEncoding == kEncodingUnknown) {
    // Taken as the system encoding; the source keeps its unknown tag.
    stringStorage* converted = ConvertTextUnix(mStorage, GetSystemEncoding(), kEncodingUTF16);
    return string::Adopt(converted);
  }
  return ConvertEncoding(*this, kEncodingUTF16);
}

char* string::MutableChar(int32_t pos) {
  if (!mStorage) {
    if (pos != 0) ReportFailure(__LINE__, "not pos");
    gScratchByte[0] = 0;
    return gScratchByte;
  }
  if (pos < 0 || pos >= mStorage->mLength) {
    ReportFailure(__LINE__, "not (pos < 0 || pos >= Length())");
    // Never let the caller write outside the buffer: hand out the scratch.
    gScratchByte[0] = 0;
    return gScratchByte;
  }
  if (mStorage->mRefCount != 1) {
    stringStorage* old = mStorage;
    stringStorage* copy = NewRecord(old->mLength, old->mAllocatedSize - old->mLength - 2);
    if (!copy) {
      gScratchByte[0] = 0;
      return gScratchByte;
    }
    memcpy(copy->mBuffer, old->mBuffer, (size_t)old->mAllocatedSize);
    copy->mEncoding = old->mEncoding;
    mStorage = copy;
    stringStorage::RemoveReference(old);
  }
  return (char*)mStorage->mBuffer + 1 + pos;
}

// ---- assignment and appending ---------------------------------------------

string& string::operator=(const string& other) {
  if (this == &other) return *this;
  stringStorage* old = mStorage;
  mStorage = other.mStorage;
  if (mStorage) AddReference(mStorage);
  stringStorage::RemoveReference(old);
  return *this;
}

string& string::operator=(string&& other) noexcept {
  if (this == &other) return *this;
  stringStorage* old = mStorage;
  mStorage = other.mStorage;
  other.mStorage = nullptr;
  stringStorage::RemoveReference(old);
  return *this;
}

string& string::operator+=(const char* s) {
  int32_t n = ustrlen(s);
  if (!s) return *this;
  if (!mStorage) {
    ConstructFromBuffer(s, n);  // tagged kEncodingUnknown
    return *this;
  }
  if (n == 0) return *this;
  stringStorage* joined = JoinRecords(mStorage->mBuffer + 1, mStorage->mLength,
                                      (const unsigned char*)s, n, mStorage->mEncoding);
  if (!joined) return *this;
  stringStorage::RemoveReference(mStorage);
  mStorage = joined;
  return *this;
}

string& string::operator+=(const string& o) {
  if (!o.mStorage) return *this;
  if (mStorage && mStorage->mEncoding != o.mStorage->mEncoding) {
    *this = *this + o;
    return *this;
  }
  uint32_t encoding = mStorage ? mStorage->mEncoding : o.mStorage->mEncoding;
  stringStorage* joined = JoinRecords(TextOf(*this), Length(), TextOf(o), o.Length(), encoding);
  stringStorage::RemoveReference(mStorage);
  mStorage = joined;
  return *this;
}

// ---- comparison -----------------------------------------------------------

namespace {

int32_t CompareStrings(const string& a, const string& b, bool withCase) {
  if (a.Storage() == b.Storage()) return 0;
  uint32_t ea = a.Encoding(), eb = b.Encoding();
  if (ea != eb && ea != kEncodingUnknown && eb != kEncodingUnknown) {
    string ca = a, cb = b;
    ConvertToSameEncoding(&ca, &cb);
    return withCase ? ustrcmp(ca.CString(), ca.Length(), cb.CString(), cb.Length())
                    : ustrcmpi(ca.CString(), ca.Length(), cb.CString(), cb.Length());
  }
  return withCase ? ustrcmp(a.CString(), a.Length(), b.CString(), b.Length())
                  : ustrcmpi(a.CString(), a.Length(), b.CString(), b.Length());
}

}  // namespace

int32_t string::Compare(const string& other) const { return CompareStrings(*this, other, false); }

int32_t string::CompareWithCase(const string& other) const {
  return CompareStrings(*this, other, true);
}

int32_t string::CompareWithCase(const char* s) const { return ustrcmp(CString(), s); }

// ---- free functions -------------------------------------------------------

namespace {

string SubString(const string& s, int32_t start, int32_t count) {
  return string::Adopt(
      JoinRecords(TextOf(s) + start, count, nullptr, 0, s.Encoding()));
}

}  // namespace

string left(const string& s, int32_t n) {
  if (n >= s.Length()) return s;
  if (n < 1) return string();
  return SubString(s, 0, n);
}

string mid(const string& s, int32_t start) {
  if (start < 0) start = 0;
  int32_t length = s.Length();
  if (start >= length) return string();
  if (start == 0) return s;
  return SubString(s, start, length - start);
}

string mid(const string& s, int32_t start, int32_t count) {
  if (start < 0) {
    count += start;
    start = 0;
  }
  int32_t length = s.Length();
  if (start >= length || count < 1) return string();
  if (start == 0 && count == length) return s;
  int32_t n = length - start < count ? length - start : count;
  return SubString(s, start, n);
}

string right(const string& s, int32_t n) {
  int32_t length = s.Length();
  if (n >= length) return s;
  if (n < 1) return string();
  return SubString(s, length - n, n);
}

string operator+(const string& a, const string& b) {
  if (b.IsEmpty()) return a;
  if (a.IsEmpty()) return b;
  uint32_t ea = a.Encoding(), eb = b.Encoding();
  if (ea == eb) {
    return string::Adopt(
        JoinRecords(TextOf(a), a.Length(), TextOf(b), b.Length(), CommonEncoding(ea, eb, false)));
  }
  string ca = a, cb = b;
  uint32_t encoding = ConvertToSameEncoding(&ca, &cb);
  return string::Adopt(JoinRecords(TextOf(ca), ca.Length(), TextOf(cb), cb.Length(), encoding));
}

string operator+(const string& s, char c) {
  unsigned char byte = (unsigned char)c;
  uint32_t encoding;
  if (byte >= 0x80)
    encoding = kEncodingUnknown;
  else if (s.IsEmpty())
    encoding = kEncodingASCII;
  else
    encoding = CommonEncoding(s.Encoding(), kEncodingASCII, false);
  return string::Adopt(JoinRecords(TextOf(s), s.Length(), &byte, 1, encoding));
}

namespace {
inline bool IsTrimByte(char c) { return c == ' ' || c == '\t'; }
}  // namespace

string ltrim(const string& s) {
  int32_t length = s.Length();
  const char* p = s.CString();
  int32_t start = 0;
  while (start < length && IsTrimByte(p[start])) start++;
  return mid(s, start);
}

string rtrim(const string& s) {
  int32_t length = s.Length();
  const char* p = s.CString();
  int32_t end = length;
  while (end > 0 && IsTrimByte(p[end - 1])) end--;
  return left(s, end);
}

string trim(const string& s) { return ltrim(rtrim(s)); }

string UnicodeChar(uint32_t code, uint32_t encoding) {
  if (encoding == kEncodingUTF8) {
    unsigned char bytes[5];
    int32_t n = UTF8Encode((int32_t)code, bytes);
    return string(bytes, n, kEncodingUTF8);
  }
  if (encoding == kEncodingUTF16) {
    uint16_t unit = (uint16_t)code;
    string s;
    s.ConstructFromWString(&unit, 1);
    return s;
  }
  return ConvertEncoding(UnicodeChar(code, kEncodingUTF8), encoding);
}

void StoreStringField(stringStorage** field, stringStorage* value) {
  string old = string::Adopt(*field);
  *field = string(value).ExtractStringStorage();
}

// ---- entry points ---------------------------------------------------------

extern "C" stringStorage* RuntimeLockString(stringStorage* s) {
  if (s) AddReference(s);
  return s;
}

extern "C" void RuntimeUnlockString(stringStorage* s) {
  if (s) stringStorage::RemoveReference(s);
}

extern "C" void RuntimeLockUnlockStrings(stringStorage* newS, stringStorage* oldS) {
  if (newS == oldS) return;
  RuntimeLockString(newS);
  RuntimeUnlockString(oldS);
}

extern "C" stringStorage* RuntimeAddString(stringStorage* a, stringStorage* b) {
  string sa(a), sb(b);
  string sum = sa + sb;
  return sum.ExtractStringStorage();
}
