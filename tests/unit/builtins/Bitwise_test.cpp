/*
 * Checks the bitwise functions by a table of calls with known results, then the exception for
 * unsupported widths, and last the method list of the module's definition.
 */
#include <gtest/gtest.h>

#include "ValueClassTestSupport.h"
#include "builtins/math/Bitwise.h"

namespace {

// Only the low numBits bits move and the rest stay: for &h1FF, 4, 8 the low byte FF becomes F0 and
// bit &h100 is kept, giving &h1F0. Right shifts fill with zeros, so -1 becomes &h7FFFFFFF.
// Shifting by 32 or by -1 gives 0.
TEST(Bitwise, ShiftsKeepTheBitsAboveNumBits) {
  struct Case {
    const char* what;
    int32_t got;
    uint32_t expected;
  } cases[] = {
      {"ShiftLeft(&h80000001, 1)", RuntimeBitwiseShiftLeft((int32_t)0x80000001, 1, 32), 2},
      {"ShiftLeft(&hFF, 4, 8)", RuntimeBitwiseShiftLeft(0xFF, 4, 8), 0xF0},
      {"ShiftLeft(&h1FF, 4, 8)", RuntimeBitwiseShiftLeft(0x1FF, 4, 8), 0x1F0},
      {"ShiftRight(-1, 1)", RuntimeBitwiseShiftRight(-1, 1, 32), 0x7FFFFFFF},
      {"ShiftRight(&hFF0F, 4, 8)", RuntimeBitwiseShiftRight(0xFF0F, 4, 8), 0xFF00},
      {"ShiftLeft(1, 31)", RuntimeBitwiseShiftLeft(1, 31, 32), 0x80000000},
      {"ShiftLeft(1, 32)", RuntimeBitwiseShiftLeft(1, 32, 32), 0},
      {"ShiftLeft(1, -1)", RuntimeBitwiseShiftLeft(1, -1, 32), 0},
      {"ShiftLeft(1, 1, 0)", RuntimeBitwiseShiftLeft(1, 1, 0), 0},
      {"ShiftLeft(&h5, 0, 1)", RuntimeBitwiseShiftLeft(5, 0, 1), 5},
      {"OnesComplement(0)", RuntimeOnesCompliment(0), 0xFFFFFFFF},
      {"BitAnd", RuntimeBitwiseAnd(0xF0F, 0xFF0, nullptr), 0xF00},
      {"BitOr", RuntimeBitwiseOr(0xF00, 0x00F, nullptr), 0xF0F},
      {"BitXor", RuntimeBitwiseXor(0xFF, 0x0F, nullptr), 0xF0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, (uint32_t)c.got) << c.what;
}

TEST(Bitwise, MoreThan32BitsIsNotSupported) {
  for (int32_t bits : {33, 64}) {
    // Starting from -1 makes the final check meaningful: the 0 must come from the call, which
    // returns normally after raising.
    int32_t result = -1;
    std::vector<RaisedException> raised =
        ExceptionsRaisedBy([&] { result = RuntimeBitwiseShiftLeft(1, 1, bits); });
    ASSERT_EQ(1u, raised.size());
    EXPECT_EQ("UnsupportedFormatException", raised[0].className);
    EXPECT_EQ("Specifying " + std::to_string(bits) + " as the number of bits is not supported",
              raised[0].message);
    EXPECT_EQ(0, result);
  }
  // The right shift has the same limit, and 33 is the first width beyond it.
  EXPECT_EQ(1u, ExceptionsRaisedBy([] { RuntimeBitwiseShiftRight(1, 1, 33); }).size());
}

TEST(Bitwise, TheModuleListsItsMethods) {
  ObjectDefinition* d = BitwiseClassDefinition();
  EXPECT_EQ(0, d->className.CompareWithCase("Bitwise"));
  EXPECT_EQ(0, d->objectSize);
  int count = 0;
  for (ObjectMethod* m = d->methods; m; m = m->Next()) ++count;
  EXPECT_EQ(6, count);
}

}  // namespace
