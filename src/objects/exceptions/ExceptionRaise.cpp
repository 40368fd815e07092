#include "objects/exceptions/ExceptionRaise.h"

#include <string.h>

#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/FrameReturnSlot.h"
#include "support/records/Hook.h"
#include "support/report/FailureReport.h"

namespace {

const char kFoundationSource[] = "../Common/Object Model/RuntimeExceptionFoundation";

ExceptionHook gRaiseHook;
QN_HOOK(ExceptionHook, gUnhandledHandler, "SetUnhandledExceptionHandler");

void Report(int32_t line, const char* condition) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kFoundationSource, line, condition,
                       nullptr);
}

// Raises a new object of the class and drops the creator's reference once
// the raise is back; the handler's local keeps its own.
void RaiseNew(RuntimeObject* exception) {
  if (!exception) return;
  ObjectRef created = ObjectRef::Adopt(exception);
  RuntimeRaiseException(created.Get());
}

// The fields of an exception, or null when the object is too small to have
// them (a class of another kind, or one made under an exception's name).
RuntimeExceptionObject* ExceptionFields(RuntimeObject* object) {
  if (!object || !object->runtimeClass ||
      object->runtimeClass->instanceSize < (int32_t)sizeof(RuntimeExceptionObject))
    return nullptr;
  return reinterpret_cast<RuntimeExceptionObject*>(object);
}

void SetMessage(RuntimeObject* object, const string& message) {
  if (RuntimeExceptionObject* e = ExceptionFields(object)) {
    RuntimeUnlockString(e->message);
    e->message = message.ExtractStringStorage();
  }
}

}  // namespace

extern "C" void ExceptionRaiseFromRecord(FrameRecord* record, RuntimeObject* exception,
                                         int32_t callHook) {
  if (!exception) return;
  if (callHook && gRaiseHook) gRaiseHook(exception);
  HandlerTarget target;
  if (!FindHandlerFrame(record, CurrentStackWindow(), &target)) {
    RuntimeUnhandledException(exception);
    return;
  }
  int16_t localOffset;
  memcpy(&localOffset, target.block + kHandlerLocalOffset, sizeof localOffset);
  if (localOffset != 0) {
    RuntimeLockObject(exception);
    memcpy(target.handlerFrame + localOffset, &exception, sizeof exception);
  }
  // The function that returns into the handler's may return through a slot
  // other than its frame record's (a realigned frame keeps a copy there):
  // both are replaced, so that whichever it uses lands in the handler.
  uint8_t* handler = (uint8_t*)target.block + kHandlerCodeOffset;
  *FrameReturnSlot(target.record, target.callSite, CurrentStackWindow()) = handler;
  target.record->returnAddress = handler;
}

extern "C" void RuntimeUnhandledException(RuntimeObject* exception) {
  // Compiled code may pass a nil variable; there is nothing to report then,
  // and the handlers read the exception's class.
  if (!exception) return;
  if (*gUnhandledHandler) {
    (*gUnhandledHandler)(exception);
    return;
  }
  Report(728, "0");
}

extern "C" void RuntimeRaiseFunctionNotFoundException(stringStorage* functionName,
                                                      stringStorage* libraryName) {
  string message = string("Could not load ") + string(functionName) + string(" from ") +
                   string(libraryName);
  RuntimeObject* exception = RuntimeNewObject(FunctionNotFoundExceptionClass());
  SetMessage(exception, message);
  RaiseNew(exception);
}

void RuntimeRaiseNilObjectException() { RaiseNew(RuntimeNewObject(NilObjectExceptionClass())); }

void RuntimeRaiseIllegalCastException() {
  RaiseNew(RuntimeNewObject(IllegalCastExceptionClass()));
}

void RuntimeRaiseOutOfBoundsException() {
  RaiseNew(RuntimeNewObject(OutOfBoundsExceptionClass()));
}

void RuntimeRaiseExceptionOfClass(RuntimeClass* runtimeClass) {
  if (!runtimeClass) {
    Report(639, "exclass");
    return;
  }
  RaiseNew(RuntimeNewObject(runtimeClass));
}

void RuntimeRaiseNewException(ObjectDefinition* definition) {
  RaiseNew(DefinitionNewInstance(definition));
}

void RuntimeRaiseExceptionWithMessage(ObjectDefinition* definition, const string& message,
                                      int32_t errorNumber) {
  RuntimeObject* exception = DefinitionNewInstance(definition);
  SetMessage(exception, message);
  if (RuntimeExceptionObject* e = ExceptionFields(exception)) e->errorNumber = errorNumber;
  RaiseNew(exception);
}

void SetRaiseExceptionHook(ExceptionHook hook) { gRaiseHook = hook; }
void SetUnhandledExceptionHandler(ExceptionHook handler) { gUnhandledHandler.Set(handler); }
