// The global-function registry: its rows, their order and flags, and how
// their link names reach the entry-point table.
#include <gtest/gtest.h>

#include <string>

#include "ObjectTestSupport.h"
#include "objects/classes/MemberDeclarations.h"
#include "objects/classes/ObjectDefinition.h"
#include "objects/functions/IntrinsicFunctionRegistry.h"
#include "support/memory/CString.h"

namespace {

// Compares addresses, so it finds the very row registered and not another row of the same name; -1
// means the row is not in the table.
int32_t IndexOf(const MemberRow* row) {
  for (int32_t i = 0; i < IntrinsicFunctionCount(); i++)
    if (IntrinsicFunctionAt(i) == row) return i;
  return -1;
}

// Joins the names with commas and marks an optional parameter with a question mark, so the second
// MsgBox row gives "message,buttons?,title?". A row without parameters gives an empty string.
std::string ParameterNames(const MemberRow* row) {
  std::string names;
  for (int32_t i = 0; i < row->parameterCount; i++) {
    const ParameterRecord& p = row->parameters[i];
    if (i) names += ",";
    names += std::string(p.name) + ((p.flags & kParamOptional) ? "?" : "");
  }
  return names;
}

// Builds a method around a copy of the row, with the row in place before ParameterListText is
// asked for the text. The temporary string that MethodDeclarationText returns lives until the
// std::string has been made from it.
std::string Declaration(const MemberRow* row) {
  ObjectMethod method;
  method.row = *row;
  method.name = string(row->name);
  method.parameterText = method.ParameterListText();
  return stringStorage::CString(MethodDeclarationText(&method).Storage());
}

TEST(IntrinsicFunctions, TheTableHas219RowsRegisteredOnce) {
  EXPECT_EQ(219, IntrinsicFunctionCount());
  // Building again must leave the table as it is: the count stays 219, and the indexes on either
  // side of the range, -1 and 219, give null.
  BuildIntrinsicFunctionTable();
  EXPECT_EQ(219, IntrinsicFunctionCount());
  EXPECT_EQ(nullptr, IntrinsicFunctionAt(219));
  EXPECT_EQ(nullptr, IntrinsicFunctionAt(-1));
  EXPECT_STREQ("OpenURLMovie", IntrinsicFunctionAt(0)->name);
  // Index 183 is the last row before the extension forms, which fill 184 to 218. A row added or
  // moved ahead of it shifts these positions.
  EXPECT_STREQ("_InitPluginEntrypoints", IntrinsicFunctionAt(183)->name);
  EXPECT_STREQ("InStrB", IntrinsicFunctionAt(218)->name);
}

TEST(IntrinsicFunctions, FlagsAndExtensionFormsAreWhereTheyBelong) {
  int flags0 = 0, flags4 = 0, console = 0, otherAny = 0, other = 0;
  for (int32_t i = 0; i < IntrinsicFunctionCount(); i++) {
    const MemberRow* row = IntrinsicFunctionAt(i);
    // The whole flag word is matched, not single bits, so a new combination fails by name here
    // instead of slipping into a tally.
    switch (row->flags) {
      case 0: flags0++; break;
      case 0x4: flags4++; break;
      case 0x804: console++; break;
      case 0x8004: otherAny++; break;
      case 0x8000: other++; break;
      default: ADD_FAILURE() << row->name << " flags " << row->flags;
    }
    // The String-method forms are the last 35 rows, and only they.
    EXPECT_EQ(i >= 184 ? kMemberExtends : 0, row->extendsAssigns) << i << " " << row->name;
  }
  // The five tallies add up to 219 (164 + 45 + 6 + 3 + 1), so a row whose flags change upsets two
  // of them.
  EXPECT_EQ(164, flags4);
  EXPECT_EQ(45, flags0);
  EXPECT_EQ(6, console);
  EXPECT_EQ(3, otherAny);
  EXPECT_EQ(1, other);
}

TEST(IntrinsicFunctions, NamedRowsCarryTheirLinkNamesParametersAndFlags) {
  // A name may have several rows, so a case gives the name and which of its rows is meant. The two
  // InStr rows differ in parameter order: the plain form starts with the optional Start, the
  // extension form with Source.
  struct Case {
    const char* name;
    int occurrence;  // 0: the first row of that name
    const char* linkName;
    const char* parameters;
    uint32_t flags;
  } cases[] = {
      {"MsgBox", 0, "RuntimeMsgBox", "message", 0},
      {"MsgBox", 1, "VB_RuntimeMsgBox", "message,buttons?,title?", 0},
      {"InStr", 0, "StringInStr", "Start?,Source,Find", 0x4},
      {"InStr", 1, "StringExtendsInStr", "Source,Start?,Find", 0x4},
      {"Print", 0, "RuntimeConsolePrint", "Message", 0x804},
      {"Input", 0, "RuntimeConsoleInput", "", 0x804},
      {"stdin", 0, "RuntimeGetStdIn", "", 0x804},
      {"stdout", 0, "RuntimeGetStdOut", "", 0x804},
      {"stderr", 0, "RuntimeGetStdErr", "", 0x804},
      {"_RuntimeRegisterConsoleAppObject", 0, "RuntimeRegisterConsoleAppObject", "App,Service",
       0x804},
      {"AppleMenuFolder", 0, "getAppleMenuFolder", "", 0x8004},
      {"ControlPanelsFolder", 0, "getControlPanelsFolder", "", 0x8004},
      {"ExtensionsFolder", 0, "getExtensionsFolder", "", 0x8004},
      {"App", 0, "getAppObject", "", 0x4},
      {"Trim", 1, "runTrim", "Str", 0x4},
      {"Mid", 0, "StringDBCSMid2", "Str,Start", 0x4},
      {"Mid", 1, "StringDBCSMid3", "Str,Start,Length", 0x4},
  };
  for (const Case& c : cases) {
    const MemberRow* row = nullptr;
    int seen = 0;
    // The occurrence counter moves only when the name matches. For MsgBox with occurrence 1, the
    // first match compares 0 with 1 and is passed over, and the second compares 1 with 1 and is
    // taken. The match is case-sensitive, unlike FindIntrinsicFunction.
    for (int32_t i = 0; i < IntrinsicFunctionCount() && !row; i++)
      if (strcmp(IntrinsicFunctionAt(i)->name, c.name) == 0 && seen++ == c.occurrence)
        row = IntrinsicFunctionAt(i);
    ASSERT_NE(nullptr, row) << c.name << " " << c.occurrence;
    EXPECT_STREQ(c.linkName, row->linkName) << c.name;
    EXPECT_EQ(c.parameters, ParameterNames(row)) << c.name;
    EXPECT_EQ(c.flags, row->flags) << c.name;
  }
  // The one-string-argument functions share one parameter record.
  EXPECT_EQ(FindIntrinsicFunction("Trim")->parameters, FindIntrinsicFunction("Len")->parameters);
}

TEST(IntrinsicFunctions, FindingByNameIgnoresCaseAndTakesTheFirstForm) {
  const MemberRow* mid = FindIntrinsicFunction("mid");
  ASSERT_NE(nullptr, mid);
  EXPECT_STREQ("Mid", mid->name);
  // Two parameters mark the shorter Mid form; the three-parameter form with Length is a later row
  // that a lookup by name does not reach.
  EXPECT_EQ(2, mid->parameterCount);
  EXPECT_EQ(173, IndexOf(mid));
  EXPECT_EQ(nullptr, FindIntrinsicFunction("NoSuchFunction"));
  EXPECT_EQ(nullptr, FindIntrinsicFunction(nullptr));
}

TEST(IntrinsicFunctions, SplitDelimiterDefaultsToOneSpace) {
  for (const char* name : {"Split", "SplitB"}) {
    const MemberRow* row = FindIntrinsicFunction(name);
    ASSERT_NE(nullptr, row);
    // Must hold before parameters[1] is read below.
    ASSERT_EQ(2, row->parameterCount);
    EXPECT_TRUE(row->parameters[1].flags & kParamOptional);
    EXPECT_EQ("Function " + std::string(name) +
                  "(Source As String, Delimiter As String=\" \") As String()",
              Declaration(row));
  }
}

TEST(IntrinsicFunctions, ANilRowIsReportedAndNotAdded) {
  // In place before the call, so that the failure for the null row is collected and can be looked
  // up afterwards.
  FailureCapture failures;
  int32_t count = IntrinsicFunctionCount();
  AddIntrinsicFunction(nullptr);
  EXPECT_EQ(count, IntrinsicFunctionCount());
  EXPECT_TRUE(failures.Saw("item"));
}

}  // namespace
