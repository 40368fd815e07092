// Input held while the runtime waits for an answer through the event loop
// (the clipboard's owner): what comes meanwhile is handed on afterwards,
// in order and before anything that came later.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

#include "DisplayCheck.h"
#include "ui/input/InputHold.h"

namespace {

GtkWidget* gWindow = nullptr;
std::string gSeen;

// A key event for the test window, queued behind what GDK holds.
void Queue(char key) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(gWindow->window));
  event->key.send_event = TRUE;
  event->key.keyval = (guint)key;
  gdk_event_put(event);
  gdk_event_free(event);
}

// What a wait's own loop does: every ready source, nested or not.
void RunLoop() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// The key 'x' is handled as one that asks the clipboard: it waits with a
// hold, and 'y' comes meanwhile.
gboolean KeyPress(GtkWidget*, GdkEventKey* event, gpointer) {
  gSeen += (char)event->keyval;
  if (event->keyval == 'x') {
    {
      InputHold hold;
      Queue('y');
      RunLoop();
      gSeen += "|";
    }
  }
  return TRUE;
}

class InputHoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) return;
    // GTK hands key events only to a window on the screen.
    gWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_show(gWindow);
    RunLoop();
    g_signal_connect(gWindow, "key-press-event", G_CALLBACK(KeyPress), nullptr);
    gSeen.clear();
    // The first hold puts the runtime's event handler in place: from then
    // on every event passes through it, as in a program that held before.
    { InputHold first; }
  }
  void TearDown() override {
    if (gWindow) gtk_widget_destroy(gWindow);
    gWindow = nullptr;
  }
};

TEST_F(InputHoldTest, WhatCameDuringAnEventsWaitFollowsThatEventBeforeLaterOnes) {
  REQUIRE_DISPLAY();
  Queue('w');
  Queue('x');
  Queue('a');  // typed behind x: handled once x is done, not during its wait
  RunLoop();
  EXPECT_EQ("wx|ay", gSeen);
  EXPECT_EQ(0, InputHoldPending());
}

// A wait outside any event (a timer's): what it held goes first in the
// next iteration, though no event follows to bring it.
TEST_F(InputHoldTest, AWaitOutsideAnEventHandsItsHeldInputOnAtTheNextIteration) {
  REQUIRE_DISPLAY();
  {
    InputHold hold;
    Queue('a');
    Queue('b');
    RunLoop();
    EXPECT_EQ("", gSeen);
    EXPECT_EQ(2, InputHoldPending());
  }
  g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ("ab", gSeen);
  Queue('c');
  RunLoop();
  EXPECT_EQ("abc", gSeen);
}

}  // namespace
