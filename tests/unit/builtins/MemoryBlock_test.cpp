/*
 * Drives the memory block runtime functions directly and checks three results: the bytes a block
 * holds afterwards, the value returned, and the name of the exception class raised, where an empty
 * name stands for none. The larger tests are tables of small callables, each run on a fresh
 * TestBlock so that no case sees what another wrote. Blocks returned by the runtime are handed to
 * TestBlock::Adopt. Two fields steer much of the behaviour: littleEndian, which a test sets before
 * the access it is to affect, and owned, which separates a block with its own storage from one
 * wrapped around a foreign address.
 */
#include <gtest/gtest.h>

#include <limits.h>
#include <string.h>

#include <functional>

#include "FailureCapture.h"
#include "ValueClassTestSupport.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/String.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// A write through one accessor, the bytes it must leave in a zeroed block of
// 8 bytes, in each byte order.
struct LayoutCase {
  const char* what;
  // Called once for each byte order on a new block, so it must not depend on anything a former
  // call left behind.
  std::function<void(RuntimeObject*)> write;
  // Trailing zeros can be left out: the loop pads both lists to 8 bytes, so {4, 3, 2, 1} stands
  // for those four bytes and four zeros.
  Bytes littleEndian;
  Bytes bigEndian;
};

// Numbers are turned round with the byte order, while single bytes, booleans and narrow text look
// the same in both lists.
TEST(MemoryBlock, TypedWritesLayTheirBytesOutInTheBlocksByteOrder) {
  // In 16-bit colours each component gives its top five bits: 0x08F810 has 1, 31 and 2, and 1 *
  // 1024 + 31 * 32 + 2 is 0x07E2. The top bit stays clear, so white is 0x7FFF. A boolean given as
  // -1 is stored as 1.
  const LayoutCase cases[] = {
      {"Long &h01020304", [](RuntimeObject* b) { memorySetLong(b, 0, 0x01020304); },
       {4, 3, 2, 1}, {1, 2, 3, 4}},
      {"Short &h0102 at 2", [](RuntimeObject* b) { memorySetShort(b, 2, 0x0102); },
       {0, 0, 2, 1}, {0, 0, 1, 2}},
      {"UShort writes the low 16 bits", [](RuntimeObject* b) { memorySetShort(b, 0, 0x1ABCD); },
       {0xCD, 0xAB}, {0xAB, 0xCD}},
      {"Byte keeps the low 8 bits", [](RuntimeObject* b) { memorySetByte(b, 1, 0x1FF); },
       {0, 0xFF}, {0, 0xFF}},
      {"SingleValue 1.0", [](RuntimeObject* b) { memorySetSingle(b, 0, 1.0); },
       {0, 0, 0x80, 0x3F}, {0x3F, 0x80, 0, 0}},
      {"DoubleValue -2.0", [](RuntimeObject* b) { memorySetDouble(b, 0, -2.0); },
       {0, 0, 0, 0, 0, 0, 0, 0xC0}, {0xC0, 0, 0, 0, 0, 0, 0, 0}},
      {"BooleanValue True", [](RuntimeObject* b) { memorySetBoolean(b, 3, -1); },
       {0, 0, 0, 1}, {0, 0, 0, 1}},
      {"ColorValue 32 bits", [](RuntimeObject* b) { memorySetColor(b, 0, 32, 0x123456); },
       {0x56, 0x34, 0x12, 0}, {0, 0x12, 0x34, 0x56}},
      {"ColorValue 24 bits", [](RuntimeObject* b) { memorySetColor(b, 1, 24, 0x123456); },
       {0, 0x56, 0x34, 0x12}, {0, 0x12, 0x34, 0x56}},
      {"ColorValue 16 bits", [](RuntimeObject* b) { memorySetColor(b, 0, 16, 0xFFFFFF); },
       {0xFF, 0x7F}, {0x7F, 0xFF}},
      {"ColorValue 16 bits, one component each",
       [](RuntimeObject* b) { memorySetColor(b, 0, 16, 0x08F810); }, {0xE2, 0x07}, {0x07, 0xE2}},
      {"ColorValue of 8 bits writes nothing", [](RuntimeObject* b) { memorySetColor(b, 0, 8, -1); },
       {}, {}},
      {"PString", [](RuntimeObject* b) { memorySetPString(b, 1, string("ab").Storage()); },
       {0, 2, 'a', 'b'}, {0, 2, 'a', 'b'}},
      {"CString with its zero", [](RuntimeObject* b) {
         // The fill makes the written terminator visible, since a zero in a zeroed block would
         // prove nothing, and shows that the bytes after it are left alone.
         memset(reinterpret_cast<MemoryBlockObject*>(b)->data, 0xEE, 8);
         memorySetCString(b, 0, string("ab").Storage());
       }, {'a', 'b', 0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, {'a', 'b', 0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      {"StringValue pads a short text with zeros", [](RuntimeObject* b) {
         // With this fill the zeros at 2 and 3 can only come from the padding, and bytes 6 and 7
         // show that the cut text does not run on past its length.
         memset(reinterpret_cast<MemoryBlockObject*>(b)->data, 0xEE, 8);
         memorySetString(b, 0, 4, string("ab").Storage());
         // Three characters into a length of two: "z" is dropped and no terminator is added.
         memorySetString(b, 4, 2, string("xyz").Storage());
       }, {'a', 'b', 0, 0, 'x', 'y', 0xEE, 0xEE}, {'a', 'b', 0, 0, 'x', 'y', 0xEE, 0xEE}},
      {"WString: 32-bit units and a zero unit",
       [](RuntimeObject* b) { memorySetWString(b, 0, string("A").Storage()); },
       {'A', 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 'A', 0, 0, 0, 0}},
  };
  for (const LayoutCase& c : cases) {
    for (bool little : {true, false}) {
      TestBlock block(8);
      // Must come before the write, because the accessor arranges its bytes by the flag as it
      // stands at that moment.
      block->littleEndian = little;
      EXPECT_EQ("", RaisedClass([&] { c.write(block.object()); })) << c.what;
      Bytes expected = little ? c.littleEndian : c.bigEndian;
      expected.resize(8, 0);
      EXPECT_EQ(expected, block.bytes()) << c.what << (little ? " little-endian" : " big-endian");
    }
  }
}

// Reads of a fixed 8-byte block in both orders.
TEST(MemoryBlock, TypedReadsFollowTheByteOrder) {
  TestBlock block(Bytes{0x01, 0x02, 0x83, 0x84, 0x3F, 0x80, 0x00, 0x00});
  // The cast is needed because the top byte is 0x84, which makes the signed result negative.
  EXPECT_EQ(0x84830201, (uint32_t)memoryGetLong(block.object(), 0));
  // Bytes 0x83 0x84 read little-endian are 0x8483. Short extends the sign bit into the upper half,
  // while UShort on the next line leaves that half zero.
  EXPECT_EQ((int32_t)0xFFFF8483, memoryGetShort(block.object(), 2));
  EXPECT_EQ(0x8483, memoryGetUShort(block.object(), 2));
  EXPECT_EQ(0x83, memoryGetByte(block.object(), 2));
  EXPECT_EQ(0x830201u, memoryGetColor(block.object(), 0, 24));
  // Only the flag changes and the stored bytes stay, so the reads below show the same memory taken
  // in the other order.
  block->littleEndian = false;
  EXPECT_EQ(0x01028384u, (uint32_t)memoryGetLong(block.object(), 0));
  EXPECT_EQ(0x0102, memoryGetShort(block.object(), 0));
  EXPECT_EQ((int32_t)0xFFFF8384, memoryGetShort(block.object(), 2));
  EXPECT_EQ(1.0, memoryGetSingle(block.object(), 4));
  EXPECT_EQ(0x010283u, memoryGetColor(block.object(), 0, 24));
  // The four bytes make 0x01028384, and the top byte is dropped because a colour has just three
  // components.
  EXPECT_EQ(0x028384u, memoryGetColor(block.object(), 0, 32));
  EXPECT_EQ(1, memoryGetBoolean(block.object(), 0));
  EXPECT_EQ(0, memoryGetBoolean(block.object(), 6));
}

// The round trip loses the low three bits of each component, which come back as zeros and are not
// scaled up, so white returns as 0xF8F8F8.
TEST(MemoryBlock, SixteenBitColourKeepsTheTopFiveBitsOfEachComponent) {
  TestBlock block(2);
  memorySetColor(block.object(), 0, 16, 0xFFFFFF);
  EXPECT_EQ(0xF8F8F8u, memoryGetColor(block.object(), 0, 16));
  memorySetColor(block.object(), 0, 16, 0x12AB07);
  // 0x12 becomes 0x10, 0xAB becomes 0xA8, and 0x07 has none of its top five bits set and becomes
  // 0.
  EXPECT_EQ(0x10A800u, memoryGetColor(block.object(), 0, 16));
  // A width of 8 bits reads as 0 and raises nothing, matching the write of that width, which
  // stores nothing.
  EXPECT_EQ(0u, memoryGetColor(block.object(), 0, 8));
}

// Accesses of a 4-byte block that must raise, and those that must not; a
// raising write leaves every byte alone.
struct BoundsCase {
  const char* what;
  std::function<void(RuntimeObject*)> access;
  // Selects the expected class name: OutOfBoundsException when true, the empty name when false.
  bool raises;
};

// An offset such as INT_MAX - 1 plus the 4 bytes of a Long does not fit in 32 signed bits. A check
// that formed this sum could wrap to a negative end and let the access through.
TEST(MemoryBlock, BoundsAreCheckedWithoutOverflow) {
  // Several cases miss by one byte: "abcd" needs five bytes as a PString for its length byte, and
  // five as a CString for its zero. Offset 4 is already outside, even for a CString that could
  // have been empty there.
  const BoundsCase cases[] = {
      {"Long(0)", [](RuntimeObject* b) { memoryGetLong(b, 0); }, false},
      {"Long(1)", [](RuntimeObject* b) { memoryGetLong(b, 1); }, true},
      {"Byte(3)", [](RuntimeObject* b) { memoryGetByte(b, 3); }, false},
      {"Byte(4)", [](RuntimeObject* b) { memoryGetByte(b, 4); }, true},
      {"Byte(-1)", [](RuntimeObject* b) { memoryGetByte(b, -1); }, true},
      {"Short(3)", [](RuntimeObject* b) { memoryGetShort(b, 3); }, true},
      {"DoubleValue(0)", [](RuntimeObject* b) { memoryGetDouble(b, 0); }, true},
      {"Long near 2^31", [](RuntimeObject* b) { memoryGetLong(b, INT_MAX - 1); }, true},
      {"Long(INT_MIN)", [](RuntimeObject* b) { memoryGetLong(b, INT_MIN); }, true},
      {"set Long near 2^31", [](RuntimeObject* b) { memorySetLong(b, INT_MAX - 2, -1); }, true},
      {"set DoubleValue near 2^31", [](RuntimeObject* b) { memorySetDouble(b, INT_MAX, 1); }, true},
      {"set Byte(-1)", [](RuntimeObject* b) { memorySetByte(b, -1, 9); }, true},
      {"StringValue(0, 4)", [](RuntimeObject* b) { RuntimeUnlockString(memoryGetString(b, 0, 4)); },
       false},
      {"StringValue(1, 4)", [](RuntimeObject* b) { memoryGetString(b, 1, 4); }, true},
      {"StringValue negative length", [](RuntimeObject* b) { memoryGetString(b, 2, -1); }, true},
      {"StringValue huge length", [](RuntimeObject* b) { memoryGetString(b, 2, INT_MAX); }, true},
      {"set StringValue negative length",
       [](RuntimeObject* b) { memorySetString(b, 0, -8, string("abc").Storage()); }, true},
      {"set StringValue near 2^31",
       [](RuntimeObject* b) { memorySetString(b, INT_MAX - 1, 2, string("abc").Storage()); }, true},
      {"set PString too long",
       [](RuntimeObject* b) { memorySetPString(b, 0, string("abcd").Storage()); }, true},
      {"set CString without room for its zero",
       [](RuntimeObject* b) { memorySetCString(b, 0, string("abcd").Storage()); }, true},
      {"set WString of one character", [](RuntimeObject* b) {
         // One character takes a 4-byte unit and the closing zero unit another 4, so 8 bytes are
         // needed where the block has 4.
         memorySetWString(b, 0, string("a").Storage());
       }, true},
      {"ColorValue 32 at 1", [](RuntimeObject* b) { memoryGetColor(b, 1, 32); }, true},
      {"set ColorValue 24 at 2", [](RuntimeObject* b) { memorySetColor(b, 2, 24, -1); }, true},
      {"CString(4)", [](RuntimeObject* b) { memoryGetCString(b, 4); }, true},
      {"WString(-4)", [](RuntimeObject* b) { memoryGetWString(b, -4); }, true},
  };
  for (const BoundsCase& c : cases) {
    TestBlock block(Bytes{1, 2, 3, 4});
    const char* expected = c.raises ? "OutOfBoundsException" : "";
    EXPECT_EQ(expected, RaisedClass([&] { c.access(block.object()); }))
        << c.what;
    // Checked for reads and successful cases too. For a raising write it proves that the bounds
    // are tested before the first byte is stored, so no partial value remains.
    EXPECT_EQ((Bytes{1, 2, 3, 4}), block.bytes()) << c.what;
  }
}

// Offset 0 is outside a block of size 0, so even a string read of length 0 raises there. The write
// at the end follows the same rule.
TEST(MemoryBlock, AnEmptyBlockRaisesOnEveryRead) {
  TestBlock block(0);
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { memoryGetByte(block.object(), 0); }));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { memoryGetString(block.object(), 0, 0); }));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { memorySetLong(block.object(), 0, 1); }));
}

