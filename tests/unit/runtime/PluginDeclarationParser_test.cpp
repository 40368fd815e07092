/*
 * Exercises ParsePluginDeclaration, which reads one line of declaration text into a
 * ParsedDeclaration: a name, a kind, parameter records and an optional result type. The tests go
 * from accepted forms to refused ones, where the problem text tells why. Basic and class types are
 * checked by address against shared definitions, array types by their content. The last test
 * follows ownership, as a declaration holds what its parse made until the parameters are taken
 * from it.
 */
#include "runtime/plugins/PluginDeclarationParser.h"

#include <gtest/gtest.h>

#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/classes/ObjectDefinition.h"

namespace {

std::string Text(const string& s) { return s.CString(); }

TEST(PluginDeclarationParser, FunctionWithParametersAndResult) {
  ParsedDeclaration d;
  ASSERT_TRUE(ParsePluginDeclaration("Function Sum(a As Integer, b As Integer) As Integer", &d));
  EXPECT_EQ(Text(d.name), "Sum");
  ASSERT_EQ(d.parameterCount, 2);
  EXPECT_STREQ(d.parameters[0].name, "a");
  EXPECT_STREQ(d.parameters[1].name, "b");
  EXPECT_EQ(d.parameters[0].type, &gIntegerType);
  EXPECT_EQ(d.parameters[1].flags, 0u);
  EXPECT_EQ(d.resultType, &gIntegerType);
  EXPECT_EQ(Text(d.resultTypeName), "Integer");
  EXPECT_EQ(Text(d.parameterText), "a As Integer, b As Integer");
  EXPECT_EQ(d.kind, 0);
}

TEST(PluginDeclarationParser, SubWithoutParametersOrResult) {
  // Sub, empty parentheses and a trailing comment add nothing: the three spellings give the same
  // declaration.
  for (const char* text : {"Sub Clear()", "Clear", "Clear() ' a comment"}) {
    ParsedDeclaration d;
    ASSERT_TRUE(ParsePluginDeclaration(text, &d)) << text;
    EXPECT_EQ(Text(d.name), "Clear");
    EXPECT_EQ(d.parameterCount, 0);
    EXPECT_EQ(d.resultType, nullptr);
    EXPECT_TRUE(d.resultTypeName.IsEmpty());
  }
}

TEST(PluginDeclarationParser, ArrayByReferenceWithDefault) {
  ParsedDeclaration d;
  ASSERT_TRUE(ParsePluginDeclaration("Value(ByRef x() As Double = -1)", &d));
  ASSERT_EQ(d.parameterCount, 1);
  // The cast holds only for an array type, so the kind is asserted before the element type and
  // dimensions are read.
  const ArrayType* array = static_cast<const ArrayType*>(d.parameters[0].type);
  ASSERT_EQ(array->kind, kTypeArray);
  EXPECT_EQ(array->elementType, AsType(&gDoubleType));
  EXPECT_EQ(array->dimensions, 1);
  // One flag word carries both facts, so by-reference is read through its mask; the default value
  // is what makes the parameter optional.
  EXPECT_EQ(d.parameters[0].flags & kParamByRefMask, 1u);
  EXPECT_TRUE(d.parameters[0].flags & kParamOptional);

  ASSERT_TRUE(ParsePluginDeclaration("Function Rows(ByVal n As Integer) As String()", &d));
  EXPECT_EQ(d.parameters[0].flags, 0u);
  EXPECT_EQ(static_cast<const ArrayType*>(d.resultType)->elementType, AsType(&gStringType));
  EXPECT_EQ(Text(d.resultTypeName), "String()");
}

TEST(PluginDeclarationParser, ExtendsAndAssignsGiveTheKind) {
  struct Case {
    const char* text;
    int32_t kind;
  } cases[] = {
      {"Append(Extends a As String, s As String)", kMemberExtends},
      {"Item(i As Integer, Assigns v As String)", kMemberAssigns},
      {"Both(Extends a As String, Assigns v As Boolean)", kMemberExtends | kMemberAssigns},
      {"Late(a As String, Extends b As String)", 0},
  };
  // The kind is a bit set, so Both gives the two bits together. Extends counts on the first
  // parameter: Late still parses, but with kind 0.
  for (const Case& c : cases) {
    ParsedDeclaration d;
    ASSERT_TRUE(ParsePluginDeclaration(c.text, &d)) << c.text;
    EXPECT_EQ(d.kind, c.kind) << c.text;
  }
}

TEST(PluginDeclarationParser, ClassTypesAndOldNames) {
  // Static because the registry keeps this very address, which must stay valid after the test.
  static ObjectDefinition recordSet;
  recordSet.className = string("RecordSet");
  RegisterIntrinsicClass(&recordSet);
  ParsedDeclaration d;
  ASSERT_TRUE(ParsePluginDeclaration("Find(c As DatabaseCursor, o As Object) As RecordSet", &d));
  EXPECT_EQ(d.parameters[0].type, &recordSet);
  EXPECT_EQ(d.parameters[1].type, ObjectClassDefinition());
  EXPECT_EQ(d.resultType, &recordSet);
}

TEST(PluginDeclarationParser, MalformedDeclarationsAreRefused) {
  struct Case {
    const char* text;
    const char* problem;
  } cases[] = {
      {"", "Invalid plugin method format"},
      {"(a As Integer)", "Invalid plugin method format"},
      {"F(a Integer)", "Invalid plugin method format"},
      {"F(ByRef ByVal a As Integer)", "Invalid plugin method format"},
      {"F(a As Integer; b As Integer)", "Invalid plugin method format"},
      {"F(a As Integer", "Invalid plugin method format"},
      {"F(a As Integer =)", "Invalid plugin method format"},
      {"F(a As NoSuchTypeAnywhere)", "Unknown type \"NoSuchTypeAnywhere\""},
      {"F() As 12", "Invalid return type"},
      {"F As NoSuchTypeAnywhere", "Invalid return type"},
  };
  for (const Case& c : cases) {
    ParsedDeclaration d;
    EXPECT_FALSE(ParsePluginDeclaration(c.text, &d)) << c.text;
    // An unknown parameter type is named in the problem, while a bad result type gets one fixed
    // text, be it a number or an unknown name.
    EXPECT_EQ(Text(d.problem), c.problem) << c.text;
  }
  ParsedDeclaration d;
  EXPECT_FALSE(ParsePluginDeclaration(nullptr, &d));
}

// What a parse made goes with whoever holds it: an event takes the
// parameter records (names and array types with them), the parse keeps
// and frees the rest, and a parse into a used declaration frees the old.
TEST(PluginDeclarationParser, WhatAParseMadeGoesWithItsHolder) {
  ParsedDeclaration d;
  ASSERT_TRUE(ParsePluginDeclaration("Rows(ByRef x() As Double, n As Integer) As String()", &d));
  ASSERT_TRUE(ParsePluginDeclaration("Rows(ByRef x() As Double, n As Integer) As String()", &d));
  ObjectHook* hook = new ObjectHook();
  // The count is copied first, since TakeParameters clears both the pointer and the count in d.
  hook->parameterCount = d.parameterCount;
  hook->parameters = d.TakeParameters();
  hook->ownsParameters = true;
  EXPECT_EQ(d.parameters, nullptr);
  EXPECT_EQ(d.parameterCount, 0);
  ASSERT_NE(d.resultType, nullptr);
  EXPECT_STREQ(hook->parameters[0].name, "x");
  EXPECT_EQ(AsType(hook->parameters[0].type)->kind, kTypeArray);
  // Frees the parameter records through ownsParameters; d still holds the String() result type and
  // frees it at the end of the scope.
  delete hook;
}

}  // namespace
