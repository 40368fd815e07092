/*
 * Releases the exception's message string, clearing the field first so that a repeated call cannot
 * unlock the same string twice.
 */
#include "objects/exceptions/RuntimeException.h"

#include "objects/core/ObjectRecords.h"

extern "C" void RuntimeExceptionFinalizer(RuntimeObject* exception) {
  if (!exception) return;
  RuntimeExceptionObject* e = reinterpret_cast<RuntimeExceptionObject*>(exception);
  stringStorage* message = e->message;
  e->message = nullptr;
  RuntimeUnlockString(message);
}
