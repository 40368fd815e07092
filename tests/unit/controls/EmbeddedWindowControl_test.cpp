// The embedding control's hold on its window: it locks the window once,
// and when it goes, every entry of the window's control list leaves with
// the list's reference (a control held elsewhere survives, and no longer
// names the window), the window forgets it and is released.
#include <gtest/gtest.h>

#include "DisplayCheck.h"
#include "PaneFixtures.h"
#include "controls/ControlsLayer.h"
#include "ui/controlbase/Control.h"
#include "controls/embedded/EmbeddedWindowControl.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "ui/subpane/SubPane.h"
#include "ui/windows/WindowEmbedding.h"
#include "ui/windows/WindowObject.h"
#include "ui/subpane/WindowPane.h"

namespace {

TEST(EmbeddedWindowControl, GoingReleasesTheWindowsControlListAndTheWindow) {
  RegisterControlsLayer();  // the control base learns what an embedding control is from it
  WindowObject window = {};
  RuntimeObject* w = &window.header;
  w->refCount = 5;  // held elsewhere: never destroyed here
  window.controls = new WindowControlMap();

  ObjectRef held = ObjectRef::Adopt(DefinitionNewInstance(RectControlClassDefinition()));
  RuntimeObject* only = DefinitionNewInstance(RectControlClassDefinition());
  ASSERT_TRUE(held.Get() && only);
  RuntimeLockObject(held.Get());
  (*window.controls)["Held"] = held.Get();
  (*window.controls)["Only"] = only;  // the list's reference is its only one
  ControlFieldsOf(held.Get())->view = w;
  ControlFieldsOf(only)->view = w;

  RuntimeObject* control = EmbeddedWindowControlNew(w);
  ASSERT_TRUE(control);
  window.embeddingControl = control;
  EXPECT_EQ(6, w->refCount);
  EXPECT_EQ(w, EmbeddedWindowControlWindow(control));
  EXPECT_TRUE(IsEmbeddedWindowControl(control));
  EXPECT_FALSE(IsEmbeddedWindowControl(held.Get()));
  EXPECT_EQ(1, ControlFieldsOf(control)->enabled);
  EXPECT_EQ(1, ControlFieldsOf(control)->autoDeactivate);

  RuntimeUnlockObject(control);
  EXPECT_TRUE(window.controls->empty());
  EXPECT_EQ(1, held.Get()->refCount);
  EXPECT_EQ(nullptr, ControlFieldsOf(held.Get())->view);
  EXPECT_EQ(nullptr, window.embeddingControl);
  EXPECT_EQ(5, w->refCount);
  delete window.controls;
}

TEST(EmbeddedWindowControl, WithoutAWindowThereIsNothingToHold) {
  EXPECT_EQ(nullptr, EmbeddedWindowControlNew(nullptr));
  ObjectRef plain = ObjectRef::Adopt(DefinitionNewInstance(RectControlClassDefinition()));
  EXPECT_EQ(nullptr, EmbeddedWindowControlWindow(plain.Get()));
  EXPECT_EQ(nullptr, EmbeddedWindowControlWindow(nullptr));
  ObjectRef bare =
      ObjectRef::Adopt(DefinitionNewInstance(EmbeddedWindowControlClassDefinition()));
  EXPECT_EQ(nullptr, EmbeddedWindowControlWindow(bare.Get()));
}

}  // namespace

