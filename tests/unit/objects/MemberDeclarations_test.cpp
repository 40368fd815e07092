/*
 * Checks the texts made from member rows: declarations as source code shows them, compact
 * signatures, type codes and names, and the availability condition of a class. Most tests fill a
 * MemberRow with Row, turn it into an ObjectMethod through a short-lived ObjectDefinition in
 * MethodFrom, and compare the resulting text exactly. Missing or unsupported types are tested
 * under a FailureCapture, since they are reported while a text still comes back.
 */
#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "objects/classes/MemberDeclarations.h"
#include "objects/classes/TypeDescriptor.h"

namespace {

std::string Str(const string& s) { return s.CString(); }

// Sends the row through ObjectDefinitionAddMethods, so the tests see a method as a definition
// holds it. The link to the next method is cleared because the list it belongs to ends with the
// local definition.
ObjectMethod MethodFrom(const MemberRow& row) {
  ObjectDefinition d;
  ObjectDefinitionAddMethods(&d, &row, 1);
  ObjectMethod m = *d.methods;  // a copy outlives the definition
  m.next = nullptr;
  return m;
}

// A null result makes a Sub. In the tests below, extendsAssigns 1 puts Extends before the first
// parameter and 2 puts Assigns before the last.
MemberRow Row(const char* name, const void* result, ParameterRecord* params, int32_t count,
              int32_t extendsAssigns = 0, uint32_t flags = 0) {
  MemberRow row = {};
  row.name = name;
  row.resultType = result;
  row.parameters = params;
  row.parameterCount = count;
  row.routine = (void*)&RuntimeNoOp;
  row.extendsAssigns = extendsAssigns;
  row.flags = flags;
  return row;
}

std::string Declaration(const MemberRow& row) {
  ObjectMethod m = MethodFrom(row);
  return Str(MethodDeclarationText(&m));
}

TEST(MemberDeclarations, DeclarationTexts) {
  ParameterRecord sn[] = {{"S", &gStringType, 0, 0, 0, {}}, {"N", &gIntegerType, 0, 0, 0, {}}};
  EXPECT_EQ(Declaration(Row("M", &gStringType, sn, 2, 1)),
            "Function M(Extends S As String, N As Integer) As String");

  // The parameter record keeps only the storage pointer, as an integer, so this string has to live
  // until the declaration has been made.
  string space(" ");
  ArrayType ints = {kTypeArray, (const TypeDescriptor*)&gIntegerType, 1};
  // The fourth field holds the default, and its text depends on the type: 1 becomes True for a
  // Boolean, 0xFF00 becomes &hFF00 for a Color, and 0 becomes Nil for an object. Flag bit 1 gives
  // ByRef, and the 1 in the fifth field gives ParamArray.
  ParameterRecord mixed[] = {
      {"flag", &gBooleanType, kParamOptional, 1, 0, {}},
      {"sep", &gStringType, kParamOptional, (intptr_t)space.Storage(), 0, {}},
      {"tint", &gColorType, kParamOptional | 1, 0xFF00, 0, {}},
      {"owner", ObjectClassDefinition(), kParamOptional, 0, 0, {}},
      {"n", &gIntegerType, kParamOptional, -3, 0, {}},
      {"values", &ints, 0, 0, 1, {}},
      {"v", &gDoubleType, 0, 0, 0, {}}};
  EXPECT_EQ(Declaration(Row("Set", nullptr, mixed, 7, 2, 0x4000)),
            "Private Sub Set(flag As Boolean=True, sep As String=\" \", "
            "ByRef tint As Color=&hFF00, owner As Object=Nil, n As Integer=-3, "
            "ParamArray values() As Integer, Assigns v As Double)");
}

TEST(MemberDeclarations, SignatureTexts) {
  ObjectDefinition owner;
  owner.className = string("C");
  ParameterRecord si[] = {{"a", &gStringType, 0, 0, 0, {}}, {"b", &gIntegerType, 1, 0, 0, {}}};
  ObjectMethod l = MethodFrom(Row("L", &gStringType, si, 2));
  // Reads as name, result code and parameter codes, parted by percent signs. The owner comes first
  // among the parameters as o<C>, and the by-reference integer is &i4.
  EXPECT_EQ(Str(MethodSignatureText(&l, &owner, false)), "L%s%o<C>s&i4");
  si[1].flags = 0;
  l = MethodFrom(Row("L", &gStringType, si, 2));
  EXPECT_EQ(Str(MethodSignatureText(&l, &owner, false)), "L%s%o<C>si4");
  // With true as the last argument the text starts with an equals sign, the result slot between
  // the percent signs stays empty, and the result code s moves to the end.
  EXPECT_EQ(Str(MethodSignatureText(&l, nullptr, true)), "=L%%si4s");
  // An alias takes the place of the name in the signature.
  l.aliasName = string("LL");
  EXPECT_EQ(Str(MethodSignatureText(&l, nullptr, false)), "LL%s%si4");
}

TEST(MemberDeclarations, TypeCodes) {
  ArrayType twoD = {kTypeArray, (const TypeDescriptor*)&gSingleType, 2};
  struct {
    const void* type;
    const char* code;
  } rows[] = {{&gStringType, "s"},  {&gIntegerType, "i4"}, {&gUIntegerType, "u4"},
              {&gBooleanType, "b"}, {&gSingleType, "f4"},  {&gDoubleType, "f8"},
              {&gColorType, "c"},   {&gPtrType, "p"},      {&gCStringType, "z"},
              {&gPStringType, "l"}, {&gWindowPtrType, "w"}, {&gClassType, "x"},
              {&twoD, "a2f4"},      {ObjectClassDefinition(), "o<Object>"}};
  for (auto& r : rows) EXPECT_EQ(Str(TypeCode(r.type)), r.code);
  FailureCapture failures;
  // A type without a code gives an empty text and a reported failure.
  EXPECT_EQ(Str(TypeCode(&gShortType)), "");
  EXPECT_TRUE(failures.Saw("0"));
  // The name leaves out the number of dimensions, which the code a2f4 does carry.
  EXPECT_EQ(Str(TypeName(&twoD)), "Single()");
  EXPECT_EQ(FindBuiltInType("ostype"), &gOSTypeType);
}

// Type names as descriptions write them: an array's dimensions are one
// more than the commas between its parentheses; anything else between them
// names no type.
TEST(MemberDeclarations, ArrayTypeNamesGiveTheirDimensions) {
  struct {
    const char* name;
    const char* code;  // null: no type
  } rows[] = {{"Integer()", "a1i4"},  {"Double(,)", "a2f8"},  {"String(,,)", "a3s"},
              {"Object(,)", "a2o<Object>"}, {"Integer(1)", nullptr}, {"Integer( )", nullptr},
              {"()", nullptr},        {"NoSuchType(,)", nullptr}, {"Integer", "i4"}};
  for (auto& r : rows) {
    const void* type = ResolveIntrinsicType(r.name);
    // These rows have something other than commas between the parentheses, or an element type that
    // is missing or unknown. There is no type to take a code from, so the loop moves on.
    if (!r.code) {
      EXPECT_EQ(nullptr, type) << r.name;
      continue;
    }
    ASSERT_NE(nullptr, type) << r.name;
    EXPECT_EQ(Str(TypeCode(type)), r.code) << r.name;
    EXPECT_EQ(type, ResolveIntrinsicType(r.name)) << r.name << ": made once";
  }
}

TEST(MemberDeclarations, PropertyTextsAndMissingTypes) {
  PropertyRow row = {0x10000, "Count", &gIntegerType, nullptr, nullptr, nullptr, nullptr, 0, 0};
  InstanceVariable* p = ObjectDefinitionAddProperties(&row, 1);
  EXPECT_EQ(Str(PropertyDeclarationText(p)), "Private Count As Integer");
  // Once set, the text replaces the name and type in the declaration, while Private still comes
  // from the row.
  p->text = string("Count() As Integer");
  EXPECT_EQ(Str(PropertyDeclarationText(p)), "Private Count() As Integer");
  delete p;

  FailureCapture failures;
  ParameterRecord untyped[] = {{"x", nullptr, 0, 0, 0, {}}};
  ObjectMethod m = MethodFrom(Row("Odd", nullptr, untyped, 1));
  // The null result and the untyped parameter both add nothing, which leaves just the name and the
  // two percent signs.
  EXPECT_EQ(Str(MethodSignatureText(&m, nullptr, false)), "Odd%%");
  EXPECT_TRUE(failures.Saw("param->parameterType"));
}

TEST(MemberDeclarations, AvailabilityConditions) {
  ObjectDefinition root, child;
  child.super = &root;
  EXPECT_EQ(Str(DefinitionAvailabilityCondition(&child)), "TargetHasGUI");
  // Set on the root but asked of the child, so the answer has to come through super.
  root.consoleSafe = 1;
  EXPECT_EQ(Str(DefinitionAvailabilityCondition(&child)), "true");
  // consoleSafe is still 1 here, so this also shows that consoleOnly wins over it.
  root.consoleOnly = 1;
  EXPECT_EQ(Str(DefinitionAvailabilityCondition(&child)), "not TargetHasGUI");
}

}  // namespace
