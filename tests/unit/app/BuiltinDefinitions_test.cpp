/*
 * Checks that the built-in classes and global functions can be found where the rest of the runtime
 * looks for them: the entry point table, the intrinsic function and class registries, and the
 * runtime's own class lookups. Each test starts from a definition getter or a name and follows it
 * to a routine or class.
 */
#include <gtest/gtest.h>

#include "ClassLibrary.h"
#include "DefinitionEntryRows.h"
#include "builtins/data/Blowfish.h"
#include "builtins/data/Collection.h"
#include "builtins/data/Dictionary.h"
#include "builtins/data/MemoryBlock.h"
#include "builtins/dates/Date.h"
#include "builtins/math/Bitwise.h"
#include "builtins/math/Random.h"
#include "builtins/platform/InertPlatform.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/functions/IntrinsicFunctionRegistry.h"

namespace {

TEST(BuiltinDefinitions, EveryRoutineStandsInTheEntryPointTable) {
  // A class is covered by this test only if its getter is listed here.
  ObjectDefinition* (*const getters[])() = {
      MemoryBlockClassDefinition,        BlowfishClassDefinition,
      RandomClassDefinition,             BitwiseClassDefinition,
      KeyChainClassDefinition,           KeyChainItemClassDefinition,
      RegistryItemClassDefinition,       AppleEventClassDefinition,
      AppleEventRecordClassDefinition,   AppleEventDescListClassDefinition,
      AppleEventObjectSpecifierClassDefinition, AppleEventTemplateClassDefinition,
      AppleEventTargetClassDefinition,   DateClassDefinition,
      DictionaryClassInit,               CollectionClassDefinition,
      CollectionElementClassDefinition,
  };
  for (auto getter : getters) ExpectEveryRoutineInTable(getter());
}

TEST(BuiltinDefinitions, GlobalFunctionsFindTheirRoutines) {
  for (const char* name :
       {"Rnd", "RGB", "HSV", "CMY", "Sqrt", "Round", "Abs", "Sign", "Max", "NewMemoryBlock",
        "BitwiseAnd", "BitwiseXor", "GetApplicationRegistryItem", "NewAppleEvent", "Speak",
        "GetRangeObjectDescriptor", "ParseDate"}) {
    const MemberRow* row = FindIntrinsicFunction(name);
    // Stops at a missing name, since the next line reads the row; a row without a routine only
    // fails and lets the other names be checked.
    ASSERT_NE(nullptr, row) << name;
    EXPECT_NE(nullptr, row->routine) << name;
  }
}

TEST(BuiltinDefinitions, DateDictionaryAndCollectionJoinTheClassLibrary) {
  // The classes have to be registered before they can be found by name.
  RegisterIntrinsicClasses();
  for (const char* name : {"Date", "Dictionary", "Collection", "CollectionElement"})
    EXPECT_NE(nullptr, FindIntrinsicClass(string(name))) << name;
  const MemberRow* parse = FindIntrinsicFunction("ParseDate");
  ASSERT_NE(nullptr, parse);
  ASSERT_EQ(2, parse->parameterCount);
  // Compared by address: the parameter must refer to the very definition the getter returns, not
  // to an equal one.
  EXPECT_EQ((const void*)DateClassDefinition(), parse->parameters[1].type);
  // The converter and the runtime's lookup must agree on one class object, or dictionaries made
  // through one would not match the class known to the other.
  EXPECT_EQ(DefinitionRuntimeClass(DictionaryClassInit()), RuntimeLookupDictionaryClass());
  EXPECT_EQ(DefinitionRuntimeClass(CollectionClassDefinition()), RuntimeLookupCollectionClass());
}

TEST(BuiltinDefinitions, DictionaryValuesByIndexAreAnEntryPoint) {
  DictionaryClassInit();
  ExpectEntry("dictionaryValueByIndex", (void*)dictionaryValueByIndex, "Dictionary");
}

}  // namespace
