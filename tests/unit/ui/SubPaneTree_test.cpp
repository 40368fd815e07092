// The SubPane tree without a display: panes without widgets do everything
// but the GTK calls.
#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FailureCapture.h"
#include "LockedControls.h"
#include "PaneFixtures.h"
#include "PoisonedBlocks.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/subpane/PaneControlLink.h"
#include "ui/subpane/PaneRef.h"
#include "ui/subpane/SubPane.h"
#include "ui/subpane/WindowPane.h"

namespace {

// Its bounds start at 0,0, so the points that tests pass to the window can be read directly
// against the bounds of its children.
class Window : public WindowPane {
 public:
  Window() : WindowPane(R(0, 0, 400, 300)) {}
};

// A pane that writes what reaches it to the shared Calls() log under its name, and runs the
// handler a test has set for the event. Paint and Broadcast run their handler without logging, so
// a test of those looks at the handler's effect instead.
class Child : public ContainerPane {
 public:
  Child(SubPane* parent, const char* name, const QN::Rect& r, int32_t panel = 0)
      : ContainerPane(parent, panel, r), mName(name) {}
  ~Child() override { Calls().push_back(mName + " deleted"); }
  // A deleted pane is poisoned and kept until the test ends, so that any
  // later use of it fails at once instead of reading what the allocator
  // left there.
  POISONED_ON_DELETE(0xFF)
  void MouseEnter() override { Calls().push_back(mName + " enter"); }
  void MouseExit() override {
    Calls().push_back(mName + " exit");
    Handle("exit");
  }
  void Paint(Graphics*) override { Handle("paint"); }
  void Broadcast(int32_t value) override {
    Handle("broadcast");
    ContainerPane::Broadcast(value);
  }
  void MouseMove(int32_t x, int32_t y) override {
    Calls().push_back(mName + " move " + std::to_string(x) + "," + std::to_string(y));
  }
  // The answer is read after the handler has run, so a handler can still change it. False sends
  // the click on to the next pane under the point.
  bool ContextClick(int32_t x, int32_t y, int32_t m) override {
    Calls().push_back(mName + " context");
    Handle("context");
    return takesContext;
  }
  bool KeyDown(int32_t c, int32_t m, int32_t k) override {
    Calls().push_back(mName + " key");
    return true;
  }
  // Shown and Enabled are part of the answer, so a focusable pane drops out as soon as it is
  // hidden or disabled.
  bool CanTakeFocus() override { return focusable && Shown() && Enabled(); }
  bool takesContext = true;
  bool focusable = false;
  // What the application's handlers do besides, by event.
  std::map<std::string, std::function<void()>> handlers;
  // An event without a handler does nothing. The function runs from inside this pane's map, so it
  // must not replace or erase its own entry while it runs.
  void Handle(const std::string& event) {
    auto handler = handlers.find(event);
    if (handler != handlers.end()) handler->second();
  }

 private:
  std::string mName;
};

class SubPaneTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is shared by the tests, and closing the last test's window has added its "deleted"
    // lines since.
    Calls().clear();
  }
  void TearDown() override {
    // The focus is let go first, while its pane still exists. The poisoned blocks are released
    // last, since closing the window is what deletes the remaining panes.
    RuntimeSetFocusView(nullptr);
    window->Close();
    ReleasePoisonedBlocks();
  }
  // Kept after the window's panes are gone: they name these.
  LockedControls controls;
  Window* window = new Window;
};