TEST(MemoryBlock, PStringReadsItsLengthByteWithinTheBlock) {
  // The length byte and its three characters fill the block exactly. In the second block a length
  // of 4 would need a fifth byte.
  TestBlock fits(Bytes{3, 'a', 'b', 'c'});
  EXPECT_EQ("abc", TakeText(memoryGetPString(fits.object(), 0)));
  TestBlock tooLong(Bytes{4, 'a', 'b', 'c'});
  std::string text = "unset";
  EXPECT_EQ("OutOfBoundsException",
            RaisedClass([&] { text = TakeText(memoryGetPString(tooLong.object(), 0)); }));
  // The change from "unset" to an empty text shows that the assignment ran: the failing read still
  // returns to its caller, with nothing to take.
  EXPECT_EQ("", text);
}

TEST(MemoryBlock, TextReadsAreRawBytes) {
  TestBlock block(Bytes{'h', 'i', 0, 'x', 'y'});
  stringStorage* c = memoryGetCString(block.object(), 0);
  EXPECT_EQ(kEncodingUnknown, c->mEncoding);
  EXPECT_EQ("hi", TakeText(c));
  EXPECT_EQ("xy", TakeText(memoryGetCString(block.object(), 3)));  // ends with the block
  // The zero at offset 2 is part of the result, because a read with a given length does not stop
  // at a terminator. The explicit length of 3 keeps the expected text from ending there too.
  EXPECT_EQ(std::string("i\0x", 3), TakeText(memoryGetString(block.object(), 1, 3)));
  stringStorage* all = MemoryBlockToStringOperator(block.object());
  EXPECT_EQ(kEncodingUnknown, all->mEncoding);
  EXPECT_EQ(std::string("hi\0xy", 5), TakeText(all));
}

