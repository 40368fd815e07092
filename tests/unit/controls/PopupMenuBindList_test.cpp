// BindList: a popup's rows filled from a listDataProvider, field 1 of each
// row its text and field 2 (when the row has one) its tag as a Variant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayCheck.h"
#include "PaneFixtures.h"
#include "ui/controlbase/Control.h"
#include "controls/popupmenu/PopupMenu.h"
#include "controls/popupmenu/PopupMenuPane.h"
#include "controls/popupmenu/RuntimePopupRouter.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/EventHandlers.h"
#include "objects/variants/VariantConversion.h"
#include "runtime/binding/BindingInterfaces.h"
#include "ui/GtkWindowPane.h"

namespace {

// The rows of the list: the texts of their fields (none: a nil row).
const std::vector<std::vector<const char*>> kRows = {
    {"one", "first"}, {"two"}, {}, {"three", "third", "ignored"}};

// The header must stay the first member: the runtime hands out RuntimeObject pointers, and the
// functions below cast them back to reach the row.
struct RowObject {
  RuntimeObject header;
  int32_t row;  // into kRows
};

// Declared ahead because GetRow makes a RowProbe and each spec names its own getter, while the
// getters' bodies need the finished specs.
ObjectDefinition* RowProbe();
ObjectDefinition* ListProbe();
ObjectDefinition* CountlessListProbe();

RuntimeObject* New(ObjectDefinition* definition) {
  return RuntimeNewObject(DefinitionRuntimeClass(definition));
}

// The nil row counts too, so this gives 4 although only three rows can be fetched.
int32_t GetCount(RuntimeObject*) { return (int32_t)kRows.size(); }
RuntimeObject* GetRow(RuntimeObject*, int32_t r) {
  // Rows are asked for from 1. The range is checked before kRows is indexed; 3 is in range but
  // names the empty entry, so it gives nil as 0 or 5 would.
  if (r < 1 || r > (int32_t)kRows.size() || kRows[r - 1].empty()) return nullptr;
  RuntimeObject* row = New(RowProbe());
  // Stored from 0: asked for row 4, the object keeps 3.
  reinterpret_cast<RowObject*>(row)->row = r - 1;
  return row;
}
int32_t FieldCount(RuntimeObject* row) {
  return (int32_t)kRows[reinterpret_cast<RowObject*>(row)->row].size();
}
// Fields also count from 1 and are not checked here, so a caller must ask FieldCount first: the
// row "two" has one field, and asking for its second would read past the end.
stringStorage* GetIndString(RuntimeObject* row, int32_t field) {
  return string(kRows[reinterpret_cast<RowObject*>(row)->row][field - 1]).ExtractStringStorage();
}

constexpr ParameterSpec kIndex[] = {{"v", gIntegerType}};
constexpr MethodSpec kListRows[] = {
    Function("GetCount", gIntegerType, QN_ROUTINE(GetCount)),
    Function("GetRow", ObjectClassDefinition, kIndex, QN_ROUTINE(GetRow)),
};
// The class made from this claims the same interface but has no GetCount, for the last part of the
// test.
constexpr MethodSpec kCountlessRows[] = {
    Function("GetRow", ObjectClassDefinition, kIndex, QN_ROUTINE(GetRow)),
};
constexpr MethodSpec kTupleRows[] = {
    Function("FieldCount", gIntegerType, QN_ROUTINE(FieldCount)),
    Function("getIndString", gStringType, kIndex, QN_ROUTINE(GetIndString)),
};
constexpr DefinitionGetter kListIs[] = {ListDataProviderInterfaceDefinition};
constexpr DefinitionGetter kTupleIs[] = {TupleInterfaceDefinition};

constexpr ClassSpec kRowProbe =
    ClassSpec("RowProbe", RowProbe, sizeof(RowObject)).Methods(kTupleRows).Interfaces(kTupleIs);
constexpr ClassSpec kListProbe =
    ClassSpec("ListProbe", ListProbe, 24).Methods(kListRows).Interfaces(kListIs);
constexpr ClassSpec kCountlessListProbe =
    ClassSpec("CountlessListProbe", CountlessListProbe, 24)
        .Methods(kCountlessRows)
        .Interfaces(kListIs);

ObjectDefinition* RowProbe() { return DefinitionOf<kRowProbe>(); }
ObjectDefinition* ListProbe() { return DefinitionOf<kListProbe>(); }
ObjectDefinition* CountlessListProbe() { return DefinitionOf<kCountlessListProbe>(); }

int gChanges = 0;

// Adopt takes over the caller's reference, so a string passed in here must not be unlocked again.
std::string Read(stringStorage* s) {
  string value = string::Adopt(s);
  return value.IsEmpty() ? std::string() : std::string(value.CString(), value.Length());
}

TEST(PopupMenuBindList, RowsComeFromFieldOneAndTagsFromFieldTwoWithoutAChange) {
  REQUIRE_DISPLAY();
  GtkWindowPane* window = new GtkWindowPane(R(0, 0, 300, 200));
  RuntimeObject* popup = New(PopupMenuClassDefinition());
  // The plus sign turns the lambda into a plain function pointer, which can then be cast to void*.
  RuntimeInstallInstanceEventHandler(popup, string("Change").Storage(),
                                     (void*)+[](RuntimeObject*) { gChanges++; });
  PopupMenuObject* p = PopupMenuFields(popup);
  // The router is made before the pane, which takes it as its delegate; the control then gets the
  // pane, through which the row calls reach it.
  p->router = new RuntimePopupRouter(popup);
  PopupMenuPane* pane = PopupMenuPaneNew(p->router, FontSpec(), window, 0, R(10, 10, 160, 38),
                                         false);
  ControlFieldsOf(popup)->pane = pane;
  // A row from before the binding: were it kept, the count below would be 4 instead of 3.
  RuntimeComboBoxAddRow(popup, string("old").Storage());

  RuntimeObject* list = New(ListProbe());
  popupBindList(popup, list);
  EXPECT_EQ(0, gChanges);
  EXPECT_EQ(list, p->boundList);
  // One reference is the test's, the other the popup's for its bound list.
  EXPECT_EQ(2, list->refCount);
  const struct {
    const char* text;
    // The nil row leaves no gap, so the list's row 4 becomes the popup's row 2, counted from 0.
    // Its third field appears nowhere.
    const char* tag;  // null: none
  } kExpected[] = {{"one", "first"}, {"two", nullptr}, {"three", "third"}};
  ASSERT_EQ(3, RuntimeComboBoxCountGetter(popup, 0));
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(kExpected[i].text, Read(RuntimeComboBoxGetRow(popup, i)));
    RuntimeObject* tag = getPopupRowTag(popup, i);
    EXPECT_EQ(kExpected[i].tag != nullptr, tag != nullptr) << i;
    if (tag && kExpected[i].tag) EXPECT_EQ(kExpected[i].tag, Read(variantToString(tag)));
    // getPopupRowTag gives the caller a reference of its own.
    if (tag) RuntimeUnlockObject(tag);
  }

  // A list without GetCount gives no rows; the list bound before is let go.
  RuntimeObject* countless = New(CountlessListProbe());
  popupBindList(popup, countless);
  EXPECT_EQ(0, RuntimeComboBoxCountGetter(popup, 0));
  EXPECT_EQ(1, list->refCount);
  EXPECT_EQ(0, gChanges);

  // The pane closes and its field is cleared before the popup is unlocked, so the popup's end
  // meets no closed pane.
  pane->Close();
  ControlFieldsOf(popup)->pane = nullptr;
  RuntimeUnlockObject(popup);
  // The popup's end let go of its bound list, leaving only the test's reference.
  EXPECT_EQ(1, countless->refCount);
  RuntimeUnlockObject(countless);
  RuntimeUnlockObject(list);
  window->Close();
}

}  // namespace
