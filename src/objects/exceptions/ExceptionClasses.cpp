// The class descriptions of RuntimeException and its subclasses, and the
// group that registers them in order.
#include "objects/exceptions/ExceptionClasses.h"

#include "objects/classes/ClassSpec.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/exceptions/RuntimeException.h"
#include "support/memory/CString.h"
#include "support/report/FailureReport.h"

namespace {

const char kFoundationSource[] = "../Common/Object Model/RuntimeExceptionFoundation";

// Null until the matching Store function runs while the definition is built; the getters at the
// end of the file ask for that definition before they read the slot.
RuntimeClass* gNilObjectExceptionClass;
RuntimeClass* gIllegalCastExceptionClass;
RuntimeClass* gOutOfBoundsExceptionClass;
RuntimeClass* gFunctionNotFoundExceptionClass;

// Stores the run-time class that a raise of the runtime instantiates.
void StoreClass(ObjectDefinition* d, RuntimeClass** slot, int32_t line, bool report) {
  *slot = DefinitionRuntimeClass(d);
  // The slot is written even when there is no class, and then holds null; report only decides
  // whether that is also announced as a failed assertion.
  if (!*slot && report)
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kFoundationSource, line, "exc",
                         nullptr);
}

// AtBuild takes a routine whose only argument is the definition, so each slot needs a small
// wrapper that adds the slot and the line number to report.
void StoreNilObjectClass(ObjectDefinition* d) { StoreClass(d, &gNilObjectExceptionClass, 106, true); }
void StoreIllegalCastClass(ObjectDefinition* d) {
  StoreClass(d, &gIllegalCastExceptionClass, 127, true);
}
void StoreOutOfBoundsClass(ObjectDefinition* d) {
  StoreClass(d, &gOutOfBoundsExceptionClass, 142, true);
}
// A missing class stays silent here: report is false, so the 0 given as line is not used.
void StoreFunctionNotFoundClass(ObjectDefinition* d) {
  StoreClass(d, &gFunctionNotFoundExceptionClass, 0, false);
}

// The offsets come from the record itself, so the properties refer to the same memory that
// SetMessage and RuntimeRaiseExceptionWithMessage write. Only the base class lists them; the
// subclasses name it as their super.
constexpr PropertySpec kProperties[] = {
    FieldProperty("ErrorNumber", gIntegerType, offsetof(RuntimeExceptionObject, errorNumber)),
    FieldProperty("Message", gStringType, offsetof(RuntimeExceptionObject, message)),
};

// Every exception class but EndException sets the first further flag.
constexpr ClassSpec Exception(const char* name, DefinitionGetter definition,
                              bool firstFlag = true) {
  // Each exception class gets the full record size, even without fields of its own:
  // ExceptionFields in ExceptionRaise.cpp treats a smaller object as having no message or error
  // number, and SetMessage would then drop the text silently.
  ClassSpec c = ClassSpec(name, definition, sizeof(RuntimeExceptionObject))
                    .Super(RuntimeExceptionClassDefinition)
                    .ConsoleSafe();
  return firstFlag ? c.FirstFlag() : c;
}

}  // namespace

// Exception has already named RuntimeException as the super, which here would make the class its
// own parent; the second Super call puts Object in its place. The spec stores the getter's address
// without calling it, so it can be a constant although the getter refers back to this spec.
constexpr ClassSpec kRuntimeExceptionClass =
    Exception("RuntimeException", RuntimeExceptionClassDefinition)
        .Super(ObjectClassDefinition)
        .Finalizer(QN_ROUTINE(RuntimeExceptionFinalizer))
        .Properties(kProperties);
constexpr ClassSpec kNilObjectExceptionClass =
    Exception("NilObjectException", NilObjectExceptionClassDefinition)
        .AtBuild(StoreNilObjectClass);
// With no AtBuild routine, no slot is kept for this class; runtime code can still raise it by
// handing its definition to RuntimeRaiseNewException or RuntimeRaiseExceptionWithMessage.
constexpr ClassSpec kServiceNotAvailableExceptionClass =
    Exception("ServiceNotAvailableException", ServiceNotAvailableExceptionClassDefinition);
