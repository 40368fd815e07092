// The dialect's PagePanel and TabPanel: container controls with numbered
// panels of which one is shown at a time. The controls placed on one stay
// children of its pane and carry a panel number (their TabPanelIndex, 1
// up); the pane shows the children whose number is its current panel and
// hides the others. A TabPanel is a PagePanel whose panels are the tabs of
// a GtkNotebook: most PagePanel entry points take the TabPanel's way for
// one (TabPanel.cpp).
//
// Before the pane exists the setters only store their values; a new pane
// starts on its first panel whatever Value holds.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "ui/controlbase/PaneAccessors.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

class RuntimeTabPanelRouter;

struct PagePanelObject {
  ControlObject control;
  int32_t panelCount;  // PanelCount (a PagePanel's; a TabPanel counts its tabs)
  int32_t value;       // the last Value set, counted from 0
};
QN_ASSERT_OFFSET(PagePanelObject, panelCount, 100);
QN_ASSERT_OFFSET(PagePanelObject, value, 104);
QN_ASSERT_SIZE(PagePanelObject, 108);

struct TabPanelObject {
  PagePanelObject page;
  stringStorage* tabDefinition;   // the first tabs' captions, each ended by a CR; locked
  RuntimeTabPanelRouter* router;  // owned; made with the pane
  ControlFontGroup font;          // TextFont ... Underline of the tab labels
  uint8_t smallTabs;              // SmallTabs (stored only)
  int32_t facing;                 // 0 top, 1 bottom, 2 left, 3 right
};
QN_ASSERT_OFFSET(TabPanelObject, tabDefinition, 108);
QN_ASSERT_OFFSET(TabPanelObject, router, 112);
QN_ASSERT_OFFSET(TabPanelObject, font, 116);
QN_ASSERT_OFFSET(TabPanelObject, smallTabs, 128);
QN_ASSERT_OFFSET(TabPanelObject, facing, 132);
QN_ASSERT_SIZE(TabPanelObject, 136);

inline PagePanelObject* PagePanelFields(RuntimeObject* panel) {
  return reinterpret_cast<PagePanelObject*>(panel);
}
inline TabPanelObject* TabPanelFields(RuntimeObject* panel) {
  return reinterpret_cast<TabPanelObject*>(panel);
}

ObjectDefinition* PagePanelClassDefinition();
ObjectDefinition* TabPanelClassDefinition();
extern const ClassSpec kPagePanelClass;
extern const ClassSpec kTabPanelClass;

// Whether the control is a TabPanel (or of a subclass of it).
bool IsTabPanelControl(RuntimeObject* control);

inline Event<void(RuntimeObject*)> PagePanelChangeEvent{PagePanelClassDefinition, "Change", "",
                                                        0};
inline Event<void(RuntimeObject*)> TabPanelGotFocusEvent{TabPanelClassDefinition, "GotFocus", "",
                                                         0};
inline Event<void(RuntimeObject*)> TabPanelLostFocusEvent{TabPanelClassDefinition, "LostFocus",
                                                          "", 0};
inline Event<bool(RuntimeObject*, int32_t, int32_t)> TabPanelMouseDownEvent{
    TabPanelClassDefinition, "MouseDown", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*, int32_t, int32_t)> TabPanelMouseDragEvent{
    TabPanelClassDefinition, "MouseDrag", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*, int32_t, int32_t)> TabPanelMouseUpEvent{
    TabPanelClassDefinition, "MouseUp", "X As Integer, Y As Integer", 0};

extern "C" {
void PagePanelCreatePane(RuntimeObject* panel);
void PagePanelAppendPage(RuntimeObject* panel);
void PagePanelInsertPage(RuntimeObject* panel, int32_t index);
void PagePanelRemovePage(RuntimeObject* panel, int32_t index);
int32_t PagePanelCountGetter(RuntimeObject* panel, int32_t parameter);
int32_t PagePanelValueGetter(RuntimeObject* panel, int32_t parameter);
void PagePanelValueSetter(RuntimeObject* panel, int32_t parameter, int32_t value);
// Each tab or page panel of the window shows the children of its current
// panel (a window does this once it has opened).
void WindowUpdatePanelVisibility(RuntimeObject* window);

void tabPanelDestructor(RuntimeObject* panel);
int32_t tabPanelValueGetter(RuntimeObject* panel, int32_t parameter);
void tabPanelValueSetter(RuntimeObject* panel, int32_t parameter, int32_t value);
stringStorage* tabPanelCaptionGetter(RuntimeObject* panel, int32_t index);
void tabPanelCaptionSetter(RuntimeObject* panel, int32_t index, stringStorage* name);
void TabPanelAppendTab(RuntimeObject* panel, stringStorage* name);
void TabPanelInsertTab(RuntimeObject* panel, int32_t index, stringStorage* name);
void TabPanelRemoveTab(RuntimeObject* panel, int32_t index);
int32_t TabPanelTabClickedOn(RuntimeObject* panel, int32_t x, int32_t y);
}

// Makes a TabPanel's router and pane (PagePanelCreatePane's way for one).
void TabPanelCreatePane(RuntimeObject* panel);
