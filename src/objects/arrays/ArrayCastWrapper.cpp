// The typed view of an object array: every store through it must hold an
// object of the view's class (or nil); everything else is passed on to the
// viewed array, which the view keeps alive.
#include <new>

#include "objects/core/RuntimeObject.h"
#include "objects/arrays/ArrayInternal.h"
#include "objects/exceptions/ExceptionRaise.h"

namespace {

RuntimeArrayCastWrapper* View(RuntimeArray* a) { return (RuntimeArrayCastWrapper*)a; }
RuntimeArray* Inner(RuntimeArray* a) { return View(a)->innerArray; }

template <typename F>
F InnerSlot(RuntimeArray* a, int slot) {
  return (F)Inner(a)->descriptor->slot[slot];
}

bool Admits(RuntimeArray* a, void* value) {
  if (!value || RuntimeObjectIsa((RuntimeObject*)value, View(a)->elementClass)) return true;
  RuntimeRaiseIllegalCastException();
  return false;
}

void* ViewGet(RuntimeArray* a, int32_t i) {
  return InnerSlot<void* (*)(RuntimeArray*, int32_t)>(a, kArraySlotGet)(Inner(a), i);
}

void ViewSet(RuntimeArray* a, void* value, int32_t i) {
  if (Admits(a, value))
    InnerSlot<void (*)(RuntimeArray*, void*, int32_t)>(a, kArraySlotSet)(Inner(a), value, i);
}

void* ViewGetUnchecked(RuntimeArray* a, int32_t i) {
  return InnerSlot<void* (*)(RuntimeArray*, int32_t)>(a, kArraySlotGetUnchecked)(Inner(a), i);
}

void ViewSetUnchecked(RuntimeArray* a, void* value, int32_t i) {
  if (Admits(a, value))
    InnerSlot<void (*)(RuntimeArray*, void*, int32_t)>(a, kArraySlotSetUnchecked)(Inner(a),
                                                                                  value, i);
}

void ViewRedim(RuntimeArray* a, int32_t newUBound) {
  InnerSlot<void (*)(RuntimeArray*, int32_t)>(a, kArraySlotRedim)(Inner(a), newUBound);
}

void ViewInsert(RuntimeArray* a, int32_t index, void* value) {
  if (Admits(a, value))
    InnerSlot<void (*)(RuntimeArray*, int32_t, void*)>(a, kArraySlotInsert)(Inner(a), index,
                                                                            value);
}

void ViewRemove(RuntimeArray* a, int32_t index) {
  InnerSlot<void (*)(RuntimeArray*, int32_t)>(a, kArraySlotRemove)(Inner(a), index);
}

void ViewSort(RuntimeArray* a) {
  if (auto sort = InnerSlot<void (*)(RuntimeArray*)>(a, kArraySlotSort)) sort(Inner(a));
}

int32_t ViewIndexOf(RuntimeArray* a, void* value, int32_t start) {
  return InnerSlot<int32_t (*)(RuntimeArray*, void*, int32_t)>(a, kArraySlotIndexOf)(
      Inner(a), value, start);
}

void ViewShuffle(RuntimeArray* a) {
  InnerSlot<void (*)(RuntimeArray*)>(a, kArraySlotShuffle)(Inner(a));
}

int32_t ViewUBound(RuntimeArray* a, int32_t dimension) {
  return InnerSlot<int32_t (*)(RuntimeArray*, int32_t)>(a, kArraySlotUBound)(Inner(a),
                                                                             dimension);
}

void ViewDestroy(RuntimeArray* a) { RuntimeUnlockArray(Inner(a)); }

const ArrayTypeDescriptor kViewTable = {
    {AsSlot(&ViewGet), AsSlot(&ViewSet), AsSlot(&ViewGetUnchecked),
     AsSlot(&ViewSetUnchecked), AsSlot(&ViewRedim), AsSlot(&ViewInsert), AsSlot(&ViewRemove),
     AsSlot(&ViewSort), AsSlot(&ViewIndexOf), AsSlot(&ViewShuffle), AsSlot(&ViewUBound),
     nullptr, nullptr, AsSlot(&ViewDestroy), nullptr, nullptr}};

}  // namespace

const ArrayTypeDescriptor* ArrayViewDescriptor() { return &kViewTable; }

extern "C" RuntimeArray* RuntimeCreateArrayCastWrapper(RuntimeArray* array, RuntimeClass* c) {
  if (!array) return nullptr;
  RuntimeLockArray(array);
  if (!c || ArrayIsView(array)) return array;
  // The view passes one index and treats values as objects: it only makes
  // sense over a one-dimensional object array. Any other array is handed
  // back as it is rather than read through the wrong shape.
  if (array->descriptor != ArrayDescriptorFor(1, kArrayKindObject)) return array;
  RuntimeArrayCastWrapper* view =
      (RuntimeArrayCastWrapper*)::operator new(sizeof(RuntimeArrayCastWrapper));
  view->refCount = 1;
  view->descriptor = &kViewTable;
  view->data = array->data;
  view->innerArray = array;  // takes over the reference just added
  view->elementClass = c;
  return (RuntimeArray*)view;
}
