// The bevel button: where its caption goes, its sort triangle, its value
// and sort direction, what the mouse reports to its delegate, and what it
// paints into a port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayCheck.h"
#include "PaneFixtures.h"
#include "controls/bevelbutton/BevelButton.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/port/Graphics.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/GtkWindowPane.h"

namespace {

TEST(BevelButtonLayout, TheCaptionStartsWhereItsAlignmentPutsIt) {
  struct Case {
    const char* name;
    int32_t alignment, offset, captionWidth;
    bool valueOn;
    int32_t x;
  };
  // A button from x 100, 80 pixels wide.
  const Case cases[] = {
      {"left", kBevelAlignLeft, 0, 30, false, 105},
      {"left, offset", 1, 4, 30, false, 109},
      {"centre", kBevelAlignCentre, 0, 30, false, 125},
      {"centre, too wide", kBevelAlignCentre, 0, 75, false, 105},
      {"right", kBevelAlignRight, 0, 30, false, 145},
      {"right, the triangle kept clear", kBevelAlignRight, 0, 30, true, 130},
      {"right, an offset beyond the triangle stays", kBevelAlignRight, -20, 30, true, 125},
      {"right without offset", kBevelAlignRightNoOffset, 9, 30, false, 145},
      {"right, too wide beside the triangle", kBevelAlignRight, 0, 60, true, 105},
      {"never left of the edge", kBevelAlignLeft, -50, 30, false, 101},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.x, BevelButtonCaptionLeft(c.alignment, c.offset, 100, 80, c.captionWidth, c.valueOn))
        << c.name;
}

TEST(BevelButtonLayout, TheTrianglePointsTheSortDirection) {
  int32_t up[8], down[8];
  BevelButtonTrianglePoints(R(100, 10, 180, 32), 1, up);
  BevelButtonTrianglePoints(R(100, 10, 180, 32), -1, down);
  // 10 wide, its right corner 5 left of the button's right edge, 5 high
  // from top + (22 - 5) / 2.
  EXPECT_EQ((std::vector<int32_t>{165, 23, 175, 23, 170, 18, 165, 23}),
            std::vector<int32_t>(up, up + 8));
  EXPECT_EQ((std::vector<int32_t>{165, 18, 175, 18, 170, 23, 165, 18}),
            std::vector<int32_t>(down, down + 8));
}

// A delegate that logs what it is told.
class LogDelegate : public BevelButtonDelegate {
 public:
  bool MouseMoved(BevelButton*, int32_t x, int32_t y) override {
    return Log("moved " + std::to_string(x) + "," + std::to_string(y));
  }
  bool Clicked(BevelButton*) override { return Log("clicked"); }
  bool Pressed(BevelButton*) override { return Log("pressed"); }
  bool Dragged(BevelButton*, int32_t x, int32_t y) override {
    return Log("dragged " + std::to_string(x) + "," + std::to_string(y));
  }
  bool MouseMovedAfter(BevelButton*, int32_t x, int32_t y) override {
    return Log("after " + std::to_string(x) + "," + std::to_string(y));
  }
  bool Log(const std::string& what) {
    log.push_back(what);
    return false;
  }
  std::vector<std::string> log;
};

// A port that measures 7 pixels a byte and records what is drawn.
class RecordingPort : public Graphics {
 public:
  explicit RecordingPort(Pane* pane) : Graphics(pane) {}
  int32_t StringWidth(const string& text) override { return 7 * text.Length(); }
  int32_t TextAscent() override { return 10; }
  void DrawString(const string& text, int32_t x, int32_t y) override {
    strings.push_back(std::string(text.CString()) + "@" + std::to_string(x) + "," + std::to_string(y));
  }
  void DrawPolygon(RuntimeArray* points, bool filled) override { polygons++; }
  std::vector<std::string> strings;
  int polygons = 0;
};

class BevelButtonPane : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    window = new GtkWindowPane(R(0, 0, 300, 200));
    FontSpec font;
    button = new BevelButton(&delegate, font, window, R(100, 10, 180, 32), string("Name"), 7);
  }
  void TearDown() override {
    RuntimeClearTrackingView();
    if (window) window->Close();
  }
  GtkWindowPane* window = nullptr;
  BevelButton* button = nullptr;
  LogDelegate delegate;
};

