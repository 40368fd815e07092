// The dialect's ContainerControl: a Window that is embedded into another
// window (or a control, or a page of a page panel) instead of standing on
// the screen. Its embedding control (the window's embeddingControl, an
// EmbeddedWindowControl) stands for it among the host's controls; the class
// hides the window-only members of Window and passes its control
// properties through to that control's fields. Without an embedding
// control every getter answers 0, False or nil and every setter does
// nothing.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "controls/canvas/Canvas.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/strings/StringRecord.h"

ObjectDefinition* ContainerControlClassDefinition();
extern const ClassSpec kContainerControlClass;

// The embedding control's own flags: those of the Canvas it is.
enum {
  kEmbeddedAcceptFocus = offsetof(CanvasObject, acceptFocus),
  kEmbeddedAcceptTabs = offsetof(CanvasObject, acceptTabs),
  kEmbeddedUseFocusRing = offsetof(CanvasObject, useFocusRing),
  kEmbeddedEraseBackground = offsetof(CanvasObject, eraseBackground),
};

inline Event<void(RuntimeObject*)> ContainerControlGotFocusEvent{
    ContainerControlClassDefinition, "GotFocus", "", 0};
inline Event<void(RuntimeObject*)> ContainerControlLostFocusEvent{
    ContainerControlClassDefinition, "LostFocus", "", 0};

extern "C" {
void eWindowInitialParentSetter(RuntimeObject* window, int32_t parameter, stringStorage* name);
void eWindowTabPanelIndexSetter(RuntimeObject* window, int32_t parameter, int32_t value);
int32_t eWindowIntPassThroughGetter(RuntimeObject* window, int32_t field);
int32_t eWindowBoolPassThroughGetter(RuntimeObject* window, int32_t field);
void eWindowBoolPassThroughSetter(RuntimeObject* window, int32_t field, int32_t value);
stringStorage* eWindowStringPassThroughGetter(RuntimeObject* window, int32_t field);
RuntimeObject* eWindowParentGetter(RuntimeObject* window, int32_t parameter);
void eWindowParentSetter(RuntimeObject* window, int32_t parameter, RuntimeObject* parent);
RuntimeObject* eWindowContainingWindowGettter(RuntimeObject* window, int32_t parameter);
RuntimeObject* eWindowControlGetter(RuntimeObject* window, int32_t parameter);
void eWindowEnabledSetter(RuntimeObject* window, int32_t parameter, int32_t value);
void eWindowAutoDeactivateSetter(RuntimeObject* window, int32_t parameter, int32_t value);
void eWindowHelpTagSetter(RuntimeObject* window, int32_t parameter, stringStorage* text);
void eWindowDisabledBalloonHelpSetter(RuntimeObject* window, int32_t parameter,
                                      stringStorage* text);
}
