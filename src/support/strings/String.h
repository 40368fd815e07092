// Strings: the shared, reference-counted text record
// `stringStorage` and the value class `string` that holds one pointer to it.
// All positions and lengths are in bytes.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "support/strings/StringRecord.h"
#include "support/strings/TextEncoding.h"

namespace string_detail {
// The static empty texts: the Pascal string {0}, and the C string "" (byte 1
// of the same area).
extern unsigned char gEmptyPString[8];
// Whether a record holds a text. One of length 0 (or a damaged one with a
// negative length or no buffer), as plug-ins, damaged images or code outside
// the runtime may hand over, is the empty string: a string never holds it,
// so every operation sees the null record for it.
inline bool HoldsText(const stringStorage* s) { return s && s->mLength > 0 && s->mBuffer; }
}  // namespace string_detail

// The small members a string's user calls for every text (its end, adopting
// a record, the C view) are inline: a call costs more than their work.
class string {
 public:
  // The empty string (the null record).
  constexpr string() : mStorage(nullptr) {}
  // A copy of a C string literal of the runtime, tagged kEncodingASCII. Null
  // or "" gives the empty string.
  string(const char* literal);
  // A copy of n bytes tagged with the given encoding (kEncodingUnknown by
  // default). Null bytes or n < 1 give the empty string.
  string(const void* bytes, int32_t n, uint32_t encoding = kEncodingUnknown);
  // Shares a record: adds one reference (the caller keeps its own). Null,
  // and a record without text (length 0), are the empty string.
  explicit string(stringStorage* record);
  string(const string& other);
  string(string&& other) noexcept : mStorage(other.mStorage) { other.mStorage = nullptr; }
  ~string() { stringStorage::RemoveReference(mStorage); }

  // Takes over one reference that the caller owned (no reference added); a
  // record without text gives its reference back and is the empty string.
  static string Adopt(stringStorage* record) {
    string s;
    if (string_detail::HoldsText(record))
      s.mStorage = record;
    else
      stringStorage::RemoveReference(record);
    return s;
  }

  // Drops the current record and gives the string a new private record of n
  // bytes whose text is not filled (tag kEncodingUnknown). n < 1, a length
  // that no record can describe (callers work sizes out in 64 bits) or no
  // memory: the string stays empty.
  void AllocateBuffer(int64_t n);
  // AllocateBuffer(n), then copies n bytes (when bytes is not null) and the
  // terminating zero. Tag kEncodingUnknown.
  void ConstructFromBuffer(const void* bytes, int64_t n);
  // A private copy of the record's text, tagged kEncodingUnknown.
  void ConstructFromBuffer(const stringStorage* record);
  // A UTF-16 text of n units from n wide characters (low 16 bits of each).
  void ConstructFromWString(const wchar_t* w, int32_t n);
  // The same from n 16-bit units.
  void ConstructFromWString(const uint16_t* w, int32_t n);

  // Adds a reference and returns the record (null for the empty string); the
  // string keeps its own reference. Hands a text to compiled code.
  stringStorage* ExtractStringStorage() const;
  // The record without adding a reference (null for the empty string).
  stringStorage* Storage() const { return mStorage; }

  int32_t Length() const { return mStorage ? mStorage->mLength : 0; }
  bool IsEmpty() const { return mStorage == nullptr; }
  // The record's tag; kEncodingASCII for the empty string.
  uint32_t Encoding() const { return mStorage ? mStorage->mEncoding : kEncodingASCII; }
  // Sets the tag (a shared record is first made private). No effect on the
  // empty string.
  void SetEncoding(uint32_t encoding);

  // True for the empty string; false for the UTF-16 family (0x100-0x1FF);
  // otherwise whether every byte is below 0x80.
  bool ContainsOnlyASCII() const;

  // Views.
  unsigned char* PString() const;
  operator unsigned char*() const { return PString(); }
  char* CString() const {
    return string_detail::HoldsText(mStorage) ? (char*)mStorage->mBuffer + 1
                                              : (char*)string_detail::gEmptyPString + 1;
  }
  operator char*() const { return CString(); }
  // Byte 1 of the buffer whatever the encoding (16-bit units for UTF-16).
  operator wchar_t*() const;
  // The UTF-16 view; any other encoding is reported and gives "" (a single
  // 16-bit zero).
  uint16_t* WString() const;

  string GetUTF8String() const;
  string GetUTF16String() const;

  // A writable pointer to text byte pos; makes a shared record private
  // first. Out of range: reported, and a pointer to a static scratch byte.
  char* MutableChar(int32_t pos);

  string& operator=(const string& other);
  string& operator=(string&& other) noexcept;
  string& operator+=(const char* s);
  string& operator+=(const string& other);

  // Comparison without case (Mac Roman upper-case table): -1, 0 or 1.
  int32_t Compare(const string& other) const;
  // Comparison with case: -1, 0 or 1.
  int32_t CompareWithCase(const string& other) const;
  // ustrcmp of the C view and s; no encoding handling.
  int32_t CompareWithCase(const char* s) const;

 private:
  stringStorage* mStorage;
};

// A string compared with a C string through the implicit pointer views would
// compare addresses: use Compare or CompareWithCase.
bool operator==(const string&, const char*) = delete;
bool operator==(const char*, const string&) = delete;
bool operator!=(const string&, const char*) = delete;
bool operator!=(const char*, const string&) = delete;

string left(const string& s, int32_t n);
string mid(const string& s, int32_t start);
string mid(const string& s, int32_t start, int32_t count);
string right(const string& s, int32_t n);
string operator+(const string& a, const string& b);
string operator+(const string& s, char c);
string ltrim(const string& s);
string rtrim(const string& s);
string trim(const string& s);
// A one-character string of the code point in the given encoding.
string UnicodeChar(uint32_t code, uint32_t encoding);
// Stores value in a string field of a record, one more reference (an empty
// string stored as nil), and releases what the field held.
void StoreStringField(stringStorage** field, stringStorage* value);

// Entry points of the runtime's entry-point table.
extern "C" {
// Null: nothing. Else one more reference. Returns s.
stringStorage* RuntimeLockString(stringStorage* s);
// RemoveReference when not null.
void RuntimeUnlockString(stringStorage* s);
// String assignment: equal pointers do nothing; else locks newS, then
// unlocks oldS.
void RuntimeLockUnlockStrings(stringStorage* newS, stringStorage* oldS);
// A new reference (owned by the caller) to a + b; a and b are borrowed.
stringStorage* RuntimeAddString(stringStorage* a, stringStorage* b);
}
