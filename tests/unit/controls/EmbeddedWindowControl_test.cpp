// The embedding control's hold on its window: it locks the window once,
// and when it goes, every entry of the window's control list leaves with
// the list's reference (a control held elsewhere survives, and no longer
// names the window), the window forgets it and is released.
#include <gtest/gtest.h>

#include "controls/base/Control.h"
#include "controls/embedded/EmbeddedWindowControl.h"
#include "objects/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "ui/windows/WindowObject.h"

namespace {

TEST(EmbeddedWindowControl, GoingReleasesTheWindowsControlListAndTheWindow) {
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
