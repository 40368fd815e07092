// Plug-ins resolve the runtime's functions through the entry-point table of
// the whole program.
#include <gtest/gtest.h>

#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginResolver.h"
#include "runtime/plugins/PluginServices.h"
#include "runtime/plugins/QUILClassMethods.h"
#include "runtime/plugins/QUILObjects.h"

namespace {

// Each expectation compares the resolved address with that of the function linked into this test,
// so a name bound to another routine fails too.
TEST(PluginResolver, FindsEntryPointsWithoutRegardToCase) {
  EXPECT_EQ(PluginResolveEntryPoint("QUILLockObject"), (void*)&QUILLockObject);
  EXPECT_EQ(PluginResolveEntryPoint("quillockobject"), (void*)&QUILLockObject);
  EXPECT_EQ(PluginResolveEntryPoint("PluginRegisterClass"), (void*)&PluginRegisterClass);
  // An unknown, an empty and a null name all answer nullptr.
  EXPECT_EQ(PluginResolveEntryPoint("NoSuchEntryPointAnywhere"), nullptr);
  EXPECT_EQ(PluginResolveEntryPoint(""), nullptr);
  EXPECT_EQ(PluginResolveEntryPoint(nullptr), nullptr);
}

}  // namespace

namespace {

// Global functions are found by their declaration: overloads apart by
// their parameters, whatever module the plug-in names.
TEST(PluginResolver, GlobalMethodsByDeclaration) {
  // The asserts below keep the cases honest: with mid2 or mid3 null, a failed lookup would equal
  // the expected value and pass.
  void* mid2 = PluginResolveEntryPoint("StringDBCSMid2");
  void* mid3 = PluginResolveEntryPoint("StringDBCSMid3");
  ASSERT_NE(mid2, nullptr);
  ASSERT_NE(mid3, nullptr);
  // Letter case and a missing "Function" do not matter, but types do: start As Integer gives mid2,
  // a third Integer parameter gives mid3, while start As Double, an Integer result or a Sub gives
  // nullptr, as does the cut-off "Mid(".
  struct Case {
    const char* module;
    const char* declaration;
    void* found;
  } cases[] = {
      {"Strings", "Function Mid(s As String, start As Integer) As String", mid2},
      {nullptr, "mid(s as string, start as integer) as string", mid2},
      {"", "Function Mid(s As String, start As Integer, n As Integer) As String", mid3},
      {"Strings", "Function Mid(s As String, start As Double) As String", nullptr},
      {"Strings", "Function Mid(s As String, start As Integer) As Integer", nullptr},
      {"Strings", "Sub Mid(s As String, start As Integer)", nullptr},
      {"Strings", "Function NoSuchFunction() As String", nullptr},
      {"Strings", "Mid(", nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QUILLoadGlobalMethod(c.module, c.declaration), c.found) << c.declaration;
  // The lookup by declaration must itself be an entry point that resolves by name.
  EXPECT_EQ(PluginResolveEntryPoint("QUILLoadGlobalMethod"), (void*)&QUILLoadGlobalMethod);
}

}  // namespace
