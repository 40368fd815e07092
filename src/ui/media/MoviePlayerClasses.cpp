// The class descriptions of MoviePlayer, its action receiver and
// NotePlayer.
#include "graphics/media/Movie.h"
#include "objects/classes/ClassSpec.h"
#include "ui/media/MoviePlayer.h"

namespace {

// Describes what mediaGetBoundPart takes after the player itself: one string.
constexpr ParameterSpec kName[] = {{"name", gStringType}};

// Rows without a Setter are read and stored directly in the field, as AutoPlay is at offset 114.
// Rows with one are still read from the field, but a store goes through the routine; Movie needs
// this because the field holds a lock on its object, which a plain store would not move. The last
// three rows have no field behind them and are answered by their getters alone.
constexpr PropertySpec kPlayerProperties[] = {
    FieldProperty("AutoPlay", gBooleanType, offsetof(MoviePlayerInstance, autoPlay)),
    FieldProperty("PlayerType", gIntegerType, offsetof(MoviePlayerInstance, playerType)),
    FieldProperty("Controller", gIntegerType, offsetof(MoviePlayerInstance, controller))
        .Setter(QN_ROUTINE(MediaControllerSetter)),
    FieldProperty("Looping", gBooleanType, offsetof(MoviePlayerInstance, looping))
        .Setter(QN_ROUTINE(mediaControllerLoopingSetter)),
    FieldProperty("Palindrome", gBooleanType, offsetof(MoviePlayerInstance, palindrome))
        .Setter(QN_ROUTINE(mediaControllerPalindromeSetter)),
    FieldProperty("AutoResize", gBooleanType, offsetof(MoviePlayerInstance, autoResize)),
    FieldProperty("Border", gBooleanType, offsetof(MoviePlayerInstance, border)),
    FieldProperty("Speaker", gBooleanType, offsetof(MoviePlayerInstance, speaker)),
    FieldProperty("HasStep", gBooleanType, offsetof(MoviePlayerInstance, hasStep)),
    FieldProperty("Movie", MovieClassDefinition, offsetof(MoviePlayerInstance, movie))
        .Setter(QN_ROUTINE(mediaMovieSetter)),
    Property("ControllerWidth", gIntegerType, QN_ROUTINE(mediaControllerWidthGetter)),
    Property("ControllerHeight", gIntegerType, QN_ROUTINE(mediaControllerHeightGetter)),
    Property("QTMovieController", gIntegerType, QN_ROUTINE(mediaMovieControllerGetter)),
};

// The parameter lists leave out the player, which each routine takes as its first argument; Play
// and Stop take nothing else.
constexpr MethodSpec kPlayerMethods[] = {
    Sub("Play", QN_ROUTINE(RuntimeMediaPlay)),
    Sub("Stop", QN_ROUTINE(RuntimeMediaStop)),
    Function("getBoundPart", ObjectClassDefinition, kName, QN_ROUTINE(mediaGetBoundPart)),
};

constexpr HookInstanceSpec kPlayerHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(MediaCreatePane)),
};

// The empty CreatePane belongs to the control pane host, which registers at run time, so its
// address cannot be written into this constant. The row holds a function that supplies the address
// instead.
constexpr HookInstanceSpec kNoteHooks[] = {
    HookInstance("CreatePane", LateRoutine("NilCreatePane", MediaNilCreatePaneCode)),
};

// PerformAction needs no parameters: the action object itself carries the player and the kind, 1
// for play and 2 for stop.
constexpr MethodSpec kActionMethods[] = {
    Sub("PerformAction", QN_ROUTINE(mediaActionPerformAction)),
};

// The order must match the arguments of notePlayerPlayNote after the player. Both are integers, so
// swapping the rows would still compile.
constexpr ParameterSpec kNote[] = {{"pitch", gIntegerType}, {"velocity", gIntegerType}};

// Reads take the field at offset 100 directly; stores go through the setter.
constexpr PropertySpec kNoteProperties[] = {
    FieldProperty("Instrument", gIntegerType, offsetof(NotePlayerInstance, instrument))
        .Setter(QN_ROUTINE(notePlayerInstrumentSetter)),
};

constexpr MethodSpec kNoteMethods[] = {
    Sub("PlayNote", kNote, QN_ROUTINE(notePlayerPlayNote)),
};

}  // namespace

// The control base registers their super classes (RectControl, Control)
// and NotePlayer's empty CreatePane; without it they derive from Object.
constexpr ClassSpec kMoviePlayerClass =
    ClassSpec("MoviePlayer", MoviePlayerClassDefinition, sizeof(MoviePlayerInstance))
        .Super(RectControlBaseClass)
        .Finalizer(QN_ROUTINE(RuntimeMediaDestructor))
        .Properties(kPlayerProperties)
        .Methods(kPlayerMethods)
        .HookInstances(kPlayerHooks);

// The instance is a header with a player and a kind, without the control fields, so no control
// super class is named.
constexpr ClassSpec kMoviePlayerActionClass =
    ClassSpec("MoviePlayerAction", MoviePlayerActionClassDefinition,
              sizeof(MoviePlayerActionInstance))
        .Finalizer(QN_ROUTINE(mediaActionDestructor))
        .Methods(kActionMethods);

// The 104 bytes are the 100 of the control base followed by the instrument. The base's fields must
// stay first, since the super class finds them at its own offsets.
constexpr ClassSpec kNotePlayerClass =
    ClassSpec("NotePlayer", NotePlayerClassDefinition, sizeof(NotePlayerInstance))
        .Super(ControlBaseClass)
        .Initializer(QN_ROUTINE(RuntimeNotePlayerConstructor))
        .Finalizer(QN_ROUTINE(RuntimeNotePlayerDestructor))
        .Properties(kNoteProperties)
        .Methods(kNoteMethods)
        .HookInstances(kNoteHooks);

// The spec is the template argument, so each class has its own instantiation of DefinitionOf.
ObjectDefinition* MoviePlayerClassDefinition() { return DefinitionOf<kMoviePlayerClass>(); }
ObjectDefinition* MoviePlayerActionClassDefinition() {
  return DefinitionOf<kMoviePlayerActionClass>();
}
ObjectDefinition* NotePlayerClassDefinition() { return DefinitionOf<kNotePlayerClass>(); }
