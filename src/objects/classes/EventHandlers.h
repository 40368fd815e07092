// Finding the handler of an event: on an object (one indexed load in its
// event-handler table) and in a class definition; and giving one object a
// handler of its own.
#pragma once
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

// The object's handler of the event, or null.
void* ObjectEventHandler(RuntimeObject* object, const ObjectHook* hook);
// The hook instance that handles the event for the class, searched in the
// definition and then its supers; null when none. inStartingDefinition, when
// given, tells whether the handler belongs to the definition itself.
ObjectHookInstance* FindHookInstance(const ObjectDefinition* definition, const ObjectHook* hook,
                                     bool* inStartingDefinition = nullptr);

extern "C" void RuntimeInstallInstanceEventHandler(RuntimeObject* target,
                                                   stringStorage* eventName, void* handler);
