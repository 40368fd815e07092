// What is where in this layer. Its sub-folders are listed lowest first: a
// file includes headers of its own sub-folder and of those before it, never
// of one after it, and calls keep the same order (tests/layers/
// subfolders.txt, checked by the layer tests).
//
//   core/        objects and their lifetime, run-time classes,
//                the object, class and array records, array
//                reference counts, the
//                failure dialog, the hooks and services that
//                higher layers fill
//   classes/     class definitions, their binary rows,
//                ClassSpec.h (how a class is described),
//                Events.h (typed events),
//                ProvidedMember.h (members that a
//                higher layer provides), member
//                declarations, type descriptors, the
//                intrinsic class registry, event handlers,
//                the generic property accessors
//   functions/   the global functions' table and registry
//   exceptions/  the exception classes, raising, the frame
//                walk and the handler blocks
//   arrays/      the arrays
//   variants/    the variant boxes, conversions and
//                operators
//   introspection/ the Runtime module, ObjectCursor, the
//                heap report
//
// Shared layouts: the owner headers of what compiled code, plug-ins or
// files share with the runtime (C, every offset asserted, compiled as C by
// tests/headers/OwnerHeaders.c):
//   core/ObjectRecords.h         the object header and the run-time
//                                class record
//   core/RuntimeArray.h          the arrays
//   exceptions/HandlerBlock.h    the handler blocks in compiled code, with
//                                assembler text for tests
//   variants/VariantRecords.h    the variant boxes and kind codes
//
// Hooks offered to the layers above (QN_HOOK), and who fills each:
//   SetEntryPointHooks, SetImageCodeRangeHook (core/EntryPointHooks.h):
//     the entry-point table and the image's code range (the exception
//     walk); the runtime (InstallObjectModelHooks)
//   SetTextServices (core/TextServices.h): number text, Format, Val, the
//     string comparison and IsNumeric, where variants take their texts;
//     the built-ins (RegisterBuiltinsLayer)
//   SetArrayRandomSource (arrays/ArrayRandomSource.h): Rnd, the random
//     source of array Shuffle; the built-ins
//   SetVariantDateServices (variants/VariantDateServices.h): the Date
//     class for variants, filled by the layer that brings it (the
//     built-ins); until then nothing is a Date
//   SetUnhandledExceptionHandler (exceptions/ExceptionRaise.h): the
//     exceptions nobody handles; the runtime's start-up
//
// The entry points of the object model that belong to no class description
// (a class's own are listed with its description): the top of the tree
// builds the entry-point table from this list (src/EntryPointTable.cpp).
#pragma once
#include "support/records/Routine.h"

extern const RoutineList kObjectsEntryPoints;
