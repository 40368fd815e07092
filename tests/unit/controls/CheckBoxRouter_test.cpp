// The check box's router: notifications that stop early (the box lost its
// window while a receiver ran) leave the box able to notify again.
#include <gtest/gtest.h>

#include "DisplayCheck.h"
#include "PaneFixtures.h"
#include "ui/controlbase/Control.h"
#include "controls/checkbox/CheckBox.h"
#include "controls/checkbox/CheckBoxPane.h"
#include "controls/checkbox/RuntimeCheckBoxRouter.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/core/ObjectRef.h"
#include "runtime/binding/BindingInterfaces.h"
#include "ui/windows/WindowObject.h"

namespace {

RuntimeObject* gBox;
int gDataChanged;

// A data receiver that takes the box off its window.
void TakeBoxOffWindow(RuntimeObject*) {
  ++gDataChanged;
  ControlFieldsOf(gBox)->view = nullptr;
}

constexpr MethodSpec kRows[] = {Sub("DataChanged", QN_ROUTINE(TakeBoxOffWindow))};
constexpr DefinitionGetter kInterfaces[] = {DataNotificationReceiverInterfaceDefinition};
ObjectDefinition* WindowTakerDefinition();
constexpr ClassSpec kWindowTaker = ClassSpec("WindowTaker", WindowTakerDefinition,
                                             sizeof(RuntimeObject))
                                       .Methods(kRows)
                                       .Interfaces(kInterfaces);
ObjectDefinition* WindowTakerDefinition() { return DefinitionOf<kWindowTaker>(); }

// A box pane without a widget: its value is a flag.
class FlagBox : public CheckBox {
 public:
  FlagBox() : CheckBox(nullptr, 0, R(0, 0, 100, 20), nullptr) {}
  void SetValue(bool flag) override { value = flag; }
  bool GetValue() const override { return value; }
  void SetCaption(const string&) override {}
  bool value = true;
};

TEST(CheckBoxRouter, NotificationsStoppedEarlyLeaveTheBoxFreeToNotifyAgain) {
  REQUIRE_DISPLAY();
  ObjectRef box = ObjectRef::Adopt(DefinitionNewInstance(CheckBoxClassDefinition()));
  ObjectRef receiver = ObjectRef::Adopt(DefinitionNewInstance(WindowTakerDefinition()));
  ASSERT_TRUE(box.Get() && receiver.Get());
  gBox = box.Get();
  gDataChanged = 0;
  WindowObject window = {};
  checkBoxAddDataNotificationReceiver(box.Get(), receiver.Get());
  RuntimeCheckBoxRouter router(box.Get());
  FlagBox* pane = new FlagBox;  // Close deletes it
  for (int round = 1; round <= 2; ++round) {
    ControlFieldsOf(box.Get())->view = &window.header;
    router.Action(pane);
    EXPECT_EQ(gDataChanged, round);
    EXPECT_EQ(CheckBoxFields(box.Get())->busy, 0);
    EXPECT_EQ(CheckBoxFields(box.Get())->value, 1);
  }
  checkBoxRemoveDataNotificationReceiver(box.Get(), receiver.Get());
  pane->Close();
}

}  // namespace
