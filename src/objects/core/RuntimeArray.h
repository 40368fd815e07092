/* The dialect's arrays as compiled code, plug-ins and the runtime share
 * them. C-compatible: sample applications include it too.
 *
 * RuntimeArray (24 bytes, then one 32-bit upper bound per dimension):
 *   +0  refCount      1 when made
 *   +4  descriptor    the operation table, chosen once from kind and shape
 *   +8  data          element buffer (dimension 1 innermost), or null
 *   +12 dimensions    never changes
 *   +16 bufferLength  bytes in the buffer; may exceed the bytes in use
 *                     after Insert
 *   +20 growthStep    elements the next growth by Insert adds
 *   +24 ubound[]      upper bound of each dimension, dimension 1 first;
 *                     the lower bound is 0, -1 marks an empty dimension
 * Element (i1, ..., in) is at flat index i1 + (u1 + 1)(i2 + (u2 + 1)(...)).
 *
 * RuntimeArrayCastWrapper (20 bytes), the typed view of an object array,
 * behind the same kind of pointer: its descriptor is always the view table.
 *   +0 refCount, +4 descriptor, +8 data (the inner array's, as it was when
 *   the view was made), +12 innerArray (one reference), +16 elementClass
 *
 * ArrayTypeDescriptor: 16 function slots. Compiled code calls them with
 * these arguments (value in the element's own width: 8- and 16-bit kinds
 * as 32-bit integers, kind 1 as float, kind 2 as double, kinds 3 and 4 as
 * pointers; n = dimensions):
 *   0  Get          (a, i) / (a, i, j) / (a, i1..in) -> element
 *   1  Set          (a, value, i) / (a, value, i, j) / (a, value, i1..in)
 *   2  GetUnchecked as Get, without index checks
 *   3  SetUnchecked as Set, without index checks
 *   4  Redim        (a, u) / (a, u1, u2) / (a, u1..un)
 *   5  Insert       (a, index, value)          1-D only
 *   6  Remove       (a, index)                 1-D only
 *   7  Sort         (a)                        1-D only, not for objects
 *   8  IndexOf      (a, value, start) -> index or -1   1-D only
 *   9  Shuffle      (a)
 *   10 UBound       (a, dimension) -> bound; dimension -1 gives n
 *   11 Retain       (element)                  strings and objects only
 *   12 Release      (element)                  strings and objects only
 *   13 Destroy      (a)
 *   14, 15          empty
 * An empty slot is null: the operation does not exist for that table. */
#ifndef QN_OBJECTS_ARRAYS_RUNTIMEARRAY_H
#define QN_OBJECTS_ARRAYS_RUNTIMEARRAY_H

#include <stdint.h>

#include "objects/core/ObjectRecords.h"
#include "support/records/RecordLayout.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Element kinds: the kind argument of CreateArray. */
enum {
  kArrayKindInt32 = 0,
  kArrayKindSingle = 1,
  kArrayKindDouble = 2,
  kArrayKindString = 3,
  kArrayKindObject = 4,
  kArrayKindUInt8 = 5,
  kArrayKindInt8 = 6,
  kArrayKindUInt16 = 7,
  kArrayKindInt16 = 8,
  kArrayKindUInt32 = 9,
  kArrayKindCount = 10
};

/* Slot numbers of ArrayTypeDescriptor. */
enum {
  kArraySlotGet = 0,
  kArraySlotSet = 1,
  kArraySlotGetUnchecked = 2,
  kArraySlotSetUnchecked = 3,
  kArraySlotRedim = 4,
  kArraySlotInsert = 5,
  kArraySlotRemove = 6,
  kArraySlotSort = 7,
  kArraySlotIndexOf = 8,
  kArraySlotShuffle = 9,
  kArraySlotUBound = 10,
  kArraySlotRetain = 11,
  kArraySlotRelease = 12,
  kArraySlotDestroy = 13,
  kArraySlotCount = 16
};

/* Growth step of a new array, and the step at which doubling stops. */
enum { kArrayInitialGrowthStep = 16, kArrayMaxGrowthStep = 0x20000 };

/* Slots have different signatures; callers cast to the one they need. */
typedef void (*ArraySlotRoutine)(void);

typedef struct ArrayTypeDescriptor {
  ArraySlotRoutine slot[kArraySlotCount];
} ArrayTypeDescriptor;

typedef struct RuntimeArray {
  int32_t refCount;
  const ArrayTypeDescriptor* descriptor;
  void* data;
  int32_t dimensions;
  int32_t bufferLength;
  int32_t growthStep;
  int32_t ubound[];  /* dimensions values */
} RuntimeArray;

typedef struct RuntimeArrayCastWrapper {
  int32_t refCount;
  const ArrayTypeDescriptor* descriptor;
  void* data;
  RuntimeArray* innerArray;
  RuntimeClass* elementClass;
} RuntimeArrayCastWrapper;

QN_STATIC_ASSERT(sizeof(void*) == 4, "array records are laid out for i386");
QN_ASSERT_OFFSET(ArrayTypeDescriptor, slot, 0);
QN_ASSERT_SIZE(ArrayTypeDescriptor, 64);
QN_ASSERT_OFFSET(RuntimeArray, refCount, 0);
QN_ASSERT_OFFSET(RuntimeArray, descriptor, 4);
QN_ASSERT_OFFSET(RuntimeArray, data, 8);
QN_ASSERT_OFFSET(RuntimeArray, dimensions, 12);
QN_ASSERT_OFFSET(RuntimeArray, bufferLength, 16);
QN_ASSERT_OFFSET(RuntimeArray, growthStep, 20);
QN_ASSERT_OFFSET(RuntimeArray, ubound, 24);
QN_ASSERT_SIZE(RuntimeArray, 24); /* the upper bounds follow the fixed part */
QN_ASSERT_OFFSET(RuntimeArrayCastWrapper, refCount, 0);
QN_ASSERT_OFFSET(RuntimeArrayCastWrapper, descriptor, 4);
QN_ASSERT_OFFSET(RuntimeArrayCastWrapper, data, 8);
QN_ASSERT_OFFSET(RuntimeArrayCastWrapper, innerArray, 12);
QN_ASSERT_OFFSET(RuntimeArrayCastWrapper, elementClass, 16);
QN_ASSERT_SIZE(RuntimeArrayCastWrapper, 20);

/* Entry points by name, defined with the arrays (objects/arrays/) but for
 * locking and unlocking (objects/core/ArrayReferences.cpp); the record sits
 * here, in the object model's core, because class descriptions and property
 * accessors below the arrays name it and hold arrays. A new array carries one
 * reference for the caller; one upper bound follows kind per dimension. */
RuntimeArray* CreateArray(int32_t dimensions, int32_t kind, ...);
void RuntimeLockArray(RuntimeArray* array);
void RuntimeUnlockArray(RuntimeArray* array);
/* An assignment: locks newArray, then unlocks oldArray (nothing when the
 * two are the same). */
void RuntimeLockUnlockArrays(RuntimeArray* newArray, RuntimeArray* oldArray);
int32_t RuntimeUBound(RuntimeArray* array);
int32_t RuntimeUBound2Param(RuntimeArray* array, int32_t dimension);
/* The typed view of a 1-D object array, with one new reference; the array
 * itself (locked) for a nil class, an array that is already a view, or an
 * array of another kind or shape. */
RuntimeArray* RuntimeCreateArrayCastWrapper(RuntimeArray* array, RuntimeClass* c);

#ifdef __cplusplus
}
#endif

#endif
