// UTF-8 and UTF-16 converted into each other directly, and ISO Latin-1 to
// UTF-8. Each direction runs twice over the text: once to count the output
// exactly, once to write it; runs of ASCII go sixteen bytes at a time where
// the processor has SSE2, else four bytes (or two units) at a time, in both
// passes.
#include "support/strings/UtfConversion.h"

#include <cpuid.h>
#include <emmintrin.h>
#include <string.h>

#include "support/strings/String.h"
#include "support/strings/TextEncoding.h"

namespace {

constexpr uint32_t kQuestionMark = '?';

inline uint32_t LoadWord(const unsigned char* p) {
  uint32_t w;
  memcpy(&w, p, sizeof w);
  return w;
}

inline uint32_t UnitAt(const unsigned char* p) { return (uint32_t)p[0] | ((uint32_t)p[1] << 8); }

inline bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The whole, valid character at p (at least one byte before end): its
// length, 1 to 4, with the code point in *code; 0 when the byte at p does
// not start one (an ASCII byte is length 1).
inline int32_t DecodeUTF8(const unsigned char* p, const unsigned char* end, uint32_t* code) {
  unsigned char c = p[0];
  if (c < 0x80) {
    *code = c;
    return 1;
  }
  size_t left = (size_t)(end - p);
  if (c >= 0xC2 && c <= 0xDF) {
    if (left < 2 || !IsContinuation(p[1])) return 0;
    *code = ((uint32_t)(c & 0x1F) << 6) | (p[1] & 0x3F);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3 || !IsContinuation(p[1]) || !IsContinuation(p[2])) return 0;
    // No overlong forms (E0 80-9F) and no surrogates (ED A0-BF).
    if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0)) return 0;
    *code = ((uint32_t)(c & 0x0F) << 12) | ((uint32_t)(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || !IsContinuation(p[1]) || !IsContinuation(p[2]) || !IsContinuation(p[3]))
      return 0;
    // No overlong forms (F0 80-8F) and nothing above U+10FFFF (F4 90-BF).
    if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90)) return 0;
    *code = ((uint32_t)(c & 0x07) << 18) | ((uint32_t)(p[1] & 0x3F) << 12) |
            ((uint32_t)(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    return 4;
  }
  return 0;  // a continuation byte, C0, C1 or F5-FF
}

// The character at unit p of a UTF-16 text (at least two bytes before end):
// the bytes it takes (2 or 4) with the code point in *code, or 2 with
// *code '?' for a lone surrogate.
inline int32_t DecodeUTF16(const unsigned char* p, const unsigned char* end, uint32_t* code) {
  uint32_t u = UnitAt(p);
  if (u < 0xD800 || u > 0xDFFF) {
    *code = u;
    return 2;
  }
  if (u <= 0xDBFF && end - p >= 4) {
    uint32_t low = UnitAt(p + 2);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      *code = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
      return 4;
    }
  }
  *code = kQuestionMark;
  return 2;
}

inline int32_t UTF8Length(uint32_t code) {
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

inline unsigned char* PutUTF8(unsigned char* o, uint32_t code) {
  if (code < 0x80) {
    *o++ = (unsigned char)code;
  } else if (code < 0x800) {
    *o++ = (unsigned char)(0xC0 | (code >> 6));
    *o++ = (unsigned char)(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *o++ = (unsigned char)(0xE0 | (code >> 12));
    *o++ = (unsigned char)(0x80 | ((code >> 6) & 0x3F));
    *o++ = (unsigned char)(0x80 | (code & 0x3F));
  } else {
    *o++ = (unsigned char)(0xF0 | (code >> 18));
    *o++ = (unsigned char)(0x80 | ((code >> 12) & 0x3F));
    *o++ = (unsigned char)(0x80 | ((code >> 6) & 0x3F));
    *o++ = (unsigned char)(0x80 | (code & 0x3F));
  }
  return o;
}

inline unsigned char* PutUnit(unsigned char* o, uint32_t unit) {
  o[0] = (unsigned char)unit;
  o[1] = (unsigned char)(unit >> 8);
  return o + 2;
}

// The SSE2 helpers align the stack themselves: the caller's may be 4 bytes
// off 16-byte alignment (compiled code calls in so), and SSE2 spills need
// it aligned.
#define QN_SSE2 __attribute__((target("sse2"), force_align_arg_pointer))

// One cpuid on first use: the compiler's own feature check would bring a
// start-up constructor that probes every feature of the processor.
bool HasSSE2() {
  static const bool has = [] {
    unsigned eax, ebx, ecx, edx;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx & bit_SSE2) != 0;
  }();
  return has;
}

// The length of the run of ASCII at p, in whole blocks of sixteen bytes.
QN_SSE2 size_t AsciiBlocks(const unsigned char* p, size_t left) {
  size_t n = 0;
  while (left - n >= 16 && _mm_movemask_epi8(_mm_loadu_si128((const __m128i*)(p + n))) == 0)
    n += 16;
  return n;
}

// Widens the n bytes of ASCII at p (a multiple of sixteen) to units at o.
QN_SSE2 void WidenAscii(const unsigned char* p, size_t n,
                                                unsigned char* o) {
  const __m128i zero = _mm_setzero_si128();
  for (size_t i = 0; i < n; i += 16) {
    __m128i v = _mm_loadu_si128((const __m128i*)(p + i));
    _mm_storeu_si128((__m128i*)(o + 2 * i), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128((__m128i*)(o + 2 * i + 16), _mm_unpackhi_epi8(v, zero));
  }
}

// The bytes of the run of units below 0x80 at p, in whole blocks of eight
// units.
QN_SSE2 size_t AsciiUnitBlocks(const unsigned char* p, size_t left) {
  const __m128i high = _mm_set1_epi16((short)0xFF80);
  size_t n = 0;
  while (left - n >= 16) {
    __m128i v = _mm_loadu_si128((const __m128i*)(p + n));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128())) != 0xFFFF)
      break;
    n += 16;
  }
  return n;
}

