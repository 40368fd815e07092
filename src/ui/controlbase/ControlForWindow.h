// What a window does with its controls: their name and index in its list,
// their window and the window pane that shows them, attaching them (the
// pane is built and linked), their Open and Close events, their place on
// a tab or page panel, their initial parent, their visibility and the
// pointer's moves and the wheel over them. The windows (ui/windows) call these directly.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/memory/Toolbox.h"
#include "support/strings/String.h"
#include "ui/controlbase/ControlFields.h"

class SubPane;
class WindowPane;

// The index of a control that is no member of a control array.
constexpr int32_t kControlNoIndex = QN_CONTROL_NO_INDEX;

int32_t ControlIndex(RuntimeObject* control);
void ControlSetIndex(RuntimeObject* control, int32_t index);
string ControlName(RuntimeObject* control);
void ControlSetName(RuntimeObject* control, const string& name);
// The window object (not locked), and setting it with the pane that shows
// the window.
RuntimeObject* ControlWindow(RuntimeObject* control);
void ControlSetWindow(RuntimeObject* control, RuntimeObject* window, WindowPane* view);
void ControlSendOpen(RuntimeObject* control);
void ControlSendClose(RuntimeObject* control);

// The page of a tab or page panel the control sits on (1 up; 0 none).
int32_t ControlPanelIndex(RuntimeObject* control);
void ControlSetPanelIndex(RuntimeObject* control, int32_t index);
// Whether the control is a tab or page panel (a TabPanel is a PagePanel
// too), and its current page counted from 0, as its Value.
bool ControlIsPagePanel(RuntimeObject* control);
int32_t ControlCurrentPage(RuntimeObject* control);
// The initial parent found by name; false, the parent unchanged, when no
// control of the window has the name.
bool ControlSetInitialParentNamed(RuntimeObject* control, const string& name);
// Attaches the control without a parent pane.
void ControlAttachAtTop(RuntimeObject* control);
// The control's Visible set again (its pane follows), or set.
void ControlRefreshVisible(RuntimeObject* control);
void ControlSetVisible(RuntimeObject* control, bool visible);

// The pointer entered, left or moved over the control (x, y relative to
// its bounds); the control keeps its own mouse-inside flag, and a
// RectControl raises its MouseEnter, MouseExit and MouseMove.
bool ControlMouseInside(RuntimeObject* control);
void ControlMouseEnter(RuntimeObject* control);
void ControlMouseExit(RuntimeObject* control);
void ControlMouseMove(RuntimeObject* control, int32_t x, int32_t y);

// The wheel over a control's pane (x, y in window coordinates), offered to
// the control's MouseWheel (the point relative to the pane's bounds)
// before the pane scrolls: true when the control took it, and when the
// pane is closing or its handler closed it (the pane must not scroll
// then). A pane without a control, or a control without the handler,
// leaves the wheel to the pane.
bool ControlOfferWheel(SubPane* pane, int32_t x, int32_t y, int32_t delta);
