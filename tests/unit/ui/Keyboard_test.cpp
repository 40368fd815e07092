// The Keyboard object: keys held (from the key snooper's list), the
// modifiers of the last event, key names and key codes.
#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "ui/subpane/PaneSignals.h"
#include "ui/input/KeySnooper.h"
#include "ui/input/Keyboard.h"

namespace {

// The list of held keys outlives a single test, so it is cleared on both sides of each one. Press
// and Release feed it the way the key snooper would and expect false, the answer with which a GTK
// key snooper lets the event go on.
class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { KeysDownClear(); }
  void TearDown() override { KeysDownClear(); }
  static void Press(guint keyval) { EXPECT_FALSE(KeySnooperSee(GDK_KEY_PRESS, keyval)); }
  static void Release(guint keyval) { EXPECT_FALSE(KeySnooperSee(GDK_KEY_RELEASE, keyval)); }
};

TEST_F(KeyboardTest, KeysAreDownWhateverTheShiftState) {
  Press('a');  // A without Shift
  EXPECT_TRUE(KeyIsDownByCode(0));
  EXPECT_TRUE(keyboardAsyncKeyDown(nullptr, 0));
  // A second press without a release, as key repeat sends it, must not add a second entry, or the
  // one release below would leave the key held.
  Press('a');
  EXPECT_EQ(1, KeysDownCount());
  Release('A');  // Shift went down meanwhile
  EXPECT_FALSE(KeyIsDownByCode(0));
  EXPECT_EQ(0, KeysDownCount());
}

TEST_F(KeyboardTest, CodesMapToTheKeysOfTheirPlaces) {
  const struct {
    int32_t code;
    uint32_t keyval;
  } cases[] = {
      {0, 'A'},          {24, '='},         {27, '-'},        {42, '\\'},      {43, ','},
      {36, GDK_Return},  {53, GDK_Escape},  {56, GDK_Shift_L}, {117, GDK_Delete}, {122, GDK_F1},
      {126, GDK_Up},     {10, 0},           {52, 0},          {127, 0},        {200, 200},
      {-1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.keyval, KeyCodeToKeyval(c.code)) << c.code;
  Press('=');
  EXPECT_TRUE(KeyIsDownByCode(24));
  Press('\\');
  EXPECT_TRUE(KeyIsDownByCode(42));
  // Code 10 maps to keyval 0 in the table above, and 0 must not count as a held key.
  EXPECT_FALSE(KeyIsDownByCode(10));  // no key there
  Press(200);
  EXPECT_TRUE(KeyIsDownByCode(200));
}

TEST_F(KeyboardTest, ModifiersOfTheLastEventAndHeldNow) {
  GTKSetModifierMask(GDK_SHIFT_MASK | GDK_CONTROL_MASK);
  // Shift is 512 and Control 4096, which add up to 0x1200.
  EXPECT_EQ(0x1200, GTKModifierMask());
  EXPECT_TRUE(modifierKeyGetter(nullptr, 512));
  EXPECT_TRUE(modifierKeyGetter(nullptr, -1));  // menu shortcut: Control
  GTKSetModifierMask(GDK_MOD1_MASK);
  EXPECT_TRUE(modifierKeyGetter(nullptr, 2048));
  EXPECT_FALSE(modifierKeyGetter(nullptr, -1));
  EXPECT_FALSE(modifierKeyGetter(nullptr, -2));
  // With the mask empty, the async answers below can come only from the held keys. It also keeps
  // Alt from reaching later tests.
  GTKSetModifierMask(0);

  EXPECT_FALSE(asyncModifierKeyGetter(nullptr, 512));
  Press(GDK_Shift_R);
  EXPECT_TRUE(asyncModifierKeyGetter(nullptr, 512));
  EXPECT_TRUE(asyncModifierKeyGetter(nullptr, -2));
  Press(GDK_Control_L);
  EXPECT_TRUE(asyncModifierKeyGetter(nullptr, -1));
  Press(GDK_Super_R);
  EXPECT_TRUE(asyncModifierKeyGetter(nullptr, 256));
  EXPECT_FALSE(asyncModifierKeyGetter(nullptr, 2048));
  EXPECT_FALSE(asyncModifierKeyGetter(nullptr, 7));
}

// A code without a name gets "key" and its 32 bits as eight hex digits: 200 is 0xC8, so
// key000000C8. Code 0x51 is different: its name is known and empty.
TEST_F(KeyboardTest, KeyNames) {
  const struct {
    int32_t code;
    const char* name;
  } cases[] = {
      {0x35, "Esc"},   {0x51, ""},           {0x24, "Enter"},      {0x4C, "Enter"},
      {0x7E, "Up"},    {0x71, "Pause/Break"}, {200, "key000000C8"}, {0x0A, "key0000000A"},
      {-1, "keyFFFFFFFF"},
  };
  for (const auto& c : cases) {
    string name = string::Adopt(keyboardKeyName(nullptr, c.code));
    EXPECT_STREQ(c.name, name.CString()) << c.code;
  }
}

}  // namespace
