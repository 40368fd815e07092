// The check box, radio button and static text before they have a pane (no
// window): setters store and getters read back; the radio button's action
// objects keep it alive and share its receiver lists.
#include <gtest/gtest.h>

#include "controls/checkbox/CheckBox.h"
#include "controls/radiobutton/RadioButton.h"
#include "controls/statictext/StaticText.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/String.h"

namespace {

// Each control is made from its class definition with no window, so a setter can only change the
// object's own fields, and the getters or the field structs show what was stored. Each test owns
// the reference DefinitionNewInstance gives it and releases it at the end. The ASSERT_TRUE after
// creation ends the test before a nil object is used.
TEST(CheckBox, WithoutAPaneSettersStoreAndGettersReadBack) {
  RuntimeObject* box = DefinitionNewInstance(CheckBoxClassDefinition());
  ASSERT_TRUE(box);
  string caption("&Keep");
  checkBoxTitleSetter(box, 0, caption.Storage());
  EXPECT_STREQ(string::Adopt(checkBoxTitleGetter(box, 0)).CString(), "&Keep");
  // 0x101 is 257, but its low byte is 0x01, so the getter answers 1.
  checkBoxValueSetter(box, 0, 0x101);  // the low byte counts
  EXPECT_EQ(checkBoxValueGetter(box, 0), 1);
  checkBoxSetBoolean(box, 0);
  EXPECT_EQ(checkBoxGetBoolean(box), 0);
  string source("Data1");
  CheckBoxDataSourceSetter(box, 0, source.Storage());
  // Stores the string the field already holds. Replacing a value with itself must not lose the
  // text.
  CheckBoxDataSourceSetter(box, 0, source.Storage());
  EXPECT_STREQ(string::Adopt(CheckBoxDataSourceGetter(box, 0)).CString(), "Data1");
  RuntimeUnlockObject(box);
}

TEST(RadioButton, TheActionObjectsShareTheButtonsLists) {
  RuntimeObject* button = DefinitionNewInstance(RadioButtonClassDefinition());
  ASSERT_TRUE(button);
  radioValueSetter(button, 0, 1);
  EXPECT_EQ(radioValueGetter(button, 0), 1);
  // One name is in capitals and the other in mixed case; both are found below, so the lookup
  // ignores case. A name that is neither action gives nil.
  string checkedName("GETCHECKEDACTION"), uncheckedName("getUncheckedAction"), other("x");
  EXPECT_EQ(radioGetBoundPart(button, other.Storage()), nullptr);
  RuntimeObject* first = radioGetBoundPart(button, checkedName.Storage());
  RuntimeObject* second = radioGetBoundPart(button, checkedName.Storage());
  RuntimeObject* unchecked = radioGetBoundPart(button, uncheckedName.Storage());
  ASSERT_TRUE(first && second && unchecked);
  // Each lookup makes a new action object, even for the same action of the same button.
  EXPECT_NE(first, second);
  RuntimeObject* receiver = DefinitionNewInstance(RadioButtonClassDefinition());
  rbaAddActionNotificationReceiver(first, receiver);
  RadioButtonObject* fields = RadioButtonFields(button);
  // The receiver list sits in the button, one per action, so adding through a checked action
  // leaves the unchecked list nil.
  EXPECT_NE(fields->checkedReceivers, nullptr);
  EXPECT_EQ(fields->uncheckedReceivers, nullptr);
  rbaRemoveActionNotificationReceiver(second, receiver);
  // Removing through the second object empties the list the first one filled, and an emptied list
  // is nil again.
  EXPECT_EQ(fields->checkedReceivers, nullptr);
  // The button lives while an action object holds it.
  RuntimeUnlockObject(button);
  // The test has given up its own reference, so this read relies on the three action objects still
  // being held. After the last of them is released, neither the button nor the fields pointer may
  // be used.
  EXPECT_EQ(radioValueGetter(button, 0), 1);
  RuntimeUnlockObject(first);
  RuntimeUnlockObject(second);
  RuntimeUnlockObject(unchecked);
  RuntimeUnlockObject(receiver);
}

TEST(StaticText, WithoutAPaneSettersStore) {
  RuntimeObject* label = DefinitionNewInstance(StaticTextClassDefinition());
  ASSERT_TRUE(label);
  string text("Name:");
  StaticTextSetString(label, text.Storage());
  staticTextAlignSetter(label, 0, 3);
  staticTextColorSetter(label, 0, 0xFFFFFF);
  StaticTextMultilineSetter(label, 0, 0x100);  // the low byte counts
  // The second argument is the byte offset of the field to write, so it must be taken from
  // StaticTextObject itself.
  staticAttributeSetter(label, offsetof(StaticTextObject, font.bold), 1);
  StaticTextObject* fields = StaticTextFields(label);
  EXPECT_STREQ(string(fields->text).CString(), "Name:");
  EXPECT_EQ(fields->textAlign, 3);
  EXPECT_EQ(fields->textColor, 0xFFFFFF);
  // 0x100 is 256, but its low byte is 0, so the field is 0.
  EXPECT_EQ(fields->multiLine, 0);
  EXPECT_EQ(fields->font.bold, 1);
  RuntimeUnlockObject(label);
}

}  // namespace
