// The movie and note players without a movie toolkit: stored properties,
// the bound play and stop actions, the movie a player holds, and the
// entry points that answer nothing.
#include <gtest/gtest.h>

#include "FailureCapture.h"
#include "ui/controlbase/Control.h"
#include "controls/media/MoviePlayer.h"
#include "controls/media/NotePlayer.h"
#include "graphics/media/MediaHooks.h"
#include "graphics/media/Movie.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/String.h"

namespace {

// The result carries a reference the caller must unlock, as the first test does. A name that fits
// no part gives null, and letter case counts; a null player gives null too.
RuntimeObject* BoundPart(RuntimeObject* player, const char* name) {
  string text(name);
  return mediaGetBoundPart(player, text.Storage());
}

TEST(MoviePlayer, BoundActionsPlayAndStopTheirPlayerWhileHoldingIt) {
  RuntimeObject* player = DefinitionNewInstance(MoviePlayerClassDefinition());
  ASSERT_TRUE(player);
  RuntimeObject* play = BoundPart(player, "getPlayAction");
  RuntimeObject* stop = BoundPart(player, "getStopAction");
  ASSERT_TRUE(play && stop);
  // One reference from creating the player and one held by each of the two actions. Unlocking the
  // actions below lets go of theirs, which brings the count back to 1.
  EXPECT_EQ(player->refCount, 3);
  EXPECT_EQ(BoundPart(player, "getPauseAction"), nullptr);
  EXPECT_EQ(BoundPart(player, "getplayaction"), nullptr);
  EXPECT_EQ(BoundPart(nullptr, "getPlayAction"), nullptr);

  // The request counters are not tied to one player, so the test notes their present values and
  // compares differences.
  int32_t plays = MediaPlayRequests(), stops = MediaStopRequests();
  mediaActionPerformAction(play);
  EXPECT_EQ(MediaPlayRequests(), plays + 1);
  EXPECT_EQ(MediaStopRequests(), stops);
  mediaActionPerformAction(stop);
  EXPECT_EQ(MediaStopRequests(), stops + 1);
  RuntimeUnlockObject(play);
  RuntimeUnlockObject(stop);
  EXPECT_EQ(player->refCount, 1);
  RuntimeUnlockObject(player);
}

TEST(MoviePlayer, PropertiesReadBackAndTheToolkitAnswersNothing) {
  RuntimeObject* player = DefinitionNewInstance(MoviePlayerClassDefinition());
  MoviePlayerInstance* fields = reinterpret_cast<MoviePlayerInstance*>(player);
  mediaControllerLoopingSetter(player, 0, true);
  mediaControllerLoopingSetter(player, 0, true);
  EXPECT_EQ(fields->looping, 1);
  mediaControllerPalindromeSetter(player, 0, true);
  mediaControllerPalindromeSetter(player, 0, false);
  EXPECT_EQ(fields->palindrome, 0);
  MediaControllerSetter(player, 0, 2);
  EXPECT_EQ(fields->controller, 2);
  EXPECT_EQ(mediaControllerWidthGetter(player, 0), 0);
  EXPECT_EQ(mediaControllerHeightGetter(player, 0), 0);
  EXPECT_EQ(mediaMovieControllerGetter(player, 0), 0);

  // The player holds its movie until it gets another or goes.
  RuntimeObject* movie = DefinitionNewInstance(MovieClassDefinition());
  mediaMovieSetter(player, 0, movie);
  EXPECT_EQ(movie->refCount, 2);
  EXPECT_EQ(fields->movie, movie);
  // Setting the held movie again must leave the count at 2: taking a second reference would give
  // 3, and releasing the old one without taking a new one would give 1.
  mediaMovieSetter(player, 0, movie);  // the same one again
  EXPECT_EQ(movie->refCount, 2);
  // Ored together, the five answers give 0 only if each one is 0.
  EXPECT_EQ(movieWidthGetter(movie, 0) | movieHeightGetter(movie, 0) |
                movieBaseWidthGetter(movie, 0) | movieBaseHeightGetter(movie, 0) |
                movieHandleGetter(movie, 0),
            0);
  // A player on no window gets no pane, and nothing breaks.
  MediaCreatePane(player);
  EXPECT_EQ(ControlPane(player), nullptr);
  // The test's own reference keeps the movie alive past its player, so the count can still be
  // read: 2 falls to 1.
  RuntimeUnlockObject(player);
  EXPECT_EQ(movie->refCount, 1);
  RuntimeUnlockObject(movie);

  MediaCreatePane(nullptr);
  RuntimeMediaPlay(nullptr);
  EXPECT_FALSE(MediaToolkitEnsureInitialized());
  EXPECT_FALSE(MediaExportPictureHook());
  // Starts at -1 so that the 0 checked below must have been written by the call.
  int32_t version = -1;
  EXPECT_FALSE(MediaToolkitAvailable(true, &version));
  EXPECT_EQ(version, 0);
}

// Both players are controls: the control base's initializer has run on
// their fields, and a movie player has a place on its window.
TEST(MoviePlayer, ThePlayersAreControls) {
  RuntimeObject* movie = DefinitionNewInstance(MoviePlayerClassDefinition());
  RuntimeObject* notes = DefinitionNewInstance(NotePlayerClassDefinition());
  ASSERT_TRUE(movie && notes);
  EXPECT_TRUE(IsRectControl(movie));
  EXPECT_TRUE(IsControl(notes));
  // A note player is a control without being a rect control, so a true IsControl does not imply a
  // true IsRectControl.
  EXPECT_FALSE(IsRectControl(notes));
  EXPECT_EQ(ControlFieldsOf(movie)->index, QN_CONTROL_NO_INDEX);
  EXPECT_EQ(ControlFieldsOf(notes)->index, QN_CONTROL_NO_INDEX);
  RuntimeUnlockObject(movie);
  RuntimeUnlockObject(notes);
}

TEST(NotePlayer, PlaysNothingAndKeepsItsInstrument) {
  RuntimeObject* player = DefinitionNewInstance(NotePlayerClassDefinition());
  ASSERT_TRUE(player);
  // There is no result to check: the call just has to return.
  notePlayerPlayNote(player, 60, 100);
  notePlayerInstrumentSetter(player, 0, 41);
  EXPECT_EQ(reinterpret_cast<NotePlayerInstance*>(player)->instrument, 41);
  RuntimeUnlockObject(player);
}

TEST(Movie, MoviesFromResourcesAndURLsAreNil) {
  FailureCapture failures;
  EXPECT_EQ(RuntimeGetMovieFromResource(128), nullptr);
  // Counted before the URL is tried, so the single report belongs to the resource lookup.
  EXPECT_EQ(failures.texts().size(), 1u);
  string url("http://example.invalid/a.mov");
  EXPECT_EQ(openURLMovie(url.Storage()), nullptr);
}

}  // namespace
