// CountFields, NthField, Split and Join.
#include <string.h>

#include <vector>

#include "builtins/text/SearchEncoding.h"
#include "builtins/text/StringArrays.h"
#include "builtins/text/StringFunctions.h"
#include "builtins/text/TextFind.h"
#include "support/strings/EncodingConversion.h"
#include "support/report/FailureReport.h"

namespace {

// UTF-16 text is always searched unit by unit (the case-blind search), so
// that a delimiter is never found across two units.
bool SearchCaseBlind(const string& delimiter, uint32_t encoding) {
  return UnitOf(encoding) == TextUnit::kUTF16 || !TextIsCaseless(delimiter, encoding);
}

// The delimiter as the field functions look for it: in the text's encoding,
// byte-exactly for the B forms and for delimiters without case, else
// case-blind as InStr. A delimiter with a character that the text's
// encoding has no form for is never found.
class FieldScanner {
 public:
  FieldScanner(const string& source, const string& delimiter, bool bytes)
      : mSource(source),
        mEncoding(WorkingEncoding(source, delimiter)),
        mDelimiter(IntoEncoding(delimiter, mEncoding, &mFindable)),
        mFinder(mDelimiter, mEncoding, !bytes && SearchCaseBlind(mDelimiter, mEncoding)) {}

  // The next delimiter at or after from: its offset and length; -1 at the
  // end (and for a match of no bytes, after which a scan could not move on).
  int32_t Next(int32_t from, int32_t* length) const {
    if (mDelimiter.IsEmpty() || !mFindable) return -1;
    int32_t at = mFinder.Find(TextBytes(mSource), mSource.Length(), from, length);
    return *length > 0 ? at : -1;
  }

 private:
  const string& mSource;
  uint32_t mEncoding;
  bool mFindable = true;
  string mDelimiter;
  TextFinder mFinder;
};

// One element per character of an empty-delimiter Split: code points of
// UTF-8, 2-byte units of UTF-16, bytes otherwise (SplitB: always bytes, in
// the unset encoding).
void SplitCharacters(const string& source, bool bytes, SimpleVector<string>* out) {
  uint32_t encoding = bytes ? kEncodingUnknown : source.Encoding();
  TextUnit unit = bytes ? TextUnit::kByte : UnitOf(encoding);
  const unsigned char* text = TextBytes(source);
  for (int32_t at = 0; at < source.Length();) {
    int32_t next = AdvanceChars(source, at, 1, unit);
    out->Append(string(text + at, next - at, encoding));
    at = next;
  }
}

// The fields of source cut at each delimiter (neither of them empty), as
// byte offsets: field i runs from bounds[2i] to bounds[2i + 1]. Gathered
// first, so that the fields' strings are made once into storage of the
// right size.
void FieldBounds(const string& source, const string& delimiter, bool bytes,
                 std::vector<int32_t>* bounds) {
  FieldScanner scanner(source, delimiter, bytes);
  int32_t fieldStart = 0, length;
  for (int32_t at = scanner.Next(0, &length); at >= 0; at = scanner.Next(fieldStart, &length)) {
    bounds->push_back(fieldStart);
    bounds->push_back(at);
    fieldStart = at + length;
  }
  bounds->push_back(fieldStart);
  bounds->push_back(source.Length());
}

inline string Field(const string& source, const std::vector<int32_t>& bounds, size_t i) {
  return mid(source, bounds[2 * i], bounds[2 * i + 1] - bounds[2 * i]);
}

// Split and SplitB: the fields in a new String array, each made straight
// into its element.
RuntimeArray* SplitToArray(stringStorage* sourceRecord, stringStorage* delimiterRecord,
                           bool bytes) {
  string source(sourceRecord), delimiter(delimiterRecord);
  if (source.IsEmpty() || delimiter.IsEmpty()) {
    SimpleVector<string> fields;
    StringSplitToVector(source, delimiter, bytes, &fields);
    return NewStringArray(fields);
  }
  std::vector<int32_t> bounds;
  FieldBounds(source, delimiter, bytes, &bounds);
  size_t count = bounds.size() / 2;
  RuntimeArray* array = NewEmptyStringArray((int32_t)count);
  if (!array) return nullptr;
  stringStorage** slots = StringArraySlots(array);
  for (size_t i = 0; i < count; i++) slots[i] = Field(source, bounds, i).ExtractStringStorage();
  return array;
}

}  // namespace