constexpr ClassSpec kNoOpenTransportExceptionClass =
    Exception("NoOpenTransportException", NoOpenTransportExceptionClassDefinition);
constexpr ClassSpec kRegistryAccessErrorExceptionClass =
    Exception("RegistryAccessErrorException", RegistryAccessErrorExceptionClassDefinition);
constexpr ClassSpec kIllegalCastExceptionClass =
    Exception("IllegalCastException", IllegalCastExceptionClassDefinition)
        .AtBuild(StoreIllegalCastClass);
constexpr ClassSpec kInvalidParentExceptionClass =
    Exception("InvalidParentException", InvalidParentExceptionClassDefinition);
constexpr ClassSpec kStackOverflowExceptionClass =
    Exception("StackOverflowException", StackOverflowExceptionClassDefinition);
constexpr ClassSpec kTypeMismatchExceptionClass =
    Exception("TypeMismatchException", TypeMismatchExceptionClassDefinition);
constexpr ClassSpec kOutOfBoundsExceptionClass =
    Exception("OutOfBoundsException", OutOfBoundsExceptionClassDefinition)
        .AtBuild(StoreOutOfBoundsClass);
constexpr ClassSpec kOutOfMemoryExceptionClass =
    Exception("OutOfMemoryException", OutOfMemoryExceptionClassDefinition);
constexpr ClassSpec kKeyNotFoundExceptionClass =
    Exception("KeyNotFoundException", KeyNotFoundExceptionClassDefinition);
constexpr ClassSpec kEndExceptionClass =
    Exception("EndException", EndExceptionClassDefinition, false);
constexpr ClassSpec kUnsupportedFormatExceptionClass =
    Exception("UnsupportedFormatException", UnsupportedFormatExceptionClassDefinition);
constexpr ClassSpec kKeyChainExceptionClass =
    Exception("KeyChainException", KeyChainExceptionClassDefinition);
constexpr ClassSpec kOLEExceptionClass = Exception("OLEException", OLEExceptionClassDefinition);
constexpr ClassSpec kFunctionNotFoundExceptionClass =
    Exception("FunctionNotFoundException", FunctionNotFoundExceptionClassDefinition)
        .AtBuild(StoreFunctionNotFoundClass);
constexpr ClassSpec kIllegalLockingExceptionClass =
    Exception("IllegalLockingException", IllegalLockingExceptionClassDefinition);
constexpr ClassSpec kThreadAlreadyRunningExceptionClass =
    Exception("ThreadAlreadyRunningException", ThreadAlreadyRunningExceptionClassDefinition);

