// The control base: the classes Control (the non-visual root of every
// control: name, control-array index, owning window, and the events that
// build and end it) and RectControl (bounds, visibility, enabling, locks,
// help texts, cursor, drops, drawing, mouse and contextual-menu events).
// The fields are ControlFields.h; a subclass's data follows at byte 100.
#pragma once
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/strings/String.h"
#include "support/memory/Toolbox.h"

class SubPane;
struct ClassSpec;

ObjectDefinition* ControlClassDefinition();
ObjectDefinition* RectControlClassDefinition();
// The hidden interface of objects that sit in a window's control list
// without being controls.
ObjectDefinition* PaneChildInterfaceDefinition();
extern const ClassSpec kControlClass;
extern const ClassSpec kRectControlClass;
extern const ClassSpec kPaneChildInterface;

inline Event<void(RuntimeObject*)> ControlCreatePaneEvent{ControlClassDefinition, "CreatePane",
                                                          "", 0};
inline Event<void(RuntimeObject*)> ControlOpenEvent{ControlClassDefinition, "Open", "", 0};
inline Event<void(RuntimeObject*)> ControlCloseEvent{ControlClassDefinition, "Close", "", 0};

inline Event<void(RuntimeObject*, int32_t, int32_t)> ControlMouseMoveEvent{
    RectControlClassDefinition, "MouseMove", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*)> ControlMouseEnterEvent{RectControlClassDefinition,
                                                          "MouseEnter", "", 0};
inline Event<void(RuntimeObject*)> ControlMouseExitEvent{RectControlClassDefinition, "MouseExit",
                                                         "", 0};
inline Event<void(RuntimeObject*, RuntimeObject*)> ControlDropObjectEvent{
    RectControlClassDefinition, "DropObject", "obj As DragItem", 0};
inline Event<bool(RuntimeObject*, int32_t, int32_t, int32_t)> ControlMouseWheelEvent{
    RectControlClassDefinition, "MouseWheel", "X As Integer, Y As Integer, Delta as Integer", 0};
inline Event<bool(RuntimeObject*, RuntimeObject*, int32_t, int32_t)>
    ControlConstructContextualMenuEvent{RectControlClassDefinition, "ConstructContextualMenu",
                                        "base as MenuItem, x as Integer, y as Integer", 0};
inline Event<bool(RuntimeObject*, RuntimeObject*)> ControlContextualMenuActionEvent{
    RectControlClassDefinition, "ContextualMenuAction", "hitItem as MenuItem", 0};

inline ControlObject* ControlFieldsOf(RuntimeObject* control) {
  return reinterpret_cast<ControlObject*>(control);
}
inline SubPane* ControlPane(RuntimeObject* control) {
  return control ? static_cast<SubPane*>(ControlFieldsOf(control)->pane) : nullptr;
}
QN::Rect ControlBoundsOf(RuntimeObject* control);
void ControlStoreBounds(RuntimeObject* control, const QN::Rect& bounds);
// Moves and sizes the control (top-level window coordinates): its pane and
// the controls inside go along.
void ControlMoveTo(RuntimeObject* control, const QN::Rect& bounds);
// Where a window's content starts in the coordinates of its top-level
// window: the place of its embedding control when it is embedded, else
// the origin.
QN::Point WindowEmbeddedOrigin(RuntimeObject* window);

// Whether the object is a Control (a RectControl), or an
// EmbeddedWindowControl. False for nil.
bool IsControl(RuntimeObject* object);
bool IsRectControl(RuntimeObject* object);
// These two ask the EmbeddedWindowControl, above the control base, through
// its registration (HigherControls.h).
bool IsEmbeddedWindowControl(RuntimeObject* object);
// The embedded window of an EmbeddedWindowControl (not locked), else null.
RuntimeObject* EmbeddedWindowControlWindow(RuntimeObject* control);

// The first control on the control's window, in the window's order, whose
// Name equals the name without regard to case; null without a window, or
// when none does.
RuntimeObject* ControlOfWindowNamed(RuntimeObject* control, const string& name);

// A failure report of the control base (the user may continue).
void ControlReport(int line, const char* condition, const char* message = nullptr);

