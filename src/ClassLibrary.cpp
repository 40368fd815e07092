// The class lists, one row per class. Adding a class is adding its row
// here (and including its header): its description and entry points come
// with it. Classes of layers not built yet have no row yet.
#include "ClassLibrary.h"

#include "ClassPlaceholders.h"

#include "builtins/data/Blowfish.h"
#include "controls/base/Control.h"
#include "controls/dock/DockItem.h"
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
#include "builtins/system/SystemModule.h"
#include "builtins/text/EndOfLine.h"
#include "controls/container/ContainerControl.h"
#include "controls/embedded/EmbeddedWindowControl.h"
#include "files/folderitem/FolderItem.h"
#include "files/folderitem/Permissions.h"
#include "files/folderitem/ResourceFork.h"
#include "files/dialogs/FolderItemDialog.h"
#include "files/volumes/VirtualVolume.h"
#include "files/special/SpecialFolder.h"
#include "files/streams/BinaryStream.h"
#include "files/streams/TextInputStream.h"
#include "files/streams/TextOutputStream.h"
#include "graphics/pictures/Picture.h"
#include "graphics/media/Movie.h"
#include "graphics/printing/PrinterSetup.h"
#include "graphics/shapes/Object2D.h"
#include "graphics/sound/Sound.h"
#include "net/interfaces/NetworkInterfaceObject.h"
#include "graphics/pictures/RGBSurface.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "net/objects/IPCSocketObject.h"
#include "net/objects/ServerSocketObject.h"
#include "net/objects/SocketObject.h"
#include "net/objects/UDPSocketObject.h"
#include "net/serial/Serial.h"
#include "objects/introspection/ObjectCursor.h"
#include "objects/introspection/RuntimeModule.h"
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
#include "ui/clipboard/Clipboard.h"
#include "ui/dialogs/MessageDialog.h"
#include "ui/drag/DragItem.h"
#include "ui/input/Keyboard.h"
#include "ui/input/MouseCursor.h"
#include "ui/input/Screen.h"
#include "ui/media/MoviePlayer.h"
#include "ui/menus/ContextualMenu.h"
#include "ui/menus/MenuLayer.h"
#include "ui/menus/SpecialMenuItems.h"
#include "ui/windows/MDIWindow.h"
#include "ui/windows/WindowObject.h"

namespace {

// The intrinsic classes that are not controls, in exactly this order.
constexpr ClassRow kIntrinsicClasses[] = {
    // 1. NetworkInterface, _QuicktimeInstallStatus, the system module, the
    // shared interfaces.
    kNetworkInterfaceClass,
    kQuickTimeInstallStatusClass,
    kSystemClass,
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
    kNetworkClass,
    Group(kAppleEventClasses),
    kCursorsClass,
    Group(kObject2DClasses),
    // 9. The menu items, Clipboard, the folder-item dialogs, MDIWindow, the
    // menu classes, MessageDialog, the key chain classes, DockItem,
    // DragItem, Screen.
    kQuitMenuItemClass,
    kPrefsMenuItemClass,
    kAppleMenuItemClass,
    Group(kMenuClasses),
    kMessageDialogButtonClass,
    kActionButtonClass,
    kCancelButtonClass,
    kAlternateActionButtonClass,
    kMessageDialogClass,
    kClipboardClass,
    kFolderItemDialogClass,
    kOpenDialogClass,
    kSaveAsDialogClass,
    kSelectFolderDialogClass,
    kMDIWindowClass,
    kKeyChainClass,
    kKeyChainItemClass,
    kDockItemClass,
    kDragItemClass,
    kScreenClass,
    // 10. Application, last.
    kApplicationClass,
};

// The control classes, and the classes of other layers that register with
// them, in exactly this order.
constexpr ClassRow kControlClasses[] = {
    // 1. The sockets.
    kSocketCoreClass,
    kTCPSocketClass,
    kUDPSocketClass,
    kDatagramClass,
    kServerSocketClass,
    kSocketClass,
    kIPCSocketClass,
    // 2. Object; 3. Timer.
    kObjectClass,
    kTimerClass,
    // 4. Serial ports; 5. DatabaseQuery.
    kSerialClass,
    kSerialPortClass,
    kPlaceholderDatabaseQuery,
    // 6. RGBSurface, PicturePacker (it registers itself too), Graphics.
    kRGBSurfaceClass,
    kPictureClass,
    kPlaceholderPicturePacker,
    kGraphicsClass,
    // 7. Control, RectControl.
    kControlClass,
    kRectControlClass,
    // 8. The list box classes.
    kPlaceholderlistSelectionProvider,
    kPlaceholderListColumn,
    kPlaceholderListbox,
    kPlaceholderOldListbox,
    kPlaceholderSysListboxAction,
    kPlaceholderlistColumnValueProvider,
    // 9. Canvas, StaticText; 10. ContextualMenu; 11. ScrollBar, Slider.
    kPlaceholderCanvas,
    kPlaceholderStaticText,
    kContextualMenuClass,
    kPlaceholderScrollBar,
    kPlaceholderSlider,
    // 12. Window, ContainerControl, EmbeddedWindowControl.
    kWindowClass,
    kContainerControlClass,
    kEmbeddedWindowControlClass,
    // 13. GroupBox ... ProgressBar.
    kPlaceholderGroupBox,
    kPlaceholderLine,
    kPlaceholderOval,
    kPlaceholderRoundRectangle,
    kPlaceholderRectangle,
    kPlaceholderEditField,
    kPlaceholderPagePanel,
    kPlaceholderOLEContainer,
    kPlaceholderSysPopupRowTag,
    kPlaceholderProgressBar,
    // 14. _PaneChild; 15. PrinterSetup; 16. MoviePlayer and its action.
    kPaneChildInterface,
    kPrinterSetupClass,
    kMoviePlayerClass,
    kMoviePlayerActionClass,
    // 17. The buttons, PopupMenu, ComboBox.
    kPlaceholderPushButton,
    kPlaceholderCheckBox,
    kPlaceholderRadioButton,
    kPlaceholderPopupMenu,
    kPlaceholderComboBox,
    // 18. NotePlayer, Movie, Sound; 19. StyledTextPrinter; 20. TabPanel.
    kNotePlayerClass,
    kMovieClass,
    kSoundClass,
    kPlaceholderStyledTextPrinter,
    kPlaceholderTabPanel,
    // 21. MouseCursor.
    kMouseCursorClass,
    // 22. DataControlAction, DataControl; 23. TrayItem.
    kPlaceholderDataControlAction,
    kPlaceholderDataControl,
    kTrayItemClass,
};

// Classes that compiled code meets but finds by no name: the boxes of
// variants.
constexpr ClassRow kUnnamedClasses[] = {
    kVariantIntegerClass, kVariantUIntegerClass, kVariantStringClass,
    kVariantDoubleClass,  kVariantBooleanClass,  kVariantColorClass,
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
