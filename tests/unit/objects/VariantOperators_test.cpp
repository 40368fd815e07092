/*
 * Applies the variant operators to boxes and checks the kind, text, order, hash and exceptions
 * that come out. Two operands settle on a common kind, which decides whether they are joined as
 * text, computed as numbers or refused; tables of cases drive the arithmetic and comparison tests.
 * The hash tests compare against values and rules written out in the test. The last test switches
 * between classes to make sure the remembered routine belongs to the value at hand.
 */
#include <gtest/gtest.h>
#include <limits.h>
#include <math.h>
#include <string.h>
#include <sys/mman.h>

#include "VariantTestSupport.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantOperators.h"

namespace {

TEST(VariantCommonKind, TableIsSymmetricAndMatchesTheRules) {
  const int32_t codes[] = {0, 2, 5, 7, 8, 9, 11, 16};
  for (int32_t a : codes)
    for (int32_t b : codes) EXPECT_EQ(VariantCommonKind(a, b), VariantCommonKind(b, a));
  // An integer (2) meeting text (8) becomes text, and meeting a double (5) becomes a double. A
  // result of 0 means that the two have no common kind.
  EXPECT_EQ(VariantCommonKind(2, 8), 8);
  EXPECT_EQ(VariantCommonKind(2, 5), 5);
  EXPECT_EQ(VariantCommonKind(16, 11), 16);
  EXPECT_EQ(VariantCommonKind(16, 2), 2);
  EXPECT_EQ(VariantCommonKind(7, 9), 9);
  EXPECT_EQ(VariantCommonKind(11, 7), 0);
  FailureCapture failures;
  // 3 lies in range but is not one of the eight kinds, and 17 is past the last code; both give 0
  // and report the failed condition.
  EXPECT_EQ(VariantCommonKind(3, 2), 0);
  EXPECT_EQ(VariantCommonKind(2, 17), 0);
  EXPECT_EQ(failures.conditions(),
            (std::vector<std::string>{"aindex >= 0 && aindex <= 7", "b >= 0 && b <= 16"}));
}

// A two-operand operation on a pair of boxes: the result's kind and text,
// and what it raised.
struct BinaryCase {
  const char* name;
  RuntimeObject* (*op)(RuntimeObject*, RuntimeObject*);
  VariantMaker a, b;
  // 0 is nil, which is what an operation that raised returns.
  int32_t kind;
  const char* text;
  const char* raised;
};

class Binary : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(Binary, ResultKindTextAndExceptions) {
  const BinaryCase& c = GetParam();
  // The operands are made outside the recording, so what it holds comes from the operation alone.
  ObjectRef a = ObjectRef::Adopt(c.a()), b = ObjectRef::Adopt(c.b());
  ObjectRef result;
  EXPECT_EQ(RaisedBy([&] { result = ObjectRef::Adopt(c.op(a.Get(), b.Get())); }), c.raised);
  EXPECT_EQ(VarType(result.Get()), c.kind);
  EXPECT_EQ(TextOf(result.Get()), c.text);
}

const char* kNone = "";
const char* kMismatch = "TypeMismatchException\n";
const char* kNil = "NilObjectException\n";

// Cases worth tracing: 2 + "3" joins to "23", while "10" - "4" subtracts as doubles to 6.0. Nil
// raises for add and subtract, but as a divisor it counts as 0, so 3 / nil is inf. Divide gives a
// double even for integers. Integer division cuts toward zero: -7 by 2 is -3 with remainder -1. A
// divisor of 0 gives 0 and INT_MIN by -1 stays INT_MIN, where the bare machine division would trap
// on x86. The Right forms swap the operands: 3 and 10 give 10 - 3 = 7.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, Binary,
    ::testing::Values(
        BinaryCase{"IntPlusText", VariantAdd, Int(2), Str("3"), 8, "23", kNone},
        BinaryCase{"IntPlusDouble", VariantAdd, Int(2), Dbl(0.5), 5, "2.5", kNone},
        BinaryCase{"TruePlusOne", VariantAdd, Bool(true), Int(1), 2, "2", kNone},
        BinaryCase{"ColourPlusInt", VariantAdd, Col(0xFF), Int(1), 2, "256", kNone},
        BinaryCase{"IntSumWraps", VariantAdd, Int(INT_MAX), Int(1), 2, "-2147483648", kNone},
        BinaryCase{"ColourPlusBoolean", VariantAdd, Col(1), Bool(true), 0, "", kMismatch},
        BinaryCase{"BooleanPlusBoolean", VariantAdd, Bool(true), Bool(true), 0, "", kMismatch},
        BinaryCase{"NilPlusInt", VariantAdd, Nil(), Int(1), 0, "", kNil},
        BinaryCase{"TextMinusText", VariantSubtract, Str("10"), Str("4"), 5, "6.0", kNone},
        BinaryCase{"IntMinusInt", VariantSubtract, Int(3), Int(5), 2, "-2", kNone},
        BinaryCase{"IntTimesDouble", VariantMultiply, Int(3), Dbl(1.5), 5, "4.5", kNone},
        BinaryCase{"IntMinusNil", VariantSubtract, Int(3), Nil(), 0, "", kNil},
        BinaryCase{"DivideByNil", VariantDivide, Int(3), Nil(), 5, "inf", kNone},
        BinaryCase{"Divide", VariantDivide, Int(3), Int(4), 5, "7.5e-01", kNone},
        BinaryCase{"IntDivide", VariantIntegerDivide, Int(7), Int(2), 2, "3", kNone},
        BinaryCase{"NegativeIntDivide", VariantIntegerDivide, Int(-7), Int(2), 2, "-3", kNone},
        BinaryCase{"NegativeModulo", VariantModulo, Int(-7), Int(2), 2, "-1", kNone},
        BinaryCase{"MinimumDividedByMinusOne", VariantIntegerDivide, Int(INT_MIN), Int(-1), 2,
                   "-2147483648", kNone},
        BinaryCase{"MinimumModuloMinusOne", VariantModulo, Int(INT_MIN), Int(-1), 2, "0", kNone},
        BinaryCase{"DivideByZero", VariantIntegerDivide, Int(7), Int(0), 2, "0", kNone},
        BinaryCase{"ModuloByZero", VariantModulo, Int(7), Int(0), 2, "0", kNone},
        BinaryCase{"SubtractRight", VariantSubtractRight, Int(3), Int(10), 2, "7", kNone},
        BinaryCase{"ModuloRight", VariantModuloRight, Int(2), Int(-7), 2, "-1", kNone},
        BinaryCase{"AndShortCircuits", VariantAnd, Bool(false), Str("x"), 11, "False", kNone},
        BinaryCase{"AndOfTexts", VariantAnd, Str("true"), Int(2), 11, "True", kNone},
        BinaryCase{"OrShortCircuits", VariantOr, Int(1), Str("x"), 11, "True", kNone},
        BinaryCase{"OrOfFalse", VariantOr, Nil(), Dbl(0), 11, "False", kNone}),
    [](const ::testing::TestParamInfo<BinaryCase>& info) { return info.param.name; });

