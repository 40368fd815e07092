// The dialect's NotePlayer control: it keeps its instrument and plays
// nothing on this platform. A Control without a pane: its record starts
// with the control base's fields, its own follow from byte 100.
#pragma once
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

struct ClassSpec;

struct NotePlayerInstance {
  ControlObject control;
  int32_t instrument;
};
QN_ASSERT_OFFSET(NotePlayerInstance, instrument, 100);
static_assert(sizeof(NotePlayerInstance) == 104, "NotePlayer layout");

ObjectDefinition* NotePlayerClassDefinition();
extern const ClassSpec kNotePlayerClass;

extern "C" {
void RuntimeNotePlayerConstructor(RuntimeObject* player);
void RuntimeNotePlayerDestructor(RuntimeObject* player);
void notePlayerPlayNote(RuntimeObject* player, int32_t pitch, int32_t velocity);
void notePlayerInstrumentSetter(RuntimeObject* player, int32_t parameter, int32_t value);
}
