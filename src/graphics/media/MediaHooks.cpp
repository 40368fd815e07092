/*
 * Answers movie requests without doing anything: the probe reports no toolkit, its result is
 * remembered in two flags, and the registry list has no records.
 */
#include "graphics/media/MediaHooks.h"

namespace {

MediaRegistryRecord* gRegistry = nullptr;  // nothing adds to it here
bool gToolkitChecked = false;
bool gToolkitReady = false;

}  // namespace

bool MediaToolkitAvailable(bool, int32_t* version) {
  if (version) *version = 0;
  return false;
}

bool MediaToolkitEnsureInitialized() {
  // The flag is set whatever the probe answers, so a negative result is also kept and not asked
  // for again.
  if (!gToolkitChecked) {
    gToolkitChecked = true;
    gToolkitReady = MediaToolkitAvailable(true, nullptr);
  }
  return gToolkitReady;
}

void MediaPlayerDetachHook(Pane*) {}
bool MediaExportPictureHook() { return false; }
void MediaPlayHook(Pane*) {}
void MediaStopHook(Pane*) {}
void MediaShowHook(Pane*) {}
void MediaHideHook(Pane*) {}
void MediaPaintHook(Pane*) {}
void MediaBoundsHook(Pane*) {}

MediaRegistryRecord* MediaRegistryFindPlayer(const void* player) {
  for (MediaRegistryRecord* r = gRegistry; r; r = r->next)
    if (r->playerKey == player) return r;
  return nullptr;
}