TEST(MemoryBlock, WideTextRoundTripsInBothOrders) {
  for (bool little : {true, false}) {
    TestBlock block(16);
    block->littleEndian = little;
    // Three UTF-8 bytes but two characters: "h" goes to bytes 0 to 3, the accented letter 0xE9 to
    // bytes 4 to 7, and the zero unit to bytes 8 to 11. The low byte of the second unit is
    // therefore at 4 or at 7.
    memorySetWString(block.object(), 0, string("h\xC3\xA9", 3, kEncodingUTF8).Storage());
    EXPECT_EQ(little ? 0xE9 : 0, block->data[4]);
    EXPECT_EQ(little ? 0 : 0xE9, block->data[7]);
    string read = string::Adopt(memoryGetWString(block.object(), 0));
    EXPECT_EQ(kEncodingUTF16, read.Encoding());
    EXPECT_EQ(0, read.GetUTF8String().CompareWithCase("h\xC3\xA9"));
  }
  // A wrapped address has no length to bound the scan: empty.
  uint32_t units[] = {'a', 0};
  TestBlock wrapped = TestBlock::Adopt(PtrToMemoryBlock(units));
  EXPECT_EQ("", TakeText(memoryGetWString(wrapped.object(), 0)));
}

TEST(MemoryBlock, SizeAllocationAndWrappedAddresses) {
  // Allocation refuses a negative size with a null result, unlike the constructor further down.
  EXPECT_EQ(nullptr, newMemoryBlock(-1));
  TestBlock made = TestBlock::Adopt(newMemoryBlock(3));
  EXPECT_EQ((Bytes{0, 0, 0}), made.bytes());
  EXPECT_TRUE(made->littleEndian);

  // The constructor counts a negative size as 0.
  TestBlock constructed = TestBlock::Adopt(newMemoryBlock(0));
  memoryBlockNewConstructor(constructed.object(), -1);
  EXPECT_EQ(0, memoryBlockGetSize(constructed.object(), 0));
  EXPECT_TRUE(constructed->owned);

  TestBlock grown(Bytes{1, 2, 3, 4});
  // Growing keeps the old bytes and fills the new ones with zeros. Shrinking keeps the leading
  // bytes.
  memoryBlockSetSize(grown.object(), 0, 8);
  EXPECT_EQ((Bytes{1, 2, 3, 4, 0, 0, 0, 0}), grown.bytes());
  memoryBlockSetSize(grown.object(), 0, 2);
  EXPECT_EQ((Bytes{1, 2}), grown.bytes());
  EXPECT_EQ("OutOfBoundsException",
            RaisedClass([&] { memoryBlockSetSize(grown.object(), 0, -1); }));
  // The refused size has left the block as it was, with its two bytes.
  EXPECT_EQ(2, memoryBlockGetSize(grown.object(), 0));
  memoryBlockSetSize(grown.object(), 0, 0);
  // Size 0 holds no storage at all, yet the block still counts as owned and so differs from a
  // wrapped null address.
  EXPECT_EQ(nullptr, grown->data);
  EXPECT_TRUE(grown->owned);

  uint8_t foreign[4] = {9, 8, 7, 6};
  TestBlock wrapped = TestBlock::Adopt(PtrToMemoryBlock(foreign));
  // A wrapped address has no known length, which is reported as -1. LeftB cannot work without a
  // length and returns null.
  EXPECT_EQ(-1, memoryBlockGetSize(wrapped.object(), 0));
  EXPECT_EQ((void*)foreign, memoryBlockGetPtr(wrapped.object()));
  EXPECT_EQ(nullptr, MemoryBlockLeftB(wrapped.object(), 2));
  EXPECT_EQ(0x06070809, memoryGetLong(wrapped.object(), 0));  // not tested against a length
  // Setting a size gives the block new zeroed storage. The foreign bytes are neither copied nor
  // changed, as foreign[0] shows.
  memoryBlockSetSize(wrapped.object(), 0, 2);
  EXPECT_EQ((Bytes{0, 0}), wrapped.bytes());
  EXPECT_EQ(9, foreign[0]);

  // Ptr stores a block's address and reads one back as a wrapped block.
  TestBlock holder(4);
  // The address fits in the 4 bytes of the holder, so pointers are stored with 32 bits.
  memorySetPtr(holder.object(), 0, made.object());
  TestBlock read = TestBlock::Adopt(memoryGetPtr(holder.object(), 0));
  ASSERT_FALSE(read.IsNil());
  EXPECT_EQ(made->data, read->data);
  // Reading an address does not take ownership, so the bytes belong to made, which has to outlive
  // this block.
  EXPECT_FALSE(read->owned);
  memorySetPtr(holder.object(), 0, nullptr);
  EXPECT_EQ(nullptr, memoryGetPtr(holder.object(), 0));

  // A wrapped null address cannot be read or written.
  TestBlock null = TestBlock::Adopt(PtrToMemoryBlock(nullptr));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { memorySetLong(null.object(), 0, 1); }));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { memoryGetLong(null.object(), 0); }));
}

