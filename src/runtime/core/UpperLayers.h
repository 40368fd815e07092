// What the runtime needs of the layers above it: windows, dialogs and the
// keyboard (ui), FolderItems (files), sockets and serial ports (net), and
// the graphics globals. The runtime may not call up the layers, so each
// higher layer registers its functions at start-up (RegisterUILayer,
// RegisterFilesLayer, RegisterNetLayer, RegisterGraphicsLayer, called from
// src/Startup.cpp). Until a layer registers, or in tests of the runtime
// alone, its defaults answer as if the layer had nothing: no window is
// open, no socket exists, no FolderItem class. A null member of a
// registered table keeps its default.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/strings/String.h"

class LoopView;

// Called for each window while it answers true.
typedef bool (*WindowListCallback)(LoopView* windowPane, void* context);

struct WindowLayerHooks {
  // The head of the chain of open windows; null when none is open.
  LoopView* (*chainHead)();
  // Shows the windows marked visible whose widgets are not shown yet.
  void (*showPending)();
  // Closes the windows, head first, until none is left or one stays open.
  void (*closeAll)();
  // Calls the callback for each window of a snapshot of the list while it
  // answers true; false when a callback refused.
  bool (*forEach)(WindowListCallback callback, void* context);
  // The window object of a window pane (no reference added), or null.
  RuntimeObject* (*paneObject)(LoopView* windowPane);
  // Whether the window is one of the dialect's windows rather than one of
  // the runtime's own.
  bool (*isRuntimeViewWindow)(LoopView* windowPane);
  // Closes the window and its controls; true when the close was cancelled.
  bool (*closeWithControls)(RuntimeObject* window, bool quitting);
  // Creates the native window of a Window object; false when it cannot.
  bool (*objectOpen)(RuntimeObject* window);
  // Shows the window modally (modality starts here).
  void (*showModalNative)(RuntimeObject* window);
  bool (*hasNativeWindow)(RuntimeObject* window);
  bool (*isVisible)(RuntimeObject* window);
  // Removes every tray item, last first.
  void (*trayItemRemoveAll)();
  // A modal message (kMessageAlert... icon), waited for until dismissed.
  // The default writes the texts to standard error.
  void (*messageAlert)(int32_t icon, const string& message, const string& explanation);
  // Whether a key is held down now, by its Macintosh key code (53: Escape).
  bool (*keyIsDown)(int32_t macKeyCode);
  // The application's MouseCursor changed (null: the default arrow).
  void (*applicationCursorChanged)(RuntimeObject* cursor);
  // Message dialogs' default font name, set at start-up.
  void (*initSystemName)();
  // A new MDIWindow object (one reference, the caller's) for a new
  // Application; the default answers null.
  RuntimeObject* (*newMDIWindow)();
};
enum { kMessageAlertNote = 0, kMessageAlertCaution = 1, kMessageAlertStop = 2 };

struct FilesLayerHooks {
  // The FolderItem class; null while no files layer is registered.
  ObjectDefinition* (*folderItemClass)();
  // A new FolderItem (one reference, the caller's) for a native path.
  RuntimeObject* (*folderItemFromPath)(const string& path);
  // A new FolderItem for the executable itself.
  RuntimeObject* (*applicationFile)();
  // The resource-fork class, or null.
  ObjectDefinition* (*resourceForkClass)();
  // Asks the user for a file to save (a save dialog with that title and
  // suggested name): a new FolderItem (one reference, the caller's), or
  // null when the user cancelled. The default answers null.
  RuntimeObject* (*askSaveFolderItem)(const string& title, const string& suggestedName);
  // Writes the picture into the FolderItem's file in the format (0: an
  // uncompressed 24-bit bitmap); true when it was written. The default
  // answers false.
  bool (*savePicture)(RuntimeObject* folderItem, RuntimeObject* picture, int32_t format);
};

struct NetLayerHooks {
  int32_t (*startup)();  // the socket layer's process-wide start
  void (*shutdown)();
  // Polls every socket once without blocking; with skipOwned, sockets that
  // have an owner object are left out.
  void (*pollSockets)(bool skipOwned);
  void (*pollSerialPorts)();
  // Whether any socket or serial port is open: one may wake the main loop.
  bool (*anyOpen)();
};

struct GraphicsLayerHooks {
  void (*startup)();  // colour table and the default text font
};

void RegisterWindowLayerHooks(const WindowLayerHooks& hooks);
void RegisterFilesLayerHooks(const FilesLayerHooks& hooks);
void RegisterNetLayerHooks(const NetLayerHooks& hooks);
void RegisterGraphicsLayerHooks(const GraphicsLayerHooks& hooks);

// The registered functions (or the defaults); every member is set.
const WindowLayerHooks& WindowLayer();
const FilesLayerHooks& FilesLayer();
const NetLayerHooks& NetLayer();
const GraphicsLayerHooks& GraphicsLayer();

// The FolderItem class, for the runtime's class descriptions to name as a
// type (null while no files layer is registered).
ObjectDefinition* FilesLayerFolderItemClass();

// The class library's registration, which names classes of every layer: the
// top of the tree (src/ClassLibrary.cpp) hands it over at start-up, and
// RuntimeInitExternalClasses calls it. Until then no class is registered
// there.
void RegisterClassLibrary(void (*registerIntrinsicClasses)(), void (*registerControlClasses)());
