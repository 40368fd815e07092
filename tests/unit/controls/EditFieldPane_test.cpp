// The EditField with a real pane: binding to the data control its
// DataSource names on its window (never twice, nothing held once it is
// left), and the members that only ask the pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ControlWindowFixture.h"
#include "DisplayCheck.h"
#include "EditControlFixtures.h"
#include "ui/controlbase/Control.h"
#include "controls/editfield/EditField.h"
#include "controls/styledtext/StyledText.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/PropertyAccessors.h"
#include "runtime/binding/DataControlLink.h"
#include "ui/windows/WindowObject.h"

namespace {

RuntimeObject* New(ObjectDefinition* definition) {
  return RuntimeNewObject(DefinitionRuntimeClass(definition));
}

// A data control's side of the binding as the DataControl keeps it: its
// bound controls, each held. Only the objects in dataControls are data
// controls.
struct FakeDataControls {
  std::vector<RuntimeObject*> dataControls;
  std::vector<std::pair<RuntimeObject*, RuntimeObject*>> bound;  // (data control, control)
  int updates = 0;

  int Count(RuntimeObject* dataControl) const {
    return (int)std::count_if(bound.begin(), bound.end(),
                              [&](const auto& pair) { return pair.first == dataControl; });
  }
};
FakeDataControls* gFake = nullptr;

const DataControlLink kFakeLink = {
    [](RuntimeObject* dc, RuntimeObject* control, int32_t part) {
      auto& known = gFake->dataControls;
      if (part != kBoundEditField || std::find(known.begin(), known.end(), dc) == known.end())
        return false;
      gFake->bound.emplace_back(dc, control);
      RuntimeLockObject(control);
      return true;
    },
    [](RuntimeObject* dc, RuntimeObject* control, int32_t part) {
      auto& bound = gFake->bound;
      auto at = std::find(bound.begin(), bound.end(), std::make_pair(dc, control));
      if (part != kBoundEditField || at == bound.end()) return;
      bound.erase(at);
      RuntimeUnlockObject(control);
    },
    [](RuntimeObject*) { gFake->updates++; },
};

// A Window object listing three named controls, and an EditField on it
// whose pane sits in a real GTK window.
class EditFieldPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    gFake = &fake;
    RegisterDataControlLink(kFakeLink);
    window = NewControlWindow();
    people = Named("People");
    places = Named("Places");
    label = Named("Label");
    fake.dataControls = {people, places};
    field = DefinitionNewInstance(EditFieldClassDefinition());
    ControlFieldsOf(field)->view = window;
    paneWindow = new EditTestWindow();
  }
  void TearDown() override {
    if (!window) return;
    if (pane) pane->Close();
    ControlFieldsOf(field)->pane = nullptr;
    ReleaseControlsAndWindow({field, people, places, label}, window);
    paneWindow->Close();
    gFake = nullptr;
    live.ExpectNoneLeft();
  }
  RuntimeObject* Named(const char* name) {
    RuntimeObject* c = New(RectControlClassDefinition());
    ControlFieldsOf(c)->name = string(name).ExtractStringStorage();
    ListControl(window, name, c);
    return c;
  }
  void MakePane(const EditPaneKind& kind = EditPaneKind()) {
    pane = EditControlGTKCreate(nullptr, paneWindow, 0, R(10, 10, 210, 110), true, FontSpec(),
                                kind);
    pane->SetOwnerControl(field, [](RuntimeObject*, EditControl*) { return false; });
    ControlFieldsOf(field)->pane = pane;
  }
  void SetSource(const char* name) { EditDataSourceSetter(field, 0, string(name).Storage()); }

  LiveObjectsCheck live;
  FakeDataControls fake;
  RuntimeObject *window = nullptr, *field = nullptr;
  RuntimeObject *people = nullptr, *places = nullptr, *label = nullptr;
  EditTestWindow* paneWindow = nullptr;
  EditControlGTK* pane = nullptr;
};

TEST_F(EditFieldPaneTest, SettingTheSourceOrFieldAgainNeverBindsTwiceAndLeavingLetsGo) {
  // Without a pane the name is only stored.
  SetSource("people");
  EXPECT_STREQ(string::Adopt(EditDataSourceGetter(field, 0)).CString(), "people");
  EXPECT_TRUE(fake.bound.empty());
  const int32_t held = field->refCount;

  MakePane();
  pane->dataFieldName = string("people");
  pane->BindDataControl();  // as CreatePane does; the name is found without case
  EXPECT_EQ(1, fake.Count(people));
  EXPECT_EQ(1, fake.updates);
  EXPECT_EQ(held + 1, field->refCount);

  const struct {
    const char* step;
    const char* source;      // DataSource set, or null: DataField set
    RuntimeObject* boundTo;  // what the pane is bound to after it
  } kSteps[] = {
      {"the same source again", "People", people},
      {"a field", nullptr, people},
      {"the field again", nullptr, people},
      {"another data control", "PLACES", places},
      {"a control that is no data control", "Label", nullptr},
      {"back to a data control", "Places", places},
      {"a name nothing has", "Nowhere", nullptr},
      {"a data control again", "People", people},
      {"no name", "", nullptr},
  };
  for (const auto& step : kSteps) {
    if (step.source) SetSource(step.source);
    else EditDataFieldSetter(field, 0, string("Name").Storage());
    EXPECT_EQ(step.boundTo, pane->boundDataControl) << step.step;
    EXPECT_EQ(step.boundTo ? 1u : 0u, fake.bound.size()) << step.step;
    if (step.boundTo) EXPECT_EQ(1, fake.Count(step.boundTo)) << step.step;
    EXPECT_EQ(held + (step.boundTo ? 1 : 0), field->refCount) << step.step;
  }
  EXPECT_STREQ(string::Adopt(stringGetter(field, offsetof(EditFieldObject, dataField))).CString(),
               "Name");

  // Closing the pane leaves the data control.
  SetSource("Places");
  EXPECT_EQ(held + 1, field->refCount);
  pane->Close();
  pane = nullptr;
  EXPECT_TRUE(fake.bound.empty());
  EXPECT_EQ(held, field->refCount);
}

