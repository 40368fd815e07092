// The global-function rows that name the text built-ins take them as their
// routines, in both the global and the String-method forms.
#include <gtest/gtest.h>

#include "builtins/text/EndOfLine.h"
#include "builtins/text/NumberText.h"
#include "builtins/text/StringFunctions.h"
#include "objects/functions/IntrinsicFunctionRegistry.h"
#include "support/memory/CString.h"

namespace {

// Scans the rows in index order and returns the routine of the first one that matches in both name
// and form. Without a match it returns null, which then fails the caller's comparison with a real
// function.
void* RoutineOf(const char* name, bool extends) {
  for (int32_t i = 0; i < IntrinsicFunctionCount(); i++) {
    const MemberRow* row = IntrinsicFunctionAt(i);
    // The name is compared without regard to case. Comparing extendsAssigns with 0 first makes a
    // bool of it, so a non-zero value of any size matches extends == true.
    if (ustrcmpi(row->name, name) == 0 && (row->extendsAssigns != 0) == extends)
      return row->routine;
  }
  return nullptr;
}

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
  // The name is added to the message because the two addresses alone would not tell which row is
  // wrong.
  for (const auto& row : rows) EXPECT_EQ(row.second, RoutineOf(row.first, false)) << row.first;
  // InStr and InStrB have separate routines for the String-method form, whereas Mid uses
  // StringDBCSMid2 in both forms.
  EXPECT_EQ((void*)StringExtendsInStr, RoutineOf("InStr", true));
  EXPECT_EQ((void*)StringExtendsInStrB, RoutineOf("InStrB", true));
  EXPECT_EQ((void*)StringDBCSMid2, RoutineOf("Mid", true));
  EXPECT_EQ((void*)StringSplitB, RoutineOf("SplitB", true));
}

}  // namespace
