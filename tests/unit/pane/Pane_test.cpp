// The pane base: its fields, the one delegate, the current pane, death
// notices and the drawing seam to the ports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FailureCapture.h"
#include "PaneFixtures.h"
#include "pane/CurrentPane.h"
#include "pane/Pane.h"
#include "pane/PaneDeath.h"
#include "pane/PaneDelegate.h"
#include "pane/PanePorts.h"

namespace {

// Writes each notice to the shared Calls() list under the pane's name, so one list shows the order
// across several panes. The default rectangle is 100 wide and 50 high.
class RecordingPane : public Pane {
 public:
  explicit RecordingPane(const char* name, const QN::Rect& r = R(10, 20, 110, 70))
      : Pane(r), mName(name) {}
  void BecomeCurrent() override { Calls().push_back(mName + ".Become"); }
  void PrepareCurrent() override { Calls().push_back(mName + ".Prepare"); }
  void StopBeingCurrent() override { Calls().push_back(mName + ".Stop"); }
  void Paint(Graphics* port) override { Calls().push_back(mName + ".Paint"); }

 private:
  std::string mName;
};

// A port is a number here; the hooks record what panes ask of it.
struct FakePorts {
  FakePorts() {
    Calls().clear();
    PanePortHooks hooks = {
        [](Pane*) { return (Graphics*)0x1234; },
        [](Graphics*) { Calls().push_back("dispose"); },
        [](Graphics*, const string& name, int32_t size, int32_t style) {
          Calls().push_back("font " + std::string(name.CString()) + " " + std::to_string(size) +
                            " " + std::to_string(style));
        },
        [](Graphics*, QN::Rect*) { return false; },
        [](Graphics*, const QN::Rect* r) {
          Calls().push_back("clip " + std::to_string(r->left) + "," + std::to_string(r->top) +
                            "," + std::to_string(r->right) + "," + std::to_string(r->bottom));
        },
        [](Graphics*, const QN::Rect&) { Calls().push_back("clear"); },
        [](Graphics*, int32_t, int32_t) {},
        [] { Calls().push_back("release pending"); },
        [](RuntimeObject* g) { return (Pane*)g; },
    };
    // Read before the fakes are registered, or the destructor would put the fakes back instead of
    // the earlier hooks.
    saved = PanePorts();
    RegisterPanePortHooks(hooks);
  }
  // Panes declared after the FakePorts are destroyed before it, so the clearing here does not
  // reach back to one of them. The earlier hooks are already back by then.
  ~FakePorts() {
    RegisterPanePortHooks(saved);
    PaneClearCurrent();
  }
  PanePortHooks saved;
};

TEST(Pane, ANewPaneHasTheDefaultTextAttributesAndItsSize) {
  RecordingPane pane("p", R(10, 20, 110, 70));
  EXPECT_EQ(12, pane.TextSize());
  EXPECT_TRUE(pane.TextFont().IsEmpty());
  EXPECT_EQ(0, pane.TextStyle());
  EXPECT_EQ(100, pane.Width());
  EXPECT_EQ(50, pane.Height());
  EXPECT_TRUE(QN::EqualRect(&pane.Bounds(), &pane.SavedBounds()));
  EXPECT_EQ(nullptr, pane.Delegate());
  EXPECT_FALSE(pane.MouseInside());
  EXPECT_FALSE(pane.IsInWindow());
  EXPECT_FALSE(pane.MouseDown(1, 1, 0));
  EXPECT_EQ(nullptr, pane.GetGC());
}

TEST(Pane, ASecondDelegateIsReportedAndReplacesTheFirst) {
  FailureCapture capture;
  RecordingPane pane("p");
  PaneDelegate first, second;
  PaneSetDelegate(&pane, &first);
  EXPECT_TRUE(capture.texts().empty());
  // The second call is reported but not refused: the new delegate still takes the place of the
  // first.
  PaneSetDelegate(&pane, &second);
  ASSERT_EQ(1u, capture.texts().size());
  EXPECT_EQ(1, capture.Count("not mDelegate"));
  EXPECT_EQ(1, capture.Count("../Common/ClassLib/pane: 460"));
  EXPECT_EQ(&second, pane.Delegate());
}

// Each of the five calls releases the pending object first, even when the pane does not change.
// Going from a to b then stops a before b becomes current and is prepared, and the last clear,
// with no pane left, logs the release alone.
TEST(CurrentPane, ChangesCallTheOldAndTheNewPaneInOrder) {
  FakePorts ports;
  RecordingPane a("a"), b("b");
  PaneSetCurrent(&a);
  PaneSetCurrent(&a);  // already current: only the pending object goes
  PaneSetCurrent(&b);
  PaneClearCurrent();
  PaneClearCurrent();
  EXPECT_EQ((std::vector<std::string>{"release pending", "a.Become", "a.Prepare",
                                       "release pending", "release pending", "a.Stop",
                                       "b.Become", "b.Prepare", "release pending", "b.Stop",
                                       "release pending"}),
            Calls());
  EXPECT_EQ(nullptr, PaneGetCurrent());
}

TEST(CurrentPane, DestroyingTheCurrentPaneLeavesNone) {
  FakePorts ports;
  RecordingPane b("b");
  {
    RecordingPane a("a");
    PaneSetCurrent(&a);
  }
  EXPECT_EQ(nullptr, PaneGetCurrent());
  // Drops whatever was logged while a was current, so the list below holds only what setting b
  // causes. An a.Stop in it would mean that the dead pane was still taken for the current one.
  Calls().clear();
  PaneSetCurrent(&b);
  EXPECT_EQ((std::vector<std::string>{"release pending", "b.Become", "b.Prepare"}), Calls());
}

class Receiver : public PaneDeathNotificationReceiver {
 public:
  explicit Receiver(const char* name) : mName(name) {}
  void PaneDied(Pane*) override { Calls().push_back(mName); }

