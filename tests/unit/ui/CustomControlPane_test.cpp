// The pane of a plug-in control on a window with real widgets: what it
// hands the record's behaviour callbacks (and when), what it does for the
// slots a plug-in leaves empty, tracking only when mouseDown asks for it,
// state changes, the margin it redraws, and a close that calls close once
// and ends the idle task.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "FailureCapture.h"
#include "GtkWindowPane.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/pictures/Picture.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "runtime/tasks/BackgroundTask.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/plugins/RuntimeCustomControlPane.h"

namespace {

QN::Rect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  QN::Rect r;
  QN::SetRect(&r, left, top, right, bottom);
  return r;
}

std::vector<std::string> gCalls;
void* gLastCtl;
bool gTrack;
Graphics* gDrawnPort;
GtkWidget* gHandle;

void Log(void* ctl, const std::string& what) {
  gLastCtl = ctl;
  gCalls.push_back(what);
}

QUILcontrolBehaviour Recorder() {
  QUILcontrolBehaviour b = {};
  b.redraw = [](void* ctl, void* g) {
    gDrawnPort = GraphicsObjectPort((RuntimeObject*)g);
    Log(ctl, "redraw");
  };
  b.mouseDown = [](void* ctl, int32_t x, int32_t y, int32_t) -> unsigned char {
    Log(ctl, "down " + std::to_string(x) + "," + std::to_string(y));
    return gTrack;
  };
  b.mouseUp = [](void* ctl, int32_t x, int32_t y) {
    Log(ctl, "up " + std::to_string(x) + "," + std::to_string(y));
  };
  b.mouseMove = [](void* ctl, int32_t x, int32_t y) {
    Log(ctl, "move " + std::to_string(x) + "," + std::to_string(y));
  };
  b.open = [](void* ctl) { Log(ctl, "open"); };
  b.close = [](void* ctl) { Log(ctl, "close"); };
  b.idle = [](void* ctl) { Log(ctl, "idle"); };
  b.stateChanged = [](void* ctl, int32_t what) { Log(ctl, "state " + std::to_string(what)); };
  b.keyDown = [](void* ctl, int32_t character, int32_t key, int32_t) -> unsigned char {
    Log(ctl, "key " + std::to_string(character) + " " + std::to_string(key));
    return 1;
  };
  b.controlHandle = [](void*) -> void* { return gHandle; };
  return b;
}

// The slots of the hierarchy's notices, questions and events.
QUILcontrolBehaviour Notices() {
  QUILcontrolBehaviour b = {};
  b.action = [](void* ctl, int32_t value) { Log(ctl, "action " + std::to_string(value)); };
  b.extraNotice = [](void* ctl) { Log(ctl, "extra"); };
  b.enableMenuItems = [](void* ctl) { Log(ctl, "notice"); };
  b.parentQuery = [](void* ctl, int32_t value) -> int32_t {
    Log(ctl, "query " + std::to_string(value));
    return value * 2;
  };
  b.mouseWheel = [](void* ctl, int32_t a, int32_t b, int32_t c) -> unsigned char {
    Log(ctl, "event " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    return 1;
  };
  return b;
}

class CustomControlPane : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    gCalls.clear();
    gTrack = false;
    gDrawnPort = nullptr;
    gHandle = nullptr;
    owner = newPicture(1, 1, 32);  // any object: the pane locks it around calls
    window = new GtkWindowPane(Rect(0, 0, 200, 100));
  }
  void TearDown() override {
    if (window) window->Close();
    RuntimeUnlockObject(owner);
  }
  RuntimeCustomControlPane* Make(QUILcontrolBehaviour* behaviour, uint32_t flags = 0) {
    record.flags = flags;
    record.behaviour = behaviour;
    loaded = LoadedControl{nullptr, &record, behaviour, nullptr};
    return new RuntimeCustomControlPane(window, 0, Rect(20, 10, 80, 50), owner, &loaded);
  }
  RuntimeObject* owner = nullptr;
  GtkWindowPane* window = nullptr;
  // Fixture members: the window closes the panes (and calls them) after
  // the test's body.
  QUILcontrolBehaviour recorder = Recorder();
  QUILcontrol record = {};
  LoadedControl loaded = {};
};

TEST_F(CustomControlPane, WithoutCallbacksItIsAPlainDrawingArea) {
  RuntimeCustomControlPane* pane = Make(nullptr, QUILcontrolTakesFocus);
  EXPECT_TRUE(GTK_IS_DRAWING_AREA(pane->GetWidget()));
  EXPECT_FALSE(pane->MouseDown(30, 20, 0));
  EXPECT_EQ(RuntimeGetTrackingView(), nullptr);
  EXPECT_FALSE(pane->KeyDown('a', 0, 0));
  pane->MouseMove(1, 1);
  pane->SetVisible(false);
  // The focus flag alone does not make a hidden control focusable.
  EXPECT_FALSE(pane->CanTakeFocus());
  pane->SetVisible(true);
  EXPECT_TRUE(pane->CanTakeFocus());
}

TEST_F(CustomControlPane, CallbacksGetTheControlAndWindowCoordinates) {
  GtkWidget* own = gtk_event_box_new();
  gHandle = own;
  RuntimeCustomControlPane* pane = Make(&recorder);
  EXPECT_EQ(pane->GetWidget(), own);
  EXPECT_EQ(gCalls, std::vector<std::string>{"open"});
  EXPECT_EQ(gLastCtl, owner);

  gCalls.clear();
  EXPECT_FALSE(pane->MouseDown(30, 20, 0));
  EXPECT_EQ(RuntimeGetTrackingView(), nullptr);
  gTrack = true;
  EXPECT_TRUE(pane->MouseDown(31, 21, 0));
  EXPECT_EQ(RuntimeGetTrackingView(), static_cast<LoopView*>(pane));
  RuntimeClearTrackingView();
  pane->MouseUp(32, 22);
  pane->MouseMove(5, 6);  // the pane's own coordinates
  EXPECT_TRUE(pane->KeyDown('x', 0, 7));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"down 30,20", "down 31,21", "up 32,22",
                                               "move 25,16", "key 120 7"}));
  EXPECT_EQ(gLastCtl, owner);
}

