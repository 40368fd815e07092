#include "database/store/Crc32c.h"

#include <string.h>

namespace qndb {

namespace {

// Sixteen tables, for sixteen bytes a step ("slicing by 16"): without the
// processor's instruction (an emulated or old processor) the checksum of a
// commit's journal is most of its work, and a wider step spends fewer
// instructions a byte on the loop and the CRC's own carry.
struct Tables {
  uint32_t t[16][256];
  Tables() {
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t c = i;
      for (int k = 0; k < 8; k++) c = c & 1 ? (c >> 1) ^ 0x82F63B78u : c >> 1;
      t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; i++)
      for (int s = 1; s < 16; s++) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  }
};

// A little-endian word, as the reflected CRC takes its bytes (one load
// where the processor is little-endian).
inline uint32_t Word(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// On the heap, so that a lookup is one register plus the index: a static
// table of a position-independent program is reached through two.
const Tables& Table() {
  static const Tables* tables = new Tables;  // lives until exit
  return *tables;
}

#if defined(__i386__) || defined(__x86_64__)
// The processor's own CRC-32C instruction (SSE 4.2), four bytes a step:
// a large commit checksums every original image it journals.
__attribute__((target("sse4.2"))) uint32_t Crc32cInstruction(uint32_t crc, const void* bytes,
                                                              size_t n) {
  const uint8_t* p = (const uint8_t*)bytes;
  crc = ~crc;
  for (; n > 0 && ((uintptr_t)p & 3); n--, p++) crc = __builtin_ia32_crc32qi(crc, *p);
  for (; n >= 16; n -= 16, p += 16) {
    uint32_t w[4];
    memcpy(w, p, sizeof w);
    crc = __builtin_ia32_crc32si(crc, w[0]);
    crc = __builtin_ia32_crc32si(crc, w[1]);
    crc = __builtin_ia32_crc32si(crc, w[2]);
    crc = __builtin_ia32_crc32si(crc, w[3]);
  }
  for (; n >= 4; n -= 4, p += 4) {
    uint32_t w;
    memcpy(&w, p, sizeof w);
    crc = __builtin_ia32_crc32si(crc, w);
  }
  for (; n > 0; n--, p++) crc = __builtin_ia32_crc32qi(crc, *p);
  return ~crc;
}

bool HasInstruction() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse4.2") != 0;
  }();
  return has;
}
#endif

}  // namespace

uint32_t Crc32c(uint32_t crc, const void* bytes, size_t n) {
#if defined(__i386__) || defined(__x86_64__)
  if (HasInstruction()) return Crc32cInstruction(crc, bytes, n);
#endif
  return Crc32cTables(crc, bytes, n);
}

uint32_t Crc32cTables(uint32_t crc, const void* bytes, size_t n) {
  const uint32_t(*t)[256] = Table().t;
  const uint8_t* p = (const uint8_t*)bytes;
  crc = ~crc;
  for (; n >= 16; n -= 16, p += 16) {
    uint32_t a = Word(p) ^ crc, b = Word(p + 4), c = Word(p + 8), d = Word(p + 12);
    crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
          t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
          t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
          t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
  }
  for (; n >= 8; n -= 8, p += 8) {
    uint32_t lo = Word(p) ^ crc, hi = Word(p + 4);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
  }
  for (; n > 0; n--, p++) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace qndb