struct CompareCase {
  const char* name;
  VariantMaker a, b;
  int32_t sign;
};

class Compare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(Compare, SignAndEquality) {
  const CompareCase& c = GetParam();
  ObjectRef a = ObjectRef::Adopt(c.a()), b = ObjectRef::Adopt(c.b());
  int32_t result = 0;
  EXPECT_EQ(RaisedBy([&] { result = VariantCompare(a.Get(), b.Get()); }), "");
  // Reduces the result to -1, 0 or 1, since the table fixes its sign and not its size.
  EXPECT_EQ((result > 0) - (result < 0), c.sign);
  // Equality has to agree with the comparison for each pair.
  EXPECT_EQ(VariantEqual(a.Get(), b.Get()), c.sign == 0);
}

// True sorts before False, and nil after values. INT_MIN against 1 must be negative, though the
// 32-bit difference would wrap to INT_MAX. 10 and "9" meet as texts, where '1' comes before '9',
// so 10 is the smaller. NaN minus 1 is NaN, neither above nor below zero, which makes the two
// equal.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Compare,
    ::testing::Values(CompareCase{"TrueBeforeFalse", Bool(true), Bool(false), -1},
                      CompareCase{"FalseAfterTrue", Bool(false), Bool(true), 1},
                      CompareCase{"NilAboveValues", Nil(), Int(5), 1},
                      CompareCase{"ValueBelowNil", Int(5), Nil(), -1},
                      CompareCase{"NilEqualsNil", Nil(), Nil(), 0},
                      CompareCase{"IntegersWithoutOverflow", Int(INT_MIN), Int(1), -1},
                      CompareCase{"ColourAndInteger", Col(0xFF), Int(255), 0},
                      CompareCase{"IntegerAndDouble", Int(2), Dbl(2.5), -1},
                      CompareCase{"TextsWithoutCase", Str("abc"), Str("ABC"), 0},
                      CompareCase{"NumberAndTextAsTexts", Int(10), Str("9"), -1},
                      CompareCase{"NaNDifferenceIsEqual", Dbl(NAN), Dbl(1), 0}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return info.param.name; });

