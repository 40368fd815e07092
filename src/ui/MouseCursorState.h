// The view layer's side of the application's MouseCursor property.
#pragma once
#include "objects/RuntimeObject.h"

// The application's cursor changed (null: the default arrow).
void MouseCursorApplicationChanged(RuntimeObject* cursor);
