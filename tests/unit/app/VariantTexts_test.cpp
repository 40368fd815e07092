// Variants and the built-in functions: texts and IsNumeric.
#include <gtest/gtest.h>

#include "builtins/text/NumberText.h"
#include "objects/variants/VariantBoxes.h"

namespace {

// The texts of variants are the built-in functions' own number texts.
TEST(VariantDefinitions, TextsComeFromTheBuiltInNumberText) {
  struct {
    double value;
    const char* text;
  } cases[] = {{1, "1.0"}, {1234.5, "1.2345e+3"}, {-0.0, "0.0"}, {1e-5, "1.0000000000000001e-05"}};
  for (auto& c : cases) {
    RuntimeObject* v = doubleToVariant(c.value);
    string text = string::Adopt(DoubleObjectToString(v));
    EXPECT_STREQ(text.CString(), c.text) << c.value;
    RuntimeUnlockObject(v);
  }
  RuntimeObject* big = uintToVariant(4294967295u);
  string digits = string::Adopt(UnsignedIntegerObjectToString(big));
  EXPECT_STREQ(digits.CString(), "4294967295");
  RuntimeUnlockObject(big);
}

// IsNumeric and CStr of the built-in functions read variants through the
// entry points by name.
TEST(VariantDefinitions, IsNumericAndCStrReadTheBoxes) {
  struct {
    RuntimeObject* v;
    bool numeric;
    const char* text;
  } cases[] = {{intToVariant(12), true, "12"},
               {doubleToVariant(2.5), true, "2.5"},
               {stringToVariant(string("12").Storage()), true, "12"},
               {stringToVariant(string("abc").Storage()), false, "abc"},
               {booleanToVariant(1), false, "True"},
               {colorToVariant(0xFF), false, "&h0000FF"}};
  for (auto& c : cases) {
    EXPECT_EQ(RuntimeIsNumeric(c.v), c.numeric) << c.text;
    string text = string::Adopt(runCStr(c.v));
    EXPECT_STREQ(text.CString(), c.text);
    RuntimeUnlockObject(c.v);
  }
}

}  // namespace
