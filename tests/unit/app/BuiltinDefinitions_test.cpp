#include <gtest/gtest.h>

#include "DefinitionEntryRows.h"
#include "builtins/Bitwise.h"
#include "builtins/Blowfish.h"
#include "builtins/InertPlatform.h"
#include "builtins/MemoryBlock.h"
#include "builtins/RandomNumbers.h"
#include "objects/IntrinsicFunctionRegistry.h"

namespace {

TEST(BuiltinDefinitions, EveryRoutineStandsInTheEntryPointTable) {
  ObjectDefinition* (*const getters[])() = {
      MemoryBlockClassDefinition,        BlowfishClassDefinition,
      RandomClassDefinition,             BitwiseClassDefinition,
      KeyChainClassDefinition,           KeyChainItemClassDefinition,
      RegistryItemClassDefinition,       AppleEventClassDefinition,
      AppleEventRecordClassDefinition,   AppleEventDescListClassDefinition,
      AppleEventObjectSpecifierClassDefinition, AppleEventTemplateClassDefinition,
      AppleEventTargetClassDefinition,
  };
  for (auto getter : getters) ExpectEveryRoutineInTable(getter());
}

TEST(BuiltinDefinitions, GlobalFunctionsFindTheirRoutines) {
  for (const char* name :
       {"Rnd", "RGB", "HSV", "CMY", "Sqrt", "Round", "Abs", "Sign", "Max", "NewMemoryBlock",
        "BitwiseAnd", "BitwiseXor", "GetApplicationRegistryItem", "NewAppleEvent", "Speak",
        "GetRangeObjectDescriptor"}) {
    const MemberRow* row = FindIntrinsicFunction(name);
    ASSERT_NE(nullptr, row) << name;
    EXPECT_NE(nullptr, row->routine) << name;
  }
}

}  // namespace
