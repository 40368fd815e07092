// Replace, ReplaceAll and their byte-exact forms.
#include <stdint.h>
#include <string.h>

#include <initializer_list>
#include <vector>

#include "builtins/text/SearchEncoding.h"
#include "builtins/text/StringFunctions.h"
#include "builtins/text/TextFind.h"
#include "support/strings/EncodingConversion.h"
#include "support/report/FailureReport.h"

namespace {

// The encoding the replacement works in: the source's own, except that an
// ASCII source takes one that also holds the other two texts (it is then
// converted into it).
uint32_t WorkingEncoding(const string& source, const string& oldText, const string& newText) {
  uint32_t encoding = source.Encoding();
  if (encoding != kEncodingASCII) return encoding;
  for (const string* other : {&newText, &oldText}) {
    if (other->IsEmpty() || other->ContainsOnlyASCII()) continue;
    uint32_t known = other->Encoding() == kEncodingUnknown ? GetSystemEncoding() : other->Encoding();
    encoding = CommonEncoding(encoding, known, true);
  }
  return encoding;
}

struct Hit {
  int32_t at;
  int32_t length;
};

// Whether the hits lie inside the text, in order, without overlapping.
bool HitsFit(const std::vector<Hit>& hits, int32_t length) {
  int64_t done = 0;
  for (const Hit& hit : hits) {
    if (hit.length < 0 || hit.at < done || (int64_t)hit.at + hit.length > length) return false;
    done = (int64_t)hit.at + hit.length;
  }
  return true;
}

// The text with every hit replaced by newText, built in one buffer of the
// size it needs; the source itself when there is no hit, or when the hits
// do not fit the text (a finder that broke its word: reported).
string Assemble(const string& source, const std::vector<Hit>& hits, const string& newText,
                uint32_t encoding) {
  const unsigned char* text = TextBytes(source);
  const int32_t length = source.Length();
  if (!HitsFit(hits, length)) {
    QNReportAssertion(__FILE__, __LINE__, "hits ordered and inside the text");
    return source;
  }
  int64_t total = length;
  for (const Hit& hit : hits) total += (int64_t)newText.Length() - hit.length;
  if (total < 1) return string();
  if (total > INT32_MAX - 16) return source;  // no record can hold it
  TextBuffer buffer((int32_t)total, encoding);
  char* out = buffer.Data();
  if (!out) return source;
  int32_t done = 0;
  for (const Hit& hit : hits) {
    memcpy(out, text + done, (size_t)(hit.at - done));
    out += hit.at - done;
    memcpy(out, newText.CString(), (size_t)newText.Length());
    out += newText.Length();
    done = hit.at + hit.length;
  }
  memcpy(out, text + done, (size_t)(length - done));
  return buffer.Finish();
}

// Replaces the first occurrence (all: every one, searching on after each
// replaced text) of oldText; the source comes back itself when nothing is
// found. Replace and ReplaceAll bring the texts to one encoding first.
string Replace(const string& sourceIn, const string& oldIn, const string& newIn, bool all,
               bool caseBlind, bool convert) {
  if (oldIn.IsEmpty() || sourceIn.IsEmpty()) return sourceIn;
  uint32_t encoding = convert ? WorkingEncoding(sourceIn, oldIn, newIn) : sourceIn.Encoding();
  string source = convert ? ConvertEncoding(sourceIn, encoding) : sourceIn;
  if (source.IsEmpty()) return sourceIn;
  encoding = source.Encoding();  // where it could not be converted, its own
  // The source cannot hold a text that has a character without a form in
  // its encoding.
  bool findable = true;
  string oldText = convert ? IntoEncoding(oldIn, encoding, &findable) : oldIn;
  if (!findable) return sourceIn;
  string newText = convert ? IntoEncoding(newIn, encoding) : newIn;
  const unsigned char* text = TextBytes(source);
  const int32_t length = source.Length();
  TextFinder finder(oldText, encoding, caseBlind);
  std::vector<Hit> hits;
  Hit hit;
  for (hit.at = finder.Find(text, length, 0, &hit.length); hit.at >= 0;
       hit.at = finder.Find(text, length, hit.at + hit.length, &hit.length)) {
    hits.push_back(hit);
    if (!all) break;
  }
  if (hits.empty()) return sourceIn;
  return Assemble(source, hits, newText, encoding);
}

}  // namespace

string ReplaceAllCore(const string& source, const string& oldText, const string& newText) {
  return Replace(source, oldText, newText, true, true, true);
}

extern "C" {

stringStorage* StringReplace(stringStorage* source, stringStorage* oldText,
                             stringStorage* newText) {
  return Hand(Replace(string(source), string(oldText), string(newText), false, true, true));
}

stringStorage* StringReplaceAll(stringStorage* source, stringStorage* oldText,
                                stringStorage* newText) {
  return Hand(ReplaceAllCore(string(source), string(oldText), string(newText)));
}

stringStorage* StringReplaceB(stringStorage* source, stringStorage* oldText,
                              stringStorage* newText) {
  return Hand(Replace(string(source), string(oldText), string(newText), false, false, true));
}

stringStorage* StringReplaceAllB(stringStorage* source, stringStorage* oldText,
                                 stringStorage* newText) {
  return Hand(Replace(string(source), string(oldText), string(newText), true, false, false));
}

}  // extern "C"
