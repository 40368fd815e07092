// The global-function rows that name the text built-ins take them as their
// routines, in both the global and the String-method forms.
#include <gtest/gtest.h>

#include "builtins/EndOfLine.h"
#include "builtins/NumberText.h"
#include "builtins/StringFunctions.h"
#include "objects/IntrinsicFunctionRegistry.h"
#include "support/CString.h"

namespace {

// Finds the first row whose name matches without case and whose form, global or method, is the one
// asked for. Both conditions are needed because a name such as InStr has a row for each form. A
// missing row gives nullptr, which then fails the caller's comparison.
void* RoutineOf(const char* name, bool extends) {
  for (int32_t i = 0; i < IntrinsicFunctionCount(); i++) {
    const MemberRow* row = IntrinsicFunctionAt(i);
    if (ustrcmpi(row->name, name) == 0 && (row->extendsAssigns != 0) == extends)
      return row->routine;
  }
  return nullptr;
}

// The routines have different signatures, so they are compared as untyped addresses. Mid uses one
// routine for both forms, while InStr and InStrB have separate ones for the method form.
TEST(GlobalFunctionRows, NameTheTextBuiltIns) {
  const std::pair<const char*, void*> rows[] = {
      {"Left", (void*)StringDBCSLeft},       {"LeftB", (void*)StringLeft},
      {"Mid", (void*)StringDBCSMid2},        {"InStr", (void*)StringInStr},
      {"InStrB", (void*)StringInStrB},       {"StrComp", (void*)StringStrCompare},
      {"ReplaceAll", (void*)StringReplaceAll}, {"CountFields", (void*)StringCountFields},
      {"NthField", (void*)StringNthField},   {"Split", (void*)StringSplit},
      {"Join", (void*)StringJoin},           {"Trim", (void*)runTrim},
      {"Str", (void*)StringStr},             {"Val", (void*)StringVal},
      {"CStr", (void*)runCStr},              {"CDbl", (void*)runCDbl},
      {"Chr", (void*)StringDBCSChr},         {"Format", (void*)StringFormat},
      {"Hex", (void*)RuntimeHex},            {"IsNumeric", (void*)RuntimeIsNumeric},
      {"_NumericType", (void*)RuntimeTypeOfNumeric}, {"Ticks", (void*)RuntimeTicks},
      {"Microseconds", (void*)RuntimeMicroseconds}, {"EndOfLine", (void*)RuntimeGetEndOfLineObject},
      {"ReplaceLineEndings", (void*)RuntimeReplaceLineEndings},
  };
  for (const auto& row : rows) EXPECT_EQ(row.second, RoutineOf(row.first, false)) << row.first;
  EXPECT_EQ((void*)StringExtendsInStr, RoutineOf("InStr", true));
  EXPECT_EQ((void*)StringExtendsInStrB, RoutineOf("InStrB", true));
  EXPECT_EQ((void*)StringDBCSMid2, RoutineOf("Mid", true));
  EXPECT_EQ((void*)StringSplitB, RoutineOf("SplitB", true));
}

}  // namespace

#include "builtins/TextServicesRegistration.h"
#include "objects/TextServices.h"

namespace {

// Calls the built-ins only through the registered table of function pointers. The table is shared
// by the whole process and is cleared at the end, so code that runs later has to register it
// again.
TEST(TextServices, TheObjectModelReachesTheBuiltIns) {
  RegisterTextServices();
  const TextServices& services = GetTextServices();
  ASSERT_NE(nullptr, services.formatNumber);
  // 17 counts significant digits: one before the point and sixteen after it.
  EXPECT_STREQ("1.0000000000000000e+5", services.formatNumber(1e5, 0, 17).CString());
  // 4294967295 is 2^32 - 1, too large for a signed 32-bit integer.
  EXPECT_STREQ("4294967295", services.formatSpecApply(4294967295.0, string("-#")).CString());
  EXPECT_EQ(255, services.stringVal(string("&hFF").Storage()));
  EXPECT_EQ(0, services.stringCompare(string("abc").Storage(), string("ABC").Storage()));
  EXPECT_FALSE(services.isNumeric(nullptr));
  SetTextServices(nullptr);
  EXPECT_EQ(nullptr, GetTextServices().formatNumber);
}

}  // namespace