namespace {

// A window whose control list is its own, held elsewhere (never destroyed
// here), and the embedding control that stands for it in its host.
struct FakeWindow {
  WindowObject window = {};
  RuntimeObject* embedding = nullptr;
  FakeWindow() {
    window.header.refCount = 5;
    window.controls = new WindowControlMap();
  }
  ~FakeWindow() {
    if (embedding) RuntimeUnlockObject(embedding);
    delete window.controls;
  }
  RuntimeObject* Object() { return &window.header; }
  void Embed(FakeWindow* inner, const char* key) {
    inner->embedding = EmbeddedWindowControlNew(inner->Object());
    inner->window.embeddingControl = inner->embedding;
    (*window.controls)[key] = inner->embedding;
  }
};

// Menu dispatch offers an item to these windows, innermost first.
TEST(EmbeddedWindowControl, EmbeddedWindowsAreListedEachAfterItsHostAtAnyDepth) {
  FakeWindow host, left, right, deep;
  host.Embed(&left, "_Left");
  host.Embed(&right, "_Right");
  left.Embed(&deep, "_Deep");
  ObjectRef plain = ObjectRef::Adopt(DefinitionNewInstance(RectControlClassDefinition()));
  (*host.window.controls)["Plain"] = plain.Get();

  std::vector<RuntimeObject*> found;
  EmbeddedWindowsOf(host.Object(), &found);
  std::vector<RuntimeObject*> expected = {left.Object(), deep.Object(), right.Object()};
  EXPECT_EQ(expected, found);

  // A list that names a window already collected does not make the walk endless.
  (*deep.window.controls)["_Back"] = left.embedding;
  found.clear();
  EmbeddedWindowsOf(host.Object(), &found);
  EXPECT_EQ(expected, found);
  deep.window.controls->clear();
  host.window.controls->erase("Plain");

  found.clear();
  EmbeddedWindowsOf(nullptr, &found);
  EXPECT_TRUE(found.empty());
  // The host's list does not own these entries here: the fakes release them.
  host.window.controls->clear();
  left.window.controls->clear();
}

// A window's key delivery reaches the embedded windows it serves, at any
// depth below a served one; a window that is not served answers for itself
// and those it serves, and its host passes it by.
TEST(EmbeddedWindowControl, KeysReachTheServedEmbeddedWindowsThroughTheirHost) {
  RegisterControlsLayer();  // the windows learn what a control stands for from it
  FakeWindow host, left, deep, right, deeper;
  host.Embed(&left, "_Left");
  host.Embed(&right, "_Right");
  left.Embed(&deep, "_Deep");
  right.Embed(&deeper, "_Deeper");
  left.window.servedByHost = deep.window.servedByHost = deeper.window.servedByHost = 1;

  auto targets = [](FakeWindow& w) {
    std::vector<ObjectRef> held;
    WindowCollectEventTargets(w.Object(), &held);
    std::vector<RuntimeObject*> found;
    for (const ObjectRef& r : held) found.push_back(r.Get());
    return found;
  };
  EXPECT_EQ((std::vector<RuntimeObject*>{host.Object(), left.Object(), deep.Object()}),
            targets(host));
  EXPECT_EQ((std::vector<RuntimeObject*>{right.Object(), deeper.Object()}), targets(right));
  // A served window's own control leaves its keys to the host.
  string key("k");
  EXPECT_FALSE(ewcKeyDown(left.embedding, key.Storage()));

  host.window.controls->clear();
  left.window.controls->clear();
  right.window.controls->clear();
}

// Menu dispatch asks the focus view for the window its control stands for.
TEST(EmbeddedWindowControl, AFocusedEmbeddingControlGivesItsWindow) {
  REQUIRE_DISPLAY();
  FakeWindow host, inner;
  host.Embed(&inner, "_Inner");
  ObjectRef plain = ObjectRef::Adopt(DefinitionNewInstance(RectControlClassDefinition()));
  WindowPane pane(R(0, 0, 300, 200));
  OwnedPanes owned;
  ContainerPane* embedding = owned(new ContainerPane(&pane, 0, R(10, 10, 50, 30)));
  embedding->SetRunControl(inner.embedding);
  ContainerPane* other = owned(new ContainerPane(&pane, 0, R(70, 10, 50, 30)));
  other->SetRunControl(plain.Get());
  EXPECT_EQ(inner.Object(), EmbeddedWindowOfFocus(embedding));
  EXPECT_EQ(nullptr, EmbeddedWindowOfFocus(other));
  EXPECT_EQ(nullptr, EmbeddedWindowOfFocus(&pane));
  EXPECT_EQ(nullptr, EmbeddedWindowOfFocus(nullptr));
  host.window.controls->clear();
}

}  // namespace

#include "FailureCapture.h"
#include "controls/embedded/EmbeddedWindowPane.h"
#include "support/strings/String.h"

namespace {

// A control that has lost its window (a damaged or half-built one) is
// reported, and every operation then gives its neutral answer without
// touching a window.
TEST(EmbeddedWindowControl, WithoutItsWindowEachEventIsReportedAndAnswersNothing) {
  ObjectRef bare = ObjectRef::Adopt(DefinitionNewInstance(EmbeddedWindowControlClassDefinition()));
  RuntimeObject* c = bare.Get();
  FailureCapture capture;
  string key("a");
  EXPECT_FALSE(ewcKeyDown(c, key.Storage()));
  ewcEnableMenuItems(c);
  EXPECT_FALSE(ewcMouseDown(c, 1, 2));
  EXPECT_FALSE(ewcMouseWheel(c, 1, 2, 3));
  ewcMouseDrag(c, 1, 2);
  ewcPaint(c, nullptr);
  ewcGotFocus(c);
  EXPECT_EQ(7, capture.Count("embeddedWindowControl->mTemplateWindow"));
  // Not an embedding control at all: the same.
  ObjectRef plain = ObjectRef::Adopt(DefinitionNewInstance(RectControlClassDefinition()));
  EXPECT_FALSE(ewcKeyDown(plain.Get(), key.Storage()));
  EXPECT_EQ(8, capture.Count("embeddedWindowControl->mTemplateWindow"));
}

TEST(EmbeddedWindowControl, APaneWithoutItsWindowIsReportedAndBehavesAsACanvas) {
  REQUIRE_DISPLAY();
  ObjectRef bare = ObjectRef::Adopt(DefinitionNewInstance(EmbeddedWindowControlClassDefinition()));
  WindowPane window(R(0, 0, 300, 200));
  EmbeddedWindowPane* pane = new EmbeddedWindowPane(&window, 0, R(10, 10, 60, 40), bare.Get(), true);
  FailureCapture capture;
  pane->SetBounds(R(20, 15, 90, 55), false);
  EXPECT_EQ("20,15,90,55", Edges(pane->Bounds()));
  pane->Activate();
  pane->Deactivate();
  EXPECT_EQ(3, capture.Count("Failure Condition: tw"));
  pane->ForgetControl();
}

}  // namespace
