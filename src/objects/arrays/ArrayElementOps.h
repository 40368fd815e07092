// The element routines behind slots 0 to 3 of the plain tables: one
// algorithm per slot and shape, instantiated per element type. Values cross
// the slots in their own width (8- and 16-bit elements as 32-bit integers);
// strings and objects share the pointer instantiation and differ only in
// their table's Retain and Release.
#pragma once
#include <stdarg.h>
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "objects/arrays/ArrayInternal.h"
#include "objects/exceptions/ExceptionRaise.h"

template <typename S, typename V, bool Counted = false>
struct ArrayElement {
  typedef S Stored;
  typedef V Value;
  static constexpr bool kCounted = Counted;
};

typedef ArrayElement<int32_t, int32_t> Int32Element;
typedef ArrayElement<float, float> SingleElement;
typedef ArrayElement<double, double> DoubleElement;
typedef ArrayElement<uint8_t, int32_t> UInt8Element;
typedef ArrayElement<int8_t, int32_t> Int8Element;
typedef ArrayElement<uint16_t, int32_t> UInt16Element;
typedef ArrayElement<int16_t, int32_t> Int16Element;
typedef ArrayElement<void*, void*, true> PointerElement;

// ---- Reading and storing at a flat index --------------------------------

template <class E>
typename E::Value ArrayReadAt(RuntimeArray* a, uint32_t flat) {
  typename E::Stored v = ((typename E::Stored*)a->data)[flat];
  if constexpr (E::kCounted) ArrayRetain(a, v);
  return (typename E::Value)v;
}

// The new value is retained before it is stored, and the old one released
// only once the array no longer holds it: storing an element over itself
// is safe, and a destructor run by the release sees a consistent array.
template <class E>
void ArrayStoreElement(RuntimeArray* a, uint32_t flat, typename E::Value value) {
  if (!a) {
    ArrayReport(__LINE__, "array");
    return;
  }
  typename E::Stored* slot = (typename E::Stored*)a->data + flat;
  if constexpr (E::kCounted) {
    ArrayRetain(a, value);
    void* old = *slot;
    *slot = value;
    ArrayRelease(a, old);
  } else {
    *slot = (typename E::Stored)value;
  }
}

inline bool ArrayIndexOutside(int32_t i, int32_t u) { return i < 0 || i > u; }

// A value as it lies among variable arguments, in its own width (a float
// is passed in 4 bytes by compiled code, not promoted).
template <typename V>
V ArrayVaValue(va_list& ap) {
  if constexpr (std::is_floating_point_v<V> && sizeof(V) == 4) {
    uint32_t bits = va_arg(ap, uint32_t);
    V v;
    memcpy(&v, &bits, sizeof v);
    return v;
  } else {
    return va_arg(ap, V);
  }
}

// The flat index of the n indexes in ap; false (after raising
// OutOfBoundsException) at the first index outside its dimension.
template <bool Checked>
bool ArrayFlatIndexOf(RuntimeArray* a, va_list& ap, uint32_t* flat) {
  uint32_t index = 0, stride = 1;
  for (int32_t k = 0; k < a->dimensions; ++k) {
    int32_t i = va_arg(ap, int32_t);
    if (Checked && ArrayIndexOutside(i, a->ubound[k])) {
      RuntimeRaiseOutOfBoundsException();
      return false;
    }
    index += (uint32_t)i * stride;
    stride *= (uint32_t)a->ubound[k] + 1;
  }
  *flat = index;
  return true;
}

// ---- Slots 0 to 3, one dimension ----------------------------------------

template <class E, bool Checked>
typename E::Value ArrayGet1(RuntimeArray* a, int32_t i) {
  if (Checked && ArrayIndexOutside(i, a->ubound[0])) {
    RuntimeRaiseOutOfBoundsException();
    return typename E::Value();
  }
  return ArrayReadAt<E>(a, (uint32_t)i);
}

template <class E, bool Checked>
void ArraySet1(RuntimeArray* a, typename E::Value value, int32_t i) {
  if (Checked && ArrayIndexOutside(i, a->ubound[0])) {
    RuntimeRaiseOutOfBoundsException();
    return;
  }
  ArrayStoreElement<E>(a, (uint32_t)i, value);
}

// ---- Two dimensions ------------------------------------------------------

inline uint32_t ArrayFlat2(const RuntimeArray* a, int32_t i, int32_t j) {
  return (uint32_t)i + ((uint32_t)a->ubound[0] + 1) * (uint32_t)j;
}

template <class E, bool Checked>
typename E::Value ArrayGet2(RuntimeArray* a, int32_t i, int32_t j) {
  if (Checked && (ArrayIndexOutside(i, a->ubound[0]) || ArrayIndexOutside(j, a->ubound[1]))) {
    RuntimeRaiseOutOfBoundsException();
    return typename E::Value();
  }
  return ArrayReadAt<E>(a, ArrayFlat2(a, i, j));
}

template <class E, bool Checked>
void ArraySet2(RuntimeArray* a, typename E::Value value, int32_t i, int32_t j) {
  if (Checked && (ArrayIndexOutside(i, a->ubound[0]) || ArrayIndexOutside(j, a->ubound[1]))) {
    RuntimeRaiseOutOfBoundsException();
    return;
  }
  ArrayStoreElement<E>(a, ArrayFlat2(a, i, j), value);
}

// ---- Any other number of dimensions: exactly `dimensions` indexes -------

template <class E, bool Checked>
typename E::Value ArrayGetN(RuntimeArray* a, ...) {
  va_list ap;
  va_start(ap, a);
  uint32_t flat = 0;
  bool inside = ArrayFlatIndexOf<Checked>(a, ap, &flat);
  va_end(ap);
  if (!inside) return typename E::Value();
  return ArrayReadAt<E>(a, flat);
}

template <class E, bool Checked>
void ArraySetN(RuntimeArray* a, ...) {
  va_list ap;
  va_start(ap, a);
  typename E::Value value = ArrayVaValue<typename E::Value>(ap);
  uint32_t flat = 0;
  bool inside = ArrayFlatIndexOf<Checked>(a, ap, &flat);
  va_end(ap);
  if (inside) ArrayStoreElement<E>(a, flat, value);
}
