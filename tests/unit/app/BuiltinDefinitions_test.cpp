#include <gtest/gtest.h>

#include "builtins/Bitwise.h"
#include "builtins/Blowfish.h"
#include "builtins/InertPlatform.h"
#include "builtins/MemoryBlock.h"
#include "builtins/RandomNumbers.h"
#include "objects/IntrinsicFunctionRegistry.h"
#include "runtime/RelocEntry.h"

namespace {

// The entry-point table row of the link name binds the routine.
void ExpectEntry(const char* linkName, void* routine, const std::string& where) {
  if (!linkName && !routine) return;
  ASSERT_NE(nullptr, linkName) << where;
  RelocEntry* entry = FindRelocEntry(linkName);
  ASSERT_NE(nullptr, entry) << linkName << " in " << where;
  EXPECT_EQ(routine, entry->code) << linkName << " in " << where;
}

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
  for (auto getter : getters) {
    ObjectDefinition* d = getter();
    std::string name = d->className.CString();
    ExpectEntry(d->initializer.linkName, d->initializer.toc, name + " initializer");
    ExpectEntry(d->finalizer.linkName, d->finalizer.toc, name + " finalizer");
    for (ObjectMethod* m = d->methods; m; m = m->Next()) {
      ExpectEntry(m->row.linkName, m->row.routine, name + "." + m->row.name);
      ExpectEntry(m->row.setterLinkName, m->row.setter, name + "." + m->row.name + " setter");
    }
    for (InstanceVariable* p = d->properties; p; p = p->Next()) {
      ExpectEntry(p->getterName, p->getter, name + "." + p->name.CString());
      ExpectEntry(p->setterName, p->setter, name + "." + p->name.CString() + " setter");
    }
  }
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
