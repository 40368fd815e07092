// The class descriptions of MoviePlayer and its action receiver.
#include "ui/controlbase/Control.h"
#include "controls/media/MoviePlayer.h"
#include "graphics/media/Movie.h"
#include "objects/classes/ClassSpec.h"
#include "runtime/binding/BindingInterfaces.h"

namespace {

// Parameter list of getBoundPart, which understands the names "getPlayAction" and "getStopAction".
constexpr ParameterSpec kName[] = {{"name", gStringType}};

// Rows without a setter routine are described by their field alone. Movie needs its setter because
// the field owns a lock: a bare store would leave the old movie locked and the new one unlocked.
// Looping and Palindrome go through setters that also consult the media registry. The last three
// rows name no field, as their getters work out the value, and they are given no setter.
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

// Play and Stop are the routines that the action object calls too, so a change to either shows in
// both ways of starting and stopping.
constexpr MethodSpec kPlayerMethods[] = {
    Sub("Play", QN_ROUTINE(RuntimeMediaPlay)),
    Sub("Stop", QN_ROUTINE(RuntimeMediaStop)),
    Function("getBoundPart", ObjectClassDefinition, kName, QN_ROUTINE(mediaGetBoundPart)),
};

constexpr HookInstanceSpec kPlayerHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(MediaCreatePane)),
};

constexpr MethodSpec kActionMethods[] = {
    Sub("PerformAction", QN_ROUTINE(mediaActionPerformAction)),
};

// The two interfaces belong to the two ends of a binding: the player hands out an action through
// getBoundPart, and that action receives the notification through PerformAction.
constexpr DefinitionGetter kPlayerInterfaces[] = {BindingPartInterfaceDefinition};
constexpr DefinitionGetter kActionInterfaces[] = {ActionNotificationReceiverInterfaceDefinition};

}  // namespace

// The size takes in the control base's fields, which come first in the record. The finalizer
// releases the movie that mediaMovieSetter locked.
constexpr ClassSpec kMoviePlayerClass =
    ClassSpec("MoviePlayer", MoviePlayerClassDefinition, sizeof(MoviePlayerInstance))
        .Super(RectControlClassDefinition)
        .Finalizer(QN_ROUTINE(RuntimeMediaDestructor))
        .Properties(kPlayerProperties)
        .Methods(kPlayerMethods)
        .HookInstances(kPlayerHooks)
        .Interfaces(kPlayerInterfaces);

// The action is no control: its record starts with a plain object header, and no control class is
// named as its super. Its finalizer releases the player locked in mediaGetBoundPart.
constexpr ClassSpec kMoviePlayerActionClass =
    ClassSpec("MoviePlayerAction", MoviePlayerActionClassDefinition,
              sizeof(MoviePlayerActionInstance))
        .Finalizer(QN_ROUTINE(mediaActionDestructor))
        .Methods(kActionMethods)
        .Interfaces(kActionInterfaces);

ObjectDefinition* MoviePlayerClassDefinition() { return DefinitionOf<kMoviePlayerClass>(); }
ObjectDefinition* MoviePlayerActionClassDefinition() {
  return DefinitionOf<kMoviePlayerActionClass>();
}
