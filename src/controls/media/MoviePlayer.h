// The dialect's MoviePlayer control and its action receiver. On this
// platform a movie player shows a placeholder (a blue rectangle framed in
// black, MoviePlayerPane.h) and plays nothing.
//
// A movie player is a RectControl: its record starts with the control
// base's fields, its own follow from byte 100.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

struct ClassSpec;

struct MoviePlayerInstance {
  ControlObject control;
  int32_t controller;
  int32_t playerType;
  uint8_t border;
  uint8_t hasStep;
  uint8_t speaker;
  uint8_t autoResize;
  uint8_t looping;
  uint8_t palindrome;
  uint8_t autoPlay;
  RuntimeObject* movie;  // locked while held
};
QN_ASSERT_OFFSET(MoviePlayerInstance, controller, 100);
QN_ASSERT_OFFSET(MoviePlayerInstance, playerType, 104);
QN_ASSERT_OFFSET(MoviePlayerInstance, border, 108);
QN_ASSERT_OFFSET(MoviePlayerInstance, autoPlay, 114);
QN_ASSERT_OFFSET(MoviePlayerInstance, movie, 116);
static_assert(sizeof(MoviePlayerInstance) == 120, "MoviePlayer layout");

// What a movie player's action object holds.
enum { kMovieActionPlay = 1, kMovieActionStop = 2 };
struct MoviePlayerActionInstance {
  RuntimeObject header;
  RuntimeObject* player;  // locked
  int32_t kind;
};
QN_ASSERT_OFFSET(MoviePlayerActionInstance, player, 24);
QN_ASSERT_OFFSET(MoviePlayerActionInstance, kind, 28);

ObjectDefinition* MoviePlayerClassDefinition();
ObjectDefinition* MoviePlayerActionClassDefinition();
extern const ClassSpec kMoviePlayerClass;
extern const ClassSpec kMoviePlayerActionClass;

extern "C" {
void MediaCreatePane(RuntimeObject* player);
void RuntimeMediaPlay(RuntimeObject* player);
void RuntimeMediaStop(RuntimeObject* player);
void RuntimeMediaDestructor(RuntimeObject* player);
void MediaControllerSetter(RuntimeObject* player, int32_t parameter, int32_t value);
void mediaControllerLoopingSetter(RuntimeObject* player, int32_t parameter, bool value);
void mediaControllerPalindromeSetter(RuntimeObject* player, int32_t parameter, bool value);
int32_t mediaControllerWidthGetter(RuntimeObject* player, int32_t parameter);
int32_t mediaControllerHeightGetter(RuntimeObject* player, int32_t parameter);
int32_t mediaMovieControllerGetter(RuntimeObject* player, int32_t parameter);
void mediaMovieSetter(RuntimeObject* player, int32_t parameter, RuntimeObject* movie);
RuntimeObject* mediaGetBoundPart(RuntimeObject* player, stringStorage* name);
void mediaActionPerformAction(RuntimeObject* action);
void mediaActionDestructor(RuntimeObject* action);
}

// The number of plays and stops that reached the (inert) play path; for
// tests.
int32_t MediaPlayRequests();
int32_t MediaStopRequests();
