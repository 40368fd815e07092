// The class descriptions of MouseCursor and the _Cursors module, bound to
// the entry points of MouseCursor.cpp.
#include "objects/classes/ClassSpec.h"
#include "ui/input/MouseCursor.h"

namespace {

// The global functions ArrowCursor, WatchCursor and IBeamCursor.
constexpr Routine kCursorEntryPoints[] = {QN_ROUTINE(getArrowCursor), QN_ROUTINE(getWatchCursor),
                                          QN_ROUTINE(getIBeamCursor)};

// One of the standard cursors, shared.
constexpr PropertySpec Cursor(const char* name, Routine getter) {
  // The property's type is given as the function that answers the MouseCursor definition, not as
  // the definition itself, so the row can be a compile-time constant. No parameter is set, as each
  // cursor has its own getter.
  return Property(name, MouseCursorClassDefinition, getter);
}

// Some property names differ from their getters: ArrowEastWest is answered by GetEastWestCursor,
// for instance. What picks the cursor is the number bound to the getter in MouseCursor.cpp.
constexpr PropertySpec kCursors[] = {
    Cursor("HandOpen", QN_ROUTINE(GetHandOpenCursor)),
    Cursor("HandClosed", QN_ROUTINE(GetHandClosedCursor)),
    Cursor("FingerPointer", QN_ROUTINE(GetFingerPointerCursor)),
    Cursor("ArrowEastWest", QN_ROUTINE(GetEastWestCursor)),
    Cursor("ArrowNorthSouth", QN_ROUTINE(GetNorthSouthCursor)),
    Cursor("ArrowNortheastSouthwest", QN_ROUTINE(GetNorthEastSouthWestCursor)),
    Cursor("ArrowNorthwestSoutheast", QN_ROUTINE(GetNorthWestSouthEastCursor)),
    Cursor("ArrowAllDirections", QN_ROUTINE(GetAllDirectionsCursor)),
    Cursor("SplitterEastWest", QN_ROUTINE(GetSplitterEastWestCursor)),
    Cursor("SplitterNorthSouth", QN_ROUTINE(GetSplitterNorthSouthCursor)),
    Cursor("IBeam", QN_ROUTINE(GetTheIBeamCursor)),
    Cursor("StandardPointer", QN_ROUTINE(GetStandardPointerCursor)),
    Cursor("Wait", QN_ROUTINE(GetWaitCursor)),
};

// The global function that answers the module.
constexpr Routine kCursorsEntryPoints[] = {QN_ROUTINE(GetCursorsClass)};

}  // namespace

// The size has to be that of the whole struct, so that instances have room for the record pointer
// behind the header. The finalizer is what deletes that record.
constexpr ClassSpec kMouseCursorClass =
    ClassSpec("MouseCursor", MouseCursorClassDefinition, sizeof(MouseCursorObject))
        .Finalizer(QN_ROUTINE(mouseCursorDestructor))
        .EntryPoints(kCursorEntryPoints);

// No size or finalizer is given: the shared cursors are kept in a static array in MouseCursor.cpp,
// not in the module object.
constexpr ClassSpec kCursorsClass = ClassSpec("_Cursors", CursorsClassDefinition)
                                        .Properties(kCursors)
                                        .EntryPoints(kCursorsEntryPoints);

// Defined after the specs they are built from; the specs themselves need only the declarations in
// MouseCursor.h.
ObjectDefinition* MouseCursorClassDefinition() { return DefinitionOf<kMouseCursorClass>(); }
ObjectDefinition* CursorsClassDefinition() { return DefinitionOf<kCursorsClass>(); }
