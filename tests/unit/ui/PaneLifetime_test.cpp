// Panes with real widgets on the virtual display: every GTK object that a
// window, a pane or an off-screen pane holds is destroyed and finalized
// exactly once when its holder goes, and a call into the application that
// closes the pane it was made for reports the death, after which the caller
// touches nothing of it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "GtkWindowPane.h"
#include "PoisonedBlocks.h"
#include "graphics/GraphicsTestSupport.h"
#include "pane/PaneDeath.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneSignals.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/PaneRef.h"
#include "ui/subpane/WindowPane.h"

namespace {

QN::Rect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  QN::Rect r;
  QN::SetRect(&r, left, top, right, bottom);
  return r;
}

// Disposals (gtk_widget_destroy, the last reference) are seen by weak
// references; finalization, the object's memory going, by a piece of data
// whose destroy notification only finalization runs. A widget destroyed but
// still referenced is disposed, not finalized; an object unreferenced once
// too often makes GLib complain (counted below) or crashes.
struct GObjectWatch {
  int disposed = 0;
  int finalized = 0;
  int watched = 0;
  void Watch(gpointer object) {
    ASSERT_NE(nullptr, object);
    ++watched;
    g_object_weak_ref(
        G_OBJECT(object), [](gpointer w, GObject*) { ++Of(w)->disposed; }, this);
    g_object_set_data_full(G_OBJECT(object), "watch", this, [](gpointer w) { ++Of(w)->finalized; });
  }
  static GObjectWatch* Of(gpointer w) { return static_cast<GObjectWatch*>(w); }
};

// GLib's criticals and warnings while a test runs.
int gComplaints = 0;

void CountComplaint(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
  ++gComplaints;
  g_log_default_handler(domain, level, message, nullptr);
}

struct Deaths : PaneDeathNotificationReceiver {
  Deaths() { PaneDeathRegister(this); }
  void PaneDied(Pane* pane) override { seen.push_back(pane); }
  int Of(Pane* pane) const { return (int)std::count(seen.begin(), seen.end(), pane); }
  std::vector<Pane*> seen;
};

int gDeleted = 0;

// A deleted pane is poisoned and kept until the test ends: whatever
// touches it afterwards reads garbage (and crashes on a virtual call)
// instead of what the allocator left there.
class Window : public GtkWindowPane {
 public:
  Window() : GtkWindowPane(Rect(0, 0, 200, 100)) {}
  ~Window() override { ++gDeleted; }
  POISONED_ON_DELETE(0xFF)
  bool MouseDown(int32_t, int32_t, int32_t) override {
    if (closeOnPress) Close();
    return true;
  }
  bool closeOnPress = false;
};

class Box : public ContainerPane {
 public:
  Box(SubPane* parent, const QN::Rect& bounds) : ContainerPane(parent, 0, bounds) {
    label = gtk_label_new("box");
    GtkWidget* box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(box), label);
    SetWidget(box);
    GTKPutPaneWidget(this, true);
  }
  ~Box() override { ++gDeleted; }
  POISONED_ON_DELETE(0xFF)
  void DrawOnExpose() override {
    if (closeOnExpose) Close();
  }
  void FocusGained() override { ++gained; }
  void FocusLost() override {
    ++lost;
    if (onFocusLost) onFocusLost();
  }
  using SubPane::SetWidget;
  GtkWidget* label;
  bool closeOnExpose = false;
  int gained = 0, lost = 0;
  std::function<void()> onFocusLost;
};

class PaneLifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    gComplaints = 0;
    gDeleted = 0;
    mOldHandler = g_log_set_default_handler(CountComplaint, nullptr);
  }
  void TearDown() override {
    if (mOldHandler) g_log_set_default_handler(mOldHandler, nullptr);
    EXPECT_EQ(0, gComplaints);
    ReleasePoisonedBlocks();
  }
  GLogFunc mOldHandler = nullptr;
};

TEST_F(PaneLifetime, AClosedWindowDestroysAndFinalizesEveryGtkObjectOnce) {
  Window* window = new Window;
  Box* box = new Box(window, Rect(10, 10, 60, 40));
  gtk_widget_realize(box->GetWidget());  // realizes the window and its content too
  box->SetHelpTag(string("tip"));
  GObjectWatch watch;
  for (gpointer object :
       {(gpointer)window->TopLevel(), (gpointer)window->Fixed(), (gpointer)box->GetWidget(),
        (gpointer)box->label, (gpointer)window->Tooltips(), (gpointer)box->Tooltips(),
        (gpointer)window->GetGC(), (gpointer)box->GetGC()})
    watch.Watch(object);
  EXPECT_EQ(0, watch.disposed);

  window->Close();
  EXPECT_EQ(2, gDeleted);
  EXPECT_EQ(watch.watched, watch.disposed);
  EXPECT_EQ(watch.watched, watch.finalized);
}

TEST_F(PaneLifetime, AReplacedWidgetAndAReleasedOffscreenPaneLetTheirObjectsGo) {
  Window* window = new Window;
  Box* box = new Box(window, Rect(10, 10, 60, 40));
  GObjectWatch watch;
  GtkWidget* spare = gtk_label_new("spare");  // floating: the pane takes it over
  watch.Watch(spare);
  box->SetWidget(spare);
  box->SetWidget(gtk_label_new("next"));
  EXPECT_EQ(1, watch.finalized);  // placed nowhere, the spare went with the pane's reference
  window->Close();

  DrawablePane* offscreen = NewPane(8, 8);
  GObjectWatch pixels;
  pixels.Watch(offscreen->Pixmap());
  pixels.Watch(offscreen->GetGC());
  pixels.Watch(offscreen->CachedPixbuf());
  offscreen->DropCachedPixbuf();
  EXPECT_EQ(1, pixels.finalized);
  pixels.Watch(offscreen->CachedPixbuf());
  DrawableRelease(offscreen);
  EXPECT_EQ(pixels.watched, pixels.finalized);
}

