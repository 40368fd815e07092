/*
 * Stores the note player's instrument when there is a player; construction, destruction and
 * playing a note are empty routines.
 */
#include "controls/media/NotePlayer.h"

extern "C" void RuntimeNotePlayerConstructor(RuntimeObject*) {}
extern "C" void RuntimeNotePlayerDestructor(RuntimeObject*) {}
extern "C" void notePlayerPlayNote(RuntimeObject*, int32_t, int32_t) {}

extern "C" void notePlayerInstrumentSetter(RuntimeObject* player, int32_t, int32_t value) {
  if (player) reinterpret_cast<NotePlayerInstance*>(player)->instrument = value;
}
