// Drops onto panes and the drag in progress. A pane becomes a destination
// for drops from other applications when it accepts a type (text, or files
// as a URI list); a drop builds a DragItem, makes it the drag in progress
// while the pane's delegate reports it (the handler reads it through
// CurrentDragItem), and releases it. The same state serves the drag inside
// the application (DragLoop.cpp): the window's motion handler passes
// pointer motion to DragMotion while DragInProgress, and its button
// release ends the drag (DragEnd).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

class SubPane;

// The DragItem being dragged or delivered (not locked), or null.
RuntimeObject* CurrentDragItem();
void SetCurrentDragItem(RuntimeObject* item);

// The native paths of the "file:" lines of a URI list (lines end in CR LF
// or LF; the prefix compared without regard to case, a "//host" of this
// machine after it dropped, %XX escapes decoded, a "%" not followed by two
// hexadecimal digits kept as it is); other lines are skipped, and so are
// files of other hosts, relative references, lines without a path and
// paths holding a zero byte.
std::vector<std::string> DragFilePathsFromURIList(const char* data, size_t length);

// Builds the DragItem of a drop at (x, y): the text (UTF-8) when given,
// else one item per path (the first path fills item 0), the current item
// back at 0 and the drop location valid. The caller's reference.
RuntimeObject* DragItemForDrop(int32_t x, int32_t y, const std::string* text,
                               const std::vector<std::string>& paths);
// Makes the item the drag in progress while the pane's delegate reports
// the drop at (x, y), then clears it.
void DragDeliverDrop(SubPane* pane, RuntimeObject* item, int32_t x, int32_t y);

// Takes a data type (a text type, "TEXT", makes the widget a destination
// for text drops) or a file type (the widget takes file drops) on for the
// pane; a type it already takes changes nothing.
void PaneAcceptDropType(SubPane* pane, const string& type);
void PaneAcceptFileDropType(SubPane* pane, const string& type);
// Both text types, the Unicode one ("utxt") and the plain one ("TEXT"):
// what AcceptTextDrop of a control or window asks for.
void PaneAcceptTextDropTypes(SubPane* pane);

extern "C" {
// Make the pane's widget a destination for text drops ("text/plain",
// "STRING") or for file drops ("text/uri-list"); a pane without a widget
// is left alone.
void PaneAcceptTextDrops(SubPane* pane);
void PaneAcceptFileDrops(SubPane* pane);
bool DragInProgress();
void DragEnd();
}

// The drag routine of the drag inside the application (DragLoop.cpp).
void DragMotion();
