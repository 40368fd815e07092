// What plug-ins reach of a control: its bounds, visibility, enabled state,
// keyboard focus, drawing, invalidation, widget, name, parent and window.
// The control's pane answers while it has one; before that, the control's
// stored values. A null control gives 0, false or no effect.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/platform/GtkForward.h"
#include "support/strings/StringRecord.h"
#include "support/memory/Toolbox.h"

extern "C" {
void PluginGetControlBounds(RuntimeObject* ctl, QN::Rect* out);
// The same function under the name older plug-ins link against.
void GetControlBounds(RuntimeObject* ctl, QN::Rect* out);
uint8_t GetControlVisible(RuntimeObject* ctl);
void SetControlVisible(RuntimeObject* ctl, uint32_t visible);
uint8_t GetTabPanelVisible(RuntimeObject* ctl);
uint8_t QUILGetControlEnabled(RuntimeObject* ctl);
uint8_t QUILGetControlFocus(RuntimeObject* ctl);
void QUILSetControlFocus(RuntimeObject* ctl, uint8_t focus);
// A new Graphics object drawing on the control's pane; null without pane.
RuntimeObject* QUILGetControlGraphics(RuntimeObject* ctl);
void QUILInvalidateControl(RuntimeObject* ctl);
void QUILInvalidateControlRect(RuntimeObject* ctl, int32_t left, int32_t top, int32_t right,
                               int32_t bottom);
GtkWidget* QUILGetControlHandle(RuntimeObject* ctl);
// The name, with a reference for the caller.
stringStorage* QUILGetControlName(RuntimeObject* ctl);
// The control (not locked) whose pane holds ctl's pane; null on a window's
// own pane.
RuntimeObject* QUILGetControlParent(RuntimeObject* ctl);
// The control's window; for a window embedded in another, the outermost.
RuntimeObject* getControlWindow(RuntimeObject* ctl);
// Keyboard equivalents are a matter of menus on this platform: nothing.
void QUILSetAccelerator(RuntimeObject* ctl, stringStorage* key);
}
