// The class description of Sound.
#include "graphics/sound/Sound.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Reads and writes of these properties go through the routines in Sound.cpp, whose setters clamp:
// assigning 150 to Volume sets 100.
constexpr PropertySpec kProperties[] = {
    Property("Pan", gIntegerType, QN_ROUTINE(SoundPanGetter), QN_ROUTINE(SoundPanSetter)),
    Property("Volume", gIntegerType, QN_ROUTINE(SoundVolumeGetter),
             QN_ROUTINE(SoundVolumeSetter)),
};

// Clone names the SoundClassDefinition function itself as its type, not the result of a call,
// which keeps this table a compile-time constant.
constexpr MethodSpec kMethods[] = {
    Sub("Play", QN_ROUTINE(soundPlay)),
    Sub("PlayLooping", QN_ROUTINE(soundPlayLooping)),
    Sub("Stop", QN_ROUTINE(soundStop)),
    Function("IsPlaying", gBooleanType, QN_ROUTINE(soundIsPlaying)),
    Function("Clone", SoundClassDefinition, QN_ROUTINE(SoundClone)),
};

}  // namespace

// The instance size covers the imp pointer behind the header, which the initializer fills and the
// finalizer deletes.
constexpr ClassSpec kSoundClass = ClassSpec("Sound", SoundClassDefinition, sizeof(SoundObject))
                                      .ConsoleSafe()
                                      .Initializer(QN_ROUTINE(RuntimeSoundConstructor))
                                      .Finalizer(QN_ROUTINE(RuntimeSoundDestructor))
                                      .Properties(kProperties)
                                      .Methods(kMethods);

ObjectDefinition* SoundClassDefinition() { return DefinitionOf<kSoundClass>(); }
