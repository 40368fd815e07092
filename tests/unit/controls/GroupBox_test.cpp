// The group box: its caption as GTK gives it back, the class's accessors
// without a control, presses without a control, and what it paints into a
// port (an etched frame with a gap for the caption).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayCheck.h"
#include "FailureCapture.h"
#include "PaneFixtures.h"
#include "controls/groupbox/GroupBox.h"
#include "controls/groupbox/GroupBoxPane.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/port/DrawablePane.h"
#include "graphics/port/GraphicsGTK.h"
#include "objects/classes/DefinitionConverter.h"
#include "ui/GtkWindowPane.h"

namespace {

// A GTK port on a picture that also records where strings are drawn.
class RecordingPort : public GraphicsGTK {
 public:
  explicit RecordingPort(Pane* pane) : GraphicsGTK(pane) {}
  void DrawString(const string& text, int32_t x, int32_t y) override {
    strings.push_back(std::string(text.CString()) + "@" + std::to_string(x) + "," +
                      std::to_string(y));
    GraphicsGTK::DrawString(text, x, y);
  }
  std::vector<std::string> strings;
};

class GroupBoxPane : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    window = new GtkWindowPane(R(0, 0, 300, 200));
    FontSpec font;
    box = GroupBoxNew(window, 0, R(20, 10, 220, 110), string("Fish && &Chips"), font, nullptr);
  }
  void TearDown() override {
    if (window) window->Close();
  }
  GtkWindowPane* window = nullptr;
  GroupBox* box = nullptr;
};

TEST_F(GroupBoxPane, TheCaptionComesBackAsTheFrameShowsItInUTF8) {
  EXPECT_STREQ(box->GetCaption().CString(), "Fish & Chips");
  const char umlauts[] = "Gr\xC3\xB6\xC3\x9F" "e";  // "Größe"
  box->SetCaption(string(umlauts, (int32_t)strlen(umlauts), kEncodingUTF8));
  string back = box->GetCaption();
  EXPECT_EQ(back.Encoding(), (uint32_t)kEncodingUTF8);
  EXPECT_STREQ(back.CString(), umlauts);
  box->SetCaption(string());
  EXPECT_TRUE(box->GetCaption().IsEmpty());
}

TEST_F(GroupBoxPane, WithoutAControlAPressGoesOnToThePanesBeneath) {
  EXPECT_TRUE(box->LetsClicksThrough());
  EXPECT_FALSE(box->MouseDown(30, 20, 0));
}

TEST_F(GroupBoxPane, DrawnIntoAPortTheFrameLeavesAGapForTheCaption) {
  DrawablePane picture(QN::Point{0, 0}, QN::Point{200, 300}, 24);
  RecordingPort port(&picture);
  port.SetFont(FontSpec());
  int32_t ascent = port.TextAscent(), half = port.TextHeight() / 2;
  int32_t width = port.StringWidth(string("Fish & Chips"));
  box->DrawChildren(&port);
  ASSERT_EQ(port.strings.size(), 1u);
  EXPECT_EQ(port.strings[0], "Fish & Chips@25," + std::to_string(10 + ascent));
  // The etched top edge runs at the caption's half height; the gap in it
  // starts 4 pixels in from the frame's left and is 2 wider than the
  // caption: its first and last pixels lie beside the caption's ink.
  auto dark = [&](int32_t x) {
    RGBColor c;
    port.GetPixel(x, 10 + half, &c);
    return c.red < 0xC000;
  };
  EXPECT_TRUE(dark(23));
  EXPECT_FALSE(dark(24));
  EXPECT_FALSE(dark(24 + width + 1));
  EXPECT_TRUE(dark(24 + width + 2));
  EXPECT_TRUE(dark(210));
}

// The caption's accessors report a missing control and touch nothing.
TEST(GroupBox, CaptionAccessorsWithoutAControlReport) {
  {
    FailureCapture capture;
    EXPECT_EQ(groupCaptionGetter(nullptr, 0), nullptr);
    groupCaptionSetter(nullptr, 0, string("x").Storage());
    EXPECT_EQ(capture.conditions(), std::vector<std::string>({"ctl", "ctl"}));
    EXPECT_EQ(capture.Count("Common/GroupBox"), 2);
  }

  RuntimeObject* group = DefinitionNewInstance(GroupBoxClassDefinition());
  ASSERT_TRUE(group);
  groupCaptionSetter(group, 0, string("&Options").Storage());
  EXPECT_STREQ(string::Adopt(groupCaptionGetter(group, 0)).CString(), "&Options");
  RuntimeUnlockObject(group);
}

}  // namespace
