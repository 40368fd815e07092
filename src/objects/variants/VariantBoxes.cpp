// Boxing, and the run-time classes of the boxes (their descriptions:
// VariantBoxClasses.cpp).
#include "objects/variants/VariantBoxes.h"

#include "objects/classes/DefinitionConverter.h"

namespace {

// Nothing checks that Box fits kind, so each caller must pair them correctly. The cast relies on
// the box starting with the object header.
template <typename Box>
Box* NewBox(VariantBoxKind kind) {
  return reinterpret_cast<Box*>(RuntimeNewObject(VariantBoxClass(kind)));
}

}  // namespace

// Each class is looked up on first request and kept. A kind outside the enum gives null.
RuntimeClass* VariantBoxClass(VariantBoxKind kind) {
  static RuntimeClass* classes[kBoxKindCount];
  typedef ObjectDefinition* (*Getter)();
  // Indexed by VariantBoxKind, so the order must follow that enum.
  static const Getter kGetters[kBoxKindCount] = {
      VariantIntegerClassDefinition, VariantUIntegerClassDefinition,
      VariantStringClassDefinition,  VariantDoubleClassDefinition,
      VariantBooleanClassDefinition, VariantColorClassDefinition};
  if (kind < 0 || kind >= kBoxKindCount) return nullptr;
  if (!classes[kind]) classes[kind] = DefinitionRuntimeClass(kGetters[kind]());
  return classes[kind];
}

extern "C" {

RuntimeObject* intToVariant(int32_t value) {
  VariantIntegerBox* box = NewBox<VariantIntegerBox>(kBoxInteger);
  // When no object could be made, the null is handed on to the caller as nil.
  if (box) box->value = value;
  return reinterpret_cast<RuntimeObject*>(box);
}

RuntimeObject* uintToVariant(uint32_t value) {
  VariantUIntegerBox* box = NewBox<VariantUIntegerBox>(kBoxUInteger);
  if (box) box->value = value;
  return reinterpret_cast<RuntimeObject*>(box);
}

RuntimeObject* stringToVariant(stringStorage* value) {
  VariantStringBox* box = NewBox<VariantStringBox>(kBoxString);
  // The box takes its own reference to the text, which StringObjectFinalizer gives back.
  if (box) box->value = RuntimeLockString(value);
  return reinterpret_cast<RuntimeObject*>(box);
}

RuntimeObject* doubleToVariant(double value) {
  VariantDoubleBox* box = NewBox<VariantDoubleBox>(kBoxDouble);
  if (box) box->value = value;
  return reinterpret_cast<RuntimeObject*>(box);
}

RuntimeObject* booleanToVariant(uint8_t value) {
  VariantBooleanBox* box = NewBox<VariantBooleanBox>(kBoxBoolean);
  // Any non-zero byte is stored as 1, so 255 and 1 make equal boxes.
  if (box) box->value = value ? 1 : 0;
  return reinterpret_cast<RuntimeObject*>(box);
}

RuntimeObject* colorToVariant(uint32_t value) {
  VariantColorBox* box = NewBox<VariantColorBox>(kBoxColor);
  if (box) box->value = value;
  return reinterpret_cast<RuntimeObject*>(box);
}

// A Date is already an object, so it needs no box. VarType recognizes it later through
// VariantIsDate.
RuntimeObject* DateToVariant(RuntimeObject* date) {
  RuntimeLockObject(date);
  return date;
}

RuntimeObject* objectToVariant(RuntimeObject* object) {
  RuntimeLockObject(object);
  return object;
}

void StringObjectFinalizer(RuntimeObject* self) {
  VariantStringBox* box = reinterpret_cast<VariantStringBox*>(self);
  if (!box) return;
  RuntimeUnlockString(box->value);
  // Cleared so the box keeps no pointer to text it has given up.
  box->value = nullptr;
}

}  // extern "C"