TEST_F(PaneLifetime, ACallThatClosesItsOwnPaneReportsTheDeathAfterTheCall) {
  Deaths deaths;
  Window* window = new Window;
  Box* box = new Box(window, Rect(10, 10, 60, 40));
  PaneRef ref(box);
  GObjectWatch watch;
  watch.Watch(box->GetWidget());

  EXPECT_EQ(PaneCallResult::kAlive, PaneCallApplication(box, [] {}));
  bool calledWhileClosing = false;
  PaneCallResult result = PaneCallApplication(box, [&] {
    box->Close();
    // Closed, but held by the call: the pane and its widget are still there.
    EXPECT_EQ(0, gDeleted);
    EXPECT_EQ(0, watch.disposed);
    EXPECT_EQ(PaneCallResult::kRefused,
              PaneCallApplication(box, [&] { calledWhileClosing = true; }));
  });
  EXPECT_EQ(PaneCallResult::kDied, result);
  EXPECT_FALSE(calledWhileClosing);
  EXPECT_EQ(1, gDeleted);
  EXPECT_EQ(2, deaths.Of(box));  // closed, then destroyed
  EXPECT_EQ(nullptr, ref.Get());
  EXPECT_EQ(1, watch.finalized);
  EXPECT_TRUE(window->Children().empty());
  EXPECT_EQ(0, window->LockCount());
  window->Close();
}

// The GTK signal handlers make their calls the same way: a press whose
// handler closes the window, and an expose whose drawing closes its pane,
// answer TRUE (GTK must not go on with the widgets) and touch nothing of
// the dead panes (poisoned above).
TEST_F(PaneLifetime, SignalHandlersWhoseCallClosedThePaneTouchNothingOfIt) {
  Deaths deaths;
  Window* window = new Window;
  Box* box = new Box(window, Rect(10, 10, 60, 40));
  gtk_widget_realize(box->GetWidget());

  box->closeOnExpose = true;
  GdkEventExpose expose = {};
  expose.type = GDK_EXPOSE;
  EXPECT_TRUE(PaneExposeSignal(box->GetWidget(), &expose, box));
  EXPECT_EQ(1, gDeleted);
  EXPECT_EQ(2, deaths.Of(box));

  window->closeOnPress = true;
  GdkEventButton press = {};
  press.type = GDK_BUTTON_PRESS;
  press.button = 1;
  press.time = (guint32)g_get_monotonic_time();  // a press not seen before
  EXPECT_TRUE(PaneButtonPressSignal(window->TopLevel(), &press, window));
  EXPECT_EQ(2, gDeleted);
  EXPECT_EQ(2, deaths.Of(window));
}

// Once a pane's close has begun (or a pane's above it), its events are
// held while the pane lives on, held by a call: the event guard refuses
// it, it takes no focus, it was forgotten as the focus without a
// FocusLost, and a focus move to it that was under way when the close
// began ends with no focus. The application's own calls still reach it.
TEST_F(PaneLifetime, APaneWhoseCloseBeganHearsNoEventAndTakesNoFocus) {
  Window* window = new Window;
  Box* group = new Box(window, Rect(10, 10, 100, 60));
  Box* inside = new Box(group, Rect(20, 20, 60, 40));
  Box* outside = new Box(window, Rect(120, 10, 180, 40));
  ASSERT_EQ(group, inside->GetParent());
  PaneSetFocusView(inside);
  ASSERT_EQ(1, inside->gained);

  PaneCallResult result = PaneCallApplication(group, [&] {
    group->Close();
    EXPECT_TRUE(inside->EventsHeld());
    EXPECT_FALSE(window->EventsHeld());
    EXPECT_EQ(nullptr, RuntimeGetFocusView());
    EXPECT_EQ(0, inside->lost);
    bool called = false;
    EXPECT_EQ(PaneCallResult::kRefused, PaneCallEvent(inside, [&] { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(PaneCallResult::kAlive, PaneCallApplication(inside, [&] { called = true; }));
    EXPECT_TRUE(called);
    PaneSetFocusView(inside);
    EXPECT_EQ(nullptr, RuntimeGetFocusView());
    EXPECT_EQ(1, inside->gained);
  });
  EXPECT_EQ(PaneCallResult::kDied, result);

  // The old focus's FocusLost begins the close of the pane the focus moves
  // to (here its window's): the move ends with no focus and no FocusGained.
  Box* first = new Box(window, Rect(10, 70, 60, 90));
  PaneSetFocusView(first);
  int firstLost = 0;
  first->onFocusLost = [&] {
    ++firstLost;
    window->Close();
  };
  int outsideGained = outside->gained;
  result = PaneCallApplication(outside, [&] {
    PaneSetFocusView(outside);
    EXPECT_EQ(outsideGained, outside->gained);
  });
  EXPECT_EQ(PaneCallResult::kDied, result);
  EXPECT_EQ(1, firstLost);
  EXPECT_EQ(nullptr, RuntimeGetFocusView());
  EXPECT_EQ(5, gDeleted);
}

}  // namespace
