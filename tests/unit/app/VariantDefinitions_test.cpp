/*
 * Checks the variant classes from two sides: their definitions, which must be complete and
 * reachable by name, and their values, which are boxed and then read back as text or tested for
 * being numeric. Each box made here is unlocked once its checks are done.
 */
#include <gtest/gtest.h>

#include "ClassLibrary.h"
#include "DefinitionEntryRows.h"
#include "builtins/text/NumberText.h"
#include "objects/ObjectCursor.h"
#include "objects/RuntimeModule.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/functions/IntrinsicFunctionRegistry.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantClass.h"

namespace {

// Compiled code binds every member of these classes by its link name, so
// each routine has its row, under the same function.
TEST(VariantDefinitions, EveryRoutineStandsInTheEntryPointTable) {
  ObjectDefinition* (*const getters[])() = {
      VariantClassDefinition,        VariantIntegerClassDefinition,
      VariantUIntegerClassDefinition, VariantStringClassDefinition,
      VariantDoubleClassDefinition,  VariantBooleanClassDefinition,
      VariantColorClassDefinition,   RuntimeModuleClassDefinition,
      ObjectCursorClassDefinition,
  };
  for (auto getter : getters) {
    ObjectDefinition* d = getter();
    ExpectEveryRoutineInTable(d);
    int32_t methods = 0;
    for (ObjectMethod* m = d->methods; m; m = m->Next()) ++methods;
    std::string name = d->className.CString();
    // Only names that begin with the eight characters "Variant(" must have seven methods. Plain
    // "Variant" is one character shorter and does not match, so its count is left open, as is that
    // of the other classes.
    if (name.compare(0, 8, "Variant(") == 0) EXPECT_EQ(methods, 7) << name;
  }
}

TEST(VariantDefinitions, RegisteredWithTheClassLibrary) {
  // Registration has to come before the lookups by name that follow.
  RegisterIntrinsicClasses();
  for (const char* name : {"Variant", "Runtime", "ObjectCursor"})
    EXPECT_NE(nullptr, FindIntrinsicClass(string(name))) << name;
  for (const char* name : {"VarType", "IsNull", "CStr", "IsNumeric"}) {
    const MemberRow* row = FindIntrinsicFunction(name);
    ASSERT_NE(nullptr, row) << name;
    EXPECT_NE(nullptr, row->routine) << name;
  }
}

// The texts of variants are the built-in functions' own number texts.
TEST(VariantDefinitions, TextsComeFromTheBuiltInNumberText) {
  // The cases cover a whole number that keeps its ".0", a change to exponent form at 1234.5, a
  // negative zero that loses its sign, and a value written with 17 significant digits.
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
  // This is the largest 32-bit unsigned value; read as a signed number it would come out as -1.
  RuntimeObject* big = uintToVariant(4294967295u);
  string digits = string::Adopt(UnsignedIntegerObjectToString(big));
  EXPECT_STREQ(digits.CString(), "4294967295");
  RuntimeUnlockObject(big);
}

// IsNumeric and CStr of the built-in functions read variants through the
// entry points by name.
TEST(VariantDefinitions, IsNumericAndCStrReadTheBoxes) {
  // A string box is judged by its content, so "12" is numeric and "abc" is not. Boolean and colour
  // boxes are not numeric, though they are made from the numbers 1 and 0xFF, and the colour's text
  // is padded to six hex digits.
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
