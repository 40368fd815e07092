/*
 * Forwards the routines of the Sound class to the SoundImp that each object owns through its imp
 * field. The constructor creates that implementation and the destructor deletes it; in between,
 * the playing and property routines look it up through ImpOf and fall back to doing nothing or to
 * a zero, false or null answer.
 */
#include "graphics/sound/Sound.h"

#include "graphics/sound/SoundImpUnix.h"
#include "graphics/sound/SoundSource.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

SoundImp* ImpOf(RuntimeObject* self) {
  return self ? reinterpret_cast<SoundObject*>(self)->imp : nullptr;
}

}  // namespace

void SoundSetSource(RuntimeObject* sound, SoundSource* source, int32_t offset) {
  // Every implementation this program makes is a SoundImpUnix.
  SoundImpUnix* imp = dynamic_cast<SoundImpUnix*>(ImpOf(sound));
  // Ownership of source passed to this function with the call, so it must be destroyed when nobody
  // can take it.
  if (!imp) {
    delete source;
    return;
  }
  imp->SetSource(source, offset);
}

RuntimeObject* SoundNewFromPath(const char* path, uint32_t offset) {
  RuntimeObject* sound = DefinitionNewInstance(SoundClassDefinition());
  // The path source is created only once the object exists, so a failed instance leaves nothing to
  // free.
  if (sound) SoundSetSource(sound, new SoundPathSource(path), (int32_t)offset);
  return sound;
}

extern "C" void RuntimeSoundConstructor(RuntimeObject* self) {
  reinterpret_cast<SoundObject*>(self)->imp = new SoundImpUnix;
}

extern "C" void RuntimeSoundDestructor(RuntimeObject* self) {
  SoundObject* sound = reinterpret_cast<SoundObject*>(self);
  SoundImp* imp = sound->imp;
  // The field is cleared before the delete, so the object never points at a destroyed
  // implementation.
  sound->imp = nullptr;
  delete imp;
}

extern "C" void soundPlay(RuntimeObject* self) {
  if (SoundImp* imp = ImpOf(self)) imp->Play();
}

extern "C" void soundPlayLooping(RuntimeObject* self) {
  if (SoundImp* imp = ImpOf(self)) imp->PlayLooping();
}

extern "C" void soundStop(RuntimeObject* self) {
  if (SoundImp* imp = ImpOf(self)) imp->Stop();
}

extern "C" bool soundIsPlaying(RuntimeObject* self) {
  SoundImp* imp = ImpOf(self);
  return imp && imp->IsPlaying();
}

extern "C" RuntimeObject* SoundClone(RuntimeObject* self) {
  SoundImp* imp = ImpOf(self);
  if (!imp) return nullptr;
  RuntimeObject* copy = DefinitionNewInstance(SoundClassDefinition());
  if (!copy) return nullptr;
  SoundObject* sound = reinterpret_cast<SoundObject*>(copy);
  // The new instance may already hold an implementation of its own, which would leak if it were
  // simply overwritten.
  delete sound->imp;
  sound->imp = imp->Clone();
  return copy;
}

extern "C" int32_t SoundPanGetter(RuntimeObject* self, int32_t) {
  SoundImp* imp = ImpOf(self);
  return imp ? imp->GetPan() : 0;
}

extern "C" void SoundPanSetter(RuntimeObject* self, int32_t, int32_t pan) {
  // Out-of-range values are clamped rather than refused: -250 becomes -100.
  if (SoundImp* imp = ImpOf(self)) imp->SetPan(pan < -100 ? -100 : pan > 100 ? 100 : pan);
}

extern "C" int32_t SoundVolumeGetter(RuntimeObject* self, int32_t) {
  SoundImp* imp = ImpOf(self);
  return imp ? imp->GetVolume() : 0;
}

extern "C" void SoundVolumeSetter(RuntimeObject* self, int32_t, int32_t volume) {
  if (SoundImp* imp = ImpOf(self)) imp->SetVolume(volume < 0 ? 0 : volume > 100 ? 100 : volume);
}
