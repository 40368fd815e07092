// Whether the tests that need a display have one. With DISPLAY set a
// display is expected: opening it is tried again for a while (a loaded X
// server may refuse or drop a connection for a moment), and a display that
// never opens fails the test instead of skipping it, so that GUI tests never
// pass unseen. Without DISPLAY they skip.
#pragma once
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <stdlib.h>

inline bool HaveDisplay() {
  static bool display = [] {
    if (!getenv("DISPLAY")) return false;
    int argc = 0;
    char** argv = nullptr;
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (gtk_init_check(&argc, &argv)) return true;
      g_usleep(200 * 1000);
    }
    return false;
  }();
  return display;
}

#define REQUIRE_DISPLAY()                                                               \
  if (!HaveDisplay()) {                                                                 \
    if (getenv("DISPLAY")) GTEST_FAIL() << "cannot open display " << getenv("DISPLAY"); \
    GTEST_SKIP() << "no display";                                                       \
  }
