// The class lists, one row per class, in registration order. A row names
// the class's description and declares it (objects/classes/ClassList.h),
// so adding a class is adding its row here, or turning its placeholder's
// row into the class's own: its description and entry points come with it,
// and nothing is included. The lists stand at global scope, where the rows
// declare the descriptions they name.
#include "ClassLibrary.h"

#include "objects/classes/ClassList.h"

// The intrinsic classes that are not controls, in exactly this order.
constexpr ClassRow kIntrinsicClasses[] = {
    // 1. NetworkInterface, _QuicktimeInstallStatus, the system module, the
    // shared interfaces.
    QN_CLASS(kNetworkInterfaceClass),
    QN_CLASS(kQuickTimeInstallStatusClass),
    QN_CLASS(kSystemClass),
    QN_CLASS(kReadableInterface),
    QN_CLASS(kWriteableInterface),
    QN_CLASS(kPollableInterface),
    // 2. Console applications.
    QN_CLASS(kConsoleApplicationClass),
    QN_CLASS(kStandardInputStreamClass),
    QN_CLASS(kStandardOutputStreamClass),
    QN_CLASS(kServiceApplicationClass),
    // 3. RegistryItem, the threads, the value classes.
    QN_CLASS(kRegistryItemClass),
    QN_CLASS(kThreadClass),
    QN_CLASS(kSemaphoreClass),
    QN_CLASS(kCriticalSectionClass),
    QN_CLASS(kMutexClass),
    QN_CLASS(kCollectionElementClass),
    QN_CLASS(kCollectionClass),
    QN_CLASS(kDateClass),
    // 4. The database classes, the data-binding classes.
    QN_CLASS(kDatabaseClass),
    QN_CLASS(kDatabaseCursorClass),
    QN_CLASS(kDatabaseCursorFieldClass),
    QN_CLASS(kRecordSetClass),
    QN_CLASS(kDatabaseFieldClass),
    QN_CLASS(kDatabaseRecordClass),
    QN_CLASS(kScrollableCursorClass),
    QN_CLASS(kQUILDatabaseClass),
    QN_GROUP(kBindingClasses),
    // 5. MemoryBlock, Variant, Dictionary, the virtual volume class.
    QN_CLASS(kMemoryBlockClass),
    QN_CLASS(kVariantClass),
    QN_CLASS(kDictionaryClass),
    // 6. The text and binary streams, ResourceFork, Bitwise, Random,
    // EndOfLine, _Keyboard, FolderItem, Permissions, VirtualVolume.
    QN_CLASS(kTextInputStreamClass),
    QN_CLASS(kTextOutputStreamClass),
    QN_CLASS(kBinaryStreamClass),
    QN_CLASS(kResourceForkClass),
    QN_MODULE(kBitwiseModule),
    QN_CLASS(kRandomClass),
    QN_CLASS(kEndOfLineClass),
    QN_CLASS(kKeyboardClass),
    QN_CLASS(kFolderItemClass),
    QN_CLASS(kPermissionsClass),
    QN_CLASS(kVirtualVolumeClass),
    // 7. TextEncoding, TextConverter, _Encodings, the runtime module,
    // ObjectCursor, _Blowfish.
    QN_CLASS(kTextEncodingClass),
    QN_CLASS(kTextConverterClass),
    QN_CLASS(kEncodingsModule),
    QN_CLASS(kRuntimeModuleClass),
    QN_CLASS(kObjectCursorClass),
    QN_CLASS(kBlowfishClass),
    // 8. The styled-text classes, the exception classes, SpecialFolder,
    // the network module, OLEObject, OLEParameter, the Apple event
    // classes, _Cursors, the 2D object classes.
    QN_GROUP(kStyledTextClasses),
    QN_GROUP(kExceptionClasses),
    QN_CLASS(kSpecialFolderClass),
    QN_CLASS(kNetworkClass),
    QN_CLASS(kOLEObjectClass),
    QN_CLASS(kOLEParameterClass),
    QN_GROUP(kAppleEventClasses),
    QN_CLASS(kCursorsClass),
    QN_GROUP(kObject2DClasses),
    // 9. The menu items, Clipboard, the folder-item dialogs, MDIWindow, the
    // menu classes, MessageDialog, the key chain classes, DockItem,
    // DragItem, Screen.
    QN_CLASS(kQuitMenuItemClass),
    QN_CLASS(kPrefsMenuItemClass),
    QN_CLASS(kAppleMenuItemClass),
    QN_GROUP(kMenuClasses),
    QN_CLASS(kMessageDialogButtonClass),
    QN_CLASS(kActionButtonClass),
    QN_CLASS(kCancelButtonClass),
    QN_CLASS(kAlternateActionButtonClass),
    QN_CLASS(kMessageDialogClass),
    QN_CLASS(kClipboardClass),
    QN_CLASS(kFolderItemDialogClass),
    QN_CLASS(kOpenDialogClass),
    QN_CLASS(kSaveAsDialogClass),
    QN_CLASS(kSelectFolderDialogClass),
    QN_CLASS(kMDIWindowClass),
    QN_CLASS(kKeyChainClass),
    QN_CLASS(kKeyChainItemClass),
    QN_CLASS(kDockItemClass),
    QN_CLASS(kDragItemClass),
    QN_CLASS(kScreenClass),
    // 10. Application, last.
    QN_CLASS(kApplicationClass),
};

