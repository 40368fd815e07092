// Which routine of the image holds a code address.
#include <gtest/gtest.h>

#include "LinkerTestSupport.h"
#include "runtime/image/ImageLinker.h"

using namespace linkertest;

namespace {

// Builds a row count, then a code offset and a name offset per row, then the names. Name offsets
// count from the start of the names: for Alpha and Beta they are 0 and 6, and the names begin at 4
// + 2 * 8 = 20.
Bytes SymbolsBlock(const std::vector<std::pair<uint32_t, std::string>>& rows) {
  Bytes block;
  Put32(&block, (uint32_t)rows.size());
  std::string names;
  for (const auto& row : rows) {
    Put32(&block, row.first);
    Put32(&block, (uint32_t)names.size());
    names += row.second + '\0';
  }
  block.insert(block.end(), names.begin(), names.end());
  return block;
}

class ImageSymbolsTest : public ::testing::Test {
 protected:
  ImageSymbolsTest() : code(64, 0x90), symbols(SymbolsBlock({{0x10, "Alpha"}, {0x30, "Beta"}})) {
    Use(symbols);
  }
  // The image space is global and points into this fixture's vectors, so it is cleared before they
  // go.
  ~ImageSymbolsTest() override { SetImageSpace(ImageSpace()); }
  // Only pointers are handed over, so the block must outlive the lookups; callers pass named
  // vectors, not temporaries.
  void Use(const Bytes& block) {
    ImageSpace space;
    space.code = code.data();
    space.codeSize = (uint32_t)code.size();
    space.symbols = block.empty() ? nullptr : block.data();
    space.symbolsSize = (uint32_t)block.size();
    SetImageSpace(space);
  }
  Bytes code, symbols;
};

TEST_F(ImageSymbolsTest, TheLastRoutineStartingStrictlyBelowTheAddressWins) {
  struct Case {
    uint32_t at;
    const char* name;
    uint32_t offset;
  };
  // A routine's first byte belongs to the routine before it; before the
  // first routine there is no name and the offset is the code size.
  const Case cases[] = {{0x11, "Alpha", 1}, {0x30, "Alpha", 0x20}, {0x31, "Beta", 1},
                        {63, "Beta", 63 - 0x30}, {0x10, "", 64}, {0, "", 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    std::string name = "unset";
    uint32_t offset = 12345;
    ASSERT_TRUE(FindImageSymbol(code.data() + c.at, &name, &offset));
    EXPECT_EQ(c.name, name);
    EXPECT_EQ(c.offset, offset);
  }
  // Both results are optional.
  EXPECT_TRUE(FindImageSymbol(code.data() + 0x20, nullptr, nullptr));
}

TEST_F(ImageSymbolsTest, AddressesOutsideTheCodeOrWithoutSymbolsFindNothing) {
  std::string name = "unset";
  uint32_t offset = 12345;
  EXPECT_FALSE(FindImageSymbol(code.data() + 64, &name, &offset));  // just past the end
  EXPECT_FALSE(FindImageSymbol(code.data() - 1, &name, &offset));
  Bytes none;
  Use(none);
  EXPECT_FALSE(FindImageSymbol(code.data() + 0x20, &name, &offset));
  Bytes empty = SymbolsBlock({});
  Use(empty);
  EXPECT_FALSE(FindImageSymbol(code.data() + 0x20, &name, &offset));
  // A failed lookup leaves both results as they were.
  EXPECT_EQ("unset", name);
  EXPECT_EQ(12345u, offset);
}

TEST(ImageSymbolsCheck, TheCountAndEveryNameMustLieInsideTheBlock) {
  std::string problem;
  Bytes good = SymbolsBlock({{0, "A"}, {4, "B"}});
  EXPECT_TRUE(CheckImageSymbols(good.data(), (uint32_t)good.size(), &problem));
  // The good block has 4 + 2 * 8 + 4 = 24 bytes, while three rows alone would need 28.
  Bytes tooMany = good;
  Store32(tooMany.data(), 3);
  EXPECT_FALSE(CheckImageSymbols(tooMany.data(), (uint32_t)tooMany.size(), &problem));
  Bytes huge = good;
  Store32(huge.data(), 0x20000000);  // 4 + 8k wraps in 32 bits
  EXPECT_FALSE(CheckImageSymbols(huge.data(), (uint32_t)huge.size(), &problem));
  // Cuts off the zero that ends the last name.
  Bytes unterminated(good.begin(), good.end() - 1);
  EXPECT_FALSE(CheckImageSymbols(unterminated.data(), (uint32_t)unterminated.size(), &problem));
  Bytes farName = good;
  // Sets the second row's name offset. Added to the names' start at 20 in 32 bits, it would wrap
  // to 4 and seem to lie inside the block.
  Store32(farName.data() + 4 + 8 + 4, 0xFFFFFFF0);
  EXPECT_FALSE(CheckImageSymbols(farName.data(), (uint32_t)farName.size(), &problem));
}

}  // namespace
