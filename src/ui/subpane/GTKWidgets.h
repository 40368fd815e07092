// Panes on GTK: where the pointer is, the menu-bar height, the placing of
// control widgets on a window's GtkFixed, and GTK's keyboard focus within
// a window.
#pragma once
#include "support/platform/GtkForward.h"
#include "support/memory/Toolbox.h"

class Pane;
class SubPane;
class WindowPane;

// The pointer in the window's content area (below the menu bar).
QN::Point WindowGetMouseLocation(WindowPane* window);
// Where a button event happened, in the same coordinates: the pointer may
// have moved on since, and the window too.
QN::Point WindowEventLocation(WindowPane* window, const GdkEventButton* event);
// The first GtkMenuBar child of the window's content box, or null.
GtkWidget* GTKFindMenuBar(WindowPane* window);
// 0 when the window shows no menu bar (or its bar is hidden); else the
// height of the first menu bar that had an allocation, measured once.
int32_t WindowMenuBarHeight(WindowPane* window);
// Puts the pane's widget on its window's GtkFixed at the pane's place and
// size (and shows it when show is true).
void GTKPutPaneWidget(SubPane* pane, bool show);
// Moves and sizes the pane's widget on its window's GtkFixed.
void GTKMovePaneWidget(SubPane* pane);
// The mapping of window-content rectangles to a pane's GDK window that
// drawing ports use (registered with the pane layer at start-up).
void SubPaneMapRectToGdk(Pane* pane, QN::Rect* rect, bool clip);
// Whether GTK's focus widget of the widget's window is the widget or one
// inside it.
bool GTKHoldsFocusWithin(GtkWidget* widget);
// Gives the widget GTK's keyboard focus in its window, as a grab does but
// keeping the caret and selection of a text entry (a grab selects an
// entry's whole text, GTK's choice for focus moved by keys).
void GTKGrabFocusKeepingSelection(GtkWidget* widget);
// Unless GTK's focus already lies within the widget: gives it to the
// widget, or when it takes none, to the first widget inside it that does;
// caret and selection kept.
void GTKGiveFocusWithin(GtkWidget* widget);
// Destroys a closed pane's widget. When GTK is still inside a signal
// emission of the widget or of one within it (a handler the emission
// reached closed the pane), the widget is hidden at once and destroyed
// once the emission has returned: GTK's code after the handler goes on
// using it, and it must keep its GDK windows until then (taking it out of
// its container would unrealize it as surely as destroying it).
void GTKDestroyPaneWidget(GtkWidget* widget);