TEST_F(SubPaneTree, MovingAContainerMovesItsChildrenAndTheLayoutFollowsTheLocks) {
  Child* group = new Child(window, "group", R(10, 10, 210, 110));
  Child* both = new Child(window, "both", R(20, 20, 60, 40));
  Child* right = new Child(window, "right", R(100, 20, 140, 40));
  Child* bottom = new Child(window, "bottom", R(20, 60, 60, 80));
  both->SetRunControl(controls.Make(kLockLeft | kLockRight));
  right->SetRunControl(controls.Make(kLockRight));
  bottom->SetRunControl(controls.Make(kLockBottom | kLockTop));
  // The pane was created with the window as parent, yet it landed in the group because its bounds
  // lie inside the group's and both are on the same panel page.
  ASSERT_EQ(group, both->GetParent());

  // Same size, moved by 5 and 20. Children's bounds are in window coordinates, so each child must
  // be shifted as well: 20,20,60,40 becomes 25,40,65,60. The locks play no part in a move.
  group->SetBounds(R(15, 30, 215, 130), true);
  EXPECT_EQ("25,40,65,60", Edges(both->Bounds()));
  EXPECT_EQ("105,40,145,60", Edges(right->Bounds()));
  EXPECT_EQ("25,80,65,100", Edges(bottom->Bounds()));

  // Locked on both sides, a child stretches: right edge 65 + 50 = 115. Locked at the right only,
  // it keeps its width and moves from 105 to 155. Locked at top and bottom, its lower edge goes
  // from 100 to 120.
  group->SetBoundsAndLayout(R(15, 30, 265, 150), true);  // 50 wider, 20 higher
  EXPECT_EQ("25,40,115,60", Edges(both->Bounds()));
  EXPECT_EQ("155,40,195,60", Edges(right->Bounds()));
  EXPECT_EQ("25,80,65,120", Edges(bottom->Bounds()));
  EXPECT_TRUE(QN::EqualRect(&group->Bounds(), &group->SavedBounds()));
}

TEST_F(SubPaneTree, TheMouseLeavesOneChildBeforeItEntersTheNext) {
  Child* a = new Child(window, "a", R(10, 10, 50, 50));
  Child* b = new Child(window, "b", R(60, 10, 100, 50));
  // It covers the same place as b and was created later, so it would lie on top if hidden panes
  // were not passed over.
  Child* hidden = new Child(window, "hidden", R(60, 10, 100, 50));
  hidden->SetVisible(false);
  window->MouseMove(20, 30);
  // The children get points relative to their own corner: 70,15 less b's corner 60,10 is 10,5. The
  // pane left behind gets an exit but no move.
  window->MouseMove(70, 15);
  EXPECT_EQ((std::vector<std::string>{"a enter", "a move 10,20", "a exit", "b enter",
                                       "b move 10,5"}),
            Calls());
  EXPECT_FALSE(a->MouseInside());
  EXPECT_TRUE(b->MouseInside());
}

TEST_F(SubPaneTree, ChildrenClosedByAHandlerDuringAWalkAreNotReachedAfterwards) {
  // The handler of the middle child closes its siblings: the one the walk
  // has passed and the one it has not reached yet.
  const struct {
    const char* event;
    std::function<void(Window*)> walk;
  } cases[] = {
      {"exit", [](Window* w) { w->MouseMove(20, 20), w->MouseMove(70, 70); }},
      {"context", [](Window* w) { w->ContextClick(20, 20, 0); }},
      {"paint", [](Window* w) { w->DrawChildren(nullptr); }},
      {"broadcast", [](Window* w) { w->Broadcast(1); }},
      {"leaf", [](Window* w) {
         w->ForEachLeaf([](SubPane* leaf, void*) {
           static_cast<Child*>(leaf)->Handle("leaf");
           return true;
         }, nullptr);
       }},
  };
  for (const auto& c : cases) {
    // Other panel pages: none of them lands inside another.
    Child* first = new Child(window, "first", R(10, 10, 100, 100), 1);
    Child* middle = new Child(window, "middle", R(10, 10, 40, 40), 2);
    Child* last = new Child(window, "last", R(10, 10, 100, 100), 3);
    // Both decline the click, so that the walk goes from the last child on to the middle one,
    // whose handler then closes the first before its turn.
    last->takesContext = middle->takesContext = false;
    // The pointers are captured by value, since the handler is kept in the pane. It closes only
    // the siblings, so the middle pane outlives its own handler.
    middle->handlers[c.event] = [=] {
      first->Close();
      last->Close();
    };
    c.walk(window);
    EXPECT_EQ((std::vector<SubPane*>{middle}), window->Children()) << c.event;
    // The window must be empty again before the next case creates its three panes.
    middle->Close();
  }
}

TEST_F(SubPaneTree, AContextClickGoesToTheTopmostShownChildUnderThePoint) {
  Child* below = new Child(window, "below", R(10, 10, 100, 100));
  Child* above = new Child(window, "above", R(20, 20, 80, 80), 3);
  ASSERT_EQ(window, above->GetParent());  // another panel page: not inside
  EXPECT_TRUE(window->ContextClick(30, 30, 0));
  above->takesContext = false;
  // The upper pane is asked and declines, so this one click logs two lines: "above context", then
  // "below context".
  EXPECT_TRUE(window->ContextClick(30, 30, 0));
  above->SetVisible(false);
  EXPECT_TRUE(window->ContextClick(30, 30, 0));
  EXPECT_FALSE(window->ContextClick(200, 200, 0));
  EXPECT_EQ((std::vector<std::string>{"above context", "above context", "below context",
                                       "below context"}),
            Calls());
  (void)below;
}

