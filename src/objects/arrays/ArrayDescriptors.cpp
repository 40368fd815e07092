// The 30 operation tables of plain arrays: for each element kind one for
// one dimension, one for two and one for any other number.
#include "objects/RuntimeObject.h"
#include "objects/arrays/ArrayElementOps.h"
#include "objects/arrays/ArrayInternal.h"
#include "objects/arrays/ArrayOrderOps.h"

namespace {

#define QN_SLOT(f) reinterpret_cast<ArraySlotRoutine>(f)

void RetainString(void* s) { RuntimeLockString((stringStorage*)s); }
void ReleaseString(void* s) { RuntimeUnlockString((stringStorage*)s); }
void RetainObject(void* o) { RuntimeLockObject((RuntimeObject*)o); }
void ReleaseObject(void* o) { RuntimeUnlockObject((RuntimeObject*)o); }

// What differs between kinds besides the element type and width.
struct KindRoutines {
  ArraySlotRoutine sort, indexOf, retain, release;
};

template <class E>
ArrayTypeDescriptor OneDimension(const KindRoutines& r) {
  constexpr int kSize = sizeof(typename E::Stored);
  return {{QN_SLOT(&(ArrayGet1<E, true>)), QN_SLOT(&(ArraySet1<E, true>)),
           QN_SLOT(&(ArrayGet1<E, false>)), QN_SLOT(&(ArraySet1<E, false>)),
           QN_SLOT(&ArrayRedim1<kSize>), QN_SLOT(&ArrayInsert<E>), QN_SLOT(&ArrayRemove<kSize>),
           r.sort, r.indexOf, QN_SLOT(&ArrayShuffle<kSize>), QN_SLOT(&ArrayUBound), r.retain,
           r.release, QN_SLOT(&ArrayDestroyElements), nullptr, nullptr}};
}

template <class E>
ArrayTypeDescriptor TwoDimensions(const KindRoutines& r) {
  constexpr int kSize = sizeof(typename E::Stored);
  return {{QN_SLOT(&(ArrayGet2<E, true>)), QN_SLOT(&(ArraySet2<E, true>)),
           QN_SLOT(&(ArrayGet2<E, false>)), QN_SLOT(&(ArraySet2<E, false>)),
           QN_SLOT(&ArrayRedimN<kSize>), nullptr, nullptr, nullptr, nullptr,
           QN_SLOT(&ArrayShuffle<kSize>), QN_SLOT(&ArrayUBound), r.retain, r.release,
           QN_SLOT(&ArrayDestroyElements), nullptr, nullptr}};
}

template <class E>
ArrayTypeDescriptor AnyDimensions(const KindRoutines& r) {
  constexpr int kSize = sizeof(typename E::Stored);
  return {{QN_SLOT(&(ArrayGetN<E, true>)), QN_SLOT(&(ArraySetN<E, true>)),
           QN_SLOT(&(ArrayGetN<E, false>)), QN_SLOT(&(ArraySetN<E, false>)),
           QN_SLOT(&ArrayRedimN<kSize>), nullptr, nullptr, nullptr, nullptr,
           QN_SLOT(&ArrayShuffle<kSize>), QN_SLOT(&ArrayUBound), r.retain, r.release,
           QN_SLOT(&ArrayDestroyElements), nullptr, nullptr}};
}

template <class E>
KindRoutines Numeric(ArraySlotRoutine sort) {
  return {sort, QN_SLOT(&ArrayIndexOf<E>), nullptr, nullptr};
}

// Three tables per kind, in kind order.
#define QN_KIND_TABLES(E, routines) \
  OneDimension<E>(routines), TwoDimensions<E>(routines), AnyDimensions<E>(routines)

const ArrayTypeDescriptor* Tables() {
  static const ArrayTypeDescriptor tables[kArrayKindCount * 3] = {
      QN_KIND_TABLES(Int32Element, Numeric<Int32Element>(QN_SLOT(&ArraySortNumeric<int32_t>))),
      QN_KIND_TABLES(SingleElement, Numeric<SingleElement>(QN_SLOT(&ArraySortNumeric<float>))),
      QN_KIND_TABLES(DoubleElement, Numeric<DoubleElement>(QN_SLOT(&ArraySortNumeric<double>))),
      QN_KIND_TABLES(PointerElement,
                     (KindRoutines{QN_SLOT(&ArraySortStrings), QN_SLOT(&ArrayIndexOfString),
                                   QN_SLOT(&RetainString), QN_SLOT(&ReleaseString)})),
      QN_KIND_TABLES(PointerElement,
                     (KindRoutines{nullptr, QN_SLOT(&ArrayIndexOf<PointerElement>),
                                   QN_SLOT(&RetainObject), QN_SLOT(&ReleaseObject)})),
      QN_KIND_TABLES(UInt8Element, Numeric<UInt8Element>(QN_SLOT(&ArraySortNumeric<uint8_t>))),
      QN_KIND_TABLES(Int8Element, Numeric<Int8Element>(QN_SLOT(&ArraySortNumeric<int8_t>))),
      QN_KIND_TABLES(UInt16Element, Numeric<UInt16Element>(QN_SLOT(&ArraySortNumeric<uint16_t>))),
      QN_KIND_TABLES(Int16Element, Numeric<Int16Element>(QN_SLOT(&ArraySortNumeric<int16_t>))),
      // Unsigned 32-bit elements share every routine of kind 0 but Sort.
      QN_KIND_TABLES(Int32Element, Numeric<Int32Element>(QN_SLOT(&ArraySortNumeric<uint32_t>))),
  };
  return tables;
}

bool KnownKind(int32_t kind, int32_t line) {
  if ((uint32_t)kind < kArrayKindCount) return true;
  ArrayReport(line, "0");
  return false;
}

}  // namespace

const ArrayTypeDescriptor* ArrayDescriptorFor(int32_t dimensions, int32_t kind) {
  if (!KnownKind(kind, __LINE__)) return nullptr;
  int32_t shape = dimensions == 1 ? 0 : dimensions == 2 ? 1 : 2;
  return &Tables()[kind * 3 + shape];
}

int32_t ArrayElementSize(int32_t kind) {
  static const int32_t kSizes[kArrayKindCount] = {4, 4, 8, 4, 4, 1, 1, 2, 2, 4};
  if (!KnownKind(kind, __LINE__)) return 0;
  return kSizes[kind];
}
