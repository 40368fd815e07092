// An entry point as the runtime lists it: a function and the name compiled
// code and plug-ins link against. The name is always the function's own,
// spelled once: QN_ROUTINE(fn) makes both from the function.
//
// The address is reached through a small function of its own, so that lists
// of routines are constants built at compile time (a function's address
// cast to void* is not), ready before any start-up code runs.
#pragma once
#include "support/records/Rows.h"

struct Routine {
  const char* name = nullptr;
  void* (*address)() = nullptr;
  // Named by a lower layer but provided by a higher one at run time (a
  // service it installs): the providing layer lists the entry point.
  bool late = false;

  void* Code() const { return address ? address() : nullptr; }
  bool IsEmpty() const { return !name && !address; }
};

template <auto Function>
void* RoutineAddress() {
  return reinterpret_cast<void*>(Function);
}

#define QN_ROUTINE(fn) (Routine{#fn, &RoutineAddress<&fn>, false})

// A layer's list of the entry points that belong to no class description.
using RoutineList = Rows<Routine>;
