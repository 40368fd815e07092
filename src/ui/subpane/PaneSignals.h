// The generic GTK signal handlers of every pane widget. A press or key
// records its modifier mask (ui/gtk/GTKKeys.h).
#pragma once
#include <stdint.h>

#include "support/platform/GtkForward.h"
#include "ui/gtk/GTKKeys.h"

class SubPane;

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
