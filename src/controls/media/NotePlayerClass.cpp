// The class description of NotePlayer: a Control without a pane.
#include "ui/controlbase/Control.h"
#include "controls/media/NotePlayer.h"
#include "objects/classes/ClassSpec.h"

namespace {

// The order matches the arguments of notePlayerPlayNote after the player itself: pitch, then
// velocity.
constexpr ParameterSpec kNote[] = {{"pitch", gIntegerType}, {"velocity", gIntegerType}};

// The instrument is the one value the control keeps, and its setter ignores a null player.
constexpr PropertySpec kProperties[] = {
    FieldProperty("Instrument", gIntegerType, offsetof(NotePlayerInstance, instrument))
        .Setter(QN_ROUTINE(notePlayerInstrumentSetter)),
};

constexpr MethodSpec kMethods[] = {
    Sub("PlayNote", kNote, QN_ROUTINE(notePlayerPlayNote)),
};

constexpr HookInstanceSpec kHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(NilCreatePane)),
};

}  // namespace

// The super is the plain control class and not the rectangular one, in keeping with a control that
// has no pane. The initializer and finalizer have empty bodies, since the record holds no
// reference to set up or release.
constexpr ClassSpec kNotePlayerClass =
    ClassSpec("NotePlayer", NotePlayerClassDefinition, sizeof(NotePlayerInstance))
        .Super(ControlClassDefinition)
        .Initializer(QN_ROUTINE(RuntimeNotePlayerConstructor))
        .Finalizer(QN_ROUTINE(RuntimeNotePlayerDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .HookInstances(kHooks);

ObjectDefinition* NotePlayerClassDefinition() { return DefinitionOf<kNotePlayerClass>(); }
