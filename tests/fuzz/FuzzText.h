// Texts for the harnesses of the text built-ins: nil, records without text
// (length 0, a negative length, no buffer) and texts in eight encodings,
// either made of characters that are valid there or of raw bytes; and the
// checks that every string record a built-in hands out must pass.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "support/strings/String.h"

namespace fuzz {

// ASCII, UTF-8, UTF-16, unset, ISO Latin-1, Mac Roman, Shift-JIS (CP932)
// and EBCDIC (CP037).
extern const uint32_t kTextEncodings[8];

// Holds the strings made for one input until it has run.
class TextArguments {
 public:
  // A string argument: nil, a record without text, or a text (kept here).
  stringStorage* Read(Reader& r);
  // The same as a string value (a record without text is nil).
  string Value(stringStorage* record) const { return string(record); }

 private:
  std::vector<string> mKept;
};

// Writes what TextArguments::Read reads: mostly texts of characters that
// suit a search (letters of both cases, delimiters, white space, letters
// beyond ASCII whose case maps are special), some nil or without text.
void WriteTextArgument(Random& r, Writer& w);
// A UTF-8 text of n characters from that mix.
std::string MakeUTF8Text(Random& r, int n);

// Checks a record handed out by a built-in (one reference for the caller):
// null, or a text of at least one byte with its length byte, terminating
// zero(s), a buffer that holds them, and a live count.
void CheckResultRecord(const stringStorage* s, const char* what);

// The bytes of a string.
inline std::string Bytes(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

// Takes over a result record (after checking it).
string TakeResult(stringStorage* s, const char* what);

}  // namespace fuzz
