// ContainerControl's pass-through properties: without an embedding control
// every getter answers 0, False or nil and setters change nothing; with
// one they read and write its fields, and the flags that only an
// EmbeddedWindowControl has are never touched on another control.
#include <gtest/gtest.h>
#include <stddef.h>

#include <string>

#include "ui/controlbase/Control.h"
#include "controls/container/ContainerControl.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/String.h"
#include "ui/windows/WindowObject.h"

namespace {

constexpr int32_t kTab = offsetof(ControlObject, tabPanelIndex);
constexpr int32_t kLockTop = offsetof(ControlObject, lockTop);
constexpr int32_t kHelpTag = offsetof(ControlObject, helpTag);

TEST(ContainerControl, WithoutAnEmbeddingControlEveryGetterAnswersNothing) {
  WindowObject window = {};
  RuntimeObject* w = &window.header;
  for (RuntimeObject* target : {w, (RuntimeObject*)nullptr}) {
    eWindowTabPanelIndexSetter(target, 0, 3);
    eWindowBoolPassThroughSetter(target, kLockTop, 1);
    EXPECT_EQ(0, eWindowIntPassThroughGetter(target, kTab));
    EXPECT_EQ(0, eWindowBoolPassThroughGetter(target, kLockTop));
    EXPECT_EQ(0, eWindowBoolPassThroughGetter(target, kEmbeddedAcceptFocus));
    EXPECT_EQ(nullptr, eWindowStringPassThroughGetter(target, kHelpTag));
    EXPECT_EQ(nullptr, eWindowParentGetter(target, 0));
    EXPECT_EQ(nullptr, eWindowContainingWindowGettter(target, 0));
    EXPECT_EQ(nullptr, eWindowControlGetter(target, 0));
  }
}

TEST(ContainerControl, PassThroughsReadAndWriteTheEmbeddingControl) {
  ObjectRef control = ObjectRef::Adopt(DefinitionNewInstance(RectControlClassDefinition()));
  ASSERT_TRUE(control.Get());
  WindowObject window = {};
  window.embeddingControl = control.Get();
  RuntimeObject* w = &window.header;
  ControlObject* f = ControlFieldsOf(control.Get());

  eWindowTabPanelIndexSetter(w, 0, 3);
  EXPECT_EQ(3, eWindowIntPassThroughGetter(w, kTab));
  EXPECT_EQ(3, f->tabPanelIndex);
  eWindowBoolPassThroughSetter(w, kLockTop, 7);
  EXPECT_EQ(1, f->lockTop);
  EXPECT_EQ(1, eWindowBoolPassThroughGetter(w, kLockTop));
  string tag("tip");
  eWindowHelpTagSetter(w, 0, tag.Storage());
  string got = string::Adopt(eWindowStringPassThroughGetter(w, kHelpTag));
  EXPECT_EQ("tip", std::string(got.IsEmpty() ? "" : got.CString()));
  RuntimeObject* same = eWindowControlGetter(w, 0);
  EXPECT_EQ(control.Get(), same);
  RuntimeUnlockObject(same);

  // A RectControl has no focus flags after its base fields: nothing is
  // read or written there, nor outside the record.
  eWindowBoolPassThroughSetter(w, kEmbeddedAcceptFocus, 1);
  EXPECT_EQ(0, eWindowBoolPassThroughGetter(w, kEmbeddedAcceptFocus));
  EXPECT_EQ(0, eWindowIntPassThroughGetter(w, 4000));
  EXPECT_EQ(0, eWindowIntPassThroughGetter(w, -8));
  window.embeddingControl = nullptr;
}

TEST(ContainerControl, InitialParentIsKeptInTheWindow) {
  WindowObject window = {};
  string name("Panel1");
  eWindowInitialParentSetter(&window.header, 0, name.Storage());
  ASSERT_NE(nullptr, window.initialParent);
  EXPECT_EQ("Panel1", std::string(string(window.initialParent).CString()));
  eWindowInitialParentSetter(&window.header, 0, nullptr);
  EXPECT_EQ(nullptr, window.initialParent);
}

}  // namespace