// The getters stand after the specs because each takes its spec as a template argument, which must
// be defined by then. The specs need only the getters' declarations from the header.
ObjectDefinition* RuntimeExceptionClassDefinition() {
  return DefinitionOf<kRuntimeExceptionClass>();
}
ObjectDefinition* NilObjectExceptionClassDefinition() {
  return DefinitionOf<kNilObjectExceptionClass>();
}
ObjectDefinition* ServiceNotAvailableExceptionClassDefinition() {
  return DefinitionOf<kServiceNotAvailableExceptionClass>();
}
ObjectDefinition* NoOpenTransportExceptionClassDefinition() {
  return DefinitionOf<kNoOpenTransportExceptionClass>();
}
ObjectDefinition* RegistryAccessErrorExceptionClassDefinition() {
  return DefinitionOf<kRegistryAccessErrorExceptionClass>();
}
ObjectDefinition* IllegalCastExceptionClassDefinition() {
  return DefinitionOf<kIllegalCastExceptionClass>();
}
ObjectDefinition* InvalidParentExceptionClassDefinition() {
  return DefinitionOf<kInvalidParentExceptionClass>();
}
ObjectDefinition* StackOverflowExceptionClassDefinition() {
  return DefinitionOf<kStackOverflowExceptionClass>();
}
ObjectDefinition* TypeMismatchExceptionClassDefinition() {
  return DefinitionOf<kTypeMismatchExceptionClass>();
}
ObjectDefinition* OutOfBoundsExceptionClassDefinition() {
  return DefinitionOf<kOutOfBoundsExceptionClass>();
}
ObjectDefinition* OutOfMemoryExceptionClassDefinition() {
  return DefinitionOf<kOutOfMemoryExceptionClass>();
}
ObjectDefinition* KeyNotFoundExceptionClassDefinition() {
  return DefinitionOf<kKeyNotFoundExceptionClass>();
}
ObjectDefinition* EndExceptionClassDefinition() { return DefinitionOf<kEndExceptionClass>(); }
ObjectDefinition* UnsupportedFormatExceptionClassDefinition() {
  return DefinitionOf<kUnsupportedFormatExceptionClass>();
}
ObjectDefinition* KeyChainExceptionClassDefinition() {
  return DefinitionOf<kKeyChainExceptionClass>();
}
ObjectDefinition* OLEExceptionClassDefinition() { return DefinitionOf<kOLEExceptionClass>(); }
ObjectDefinition* FunctionNotFoundExceptionClassDefinition() {
  return DefinitionOf<kFunctionNotFoundExceptionClass>();
}
ObjectDefinition* IllegalLockingExceptionClassDefinition() {
  return DefinitionOf<kIllegalLockingExceptionClass>();
}
ObjectDefinition* ThreadAlreadyRunningExceptionClassDefinition() {
  return DefinitionOf<kThreadAlreadyRunningExceptionClass>();
}

namespace {

// Registration order.
constexpr const ClassSpec* kExceptionClassRows[] = {
    &kRuntimeExceptionClass,
    &kNilObjectExceptionClass,
    &kNoOpenTransportExceptionClass,
    &kRegistryAccessErrorExceptionClass,
    &kServiceNotAvailableExceptionClass,
    &kIllegalCastExceptionClass,
    &kInvalidParentExceptionClass,
    &kStackOverflowExceptionClass,
    &kTypeMismatchExceptionClass,
    &kOutOfBoundsExceptionClass,
    &kOutOfMemoryExceptionClass,
    &kKeyNotFoundExceptionClass,
    &kEndExceptionClass,
    &kUnsupportedFormatExceptionClass,
    &kKeyChainExceptionClass,
    &kOLEExceptionClass,
    &kFunctionNotFoundExceptionClass,
    &kIllegalLockingExceptionClass,
    &kThreadAlreadyRunningExceptionClass,
};

}  // namespace

// The extern declaration in the header gives this constant external linkage; constexpr alone would
// keep it local to this file. A spec left out of the rows is neither registered nor found by name,
// though its own getter still works.
constexpr ClassSpecList kExceptionClasses = kExceptionClassRows;

void RegisterExceptionClasses() {
  // RuntimeException is the first row, so the base class is registered before the classes that
  // name it as their super.
  for (const ClassSpec* spec : kExceptionClasses) RegisterIntrinsicClass(spec->definition());
}

ObjectDefinition* FindExceptionClassDefinition(const char* className) {
  if (!className) return nullptr;
  // Only the matching row is asked for its definition. For example, "endexception" passes twelve
  // rows, matches the thirteenth despite its case and returns the EndException definition; an
  // unknown name runs through the whole list and gives null.
  for (const ClassSpec* spec : kExceptionClasses)
    if (ustrcmpi(spec->name, className) == 0) return spec->definition();
  return nullptr;
}

RuntimeClass* NilObjectExceptionClass() {
  // Called for its effect, not its result: building the definition runs StoreNilObjectClass, which
  // fills the slot. Without this call, a raise that comes before the class was registered would
  // read null. The three getters below work the same way.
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
  // Unlike with the other three classes, a null slot after this call has not been reported by
  // StoreClass.
  FunctionNotFoundExceptionClassDefinition();
  return gFunctionNotFoundExceptionClass;
}
