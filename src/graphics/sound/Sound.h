// The dialect's Sound: plays a sound file once or looping, with a volume
// and a left/right balance, through its platform implementation
// (graphics/sound/SoundImp.h). Every member does nothing (or answers 0 or
// False) for a sound without an implementation.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

class SoundImp;
class SoundSource;

struct SoundObject {
  RuntimeObject header;
  SoundImp* imp;  // owned
};
QN_ASSERT_OFFSET(SoundObject, imp, 24);
static_assert(sizeof(SoundObject) == 28, "Sound layout");

// The class definition "Sound", built once on first request.
ObjectDefinition* SoundClassDefinition();
extern const ClassSpec kSoundClass;

// Gives the sound its file: the implementation takes over source (any
// previous one is destroyed); offset is where the sound's bytes start in
// the file. Nothing happens for a nil sound or one without an
// implementation (source is then destroyed).
void SoundSetSource(RuntimeObject* sound, SoundSource* source, int32_t offset);
// A new Sound playing the file at path from offset on; null when the
// object cannot be made. The resource manager makes its sounds so.
RuntimeObject* SoundNewFromPath(const char* path, uint32_t offset);

extern "C" {
void RuntimeSoundConstructor(RuntimeObject* self);
void RuntimeSoundDestructor(RuntimeObject* self);
void soundPlay(RuntimeObject* self);
void soundPlayLooping(RuntimeObject* self);
void soundStop(RuntimeObject* self);
bool soundIsPlaying(RuntimeObject* self);
RuntimeObject* SoundClone(RuntimeObject* self);
int32_t SoundPanGetter(RuntimeObject* self, int32_t parameter);
void SoundPanSetter(RuntimeObject* self, int32_t parameter, int32_t pan);
int32_t SoundVolumeGetter(RuntimeObject* self, int32_t parameter);
void SoundVolumeSetter(RuntimeObject* self, int32_t parameter, int32_t volume);
}
