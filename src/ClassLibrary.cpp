// The intrinsic classes, in their ten groups. The groups stay in this
// order; a class joins its group when its layer provides it (include the
// layer's header below and add the registration to the group).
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
#include "objects/ObjectCursor.h"
#include "objects/RuntimeModule.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/variants/VariantClass.h"
#include "runtime/app/Application.h"
#include "runtime/app/ApplicationInterfaces.h"
#include "runtime/app/ConsoleApplication.h"
#include "runtime/app/ConsoleApplicationStreams.h"
#include "runtime/threads/CriticalSection.h"
#include "runtime/threads/Mutex.h"
#include "runtime/threads/Semaphore.h"
#include "runtime/threads/Thread.h"
#include "ui/input/Keyboard.h"
#include "ui/input/MouseCursor.h"
#include "ui/input/Screen.h"

namespace {

// NetworkInterface, _QuicktimeInstallStatus, the system module, then the
// shared interfaces.
void RegisterSystemGroup() {
  RegisterIntrinsicClass(ReadableInterfaceDefinition());
  RegisterIntrinsicClass(WriteableInterfaceDefinition());
  RegisterIntrinsicClass(PollableInterfaceDefinition());
}

void RegisterConsoleGroup() {
  RegisterIntrinsicClass(ConsoleApplicationClassDefinition());
  RegisterIntrinsicClass(StandardInputStreamClassDefinition());
  RegisterIntrinsicClass(StandardOutputStreamClassDefinition());
  RegisterIntrinsicClass(ServiceApplicationClassDefinition());
}

// RegistryItem, Thread, Semaphore, CriticalSection, Mutex,
// CollectionElement, Collection, Date.
void RegisterThreadAndValueGroup() {
  RegisterIntrinsicClass(RegistryItemClassDefinition());
  RegisterIntrinsicClass(ThreadClassDefinition());
  RegisterIntrinsicClass(SemaphoreClassDefinition());
  RegisterIntrinsicClass(CriticalSectionClassDefinition());
  RegisterIntrinsicClass(MutexClassDefinition());
  RegisterIntrinsicClass(CollectionElementClassDefinition());
  RegisterIntrinsicClass(CollectionClassDefinition());
  RegisterIntrinsicClass(DateClassDefinition());
}

// The database classes, the data-binding classes.
void RegisterDatabaseGroup() {}

// MemoryBlock, Variant, Dictionary, the virtual volume class.
void RegisterValueClassGroup() {
  RegisterIntrinsicClass(MemoryBlockClassDefinition());
  RegisterIntrinsicClass(VariantClassDefinition());
  RegisterIntrinsicClass(DictionaryClassInit());
}

// TextInputStream, TextOutputStream, BinaryStream, ResourceFork, Bitwise,
// Random, EndOfLine, _Keyboard, FolderItem, Permissions.
void RegisterStreamAndFileGroup() {
  RegisterIntrinsicModule(BitwiseClassDefinition());
  RegisterIntrinsicClass(RandomClassDefinition());
  RegisterIntrinsicClass(EndOfLineClassDefinition());
  RegisterIntrinsicClass(KeyboardClassDefinition());
  RegisterIntrinsicClass(FolderItemClassDefinition());
}

// TextEncoding, TextConverter, _Encodings, the runtime module,
// ObjectCursor, _Blowfish.
void RegisterEncodingGroup() {
  RegisterIntrinsicClass(TextEncodingClassDefinition());
  RegisterIntrinsicClass(TextConverterClassDefinition());
  RegisterIntrinsicClass(EncodingsModuleDefinition());
  RegisterIntrinsicClass(RuntimeModuleClassDefinition());
  RegisterIntrinsicClass(ObjectCursorClassDefinition());
  RegisterIntrinsicClass(BlowfishClassDefinition());
}

// The styled-text classes, the exception classes, SpecialFolder, the
// network module, OLEObject, OLEParameter, the Apple event classes,
// _Cursors, the 2D object classes.
void RegisterLibraryGroup() {
  RegisterExceptionClasses();
  RegisterAppleEventClasses();
  RegisterIntrinsicClass(CursorsClassDefinition());
}

// QuitMenuItem, PrefsMenuItem, AppleMenuItem, Clipboard, the folder-item
// dialog classes, MDIWindow, the menu classes, MessageDialog, the key chain
// classes, DockItem, DragItem, Screen.
void RegisterInterfaceGroup() {
  RegisterIntrinsicClass(KeyChainClassDefinition());
  RegisterIntrinsicClass(KeyChainItemClassDefinition());
  RegisterIntrinsicClass(ScreenClassDefinition());
}

void RegisterApplicationGroup() { RegisterIntrinsicClass(ApplicationClassDefinition()); }

}  // namespace

void RegisterIntrinsicClasses() {
  RegisterSystemGroup();
  RegisterConsoleGroup();
  RegisterThreadAndValueGroup();
  RegisterDatabaseGroup();
  RegisterValueClassGroup();
  RegisterStreamAndFileGroup();
  RegisterEncodingGroup();
  RegisterLibraryGroup();
  RegisterInterfaceGroup();
  RegisterApplicationGroup();
}
