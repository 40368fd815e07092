// The 30 operation tables of plain arrays: for each element kind one for
// one dimension, one for two and one for any other number.
#include "objects/core/RuntimeObject.h"
#include "objects/arrays/ArrayElementOps.h"
#include "objects/arrays/ArrayInternal.h"
#include "objects/arrays/ArrayOrderOps.h"
#include "objects/arrays/ArrayResize.h"

namespace {

// The retain and release slots take an untyped element, so these four adapters cast it to the type
// its count routine expects.
void RetainString(void* s) { RuntimeLockString((stringStorage*)s); }
void ReleaseString(void* s) { RuntimeUnlockString((stringStorage*)s); }
void RetainObject(void* o) { RuntimeLockObject((RuntimeObject*)o); }
void ReleaseObject(void* o) { RuntimeUnlockObject((RuntimeObject*)o); }

// What differs between kinds besides the element type and width.
struct KindRoutines {
  // A null sort marks a kind without an order (objects). Null retain and release suit the numeric
  // kinds, because the element routines count only when E::kCounted is set.
  ArraySlotRoutine sort, indexOf, retain, release;
};

// The initializer is positional: its order must match the kArraySlot numbers, as in the cast
// view's table.
template <class E>
ArrayTypeDescriptor OneDimension(const KindRoutines& r) {
  // The stored width, not the width a value has when passed: 1 for UInt8Element, although its
  // values travel as int32_t.
  constexpr int kSize = sizeof(typename E::Stored);
  return {{AsSlot(&(ArrayGet1<E, true>)), AsSlot(&(ArraySet1<E, true>)),
           AsSlot(&(ArrayGet1<E, false>)), AsSlot(&(ArraySet1<E, false>)),
           AsSlot(&ArrayRedim1<kSize>), AsSlot(&ArrayInsert<E>), AsSlot(&ArrayRemove<kSize>),
           r.sort, r.indexOf, AsSlot(&ArrayShuffle<kSize>), AsSlot(&ArrayUBound), r.retain,
           r.release, AsSlot(&ArrayDestroyElements), nullptr, nullptr}};
}

// Insert, Remove, Sort and IndexOf are null for this shape, so a caller must not call those slots
// unchecked.
template <class E>
ArrayTypeDescriptor TwoDimensions(const KindRoutines& r) {
  constexpr int kSize = sizeof(typename E::Stored);
  return {{AsSlot(&(ArrayGet2<E, true>)), AsSlot(&(ArraySet2<E, true>)),
           AsSlot(&(ArrayGet2<E, false>)), AsSlot(&(ArraySet2<E, false>)),
           AsSlot(&ArrayRedimN<kSize>), nullptr, nullptr, nullptr, nullptr,
           AsSlot(&ArrayShuffle<kSize>), AsSlot(&ArrayUBound), r.retain, r.release,
           AsSlot(&ArrayDestroyElements), nullptr, nullptr}};
}

// Get and Set here take variable arguments and read as many indexes as the array has dimensions,
// so they cannot be called through the fixed signatures of the other two shapes.
template <class E>
ArrayTypeDescriptor AnyDimensions(const KindRoutines& r) {
  constexpr int kSize = sizeof(typename E::Stored);
  return {{AsSlot(&(ArrayGetN<E, true>)), AsSlot(&(ArraySetN<E, true>)),
           AsSlot(&(ArrayGetN<E, false>)), AsSlot(&(ArraySetN<E, false>)),
           AsSlot(&ArrayRedimN<kSize>), nullptr, nullptr, nullptr, nullptr,
           AsSlot(&ArrayShuffle<kSize>), AsSlot(&ArrayUBound), r.retain, r.release,
           AsSlot(&ArrayDestroyElements), nullptr, nullptr}};
}

// Sort is a parameter because it can depend on more than E: the bits FFFFFFFF sort last as
// uint32_t but first as int32_t, while the search for equal values is the same.
template <class E>
KindRoutines Numeric(ArraySlotRoutine sort) {
  return {sort, AsSlot(&ArrayIndexOf<E>), nullptr, nullptr};
}

// Three tables per kind, in kind order.
#define QN_KIND_TABLES(E, routines) \
  OneDimension<E>(routines), TwoDimensions<E>(routines), AnyDimensions<E>(routines)

// Built once, on the first call. The addresses then stay fixed, which matters because
// RuntimeCreateArrayCastWrapper recognizes an object array by comparing descriptor pointers.
const ArrayTypeDescriptor* Tables() {
  static const ArrayTypeDescriptor tables[kArrayKindCount * 3] = {
      QN_KIND_TABLES(Int32Element, Numeric<Int32Element>(AsSlot(&ArraySortNumeric<int32_t>))),
      QN_KIND_TABLES(SingleElement, Numeric<SingleElement>(AsSlot(&ArraySortNumeric<float>))),
      QN_KIND_TABLES(DoubleElement, Numeric<DoubleElement>(AsSlot(&ArraySortNumeric<double>))),
      QN_KIND_TABLES(PointerElement,
                     (KindRoutines{AsSlot(&ArraySortStrings), AsSlot(&ArrayIndexOfString),
                                   AsSlot(&RetainString), AsSlot(&ReleaseString)})),
      QN_KIND_TABLES(PointerElement,
                     (KindRoutines{nullptr, AsSlot(&ArrayIndexOf<PointerElement>),
                                   AsSlot(&RetainObject), AsSlot(&ReleaseObject)})),
      QN_KIND_TABLES(UInt8Element, Numeric<UInt8Element>(AsSlot(&ArraySortNumeric<uint8_t>))),
      QN_KIND_TABLES(Int8Element, Numeric<Int8Element>(AsSlot(&ArraySortNumeric<int8_t>))),
      QN_KIND_TABLES(UInt16Element, Numeric<UInt16Element>(AsSlot(&ArraySortNumeric<uint16_t>))),
      QN_KIND_TABLES(Int16Element, Numeric<Int16Element>(AsSlot(&ArraySortNumeric<int16_t>))),
      // Unsigned 32-bit elements share every routine of kind 0 but Sort.
      QN_KIND_TABLES(Int32Element, Numeric<Int32Element>(AsSlot(&ArraySortNumeric<uint32_t>))),
  };
  return tables;
}

bool KnownKind(int32_t kind, int32_t line) {
  // The cast turns a negative kind into a huge number (-1 becomes 4294967295), so one comparison
  // rejects both ends.
  if ((uint32_t)kind < kArrayKindCount) return true;
  ArrayReport(line, "0");
  return false;
}

}  // namespace

// Any dimension count other than 1 or 2, even 0 or a negative one, selects the third table. Kind 3
// (strings) with two dimensions gives 3 * 3 + 1 = 10. An unknown kind is reported and gives null.
const ArrayTypeDescriptor* ArrayDescriptorFor(int32_t dimensions, int32_t kind) {
  if (!KnownKind(kind, __LINE__)) return nullptr;
  int32_t shape = dimensions == 1 ? 0 : dimensions == 2 ? 1 : 2;
  return &Tables()[kind * 3 + shape];
}

// The sizes follow the kind order of Tables() and must equal each kind's sizeof(E::Stored). An
// unknown kind is reported and gives 0.
int32_t ArrayElementSize(int32_t kind) {
  static const int32_t kSizes[kArrayKindCount] = {4, 4, 8, 4, 4, 1, 1, 2, 2, 4};
  if (!KnownKind(kind, __LINE__)) return 0;
  return kSizes[kind];
}
