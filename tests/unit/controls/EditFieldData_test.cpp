// The edit field as a string binder's destination: rebinding leaves the
// old source before joining the new one, so the field is never on a
// source's receiver list twice, and the source's availability enables it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The binding layer's probe objects, built into this binary too.
#include "../runtime/BindingProbes.cpp"
#include "ui/controlbase/Control.h"
#include "controls/editcontrol/EditControl.h"
#include "controls/editfield/EditField.h"
#include "controls/editfield/EditFieldData.h"
#include "objects/classes/DefinitionQueries.h"
#include "runtime/binding/ReceiverList.h"

namespace {

TEST(EditFieldData, RebindingLeavesTheOldSourceFirst) {
  ResetProbes();
  RuntimeObject* field = DefinitionNewInstance(EditFieldClassDefinition());
  RuntimeObject* a = NewProbe(Probe::kStringSource, "A");
  RuntimeObject* b = NewProbe(Probe::kStringSource, "B");
  ProbeOf(a)->available = 0;
  EditFieldTakeDataSource(field, a);
  EXPECT_EQ(0, ControlFieldsOf(field)->enabled);
  EditFieldSetDataSource(field, a);
  EXPECT_EQ(1, ReceiverListCount(&ProbeOf(a)->receivers));
  EditFieldSetDataSource(field, b);
  EXPECT_EQ(0, ReceiverListCount(&ProbeOf(a)->receivers));
  EXPECT_EQ(1, ReceiverListCount(&ProbeOf(b)->receivers));
  EXPECT_EQ(1, ControlFieldsOf(field)->enabled);
  EditFieldSetDataSource(field, nullptr);
  EXPECT_EQ(0, ReceiverListCount(&ProbeOf(b)->receivers));
  // Objects that are no EditField are left alone.
  EditFieldTakeDataSource(b, a);
  EXPECT_EQ(0, ReceiverListCount(&ProbeOf(a)->receivers));
  RuntimeUnlockObject(field);
  RuntimeUnlockObject(a);
  RuntimeUnlockObject(b);
  ResetProbes();
}

// A one-line field cannot take more by typing than its entry holds: a
// larger LimitText reads back as that capacity; a multiline field holds
// any limit.
TEST(EditFieldData, LimitTextReadsBackWhatTheFieldCanHold) {
  RuntimeObject* field = DefinitionNewInstance(EditFieldClassDefinition());
  const struct {
    int32_t multiline, limit, read;
  } kCases[] = {
      {0, 100000, kOneLineFieldCapacity}, {0, kOneLineFieldCapacity, kOneLineFieldCapacity},
      {0, 10, 10},         {0, 0, 0},
      {1, 100000, 100000}, {1, 10, 10},
  };
  for (const auto& c : kCases) {
    editMultiLineSetter(field, 0, c.multiline);
    editLimitTextSetter(field, 0, c.limit);
    EXPECT_EQ(editLimitTextGetter(field, 0), c.read) << c.multiline << " " << c.limit;
  }
  // The limit asked for is kept: the field made multiline holds it again.
  editMultiLineSetter(field, 0, 0);
  editLimitTextSetter(field, 0, 100000);
  editMultiLineSetter(field, 0, 1);
  EXPECT_EQ(editLimitTextGetter(field, 0), 100000);
  RuntimeUnlockObject(field);
}

}  // namespace
