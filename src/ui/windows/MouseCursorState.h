// The application's MouseCursor: it becomes the current cursor of every
// open window.
#pragma once
#include "objects/core/RuntimeObject.h"

// The application's cursor changed (null: the default arrow).
void MouseCursorApplicationChanged(RuntimeObject* cursor);
