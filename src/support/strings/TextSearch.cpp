// Boyer-Moore text search.
#include "support/strings/TextSearch.h"

namespace {

int32_t gSkip[256];  // one entry per byte value

void BuildSkipTable(const unsigned char* pattern, int32_t patternLength) {
  for (int32_t& e : gSkip) e = patternLength;
  for (int32_t k = 0; k < patternLength; ++k) gSkip[pattern[k]] = patternLength - 1 - k;
}

}  // namespace

int32_t TextFindBoyerMoore(const void* patternBytes, int32_t patternLength,
                           const void* textBytes, int32_t textLength) {
  if (patternLength <= 0) return 0;
  if (textLength < 0) textLength = 0;
  const unsigned char* pattern = (const unsigned char*)patternBytes;
  const unsigned char* text = (const unsigned char*)textBytes;
  BuildSkipTable(pattern, patternLength);
  int32_t i = patternLength - 1;
  int32_t j = patternLength - 1;
  // A text shorter than the pattern holds no occurrence (and its bytes must
  // not be read past its end).
  if (i >= textLength) return textLength;
  while (j >= 0) {
    if (text[i] == pattern[j]) {
      --i;
      --j;
    } else {
      int32_t shift = gSkip[text[i]];
      if (patternLength - j > shift) shift = patternLength - j;
      i += shift;
      if (i >= textLength) return textLength;
      j = patternLength - 1;
    }
  }
  return i + 1;
}
