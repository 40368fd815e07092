// A push button on a real window decides on its Action where the button
// went up: a release outside it that is handled late, when the pointer is
// back over it, is no click.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "TestWindow.h"
#include "controls/pushbutton/PushButtonPane.h"
#include "graphics/GraphicsLayer.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/UILayer.h"
#include "ui/subpane/PaneControlLink.h"
#include "ui/subpane/PaneSignals.h"

namespace {

struct CountingButtonDelegate : PushButtonDelegate {
  void Action(PushButton*) override { ++actions; }
  int actions = 0;
};

class PushButtonGui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int argc = 0;
    char** argv = nullptr;
    ASSERT_TRUE(gtk_init_check(&argc, &argv)) << "no display";
    RegisterGraphicsLayer();
    RegisterUILayer();
    RegisterPaneControlFields({ControlLockFlags, IgnoreControlBounds});
  }
  void TearDown() override {
    if (window) window->Close();
  }
  // The release of a press on the button, at a point of the window.
  void ReleaseAt(PushButton* button, int32_t x, int32_t y) {
    RuntimeSetTrackingView(button);  // as the press left it
    GdkEventButton release = {};
    release.type = GDK_BUTTON_RELEASE;
    release.button = 1;
    release.window = window->TopLevel()->window;
    int32_t sx = 0, sy = 0;
    window->ScreenPoint(x, y, &sx, &sy);
    release.x_root = sx;
    release.y_root = sy;
    PaneButtonReleaseSignal(button->GetWidget(), &release, button);
  }
  TestWindow* window = nullptr;
};

TEST_F(PushButtonGui, TheReleaseCountsWhereTheButtonWentUpNotWhereThePointerIsLater) {
  window = new TestWindow(300, 200);
  CountingButtonDelegate delegate;
  PushButton* button = PushButtonNew(&delegate, FontSpec(), window, 0, R(20, 20, 120, 50),
                                     string("Save"));
  window->Show();
  // The pointer is over the button while the releases are handled.
  ASSERT_TRUE(PointerTo(window, 40, 30));
  ReleaseAt(button, 250, 150);
  EXPECT_EQ(0, delegate.actions) << "released outside";
  EXPECT_EQ(nullptr, RuntimeGetTrackingView());
  ReleaseAt(button, 60, 35);
  EXPECT_EQ(1, delegate.actions) << "released inside";
  button->ForgetDelegate();
}

}  // namespace
