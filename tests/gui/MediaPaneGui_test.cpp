// The movie player's placeholder pane on a real display: it fills its
// bounds with blue framed in black, takes the focus on a click with the
// real pointer, and hides and shows. Saved as movie_player.png in the
// screenshots folder for people to look at.
#include <gtest/gtest.h>
// After gtest: X11 defines None.
#include <gdk/gdkx.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include <string>

#include "TestWindow.h"
#include "controls/media/MoviePlayerPane.h"
#include "graphics/GraphicsLayer.h"
#include "pane/CurrentPane.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/UILayer.h"

namespace {

class MediaPaneGui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int argc = 0;
    char** argv = nullptr;
    ASSERT_TRUE(gtk_init_check(&argc, &argv)) << "no display";
    RegisterGraphicsLayer();
    RegisterUILayer();
  }
  void TearDown() override {
    if (window) window->Close();
  }
  TestWindow* window = nullptr;
};

TEST_F(MediaPaneGui, ThePlaceholderIsBlueFramedInBlackAndTakesTheFocusOnAClick) {
  window = new TestWindow(320, 220);
  RuntimeMedia* pane = new RuntimeMedia(window, 0, R(40, 30, 240, 150), nullptr, true);
  window->Show();
  PumpUntil([&] { return PixelAt(window, 100, 80) == 0x2323FF; });
  EXPECT_EQ(PixelAt(window, 100, 80), 0x2323FFu);  // inside
  EXPECT_EQ(PixelAt(window, 41, 31), 0x2323FFu);
  EXPECT_EQ(PixelAt(window, 40, 30), 0x000000u);    // the frame, all four sides
  EXPECT_EQ(PixelAt(window, 239, 100), 0x000000u);
  EXPECT_EQ(PixelAt(window, 100, 149), 0x000000u);
  EXPECT_EQ(PixelAt(window, 40, 149), 0x000000u);
  EXPECT_NE(PixelAt(window, 39, 80), 0x000000u);    // nothing outside
  EXPECT_NE(PixelAt(window, 241, 80), 0x2323FFu);

  const char* folder = getenv("QN_SCREENSHOTS");
  std::string path = std::string(folder ? folder : ".") + "/movie_player.png";
  g_mkdir_with_parents(folder ? folder : ".", 0755);
  g_unlink(path.c_str());
  EXPECT_TRUE(RunCommand("import -window " +
                         std::to_string(GDK_WINDOW_XID(window->TopLevel()->window)) + " " + path));

  EXPECT_TRUE(pane->CanTakeFocus());
  ASSERT_TRUE(ClickAt(window, 120, 90, 1));
  EXPECT_TRUE(PumpUntil([&] { return window->mouseDowns > 0; }));
  EXPECT_EQ(PaneGetCurrent(), static_cast<Pane*>(pane));
  EXPECT_EQ(RuntimeGetFocusView(), static_cast<LoopView*>(pane));

  pane->ChangeState(kPaneStateHide);
  EXPECT_FALSE(pane->ShownFlag());
  EXPECT_FALSE(pane->CanTakeFocus());
  pane->ChangeState(kPaneStateShow);
  EXPECT_TRUE(pane->CanTakeFocus());
}

}  // namespace
