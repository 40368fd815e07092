// C-string and byte routines.
#include "support/memory/CString.h"

#include <stdlib.h>
#include <cpuid.h>
#include <emmintrin.h>
#include <string.h>

#include "support/records/ByteOrder.h"
#include "support/report/FailureReport.h"
#include "support/memory/Memory.h"

const unsigned char gUpperCaseTable[256] = {
    // 0x00-0x3F: identity
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    // 0x40-0x5F: identity
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    // 0x60-0x7F: a-z -> A-Z
    0x60, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
    // 0x80-0x8F
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0xE7, 0xCB, 0xE5, 0x80, 0xCC, 0x81, 0x82, 0x83, 0xE9,
    // 0x90-0x9F
    0xE6, 0xE8, 0xEA, 0xED, 0xEB, 0xEC, 0x84, 0xEE, 0xF1, 0xEF, 0x85, 0xCD, 0xF2, 0xF4, 0xF3, 0x86,
    // 0xA0-0xBF
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xAE, 0xAF,
    // 0xC0-0xDF
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCE,
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD9, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    // 0xE0-0xFF
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0x49, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

int32_t ustrlen(const char* s) {
  if (!s) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Universal/utility", 490, "str",
                         nullptr);
    return 0;
  }
  return (int32_t)strlen(s);
}

void ustrcpy(char* d, const char* s) {
  while ((*d++ = *s++) != 0) {
  }
}

void ustrcat(char** d, const char* s) {
  char* p = *d;
  while (*p) ++p;
  ustrcpy(p, s);
}

char* OSstrdup(const char* s) {
  int32_t n = ustrlen(s);
  char* p = (char*)OSalloc(n + 1, kMemFullQuit);
  if (!p) return nullptr;
  if (n > 0) memcpy(p, s, (size_t)n);
  p[n] = 0;
  return p;
}

void pstrcpy(unsigned char* d, const unsigned char* s) { memmove(d, s, (size_t)s[0] + 1); }

namespace {

// Four bytes at p, whatever their alignment.
inline uint32_t LoadWord(const unsigned char* p) {
  uint32_t w;
  memcpy(&w, p, sizeof w);
  return w;
}

// The four bytes of w, all below 0x80, with a-z folded to A-Z: the table's
// answer for ASCII bytes. A byte below 0x80 plus 0x1F reaches 0x80 exactly
// when it is 'a' or above, plus 0x05 exactly when it is above 'z'; no byte
// carries into the next.
inline uint32_t FoldAsciiWord(uint32_t w) {
  uint32_t lower = (w + 0x1F1F1F1Fu) & ~(w + 0x05050505u) & 0x80808080u;
  return w - (lower >> 2);
}

int32_t CompareFoldedWords(const unsigned char* a, const unsigned char* b, int32_t n) {
  int32_t i = 0;
  while (i < n) {
    // Four bytes at a time: equal when the bytes from 0x80 up stand at the
    // same places with the same values in both words (the table maps each
    // to one value) and the ASCII bytes fold alike. Any other word, and the
    // last few bytes, go through the table byte by byte.
    if (i + 4 <= n) {
      uint32_t wa = LoadWord(a + i), wb = LoadWord(b + i);
      uint32_t high = (((wa | wb) & 0x80808080u) >> 7) * 0xFFu;
      if (wa == wb || (((wa ^ wb) & high) == 0 &&
                       FoldAsciiWord(wa & ~high) == FoldAsciiWord(wb & ~high))) {
        i += 4;
        continue;
      }
    }
    for (int32_t end = i + 4 < n ? i + 4 : n; i < end; ++i) {
      unsigned char ca = utoupper(a[i]), cb = utoupper(b[i]);
      if (ca != cb) return ca < cb ? -1 : 1;
    }
  }
  return 0;
}

// The same sixteen bytes at a time where the processor has SSE2: a block
// whose bytes are equal once a-z are folded (bytes from 0x80 up are left as
// they are, so they must be equal as they stand) is equal by the table too;
// any other block is left to the table.
__attribute__((target("sse2"))) inline __m128i FoldAsciiBlock(__m128i v) {
  // Bytes from 0x80 up are negative here, so never taken for a-z.
  __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('a' - 1)),
                                _mm_cmplt_epi8(v, _mm_set1_epi8('z' + 1)));
  return _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
}

// The caller's stack may be 4 bytes off 16-byte alignment (compiled code
// calls in so), and SSE2 spills need it aligned: the function aligns it.
__attribute__((target("sse2"), force_align_arg_pointer)) int32_t CompareFoldedBlocks(
    const unsigned char* a, const unsigned char* b, int32_t n) {
  int32_t i = 0;
  for (; i + 16 <= n; i += 16) {
    __m128i va = FoldAsciiBlock(_mm_loadu_si128((const __m128i*)(a + i)));
    __m128i vb = FoldAsciiBlock(_mm_loadu_si128((const __m128i*)(b + i)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(va, vb)) == 0xFFFF) continue;
    if (int32_t r = CompareFoldedWords(a + i, b + i, 16)) return r;
  }
  return CompareFoldedWords(a + i, b + i, n - i);
}

