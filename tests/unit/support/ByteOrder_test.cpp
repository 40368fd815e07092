/*
 * Checks byte reversal and big-endian storage against exact byte patterns, not merely that two
 * calls undo each other. Integers and doubles are swapped by value and buffers in place, while the
 * store and load helpers are compared with bytes written out by hand. The expected bytes assume a
 * little-endian host, where 1.0 ends in 0x3F in memory and so begins with it after a swap.
 */
#include "support/records/ByteOrder.h"

#include <gtest/gtest.h>
#include <string.h>

namespace {

TEST(ByteOrder, SwapBytesInPlace) {
  unsigned char b[] = {1, 2, 3, 4, 5};
  swapBytes(b, 5);
  const unsigned char e[] = {5, 4, 3, 2, 1};
  EXPECT_EQ(0, memcmp(e, b, 5));
  swapBytes(b, 2);
  EXPECT_EQ(4, b[0]);
  EXPECT_EQ(5, b[1]);
  // Lengths 0 and 1 leave nothing to exchange, so the 4 put in front by the swap above must stay.
  swapBytes(b, 0);
  swapBytes(b, 1);
  EXPECT_EQ(4, b[0]);
}

TEST(ByteOrder, Swaps) {
  EXPECT_EQ(0x78563412u, uhtonl(0x12345678u));
  EXPECT_EQ(0x78563412u, SwapEndianLong(0x12345678u));
  EXPECT_EQ(0x3412, uhtons(0x1234));
  EXPECT_EQ(0x3412, SwapEndianShort(0x1234));
  // Sign-extended.
  EXPECT_EQ(-32768, (int32_t)uhtons(0x0080));
  EXPECT_EQ(-2, (int32_t)SwapEndianShort(0xFEFF));

  double d = 1.0;  // 0x3FF0000000000000
  double s = SwapEndianDouble(d);
  unsigned char b[8];
  memcpy(b, &s, 8);
  EXPECT_EQ(0x3F, b[0]);
  EXPECT_EQ(0xF0, b[1]);
  EXPECT_EQ(1.0, SwapEndianDouble(s));
  EXPECT_EQ(1.0, uhtond(uhtond(1.0)));
}

TEST(ByteOrder, BigEndianStoresAndLoads) {
  unsigned char b[4];
  nstoreshort(b, (int16_t)0x1234);
  EXPECT_EQ(0x12, b[0]);
  EXPECT_EQ(0x34, b[1]);
  EXPECT_EQ(0x1234, nloadshort(b));
  // As 16 bits -2 is 0xFFFE, and the load must extend the sign again rather than give 65534.
  nstoreshort(b, -2);
  EXPECT_EQ(0xFF, b[0]);
  EXPECT_EQ(0xFE, b[1]);
  EXPECT_EQ(-2, (int32_t)nloadshort(b));

  nstorelong(b, 0x01020304);
  const unsigned char e[] = {1, 2, 3, 4};
  EXPECT_EQ(0, memcmp(e, b, 4));
  EXPECT_EQ(0x01020304, nloadlong(b));
  nstorelong(b, -1);
  EXPECT_EQ(-1, nloadlong(b));

  int16_t s = 0;
  int32_t l = 0;
  const unsigned char src[] = {0x80, 0x01, 0x02, 0x03};
  nloadshort(&s, src);
  nloadlong(&l, src);
  EXPECT_EQ(-32767, s);
  EXPECT_EQ((int32_t)0x80010203, l);
}

TEST(ByteOrder, StoreBytesReversed) {
  const unsigned char src[] = {1, 2, 3};
  // The fourth 9 lies outside the three bytes stored and must survive.
  unsigned char d[4] = {9, 9, 9, 9};
  nstorebytes(d, src, 3);
  const unsigned char e[] = {3, 2, 1, 9};
  EXPECT_EQ(0, memcmp(e, d, 4));
}

TEST(ByteOrder, Doubles8) {
  unsigned char b[8];
  hstoredouble8(b, 2.5);
  double d;
  memcpy(&d, b, 8);
  EXPECT_EQ(2.5, d);  // stored unchanged
  unsigned char r[8];
  for (int i = 0; i < 8; ++i) r[i] = b[7 - i];
  EXPECT_EQ(2.5, hloaddouble8(r));  // loaded reversed
}

}  // namespace
