// One runtime function reached by name through the resolver that the
// plug-in's entry received. The name is asked for on the first call and the
// answer kept; a name the runtime does not offer is asked for again on the
// next call, and meanwhile the call does nothing and answers 0, false or
// null. Entries are plain static objects (constant-initialised, so they
// are ready before any constructor of the library runs) and are never
// released: the library is loaded once and all calls come from the
// runtime's one running thread.
#pragma once

#include "QUILServices.h"

template <typename Signature>
class RuntimeEntry;

template <typename Result, typename... Arguments>
class RuntimeEntry<Result(Arguments...)> {
 public:
  typedef Result (*Function)(Arguments...);

  constexpr explicit RuntimeEntry(const char* name) : mName(name) {}

  // The runtime's function, asked for when not known yet; null when the
  // runtime does not offer the name.
  Function Resolve() {
    if (!mFunction) mFunction = reinterpret_cast<Function>(HCallResolver(mName));
    return mFunction;
  }

  Result operator()(Arguments... arguments) {
    Function function = Resolve();
    if (!function) return Result();
    return function(arguments...);
  }

  const char* Name() const { return mName; }

 private:
  const char* mName;
  Function mFunction = nullptr;
};

// Defines the service `wrapper`, which calls the runtime's function named
// `entryName` with its own arguments: (parameters) as declared, (arguments)
// as passed on.
#define QUIL_SERVICE(entryName, Result, wrapper, parameters, arguments) \
  Result wrapper parameters {                                           \
    static RuntimeEntry<Result parameters> entry(entryName);            \
    return entry arguments;                                             \
  }
