// A shared library used only where it is installed (libsndfile, the print
// library, GTK functions newer than the oldest GTK served): opened on first
// need from a list of names, tried once, and kept open for the process when
// found.
#pragma once
#include <dlfcn.h>

class RunTimeLibrary {
 public:
  // Opens the first of the names (null-terminated list) that opens, on the
  // first call; later calls answer the same handle, null when none opened.
  void* Open(const char* const* names) {
    if (mTried) return mHandle;
    mTried = true;
    for (const char* const* name = names; !mHandle && *name; ++name)
      mHandle = dlopen(*name, RTLD_LAZY);
    return mHandle;
  }
  // The symbol of that name, or null (also when no library opened).
  void* Symbol(const char* name) const { return mHandle ? dlsym(mHandle, name) : nullptr; }
  // Fills slot with the function of that name; false when it is missing.
  template <typename F>
  bool Find(const char* name, F* slot) const {
    *slot = reinterpret_cast<F>(Symbol(name));
    return *slot != nullptr;
  }
  // The next Open tries again (tests).
  void Forget() {
    mTried = false;
    mHandle = nullptr;
  }

 private:
  bool mTried = false;
  void* mHandle = nullptr;
};
