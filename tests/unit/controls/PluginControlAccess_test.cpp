// Controls as plug-ins see them: the stored values answer until the
// control has a pane, the pane's after; the parent is the control whose
// pane holds the control's; the window of a control in an embedded window
// is the outermost one; objects that are no controls give nothing.
#include <gtest/gtest.h>

#include "../ui/GtkWindowPane.h"
#include "DisplayCheck.h"
#include "ui/controlbase/Control.h"
#include "controls/plugins/PluginControlAccess.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/String.h"
#include "ui/windows/WindowObject.h"

namespace {

// The caller owns the reference it gets back, so each test below ends by unlocking what it made.
RuntimeObject* New(ObjectDefinition* definition) {
  return RuntimeNewObject(DefinitionRuntimeClass(definition));
}

QN::Rect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  QN::Rect r;
  QN::SetRect(&r, left, top, right, bottom);
  return r;
}

TEST(PluginControlAccess, WithoutAPaneTheStoredValuesAnswer) {
  RuntimeObject* c = New(RectControlClassDefinition());
  ControlObject* f = ControlFieldsOf(c);
  // Four different edges, so a getter that swapped two of them would be caught below.
  ControlStoreBounds(c, Rect(5, 6, 25, 36));
  f->name = string("Knob").ExtractStringStorage();
  // All four pairs are tried, so a getter that read the other one's flag would fail at visible 0,
  // enabled 1.
  for (uint8_t visible : {0, 1})
    for (uint8_t enabled : {0, 1}) {
      f->visible = visible;
      f->enabled = enabled;
      EXPECT_EQ(GetControlVisible(c), visible);
      EXPECT_EQ(QUILGetControlEnabled(c), enabled);
    }
  QN::Rect r = {};
  PluginGetControlBounds(c, &r);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(r.right, 25);
  EXPECT_EQ(r.bottom, 36);
  // The older name is the same function.
  EXPECT_EQ((void*)&GetControlBounds, (void*)&PluginGetControlBounds);
  // The name comes back with a reference for the caller, let go two lines down.
  stringStorage* name = QUILGetControlName(c);
  EXPECT_STREQ(string(name).CString(), "Knob");
  RuntimeUnlockString(name);
  // The loop left the visible flag at 1, yet this answers false: without a pane the stored flag is
  // not enough here.
  EXPECT_FALSE(GetTabPanelVisible(c));
  EXPECT_FALSE(QUILGetControlFocus(c));
  EXPECT_EQ(QUILGetControlGraphics(c), nullptr);
  EXPECT_EQ(QUILGetControlHandle(c), nullptr);
  EXPECT_EQ(QUILGetControlParent(c), nullptr);
  EXPECT_EQ(getControlWindow(c), nullptr);
  RuntimeUnlockObject(c);
}

TEST(PluginControlAccess, ObjectsThatAreNoControlsGiveNothing) {
  RuntimeObject* window = New(WindowClassDefinition());
  // Null and an object of another class take the same path through every call.
  for (RuntimeObject* o : {(RuntimeObject*)nullptr, window}) {
    // The rectangle starts filled, so a left edge still at 1 shows that the call wrote nothing to
    // it.
    QN::Rect r = Rect(1, 2, 3, 4);
    PluginGetControlBounds(o, &r);
    EXPECT_EQ(r.left, 1);
    EXPECT_FALSE(GetControlVisible(o));
    EXPECT_FALSE(QUILGetControlEnabled(o));
    EXPECT_EQ(QUILGetControlName(o), nullptr);
    EXPECT_EQ(getControlWindow(o), nullptr);
    // The setters have no result to check; the test asks only that they return.
    SetControlVisible(o, 0);
    QUILSetControlFocus(o, 1);
    QUILInvalidateControl(o);
  }
  RuntimeUnlockObject(window);
}

TEST(PluginControlAccess, TheWindowOfAnEmbeddedWindowsControlIsTheOutermost) {
  RuntimeObject* outer = New(WindowClassDefinition());
  RuntimeObject* inner = New(WindowClassDefinition());
  RuntimeObject* c = New(RectControlClassDefinition());
  // These links are plain assignments that take no reference, so they are set back to null before
  // the objects are unlocked.
  ControlFieldsOf(c)->view = inner;
  EXPECT_EQ(getControlWindow(c), inner);
  WindowFields(inner)->parentWindow = outer;
  EXPECT_EQ(getControlWindow(c), outer);
  // A damaged chain that loops still ends.
  WindowFields(outer)->parentWindow = inner;
  // In a loop no window is outermost, so either of the two will do; the test asks only for an
  // answer.
  EXPECT_NE(getControlWindow(c), nullptr);
  WindowFields(outer)->parentWindow = nullptr;
  WindowFields(inner)->parentWindow = nullptr;
  ControlFieldsOf(c)->view = nullptr;
  RuntimeUnlockObject(c);
  RuntimeUnlockObject(inner);
  RuntimeUnlockObject(outer);
}

TEST(PluginControlAccess, WithPanesThePanesAnswerAndTheParentIsFound) {
  REQUIRE_DISPLAY();
  GtkWindowPane* pane = new GtkWindowPane(Rect(0, 0, 200, 100));
  RuntimeObject* window = New(WindowClassDefinition());
  RuntimeObject* group = New(RectControlClassDefinition());
  RuntimeObject* inside = New(RectControlClassDefinition());
  SubPane* groupPane = new ContainerPane(pane, 0, Rect(10, 10, 150, 90));
  // Both panes are created on the window's pane, the group first. The second rectangle lies within
  // the first, and the check below makes sure that the group became its parent, which the rest of
  // the test relies on.
  SubPane* insidePane = new SubPane(pane, 0, Rect(20, 20, 60, 50));
  ASSERT_EQ(insidePane->GetParent(), groupPane);
  delete WindowFields(window)->controls;  // the empty one the window was made with
  WindowFields(window)->controls = new WindowControlMap();
  (*WindowFields(window)->controls)["Group"] = group;
  (*WindowFields(window)->controls)["Inside"] = inside;
  for (RuntimeObject* c : {group, inside}) {
    ControlFieldsOf(c)->view = window;
    ControlFieldsOf(c)->visible = 1;
  }
  // No bounds are stored in either control, so the 20 and 50 read below can only come from the
  // pane.
  ControlFieldsOf(group)->pane = groupPane;
  ControlFieldsOf(inside)->pane = insidePane;

  EXPECT_EQ(QUILGetControlParent(inside), group);
  EXPECT_EQ(QUILGetControlParent(group), nullptr);  // on the window's own pane
  QN::Rect r = {};
  PluginGetControlBounds(inside, &r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.bottom, 50);
  insidePane->SetVisible(false);
  EXPECT_FALSE(GetControlVisible(inside));  // the stored flag says 1
  // Hiding the pane does not change this answer, unlike GetControlVisible just above.
  EXPECT_TRUE(GetTabPanelVisible(inside));

  // The controls let go of their panes and window first: closing the window's pane ends the panes
  // inside it too, and the controls are unlocked only after that.
  for (RuntimeObject* c : {group, inside}) {
    ControlFieldsOf(c)->pane = nullptr;
    ControlFieldsOf(c)->view = nullptr;
  }
  // The map goes before the window closes, and its field is cleared so that the closing window
  // finds no controls and no freed map.
  delete WindowFields(window)->controls;
  WindowFields(window)->controls = nullptr;
  pane->Close();
  RuntimeUnlockObject(inside);
  RuntimeUnlockObject(group);
  RuntimeCloseWindow(window);  // its native window holds it too
  RuntimeUnlockObject(window);
}

}  // namespace
