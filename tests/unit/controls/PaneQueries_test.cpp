// The answers that set some panes and classes apart from the rest where
// nothing in this runtime asks yet: the spare pane question (no for the tab
// panel, the OLE container and the canvas, yes for any other pane), the tab-panel
// question, and the two further definition flag bytes of the OLE value
// classes.
#include <gtest/gtest.h>

#include <string>

#include "DisplayCheck.h"
#include "PaneFixtures.h"
#include "controls/canvas/CanvasPane.h"
#include "controls/ole/OLE.h"
#include "controls/panels/PanelPanes.h"
#include "graphics/fonts/FontSpec.h"
#include "objects/classes/ObjectDefinition.h"
#include "ui/GtkWindowPane.h"

namespace {

TEST(PaneQueries, TheTabPanelTheOLEContainerAndTheCanvasAnswerNoToTheSpareQuestion) {
  REQUIRE_DISPLAY();
  GtkWindowPane* window = new GtkWindowPane(R(0, 0, 300, 200));
  FontSpec font;
  struct {
    const char* what;
    SubPane* pane;
    bool spare, tabPanel;
  } rows[] = {
      {"window", window, true, false},
      {"container", new ContainerPane(window, 0, R(0, 0, 50, 50)), true, false},
      {"tab panel", TabPanelNewPane(nullptr, font, window, 0, R(60, 0, 160, 100), nullptr, 0, true),
       false, true},
      {"OLE container", OLEContainerNewPane(window, 0, R(170, 0, 260, 60), nullptr), false, false},
      {"canvas", new RuntimeCanvas(window, 0, R(0, 200, 50, 250), nullptr, true), false, false},
  };
  for (auto& r : rows) {
    EXPECT_EQ(r.spare, r.pane->SpareQueryD()) << r.what;
    EXPECT_EQ(r.tabPanel, r.pane->IsTabPanel()) << r.what;
  }
  window->Close();
}

TEST(PaneQueries, OnlyTheOLEValueClassesSetBothFurtherDefinitionFlags) {
  struct {
    ObjectDefinition* d;
    int flags;
  } rows[] = {{OLEObjectClassDefinition(), 1 + 2},
              {OLEParameterClassDefinition(), 1 + 2},
              {OLEContainerClassDefinition(), 0}};
  for (auto& r : rows)
    EXPECT_EQ(r.flags, r.d->flag1 + 2 * r.d->flag2) << r.d->className.CString();
}

}  // namespace
