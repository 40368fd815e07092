#include "objects/exceptions/ExceptionClasses.h"

#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/classes/PropertyAccessors.h"
#include "objects/exceptions/RuntimeException.h"
#include "support/CString.h"
#include "support/FailureReport.h"

namespace {

const char kFoundationSource[] = "../Common/Object Model/RuntimeExceptionFoundation";

RuntimeClass* gNilObjectExceptionClass;
RuntimeClass* gIllegalCastExceptionClass;
RuntimeClass* gOutOfBoundsExceptionClass;
RuntimeClass* gFunctionNotFoundExceptionClass;

const PropertyRow kExceptionProperties[] = {
    {0x4, "ErrorNumber", &gIntegerType, (void*)intGetter, "intGetter", (void*)intSetter,
     "intSetter", (int32_t)offsetof(RuntimeExceptionObject, errorNumber), 0},
    {0x4, "Message", &gStringType, (void*)stringGetter, "stringGetter", (void*)stringSetter,
     "stringSetter", (int32_t)offsetof(RuntimeExceptionObject, message), 0},
};

// The parts every exception definition shares. EndException alone leaves
// the first further flag byte clear.
void FillCommon(ObjectDefinition* d, const char* name, bool flag1) {
  d->className = string(name);
  d->objectSize = (int32_t)sizeof(RuntimeExceptionObject);
  d->consoleSafe = 1;
  d->staticRows = 1;
  d->flag1 = flag1 ? 1 : 0;
}

// Stores the run-time class that a raise of the runtime instantiates.
void StoreClass(ObjectDefinition* d, RuntimeClass** slot, int32_t line, bool report) {
  *slot = DefinitionRuntimeClass(d);
  if (!*slot && report)
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kFoundationSource, line, "exc",
                         nullptr);
}

ObjectDefinition* BuildSubclass(ObjectDefinition* d, const char* name, bool flag1 = true) {
  if (!d->className.IsEmpty()) return d;
  FillCommon(d, name, flag1);
  d->super = RuntimeExceptionClassDefinition();
  return d;
}

}  // namespace

ObjectDefinition* RuntimeExceptionClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  FillCommon(&defn, "RuntimeException", true);
  defn.super = ObjectClassDefinition();
  defn.finalizer.toc = (void*)RuntimeExceptionFinalizer;
  defn.finalizer.linkName = "RuntimeExceptionFinalizer";
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(kExceptionProperties, 2));
  return &defn;
}

#define QN_EXCEPTION_SUBCLASS(Name)                 \
  ObjectDefinition* Name##ClassDefinition() {       \
    static ObjectDefinition defn;                   \
    return BuildSubclass(&defn, #Name);             \
  }

QN_EXCEPTION_SUBCLASS(ServiceNotAvailableException)
QN_EXCEPTION_SUBCLASS(NoOpenTransportException)
QN_EXCEPTION_SUBCLASS(RegistryAccessErrorException)
QN_EXCEPTION_SUBCLASS(InvalidParentException)
QN_EXCEPTION_SUBCLASS(StackOverflowException)
QN_EXCEPTION_SUBCLASS(TypeMismatchException)
QN_EXCEPTION_SUBCLASS(OutOfMemoryException)
QN_EXCEPTION_SUBCLASS(KeyNotFoundException)
QN_EXCEPTION_SUBCLASS(ThreadAlreadyRunningException)
QN_EXCEPTION_SUBCLASS(UnsupportedFormatException)
QN_EXCEPTION_SUBCLASS(KeyChainException)
QN_EXCEPTION_SUBCLASS(OLEException)
QN_EXCEPTION_SUBCLASS(IllegalLockingException)
#undef QN_EXCEPTION_SUBCLASS

ObjectDefinition* EndExceptionClassDefinition() {
  static ObjectDefinition defn;
  return BuildSubclass(&defn, "EndException", false);
}

// The four classes that the runtime raises itself keep their run-time class.
ObjectDefinition* NilObjectExceptionClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  BuildSubclass(&defn, "NilObjectException");
  StoreClass(&defn, &gNilObjectExceptionClass, 106, true);
  return &defn;
}

ObjectDefinition* IllegalCastExceptionClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  BuildSubclass(&defn, "IllegalCastException");
  StoreClass(&defn, &gIllegalCastExceptionClass, 127, true);
  return &defn;
}

ObjectDefinition* OutOfBoundsExceptionClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  BuildSubclass(&defn, "OutOfBoundsException");
  StoreClass(&defn, &gOutOfBoundsExceptionClass, 142, true);
  return &defn;
}

ObjectDefinition* FunctionNotFoundExceptionClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  BuildSubclass(&defn, "FunctionNotFoundException");
  StoreClass(&defn, &gFunctionNotFoundExceptionClass, 0, false);
  return &defn;
}

namespace {

typedef ObjectDefinition* (*DefinitionGetter)();

// Registration order.
const DefinitionGetter kExceptionGetters[] = {
    RuntimeExceptionClassDefinition,
    NilObjectExceptionClassDefinition,
    NoOpenTransportExceptionClassDefinition,
    RegistryAccessErrorExceptionClassDefinition,
    ServiceNotAvailableExceptionClassDefinition,
    IllegalCastExceptionClassDefinition,
    InvalidParentExceptionClassDefinition,
    StackOverflowExceptionClassDefinition,
    TypeMismatchExceptionClassDefinition,
    OutOfBoundsExceptionClassDefinition,
    OutOfMemoryExceptionClassDefinition,
    KeyNotFoundExceptionClassDefinition,
    EndExceptionClassDefinition,
    UnsupportedFormatExceptionClassDefinition,
    KeyChainExceptionClassDefinition,
    OLEExceptionClassDefinition,
    FunctionNotFoundExceptionClassDefinition,
    IllegalLockingExceptionClassDefinition,
    ThreadAlreadyRunningExceptionClassDefinition,
};

}  // namespace

void RegisterExceptionClasses() {
  for (DefinitionGetter getter : kExceptionGetters) RegisterIntrinsicClass(getter());
}

ObjectDefinition* FindExceptionClassDefinition(const char* className) {
  if (!className) return nullptr;
  for (DefinitionGetter getter : kExceptionGetters) {
    ObjectDefinition* d = getter();
    if (ustrcmpi(d->className.CString(), className) == 0) return d;
  }
  return nullptr;
}

RuntimeClass* NilObjectExceptionClass() {
  NilObjectExceptionClassDefinition();
  return gNilObjectExceptionClass;
}

RuntimeClass* IllegalCastExceptionClass() {
  IllegalCastExceptionClassDefinition();
  return gIllegalCastExceptionClass;
}

RuntimeClass* OutOfBoundsExceptionClass() {
  OutOfBoundsExceptionClassDefinition();
  return gOutOfBoundsExceptionClass;
}

RuntimeClass* FunctionNotFoundExceptionClass() {
  FunctionNotFoundExceptionClassDefinition();
  return gFunctionNotFoundExceptionClass;
}