TEST(VariantCompare, ValuesWithoutCommonKindAreEqual) {
  ObjectRef five = ObjectRef::Adopt(intToVariant(5));
  ObjectRef object = ObjectRef::Adopt(RuntimeNewObject(MakeClass("Other", nullptr, 24)));
  // 0 here means not comparable rather than same value, and no exception tells the two apart.
  EXPECT_EQ(RaisedBy([&] { EXPECT_EQ(VariantCompare(five.Get(), object.Get()), 0); }), "");
}

TEST(VariantCompare, DatesThroughTheDateComparison) {
  DateServicesInstalled dates;
  ObjectRef early = ObjectRef::Adopt(NewDate(10)), late = ObjectRef::Adopt(NewDate(20));
  EXPECT_EQ(VariantCompare(early.Get(), late.Get()), -1);
  EXPECT_EQ(VariantCompare(late.Get(), early.Get()), 1);
  // A Date and an Integer meet as Doubles.
  ObjectRef ten = ObjectRef::Adopt(intToVariant(10));
  EXPECT_EQ(VariantCompare(early.Get(), ten.Get()), 0);
}

// Objects are ordered by their addresses as unsigned numbers, so two
// objects more than 2 GB apart still give opposite answers.
TEST(VariantCompare, ObjectsByUnsignedAddress) {
  RuntimeClass* c = MakeClass("Far", nullptr, 24);
  static RuntimeObject low;  // in the program's data, far below
  // The address is a hint without MAP_FIXED, so the kernel may choose another; the distance is
  // therefore checked before the page is used.
  void* page = mmap((void*)0xF0000000u, 4096, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // The address space may end lower (an emulator limited to 3 GB, say).
  if (page == MAP_FAILED || (uintptr_t)page < (uintptr_t)&low ||
      (uintptr_t)page - (uintptr_t)&low <= 0x80000000u) {
    if (page != MAP_FAILED) munmap(page, 4096);
    GTEST_SKIP() << "no memory 2 GB above the program's data";
  }
  RuntimeObject* high = static_cast<RuntimeObject*>(page);
  low.runtimeClass = high->runtimeClass = c;  // uncounted: refCount stays 0
  ASSERT_GT((uintptr_t)high - (uintptr_t)&low, 0x80000000u);
  // Taken as signed, a difference above 2^31 would be negative: 0xF0000000 - 0x08000000 =
  // 0xE8000000 would put the high object first.
  EXPECT_EQ(VariantCompare(&low, high), -1);
  EXPECT_EQ(VariantCompare(high, &low), 1);
  EXPECT_EQ(VariantCompare(high, high), 0);
  munmap(page, 4096);
}

TEST(VariantNegateAndNot, KindsOfTheResult) {
  ObjectRef three = ObjectRef::Adopt(intToVariant(3)), text = ObjectRef::Adopt(Str("2.5")());
  ObjectRef minimum = ObjectRef::Adopt(intToVariant(INT_MIN));
  ObjectRef a = ObjectRef::Adopt(VariantNegate(three.Get()));
  ObjectRef b = ObjectRef::Adopt(VariantNegate(text.Get()));
  // INT_MIN has no positive counterpart in 32 bits, so negating it wraps back to INT_MIN.
  ObjectRef c = ObjectRef::Adopt(VariantNegate(minimum.Get()));
  EXPECT_EQ(TextOf(a.Get()), "-3");
  EXPECT_EQ(VarType(b.Get()), QN_VARTYPE_DOUBLE);
  EXPECT_EQ(TextOf(b.Get()), "-2.5");
  EXPECT_EQ(TextOf(c.Get()), "-2147483648");
  ObjectRef no = ObjectRef::Adopt(VariantNot(three.Get()));
  EXPECT_EQ(TextOf(no.Get()), "False");
  ObjectRef object = ObjectRef::Adopt(RuntimeNewObject(MakeClass("NoTruth", nullptr, 24)));
  // A plain object has no truth value, so Not raises instead of answering.
  EXPECT_EQ(RaisedBy([&] { ObjectRef::Adopt(VariantNot(object.Get())); }), kMismatch);
}

TEST(VariantHash, BoxesHashTheirValues) {
  ObjectRef one = ObjectRef::Adopt(intToVariant(1)), again = ObjectRef::Adopt(intToVariant(1));
  // The two 16-bit halves are swapped and combined with the value by xor: 0x00010000 ^ 0x00000001
  // = 0x00010001.
  EXPECT_EQ(VariantHash(one.Get()), 0x00010001u);
  EXPECT_EQ(VariantHash(one.Get()), VariantHash(again.Get()));
  ObjectRef lower = ObjectRef::Adopt(Str("abc")()), upper = ObjectRef::Adopt(Str("ABC")());
  EXPECT_EQ(VariantHash(lower.Get()), VariantHash(upper.Get()));
  // The letters count as uppercase: (65 * 31 + 66) * 31 + 67 = 64578 for both spellings.
  EXPECT_EQ(VariantHash(upper.Get()), (uint32_t)(('A' * 31 + 'B') * 31 + 'C'));
  ObjectRef yes = ObjectRef::Adopt(booleanToVariant(1));
  EXPECT_EQ(VariantHash(yes.Get()), 1u);
  ObjectRef half = ObjectRef::Adopt(doubleToVariant(0.5));  // 0x3FE00000 00000000
  // The low word is 0 and folds to 0, so the high word is left as the hash.
  EXPECT_EQ(VariantHash(half.Get()), 0x3FE00000u);
  EXPECT_EQ(VariantHash(nullptr), 0u);
}

// The text hash, h = h * 31 + c over the bytes with a-z taken as A-Z and
// bytes from 0x80 up sign-extended, against that rule written out plainly,
// for every byte value at every place of texts up to nine bytes long.
TEST(VariantHash, TextsByTheRuleForEveryByte) {
  auto rule = [](const std::string& text) {
    uint32_t h = 0;
    for (char c : text) {
      if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
      // The signed step matters from 0x80 up: that byte adds 0xFFFFFF80 and not 0x80.
      h = h * 31u + (uint32_t)(int32_t)(int8_t)c;
    }
    return h;
  };
  for (size_t length = 1; length <= 9; ++length) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string text(length, 'q');
      text[(size_t)byte % length] = (char)byte;
      if (length > 2) text[0] = 'Z';
      // The length is given because byte 0 is among the values, and a text measured up to its
      // terminator would stop there.
      string s(text.data(), (int32_t)text.size(), kEncodingUTF8);
      ObjectRef box = ObjectRef::Adopt(stringToVariant(s.Storage()));
      ASSERT_EQ(rule(text), VariantHash(box.Get())) << length << " " << byte;
    }
  }
}

