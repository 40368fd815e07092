#include "database/store/Crc32c.h"

#include <string.h>

namespace qndb {

namespace {

// Eight tables, for eight bytes a step ("slicing by 8").
struct Tables {
  uint32_t t[8][256];
  Tables() {
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t c = i;
      for (int k = 0; k < 8; k++) c = c & 1 ? (c >> 1) ^ 0x82F63B78u : c >> 1;
      t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; i++)
      for (int s = 1; s < 8; s++) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  }
};

const Tables& Table() {
  static const Tables tables;
  return tables;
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
  for (; n >= 8; n -= 8, p += 8) {
    // Little-endian words, as the reflected CRC takes its bytes.
    uint32_t lo = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                  (uint32_t)p[3] << 24;
    uint32_t hi = (uint32_t)p[4] | (uint32_t)p[5] << 8 | (uint32_t)p[6] << 16 |
                  (uint32_t)p[7] << 24;
    lo ^= crc;
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
  }
  for (; n > 0; n--, p++) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace qndb