// Narrows the units below 0x80 in the n bytes at p (a multiple of sixteen)
// to bytes at o.
QN_SSE2 void NarrowAscii(const unsigned char* p, size_t n,
                                                 unsigned char* o) {
  for (size_t i = 0; i < n; i += 16) {
    __m128i v = _mm_loadu_si128((const __m128i*)(p + i));
    _mm_storel_epi64((__m128i*)(o + i / 2), _mm_packus_epi16(v, v));
  }
}

// The bytes at or above 0x80 among the n bytes at p (n a multiple of
// sixteen): each compares below zero as a signed byte, giving -1 in its
// lane, which is subtracted from a per-lane count; the lanes are summed
// before any of them can overflow.
QN_SSE2 size_t CountHighBytes(const unsigned char* p, size_t n) {
  const __m128i zero = _mm_setzero_si128();
  size_t total = 0;
  for (size_t i = 0; i < n;) {
    size_t stop = n - i > 255 * 16 ? i + 255 * 16 : n;
    __m128i lanes = zero;
    for (; i < stop; i += 16) {
      __m128i v = _mm_loadu_si128((const __m128i*)(p + i));
      lanes = _mm_sub_epi8(lanes, _mm_cmplt_epi8(v, zero));
    }
    __m128i sums = _mm_sad_epu8(lanes, zero);
    total += (size_t)_mm_cvtsi128_si32(sums) + (size_t)_mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
  }
  return total;
}

// Latin-1 at *p to UTF-8 at o, sixteen bytes at a time while sixteen are
// left: a block of ASCII is copied whole; otherwise the block is stored
// whole too, but only its ASCII bytes before the first one above 0x7F
// count, and that byte becomes two. (The output has room: from any point
// on it is at least as long as the input left.) Returns the new o.
QN_SSE2 unsigned char* Latin1BlocksToUTF8(const unsigned char** p, const unsigned char* end,
                                          unsigned char* o) {
  const unsigned char* in = *p;
  while (end - in >= 16) {
    __m128i v = _mm_loadu_si128((const __m128i*)in);
    _mm_storeu_si128((__m128i*)o, v);
    unsigned high = (unsigned)_mm_movemask_epi8(v);
    if (high == 0) {
      in += 16;
      o += 16;
      continue;
    }
    unsigned ascii = (unsigned)__builtin_ctz(high);
    in += ascii;
    o += ascii;
    unsigned char c = *in++;
    o[0] = (unsigned char)(0xC0 | (c >> 6));
    o[1] = (unsigned char)(0x80 | (c & 0x3F));
    o += 2;
  }
  *p = in;
  return o;
}

// Units of UTF-16 that the UTF-8 text converts to.
int32_t CountUTF16Units(const unsigned char* p, const unsigned char* end) {
  int32_t units = 0;
  const bool blocks = HasSSE2();
  while (p < end) {
    if (blocks && end - p >= 16) {
      size_t run = AsciiBlocks(p, (size_t)(end - p));
      units += (int32_t)run;
      p += run;
      if (end - p < 4) continue;
    }
    if (end - p >= 4 && (LoadWord(p) & 0x80808080u) == 0) {
      units += 4;
      p += 4;
      continue;
    }
    uint32_t code;
    int32_t n = DecodeUTF8(p, end, &code);
    units += n == 4 ? 2 : 1;
    p += n ? n : 1;
  }
  return units;
}

// Bytes of UTF-8 that the UTF-16 text converts to (up to one and a half
// times its length: counted in 64 bits).
int64_t CountUTF8Bytes(const unsigned char* p, const unsigned char* end) {
  int64_t bytes = 0;
  const bool blocks = HasSSE2();
  while (end - p >= 2) {
    if (blocks && end - p >= 16) {
      size_t run = AsciiUnitBlocks(p, (size_t)(end - p));
      bytes += (int64_t)(run / 2);
      p += run;
      if (end - p < 4) continue;
    }
    if (end - p >= 4 && (LoadWord(p) & 0xFF80FF80u) == 0) {
      bytes += 2;
      p += 4;
      continue;
    }
    uint32_t code;
    p += DecodeUTF16(p, end, &code);
    bytes += UTF8Length(code);
  }
  return bytes + (p < end ? 1 : 0);  // a last odd byte: one "?"
}

}  // namespace