// A record without text (length 0, or a length but no buffer) is the empty
// string, which equals nil: it hashes as nil, and nothing is read.
TEST(VariantHash, RecordsWithoutTextHashAsNil) {
  static unsigned char zeros[2] = {0, 0};
  // The second record claims 5 bytes at a null address, so a hash that went by the length alone
  // would read through null.
  stringStorage noText[] = {{QN_STRING_CONSTANT_REFCOUNT, zeros, 2, 0, kEncodingUTF8},
                            {QN_STRING_CONSTANT_REFCOUNT, nullptr, 0, 5, kEncodingUTF8}};
  for (stringStorage& record : noText)
    EXPECT_EQ(VariantStringHash(&record), VariantStringHash(nullptr)) << record.mLength;
}

TEST(VariantHash, OtherObjectsByIdentity) {
  RuntimeClass* c = MakeClass("Unhashed", nullptr, 24);
  ObjectRef a = ObjectRef::Adopt(RuntimeNewObject(c)), b = ObjectRef::Adopt(RuntimeNewObject(c));
  EXPECT_NE(VariantHash(a.Get()), VariantHash(b.Get()));
  EXPECT_EQ(VariantHash(a.Get()), VariantHash(a.Get()));
}

// The hash and conversion routines are looked up per class with the last
// class remembered: values of several classes taken in turn must each get
// their own class's routine (or none) every time.
extern "C" int32_t SixtySix(RuntimeObject*) { return 66; }

