// The searches behind InStr, Replace and the field functions: case-blind
// in the text's unit (code points of UTF-8, 2-byte units of UTF-16, bytes
// folded through the C library's upper-case map otherwise) or byte-exact.
// A finder is made once for a pattern and may then search many times.
#pragma once
#include <stdint.h>

#include <vector>

#include "builtins/text/StringText.h"

class TextFinder {
 public:
  // How the pattern is looked for.
  enum class Mode {
    kExact,       // byte for byte
    kFoldedByte,  // bytes folded through a 256-byte upper-case map
    kUTF8,        // code points compared upper-cased
    kUTF16,       // 2-byte units compared upper-cased
  };

  // pattern must already be in the text's encoding (given as encoding). A
  // case-blind pattern of UTF-16 text that is not made of whole 2-byte
  // units is never found.
  TextFinder(const string& pattern, uint32_t encoding, bool caseBlind);

  // The first match at or after byte offset from: its byte offset, and its
  // length in the text (which may differ from the pattern's in UTF-8); -1
  // when there is none. An empty pattern matches at from.
  int32_t Find(const unsigned char* text, int32_t length, int32_t from,
               int32_t* matchLength) const;

 private:
  int32_t FindExact(const unsigned char* text, int32_t length, int32_t from) const;
  int32_t FindFolded(const unsigned char* text, int32_t length, int32_t from) const;
  int32_t FindUTF8(const unsigned char* text, int32_t length, int32_t from,
                   int32_t* matchLength) const;
  int32_t FindUTF16(const unsigned char* text, int32_t length, int32_t from) const;

  string mPattern;
  Mode mMode;
  bool mNeverFound = false;
  const unsigned char* mFold = nullptr;  // kFoldedByte: the map
  std::vector<unsigned char> mFoldedPattern;
  int32_t mSkip[256];                 // kFoldedByte: Horspool shifts by text byte
  std::vector<uint32_t> mUpperUnits;  // kUTF8, kUTF16: the pattern upper-cased
};

// Whether no character of the text has case (then a case-blind search is a
// byte-exact one).
bool TextIsCaseless(const string& s, uint32_t encoding);