 private:
  std::string mName;
};

TEST(PaneDeath, ReceiversHearOfEveryDeathInRegistrationOrder) {
  Calls().clear();
  Receiver first("first"), second("second");
  PaneDeathRegister(&first);
  PaneDeathRegister(&second);
  // A receiver may be listed twice and then hears of each death twice.
  PaneDeathRegister(&first);
  { RecordingPane pane("p"); }
  EXPECT_EQ((std::vector<std::string>{"first", "second", "first"}), Calls());

  Calls().clear();
  PaneDeathRegister(&second);  // first, second, first, second
  // With false a single entry goes, the last one: first, second, first, second becomes first,
  // second, first. Taking the earliest instead would leave first, first, second.
  PaneDeathUnregister(&second, false);
  { RecordingPane pane("p"); }
  EXPECT_EQ((std::vector<std::string>{"first", "second", "first"}), Calls());

  Calls().clear();
  // With true every entry of the receiver goes, here both of first's, which leaves second alone.
  PaneDeathUnregister(&first, true);
  { RecordingPane pane("p"); }
  EXPECT_EQ((std::vector<std::string>{"second"}), Calls());
  // Leaves neither receiver listed for the tests that follow.
  PaneDeathUnregister(&second, true);
}

TEST(PaneDeath, AReceiverThatGoesAwayIsUnregistered) {
  Calls().clear();
  {
    Receiver gone("gone");
    PaneDeathRegister(&gone);
    // Registered twice on purpose: the receiver's destructor has to take out both entries, as one
    // left behind would be called after its object has gone.
    PaneDeathRegister(&gone);
  }
  { RecordingPane pane("p"); }
  EXPECT_TRUE(Calls().empty());
}

TEST(PaneDrawing, APortGetsThePanesTextAttributesAndClip) {
  FakePorts ports;
  RecordingPane pane("p", R(5, 6, 50, 60));
  pane.SetTextFont(string("Serif"));
  pane.SetTextSize(14);
  // The two flags combined reach the font hook as 5, the last number in the font lines below.
  pane.SetTextStyle(kPaneStyleBold | kPaneStyleUnderline);
  // Draw and Erase each get a port of their own, set its font and clip before touching it, and
  // dispose of it at the end. Only Draw calls Paint; Erase clears through the hook.
  pane.Draw();
  pane.Erase();
  EXPECT_EQ((std::vector<std::string>{"font Serif 14 5", "clip 5,6,50,60", "p.Paint", "dispose",
                                       "font Serif 14 5", "clip 5,6,50,60", "clear", "dispose"}),
            Calls());
}

TEST(PaneDrawing, WithoutPortsNothingIsDrawn) {
  // There is no FakePorts here to empty the list, so the test does it itself.
  Calls().clear();
  RecordingPane pane("p");
  EXPECT_EQ(nullptr, pane.NewGraphics());
  pane.Draw();
  pane.Erase();
  EXPECT_TRUE(Calls().empty());
}

TEST(PaneOrigin, IsTheLeftAndTopOfThePortsPane) {
  FakePorts ports;
  RecordingPane pane("p", R(7, 9, 70, 90));
  int32_t left = -1, top = -1;
  // The pane stands in for the graphics object, since the last fake hook simply casts that object
  // back to a Pane.
  PaneOrigin(reinterpret_cast<RuntimeObject*>(&pane), &left, &top);
  EXPECT_EQ(7, left);
  EXPECT_EQ(9, top);

  // Capturing starts only now, so the count covers the nil call alone. That call must also
  // overwrite the 7 and 9 left from above with zeros.
  FailureCapture capture;
  PaneOrigin(nullptr, &left, &top);
  EXPECT_EQ(1, capture.Count("thePane"));
  EXPECT_EQ(0, left);
  EXPECT_EQ(0, top);
}

}  // namespace
