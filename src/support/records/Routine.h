// An entry point as the runtime lists it: a function and the name compiled
// code and plug-ins link against. The name is the function's own, spelled
// once: QN_ROUTINE(fn) makes both from the function. Where compiled code
// links one function under a name of its own (an empty CreatePane, the
// accessors a control class names after itself), QN_ROUTINE_AS("Name", fn)
// gives that name (Routine::As where the name is made by a builder).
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
  // For a late routine whose name, too, comes from the providing layer (the
  // providing function's own): answers it, or null while nothing provides it.
  const char* (*lateName)() = nullptr;

  void* Code() const { return address ? address() : nullptr; }
  const char* Name() const { return lateName ? lateName() : name; }
  bool IsEmpty() const { return !name && !address; }
  // The same function under another link name.
  constexpr Routine As(const char* linkName) const { return Routine{linkName, address, late}; }
};

template <auto Function>
void* RoutineAddress() {
  return reinterpret_cast<void*>(Function);
}

#define QN_ROUTINE(fn) (Routine{#fn, &RoutineAddress<&fn>, false})
#define QN_ROUTINE_AS(name, fn) (QN_ROUTINE(fn).As(name))

// A layer's list of the entry points that belong to no class description.
using RoutineList = Rows<Routine>;
