/* Pictures and sounds from files through FolderItem, as compiled code calls
 * them: each picture file the driver (tests/e2e/test_picture_files.py) made
 * beside the application is opened and its size printed, then saved again
 * as a bitmap ("<name>.saved") for the driver to compare pixel by pixel;
 * the saved 3 x 1 picture is reopened without an extension; damaged files
 * give nil, and so do files declaring more pixels than a picture holds
 * (without costing their size in memory, or ending the run); unsupported
 * formats raise; sound files give Sound objects, and the WAVE file plays
 * through the file it was opened from. */
#include "QNRuntime.h"
#include "QNTry.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void* RuntimeGetFolderItem(const QNString* path, int32_t pathMode);
void* FolderItemOpenImage(void* item);
void* FolderItemOpenVectorImage(void* item);
void* FolderItemOpenSound(void* item);
void FolderItemSaveAsPicture(void* item, void* picture, const QNString* format);
void soundPlay(void* sound);
int8_t soundIsPlaying(void* sound);
void RuntimeDoEvents(int32_t ignored, int32_t milliseconds);
const QNString* stringGetter(void* o, int32_t offset);

static const char* ClassName(void* object) {
  return object ? QN_TEXT(QNClassOf(object)->className) : "nil";
}

/* Opens the picture, prints its size and saves it as a bitmap into save
 * (when given). */
static void Picture(const char* label, const QNString* name, const QNString* save) {
  void* item = RuntimeGetFolderItem(name, 0);
  void* picture = FolderItemOpenImage(item);
  if (!picture) {
    lib_printf("%s: nil\n", label);
  } else {
    lib_printf("%s: %s %dx%d\n", label, ClassName(picture), QNGetIntProperty(picture, "Width"),
               QNGetIntProperty(picture, "Height"));
    if (save) {
      void* out = RuntimeGetFolderItem(save, 0);
      FolderItemSaveAsPicture(out, picture, QN_STRING(""));
      RuntimeUnlockObject(out);
    }
  }
  RuntimeUnlockObject(picture);
  RuntimeUnlockObject(item);
}

/* Opens the sound; with play, plays it to its end (the driver's test
 * device keeps the samples). */
static void Sound(const char* label, const QNString* name, int play) {
  void* item = RuntimeGetFolderItem(name, 0);
  void* sound = FolderItemOpenSound(item);
  lib_printf("%s: %s\n", label, ClassName(sound));
  if (sound && play) {
    soundPlay(sound);
    int started = soundIsPlaying(sound);
    for (int i = 0; i < 20000 && soundIsPlaying(sound); ++i) RuntimeDoEvents(0, 2);
    lib_printf("%s played %d, ended %d\n", label, started, !soundIsPlaying(sound));
  }
  RuntimeUnlockObject(sound);
  RuntimeUnlockObject(item);
}

/* The exception a call raised: its class and message. */
static void Report(const char* label, void* exception) {
  if (!exception) {
    lib_printf("%s: nothing raised\n", label);
    return;
  }
  PropertyEntry* p = QNFindProperty(exception, "Message");
  const QNString* message =
      p ? ((const QNString* (*)(void*, int32_t))p->getter)(exception, p->parameter) : 0;
  lib_printf("%s: %s [%s]\n", label, ClassName(exception), message ? QN_TEXT(message) : "");
  RuntimeUnlockString(message);
  RuntimeUnlockObject(exception);
}

static void OpenVector(void* item) { RuntimeUnlockObject(FolderItemOpenVectorImage(item)); }

static void* gSaveTarget;
static void* gSavePicture;
static void SaveAsFormatOne(void* unused) {
  FolderItemSaveAsPicture(gSaveTarget, gSavePicture, QN_STRING("1"));
}
static void SaveAsFormatTiff(void* unused) {
  FolderItemSaveAsPicture(gSaveTarget, gSavePicture, QN_STRING("tiff"));
}

static void Unsupported(void) {
  void* item = RuntimeGetFolderItem(QN_STRING("red3x1.png"), 0);
  Report("vector picture", TryCall(OpenVector, item));
  gSavePicture = FolderItemOpenImage(item);
  gSaveTarget = RuntimeGetFolderItem(QN_STRING("never.bmp"), 0);
  Report("save format 1", TryCall(SaveAsFormatOne, 0));
  Report("save format tiff", TryCall(SaveAsFormatTiff, 0));
  RuntimeUnlockObject(gSaveTarget);
  RuntimeUnlockObject(gSavePicture);
  RuntimeUnlockObject(item);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  Picture("png", QN_STRING("red3x1.png"), QN_STRING("red3x1"));
  Picture("bitmap without extension", QN_STRING("red3x1"), QN_STRING("red3x1.again"));
  Picture("upper-case PNG", QN_STRING("CHECKS.PNG"), QN_STRING("checks.saved"));
  Picture("jpeg", QN_STRING("blocks.jpeg"), QN_STRING("blocks.saved"));
  Picture("jpg", QN_STRING("blocks.jpg"), 0);
  Picture("gif", QN_STRING("checks.gif"), QN_STRING("gif.saved"));
  Picture("xpm", QN_STRING("checks.xpm"), QN_STRING("xpm.saved"));
  Picture("odd width bitmap", QN_STRING("odd.bmp"), QN_STRING("odd.saved"));
  Picture("gif frame smaller than the picture", QN_STRING("frame.gif"), QN_STRING("frame.saved"));
  Picture("interlaced png", QN_STRING("interlaced.png"), QN_STRING("interlaced.saved"));
  Picture("xpm wider than the display", QN_STRING("wide.xpm"), 0);
  Picture("gif of 9000 x 9000", QN_STRING("square.gif"), 0);
  Picture("gif of 60000 x 60000", QN_STRING("huge.gif"), 0);
  Picture("png of 20000 x 20000", QN_STRING("huge.png"), 0);
  Picture("png of 32767 x 2", QN_STRING("long.png"), 0);
  Picture("truncated png", QN_STRING("truncated.png"), 0);
  Picture("truncated interlaced png", QN_STRING("truncated-interlaced.png"), 0);
  Picture("truncated gif", QN_STRING("truncated.gif"), 0);
  Picture("truncated jpeg", QN_STRING("truncated.jpeg"), 0);
  Picture("truncated bitmap", QN_STRING("truncated"), 0);
  Picture("bitmap header only", QN_STRING("header-only"), 0);
  Picture("garbage gif", QN_STRING("garbage.gif"), 0);
  Picture("text file", QN_STRING("notes"), 0);
  Picture("missing file", QN_STRING("missing.png"), 0);
  Unsupported();
  Sound("wave", QN_STRING("tone.wav"), 1);
  Sound("aiff", QN_STRING("tone.aiff"), 0);
  Sound("mp3", QN_STRING("song.mp3"), 0);
  Sound("missing sound", QN_STRING("missing.wav"), 0);
  lib_fflush(0);
  RuntimeExit();
}
