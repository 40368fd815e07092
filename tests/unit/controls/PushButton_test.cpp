// The PushButton before it has a pane (no window): its setters store, its
// getters read back what was stored, Push does nothing, and its action
// receivers are held until removed or until the button goes.
#include <gtest/gtest.h>

#include "controls/pushbutton/PushButton.h"
#include "objects/classes/DefinitionConverter.h"
#include "runtime/binding/ReceiverList.h"
#include "support/strings/String.h"

namespace {

TEST(PushButton, WithoutAPaneSettersStoreAndGettersReadBack) {
  RuntimeObject* button = DefinitionNewInstance(PushButtonClassDefinition());
  ASSERT_TRUE(button);
  EXPECT_EQ(pushButtonTitleGetter(button, 0), nullptr);
  string caption("&Save");
  pushButtonTitleSetter(button, 0, caption.Storage());
  string read = string::Adopt(pushButtonTitleGetter(button, 0));
  EXPECT_STREQ(read.CString(), "&Save");

  // The roles take the value's low byte.
  const struct {
    int32_t value;
    int32_t stored;
  } kFlags[] = {{1, 1}, {0, 0}, {0x100, 0}, {0x101, 1}, {-1, 1}};
  for (const auto& flag : kFlags) {
    pushButtonDefaultSetter(button, 0, flag.value);
    pushButtonCancelSetter(button, 0, flag.value);
    EXPECT_EQ(pushButtonDefaultGetter(button, 0), flag.stored) << flag.value;
    EXPECT_EQ(pushButtonCancelGetter(button, 0), flag.stored) << flag.value;
  }
  pushButtonPush(button);  // no pane: nothing happens
  RuntimeUnlockObject(button);
}

TEST(PushButton, HoldsItsActionReceiversUntilRemovedOrGone) {
  RuntimeObject* button = DefinitionNewInstance(PushButtonClassDefinition());
  RuntimeObject* first = DefinitionNewInstance(PushButtonClassDefinition());
  RuntimeObject* second = DefinitionNewInstance(PushButtonClassDefinition());
  pbAddActionNotificationReceiver(button, first);
  pbAddActionNotificationReceiver(button, second);
  pbAddActionNotificationReceiver(button, second);
  EXPECT_EQ(ReceiverListCount(&PushButtonFields(button)->receivers), 3);
  EXPECT_EQ(first->refCount, 2);
  EXPECT_EQ(second->refCount, 3);
  pbRemoveActionNotificationReceiver(button, second);
  pbRemoveActionNotificationReceiver(button, button);  // never added: nothing
  EXPECT_EQ(second->refCount, 2);
  EXPECT_EQ(ReceiverListCount(&PushButtonFields(button)->receivers), 2);
  RuntimeUnlockObject(button);  // its finalizer lets the receivers go
  EXPECT_EQ(first->refCount, 1);
  EXPECT_EQ(second->refCount, 1);
  RuntimeUnlockObject(first);
  RuntimeUnlockObject(second);
}

}  // namespace
