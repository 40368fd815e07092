// The dialect's MouseCursor objects (each holds one cursor record) and the
// _Cursors module that hands out the standard cursors.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "ui/gtk/GTKCursor.h"

struct MouseCursorObject {
  RuntimeObject header;
  GTKCursor* record;  // owned
};

ObjectDefinition* MouseCursorClassDefinition();
ObjectDefinition* CursorsClassDefinition();
extern const ClassSpec kMouseCursorClass, kCursorsClass;

// A new MouseCursor object holding a new record for the GDK cursor type.
RuntimeObject* MouseCursorNew(int32_t gdkType);
// A new MouseCursor object that takes over the record.
RuntimeObject* MouseCursorFromRecord(GTKCursor* record);
// The record of a MouseCursor object; null for nil.
GTKCursor* MouseCursorRecord(RuntimeObject* cursor);
// The maker of MouseCursor objects from 'CURS' resources (it takes over
// the GdkCursor's reference; the record's extra value is the resource id).
RuntimeObject* MouseCursorFromResource(void* gdkCursor, uint16_t id);
// The module's cursor number n (0 to 12; 8 and above 12: the arrow), made
// on first request and kept; no reference added.
RuntimeObject* CursorsStandardCursor(int32_t number);

extern "C" {
void mouseCursorDestructor(RuntimeObject* cursor);
RuntimeObject* getArrowCursor();
RuntimeObject* getWatchCursor();
RuntimeObject* getIBeamCursor();
// The _Cursors module object, locked once more on every call.
RuntimeObject* GetCursorsClass();
RuntimeObject* GetHandOpenCursor(RuntimeObject* module, int32_t parameter);
RuntimeObject* GetHandClosedCursor(RuntimeObject* module, int32_t parameter);
RuntimeObject* GetFingerPointerCursor(RuntimeObject* module, int32_t parameter);
RuntimeObject* GetEastWestCursor(RuntimeObject* module, int32_t parameter);
RuntimeObject* GetNorthSouthCursor(RuntimeObject* module, int32_t parameter);
RuntimeObject* GetNorthEastSouthWestCursor(RuntimeObject* module, int32_t parameter);
RuntimeObject* GetNorthWestSouthEastCursor(RuntimeObject* module, int32_t parameter);
RuntimeObject* GetAllDirectionsCursor(RuntimeObject* module, int32_t parameter);
RuntimeObject* GetSplitterEastWestCursor(RuntimeObject* module, int32_t parameter);
RuntimeObject* GetSplitterNorthSouthCursor(RuntimeObject* module, int32_t parameter);
RuntimeObject* GetTheIBeamCursor(RuntimeObject* module, int32_t parameter);
RuntimeObject* GetStandardPointerCursor(RuntimeObject* module, int32_t parameter);
RuntimeObject* GetWaitCursor(RuntimeObject* module, int32_t parameter);
}
