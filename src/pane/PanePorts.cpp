/*
 * Holds the one table of port functions that panes call through, and saves and restores a port's
 * clip with it. The default entries do nothing, so callers need no test for a registered table.
 */
#include "pane/PanePorts.h"

#include "support/records/Hook.h"

namespace {

QN_HOOK(PanePortHooks, gHooks, "RegisterPanePortHooks", {
    [](Pane*) { return (Graphics*)nullptr; },
    [](Graphics*) {},
    [](Graphics*, const string&, int32_t, int32_t) {},
    [](Graphics*, QN::Rect*) { return false; },
    [](Graphics*, const QN::Rect*) {},
    [](Graphics*, const QN::Rect&) {},
    [](Graphics*, int32_t, int32_t) {},
    [] {},
    [](RuntimeObject*) { return (Pane*)nullptr; },
});

}  // namespace

void RegisterPanePortHooks(const PanePortHooks& hooks) { gHooks.Fill(hooks); }
const PanePortHooks& PanePorts() { return gHooks; }

void PaneSaveClip(PaneSavedClip* saved, Graphics* port) {
  saved->port = port;
  // When this is false, saved->clip is left unset; PaneRestoreClip then passes null instead of
  // reading it.
  saved->clipped = port && gHooks->getClip(port, &saved->clip);
}

void PaneRestoreClip(const PaneSavedClip* saved) {
  if (saved->port) gHooks->setClip(saved->port, saved->clipped ? &saved->clip : nullptr);
}
