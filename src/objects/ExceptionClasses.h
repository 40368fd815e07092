// The dialect's exception classes: RuntimeException with its two fields and
// its eighteen direct subclasses, each built once from its definition.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/ObjectDefinition.h"
#include "objects/RuntimeObject.h"

// An exception object as compiled code sees it: the header, then the two
// plain fields that the properties ErrorNumber and Message read and write.
struct RuntimeExceptionObject {
  RuntimeObject header;
  int32_t errorNumber;
  stringStorage* message;
};
static_assert(sizeof(RuntimeExceptionObject) == 32, "exception instances are 32 bytes");
static_assert(offsetof(RuntimeExceptionObject, errorNumber) == 24, "ErrorNumber field");
static_assert(offsetof(RuntimeExceptionObject, message) == 28, "Message field");

ObjectDefinition* RuntimeExceptionClassDefinition();
ObjectDefinition* NilObjectExceptionClassDefinition();
ObjectDefinition* ServiceNotAvailableExceptionClassDefinition();
ObjectDefinition* NoOpenTransportExceptionClassDefinition();
ObjectDefinition* RegistryAccessErrorExceptionClassDefinition();
ObjectDefinition* IllegalCastExceptionClassDefinition();
ObjectDefinition* InvalidParentExceptionClassDefinition();
ObjectDefinition* StackOverflowExceptionClassDefinition();
ObjectDefinition* TypeMismatchExceptionClassDefinition();
ObjectDefinition* OutOfBoundsExceptionClassDefinition();
ObjectDefinition* OutOfMemoryExceptionClassDefinition();
ObjectDefinition* KeyNotFoundExceptionClassDefinition();
ObjectDefinition* EndExceptionClassDefinition();
ObjectDefinition* ThreadAlreadyRunningExceptionClassDefinition();
ObjectDefinition* UnsupportedFormatExceptionClassDefinition();
ObjectDefinition* KeyChainExceptionClassDefinition();
ObjectDefinition* OLEExceptionClassDefinition();
ObjectDefinition* FunctionNotFoundExceptionClassDefinition();
ObjectDefinition* IllegalLockingExceptionClassDefinition();

// Registers the nineteen classes with the intrinsic class registry.
void RegisterExceptionClasses();

// The definition of the named exception class (case-blind), or null.
ObjectDefinition* FindExceptionClassDefinition(const char* className);

// The run-time classes the runtime's own raises use; each is made when its
// definition is built.
RuntimeClass* NilObjectExceptionClass();
RuntimeClass* IllegalCastExceptionClass();
RuntimeClass* OutOfBoundsExceptionClass();
RuntimeClass* FunctionNotFoundExceptionClass();

extern "C" void RuntimeExceptionFinalizer(RuntimeObject* exception);
