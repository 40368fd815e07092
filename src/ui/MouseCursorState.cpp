// Placeholder until the view layer exists: no cursor to update.
#include "ui/MouseCursorState.h"

void MouseCursorApplicationChanged(RuntimeObject* cursor) {}