TEST_F(BevelButtonPane, SettingTheValueOnAgainFlipsTheSortDirection) {
  EXPECT_EQ(7, button->Tag());
  EXPECT_EQ(0, button->Value());
  EXPECT_EQ(1, button->SortDirection());
  button->SetValue(0);
  EXPECT_EQ(1, button->SortDirection());
  button->SetValue(1);
  EXPECT_EQ(1, button->SortDirection());
  button->SetValue(1);
  EXPECT_EQ(-1, button->SortDirection());
  button->SetValue(1);
  EXPECT_EQ(1, button->SortDirection());
  button->SetValue(0);
  EXPECT_EQ(0, button->Value());
  EXPECT_EQ(1, button->SortDirection());
}

TEST_F(BevelButtonPane, APressReleasedInsideClicksAndOneDraggedOutDoesNot) {
  ASSERT_TRUE(button->MouseDown(120, 20, 0));
  EXPECT_TRUE(button->Pressed());
  EXPECT_EQ(button, RuntimeGetTrackingView());
  button->MouseUp(121, 21);
  EXPECT_FALSE(button->Pressed());
  EXPECT_EQ((std::vector<std::string>{"pressed", "clicked"}), delegate.log);

  delegate.log.clear();
  ASSERT_TRUE(button->MouseDown(120, 20, 0));
  button->MouseDrag(200, 20);
  EXPECT_FALSE(button->Pressed());
  button->MouseDrag(210, 25);
  button->MouseUp(210, 25);
  EXPECT_EQ((std::vector<std::string>{"pressed", "dragged 200,20", "dragged 210,25"}), delegate.log);

  // Dragged back in before the release: a click after all.
  delegate.log.clear();
  ASSERT_TRUE(button->MouseDown(120, 20, 0));
  button->MouseDrag(200, 20);
  button->MouseDrag(150, 20);
  EXPECT_TRUE(button->Pressed());
  button->MouseUp(150, 20);
  EXPECT_EQ("clicked", delegate.log.back());

  // A press outside, on the right edge, is not the button's.
  EXPECT_FALSE(button->MouseDown(180, 20, 0));
  // State 2000 clicks it.
  delegate.log.clear();
  EXPECT_EQ(1, button->ChangeState(kBevelStateClick));
  EXPECT_EQ((std::vector<std::string>{"clicked"}), delegate.log);
}

TEST_F(BevelButtonPane, MovesAreReportedInWindowCoordinatesAndHoverFollowsEntering) {
  button->MouseMove(5, 6);
  EXPECT_EQ((std::vector<std::string>{"moved 105,16", "after 105,16"}), delegate.log);
  button->MouseEnter();
  EXPECT_TRUE(button->Hover());
  button->MouseExit();
  EXPECT_FALSE(button->Hover());
}

TEST_F(BevelButtonPane, ADisabledButtonIgnoresPressesAndHover) {
  button->SetEnabled(false, true);
  EXPECT_FALSE(button->MouseDown(120, 20, 0));
  EXPECT_FALSE(button->Pressed());
  button->MouseEnter();
  EXPECT_FALSE(button->Hover());
  button->MouseMove(5, 6);
  EXPECT_TRUE(delegate.log.empty());
}

TEST_F(BevelButtonPane, ACaptionTooWideIsCutWithAnEllipsisAndLeavesNoRoomForTheTriangle) {
  // 80 pixels less 10: ten bytes of 7 pixels do not fit.
  button->SetCaption(string("Long caption here"));
  button->SetValue(1);
  RecordingPort port(button);
  button->DrawChildren(&port);
  ASSERT_EQ(2u, port.strings.size());
  // The ellipsis ("..." is 21 pixels) after the text that fits before it
  // (less than 49 pixels).
  EXPECT_EQ("...@" + std::to_string(105 + 6 * 7) + ",25", port.strings[0]);
  EXPECT_EQ("Long c@105,25", port.strings[1]);
  EXPECT_EQ(0, port.polygons);

  // A short caption: whole, and the triangle beside it.
  button->SetCaption(string("Name"));
  RecordingPort again(button);
  button->DrawChildren(&again);
  EXPECT_EQ((std::vector<std::string>{"Name@105,25"}), again.strings);
  EXPECT_EQ(1, again.polygons);
  // Without the value: no triangle.
  button->SetValue(0);
  RecordingPort off(button);
  button->DrawChildren(&off);
  EXPECT_EQ(0, off.polygons);
}

}  // namespace