TEST(MemoryBlock, CompareDecidesByTheFirstDifferingByteThenBySize) {
  struct Case {
    Bytes a, b;
    // The exact result and not just its sign: the difference of the first unequal bytes, as 2 - 5
    // = -3, else -1, 0 or 1 by size. Bytes count as unsigned, so 0xFF against 0 gives 255.
    int32_t expected;
  } cases[] = {
      {{1, 2}, {1, 5}, -3}, {{1, 2}, {1, 2, 3}, -1}, {{1, 2, 3}, {1, 2}, 1},
      {{1, 2}, {1, 2}, 0},  {{0xFF}, {0}, 255},        {{}, {1}, -1},
      {{}, {}, 0},
  };
  for (const Case& c : cases) {
    TestBlock a(c.a), b(c.b);
    EXPECT_EQ(c.expected, MemoryBlockCompareOperator(a.object(), b.object()));
  }
  TestBlock one(Bytes{1});
  // A null block sorts before an existing one.
  EXPECT_EQ(-1, MemoryBlockCompareOperator(nullptr, one.object()));
  EXPECT_EQ(1, MemoryBlockCompareOperator(one.object(), nullptr));
  EXPECT_EQ(0, MemoryBlockCompareOperator(one.object(), one.object()));
}

TEST(MemoryBlock, SubBlocks) {
  // The requested range is clipped to the block: MidB(-2, 5) covers -2 to 2 and keeps 0 to 2. When
  // nothing remains the result is null and not an empty block. The extreme arguments must not
  // wrap: -2^31 plus 2^31 - 1 ends at -1, before the first byte.
  struct Case {
    const char* what;
    std::function<RuntimeObject*(RuntimeObject*)> take;
    Bytes expected;
    bool nil;
  } cases[] = {
      {"MidB(-2, 5)", [](RuntimeObject* b) { return MemoryBlockMidB3(b, -2, 5); }, {0, 1, 2},
       false},
      {"MidB(6)", [](RuntimeObject* b) { return MemoryBlockMidB2(b, 6); }, {6, 7}, false},
      {"MidB(1, 2^31 - 1)", [](RuntimeObject* b) { return MemoryBlockMidB3(b, 1, INT_MAX); },
       {1, 2, 3, 4, 5, 6, 7}, false},
      {"MidB(8, 1)", [](RuntimeObject* b) { return MemoryBlockMidB3(b, 8, 1); }, {}, true},
      {"MidB(2, 0)", [](RuntimeObject* b) { return MemoryBlockMidB3(b, 2, 0); }, {}, true},
      {"MidB(-2^31, 2^31 - 1)",
       [](RuntimeObject* b) { return MemoryBlockMidB3(b, INT_MIN, INT_MAX); }, {}, true},
      {"LeftB(3)", [](RuntimeObject* b) { return MemoryBlockLeftB(b, 3); }, {0, 1, 2}, false},
      {"LeftB(-1)", [](RuntimeObject* b) { return MemoryBlockLeftB(b, -1); }, {}, true},
      {"RightB(2)", [](RuntimeObject* b) { return MemoryBlockRightB(b, 2); }, {6, 7}, false},
      {"RightB(10)", [](RuntimeObject* b) { return MemoryBlockRightB(b, 10); },
       {0, 1, 2, 3, 4, 5, 6, 7}, false},
      {"RightB(-2^31)", [](RuntimeObject* b) { return MemoryBlockRightB(b, INT_MIN); }, {}, true},
  };
  for (const Case& c : cases) {
    TestBlock block(Bytes{0, 1, 2, 3, 4, 5, 6, 7});
    // Set to the order a new block does not have, so that the check below can tell an inherited
    // flag from the default.
    block->littleEndian = false;
    TestBlock part = TestBlock::Adopt(c.take(block.object()));
    EXPECT_EQ(c.nil, part.IsNil()) << c.what;
    if (part.IsNil()) continue;
    EXPECT_EQ(c.expected, part.bytes()) << c.what;
    EXPECT_FALSE(part->littleEndian) << c.what;
    EXPECT_TRUE(part->owned) << c.what;
  }
}

