// A soft-declared call site asks for its function on every call. Compares
// LoadFunctionPointerFromLibrary, once the library is open and the function
// known, with dlsym on the already-open library handle (what a runtime
// without its own cache would do), both given the names as string records.
//
// The ratio line measures records the identity cache does not hold (it is
// filled with other records first), so every call goes through the cache
// keyed by text. Call sites with the compiled code's constant records are
// answered by identity; their time is printed for information only.
//
// Run: build-XXX/bench/bench_softdeclare [calls]
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "BenchClock.h"
#include "runtime/linking/SoftDeclare.h"

int main(int argc, char** argv) {
  int calls = argc > 1 ? atoi(argv[1]) : 2000000;
  string constantFunction("cos"), constantLibrary("libm.so.6");
  void* handle = dlopen("libm.so.6", RTLD_LAZY);
  void* expected = dlsym(handle, "cos");
  LoadFunctionPointerFromLibrary(constantFunction.Storage(), constantLibrary.Storage());
  // Fill the rest of the identity cache with records that are never used
  // again.
  std::vector<string> fillers;
  for (int i = 0; i < 5000; ++i) {
    fillers.push_back(string("cos"));
    LoadFunctionPointerFromLibrary(fillers.back().Storage(), constantLibrary.Storage());
  }
  string function("cos"), library("libm.so.6");  // not in the identity cache
  if (!expected || LoadFunctionPointerFromLibrary(function.Storage(), library.Storage()) != expected ||
      LoadFunctionPointerFromLibrary(constantFunction.Storage(), constantLibrary.Storage()) !=
          expected) {
    fprintf(stderr, "cos not found alike\n");
    return 1;
  }
  // Five rounds of each, ours and dlsym in turn, so that a change of load
  // on a shared machine meets both alike; the best round of each counts.
  constexpr int kRounds = 5;
  int perRound = calls / kRounds > 0 ? calls / kRounds : 1;
  uintptr_t sumText = 0, sumPeer = 0, sumConstant = 0;
  double text, peer;
  BenchBestTimes(
      kRounds,
      [&] {
        for (int i = 0; i < perRound; ++i)
          sumText +=
              (uintptr_t)LoadFunctionPointerFromLibrary(function.Storage(), library.Storage());
      },
      [&] {
        for (int i = 0; i < perRound; ++i) sumPeer += (uintptr_t)dlsym(handle, function.CString());
      },
      &text, &peer);
  double constant = BenchBestTime(kRounds, [&] {
    for (int i = 0; i < perRound; ++i)
      sumConstant += (uintptr_t)LoadFunctionPointerFromLibrary(constantFunction.Storage(),
                                                               constantLibrary.Storage());
  });
  if (sumText != sumPeer || sumConstant != sumPeer) {
    fprintf(stderr, "different answers\n");
    return 1;
  }
  printf("by text %.1f ns/call, dlsym %.1f ns/call, constant records (by identity) %.1f ns/call\n",
         text / perRound * 1e9, peer / perRound * 1e9, constant / perRound * 1e9);
  printf("ratio soft_declare_lookup %.3f\n", text / peer);
  return 0;
}
