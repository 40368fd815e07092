// The small entry points of the runtime's main module.
#include <gtest/gtest.h>
#include <glib.h>
#include <math.h>

#include <string>
#include <vector>

#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/glue/RuntimeGlue.h"
#include "runtime/glue/RuntimeGlueConverters.h"
#include "runtime/glue/RuntimeGlueScript.h"
#include "runtime/linking/RelocEntry.h"

namespace {

RuntimeClass* NewClass(RuntimeClass* base, int32_t events, const char* name) {
  RuntimeClass* c = RuntimeNewClass(base, 0, 0, events, 0, 0);
  c->className = string(name).ExtractStringStorage();
  // Leaves 8 bytes from offset 24, room for the one string pointer that the string field test
  // keeps there.
  c->instanceSize = 24 + 8;
  return c;
}

// Values outside the 32-bit range and NaN all give INT32_MIN: 2147483648.0 is one past the largest
// integer and does not clamp to it.
TEST(RuntimeGlue, NumericConversionsTruncateTowardZero) {
  struct Case {
    double value;
    int32_t expected;
  } cases[] = {{3.9, 3},           {-3.9, -3},         {0.0, 0},
               {-0.5, 0},          {2147483647.0, 2147483647},
               {2147483648.0, INT32_MIN}, {-2147483649.0, INT32_MIN}, {NAN, INT32_MIN}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, FPToInt(c.value)) << c.value;
    // Only small values are tried as float. 2147483647.0 would round up to 2147483648.0 as a float
    // and no longer match its expected value. NaN fails the comparison and is skipped too.
    if (fabs(c.value) < 16777216.0) EXPECT_EQ(c.expected, SingleToInt((float)c.value)) << c.value;
  }
  EXPECT_EQ(-7.0, IntToFP(-7));
  EXPECT_EQ(2147483647.0, IntToFP(INT32_MAX));
}

// Follows the reference counts: a new object has 1, the table's own reference makes 2, and each
// object handed out adds one that the caller must release. Replacing an entry, or setting it to
// nil, gives back the table's reference.
TEST(RuntimeGlue, ProjectObjectsAreHandedOutWithAReference) {
  EXPECT_EQ(nullptr, RuntimeProjectObject(0));
  EXPECT_EQ(nullptr, RuntimeProjectObject(-1));
  EXPECT_EQ(nullptr, RuntimeProjectObject(1000));
  RuntimeClass* c = NewClass(nullptr, 0, "ProjectThing");
  RuntimeObject* first = RuntimeNewObject(c);
  RuntimeObject* second = RuntimeNewObject(c);
  SetProjectObject(3, first);
  EXPECT_EQ(2, first->refCount);
  RuntimeObject* got = RuntimePictureReference(3);
  EXPECT_EQ(first, got);
  EXPECT_EQ(3, first->refCount);
  RuntimeUnlockObject(got);
  SetProjectObject(3, second);  // releases the one it replaces
  EXPECT_EQ(1, first->refCount);
  EXPECT_EQ(nullptr, RuntimeProjectObject(2));
  SetProjectObject(0, first);  // index 0 stays empty
  EXPECT_EQ(nullptr, RuntimeProjectObject(0));
  SetProjectObject(3, nullptr);
  EXPECT_EQ(1, second->refCount);
  RuntimeUnlockObject(first);
  RuntimeUnlockObject(second);
}

// These two are never called; their addresses only serve to tell which class's table a lookup
// used.
extern "C" void GlueHandlerA() {}
extern "C" void GlueHandlerB() {}

TEST(RuntimeGlue, HookCodeIsFoundInTheClassOrItsSupers) {
  RuntimeClass* base = NewClass(nullptr, 2, "GlueBase");
  RuntimeClass* derived = NewClass(base, 3, "GlueDerived");
  // The handlers are set after both classes exist, so the one found for derived at index 1 must
  // come from looking in base at the time of the call, not from a table copied when derived was
  // made.
  base->eventTable[1].handler = (void*)GlueHandlerA;
  derived->eventTable[2].handler = (void*)GlueHandlerB;
  EXPECT_EQ((void*)GlueHandlerB, RuntimeFindHookCode(derived, 2));
  EXPECT_EQ((void*)GlueHandlerA, RuntimeFindHookCode(derived, 1));
  EXPECT_EQ(nullptr, RuntimeFindHookCode(derived, 0));
  EXPECT_EQ(nullptr, RuntimeFindHookCode(derived, 3));
  EXPECT_EQ(nullptr, RuntimeFindHookCode(derived, -1));
  EXPECT_EQ(nullptr, RuntimeFindHookCode(nullptr, 0));
}

// The setter takes a reference of its own (1 to 2) and the getter adds one for its caller (2 to
// 3), which must be released. Storing nil drops the field's reference, so the count is back at 1.
TEST(RuntimeGlue, StringFieldsGoThroughTheStringClass) {
  RuntimeObject* o = RuntimeNewObject(NewClass(nullptr, 0, "GlueText"));
  string text("field");
  SSToStringSetter(o, 24, text.Storage());
  EXPECT_EQ(2, text.Storage()->mRefCount);
  stringStorage* got = StringToSSGetter(o, 24);
  EXPECT_EQ(text.Storage(), got);
  EXPECT_EQ(3, text.Storage()->mRefCount);
  RuntimeUnlockString(got);
  SSToStringSetter(o, 24, nullptr);
  EXPECT_EQ(1, text.Storage()->mRefCount);
  EXPECT_EQ(nullptr, StringToSSGetter(o, 24));
  // A nil object has no fields, at any offset.
  for (int32_t offset : {0, 24, 40}) {
    EXPECT_EQ(nullptr, StringToSSGetter(nullptr, offset));
    SSToStringSetter(nullptr, offset, text.Storage());
    EXPECT_EQ(1, text.Storage()->mRefCount);
  }
  RuntimeUnlockObject(o);
}

