// The dialect's exception classes: RuntimeException with its two fields and
// its eighteen direct subclasses, each built once from its definition.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

// An exception object as compiled code sees it: RuntimeExceptionObject in
// objects/core/ObjectRecords.h.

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

// The nineteen classes in registration order (a group of the class
// library), and their registration.
extern const ClassSpecList kExceptionClasses;
void RegisterExceptionClasses();

// The definition of the named exception class (case-blind), or null.
ObjectDefinition* FindExceptionClassDefinition(const char* className);

// The run-time classes the runtime's own raises use; each is made when its
// definition is built.
RuntimeClass* NilObjectExceptionClass();
RuntimeClass* IllegalCastExceptionClass();
RuntimeClass* OutOfBoundsExceptionClass();
RuntimeClass* FunctionNotFoundExceptionClass();
