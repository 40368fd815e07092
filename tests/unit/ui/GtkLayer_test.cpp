// The GTK layer's tables and small routines: key values, mnemonics, the
// window list, the distance of a point from a line, system colours.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "ui/gtk/GTKHelpers.h"
#include "ui/gtk/GTKKeys.h"
#include "ui/gtk/GTKLabels.h"
#include "ui/gtk/GTKSymbol.h"
#include "ui/gtk/SystemColors.h"
#include "ui/subpane/WindowList.h"
#include "ui/subpane/WindowPane.h"

namespace {

// Keypad keys give the same characters as their main counterparts, and Latin-1 characters keep
// their code. F1, whose key value is 0xFFBE, comes out as its low byte, 0xBE.
TEST(GTKKeyvalToChar, MapsEditingKeysToControlCharacters) {
  const struct {
    uint32_t keyval;
    int32_t character;
  } cases[] = {
      {GDK_Home, 1},      {GDK_KP_Begin, 1},   {GDK_KP_Enter, 3},   {GDK_KP_End, 4},
      {GDK_BackSpace, 8}, {GDK_ISO_Left_Tab, 9}, {GDK_Page_Up, 11}, {GDK_KP_Page_Down, 12},
      {GDK_Return, 13},   {GDK_Left, 28},      {GDK_KP_Right, 29},  {GDK_Up, 30},
      {GDK_KP_Down, 31},  {GDK_KP_Multiply, '*'}, {GDK_KP_Subtract, '-'}, {GDK_KP_Equal, '='},
      {GDK_Delete, 127},  {GDK_KP_Delete, 127}, {'a', 'a'},         {GDK_eacute, 0xE9},
      {GDK_F1, 0xBE},
  };
  for (const auto& c : cases) EXPECT_EQ(c.character, GTKKeyvalToChar(c.keyval)) << c.keyval;
}

// Pairs are taken from the left: in "&&&x" the first two make a plain ampersand and the third
// marks the x, giving "&_x". An underscore in the caption is doubled, or GTK would read it as a
// mnemonic.
TEST(GTKMnemonicText, TurnsAmpersandMarksIntoGtkMnemonics) {
  const struct {
    const char* caption;
    const char* label;
  } cases[] = {
      {"&File", "_File"},     {"Save && Quit", "Save & Quit"}, {"snake_case", "snake__case"},
      {"Tail&", "Tail_"},     {"&&&x", "&_x"},                 {"", ""},
      {"Caf\xC3\xA9 &\xC3\xA9t\xC3\xA9", "Caf\xC3\xA9 _\xC3\xA9t\xC3\xA9"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(c.label, GTKMnemonicText(string(c.caption)).CString()) << c.caption;
}

// The first four numbers are the segment's ends, the last two the point. For the diagonal and the
// point 0,4 the result is 4 * 4 / 2 = 8; for the one-point segment it is 3 * 3 + 4 * 4 = 25.
TEST(PointLineDistanceSquared, IsTheSquaredDistanceFromTheLine) {
  EXPECT_EQ(25, PointLineDistanceSquared(0, 0, 10, 0, 3, 5));
  EXPECT_EQ(0, PointLineDistanceSquared(0, 0, 10, 10, 4, 4));
  EXPECT_EQ(8, PointLineDistanceSquared(0, 0, 10, 10, 0, 4));
  // Beyond the segment's ends it is still the line's distance.
  EXPECT_EQ(25, PointLineDistanceSquared(0, 0, 10, 0, 50, -5));
  // A segment of one point: the distance from that point.
  EXPECT_EQ(25, PointLineDistanceSquared(2, 2, 2, 2, 5, 6));
  EXPECT_EQ(0, PointLineDistanceSquared(2, 2, 2, 2, 2, 2));
}

class ListedWindow : public WindowPane {
 public:
  ListedWindow() : WindowPane(QN::Rect{0, 0, 10, 10}) {}
};

TEST(WindowList, KeepsTheWindowsFrontFirst) {
  ListedWindow a, b, c;
  WindowListUpdate(&a, kWindowListInsert);
  WindowListUpdate(&b, kWindowListInsert);
  WindowListUpdate(&c, kWindowListInsert);  // c b a
  // Number 0 is the front window, so the vector reads from front to back.
  auto order = [] {
    std::vector<WindowPane*> v;
    for (int32_t i = 0; i < WindowListCount(); ++i) v.push_back(WindowListAt(i));
    return v;
  };
  EXPECT_EQ((std::vector<WindowPane*>{&c, &b, &a}), order());
  WindowListUpdate(&c, kWindowListForward);   // first already
  WindowListUpdate(&a, kWindowListBackward);  // last already
  EXPECT_EQ((std::vector<WindowPane*>{&c, &b, &a}), order());
  WindowListUpdate(&a, kWindowListToFront);
  EXPECT_EQ((std::vector<WindowPane*>{&a, &c, &b}), order());
  // From a c b, moving b forward gives a b c, and moving a backward then gives b a c: each action
  // shifts a window by one place.
  WindowListUpdate(&b, kWindowListForward);
  WindowListUpdate(&a, kWindowListBackward);
  EXPECT_EQ((std::vector<WindowPane*>{&b, &a, &c}), order());
  // Answers the front window, or null when that is the very window passed in.
  EXPECT_EQ(nullptr, WindowListFrontOther(&b));
  EXPECT_EQ(&b, WindowListFrontOther(&a));
  WindowListUpdate(&a, kWindowListRemove);
  // Neither an unknown action nor a window already off the list changes anything.
  WindowListUpdate(&a, 9);
  EXPECT_EQ((std::vector<WindowPane*>{&b, &c}), order());
  EXPECT_EQ(nullptr, WindowListAt(2));
  EXPECT_EQ(nullptr, WindowListAt(-1));
  // Windows that go take themselves off the list.
}

TEST(SystemColors, DefaultsAndTheStyleColoursTheyStandFor) {
  GdkColor c;
  uint32_t rgb = 0;
  SystemColorGet(3, &c, &rgb);  // LightTingeColor keeps its default
  EXPECT_EQ(0xFFFFFFu, rgb);
  SystemColorGet(4, &c, &rgb);
  EXPECT_EQ(0xAAAAAAu, rgb);
  EXPECT_EQ(0xAAAA, c.green);
  SystemColorGet(1, &c, &rgb);  // FillColor is style colour 2
  GdkColor style = GTKSystemColor(2);
  EXPECT_EQ(style.red, c.red);
  // Scales a 16-bit channel to 8 bits: 0xFFFF gives 255 and 0xAAAA gives 170. The ull matters,
  // because the largest product does not fit a signed int.
  EXPECT_EQ((uint32_t)(style.red * 65281ull >> 24), rgb >> 16);
  EXPECT_EQ(0, GTKSystemColor(7).red);
}

// The first argument picks the library, 0 for GTK and 1 for GDK. Any failure gives null: gdk_beep
// exists, but library 2 is refused.
TEST(GTKSymbol, BindsGtkFunctionsAndRefusesOtherLibraries) {
  EXPECT_NE(nullptr, GTKSymbol(0, "gtk_window_fullscreen"));
  EXPECT_NE(nullptr, GTKSymbol(1, "gdk_beep"));
  EXPECT_EQ(nullptr, GTKSymbol(0, "gtk_no_such_function"));
  EXPECT_EQ(nullptr, GTKSymbol(2, "gdk_beep"));
}

}  // namespace
