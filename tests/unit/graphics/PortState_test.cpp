// The port's state without a display: patterns and their alignment, font
// and style bookkeeping, state saving, fitting text into a width (measured
// by a port whose characters are 5 pixels wide), and a port without a pane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/port/GraphicsGTK.h"
#include "graphics/port/GraphicsStartup.h"
#include "graphics/port/GraphicsState.h"
#include "pane/Pane.h"

namespace {

// Every character 5 pixels wide (UTF-8 characters count once); remembers
// what it draws.
class FixedWidthPort : public Graphics {
 public:
  FixedWidthPort() : Graphics(nullptr) {}
  int32_t StringWidth(const string& text) override {
    int32_t n = 0;
    const unsigned char* bytes = (const unsigned char*)text.CString();
    for (int32_t i = 0; i < text.Length(); ++i) n += (bytes[i] & 0xC0) != 0x80;
    return n * 5;
  }
  void DrawString(const string& text, int32_t x, int32_t y) override {
    drawn.push_back(std::string(text.CString() ? text.CString() : "") + "@" +
                    std::to_string(x));
  }
  std::vector<std::string> drawn;
};

string UTF8(const char* text) { return string(text, (int32_t)strlen(text), kEncodingUTF8); }

TEST(PortState, PatternsAndTheirAlignment) {
  FixedWidthPort port;
  port.SetStandardPattern(1);
  EXPECT_EQ(port.Pattern()[0], 0x55);
  EXPECT_EQ(port.Pattern()[1], 0xAA);
  port.SetStandardPattern(7);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(port.Pattern()[r], 0xFF);
  const GraphicsPattern rows = {0x80, 1, 2, 3, 4, 5, 6, 7};
  port.SetPattern(rows);
  port.SetOrigin(1, 2);  // rows start at 2; each row turns left by 1
  EXPECT_EQ(port.AlignedPattern()[0], 2 << 1);
  EXPECT_EQ(port.AlignedPattern()[6], 0x01);  // 0x80 rotated
  port.SetPatternOffset(7, 6);               // both sums are 8: no change
  for (int r = 0; r < 8; ++r) EXPECT_EQ(port.AlignedPattern()[r], rows[r]);
}

TEST(PortState, FontStyleAndStateRoundTrip) {
  FixedWidthPort port;
  EXPECT_EQ(port.TextFont().CompareWithCase("System"), 0);
  EXPECT_EQ(port.TextSize(), 12);
  port.SetTextStyle(0x1FF);
  EXPECT_EQ(port.TextStyle(), 0xFF);
  EXPECT_EQ(port.StringDirection(string("abc")), -1);
  EXPECT_EQ(port.StringDirection(string()), -1);

  GraphicsStateRecord state;
  GraphicsStateSave(&state, &port);
  port.SetForeColor(RGBColor{1, 2, 3});
  port.SetOrigin(4, 5);
  port.SetPenSize(6, 7);
  port.SetTextFont(string("Serif"));
  port.SetTextSize(30);
  port.SetTextStyle(1);
  port.SetScale(2.0f);
  GraphicsStateRestore(&state);
  EXPECT_EQ(port.ForeColor().red, 0);
  EXPECT_EQ(port.OriginX(), 0);
  EXPECT_EQ(port.PenWidth(), 1);
  EXPECT_EQ(port.TextFont().CompareWithCase("System"), 0);
  EXPECT_EQ(port.TextSize(), 12);
  EXPECT_EQ(port.TextStyle(), 0xFF);
  EXPECT_EQ(port.Scale(), 1.0f);
  EXPECT_FALSE(state.valid);
  GraphicsStateRecord none;
  GraphicsStateSave(&none, nullptr);
  EXPECT_FALSE(none.valid);
  GraphicsStateRestore(&none);
}

TEST(PortState, FitCount) {
  FixedWidthPort port;
  struct Case {
    const char* text;
    bool utf8;
    int32_t width;
    bool breakAtBlank;
    int32_t expected;
  } cases[] = {
      {"hello", false, 26, false, 5},  // fits whole
      {"hello", false, 25, false, 4},  // 25 is not below 25
      {"hello", false, 0, false, 0},
      {"a long line of words", false, 52, false, 10},
      {"a long line of words", false, 52, true, 7},  // after "long "
      {"abcdefghij klm", false, 40, true, 7},          // no blank before: stays
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", true, 16, false, 6},  // three of four
      {"\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", true, 11, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    string text = c.utf8 ? UTF8(c.text) : string(c.text);
    EXPECT_EQ(port.FitCount(text, c.width, c.breakAtBlank), c.expected);
  }
  // A long UTF-8 text: every width gives a count on a character boundary
  // that fits, one character more would not.
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += i % 3 ? "\xe2\x82\xac" : "a";
  string text = UTF8(longText.c_str());
  for (int32_t width = 1; width < 220; width += 7) {
    int32_t n = port.FitCount(text, width, false);
    ASSERT_TRUE(n == text.Length() || ((unsigned char)longText[n] & 0xC0) != 0x80) << width;
    EXPECT_LT(port.StringWidth(left(text, n)), width);
    int32_t next = n + ((longText[n] & 0x80) ? 3 : 1);
    if (n < text.Length()) EXPECT_GE(port.StringWidth(left(text, next)), width);
  }
}

TEST(PortState, CondensedTextIsCutBeforeAnEllipsis) {
  FixedWidthPort port;
  port.DrawStringCondensed(string("abcdefgh"), 10, 20, 100, string("..."));
  EXPECT_TRUE(port.drawn.empty());  // no pane: nothing
}

TEST(PortState, APortWithoutAPaneDrawsNothingAndMeasuresZero) {
  GraphicsGTK port(nullptr);
  QN::Rect r = {0, 0, 10, 10};
  port.FillRect(r);
  port.DrawString(string("x"), 0, 0);
  port.MoveTo(3, 4);
  port.LineTo(9, 9);
  EXPECT_EQ(port.PenX(), 3);  // without a pane the pen does not move
  EXPECT_EQ(port.StringWidth(string("abc")), 0);
  EXPECT_EQ(port.StringHeight(string("abc"), 10), 0);
  EXPECT_FALSE(port.HasClip());
  port.SetClipRect(r);
  EXPECT_TRUE(port.HasClip());
  GraphicsSetClipRect(&port, nullptr);
  EXPECT_FALSE(port.HasClip());
  EXPECT_EQ(port.MaxColorComponent(), 0xFFFF);
}

TEST(PortState, APortDrawsInItsPanesOwnCoordinatesUnlessThePaneIsAWindow) {
  struct WindowLike : Pane {
    WindowLike() : Pane(QN::Rect{20, 10, 80, 90}) {}
    bool IsWindow() override { return true; }
  };
  Pane pane(QN::Rect{20, 10, 80, 90});
  WindowLike window;
  FixedWidthPort port;
  SetPortOriginForPane(&port, &pane);
  EXPECT_EQ(port.OriginX(), -10);
  EXPECT_EQ(port.OriginY(), -20);
  SetPortOriginForPane(&port, &window);
  EXPECT_EQ(port.OriginX(), 0);
  EXPECT_EQ(port.OriginY(), 0);
}

TEST(PortState, StartupFillsTheGreyInterfaceColours) {
  GraphicsStartup();
  EXPECT_EQ(GraphicsInterfaceColor(0).red, 0xEE14);
  EXPECT_EQ(GraphicsInterfaceColor(3).blue, 0x99A8);
  EXPECT_EQ(GraphicsInterfaceColor(5).green, 0xFFFF);
  EXPECT_EQ(GraphicsDefaultControlFont().size, 10);
  EXPECT_EQ(GraphicsDefaultEllipsis().CompareWithCase("..."), 0);
  GraphicsSetAppearanceSwitch(true);
  GraphicsStartup();
  EXPECT_EQ(GraphicsInterfaceColor(1).blue, 0xFFFF);
  GraphicsSetAppearanceSwitch(false);
  GraphicsStartup();
}

}  // namespace