// The control classes, and the classes of other layers that register with
// them, in exactly this order.
constexpr ClassRow kControlClasses[] = {
    // 1. The sockets.
    QN_CLASS(kSocketCoreClass),
    QN_CLASS(kTCPSocketClass),
    QN_CLASS(kUDPSocketClass),
    QN_CLASS(kDatagramClass),
    QN_CLASS(kServerSocketClass),
    QN_CLASS(kSocketClass),
    QN_CLASS(kIPCSocketClass),
    // 2. Object; 3. Timer.
    QN_CLASS(kObjectClass),
    QN_CLASS(kTimerClass),
    // 4. Serial ports; 5. DatabaseQuery.
    QN_CLASS(kSerialClass),
    QN_CLASS(kSerialPortClass),
    QN_CLASS(kDatabaseQueryClass),
    // 6. RGBSurface, PicturePacker (it registers itself too), Graphics.
    QN_CLASS(kRGBSurfaceClass),
    QN_CLASS(kPictureClass),
    QN_PLACEHOLDER("PicturePacker"),
    QN_CLASS(kGraphicsClass),
    // 7. Control, RectControl.
    QN_CLASS(kControlClass),
    QN_CLASS(kRectControlClass),
    // 8. The list box classes.
    QN_CLASS(kListSelectionProviderClass),
    QN_CLASS(kListColumnClass),
    QN_CLASS(kListboxClass),
    QN_CLASS(kOldListboxClass),
    QN_CLASS(kListboxActionClass),
    QN_CLASS(kListColumnValueProviderClass),
    // 9. Canvas, StaticText; 10. ContextualMenu; 11. ScrollBar, Slider.
    QN_CLASS(kCanvasClass),
    QN_CLASS(kStaticTextClass),
    QN_CLASS(kContextualMenuClass),
    QN_CLASS(kScrollBarClass),
    QN_CLASS(kSliderClass),
    // 12. Window, ContainerControl, EmbeddedWindowControl.
    QN_CLASS(kWindowClass),
    QN_CLASS(kContainerControlClass),
    QN_CLASS(kEmbeddedWindowControlClass),
    // 13. GroupBox ... ProgressBar.
    QN_CLASS(kGroupBoxClass),
    QN_CLASS(kLineClass),
    QN_CLASS(kOvalClass),
    QN_CLASS(kRoundRectangleClass),
    QN_CLASS(kRectangleClass),
    QN_CLASS(kEditFieldClass),
    QN_CLASS(kPagePanelClass),
    QN_CLASS(kOLEContainerClass),
    QN_CLASS(kPopupRowTagClass),
    QN_CLASS(kProgressBarClass),
    // 14. _PaneChild; 15. PrinterSetup; 16. MoviePlayer and its action.
    QN_CLASS(kPaneChildInterface),
    QN_CLASS(kPrinterSetupClass),
    QN_CLASS(kMoviePlayerClass),
    QN_CLASS(kMoviePlayerActionClass),
    // 17. The buttons, PopupMenu, ComboBox.
    QN_CLASS(kPushButtonClass),
    QN_CLASS(kCheckBoxClass),
    QN_CLASS(kRadioButtonClass),
    QN_CLASS(kPopupMenuClass),
    QN_CLASS(kComboBoxClass),
    // 18. NotePlayer, Movie, Sound; 19. StyledTextPrinter; 20. TabPanel.
    QN_CLASS(kNotePlayerClass),
    QN_CLASS(kMovieClass),
    QN_CLASS(kSoundClass),
    QN_CLASS(kStyledTextPrinterClass),
    QN_CLASS(kTabPanelClass),
    // 21. MouseCursor.
    QN_CLASS(kMouseCursorClass),
    // 22. DataControlAction, DataControl; 23. TrayItem.
    QN_CLASS(kDataControlActionClass),
    QN_CLASS(kDataControlClass),
    QN_CLASS(kTrayItemClass),
};

// Classes that compiled code meets but finds by no name: the boxes of
// variants.
constexpr ClassRow kUnnamedClasses[] = {
    QN_CLASS(kVariantIntegerClass), QN_CLASS(kVariantUIntegerClass),
    QN_CLASS(kVariantStringClass),  QN_CLASS(kVariantDoubleClass),
    QN_CLASS(kVariantBooleanClass), QN_CLASS(kVariantColorClass),
};

constexpr Rows<ClassRow> kLists[] = {kIntrinsicClasses, kControlClasses, kUnnamedClasses};

void RegisterIntrinsicClasses() { RegisterClassRows(kIntrinsicClasses); }

void RegisterControlClasses() { RegisterClassRows(kControlClasses); }

void ForEachClass(void (*visit)(const ClassSpec& spec, void* context), void* context) {
  ForEachClassOfRows(kLists, visit, context);
}

void AppendClassRoutines(std::vector<Routine>* routines) {
  AppendRoutinesOfRows(kLists, routines);
}
