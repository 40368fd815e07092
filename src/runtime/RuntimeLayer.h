// What is where in this layer. Its sub-folders are listed lowest first: a
// file includes headers of its own sub-folder and of those before it, never
// of one after it, and calls keep the same order (tests/layers/
// subfolders.txt, checked by the layer tests).
//
//   RuntimeLayer (the object model's hooks), RuntimeEntryPoints;
//   core/        UpperLayers.h (what the runtime needs of the
//                layers above), the process state
//                (RuntimeMain.h), the application object
//   binding/     the data-binding interfaces, the four binders
//                and the receiver lists (below the controls,
//                which bind through them)
//   tasks/       background tasks: periodic work of services
//                without threads of their own, the
//                user-cancelled latch, the wait-cursor count
//   threads/     the cooperative threads, Thread, Semaphore,
//                CriticalSection, Mutex, the stack checker,
//                the task through which the main loop yields
//                to them
//   loop/        the main loop, its views, pollables,
//                shutdown tasks, Timer
//   glue/        small entry points of compiled code
//                (conversions, nil raise, string fields)
//   linking/     the entry-point table: its assembly, the
//                record the build makes of it and its name
//                index, the rows added at run time, the
//                name map;
//                Declare's libraries bound by name
//   resources/   the image's resources and window icons
//   image/       the image loader and linker, the version
//                record
//   app/         Application, ConsoleApplication and its
//                standard streams, the application's
//                pollable objects, quitting, unhandled
//                exceptions
//   plugins/     the plug-in host, its records and the runtime queries
//   debugger/    the link to the development environment's
//                debugger
//   startup/     RuntimeInit and the image's start-up protocol
//
// Shared layouts: the owner headers of what compiled code, plug-ins or
// files share with the runtime (C, every offset asserted, compiled as C by
// tests/headers/OwnerHeaders.c):
//   image/ImageFormat.h          the application image (trailer, block
//                                order, loose file names, link records,
//                                symbols, resource rows, option
//                                records); tests/e2e/e2e.py reads its
//                                `#define` lines
//   plugins/QUILRecords.h        the plug-in records
//   debugger/DebuggerProtocol.h  the debugger link's texts, commands,
//                                replies, codes and bounds;
//                                tests/e2e/test_debugger.py reads its
//                                `#define` lines
//
// Hooks offered to the layers above (QN_HOOK), and who fills each:
//   RegisterWindowLayerHooks, RegisterFilesLayerHooks,
//   RegisterNetLayerHooks, RegisterGraphicsLayerHooks (core/UpperLayers.h):
//     windows, dialogs, the keyboard and a new Application's MDIWindow
//     (`newMDIWindow`), FolderItems, sockets and serial ports, the
//     graphics start-up; RegisterUILayer, RegisterFilesLayer,
//     RegisterNetLayer and RegisterGraphicsLayer. The layers below the
//     files layer ask the user for a file to save and write pictures as
//     bitmaps through the same hooks (`askSaveFolderItem`,
//     `savePicture`). Views reach the main loop through the
//     loop/LoopView.h interface
//   SetCursorResourceMaker, SetPictureResourceMaker,
//   SetSoundResourceMaker, SetDatabaseResourceMaker
//     (resources/ResourceManager.h): the objects of the image's
//     resources; the ui, graphics and database layers
//   RegisterPluginControlPaneHooks (plugins/PluginControls.h): the super
//     classes (Control, RectControl) and panes of plug-in controls; the
//     controls layer
//   RegisterBindingControlHooks, SetDataSourceTaker (binding/Binders.h):
//     a binder sets a control's Enabled; a data-aware field (the
//     EditField) takes a string binder's source as its own; the controls
//     layer
//   RegisterDataControlLink (binding/DataControlLink.h): the controls that
//     show a field of a DataControl bind to it; the database classes
//   RegisterDebuggerStopHold (debugger/DebuggerStopHolds.h): what the
//     debugger's stop loop holds, one kind each: the dialect's socket
//     events and the serial polls (the networking layer), the radio-button
//     group updates (the controls layer)
//   SetMenuItemFinder (glue/RuntimeGlue.h): compiled code finds menu items
//     by name (RuntimeMenuReference); the ui layer
//   RegisterEntryPointTable (linking/RelocEntry.h), RegisterClassLibrary
//     (core/UpperLayers.h): the linker's entry-point table and the class
//     library that RuntimeInitExternalClasses registers; the top of the
//     tree
//
// The runtime's side of the object model's registrations: the object model
// reaches the entry-point table (the class and function registries add and
// look up entry points) and the image's code range (the exception walk)
// through objects/core/EntryPointHooks.h. Called once at start-up
// (src/Startup.cpp).
#pragma once

void InstallObjectModelHooks();
