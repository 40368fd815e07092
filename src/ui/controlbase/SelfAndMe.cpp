// Self and Me in compiled event code: an event handler of a control runs
// with Me the control and Self the window (or the container of a given
// class) that holds it.
#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlEvents.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/DefinitionQueries.h"
#include "support/strings/String.h"

#include <string>

namespace {

// The Window member of the object's _PaneChild interface; null when the
// object does not implement it. *missingTable tells a row without methods.
typedef RuntimeObject* (*WindowMember)(RuntimeObject*);

WindowMember PaneChildWindow(RuntimeObject* object, bool* implements) {
  *implements = false;
  RuntimeClass* wanted = DefinitionRuntimeClass(PaneChildInterfaceDefinition());
  if (!wanted) return nullptr;
  for (RuntimeClass* c = object->runtimeClass; c; c = c->superClass) {
    for (int32_t i = 0; i < c->interfaceCount; ++i) {
      InterfaceRow& row = c->interfaces[i];
      if (row.interfaceClass != wanted) continue;
      *implements = true;
      if (!row.methodTable || row.methodCount < 2) return nullptr;
      return reinterpret_cast<WindowMember>(row.methodTable[1].routine);
    }
  }
  return nullptr;
}

}  // namespace

extern "C" {

void RuntimeExchangeSelfAndMe(RuntimeObject** selfVar, RuntimeObject** meVar) {
  if (!selfVar) {
    ControlReport(__LINE__, "selfVar");
    return;
  }
  if (!meVar) {
    ControlReport(__LINE__, "meVar");
    return;
  }
  RuntimeObject* object = *selfVar;
  *meVar = object;  // Me takes over Self's reference.
  if (IsControl(object)) {
    *selfVar = controlWindowGetter(object, 0);
    return;
  }
  bool implements = false;
  WindowMember window = object ? PaneChildWindow(object, &implements) : nullptr;
  if (implements) {
    if (!window) {
      ControlReport(__LINE__, "vtable");
      RuntimeLockObject(object);
      return;
    }
    *selfVar = window(object);
    return;
  }
  ControlReport(__LINE__, "Non-control object has a window event implementation");
  // Self keeps the object: both variables hold it now.
  RuntimeLockObject(object);
}

void RuntimeExchangeSelfAndMeClass(RuntimeObject** selfVar, RuntimeObject** meVar,
                                   RuntimeClass* containerClass) {
  if (!selfVar || !meVar) {
    ControlReport(__LINE__, selfVar ? "meVar" : "selfVar");
    return;
  }
  RuntimeObject* object = *selfVar;
  *meVar = object;
  *selfVar = nullptr;
  ObjectRef current(object);
  while (IsRectControl(current.Get())) {
    ObjectRef parent = ObjectRef::Adopt(ControlParentGetter(current.Get(), 0));
    if (!parent) break;
    if (containerClass && RuntimeObjectIsa(parent.Get(), containerClass)) {
      *selfVar = parent.Release();
      return;
    }
    current = parent;
  }
  string name = containerClass ? string(containerClass->className) : string();
  std::string message = "couldn't find " + std::string(name.IsEmpty() ? "" : name.CString()) +
                        " in container chain";
  ControlReport(__LINE__, message.c_str());
}

void RuntimeExchangeSelfAndMeObj(RuntimeObject** selfVar, RuntimeObject** meVar,
                                 RuntimeObject* object) {
  if (!selfVar || !meVar) {
    ControlReport(__LINE__, selfVar ? "meVar" : "selfVar");
    return;
  }
  *meVar = *selfVar;
  RuntimeLockObject(object);
  *selfVar = object;
}

}  // extern "C"
