// A data-aware control's binding to the data control named by its
// DataSource: the first control of its window of that name, any case; a
// new name or field leaves the old data control before binding again, and
// the binding leaves its data control when it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controlbase/Control.h"
#include "ui/controlbase/DataSourceBinding.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/core/ObjectRef.h"
#include "support/strings/String.h"
#include "ui/windows/WindowObject.h"

namespace {

// Static, because the registered callbacks capture nothing and need a log they can reach. It
// outlives a single test, so SetUp clears it.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

std::string NameOf(RuntimeObject* control) {
  return string(ControlFieldsOf(control)->name).CString();
}

class DataSourceBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    // The callbacks for bind, unbind and update only write to the log, so the tests can check the
    // order of the calls as well as their number.
    RegisterDataControlLink(
        {[](RuntimeObject* data, RuntimeObject* control, int32_t part) {
           Log().push_back("bind " + NameOf(control) + " to " + NameOf(data) + " as " +
                           std::to_string(part));
           return true;
         },
         [](RuntimeObject* data, RuntimeObject* control, int32_t part) {
           Log().push_back("unbind " + NameOf(control) + " from " + NameOf(data) + " as " +
                           std::to_string(part));
         },
         [](RuntimeObject* data) { Log().push_back("update " + NameOf(data)); }});
    window.controls = new WindowControlMap();
    owner = Add("Box");
    first = Add("Data1");
    Add("DATA1");  // a second of the same name (another index) is never taken
    second = Add("Data2");
  }
  void TearDown() override {
    delete window.controls;
    // Cleared before the members are destroyed, so a control finalized afterwards cannot reach the
    // deleted map.
    window.controls = nullptr;
  }
  // Returns a borrowed pointer: the ObjectRef in controls owns the control, and the map gets no
  // reference of its own. The key ends in the running count, so SetUp makes Box#1, Data1#2,
  // DATA1#3 and Data2#4, while the name field stays without it.
  RuntimeObject* Add(const char* name) {
    controls.push_back(ObjectRef::Adopt(DefinitionNewInstance(RectControlClassDefinition())));
    RuntimeObject* control = controls.back().Get();
    ControlFieldsOf(control)->name = string(name).ExtractStringStorage();
    ControlFieldsOf(control)->view = &window.header;
    (*window.controls)[std::string(name) + "#" + std::to_string(controls.size())] = control;
    return control;
  }

  // Declared before controls so that it is destroyed after them: their view points into this
  // record.
  WindowObject window = {};
  std::vector<ObjectRef> controls;
  RuntimeObject *owner = nullptr, *first = nullptr, *second = nullptr;
};

TEST_F(DataSourceBindingTest, BindingAgainLeavesTheDataControlBoundBefore) {
  {
    // The inner scope ends the binding before the log is compared, so the last unbind is in it.
    // kBoundCheckBox is logged as part 4.
    DataSourceBinding binding(owner, kBoundCheckBox);
    binding.SetSourceName(string("data1"));
    binding.Bind();
    EXPECT_EQ(binding.BoundDataControl(), first);
    binding.Bind();  // DataField changed
    binding.SetSourceName(string("Data2"));
    binding.Bind();  // DataSource changed
    EXPECT_EQ(binding.BoundDataControl(), second);
    // No control has this name, so the old data control is left and nothing is bound; the next
    // Bind then has nothing to leave and logs no unbind.
    binding.SetSourceName(string("Nowhere"));
    binding.Bind();
    EXPECT_EQ(binding.BoundDataControl(), nullptr);
    binding.SetSourceName(string("Data2"));
    binding.Bind();
  }  // the pane goes
  EXPECT_EQ(Log(), std::vector<std::string>({
                       "bind Box to Data1 as 4", "update Data1",
                       "unbind Box from Data1 as 4", "bind Box to Data1 as 4", "update Data1",
                       "unbind Box from Data1 as 4", "bind Box to Data2 as 4", "update Data2",
                       "unbind Box from Data2 as 4",
                       "bind Box to Data2 as 4", "update Data2",
                       "unbind Box from Data2 as 4",
                   }));
}

TEST_F(DataSourceBindingTest, AnEmptyNameUnbindsAndAControlOnNoWindowBindsNothing) {
  DataSourceBinding binding(owner, kBoundStaticText);
  binding.SetSourceName(string("Data2"));
  binding.Bind();
  binding.SetSourceName(string());
  binding.Bind();
  binding.Unbind();  // nothing bound: nothing to leave
  // With no window there are no controls to search, so the Bind below logs nothing even though
  // Data2 exists.
  ControlFieldsOf(owner)->view = nullptr;
  binding.SetSourceName(string("Data2"));
  binding.Bind();
  EXPECT_EQ(Log(), std::vector<std::string>({"bind Box to Data2 as 1", "update Data2",
                                             "unbind Box from Data2 as 1"}));
}

}  // namespace
