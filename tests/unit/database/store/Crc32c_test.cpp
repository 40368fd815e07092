// The journal's checksum: the known values of the Castagnoli CRC, and the
// processor's instruction agreeing with the tables at every alignment and
// length, whole or continued piece by piece.
#include <gtest/gtest.h>

#include <string>

#include "database/store/Crc32c.h"

using qndb::Crc32c;
using qndb::Crc32cTables;

TEST(Crc32c, KnownValues) {
  const struct {
    std::string bytes;
    uint32_t crc;
  } cases[] = {
      {"", 0},
      {"123456789", 0xE3069283u},
      {std::string(32, '\0'), 0x8A9136AAu},
      {std::string(32, '\xFF'), 0x62A8AB43u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Crc32c(0, c.bytes.data(), c.bytes.size()), c.crc) << c.bytes.size();
    EXPECT_EQ(Crc32cTables(0, c.bytes.data(), c.bytes.size()), c.crc) << c.bytes.size();
  }
}

// The CRC by its definition, a bit at a time.
static uint32_t Crc32cBits(const char* p, size_t n) {
  uint32_t crc = ~0u;
  for (size_t i = 0; i < n; i++) {
    crc ^= (uint8_t)p[i];
    for (int k = 0; k < 8; k++) crc = crc & 1 ? (crc >> 1) ^ 0x82F63B78u : crc >> 1;
  }
  return ~crc;
}

// The tables' steps of sixteen, eight and one bytes against the definition,
// at every alignment and at lengths that end in each of them.
TEST(Crc32c, TheTablesAgreeWithTheDefinition) {
  std::string bytes(200, '\0');
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (char)(i * 151 + 7);
  for (size_t start = 0; start < 16; start++)
    for (size_t n = 0; start + n <= bytes.size(); n++)
      ASSERT_EQ(Crc32cTables(0, bytes.data() + start, n), Crc32cBits(bytes.data() + start, n))
          << start << " " << n;
}

TEST(Crc32c, EveryAlignmentLengthAndSplitAgrees) {
  std::string bytes(96, '\0');
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (char)(i * 37 + 11);
  for (size_t start = 0; start < 8; start++)
    for (size_t n = 0; start + n <= bytes.size(); n++) {
      const char* p = bytes.data() + start;
      uint32_t expected = Crc32cTables(0, p, n);
      ASSERT_EQ(Crc32c(0, p, n), expected) << start << " " << n;
      for (size_t split = 0; split <= n; split += 5)
        ASSERT_EQ(Crc32c(Crc32c(0, p, split), p + split, n - split), expected)
            << start << " " << n << " " << split;
    }
}