TEST(VariantRoutines, ClassesTakenInTurnKeepTheirOwnRoutine) {
  RuntimeClass* box = VariantBoxClass(kBoxInteger);
  // Inherits from the integer box and keeps its size, so the value field written below lies inside
  // the object.
  RuntimeClass* sub = MakeClass("IntegerSub", box, box->instanceSize);
  RuntimeClass* plain = MakeClass("Plain", nullptr, 24);
  // Needs two member entries, for the hash and the conversion, which MakeClass would not give a
  // root class.
  RuntimeClass* own = RuntimeNewClass(nullptr, 0, 0, 0, 2, 0);
  own->className = string("OwnHash").ExtractStringStorage();
  own->instanceSize = 24;
  own->memberTable[0].routine = (void*)SixtySix;
  own->memberTable[0].text = string("Operator_Hash%i4%o<OwnHash>").ExtractStringStorage();
  own->memberTable[1].routine = (void*)SixtySix;
  own->memberTable[1].text = string("Operator_Convert%i4%o<OwnHash>").ExtractStringStorage();
  ObjectRef subBox = ObjectRef::Adopt(RuntimeNewObject(sub));
  // 0x20003 folds to 2 ^ 3 = 1 in each half, so its hash 0x00010001 is the same as that of 1; the
  // two boxes are told apart by the integer they convert to.
  reinterpret_cast<VariantIntegerBox*>(subBox.Get())->value = 0x20003;
  ObjectRef other = ObjectRef::Adopt(RuntimeNewObject(plain));
  uint32_t address = (uint32_t)(uintptr_t)other.Get();
  ObjectRef nanBox = ObjectRef::Adopt(doubleToVariant(NAN));
  uint32_t nanWords[2];
  // memcpy takes the exact bits of the NaN, since the hash depends on them and not on the numeric
  // value.
  memcpy(nanWords, &reinterpret_cast<VariantDoubleBox*>(nanBox.Get())->value, 8);
  // What the processor makes of it, taken before the routines are cached.
  int32_t nanInteger = DoubleObjectToInteger(nanBox.Get());
  struct Case {
    ObjectRef value;
    uint32_t hash;
    bool converts;
    // Stays -1 where nothing converts: the loop presets it and a failed Try form leaves it.
    int32_t integer;
  };
  auto fold = [](uint32_t w) { return ((w << 16) | (w >> 16)) ^ w; };
  // Neighbouring rows differ in class, and so do the last and the first, so moving on makes the
  // remembered class the wrong one.
  const Case cases[] = {
      {ObjectRef::Adopt(intToVariant(1)), 0x00010001u, true, 1},
      {subBox, 0x00010001u, true, 0x20003},
      {other, fold(address), false, -1},
      {ObjectRef::Adopt(RuntimeNewObject(own)), 66u, true, 66},
      {nanBox, fold(nanWords[0]) ^ nanWords[1], true, nanInteger},
      {ObjectRef::Adopt(Str("12")()), (uint32_t)('1' * 31 + '2'), true, 12},
  };
  // Each value twice in a row (the remembered class), then the next class.
  for (int32_t round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      for (int32_t again = 0; again < 2; ++again) {
        EXPECT_EQ(c.hash, VariantHash(c.value.Get())) << round << " " << c.integer;
        int32_t integer = -1;
        EXPECT_EQ(c.converts, VariantTryToInteger(c.value.Get(), &integer)) << round;
        EXPECT_EQ(c.integer, integer) << round;
      }
    }
  }
}

}  // namespace
