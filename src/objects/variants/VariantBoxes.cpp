// The box classes and boxing. Each class is built on first request from
// seven member rows: six "Operator_Convert" rows (to Integer, UInteger,
// Boolean, Double, Color and String) and "Operator_Hash".
#include "objects/variants/VariantBoxes.h"

#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/DefinitionRows.h"
#include "objects/classes/TypeDescriptor.h"

namespace {

struct BoxRoutine {
  void* routine;
  const char* linkName;
};
#define QN_ROUTINE(fn) {(void*)fn, #fn}

// Result types of the seven rows, in row order.
const BuiltInType* const kRowTypes[7] = {&gIntegerType, &gUIntegerType, &gBooleanType,
                                         &gDoubleType,  &gColorType,    &gStringType,
                                         &gIntegerType};

ObjectDefinition* BuildBox(ObjectDefinition* d, const char* name, int32_t size,
                           const BoxRoutine (&routines)[7]) {
  d->className = string(name);
  d->objectSize = size;
  d->consoleSafe = 1;
  d->staticRows = 1;
  MemberRow rows[7] = {};
  for (int32_t i = 0; i < 7; ++i) {
    rows[i].name = i < 6 ? "Operator_Convert" : "Operator_Hash";
    rows[i].resultType = kRowTypes[i];
    rows[i].routine = routines[i].routine;
    rows[i].linkName = routines[i].linkName;
    rows[i].flags = kRowConsoleSafe;
  }
  ObjectDefinitionAddMethods(d, rows, 7);
  return d;
}

template <typename Box>
Box* NewBox(VariantBoxKind kind) {
  return reinterpret_cast<Box*>(RuntimeNewObject(VariantBoxClass(kind)));
}

}  // namespace

ObjectDefinition* VariantIntegerClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  const BoxRoutine routines[7] = {
      QN_ROUTINE(IntegerObjectToInteger), QN_ROUTINE(IntegerObjectToInteger),
      QN_ROUTINE(IntegerObjectToBoolean), QN_ROUTINE(IntegerObjectToDouble),
      QN_ROUTINE(IntegerObjectToColor),   QN_ROUTINE(IntegerObjectToString),
      QN_ROUTINE(IntegerObjectHash)};
  return BuildBox(&defn, "Variant(Integer)", sizeof(VariantIntegerBox), routines);
}

ObjectDefinition* VariantUIntegerClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  const BoxRoutine routines[7] = {
      QN_ROUTINE(UnsignedIntegerObjectToInteger), QN_ROUTINE(UnsignedIntegerObjectToInteger),
      QN_ROUTINE(UnsignedIntegerObjectToBoolean), QN_ROUTINE(UnsignedIntegerObjectToDouble),
      QN_ROUTINE(UnsignedIntegerObjectToColor),   QN_ROUTINE(UnsignedIntegerObjectToString),
      QN_ROUTINE(UnsignedIntegerObjectHash)};
  return BuildBox(&defn, "Variant(UInteger)", sizeof(VariantUIntegerBox), routines);
}

ObjectDefinition* VariantStringClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  const BoxRoutine routines[7] = {
      QN_ROUTINE(StringObjectToInteger), QN_ROUTINE(StringObjectToUInteger),
      QN_ROUTINE(StringObjectToBoolean), QN_ROUTINE(StringObjectToDouble),
      QN_ROUTINE(StringObjectToColor),   QN_ROUTINE(StringObjectToString),
      QN_ROUTINE(StringObjectHash)};
  BuildBox(&defn, "Variant(String)", sizeof(VariantStringBox), routines);
  defn.finalizer.toc = (void*)StringObjectFinalizer;
  defn.finalizer.linkName = "StringObjectFinalizer";
  return &defn;
}

ObjectDefinition* VariantDoubleClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  const BoxRoutine routines[7] = {
      QN_ROUTINE(DoubleObjectToInteger), QN_ROUTINE(DoubleObjectToUInteger),
      QN_ROUTINE(DoubleObjectToBoolean), QN_ROUTINE(DoubleObjectToDouble),
      QN_ROUTINE(DoubleObjectToColor),   QN_ROUTINE(DoubleObjectToString),
      QN_ROUTINE(DoubleObjectHash)};
  return BuildBox(&defn, "Variant(Double)", sizeof(VariantDoubleBox), routines);
}

ObjectDefinition* VariantBooleanClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  const BoxRoutine routines[7] = {
      QN_ROUTINE(BooleanObjectToInteger), QN_ROUTINE(BooleanObjectToInteger),
      QN_ROUTINE(BooleanObjectToBoolean), QN_ROUTINE(BooleanObjectToDouble),
      QN_ROUTINE(BooleanObjectToColor),   QN_ROUTINE(BooleanObjectToString),
      QN_ROUTINE(BooleanObjectHash)};
  return BuildBox(&defn, "Variant(Boolean)", sizeof(VariantBooleanBox), routines);
}

ObjectDefinition* VariantColorClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  const BoxRoutine routines[7] = {
      QN_ROUTINE(ColorObjectToInteger), QN_ROUTINE(ColorObjectToInteger),
      QN_ROUTINE(ColorObjectToBoolean), QN_ROUTINE(ColorObjectToDouble),
      QN_ROUTINE(ColorObjectToColor),   QN_ROUTINE(ColorObjectToString),
      QN_ROUTINE(ColorObjectHash)};
  return BuildBox(&defn, "Variant(Color)", sizeof(VariantColorBox), routines);
}

RuntimeClass* VariantBoxClass(VariantBoxKind kind) {
  static RuntimeClass* classes[kBoxKindCount];
  typedef ObjectDefinition* (*Getter)();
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
  if (box) box->value = value ? 1 : 0;
  return reinterpret_cast<RuntimeObject*>(box);
}

RuntimeObject* colorToVariant(uint32_t value) {
  VariantColorBox* box = NewBox<VariantColorBox>(kBoxColor);
  if (box) box->value = value;
  return reinterpret_cast<RuntimeObject*>(box);
}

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
  box->value = nullptr;
}

}  // extern "C"
