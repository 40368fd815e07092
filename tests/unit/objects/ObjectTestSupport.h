// Shared fixtures of the object-model tests.
#pragma once
#include <string>
#include <vector>

#include "FailureCapture.h"
#include "objects/core/RuntimeObject.h"
#include "objects/exceptions/ExceptionRaise.h"

// Runs f and returns the class names of the exceptions it raised, one per
// line (unhandled ones are dropped quietly).
template <typename F>
std::string RaisedBy(F f) {
  static std::string raised;
  raised.clear();
  SetRaiseExceptionHook([](RuntimeObject* e) {
    raised += stringStorage::CString(e->runtimeClass->className);
    raised += "\n";
  });
  SetUnhandledExceptionHandler([](RuntimeObject*) {});
  f();
  SetRaiseExceptionHook(nullptr);
  SetUnhandledExceptionHandler(nullptr);
  return raised;
}

// A record of what routines ran, in order.
inline std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}

// A class made the way compiled code makes one.
inline RuntimeClass* MakeClass(const char* name, RuntimeClass* base, int32_t instanceSize,
                               int32_t events = 0, int32_t interfaces = 0) {
  int32_t baseEvents = base ? base->eventCount : 0;
  int32_t baseInterfaces = base ? base->interfaceCount : 0;
  RuntimeClass* c = RuntimeNewClass(base, base ? base->methodCount : 0, baseInterfaces + interfaces,
                                    baseEvents + events, base ? base->memberCount : 0,
                                    base ? base->propertyCount : 0);
  c->className = string(name).ExtractStringStorage();
  c->instanceSize = instanceSize;
  return c;
}
