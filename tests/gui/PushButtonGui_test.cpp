// A push button on a real window takes a press and decides on its Action
// where the button went down and up: a press or release handled late, when
// the pointer has moved on, counts where it happened.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "TestWindow.h"
#include "controls/pushbutton/PushButtonPane.h"
#include "graphics/GraphicsLayer.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/UILayer.h"
#include "ui/subpane/PaneSignals.h"

namespace {

struct CountingButtonDelegate : PushButtonDelegate {
  void Action(PushButton*) override { ++actions; }
  bool MouseDown(PushButton*, int32_t x, int32_t y) override {
    presses.push_back(std::to_string(x) + "," + std::to_string(y));
    return false;
  }
  int actions = 0;
  std::vector<std::string> presses;
};

class PushButtonGui : public ::testing::Test {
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
  // A button event at a point of the window, as GTK hands it on.
  GdkEventButton Event(GdkEventType type, int32_t x, int32_t y) {
    GdkEventButton event = {};
    event.type = type;
    event.button = 1;
    event.window = window->TopLevel()->window;
    event.time = (guint32)(g_get_monotonic_time() / 1000);  // a press not seen before
    int32_t sx = 0, sy = 0;
    window->ScreenPoint(x, y, &sx, &sy);
    event.x = x;  // the window has no menu bar
    event.y = y;
    event.x_root = sx;
    event.y_root = sy;
    return event;
  }
  // The release of a press on the button, at a point of the window.
  void ReleaseAt(PushButton* button, int32_t x, int32_t y) {
    RuntimeSetTrackingView(button);  // as the press left it
    GdkEventButton release = Event(GDK_BUTTON_RELEASE, x, y);
    PaneButtonReleaseSignal(button->GetWidget(), &release, button);
  }
  TestWindow* window = nullptr;
};

TEST_F(PushButtonGui, APressGoesWhereTheButtonWentDownNotWhereThePointerIsLater) {
  window = new TestWindow(300, 200);
  CountingButtonDelegate delegate;
  PushButton* button = PushButtonNew(&delegate, FontSpec(), window, 0, R(20, 20, 120, 50),
                                     string("Save"));
  window->Show();
  // The pointer has left the button by the time the press is handled.
  ASSERT_TRUE(PointerTo(window, 250, 150));
  GdkEventButton press = Event(GDK_BUTTON_PRESS, 40, 30);
  PaneButtonPressSignal(window->TopLevel(), &press, window);
  EXPECT_EQ(std::vector<std::string>{"20,10"}, delegate.presses);
  RuntimeClearTrackingView();
  button->ForgetDelegate();
}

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
