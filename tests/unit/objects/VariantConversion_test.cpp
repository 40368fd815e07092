/*
 * Converts boxed values between the variant types and checks both the results and the exceptions
 * raised. A parameterised table runs each kind of box through six conversions; the other tests
 * cover the number text, the reported kinds, string references, a class's own conversion operator,
 * the Try forms and dates. Boxes are mostly adopted by ObjectRef, which releases them when the
 * test ends.
 */
#include <gtest/gtest.h>
#include <math.h>

#include "VariantTestSupport.h"
#include "objects/variants/VariantText.h"

namespace {

// Every box converted to every type.
struct ConversionCase {
  const char* name;
  // Called inside the test, so each run makes and owns a box of its own.
  VariantMaker make;
  int32_t integer;
  uint32_t uinteger;
  bool boolean;
  double real;
  uint32_t color;
  const char* text;
};

class Conversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversions, ToEveryType) {
  const ConversionCase& c = GetParam();
  ObjectRef v = ObjectRef::Adopt(c.make());
  // One recording spans all six conversions: even a text that is no number, such as "yes" to
  // Integer, gives 0 without raising.
  std::string raised = RaisedBy([&] {
    EXPECT_EQ(variantToInt(v.Get()), c.integer);
    EXPECT_EQ(variantToUInt(v.Get()), c.uinteger);
    EXPECT_EQ(variantToBoolean(v.Get()), c.boolean);
    EXPECT_EQ(variantToDouble(v.Get()), c.real);
    EXPECT_EQ(variantToColor(v.Get()), c.color);
    EXPECT_EQ(TextOf(v.Get()), c.text);
  });
  EXPECT_EQ(raised, "");
}