// One cpuid on first use: the compiler's own feature check would bring a
// start-up constructor that probes every feature of the processor.
bool HasSSE2() {
  static const bool has = [] {
    unsigned eax, ebx, ecx, edx;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx & bit_SSE2) != 0;
  }();
  return has;
}

int32_t CompareFolded(const unsigned char* a, const unsigned char* b, int32_t n) {
  return n >= 16 && HasSSE2() ? CompareFoldedBlocks(a, b, n) : CompareFoldedWords(a, b, n);
}

}  // namespace

static int32_t compareBytes(const unsigned char* a, int32_t alen, const unsigned char* b,
                            int32_t blen, bool fold) {
  int32_t n = alen < blen ? alen : blen;
  int32_t r = 0;
  if (n > 0) r = fold ? CompareFolded(a, b, n) : memcmp(a, b, (size_t)n);
  if (r != 0) return r < 0 ? -1 : 1;
  if (alen == blen) return 0;
  return alen < blen ? -1 : 1;
}

static int32_t compareCStrings(const char* a, const char* b, bool fold) {
  if (!a) return b ? -1 : 0;
  if (!b) return 1;
  const unsigned char* pa = (const unsigned char*)a;
  const unsigned char* pb = (const unsigned char*)b;
  for (;; ++pa, ++pb) {
    unsigned char ca = fold ? utoupper(*pa) : *pa;
    unsigned char cb = fold ? utoupper(*pb) : *pb;
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

int32_t ustrcmpi(const char* a, const char* b) { return compareCStrings(a, b, true); }
int32_t ustrcmp(const char* a, const char* b) { return compareCStrings(a, b, false); }

// A null text counts as empty, whatever length came with it.
int32_t ustrcmpi(const char* a, int32_t alen, const char* b, int32_t blen) {
  if (!a || alen < 0) alen = 0;
  if (!b || blen < 0) blen = 0;
  return compareBytes((const unsigned char*)a, alen, (const unsigned char*)b, blen, true);
}

int32_t ustrcmp(const char* a, int32_t alen, const char* b, int32_t blen) {
  if (!a || alen < 0) alen = 0;
  if (!b || blen < 0) blen = 0;
  return compareBytes((const unsigned char*)a, alen, (const unsigned char*)b, blen, false);
}

void umemzero(void* p, int32_t n) {
  if (n > 0) memset(p, 0, (size_t)n);
}

void umemset(void* p, int32_t c, int32_t n) {
  if (n > 0) memset(p, c, (size_t)n);
}

void umemcpy(void* d, const void* s, int32_t n) {
  if (n >= 1) memmove(d, s, (size_t)n);
}

void umemmove(void* d, const void* s, int32_t n) {
  if (n < 1) return;
  void* tmp = OSalloclen(n, kMemFullQuit);
  if (!tmp) return;
  memcpy(tmp, s, (size_t)n);
  memcpy(d, tmp, (size_t)n);
  OSfreelen(tmp, n);
}

// The original scan counted matched pattern bytes and, on a mismatch, reset
// the count without trying the mismatching byte (or any byte after the
// partial match's start) as a new start: "aab" was not found in "aaab". This
// is a plain fault of a routine whose purpose is the first occurrence, so the
// search here tries every start (a result the old scan found is still found:
// any match it reported is a real occurrence, never an earlier one).
int32_t umemcmp(const void* text, const void* pattern, int32_t patternLength,
                int32_t textLength) {
  if (patternLength <= 0) return 0;
  if (!text || !pattern || textLength < patternLength) return -1;
  const unsigned char* t = (const unsigned char*)text;
  const unsigned char* p = (const unsigned char*)pattern;
  for (int32_t start = 0; start + patternLength <= textLength; ++start) {
    if (t[start] == p[0] && memcmp(t + start, p, (size_t)patternLength) == 0) return start;
  }
  return -1;
}

int32_t uatol(const char* s) {
  // The text ends at its zero byte, which is neither a blank nor a digit.
  return s ? uatol(s, (int32_t)strlen(s)) : 0;
}

int32_t uatol(const char* s, int32_t length) {
  if (!s || length <= 0) return 0;
  const unsigned char* p = (const unsigned char*)s;
  const unsigned char* end = p + length;
  while (p < end && *p == 0x20) ++p;
  if (p >= end) return 0;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }
  uint32_t v = 0;  // wraps silently: no overflow check
  while (p < end && *p >= '0' && *p <= '9') v = v * 10 + (uint32_t)(*p++ - '0');
  return (int32_t)(negative ? 0u - v : v);
}

double uatod(const char* s) { return s ? strtod(s, nullptr) : 0.0; }

int32_t ReadShortAsBits(const unsigned char* p) { return (int32_t)p[0] + 256 * (int32_t)p[1]; }

int32_t ReadLongAsBits(const unsigned char* p) {
  return nloadlong(p);
}

void ANSICharToWideChar(const char* s, char* d) {
  do {
    *d++ = *s;
    *d++ = 0;
  } while (*s++ != 0);
}

int32_t uwstrlen(const void* s) {
  const uint32_t* u = (const uint32_t*)s;
  int32_t i = 0;
  while (u[i] != 0) i += 2;
  return i;
}
