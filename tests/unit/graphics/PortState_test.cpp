// The port's state without a display: patterns and their alignment, font
// and style bookkeeping, state saving, fitting text into a width (measured
// by a port whose characters are 5 pixels wide), and a port without a pane.
#include <gtest/gtest.h>

#include <algorithm>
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

// FixedWidthPort on a pane, so that it draws, with a narrowest glyph of
// its own (5 pixels is the truth), remembering the longest text it was
// handed to measure or draw.
class CountingPort : public FixedWidthPort {
 public:
  explicit CountingPort(int32_t narrowest) : mNarrowest(narrowest) { mPane = &mOwnPane; }
  ~CountingPort() override { mPane = nullptr; }
  int32_t StringWidth(const string& text) override {
    longest = std::max(longest, text.Length());
    return FixedWidthPort::StringWidth(text);
  }
  void DrawString(const string& text, int32_t x, int32_t y) override {
    longest = std::max(longest, text.Length());
    FixedWidthPort::DrawString(text, x, y);
  }
  int32_t NarrowestGlyph() override { return mNarrowest; }
  int32_t longest = 0;

 private:
  Pane mOwnPane{QN::Rect{0, 0, 100, 100}};
  int32_t mNarrowest;
};

string Repeated(const char* piece, int32_t times, uint32_t encoding = kEncodingUTF8) {
  std::string all;
  for (int32_t i = 0; i < times; ++i) all += piece;
  return string(all.data(), (int32_t)all.size(), encoding);
}

TEST(PortState, TheShownPartIsWhatTheRoomCanHoldAtTheNarrowestGlyph) {
  CountingPort port(5);
  std::string utf16;  // "ab\rc" then 100 x "d", little-endian
  for (char c : std::string("ab\rc") + std::string(100, 'd')) utf16 += std::string{c, 0};
  struct Case {
    const char* name;
    string text;
    int32_t room;
    bool firstLine;
    int32_t bytes;  // of the shown part
    bool cut;
  } cases[] = {
      {"fits", string("hello"), 100, false, 5, false},
      {"long: one character more than 50 pixels hold", Repeated("a", 1000), 50, false, 11, true},
      {"no room still keeps one", Repeated("a", 1000), 0, false, 1, true},
      {"first line before LF", string("ab\ncd"), 100, true, 2, true},
      {"first line before CR", string("ab\rcd"), 100, true, 2, true},
      {"all lines", string("ab\ncd"), 100, false, 5, false},
      {"a line end first", string("\nab"), 100, true, 0, true},
      {"UTF-8 by characters", Repeated("\xc3\xa9", 1000), 10, false, 6, true},
      {"combining marks ride along", Repeated("e\xcc\x81", 1000), 10, false, 9, true},
      {"zero-width alone is bounded", Repeated("\xe2\x80\x8b", 1000), 10, false, 36, true},
      {"UTF-16 first line", string(utf16.data(), (int32_t)utf16.size(), kEncodingUTF16), 100,
       true, 4, true},
      {"UTF-16 by characters", string(utf16.data() + 8, 200, kEncodingUTF16), 10, false, 6, true},
      {"single-byte text", Repeated("\xe9", 1000, kEncodingMacRoman), 10, false, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool cut = !c.cut;
    string shown = port.ShownPart(c.text, c.room, c.firstLine, &cut);
    EXPECT_EQ(shown.Length(), c.bytes);
    EXPECT_EQ(cut, c.cut);
    if (c.bytes > 0) EXPECT_EQ(shown.Encoding(), c.text.Encoding());
  }
}

// A box of columns x lines keeps each line's start (or, wrapped, a total),
// the lines that follow a cut line, and nothing from the last line end on.
TEST(PortState, TheShownPartOfABoxKeepsEachLinesStartAndNoMoreLines) {
  std::string longLine(1000, 'x');
  std::string utf16;  // "abc\r\nd" then 100 x "e", little-endian
  for (char c : std::string("abc\r\nd") + std::string(100, 'e')) utf16 += std::string{c, 0};
  struct Case {
    const char* name;
    string text;
    int64_t columns, lines;
    bool wraps;
    std::string shown;  // UTF-8 (for the UTF-16 case, its bytes' count)
    bool cut;
  } cases[] = {
      {"fits", string("ab\ncd"), 10, 2, false, "ab\ncd", false},
      {"a long line's start, the lines after it", string((longLine + "\nok").c_str()), 3, 2,
       false, "xxx\nok", true},
      {"a long last line", string(("ok\r\n" + longLine).c_str()), 3, 2, false, "ok\r\nxxx", true},
      {"no line end from the last line on", string("a\nb\nc\nd"), 10, 2, false, "a\nb", true},
      {"CR LF is one line end", string("a\r\nb\r\nc"), 10, 3, false, "a\r\nb\r\nc", false},
      {"paragraph separators end lines", Repeated("a\xe2\x80\xa9" "b\xe2\x80\xa9" "c", 1), 10,
       2, false, "a\xe2\x80\xa9" "b", true},
      {"wrapped: columns times lines", Repeated("a", 1000), 4, 3, true, std::string(12, 'a'),
       true},
      {"wrapped: the line ends still count", string("a\nb\nc"), 10, 2, true, "a\nb", true},
      {"wrapped: a short text whole", string("ab cd"), 4, 3, true, "ab cd", false},
      {"no room still keeps one", Repeated("a", 10), 0, 0, false, "a", true},
      {"by characters, not bytes", Repeated("\xc3\xa9", 100), 3, 1, false,
       "\xc3\xa9\xc3\xa9\xc3\xa9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool cut = !c.cut;
    string shown = TextShownPart(c.text, c.columns, c.lines, c.wraps, &cut);
    EXPECT_EQ(std::string(shown.CString(), shown.Length()), c.shown);
    EXPECT_EQ(cut, c.cut);
  }
  // UTF-16: the line end pair is one, and the second line is cut by units.
  string text(utf16.data(), (int32_t)utf16.size(), kEncodingUTF16);
  string shown = TextShownPart(text, 3, 2, false, nullptr);
  EXPECT_EQ(shown.Encoding(), (uint32_t)kEncodingUTF16);
  EXPECT_EQ(shown.Length(), 2 * 8);  // "abc\r\nde" "e"
}

TEST(PortState, CondensedTextMeasuresOnlyWhatCanShowAndEllipsizesWhatWasCut) {
  {
    CountingPort port(5);
    port.DrawStringCondensed(Repeated("a", 1 << 20), 10, 20, 100, string("..."));
    // 150 pixels at 5 a character, and one more.
    EXPECT_LE(port.longest, 31);
    ASSERT_EQ(port.drawn.size(), 2u);
    EXPECT_EQ(port.drawn[0], "...@90");  // after 16 characters: 80 < 100 - 15
    EXPECT_EQ(port.drawn[1], std::string(16, 'a') + "@10");
  }
  {
    CountingPort port(5);
    port.DrawStringCondensed(string("short"), 10, 20, 100, string("..."));
    EXPECT_EQ(port.drawn, std::vector<std::string>{"short@10"});
  }
  {
    // A font whose narrowest glyph was overstated: what was cut off still
    // gets the ellipsis, though the cut part fits.
    CountingPort port(50);
    port.DrawStringCondensed(Repeated("a", 1000), 10, 20, 100, string("..."));
    EXPECT_EQ(port.drawn, (std::vector<std::string>{"...@30", "aaaa@10"}));
  }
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
