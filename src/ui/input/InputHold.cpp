#include "ui/input/InputHold.h"

#include <gtk/gtk.h>

#include <deque>

namespace {

int gHolds = 0;        // holds standing now
int gDispatching = 0;  // events being handed to GTK, nested
bool gInstalled = false;
guint gReleaseSource = 0;

// The events kept back, oldest first (copies, freed once handed on).
std::deque<GdkEvent*>& Held() {
  static std::deque<GdkEvent*> held;
  return held;
}

// What a wait for the clipboard's answer needs while the rest is held.
bool PassesDuringHold(GdkEventType type) {
  switch (type) {
    case GDK_SELECTION_CLEAR:
    case GDK_SELECTION_REQUEST:
    case GDK_SELECTION_NOTIFY:
    case GDK_PROPERTY_NOTIFY:
    case GDK_OWNER_CHANGE:
      return true;
    default:
      return false;
  }
}

void Dispatch(GdkEvent* event);

// Hands on what was held, oldest first, unless a hold stands again (an
// event handed on may start one: what it holds queues behind the rest).
void ReleaseHeld() {
  std::deque<GdkEvent*>& held = Held();
  while (gHolds == 0 && !held.empty()) {
    GdkEvent* event = held.front();
    held.pop_front();
    Dispatch(event);
    gdk_event_free(event);
  }
}

void Dispatch(GdkEvent* event) {
  ++gDispatching;
  gtk_main_do_event(event);
  --gDispatching;
}

// GDK's event handler from the first hold on: GTK's own, but events that
// come while a hold stands wait, and those that waited go first.
void HandleEvent(GdkEvent* event, gpointer) {
  if (gHolds > 0 && !PassesDuringHold(event->type)) {
    Held().push_back(gdk_event_copy(event));
    return;
  }
  ReleaseHeld();
  Dispatch(event);
  ReleaseHeld();
}

gboolean ReleaseLater(gpointer) {
  gReleaseSource = 0;
  ReleaseHeld();
  return FALSE;
}

}  // namespace

InputHold::InputHold() {
  if (!gInstalled) {
    gInstalled = true;
    gdk_event_handler_set(HandleEvent, nullptr, nullptr);
  }
  ++gHolds;
}

InputHold::~InputHold() {
  if (--gHolds > 0 || Held().empty()) return;
  // Inside an event the handler hands them on once that event is done;
  // otherwise before anything else of the next iteration (GDK's events
  // come at the default priority).
  if (gDispatching == 0 && !gReleaseSource)
    gReleaseSource = g_idle_add_full(G_PRIORITY_HIGH, ReleaseLater, nullptr, nullptr);
}

int InputHoldPending() { return (int)Held().size(); }