TEST_F(CustomControlPane, DrawsThroughAGraphicsObjectOnThePort) {
  RuntimeCustomControlPane* pane = Make(&recorder);
  RuntimeObject* picture = newPicture(100, 100, 32);
  RuntimeObject* g = pictureGraphicsGetter(picture, 0);
  Graphics* port = GraphicsObjectPort(g);
  gCalls.clear();
  pane->Paint(port);
  // Without a drawInto callback, drawing into another port is the redraw.
  pane->DrawChildren(port);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"redraw", "redraw"}));
  EXPECT_EQ(gDrawnPort, port);
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(picture);
}

TEST_F(CustomControlPane, StateChangesAreReported) {
  RuntimeCustomControlPane* pane = Make(&recorder);
  gCalls.clear();
  pane->SetVisible(false);
  pane->SetBounds(Rect(25, 10, 85, 50), false);
  pane->SetEnabled(false, false);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"state 4", "state 8", "state 2"}));
}

TEST_F(CustomControlPane, RedrawsFourPixelsBeyondItsBounds) {
  RuntimeCustomControlPane* pane = Make(nullptr);
  QN::Rect r = Rect(0, 0, 1, 1);
  EXPECT_TRUE(pane->AdjustInvalidRect(&r));
  EXPECT_EQ(r.left, 16);
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(r.right, 84);
  EXPECT_EQ(r.bottom, 54);
}

TEST_F(CustomControlPane, ClosingCallsCloseOnceAndEndsTheIdleTask) {
  int32_t tasks = BackgroundTaskCount();
  RuntimeCustomControlPane* pane = Make(&recorder);
  EXPECT_EQ(BackgroundTaskCount(), tasks + 1);
  pane->ServeIdle();
  pane->Lock();  // keeps the pane for the second Close
  pane->Close();
  pane->Close();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"open", "idle", "close"}));
  EXPECT_EQ(BackgroundTaskCount(), tasks);
  pane->Unlock();
}

TEST_F(CustomControlPane, TheActionNoticeCallsActionAndIsServedWithoutIt) {
  QUILcontrolBehaviour notices = Notices();
  RuntimeCustomControlPane* pane = Make(&notices);
  EXPECT_EQ(1, pane->ChangeState(kPaneStateAction));
  EXPECT_EQ(gCalls, std::vector<std::string>{"action 0"});
  EXPECT_EQ(gLastCtl, owner);
  gCalls.clear();
  RuntimeCustomControlPane* plain = Make(nullptr);
  EXPECT_EQ(1, plain->ChangeState(kPaneStateAction));
  // Other codes keep what SubPane does with them.
  plain->ChangeState(kPaneStateHide);
  EXPECT_FALSE(plain->Shown());
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(CustomControlPane, TheControlNoticeNeedsAControlRecord) {
  FailureCapture reports;
  RuntimeCustomControlPane* pane = Make(nullptr);
  pane->ChangeState(kPaneStateControl);
  EXPECT_TRUE(reports.texts().empty());
  pane->DetachOwner();
  pane->ChangeState(kPaneStateControl);
  EXPECT_EQ(1, reports.Count("mOwner and mOwner->mControl and mOwner->mControl->ctl"));
}

// A plug-in control inside another: the menu-enabling notice goes up the
// chain through every control that serves it, a question is answered by the
// nearest that can, the wheel only by the pane it is given to.
TEST_F(CustomControlPane, NoticesQuestionsAndEventsFollowTheHierarchy) {
  QUILcontrolBehaviour outerSlots = Notices();
  QUILcontrolBehaviour innerSlots = {};
  innerSlots.enableMenuItems = [](void* ctl) { Log(ctl, "inner notice"); };
  RuntimeCustomControlPane* outer = Make(&outerSlots);
  QUILcontrol innerRecord = {};
  innerRecord.behaviour = &innerSlots;
  LoadedControl innerLoaded{nullptr, &innerRecord, &innerSlots, nullptr};
  RuntimeObject* innerOwner = newPicture(1, 1, 32);
  auto* inner =
      new RuntimeCustomControlPane(outer, 0, Rect(30, 15, 50, 30), innerOwner, &innerLoaded);
  ASSERT_EQ(inner->GetParent(), outer);

  inner->EnableMenuItems();
  EXPECT_EQ(7 * 2, inner->ParentChainQuery(7));
  EXPECT_FALSE(inner->MouseWheel(1, 2, 3));  // only for a pane that serves it
  EXPECT_TRUE(outer->MouseWheel(4, 5, 6));
  EXPECT_TRUE(outer->PaneExtraNotice());
  EXPECT_FALSE(inner->PaneExtraNotice());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"inner notice", "notice", "query 7", "event 4 5 6",
                                               "extra"}));
  // Without a control that answers, the window answers nothing.
  EXPECT_EQ(0, Make(nullptr)->ParentChainQuery(3));
  inner->DetachOwner();
  RuntimeUnlockObject(innerOwner);
  // The panes read their behaviour records as they close: they close while
  // this test's records still stand.
  window->Close();
  window = nullptr;
}

}  // namespace