extern "C" {
void RuntimeControlInitializer(RuntimeObject* control);
void RuntimeControlFinalizer(RuntimeObject* control);
void ControlClose(RuntimeObject* control);
int32_t ControlPanelIndexGetter(RuntimeObject* control, int32_t parameter);
void ControlPanelIndexSetter(RuntimeObject* control, int32_t parameter, int32_t value);
void ControlTabPanelIndexSetter(RuntimeObject* control, int32_t parameter, int32_t value);
int32_t controlMouseXGetter(RuntimeObject* control, int32_t parameter);
int32_t controlMouseYGetter(RuntimeObject* control, int32_t parameter);
RuntimeObject* controlWindowGetter(RuntimeObject* control, int32_t parameter);
int32_t controlMacControlHandleGetter(RuntimeObject* control, int32_t parameter);

void controlHelpTagSetter(RuntimeObject* control, int32_t parameter, stringStorage* text);
void controlBalloonHelpSetter(RuntimeObject* control, int32_t parameter, stringStorage* text);
void controlDisabledBalloonHelpSetter(RuntimeObject* control, int32_t parameter,
                                      stringStorage* text);
void controlMouseCursorSetter(RuntimeObject* control, int32_t parameter, RuntimeObject* cursor);
int32_t controlVisibleGetter(RuntimeObject* control, int32_t parameter);
void ControlVisibleSetter(RuntimeObject* control, int32_t parameter, int32_t flag);
int32_t controlEnabledGetter(RuntimeObject* control, int32_t parameter);
void controlEnabledSetter(RuntimeObject* control, int32_t parameter, int32_t flag);
int32_t controlActiveGetter(RuntimeObject* control, int32_t parameter);
int32_t controlAutoDeactivateGetter(RuntimeObject* control, int32_t parameter);
void controlAutoDeactivateSetter(RuntimeObject* control, int32_t parameter, int32_t flag);
int32_t controlLockLeftGetter(RuntimeObject* control, int32_t parameter);
void controlLockLeftSetter(RuntimeObject* control, int32_t parameter, int32_t flag);
int32_t controlLockTopGetter(RuntimeObject* control, int32_t parameter);
void controlLockTopSetter(RuntimeObject* control, int32_t parameter, int32_t flag);
int32_t controlLockRightGetter(RuntimeObject* control, int32_t parameter);
void controlLockRightSetter(RuntimeObject* control, int32_t parameter, int32_t flag);
int32_t controlLockBottomGetter(RuntimeObject* control, int32_t parameter);
void controlLockBottomSetter(RuntimeObject* control, int32_t parameter, int32_t flag);
int32_t ctlPosGetter(RuntimeObject* control, int32_t which);
void ctlPosSetter(RuntimeObject* control, int32_t which, int32_t value);
void RuntimeControlMove(RuntimeObject* control, int32_t left, int32_t top, int32_t width,
                        int32_t height);
RuntimeObject* ControlParentGetter(RuntimeObject* control, int32_t parameter);
void ControlParentSetter(RuntimeObject* control, int32_t parameter, RuntimeObject* parent);
void ControlInitialParentSetter(RuntimeObject* control, int32_t parameter, stringStorage* name);

void RuntimeControlDrawInto(RuntimeObject* control, RuntimeObject* graphics, int32_t left,
                            int32_t top);
void RuntimeControlRefresh(RuntimeObject* control, int32_t erase);
void RuntimeControlRefreshRect(RuntimeObject* control, int32_t x, int32_t y, int32_t width,
                               int32_t height, int32_t erase);
void RuntimeSetFocus(RuntimeObject* control);
void controlAcceptTextDrop(RuntimeObject* control);
void controlAcceptPictureDrop(RuntimeObject* control);
void controlAcceptFileDrop(RuntimeObject* control, stringStorage* type);
void controlAcceptMacDataDrop(RuntimeObject* control, stringStorage* type);
void ControlAddMenuHandler(RuntimeObject* control, stringStorage* name, void* handler);
void RectControlDefaultConstructor(RuntimeObject* control);
// The CreatePane of control classes without a pane: nothing.
void NilCreatePane(RuntimeObject* control);
}

// The control's menu handler for the item name; null when it has none.
void* ControlMenuHandler(RuntimeObject* control, const string& name);
// Builds the control's pane (its CreatePane event) and links the two:
// panel page, states, help texts and the delegate. Controls without a
// pane stay without one.
void ControlAttach(RuntimeObject* control);

// Where a control's new pane goes, for its class's CreatePane: the window
// pane that shows the control (null while the control is on no window),
// its panel page (TabPanelIndex), its bounds and its Visible.
struct ControlPaneSite {
  SubPane* window;
  int32_t panelIndex;
  QN::Rect bounds;
  bool visible;
};
ControlPaneSite ControlPaneSiteOf(RuntimeObject* control);
// Stores the new pane in the control's pane field and puts it inside the
// pane of the control's initial parent when that has one. The control
// base links the two afterwards (ControlAttach). While the control is
// being attached, the pane is held from here until the linking is done.
void ControlPlacePane(RuntimeObject* control, SubPane* pane);
// Whether the pane that the control's CreatePane placed is still the
// control's own and open. A step of CreatePane that raises an event (a
// design value applied, a binding) may have the control closed by the
// handler: CreatePane stops at the first such step after which this is
// false. The pane is held until the making ends, so asking is safe.
bool ControlPaneStands(RuntimeObject* control, SubPane* pane);
