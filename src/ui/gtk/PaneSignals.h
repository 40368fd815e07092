// The generic GTK signal handlers of every pane widget, and the modifier
// mask of the last mouse press or key press.
#pragma once
#include <stdint.h>

#include "support/GtkForward.h"

class SubPane;

// The modifier mask: Shift 0x0200, Option (GDK Mod1) 0x0800, Control 0x1000.
enum { kModifierCommand = 0x0100, kModifierShift = 0x0200, kModifierOption = 0x0800,
       kModifierControl = 0x1000 };

// Connects the four handlers to the widget with the pane as their data
// (without "expose-event" when expose is false: a GtkWindow whose content
// pane draws the window).
void PaneConnectSignals(GtkWidget* widget, SubPane* pane, bool expose = true);
void PaneDisconnectSignals(GtkWidget* widget, SubPane* pane);

// A press goes to the owner window's MouseDown (button 3: ContextClick)
// with the pointer's position in the window; the same press seen again by
// a parent widget (same time stamp) is dropped.
gboolean PaneButtonPressSignal(GtkWidget* widget, GdkEventButton* event, SubPane* pane);
// Only the tracking view gets MouseUp, with the pointer's position.
gboolean PaneButtonReleaseSignal(GtkWidget* widget, GdkEventButton* event, SubPane* pane);
void PaneGrabFocusSignal(GtkWidget* widget, SubPane* pane);
gboolean PaneExposeSignal(GtkWidget* widget, GdkEventExpose* event, SubPane* pane);

// The mask of the last press or key (0 when none was held).
int32_t GTKModifierMask();
// Sets the mask from a GDK modifier state and answers it.
int32_t GTKSetModifierMask(guint state);