std::vector<RuntimeObject*> gUnhandled;

TEST(RuntimeGlue, NilObjectRaisesNilObjectException) {
  gUnhandled.clear();
  // The handler takes a reference of its own, so that the exception can still be examined after
  // RuntimeNilObject has returned; the test releases it at the end.
  SetUnhandledExceptionHandler([](RuntimeObject* e) {
    RuntimeLockObject(e);
    gUnhandled.push_back(e);
  });
  RuntimeNilObject();
  SetUnhandledExceptionHandler(nullptr);
  ASSERT_EQ(1u, gUnhandled.size());
  EXPECT_STREQ("NilObjectException",
               stringStorage::CString(gUnhandled[0]->runtimeClass->className));
  RuntimeUnlockObject(gUnhandled[0]);
}

TEST(RuntimeGlue, MenuReferencesComeFromTheWindowLayer) {
  string name("Edit");
  EXPECT_EQ(nullptr, RuntimeMenuReference(name.Storage()));
  static std::string asked;
  // Static, like asked, because the finder lambda captures nothing. The static keeps the reference
  // from creation, and the finder adds one for the caller to release.
  static RuntimeObject* item = RuntimeNewObject(NewClass(nullptr, 0, "GlueMenuItem"));
  SetMenuItemFinder([](const string& n) {
    asked = stringStorage::CString(n.Storage());
    RuntimeLockObject(item);
    return item;
  });
  RuntimeObject* got = RuntimeMenuReference(name.Storage());
  SetMenuItemFinder(nullptr);
  EXPECT_EQ(item, got);
  EXPECT_EQ("Edit", asked);
  RuntimeUnlockObject(got);
}

TEST(RuntimeGlue, TheScriptInterfaceDoesNothing) {
  RuntimeScriptExecute();
  RuntimeAddStringScriptParam();
  RuntimeAddIntegerScriptParam();
  RuntimeCompleteParamScriptExecute();
  EXPECT_EQ(0, RuntimeScriptFunction());
  EXPECT_EQ(0, RuntimeStartParamScript());
  EXPECT_EQ(0, RuntimeCompleteParamScriptFunction());
}

std::string Text(const string& s) { return stringStorage::CString(s.Storage()); }

TEST(BasicValueConverters, BooleanIsTrueExactlyForTheTextTrue) {
  const BasicValueConverter* row = FindBasicValueConverter(&gBooleanType);
  ASSERT_NE(nullptr, row);
  struct Case {
    const char* text;
    uint8_t value;
  } cases[] = {{"True", 1}, {"TRUE", 1}, {"true", 1}, {"Yes", 0},
               {"1", 0},    {"-1", 0},   {"", 0},     {"True ", 0}};
  for (const Case& c : cases) {
    // Starts at neither 0 nor 1, so a text that counts as false must still be written as 0.
    // Conversion succeeds for every text here, even an empty one.
    uint8_t value = 7;
    EXPECT_TRUE(row->fromText(string(c.text), &value));
    EXPECT_EQ(c.value, value) << c.text;
  }
  uint8_t t = 1, f = 0;
  EXPECT_EQ("True", Text(row->toText(&t)));
  EXPECT_EQ("False", Text(row->toText(&f)));
  EXPECT_EQ(kEncodingASCII, row->toText(&t).Storage()->mEncoding);
}

TEST(BasicValueConverters, UIntegerColorAndStringRoundTrip) {
  const BasicValueConverter* uinteger = FindBasicValueConverter(&gUIntegerType);
  ASSERT_NE(nullptr, uinteger);
  // Both numbers are above INT32_MAX, so a conversion through a signed 32-bit integer would show:
  // 4294967295 would come out as -1.
  uint32_t big = 4294967295u, back = 0;
  EXPECT_EQ("4294967295", Text(uinteger->toText(&big)));
  EXPECT_TRUE(uinteger->fromText(string("4000000000"), &back));
  EXPECT_EQ(4000000000u, back);

  const BasicValueConverter* color = FindBasicValueConverter(&gColorType);
  ASSERT_NE(nullptr, color);
  // Colors are written in decimal, not hex: 0xFF0000 is 255 * 65536 = 16711680.
  int32_t c = 0xFF0000, parsed = 0;
  EXPECT_EQ("16711680", Text(color->toText(&c)));
  EXPECT_TRUE(color->fromText(string("255"), &parsed));
  EXPECT_EQ(255, parsed);

  const BasicValueConverter* text = FindBasicValueConverter(&gStringType);
  ASSERT_NE(nullptr, text);
  string value("kept");
  stringStorage* slot = nullptr;
  // The slot shares the value's storage and does not copy it; the count of 2 is the slot's own
  // reference, which is released below.
  EXPECT_TRUE(text->fromText(value, &slot));
  EXPECT_EQ(value.Storage(), slot);
  EXPECT_EQ(2, value.Storage()->mRefCount);
  EXPECT_EQ("kept", Text(text->toText(&slot)));
  char* cText = BasicStringToCString(slot);
  EXPECT_STREQ("kept", cText);
  g_free(cText);
  RuntimeUnlockString(slot);
  EXPECT_EQ(nullptr, FindBasicValueConverter(&gDoubleType));
}

}  // namespace
