#include <gtest/gtest.h>

#include "ClassLibrary.h"
#include "DefinitionEntryRows.h"
#include "objects/IntrinsicClassRegistry.h"
#include "objects/IntrinsicFunctionRegistry.h"
#include "objects/ObjectCursor.h"
#include "objects/RuntimeModule.h"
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
    if (name.compare(0, 8, "Variant(") == 0) EXPECT_EQ(methods, 7) << name;
  }
}

TEST(VariantDefinitions, RegisteredWithTheClassLibrary) {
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

}  // namespace
