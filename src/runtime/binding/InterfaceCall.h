// An operation of a binding interface on one object, typed with the C
// signature its implementations have (the object first):
//
//   if (auto get = InterfaceOperation<bool(RuntimeObject*)>(
//           source, BooleanProviderInterfaceDefinition(), "getBoolean"))
//     flag = get(source);
//
// Null when the object is nil, its class does not implement the interface,
// or supplies no operation of that name (names compared without case).
#pragma once
#include "objects/classes/IntrinsicClassRegistry.h"
#include "support/strings/String.h"

template <typename Signature>
Signature* InterfaceOperation(RuntimeObject* object, ObjectDefinition* interfaceDefinition,
                              const char* name) {
  return reinterpret_cast<Signature*>(
      FindInterfaceMethod(object, interfaceDefinition, string(name)));
}
