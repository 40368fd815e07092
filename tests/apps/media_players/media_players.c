/* The movie and note players as compiled code uses them, without a window:
 * MoviePlayer's properties and bound actions, a Movie's sizes, NotePlayer's
 * PlayNote and Instrument. Nothing plays on this platform; every call
 * returns. */
#include "QNRuntime.h"

/* OnRun creates a movie player, a note player and a movie by class name and stops with 1 if one of
   them is nil. It then drives the movie player through properties, bound action objects and direct
   calls, and after that the note player, printing what it reads back after each group. The objects
   live until the end, where their references are released. */
QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void* mediaGetBoundPart(void* player, const QNString* name);
void mediaActionPerformAction(void* action);
void mediaMovieSetter(void* player, int32_t parameter, void* movie);
void RuntimeMediaPlay(void* player);
void RuntimeMediaStop(void* player);
void notePlayerPlayNote(void* player, int32_t pitch, int32_t velocity);
void* openURLMovie(const QNString* url);

/* The looked-up class is not tested here; OnRun tests the resulting objects instead. */
static void* New(const QNString* name) { return RuntimeNewObject(RuntimeLookupClass(name)); }

static int32_t OnRun(void* app, void* args) {
  void* player = New(QN_STRING("MoviePlayer"));
  void* notes = New(QN_STRING("NotePlayer"));
  void* movie = New(QN_STRING("Movie"));
  if (!player || !notes || !movie) {
    lib_printf("a class is missing\n");
    return 1;
  }
  QNSetIntProperty(player, "Looping", 1);
  /* Repeats the value Looping already has, so the line printed below shows the state after a
     redundant set. */
  QNSetIntProperty(player, "Looping", 1);
  QNSetIntProperty(player, "Controller", 2);
  lib_printf("Looping %d Controller %d ControllerWidth %d ControllerHeight %d\n",
             QNGetIntProperty(player, "Looping"), QNGetIntProperty(player, "Controller"),
             QNGetIntProperty(player, "ControllerWidth"),
             QNGetIntProperty(player, "ControllerHeight"));
  /* The movie's sizes and handle are read only once the player has it; OnRun keeps its own
     reference and releases it at the end. */
  mediaMovieSetter(player, 0, movie);
  lib_printf("Movie %d x %d, handle %d\n", QNGetIntProperty(movie, "MovieWidth"),
             QNGetIntProperty(movie, "MovieHeight"), QNGetIntProperty(movie, "Handle"));

  void* play = mediaGetBoundPart(player, QN_STRING("getPlayAction"));
  void* stop = mediaGetBoundPart(player, QN_STRING("getStopAction"));
  /* Neither play nor stop: this result is only reported as present or nil, never performed. */
  void* other = mediaGetBoundPart(player, QN_STRING("getRewindAction"));
  lib_printf("bound parts: play %s, stop %s, other %s\n", play ? "yes" : "nil",
             stop ? "yes" : "nil", other ? "yes" : "nil");
  mediaActionPerformAction(play);
  mediaActionPerformAction(stop);
  /* Play and stop again, this time straight on the player instead of through the action objects. */
  RuntimeMediaPlay(player);
  RuntimeMediaStop(player);
  lib_printf("actions performed\n");
  RuntimeUnlockObject(play);
  RuntimeUnlockObject(stop);

  notePlayerPlayNote(notes, 60, 100);
  QNSetIntProperty(notes, "Instrument", 41);
  lib_printf("PlayNote(60, 100) returned; Instrument %d\n", QNGetIntProperty(notes, "Instrument"));
  /* The invalid top-level domain is reserved and never resolves, so the answer cannot depend on a
     real server. */
  lib_printf("OpenURLMovie: %s\n", openURLMovie(QN_STRING("http://example.invalid/a.mov"))
                                        ? "a movie"
                                        : "nil");
  /* A null stream flushes all output streams, so the lines are out before the objects are
     released. */
  lib_fflush(0);
  RuntimeUnlockObject(movie);
  RuntimeUnlockObject(player);
  RuntimeUnlockObject(notes);
  return 0;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("MediaApp"), (void*)OnRun); }
