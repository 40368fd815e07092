// The dialect's MoviePlayer control, its action receiver and the
// NotePlayer. On this platform a movie player shows a placeholder (a blue
// rectangle framed in black) and plays nothing; a note player is silent.
//
// Both are controls: their first 100 bytes are the control base's fields
// (the object header among them), their own fields follow.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"
#include "support/memory/Toolbox.h"
#include "ui/windows/WindowControlLink.h"

class SubPane;


struct MoviePlayerInstance {
  RuntimeObject header;
  uint8_t controlFields[kControlFieldsSize - sizeof(RuntimeObject)];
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

struct NotePlayerInstance {
  RuntimeObject header;
  uint8_t controlFields[kControlFieldsSize - sizeof(RuntimeObject)];
  int32_t instrument;
};
QN_ASSERT_OFFSET(NotePlayerInstance, instrument, 100);
static_assert(sizeof(NotePlayerInstance) == 104, "NotePlayer layout");

ObjectDefinition* MoviePlayerClassDefinition();
ObjectDefinition* MoviePlayerActionClassDefinition();
ObjectDefinition* NotePlayerClassDefinition();
extern const ClassSpec kMoviePlayerClass;
extern const ClassSpec kMoviePlayerActionClass;
extern const ClassSpec kNotePlayerClass;

// Where a control's pane goes, as the control base knows it: the window
// pane, the panel page, the bounds, Visible and the pane of the initial
// parent (null for none). The control base registers it, and the store of
// the pane into the control; until then MediaCreatePane makes no pane.
struct ControlPaneSite {
  SubPane* window;
  int32_t panelIndex;
  QN::Rect bounds;
  bool visible;
  SubPane* initialParent;
};
struct ControlPaneHost {
  bool (*site)(RuntimeObject* control, ControlPaneSite* out);
  SubPane* (*pane)(RuntimeObject* control);
  void (*setPane)(RuntimeObject* control, SubPane* pane);
  // The CreatePane of a control without a pane.
  void (*nilCreatePane)(RuntimeObject* control);
};
void RegisterControlPaneHost(const ControlPaneHost& host);
// The host's empty CreatePane, as a routine address (null without one).
void* MediaNilCreatePaneCode();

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

void RuntimeNotePlayerConstructor(RuntimeObject* player);
void RuntimeNotePlayerDestructor(RuntimeObject* player);
void notePlayerPlayNote(RuntimeObject* player, int32_t pitch, int32_t velocity);
void notePlayerInstrumentSetter(RuntimeObject* player, int32_t parameter, int32_t value);
}

// The number of plays and stops that reached the (inert) play path; for
// tests.
int32_t MediaPlayRequests();
int32_t MediaStopRequests();