// Some rows are worth tracing. 3e9 does not fit a signed integer, so Integer and Color give
// 0x80000000 while UInteger still gives 3000000000. Texts are true here for "1", "TRUE" and
// "True", so "-1" is false although its Integer is -1. "&cFF0000" has a value for the Color
// conversion alone. True becomes 1 as a number but 0xFFFFFF as a color. Fractions are cut toward
// zero: -1.5 gives -1. A color prints as &h and six digits, or as eight bare digits when the top
// byte is used.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Conversions,
    ::testing::Values(
        ConversionCase{"IntegerMinus5", Int(-5), -5, 0xFFFFFFFBu, true, -5, 0xFFFFFFFBu, "-5"},
        ConversionCase{"IntegerZero", Int(0), 0, 0, false, 0, 0, "0"},
        ConversionCase{"UIntegerBig", UInt(4000000000u), (int32_t)4000000000u, 4000000000u,
                       true, 4e9, 4000000000u, "4000000000"},
        ConversionCase{"StringOne", Str("1"), 1, 1, true, 1, 1, "1"},
        ConversionCase{"StringTRUE", Str("TRUE"), 0, 0, true, 0, 0, "TRUE"},
        ConversionCase{"StringTrue", Str("True"), 0, 0, true, 0, 0, "True"},
        ConversionCase{"StringYes", Str("yes"), 0, 0, false, 0, 0, "yes"},
        ConversionCase{"StringMinusOne", Str("-1"), -1, 0xFFFFFFFFu, false, -1, 0xFFFFFFFFu,
                       "-1"},
        ConversionCase{"StringZero", Str("0"), 0, 0, false, 0, 0, "0"},
        ConversionCase{"StringHex", Str("&hFF"), 255, 255, false, 255, 255, "&hFF"},
        ConversionCase{"StringColour", Str("&cFF0000"), 0, 0, false, 0, 0xFF0000, "&cFF0000"},
        ConversionCase{"DoubleOneAndAHalf", Dbl(1.5), 1, 1, true, 1.5, 1, "1.5"},
        ConversionCase{"DoubleMinusOneAndAHalf", Dbl(-1.5), -1, 0xFFFFFFFFu, true, -1.5,
                       0xFFFFFFFFu, "-1.5"},
        ConversionCase{"DoubleQuarter", Dbl(0.25), 0, 0, true, 0.25, 0, "2.5e-01"},
        ConversionCase{"DoubleOne", Dbl(1), 1, 1, true, 1, 1, "1.0"},
        ConversionCase{"DoubleOutOfRange", Dbl(3e9), (int32_t)0x80000000u, 3000000000u, true,
                       3e9, 0x80000000u, "3.0e+9"},
        ConversionCase{"BooleanTrue", Bool(true), 1, 1, true, 1, 0xFFFFFF, "True"},
        ConversionCase{"BooleanFalse", Bool(false), 0, 0, false, 0, 0, "False"},
        ConversionCase{"ColourBlue", Col(0xFF), 255, 255, true, 255, 0xFF, "&h0000FF"},
        ConversionCase{"ColourSixDigits", Col(0x123456), 0x123456, 0x123456, true, 0x123456,
                       0x123456, "&h123456"},
        ConversionCase{"ColourEightDigits", Col(0xFFFFFFFFu), -1, 0xFFFFFFFFu, true, -1,
                       0xFFFFFFFFu, "FFFFFFFF"},
        ConversionCase{"Nil", Nil(), 0, 0, false, 0, 0, ""}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// Trailing zeros go, but one digit stays after the point. An exponent of zero is dropped, another
// keeps its digits as given: 1.2345000000000000e+3 becomes 1.2345e+3, and e-03 stays e-03. NaN and
// inf pass unchanged.
TEST(VariantText, TidiesTheExponentForm) {
  const char* cases[][2] = {
      {"1.0000000000000000e+0", "1.0"},         {"1.2345000000000000e+3", "1.2345e+3"},
      {"1.0000000000000000e-03", "1.0e-03"},    {"1.0000000000000000e+10", "1.0e+10"},
      {"-2.5000000000000000e+00", "-2.5"},      {"1.0000000000000001e-01", "1.0000000000000001e-01"},
      {"NaN", "NaN"},                           {"inf", "inf"},
      {"1.5000000000000000e+100", "1.5e+100"},
  };
  for (auto& c : cases)
    EXPECT_STREQ(TidyExponentText(string(c[0])).CString(), c[1]) << c[0];
}

TEST(VarType, KindsOfBoxesObjectsAndNil) {
  ObjectRef i = ObjectRef::Adopt(intToVariant(1)), u = ObjectRef::Adopt(uintToVariant(1));
  // Str gives a maker, and the second pair of parentheses calls it to make the box.
  ObjectRef d = ObjectRef::Adopt(doubleToVariant(1)), s = ObjectRef::Adopt(Str("x")());
  ObjectRef b = ObjectRef::Adopt(booleanToVariant(1)), c = ObjectRef::Adopt(colorToVariant(1));
  ObjectRef o = ObjectRef::Adopt(RuntimeNewObject(MakeClass("Plain", nullptr, 24)));
  EXPECT_EQ(VarType(nullptr), QN_VARTYPE_NIL);
  EXPECT_EQ(VarType(i.Get()), QN_VARTYPE_INTEGER);
  // An unsigned box reports the same kind as a signed one.
  EXPECT_EQ(VarType(u.Get()), QN_VARTYPE_INTEGER);
  EXPECT_EQ(VarType(d.Get()), QN_VARTYPE_DOUBLE);
  EXPECT_EQ(VarType(s.Get()), QN_VARTYPE_STRING);
  EXPECT_EQ(VarType(b.Get()), QN_VARTYPE_BOOLEAN);
  EXPECT_EQ(VarType(c.Get()), QN_VARTYPE_COLOR);
  EXPECT_EQ(VarType(o.Get()), QN_VARTYPE_OBJECT);
  EXPECT_TRUE(IsNull(nullptr));
  EXPECT_FALSE(IsNull(o.Get()));
}

TEST(VariantBoxes, StringBoxHoldsOneReferenceUntilItGoes) {
  string text(std::string("held text").c_str());
  text.SetEncoding(kEncodingUTF8);
  int32_t before = text.Storage()->mRefCount;
  RuntimeObject* v = stringToVariant(text.Storage());
  EXPECT_EQ(text.Storage()->mRefCount, before + 1);
  RuntimeUnlockObject(v);
  EXPECT_EQ(text.Storage()->mRefCount, before);
}

// A class of the application's own with a conversion to Integer only.
extern "C" int32_t SeventySeven(RuntimeObject*) { return 77; }

TEST(VariantConversion, ThroughTheClassesOwnOperatorConvert) {
  RuntimeClass* c = MakeClass("Convertible", nullptr, 24);
  // MakeClass gives a root class no members, so this class is built directly with room for one.
  RuntimeClass* withMember = RuntimeNewClass(nullptr, 0, 0, 0, 1, 0);
  withMember->className = string("Convertible2").ExtractStringStorage();
  withMember->instanceSize = 24;
  withMember->memberTable[0].routine = (void*)SeventySeven;
  // The operator is found through this declaration text; the routine pointer alone says nothing
  // about its name or result.
  withMember->memberTable[0].text =
      string("Operator_Convert%i4%o<Convertible2>").ExtractStringStorage();
  ObjectRef plain = ObjectRef::Adopt(RuntimeNewObject(c));
  ObjectRef convertible = ObjectRef::Adopt(RuntimeNewObject(withMember));
  int32_t value = 0;
  EXPECT_EQ(RaisedBy([&] { value = variantToInt(convertible.Get()); }), "");
  EXPECT_EQ(value, 77);
  EXPECT_EQ(RaisedBy([&] { value = variantToInt(plain.Get()); }), "TypeMismatchException\n");
  // The failed conversion returned 0, which replaced the 77 from before.
  EXPECT_EQ(value, 0);
  // No conversion to Double is declared: the Try form says so without a raise.
  double real = 5;
  EXPECT_FALSE(VariantTryToDouble(convertible.Get(), &real));
  EXPECT_EQ(real, 5);
}

TEST(VariantConversion, TryFormsReportAMissingOutLocation) {
  FailureCapture failures;
  ObjectRef v = ObjectRef::Adopt(intToVariant(3));
  EXPECT_FALSE(VariantTryToInteger(v.Get(), nullptr));
  EXPECT_FALSE(VariantTryToString(v.Get(), nullptr));
  // A null out location is reported once by each of the two calls, which then return false.
  EXPECT_EQ(failures.conditions(), (std::vector<std::string>{"out", "out"}));
  int32_t out = 9;
  EXPECT_FALSE(VariantTryToInteger(nullptr, &out));
  EXPECT_EQ(out, 9);
}

TEST(VariantConversion, DatesConvertThroughTheirSeconds) {
  // Declared before the dates so that it is destroyed after them.
  DateServicesInstalled dates;
  ObjectRef date = ObjectRef::Adopt(NewDate(1000));
  EXPECT_EQ(VarType(date.Get()), QN_VARTYPE_DATE);
  EXPECT_EQ(variantToInt(date.Get()), 1000);
  EXPECT_TRUE(variantToBoolean(date.Get()));
  EXPECT_EQ(variantToDouble(date.Get()), 1000);
  EXPECT_EQ(TextOf(date.Get()), "2001-02-03 04:05:06");

  // To a Date by kind: Integers as unsigned seconds, Doubles, the Date
  // itself, texts parsed; nil and other objects raise.
  ObjectRef minusOne = ObjectRef::Adopt(intToVariant(-1));
  ObjectRef fromInt = ObjectRef::Adopt(VariantToDate(minusOne.Get()));
  ASSERT_TRUE(fromInt);
  // The bits of -1 read as unsigned are 2^32 - 1 = 4294967295.
  EXPECT_EQ(fromInt.As<FakeDate>()->seconds, 4294967295.0);
  ObjectRef same = ObjectRef::Adopt(VariantToDate(date.Get()));
  // A Date is handed back as itself, with a reference for the caller to release.
  EXPECT_EQ(same.Get(), date.Get());
  ObjectRef text = ObjectRef::Adopt(Str("12345")());
  ObjectRef parsed = ObjectRef::Adopt(VariantToDate(text.Get()));
  ASSERT_TRUE(parsed);
  // The result is 5 and not 12345: the text goes to the date parser and is not taken as a number
  // of seconds.
  EXPECT_EQ(parsed.As<FakeDate>()->seconds, 5);
  EXPECT_EQ(VariantToDate(nullptr), nullptr);
  RuntimeObject* out = nullptr;
  EXPECT_EQ(RaisedBy([&] { EXPECT_FALSE(VariantTryToDate(nullptr, &out)); }),
            "NilObjectException\n");
  ObjectRef plain = ObjectRef::Adopt(RuntimeNewObject(MakeClass("NotADate", nullptr, 24)));
  EXPECT_EQ(RaisedBy([&] { EXPECT_EQ(VariantToDate(plain.Get()), nullptr); }),
            "TypeMismatchException\n");
}

}  // namespace