int32_t CountFieldsCore(const string& source, const string& delimiter, bool bytes) {
  if (source.IsEmpty()) return 0;
  if (delimiter.IsEmpty()) return 1;
  FieldScanner scanner(source, delimiter, bytes);
  int32_t count = 1, length;
  for (int32_t at = scanner.Next(0, &length); at >= 0; at = scanner.Next(at + length, &length))
    count++;
  return count;
}

string NthFieldCore(const string& source, const string& delimiter, int32_t n, bool bytes) {
  if (source.IsEmpty() || delimiter.IsEmpty() || n < 1) return string();
  FieldScanner scanner(source, delimiter, bytes);
  int32_t fieldStart = 0, length = 0;
  for (int32_t i = 1; i < n; i++) {
    int32_t at = scanner.Next(fieldStart, &length);
    if (at < 0) return string();
    fieldStart = at + length;
  }
  int32_t end = scanner.Next(fieldStart, &length);
  if (end < 0) end = source.Length();
  return mid(source, fieldStart, end - fieldStart);
}

void StringSplitToVector(const string& source, const string& delimiter, bool bytes,
                         SimpleVector<string>* out) {
  if (source.IsEmpty()) return;
  if (delimiter.IsEmpty()) {
    SplitCharacters(source, bytes, out);
    return;
  }
  std::vector<int32_t> bounds;
  FieldBounds(source, delimiter, bytes, &bounds);
  uint32_t count = (uint32_t)(bounds.size() / 2);
  if (out->Capacity() - out->Count() < count) out->SetCapacity(out->Count() + count);
  for (uint32_t i = 0; i < count; i++) out->Append(Field(source, bounds, i));
}

string StringJoinCore(const SimpleVector<string>& elements, const string& delimiter) {
  uint32_t count = elements.Count();
  if (count == 0) return string();
  if (count == 1) return elements[0];
  // One encoding that holds every element and the delimiter.
  uint32_t encoding = elements[0].IsEmpty() ? delimiter.Encoding() : elements[0].Encoding();
  for (uint32_t i = 1; i < count; i++)
    if (!elements[i].IsEmpty()) encoding = CommonEncoding(encoding, elements[i].Encoding(), true);
  if (!delimiter.ContainsOnlyASCII())
    encoding = CommonEncoding(encoding, delimiter.Encoding(), true);
  string separator = ConvertEncoding(delimiter, encoding);
  SimpleVector<string> parts(count);
  int64_t total = (int64_t)separator.Length() * (count - 1);
  for (uint32_t i = 0; i < count; i++) {
    parts.Append(ConvertEncoding(elements[i], encoding));
    total += parts[i].Length();
  }
  if (total > INT32_MAX - 16) return string();  // no record can hold it
  TextBuffer buffer((int32_t)total, encoding);
  char* out = buffer.Data();
  if (!out) return string();
  char* ptr = out;
  for (uint32_t i = 0; i < count; i++) {
    if (i > 0) {
      memcpy(ptr, separator.CString(), (size_t)separator.Length());
      ptr += separator.Length();
    }
    memcpy(ptr, parts[i].CString(), (size_t)parts[i].Length());
    ptr += parts[i].Length();
  }
  if (ptr - out != total) QNReportAssertion(__FILE__, __LINE__, "ptr - out.CString() == totalLen");
  return buffer.Finish();
}

extern "C" {

int32_t StringCountFields(stringStorage* source, stringStorage* delimiter) {
  return CountFieldsCore(string(source), string(delimiter), false);
}

int32_t StringCountFieldsB(stringStorage* source, stringStorage* delimiter) {
  return CountFieldsCore(string(source), string(delimiter), true);
}

stringStorage* StringNthField(stringStorage* source, stringStorage* delimiter, int32_t n) {
  return Hand(NthFieldCore(string(source), string(delimiter), n, false));
}

stringStorage* StringNthFieldB(stringStorage* source, stringStorage* delimiter, int32_t n) {
  return Hand(NthFieldCore(string(source), string(delimiter), n, true));
}

RuntimeArray* StringSplit(stringStorage* source, stringStorage* delimiter) {
  return SplitToArray(source, delimiter, false);
}

RuntimeArray* StringSplitB(stringStorage* source, stringStorage* delimiter) {
  return SplitToArray(source, delimiter, true);
}

stringStorage* StringJoin(RuntimeArray* array, stringStorage* delimiter) {
  SimpleVector<string> elements;
  ReadStringArray(array, &elements);
  return Hand(StringJoinCore(elements, string(delimiter)));
}

}  // extern "C"