TEST(MemoryBlock, ConcatenationAndStringConversion) {
  TestBlock a(Bytes{1, 2}), b(Bytes{3});
  a->littleEndian = false;
  TestBlock sum = TestBlock::Adopt(MemoryBlockAddOperator(a.object(), b.object()));
  EXPECT_EQ((Bytes{1, 2, 3}), sum.bytes());
  // Unlike a sub-block, a sum does not take over the byte order of its left operand.
  EXPECT_TRUE(sum->littleEndian);
  TestBlock left = TestBlock::Adopt(MemoryBlockAddOperator(a.object(), nullptr));
  EXPECT_EQ((Bytes{1, 2}), left.bytes());

  TestBlock text(0);
  MemoryBlockFromStringOperator(text.object(), string("abc").Storage());
  EXPECT_EQ((Bytes{'a', 'b', 'c'}), text.bytes());
  // A null text counts as empty and removes the three bytes stored before.
  MemoryBlockFromStringOperator(text.object(), nullptr);
  EXPECT_EQ(0, memoryBlockGetSize(text.object(), 0));
}

TEST(MemoryBlock, ClassDefinitionNamesItsEntryPoints) {
  ObjectDefinition* d = MemoryBlockClassDefinition();
  EXPECT_EQ(0, d->className.CompareWithCase("MemoryBlock"));
  int methods = 0;
  for (ObjectMethod* m = d->methods; m; m = m->Next()) {
    ++methods;
    EXPECT_NE(nullptr, m->row.routine) << m->row.linkName;
  }
  // The exact count has to be changed together with the method table of the class.
  EXPECT_EQ(24, methods);
  // A new object from the definition is an empty owned little-endian block.
  TestBlock fresh = TestBlock::Adopt(DefinitionNewInstance(MemoryBlockClassDefinition()));
  EXPECT_TRUE(fresh->littleEndian);
  EXPECT_TRUE(fresh->owned);
  EXPECT_EQ(0, memoryBlockGetSize(fresh.object(), 0));
}

}  // namespace
