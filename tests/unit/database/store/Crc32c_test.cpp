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
