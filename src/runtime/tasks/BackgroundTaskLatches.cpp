// The user-cancelled latch and the auto-wait-cursor counter: small process
// state that the loop and the compiled code's back-edges look after.
#include <glib.h>
#include <gtk/gtk.h>

#include "runtime/core/UpperLayers.h"
#include "runtime/tasks/BackgroundTask.h"
#include "runtime/core/RuntimeMain.h"

namespace {
constexpr int32_t kEscapeKeyCode = 53;
bool gUserCancelled = false;
int32_t gAutoWaitCursorCount = 0;
}  // namespace

// Without a display no key can be seen (and a console application does not
// load the GUI libraries to find that out).
void UpdateUserCancelledFlag() {
  gUserCancelled = RuntimeHasDisplay() && WindowLayer().keyIsDown(kEscapeKeyCode);
}

bool PollUserCancelled() {
  // Let the key events that are waiting reach the keyboard state first.
  if (RuntimeHasDisplay())
    gtk_main_iteration_do(FALSE);
  else
    g_main_context_iteration(nullptr, FALSE);
  UpdateUserCancelledFlag();
  return gUserCancelled;
}

void ClearUserCancelled() { gUserCancelled = false; }
bool UserCancelledLatch() { return gUserCancelled; }

extern "C" void DisableAutoWaitCursor() { gAutoWaitCursorCount++; }
extern "C" void EnableAutoWaitCursor() { gAutoWaitCursorCount--; }
int32_t AutoWaitCursorCount() { return gAutoWaitCursorCount; }