// A pane is shown only when it is visible itself and its page is shown. The calls made while the
// page is hidden must still count once the page comes back.
TEST_F(SubPaneTree, VisibilityOnAHiddenPageIsOnlyRecorded) {
  Child* onPage = new Child(window, "page", R(10, 10, 50, 50), 2);
  onPage->SetPageShown(false);
  onPage->SetVisible(false);
  onPage->SetVisible(true);
  EXPECT_TRUE(onPage->Visible());
  EXPECT_FALSE(onPage->Shown());
  onPage->SetPageShown(true);
  EXPECT_TRUE(onPage->Shown());
}

TEST_F(SubPaneTree, HidingOrDisablingTheFocusViewClearsTheFocus) {
  Child* a = new Child(window, "a", R(10, 10, 50, 50));
  RuntimeSetFocusView(a);
  ASSERT_EQ(a, RuntimeGetFocusView());
  a->SetVisible(false);
  EXPECT_EQ(nullptr, RuntimeGetFocusView());
  a->SetVisible(true);
  RuntimeSetFocusView(a);
  // The window keeps a focus pane of its own beside the runtime's focus view. Disabling the pane
  // has to clear both, or one of them would still name a pane that can't take the focus.
  window->SetFocusPane(a);
  a->SetEnabled(false, true);
  EXPECT_EQ(nullptr, RuntimeGetFocusView());
  EXPECT_EQ(nullptr, window->FocusPane());
}

TEST_F(SubPaneTree, FocusableExceptLooksBelowThePaneItLeavesOut) {
  Child* group = new Child(window, "group", R(10, 10, 200, 200));
  Child* field = new Child(window, "field", R(20, 20, 50, 50));
  ASSERT_EQ(group, field->GetParent());
  field->focusable = true;
  EXPECT_TRUE(window->HasFocusableExcept(group));  // the field inside it
  // With the field left out only the group remains, and it isn't focusable yet.
  EXPECT_FALSE(window->HasFocusableExcept(field));
  group->focusable = true;
  EXPECT_TRUE(window->HasFocusableExcept(field));  // the group itself
  field->SetEnabled(false, true);
  // The group is left out and the field inside it is now disabled, so nothing remains that can
  // take the focus.
  EXPECT_FALSE(window->HasFocusableExcept(group));
}

TEST_F(SubPaneTree, WideCharactersAboveAsciiAreNotKeys) {
  Child* a = new Child(window, "a", R(10, 10, 50, 50));
  // 0xE9 lies above 0x7F and is refused before KeyDown is called, which is why the log holds one
  // line only.
  EXPECT_FALSE(a->KeyDownWide(0xE9, 0, 0));
  EXPECT_TRUE(a->KeyDownWide('e', 0, 0));
  EXPECT_EQ((std::vector<std::string>{"a key"}), Calls());
}

TEST_F(SubPaneTree, APaneClosedWhileLockedGoesAtTheLastUnlock) {
  Child* group = new Child(window, "group", R(10, 10, 200, 200));
  Child* a = new Child(window, "a", R(20, 20, 50, 50));
  PaneRef ref(a);
  // Locks the pane and its parents up to the window. A locked pane that is closed stays in memory
  // until its last unlock, so a caller can finish with it.
  ASSERT_TRUE(a->LockChain());
  EXPECT_EQ(1, group->LockCount());
  a->Close();
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(a->LockChain());  // closing: no new dispatch
  // True tells the caller that a pane it held has gone. The refused lock above added nothing to
  // the counts, so this single unlock brings the group back to 0.
  EXPECT_TRUE(a->UnlockChain());
  EXPECT_EQ((std::vector<std::string>{"a deleted"}), Calls());
  EXPECT_EQ(nullptr, ref.Get());
  EXPECT_TRUE(group->Children().empty());
  // The one left is the group; the window isn't in its own list.
  EXPECT_EQ(1u, window->Panes().size());
  EXPECT_EQ(0, group->LockCount());
}

