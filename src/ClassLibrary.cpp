// The class lists, one row per class. Adding a class is adding its row
// here (and including its header): its description and entry points come
// with it. Classes of layers not built yet have no row yet.
#include "ClassLibrary.h"

#include "builtins/data/Blowfish.h"
#include "builtins/data/Collection.h"
#include "builtins/data/Dictionary.h"
#include "builtins/data/MemoryBlock.h"
#include "builtins/dates/Date.h"
#include "builtins/encodings/EncodingsModule.h"
#include "builtins/encodings/TextConverter.h"
#include "builtins/encodings/TextEncoding.h"
#include "builtins/math/Bitwise.h"
#include "builtins/math/Random.h"
#include "builtins/platform/InertPlatform.h"
#include "builtins/text/EndOfLine.h"
#include "files/FolderItem.h"
#include "files/Permissions.h"
#include "files/ResourceFork.h"
#include "files/volumes/VirtualVolume.h"
#include "files/special/SpecialFolder.h"
#include "files/streams/BinaryStream.h"
#include "files/streams/TextInputStream.h"
#include "files/streams/TextOutputStream.h"
#include "graphics/Picture.h"
#include "graphics/media/Movie.h"
#include "graphics/printing/PrinterSetup.h"
#include "graphics/shapes/Object2D.h"
#include "graphics/sound/Sound.h"
#include "net/objects/IPCSocketObject.h"
#include "net/objects/ServerSocketObject.h"
#include "net/objects/SocketObject.h"
#include "objects/ObjectCursor.h"
#include "objects/RuntimeModule.h"
#include "objects/classes/ClassList.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantClass.h"
#include "runtime/app/Application.h"
#include "runtime/app/ApplicationInterfaces.h"
#include "runtime/app/ConsoleApplication.h"
#include "runtime/app/ConsoleApplicationStreams.h"
#include "runtime/loop/Timer.h"
#include "runtime/threads/CriticalSection.h"
#include "runtime/threads/Mutex.h"
#include "runtime/threads/Semaphore.h"
#include "runtime/threads/Thread.h"
#include "ui/input/Keyboard.h"
#include "ui/input/MouseCursor.h"
#include "ui/input/Screen.h"
#include "ui/media/MoviePlayer.h"

namespace {

// The intrinsic classes that are not controls, in exactly this order.
constexpr ClassRow kIntrinsicClasses[] = {
    // 1. NetworkInterface, _QuicktimeInstallStatus, the system module, the
    // shared interfaces.
    kReadableInterface,
    kWriteableInterface,
    kPollableInterface,
    // 2. Console applications.
    kConsoleApplicationClass,
    kStandardInputStreamClass,
    kStandardOutputStreamClass,
    kServiceApplicationClass,
    // 3. RegistryItem, the threads, the value classes.
    kRegistryItemClass,
    kThreadClass,
    kSemaphoreClass,
    kCriticalSectionClass,
    kMutexClass,
    kCollectionElementClass,
    kCollectionClass,
    kDateClass,
    // 4. The database classes, the data-binding classes.
    // 5. MemoryBlock, Variant, Dictionary, the virtual volume class.
    kMemoryBlockClass,
    kVariantClass,
    kDictionaryClass,
    // 6. The text and binary streams, ResourceFork, Bitwise, Random,
    // EndOfLine, _Keyboard, FolderItem, Permissions, VirtualVolume.
    kTextInputStreamClass,
    kTextOutputStreamClass,
    kBinaryStreamClass,
    kResourceForkClass,
    Module(kBitwiseModule),
    kRandomClass,
    kEndOfLineClass,
    kKeyboardClass,
    kFolderItemClass,
    kPermissionsClass,
    kVirtualVolumeClass,
    // 7. TextEncoding, TextConverter, _Encodings, the runtime module,
    // ObjectCursor, _Blowfish.
    kTextEncodingClass,
    kTextConverterClass,
    kEncodingsModule,
    kRuntimeModuleClass,
    kObjectCursorClass,
    kBlowfishClass,
    // 8. The styled-text classes, the exception classes, SpecialFolder,
    // the network module, OLEObject, OLEParameter, the Apple event
    // classes, _Cursors, the 2D object classes.
    Group(kExceptionClasses),
    kSpecialFolderClass,
    Group(kAppleEventClasses),
    kCursorsClass,
    Group(kObject2DClasses),
    // 9. The menu items, Clipboard, the folder-item dialogs, MDIWindow, the
    // menu classes, MessageDialog, the key chain classes, DockItem,
    // DragItem, Screen.
    kKeyChainClass,
    kKeyChainItemClass,
    kScreenClass,
    // 10. Application, last.
    kApplicationClass,
};

// The control classes, and the classes of other layers that register with
// them, in exactly this order.
constexpr ClassRow kControlClasses[] = {
    // The socket classes stand first.
    // UDPSocket, Datagram and ServerSocket stand between TCPSocket and
    // Socket, IPCSocket after it.
    kSocketCoreClass,
    kTCPSocketClass,
    kServerSocketClass,
    kSocketClass,
    kIPCSocketClass,
    kObjectClass,
    kTimerClass,
    // Serial, SerialPort; DatabaseQuery; RGBSurface, PicturePacker,
    // Graphics; Control, RectControl; the list box classes; Canvas,
    // StaticText; ContextualMenu; ScrollBar, Slider; Window,
    // ContainerControl, EmbeddedWindowControl; GroupBox ... ProgressBar;
    // _PaneChild; PrinterSetup; MoviePlayer; the buttons, PopupMenu,
    // ComboBox; NotePlayer, Movie, Sound; StyledTextPrinter; TabPanel.
    kPrinterSetupClass,
    kMoviePlayerClass,
    kNotePlayerClass,
    kMovieClass,
    kSoundClass,
    kMouseCursorClass,
    // DataControlAction, DataControl; TrayItem.
};

// Classes that compiled code meets but finds by no name: the boxes of
// variants, pictures.
constexpr ClassRow kUnnamedClasses[] = {
    kVariantIntegerClass, kVariantUIntegerClass, kVariantStringClass,
    kVariantDoubleClass,  kVariantBooleanClass,  kVariantColorClass,
    kPictureClass,
    kMoviePlayerActionClass,
};

constexpr Rows<ClassRow> kLists[] = {kIntrinsicClasses, kControlClasses, kUnnamedClasses};

}  // namespace

void RegisterIntrinsicClasses() { RegisterClassRows(kIntrinsicClasses); }

void RegisterControlClasses() { RegisterClassRows(kControlClasses); }

void ForEachClass(void (*visit)(const ClassSpec& spec, void* context), void* context) {
  ForEachClassOfRows(kLists, visit, context);
}

void ForEachClassRoutine(void (*visit)(const Routine& routine, void* context), void* context) {
  ForEachRoutineOfRows(kLists, visit, context);
}