stringStorage* ConvertUTF8ToUTF16(const unsigned char* p, int32_t length) {
  if (!p || length <= 0) return nullptr;
  const unsigned char* end = p + length;
  int32_t units = CountUTF16Units(p, end);
  // As a text built from wide characters: two zero bytes end it.
  string out;
  out.AllocateBuffer(2 * (int64_t)units + 1);
  stringStorage* record = out.Storage();
  if (!record) return nullptr;
  unsigned char* o = record->mBuffer + 1;
  const bool blocks = HasSSE2();
  while (p < end) {
    if (blocks && end - p >= 16) {
      size_t run = AsciiBlocks(p, (size_t)(end - p));
      WidenAscii(p, run, o);
      p += run;
      o += 2 * run;
      if (end - p < 4) continue;
    }
    uint32_t w;
    if (end - p >= 4 && ((w = LoadWord(p)) & 0x80808080u) == 0) {
      uint32_t lowPair = (w & 0xFFu) | ((w & 0xFF00u) << 8);
      uint32_t highPair = ((w >> 16) & 0xFFu) | ((w & 0xFF000000u) >> 8);
      memcpy(o, &lowPair, 4);
      memcpy(o + 4, &highPair, 4);
      o += 8;
      p += 4;
      continue;
    }
    uint32_t code;
    int32_t n = DecodeUTF8(p, end, &code);
    if (n == 0) {
      o = PutUnit(o, kQuestionMark);
      ++p;
    } else if (code < 0x10000) {
      o = PutUnit(o, code);
      p += n;
    } else {
      o = PutUnit(o, 0xD800 + ((code - 0x10000) >> 10));
      o = PutUnit(o, 0xDC00 + ((code - 0x10000) & 0x3FF));
      p += n;
    }
  }
  record->mLength = 2 * units;
  record->mBuffer[0] = (unsigned char)(record->mLength < 256 ? record->mLength : 255);
  record->mBuffer[2 * units + 1] = 0;
  record->mBuffer[2 * units + 2] = 0;
  record->mEncoding = kEncodingUTF16;
  return out.ExtractStringStorage();
}

stringStorage* ConvertUTF16ToUTF8(const unsigned char* p, int32_t length) {
  if (!p || length <= 0) return nullptr;
  const unsigned char* end = p + length;
  int64_t bytes = CountUTF8Bytes(p, end);
  string out;
  out.AllocateBuffer(bytes);
  stringStorage* record = out.Storage();
  if (!record) return nullptr;
  unsigned char* o = record->mBuffer + 1;
  const bool blocks = HasSSE2();
  while (end - p >= 2) {
    if (blocks && end - p >= 16) {
      size_t run = AsciiUnitBlocks(p, (size_t)(end - p));
      NarrowAscii(p, run, o);
      p += run;
      o += run / 2;
      if (end - p < 4) continue;
    }
    uint32_t w;
    if (end - p >= 4 && ((w = LoadWord(p)) & 0xFF80FF80u) == 0) {
      o[0] = (unsigned char)w;
      o[1] = (unsigned char)(w >> 16);
      o += 2;
      p += 4;
      continue;
    }
    uint32_t code;
    p += DecodeUTF16(p, end, &code);
    o = PutUTF8(o, code);
  }
  if (p < end) *o++ = (unsigned char)kQuestionMark;
  record->mEncoding = kEncodingUTF8;
  return out.ExtractStringStorage();
}

stringStorage* ConvertLatin1ToUTF8(const unsigned char* p, int32_t length) {
  if (!p || length <= 0) return nullptr;
  const unsigned char* end = p + length;
  const bool blocks = HasSSE2();
  // Every byte from 0x80 up becomes two.
  size_t whole = blocks ? (size_t)length & ~(size_t)15 : 0;
  size_t high = whole ? CountHighBytes(p, whole) : 0;
  for (const unsigned char* q = p + whole; q < end; ++q) high += *q >> 7;
  if (high > (size_t)(INT32_MAX - length)) return nullptr;
  int32_t bytes = length + (int32_t)high;
  string out;
  out.AllocateBuffer(bytes);
  stringStorage* record = out.Storage();
  if (!record) return nullptr;
  unsigned char* o = record->mBuffer + 1;
  if (blocks) o = Latin1BlocksToUTF8(&p, end, o);
  while (p < end) {
    uint32_t w;
    if (end - p >= 4 && ((w = LoadWord(p)) & 0x80808080u) == 0) {
      memcpy(o, &w, 4);
      o += 4;
      p += 4;
      continue;
    }
    o = PutUTF8(o, *p++);
  }
  record->mEncoding = kEncodingUTF8;
  return out.ExtractStringStorage();
}
