/*
 * Wraps cursor records in runtime objects and hands them out in two ways. ArrowCursor, WatchCursor
 * and IBeamCursor make a new object on each call, while the _Cursors getters share one object per
 * number, kept in a static array. Every new object goes through MouseCursorFromRecord, which takes
 * over the record, and mouseCursorDestructor deletes it again.
 */
#include "ui/input/MouseCursor.h"

#include <gdk/gdk.h>

#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "ui/input/CursorImages.h"

namespace {

// The numbers without a drawing in CursorImages.cpp, and the count that sizes the array of kept
// cursors.
enum { kCursorCount = 13, kCursorAllDirections = 6, kCursorIBeam = 7, kCursorArrow = 8,
       kCursorWait = 9 };

// The cast relies on the header being the first member of MouseCursorObject.
MouseCursorObject* AsCursor(RuntimeObject* o) { return reinterpret_cast<MouseCursorObject*>(o); }

GTKCursor* StandardRecord(int32_t number) {
  switch (number) {
    case kCursorAllDirections: return GTKCursorNewFromGdk(GDK_FLEUR);
    case kCursorIBeam: return GTKCursorNewFromGdk(GDK_XTERM);
    case kCursorWait: return GTKCursorNewFromGdk(GDK_WATCH);
    default: break;
  }
  uint8_t image[kCursorImageSize];
  // The arrow, number 8, ends up here: it has neither a case above nor a built-in image.
  if (!CursorImageBuild(number, image)) return GTKCursorNew();
  return GTKCursorFromImage(image);
}

// Gives the caller a reference of its own, so that releasing it leaves the kept one standing.
RuntimeObject* Locked(RuntimeObject* o) {
  RuntimeLockObject(o);
  return o;
}

}  // namespace

// Owns the record from the call on, even on failure: if no object can be made, the record is
// deleted and the caller must not use it.
RuntimeObject* MouseCursorFromRecord(GTKCursor* record) {
  RuntimeObject* o = DefinitionNewInstance(MouseCursorClassDefinition());
  if (!o) {
    GTKCursorDelete(record);
    return nullptr;
  }
  AsCursor(o)->record = record;
  return o;
}

RuntimeObject* MouseCursorNew(int32_t gdkType) {
  return MouseCursorFromRecord(GTKCursorNewFromGdk(gdkType));
}

GTKCursor* MouseCursorRecord(RuntimeObject* cursor) {
  return cursor ? AsCursor(cursor)->record : nullptr;
}

RuntimeObject* MouseCursorFromResource(void* gdkCursor, uint16_t id) {
  GTKCursor* record = GTKCursorAdopt((GdkCursor*)gdkCursor);
  // Set before the hand-over, since MouseCursorFromRecord may delete the record.
  record->extra = id;
  return MouseCursorFromRecord(record);
}

extern "C" void mouseCursorDestructor(RuntimeObject* cursor) {
  GTKCursorDelete(AsCursor(cursor)->record);
  // Leaves no pointer to the deleted record in the object.
  AsCursor(cursor)->record = nullptr;
}

extern "C" RuntimeObject* getArrowCursor() { return MouseCursorNew(GDK_LEFT_PTR); }
extern "C" RuntimeObject* getWatchCursor() { return MouseCursorNew(GDK_WATCH); }
extern "C" RuntimeObject* getIBeamCursor() { return MouseCursorNew(GDK_XTERM); }

RuntimeObject* CursorsStandardCursor(int32_t number) {
  // Kept for the life of the process.
  static ObjectRef* standard = new ObjectRef[kCursorCount];
  // Must come before the array is indexed: -1 and 13 both become 8, the arrow.
  if (number < 0 || number >= kCursorCount) number = kCursorArrow;
  if (!standard[number])
    standard[number] = ObjectRef::Adopt(MouseCursorFromRecord(StandardRecord(number)));
  return standard[number].Get();
}

extern "C" RuntimeObject* GetCursorsClass() {
  // The reference is held through a pointer that is never deleted, so no destructor releases the
  // module at exit.
  static ObjectRef* module = new ObjectRef(ObjectRef::Adopt(
      DefinitionNewInstance(CursorsClassDefinition())));
  return module->Extract();
}

// Each getter ignores the module and the parameter; the cursor number is fixed by the macro. The
// numbers must agree with the enum above and with the drawings in CursorImages.cpp, where 10 to 12
// are the splitters and the finger.
#define QN_CURSOR_GETTER(getter, number) \
  extern "C" RuntimeObject* getter(RuntimeObject*, int32_t) { \
    return Locked(CursorsStandardCursor(number));               \
  }
QN_CURSOR_GETTER(GetHandOpenCursor, 0)
QN_CURSOR_GETTER(GetHandClosedCursor, 1)
QN_CURSOR_GETTER(GetEastWestCursor, 2)
QN_CURSOR_GETTER(GetNorthSouthCursor, 3)
QN_CURSOR_GETTER(GetNorthEastSouthWestCursor, 4)
QN_CURSOR_GETTER(GetNorthWestSouthEastCursor, 5)
QN_CURSOR_GETTER(GetAllDirectionsCursor, 6)
QN_CURSOR_GETTER(GetTheIBeamCursor, 7)
QN_CURSOR_GETTER(GetStandardPointerCursor, 8)
QN_CURSOR_GETTER(GetWaitCursor, 9)
QN_CURSOR_GETTER(GetSplitterEastWestCursor, 10)
QN_CURSOR_GETTER(GetSplitterNorthSouthCursor, 11)
QN_CURSOR_GETTER(GetFingerPointerCursor, 12)
#undef QN_CURSOR_GETTER