TEST_F(SubPaneTree, AClosingControlsPaneKeepsItsPartsAndHandsOnTheOtherPanesInside) {
  // A list with its scroll bar (a part) and another control's pane inside
  // it, closed as its control closes: the bar goes with the list, the
  // other pane to the window, pointing at nothing freed.
  Child* list = new Child(window, "list", R(10, 10, 210, 110));
  Child* bar = new Child(list, "bar", R(194, 10, 210, 110));
  bar->SetPartOfParent();
  Child* inner = new Child(window, "inner", R(20, 20, 60, 40));
  ASSERT_EQ(list, inner->GetParent());
  PaneRef barRef(bar);
  // This has to come before the close, which takes along whatever is still inside, as it does the
  // bar.
  list->ReleaseChildren();
  EXPECT_EQ(list, bar->GetParent());
  EXPECT_EQ(window, inner->GetParent());
  list->Close();
  EXPECT_EQ((std::vector<std::string>{"bar deleted", "list deleted"}), Calls());
  EXPECT_EQ(nullptr, barRef.Get());
  EXPECT_EQ(window, inner->GetParent());
  EXPECT_EQ((std::vector<SubPane*>{inner}), window->Children());
  ASSERT_TRUE(inner->LockChain());  // walks to the window, not through the list
  EXPECT_FALSE(inner->UnlockChain());
}

TEST_F(SubPaneTree, AnUnlockUnlocksThePanesItsLockLockedThoughThePaneMovedMeanwhile) {
  // A handler gives the pane another parent and closes the old one: the
  // old parent, held by the call, goes when the call ends; the new one
  // was never locked and stays.
  Child* one = new Child(window, "one", R(10, 10, 100, 100));
  Child* two = new Child(window, "two", R(110, 10, 200, 100));
  Child* a = new Child(window, "a", R(20, 20, 40, 40));
  ASSERT_EQ(one, a->GetParent());
  ASSERT_TRUE(a->LockChain());
  a->SetParent(two);
  one->Close();
  EXPECT_TRUE(Calls().empty());
  // The unlock goes by the panes that were locked, not by the present parents. Walking the parents
  // now would take two's count below 0 and leave one locked for good. True stands for the death of
  // one, though a itself lives on.
  EXPECT_TRUE(a->UnlockChain());  // a pane it held was closed meanwhile
  EXPECT_EQ((std::vector<std::string>{"one deleted"}), Calls());
  EXPECT_EQ(two, a->GetParent());
  EXPECT_EQ(0, two->LockCount());
  EXPECT_EQ(0, a->LockCount());
  EXPECT_EQ(0, window->LockCount());
}

TEST_F(SubPaneTree, APaneDeletedOutrightLeavesNoPointerToItselfInItsWindow) {
  Child* group = new Child(window, "group", R(10, 10, 200, 200));
  Child* a = new Child(window, "a", R(20, 20, 50, 50));
  ASSERT_EQ(group, a->GetParent());
  window->SetFocusPane(a);
  window->SetMouseDownPane(a);
  // Deleted without Close, the group must take itself out of the window's lists and clear the
  // parent pointer of the child it leaves behind.
  delete group;  // a stays, out of the window's tree
  EXPECT_EQ(nullptr, a->GetParent());
  delete a;
  EXPECT_TRUE(window->Children().empty());
  EXPECT_TRUE(window->Panes().empty());
  EXPECT_EQ(nullptr, window->FocusPane());
  EXPECT_EQ(nullptr, window->MouseDownPane());
  // A new pane looks for a parent whose bounds enclose it. Had the deleted group, 10,10 to
  // 200,200, stayed in a list, it would be chosen here.
  Child* b = new Child(window, "b", R(20, 20, 50, 50));
  EXPECT_EQ(window, b->GetParent());
}

TEST_F(SubPaneTree, MisuseIsReportedAndLeavesThePaneInItsTree) {
  FailureCapture capture;
  Child* a = new Child(window, "a", R(20, 20, 50, 50));
  a->SetParent(nullptr);
  EXPECT_EQ(1, capture.Count("newParent"));
  EXPECT_EQ(window, a->GetParent());
  // An invented address with no object behind it, so only its value can be compared.
  RuntimeObject* control = reinterpret_cast<RuntimeObject*>(0x3000);
  a->SetRunControl(control);
  // Setting a second control is reported under the failed condition, but the report doesn't stop
  // the change: the new control is the one kept.
  a->SetRunControl(control + 1);
  EXPECT_EQ(1, capture.Count("mRunControl == nil"));
  EXPECT_EQ(control + 1, a->RunControl());
}

}  // namespace
