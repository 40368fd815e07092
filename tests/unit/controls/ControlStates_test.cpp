// Hiding and showing a control that holds others: every control inside
// gets the state, except that one hidden on its own stays hidden when the
// holder shows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DisplayCheck.h"
#include "PaneFixtures.h"
#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlTree.h"
#include "objects/classes/DefinitionConverter.h"
#include "ui/subpane/SubPane.h"
#include "ui/windows/WindowObject.h"
#include "ui/subpane/WindowPane.h"

namespace {

// A pane that notes the state codes it is sent.
class StatePane : public ContainerPane {
 public:
  StatePane(SubPane* parent, const QN::Rect& bounds) : ContainerPane(parent, 0, bounds) {}
  int32_t ChangeState(int32_t code) override {
    states.push_back(code);
    return ContainerPane::ChangeState(code);
  }
  std::vector<int32_t> states;
};

TEST(ControlStates, AHolderPassesHidingToAllAndShowingToTheVisibleOnes) {
  REQUIRE_DISPLAY();
  WindowPane windowPane(R(0, 0, 300, 200));
  OwnedPanes owned;
  StatePane* groupPane = owned(new StatePane(&windowPane, R(10, 10, 200, 150)));
  StatePane* shownPane = owned(new StatePane(groupPane, R(20, 20, 60, 40)));
  StatePane* hiddenPane = owned(new StatePane(groupPane, R(20, 50, 60, 70)));
  StatePane* outsidePane = owned(new StatePane(&windowPane, R(220, 10, 280, 40)));

  RuntimeObject* window = DefinitionNewInstance(WindowClassDefinition());
  WindowControlMap* controls = new WindowControlMap();
  delete WindowFields(window)->controls;  // the empty one the window was made with
  WindowFields(window)->controls = controls;
  std::map<std::string, StatePane*> panes = {
      {"Group", groupPane}, {"Shown", shownPane}, {"Hidden", hiddenPane}, {"Outside", outsidePane}};
  for (auto& [name, pane] : panes) {
    RuntimeObject* control = DefinitionNewInstance(RectControlClassDefinition());
    ControlFieldsOf(control)->view = window;
    ControlFieldsOf(control)->pane = pane;
    ControlFieldsOf(control)->visible = name != "Hidden";
    (*controls)[name] = control;
  }

  ControlPassStateInside((*controls)["Group"], 8);
  ControlPassStateInside((*controls)["Group"], 7);
  EXPECT_EQ(shownPane->states, (std::vector<int32_t>{8, 7}));
  EXPECT_EQ(hiddenPane->states, (std::vector<int32_t>{8, 8}));
  EXPECT_TRUE(outsidePane->states.empty()) << "a control outside the holder is left alone";
  EXPECT_TRUE(groupPane->states.empty()) << "the holder itself is not among its insides";

  WindowFields(window)->controls = nullptr;
  for (auto& entry : *controls) {
    ControlFieldsOf(entry.second)->view = nullptr;
    ControlFieldsOf(entry.second)->pane = nullptr;
    RuntimeUnlockObject(entry.second);
  }
  delete controls;
  RuntimeCloseWindow(window);  // its native window holds it too
  RuntimeUnlockObject(window);
}

}  // namespace
