/* Sounds from 'WAVE' resources in a console application, as compiled code
 * plays them (the driver, tests/e2e/test_sound.py, links the resources and
 * runs it against the test sound device):
 *   128: 8000 Hz mono, 129: 22050 Hz stereo, 130: 16000 Hz mono.
 * It prints what Volume and Pan read back, plays 128 and 129 at once,
 * plays 128 twice in a row (the second start cuts the first), and releases
 * 130 while it plays, then plays 129 again until its end. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void* RuntimeGetSoundFromResourceManager(uint16_t id);
void soundPlay(void* sound);
void soundStop(void* sound);
int8_t soundIsPlaying(void* sound);
void* SoundClone(void* sound);
int32_t SoundPanGetter(void* sound, int32_t parameter);
void SoundPanSetter(void* sound, int32_t parameter, int32_t pan);
int32_t SoundVolumeGetter(void* sound, int32_t parameter);
void SoundVolumeSetter(void* sound, int32_t parameter, int32_t volume);
void RuntimeDoEvents(int32_t ignored, int32_t milliseconds);

static void WaitFor(void* a, void* b) {
  for (int i = 0; i < 20000 && (soundIsPlaying(a) || (b && soundIsPlaying(b))); ++i)
    RuntimeDoEvents(0, 2);
}

static int32_t OnRun(void* app, void* args) {
  void* a = RuntimeGetSoundFromResourceManager(128);
  void* b = RuntimeGetSoundFromResourceManager(129);
  if (!a || !b) {
    lib_printf("no sound from the resources\n");
    return 1;
  }
  lib_printf("volume %d pan %d\n", SoundVolumeGetter(a, 0), SoundPanGetter(a, 0));
  SoundVolumeSetter(a, 0, 150);
  lib_printf("volume 150 reads %d\n", SoundVolumeGetter(a, 0));
  SoundVolumeSetter(a, 0, -5);
  lib_printf("volume -5 reads %d\n", SoundVolumeGetter(a, 0));
  SoundVolumeSetter(a, 0, 60);
  SoundPanSetter(a, 0, -300);
  lib_printf("pan -300 reads %d\n", SoundPanGetter(a, 0));
  SoundPanSetter(a, 0, 50);

  void* empty = RuntimeNewObject(RuntimeLookupClass(QN_STRING("Sound")));
  soundPlay(empty);
  lib_printf("a sound without a file: playing %d\n", soundIsPlaying(empty));
  void* copy = SoundClone(a);
  lib_printf("clone: volume %d pan %d\n", SoundVolumeGetter(copy, 0), SoundPanGetter(copy, 0));
  RuntimeUnlockObject(copy);
  RuntimeUnlockObject(empty);

  soundPlay(a);
  soundPlay(b);
  lib_printf("both playing: %d %d\n", soundIsPlaying(a), soundIsPlaying(b));
  WaitFor(a, b);
  lib_printf("both ended: %d %d\n", soundIsPlaying(a), soundIsPlaying(b));

  soundPlay(a);
  RuntimeDoEvents(0, 0);
  soundPlay(a);
  WaitFor(a, 0);

  void* released = RuntimeGetSoundFromResourceManager(130);
  soundPlay(released);
  RuntimeUnlockObject(released);
  soundPlay(b);
  WaitFor(b, 0);
  lib_printf("done\n");
  lib_fflush(0);
  RuntimeUnlockObject(a);
  RuntimeUnlockObject(b);
  return 0;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("SoundApp"), (void*)OnRun); }
