// The hooks through which the runtime would reach a movie toolkit. No such
// toolkit exists on this platform: every hook is inert, and the movie
// registry (players and movies known to the toolkit) stays empty, so every
// search in it finds nothing.
#pragma once
#include <stdint.h>

class Pane;

// Whether the movie toolkit is installed (never, here); version receives 0.
bool MediaToolkitAvailable(bool flag, int32_t* version);
// Initialises the toolkit once when it is there; false here.
bool MediaToolkitEnsureInitialized();
void MediaPlayerDetachHook(Pane* pane);
// The toolkit's own picture export; false, so the caller shows its own
// save dialog.
bool MediaExportPictureHook();
void MediaPlayHook(Pane* pane);
void MediaStopHook(Pane* pane);
void MediaShowHook(Pane* pane);
void MediaHideHook(Pane* pane);
void MediaPaintHook(Pane* pane);
void MediaBoundsHook(Pane* pane);

// The movie registry: one record for each movie the toolkit plays.
struct MediaRegistryRecord {
  MediaRegistryRecord* next;
  uint32_t platformValue;
  uint32_t movieHandle;
  void* playerKey;
  uint32_t handleKey;
};
// The record of a player; null (the registry is empty).
MediaRegistryRecord* MediaRegistryFindPlayer(const void* player);
