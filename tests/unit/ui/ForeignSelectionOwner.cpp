/*
 * Forks a child that takes the named selections with a window it never shows, then answers
 * requests in an endless loop; only the parent returns to the caller.
 */
#include "ForeignSelectionOwner.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

pid_t ForeignOwner(const std::vector<const char*>& selections) {
  pid_t pid = fork();
  // The parent leaves here with the child's id, or with -1 when the fork failed.
  if (pid != 0) return pid;
  // Dies with the test even when a failed assertion skips the kill: an
  // orphan would keep the selections and the test's display lock.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  Display* display = XOpenDisplay(nullptr);
  // _exit skips the exit handlers and buffered output the child inherited from the test process.
  if (!display) _exit(1);
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  for (const char* name : selections)
    XSetSelectionOwner(display, XInternAtom(display, name, False), window, CurrentTime);
  XFlush(display);
  static const unsigned char kRecord[] = {'A', 'A', 'A', 'A', 'B', 'B', 'B', 'B', 4, 3, 2, 1};
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != SelectionRequest) continue;
    XSelectionRequestEvent& request = event.xselectionrequest;
    // The data must be in the property before the notice goes out, since the requestor reads it on
    // that notice.
    XChangeProperty(display, request.requestor, request.property, request.target, 8,
                    PropModeReplace, kRecord, sizeof kRecord);
    XEvent reply = {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = request.property;
    reply.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, 0, &reply);
    XFlush(display);
  }
}

