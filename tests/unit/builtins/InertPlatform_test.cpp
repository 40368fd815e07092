#include <gtest/gtest.h>

#include <math.h>

#include "ValueClassTestSupport.h"
#include "builtins/platform/InertPlatform.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/PropertyAccessors.h"

namespace {

TEST(InertPlatform, TheRegistryCannotBeReached) {
  RuntimeObject* item = DefinitionNewInstance(RegistryItemClassDefinition());
  ASSERT_NE(nullptr, item);
  string path("HKEY_CURRENT_USER");
  EXPECT_EQ("RegistryAccessErrorException",
            RaisedClass([&] { RegistryItemPathCtor(item, path.Storage()); }));
  EXPECT_EQ("RegistryAccessErrorException", RaisedClass([&] { RegistryItemCopyCtor(item, item); }));
  // Starts as a non-nil object, so the nil check below proves that the call returned and assigned
  // its result even though it raised.
  RuntimeObject* found = item;
  EXPECT_EQ("RegistryAccessErrorException",
            RaisedClass([&] { found = RuntimeGetDefaultApplicationRegistryItem(); }));
  EXPECT_EQ(nullptr, found);
  EXPECT_EQ(-1, RegistryItemKeyCountGetter(item, 0));
  EXPECT_EQ(-1, RegistryItemFolderCountGetter(item, 0));
  EXPECT_EQ(-1, RegistryItemKeyTypeGetter(item, 0));
  EXPECT_EQ(nullptr, RegistryItemValueGetter(item, string("x").Storage()));
  EXPECT_EQ(0, RegistryItemNumValueGetter(item, string("x").Storage()));
  RuntimeUnlockObject(item);
}

TEST(InertPlatform, StubsAnswerTheirFixedResults) {
  RuntimeObject* event = DefinitionNewInstance(AppleEventClassDefinition());
  EXPECT_EQ(0, appleEventSend(event));
  EXPECT_EQ(nullptr, appleEventReplyStringGetter(event, 0));
  EXPECT_EQ(0.0, appleEventReplyDoubleGetter(event, 0));
  EXPECT_EQ(0.0, appleEventGetSingleParam(event, string("----").Storage()));
  // Timeout is the object's own field: it keeps what is assigned.
  intSetter(event, (int32_t)offsetof(InertHandleObject, value), 120);
  // The assigned 7 is dropped: the reply getter still gives 0, and the object's stored 120 is not
  // overwritten.
  appleEventReplyIntegerSetter(event, 0, 7);
  EXPECT_EQ(120, intGetter(event, (int32_t)offsetof(InertHandleObject, value)));
  EXPECT_EQ(0, appleEventReplyIntegerGetter(event, 0));
  RuntimeUnlockObject(event);

  RuntimeObject* chain = DefinitionNewInstance(KeyChainClassDefinition());
  EXPECT_EQ(nullptr, KeyChainFindPassword(chain, nullptr));
  // A key chain has the same value field as the event object, and it starts at 0.
  EXPECT_EQ(0, intGetter(chain, (int32_t)offsetof(InertHandleObject, value)));
  RuntimeUnlockObject(chain);
  EXPECT_EQ(0, systemGetKeyChainCount());
  EXPECT_EQ(nullptr, systemGetDefaultKeyChain());
  EXPECT_EQ(nullptr, newAppleEventObject(nullptr, nullptr, nullptr));
  RuntimeSpeak(string("hello").Storage(), 1);
}

}  // namespace
