/* EmbeddedWindowControl: the control that stands for a ContainerControl
 * window placed inside another window. Creating such a window makes one
 * (the window's embeddingControl and the control's mTemplateWindow then
 * refer to each other, the window locked once for the control); embedding
 * the window attaches it, and the embedded window's controls go into its
 * pane. It is a Canvas whose class implements the Canvas's and the
 * RectControl's events by passing each on to the embedded window's
 * handler of the same name (KeyDown and EnableMenuItems to the windows
 * embedded inside it too), so that the window's own code runs.
 *
 * Record (after the Canvas's 116 bytes, controls/canvas/Canvas.h):
 *   116 mTemplateWindow  the embedded window (locked)
 */
#pragma once
#include <stdint.h>

#include <vector>

#include "ui/controlbase/ControlFields.h"
#include "controls/canvas/Canvas.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

struct ClassSpec;
class LoopView;

struct EmbeddedWindowControlObject {
  CanvasObject canvas;
  RuntimeObject* mTemplateWindow;
};
QN_ASSERT_OFFSET(EmbeddedWindowControlObject, mTemplateWindow, 116);
QN_ASSERT_SIZE(EmbeddedWindowControlObject, 120);

inline EmbeddedWindowControlObject* EmbeddedFieldsOf(RuntimeObject* control) {
  return reinterpret_cast<EmbeddedWindowControlObject*>(control);
}

ObjectDefinition* EmbeddedWindowControlClassDefinition();
extern const ClassSpec kEmbeddedWindowControlClass;

// A new EmbeddedWindowControl for a ContainerControl window: the two refer
// to each other, the window locked for the control. The caller owns the
// returned reference. Null for a nil window.
RuntimeObject* EmbeddedWindowControlNew(RuntimeObject* window);
// Whether the object is an EmbeddedWindowControl, and the window it
// stands for (not locked; null for any other object): the control base
// asks them through IsEmbeddedWindowControl and EmbeddedWindowControlWindow.
bool EmbeddedWindowControlIsOne(RuntimeObject* object);
RuntimeObject* EmbeddedWindowControlTemplate(RuntimeObject* control);
// Lets go of the entries of a window's control list when the embedding
// control goes: each entry is released once and leaves the list unless it
// is a control still held elsewhere.
void EmbeddedReleaseWindowControls(RuntimeObject* window);
// The windows embedded in window at any depth, each after the window it is
// embedded in (so the innermost last); window itself is not listed. Menu
// dispatch offers an item to them, innermost first.
void EmbeddedWindowsOf(RuntimeObject* window, std::vector<RuntimeObject*>* out);
// The embedded window of the focus view's control (not locked), when that
// control is an EmbeddedWindowControl; else null.
RuntimeObject* EmbeddedWindowOfFocus(LoopView* focus);
// The embedded window of the control, or null after a failure report
// naming the condition (the user may go on; the caller then does nothing
// to the window and answers its neutral result).
RuntimeObject* EmbeddedTemplateWindow(RuntimeObject* control, const char* condition, int line);

extern "C" {
void EmbeddedWindowControlInitializer(RuntimeObject* control);
void EmbeddedWindowControlFinalizer(RuntimeObject* control);
void EmbeddedWindowControlCreatePane(RuntimeObject* control);

void ewcOpen(RuntimeObject* control);
void ewcClose(RuntimeObject* control);
void ewcMouseMove(RuntimeObject* control, int32_t x, int32_t y);
void ewcMouseEnter(RuntimeObject* control);
void ewcMouseExit(RuntimeObject* control);
void ewcDropObject(RuntimeObject* control, RuntimeObject* item);
bool ewcMouseWheel(RuntimeObject* control, int32_t x, int32_t y, int32_t delta);
bool ewcMouseDown(RuntimeObject* control, int32_t x, int32_t y);
void ewcMouseDrag(RuntimeObject* control, int32_t x, int32_t y);
void ewcMouseUp(RuntimeObject* control, int32_t x, int32_t y);
void ewcPaint(RuntimeObject* control, RuntimeObject* graphics);
void ewcGotFocus(RuntimeObject* control);
void ewcLostFocus(RuntimeObject* control);
bool ewcKeyDown(RuntimeObject* control, stringStorage* key);
void ewcEnableMenuItems(RuntimeObject* control);
}
