/*
 * Implements the entry points of the movie player and its action object. Play and stop requests
 * are counted and handed, with the control's pane, to the media hooks, while the setters mostly
 * store into the instance record. The player holds a lock on its movie, and an action object holds
 * one on its player; each destructor gives its lock back. An action made by mediaGetBoundPart
 * later leads PerformAction into the same play and stop routines that the methods use.
 */
#include "controls/media/MoviePlayer.h"

#include "ui/controlbase/Control.h"
#include "graphics/media/MediaHooks.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/String.h"
#include "ui/subpane/SubPane.h"

namespace {

int32_t gPlays = 0;
int32_t gStops = 0;

MoviePlayerInstance* Player(RuntimeObject* o) { return reinterpret_cast<MoviePlayerInstance*>(o); }

}  // namespace

int32_t MediaPlayRequests() { return gPlays; }
int32_t MediaStopRequests() { return gStops; }

// A null player returns before the count goes up, so the counter holds just the requests that go
// on to the hook.
extern "C" void RuntimeMediaPlay(RuntimeObject* player) {
  if (!player) return;
  ++gPlays;
  MediaPlayHook(ControlPane(player));
}

extern "C" void RuntimeMediaStop(RuntimeObject* player) {
  if (!player) return;
  ++gStops;
  MediaStopHook(ControlPane(player));
}

// The field is cleared before the unlock, so nothing that runs during the release can find the old
// movie through the player.
extern "C" void RuntimeMediaDestructor(RuntimeObject* player) {
  RuntimeObject* movie = Player(player)->movie;
  Player(player)->movie = nullptr;
  RuntimeUnlockObject(movie);
}

extern "C" void MediaControllerSetter(RuntimeObject* player, int32_t, int32_t value) {
  if (player) Player(player)->controller = value;
}

// Setting the value already held returns early, without the registry lookup.
extern "C" void mediaControllerLoopingSetter(RuntimeObject* player, int32_t, bool value) {
  if (!player || Player(player)->looping == (uint8_t)value) return;
  Player(player)->looping = value;
  MediaRegistryFindPlayer(player);
}

extern "C" void mediaControllerPalindromeSetter(RuntimeObject* player, int32_t, bool value) {
  if (!player || Player(player)->palindrome == (uint8_t)value) return;
  Player(player)->palindrome = value;
  MediaRegistryFindPlayer(player);
}

// The result is 0 whatever the registry lookup finds.
extern "C" int32_t mediaControllerWidthGetter(RuntimeObject* player, int32_t) {
  MediaRegistryFindPlayer(player);
  return 0;
}

extern "C" int32_t mediaControllerHeightGetter(RuntimeObject* player, int32_t) {
  MediaRegistryFindPlayer(player);
  return 0;
}

extern "C" int32_t mediaMovieControllerGetter(RuntimeObject* player, int32_t) {
  MediaRegistryRecord* record = MediaRegistryFindPlayer(player);
  return record ? (int32_t)record->platformValue : 0;
}

// The pane is detached while the old movie is still in the field. The new movie is locked before
// the old one is unlocked, so assigning the same movie again takes its locks from one to two and
// back to one, never through zero.
extern "C" void mediaMovieSetter(RuntimeObject* player, int32_t, RuntimeObject* movie) {
  if (!player) return;
  if (SubPane* pane = ControlPane(player)) MediaPlayerDetachHook(pane);
  RuntimeObject* old = Player(player)->movie;
  RuntimeLockObject(movie);
  Player(player)->movie = movie;
  RuntimeUnlockObject(old);
}

extern "C" RuntimeObject* mediaGetBoundPart(RuntimeObject* player, stringStorage* name) {
  string text(name);
  // A name other than these two gives kind 0, and the caller gets null before any object is made.
  int32_t kind = text.CompareWithCase("getPlayAction") == 0   ? kMovieActionPlay
                 : text.CompareWithCase("getStopAction") == 0 ? kMovieActionStop
                                                              : 0;
  if (!player || !kind) return nullptr;
  RuntimeObject* o = DefinitionNewInstance(MoviePlayerActionClassDefinition());
  if (!o) return nullptr;
  MoviePlayerActionInstance* action = reinterpret_cast<MoviePlayerActionInstance*>(o);
  // This lock keeps the player alive as long as the action refers to it; mediaActionDestructor
  // releases it.
  RuntimeLockObject(player);
  action->player = player;
  action->kind = kind;
  return o;
}

// A kind that is neither play nor stop does nothing.
extern "C" void mediaActionPerformAction(RuntimeObject* o) {
  if (!o) return;
  MoviePlayerActionInstance* action = reinterpret_cast<MoviePlayerActionInstance*>(o);
  if (action->kind == kMovieActionPlay)
    RuntimeMediaPlay(action->player);
  else if (action->kind == kMovieActionStop)
    RuntimeMediaStop(action->player);
}

extern "C" void mediaActionDestructor(RuntimeObject* o) {
  MoviePlayerActionInstance* action = reinterpret_cast<MoviePlayerActionInstance*>(o);
  RuntimeObject* player = action->player;
  action->player = nullptr;
  RuntimeUnlockObject(player);
}
