/*
 * Implements the Blowfish rounds, the key expansion and the in-place transformation of byte
 * buffers. BlowfishSetKey must have filled the tables before anything is enciphered or deciphered
 * with them. The pair and byte functions are thin wrappers over the same two inline round
 * functions, which only read the tables.
 */
#include <string.h>

#include "builtins/data/Blowfish.h"

namespace {

// Splits x into four bytes, highest first, each indexing its own S-box. The additions wrap modulo
// 2^32, as the cipher requires.
inline uint32_t F(const BlowfishTables* t, uint32_t x) {
  return ((t->S[0][x >> 24] + t->S[1][(x >> 16) & 0xFF]) ^ t->S[2][(x >> 8) & 0xFF]) +
         t->S[3][x & 0xFF];
}

// Two rounds per step, so the halves trade places without a swap.
#define QN_BF_ROUNDS(first, next)      \
  l ^= t->P[first];                    \
  r ^= F(t, l);                        \
  r ^= t->P[next];                     \
  l ^= F(t, r);

inline void Encipher(const BlowfishTables* t, uint32_t& left, uint32_t& right) {
  uint32_t l = left, r = right;
  QN_BF_ROUNDS(0, 1)
  QN_BF_ROUNDS(2, 3)
  QN_BF_ROUNDS(4, 5)
  QN_BF_ROUNDS(6, 7)
  QN_BF_ROUNDS(8, 9)
  QN_BF_ROUNDS(10, 11)
  QN_BF_ROUNDS(12, 13)
  QN_BF_ROUNDS(14, 15)
  left = r ^ t->P[17];
  right = l ^ t->P[16];
}

// The same rounds with the P entries taken backwards. Encipher ends with left = r ^ P[17], so
// starting here with P[17] cancels that step first, and the rest unwinds in turn.
inline void Decipher(const BlowfishTables* t, uint32_t& left, uint32_t& right) {
  uint32_t l = left, r = right;
  QN_BF_ROUNDS(17, 16)
  QN_BF_ROUNDS(15, 14)
  QN_BF_ROUNDS(13, 12)
  QN_BF_ROUNDS(11, 10)
  QN_BF_ROUNDS(9, 8)
  QN_BF_ROUNDS(7, 6)
  QN_BF_ROUNDS(5, 4)
  QN_BF_ROUNDS(3, 2)
  left = r ^ t->P[0];
  right = l ^ t->P[1];
}
#undef QN_BF_ROUNDS

// memcpy allows any alignment. On a little-endian machine the bytes 01 02 03 04 give 0x04030201,
// or 0x01020304 after the swap for bigEndian.
inline uint32_t Load(const uint8_t* p, bool bigEndian) {
  uint32_t v;
  memcpy(&v, p, 4);
  return bigEndian ? __builtin_bswap32(v) : v;
}

inline void Store(uint8_t* p, uint32_t v, bool bigEndian) {
  if (bigEndian) v = __builtin_bswap32(v);
  memcpy(p, &v, 4);
}

template <bool kEncipher>
void TransformBytes(const BlowfishTables* t, uint8_t* bytes, int32_t count, bool bigEndian) {
  // Only whole groups are touched: with a count of 20, the last 4 bytes stay as they were.
  for (int32_t k = 0; k + 8 <= count; k += 8) {
    uint32_t l = Load(bytes + k, bigEndian), r = Load(bytes + k + 4, bigEndian);
    if (kEncipher)
      Encipher(t, l, r);
    else
      Decipher(t, l, r);
    Store(bytes + k, l, bigEndian);
    Store(bytes + k + 4, r, bigEndian);
  }
}

}  // namespace

void BlowfishSetKey(BlowfishTables* t, const uint8_t* key, int32_t length) {
  memcpy(t->S, kBlowfishInitialS, sizeof t->S);
  int32_t at = 0;
  for (int i = 0; i < kBlowfishRounds + 2; i++) {
    uint32_t word = 0;
    for (int k = 0; k < 4; k++) {
      // The key position carries on from one word to the next and wraps at the end: a key of bytes
      // A B C gives the words ABCA, BCAB and so on.
      word = (word << 8) | key[at];
      if (++at >= length) at = 0;
    }
    t->P[i] = kBlowfishInitialP[i] ^ word;
  }
  // One running pair, starting at zero, is enciphered again and again, and each result overwrites
  // table entries that the next call already uses. The order, P first and then the S-boxes, is
  // thus part of the result. It takes 9 + 512 calls.
  uint32_t l = 0, r = 0;
  for (int i = 0; i < kBlowfishRounds + 2; i += 2) {
    Encipher(t, l, r);
    t->P[i] = l;
    t->P[i + 1] = r;
  }
  for (int s = 0; s < 4; s++)
    for (int i = 0; i < 256; i += 2) {
      Encipher(t, l, r);
      t->S[s][i] = l;
      t->S[s][i + 1] = r;
    }
}

void BlowfishEncipherPair(const BlowfishTables* t, uint32_t* left, uint32_t* right) {
  Encipher(t, *left, *right);
}

void BlowfishDecipherPair(const BlowfishTables* t, uint32_t* left, uint32_t* right) {
  Decipher(t, *left, *right);
}

void BlowfishEncipherBytes(const BlowfishTables* t, uint8_t* bytes, int32_t count, bool bigEndian) {
  TransformBytes<true>(t, bytes, count, bigEndian);
}

void BlowfishDecipherBytes(const BlowfishTables* t, uint8_t* bytes, int32_t count, bool bigEndian) {
  TransformBytes<false>(t, bytes, count, bigEndian);
}