TEST_F(EditFieldPaneTest, ADataControlThatGoesFirstIsForgotten) {
  MakePane();
  SetSource("People");
  ASSERT_EQ(people, pane->boundDataControl);
  // The data control lets go of its bound controls as it goes, and tells them.
  fake.bound.clear();
  RuntimeUnlockObject(field);
  EditFieldForgetDataControl(field, places);  // not the one: nothing
  EXPECT_EQ(people, pane->boundDataControl);
  EditFieldForgetDataControl(field, people);
  EXPECT_EQ(nullptr, pane->boundDataControl);
  SetSource("Places");  // nothing left to leave
  EXPECT_EQ(1, fake.Count(places));
}

TEST_F(EditFieldPaneTest, MembersThatAskThePaneAnswerNothingWithoutOne) {
  editTextSetter(field, 0, string("one\ntwo\nthree").Storage());
  EXPECT_EQ(0, editLineNumAtCharPos(field, 5));
  EXPECT_EQ(0, editSelTextColorGetter(field, 0));
  EXPECT_EQ(nullptr, editTextStyleDataGetter(field, 0));
  editToggleSelectionBold(field);
  editScrollPositionSetter(field, 2);

  MakePane(EditPaneKind{true, false, true, false});
  pane->SetText(string("one\ntwo\nthree"));
  EXPECT_EQ(1, editLineNumAtCharPos(field, 5));
  EXPECT_EQ(2, editLineNumAtCharPos(field, 8));
  // The pane counts a line's start from 1.
  EXPECT_EQ(5, editCharPosAtLineNum(field, 1));
  EXPECT_EQ(9, editCharPosAtLineNum(field, 2));
  EXPECT_EQ(0, editScrollPositionGetter(field));
  // An unstyled pane keeps no character styles: the selection has the
  // field's own colour, and styles read back as off.
  editTextColorSetter(field, 0, 0x336699);
  EXPECT_EQ(0x336699, editSelTextColorGetter(field, 0));
  editSelBoldSetter(field, 0, 0x101);
  EXPECT_EQ(0, editSelBoldGetter(field, 0));
  EXPECT_STREQ(string::Adopt(editTextStyleDataGetter(field, 0)).CString(), "");
  editSetTextAndStyle(field, string("plain").Storage(), string("ignored").Storage());
  EXPECT_STREQ(pane->GetText(kEncodingUTF8).CString(), "plain");
}

// A styled field's StyledText speaks to its pane; another StyledText given
// to the field is copied, never shared; once the pane closes, the object
// (still held by the program) answers nothing.
TEST_F(EditFieldPaneTest, AStyledFieldsStyledTextIsItsPanesAndLetsGoWhenThePaneCloses) {
  EditFieldFields(field)->styled = 1;
  MakePane(EditPaneKind{true, true, true, false});
  EditFieldAttachStyledText(field, pane);
  pane->SetOwnerControl(field, EditFieldReleaseStyledText);
  ObjectRef st = ObjectRef::Adopt(StyledTextObjectGetter(field, 0));
  ASSERT_TRUE(st);
  pane->SetText(string("abcdef"));
  pane->SetSelection(2, 4);
  pane->SetSelBold(true);
  EXPECT_EQ(3, StyledTextRunCountGetter(st.Get(), 0));
  EXPECT_EQ(1, StyledTextGetBold(st.Get(), 2, 2));

  ObjectRef mine = ObjectRef::Adopt(DefinitionNewInstance(StyledTextClassDefinition()));
  StyledTextSetter(mine.Get(), 0, string("ab\rcd").Storage());
  StyledTextSetItalic(mine.Get(), 3, 2, 1);
  StyledTextObjectSetter(field, 0, mine.Get());
  EXPECT_EQ("ab\rcd", Bytes(pane->GetText(kEncodingUTF8)));
  ObjectRef own = ObjectRef::Adopt(StyledTextObjectGetter(field, 0));
  EXPECT_NE(own.Get(), mine.Get()) << "copied, not shared";
  EXPECT_EQ(0, StyledTextRunCountGetter(st.Get(), 0)) << "the replaced object let go of the pane";
  EXPECT_EQ(1, StyledTextGetItalic(own.Get(), 3, 2));
  StyledTextSetBold(mine.Get(), 0, 1, 1);
  EXPECT_EQ(0, StyledTextGetBold(own.Get(), 0, 1));

  pane->Close();
  pane = nullptr;
  EXPECT_EQ(0, StyledTextRunCountGetter(own.Get(), 0));
  EXPECT_EQ(0, StyledTextGetItalic(own.Get(), 3, 2));
}

TEST_F(EditFieldPaneTest, AnUnstyledFieldTakesNoStyledText) {
  MakePane(EditPaneKind{true, false, true, false});
  EditFieldAttachStyledText(field, pane);
  EXPECT_EQ(nullptr, StyledTextObjectGetter(field, 0));
  pane->SetText(string("keep"));
  ObjectRef mine = ObjectRef::Adopt(DefinitionNewInstance(StyledTextClassDefinition()));
  StyledTextSetter(mine.Get(), 0, string("other").Storage());
  StyledTextObjectSetter(field, 0, mine.Get());
  EXPECT_EQ("keep", Bytes(pane->GetText(kEncodingUTF8)));
}

}  // namespace
