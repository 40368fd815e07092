// What is where in this layer. Its sub-folders are listed lowest first: a
// file includes headers of its own sub-folder and of those before it, never
// of one after it, and calls keep the same order (tests/layers/
// subfolders.txt, checked by the layer tests).
//
//   records/     RecordLayout, Routine, Rows, ByteOrder, Hook
//                (the hooks that higher layers fill)
//   platform/    the GUI libraries on first use
//                (GuiLibraries.h), GtkForward, the owners
//                of GLib resources, programs started,
//                shutdown work
//   report/      the failure report (by default to standard
//                error)
//   memory/      guarded memory, the toolbox, C strings,
//                counted references (GObjectRef among
//                them), purgeable objects
//   containers/  SimpleVector, IntMap, DynamicArray, sorting,
//                Registry, the byte queue
//   unicode/     UTF-8 and Unicode case
//   strings/     string and its record, text encodings and
//                their conversions, string maps, text search,
//                the declaration tokenizer
//   streams/     byte streams, memory and file streams, data
//                files, temporary items, file types; the
//                one owner of name look-ups (PlantedLinks.h:
//                a path walked once, no planted link
//                followed)
//   sockets/     the file of a Unix-domain socket, bound,
//                connected and removed through the folder
//                reached once
//
// Shared layouts: the owner headers of what compiled code, plug-ins or
// files share with the runtime (C, every offset asserted, compiled as C by
// tests/headers/OwnerHeaders.c):
//   strings/StringRecord.h    the string record (`stringStorage`)
//   strings/EncodingValues.h  the encoding values string records carry
//   records/RecordLayout.h    the layout checks the others use
//                             (`QN_ASSERT_OFFSET`)
//
// Hooks offered to the layers above (QN_HOOK), and who fills each:
//   SetFailureReporter (report/FailureReport.h): the failure report; the
//     object model installs its dialog (InstallFailureReporter)
//   SetMemoryExhaustedHook (memory/Memory.h): run once before the process
//     ends for want of memory; the pane layer ends the current pane
//   SetDoubleClickTimeSource (memory/Toolbox.h): the double-click time;
//     the ui layer reads GTK's setting
//   SetGuiStartup (platform/GuiLibraries.h): the GUI start-up, run once at
//     the first need of the GUI libraries; the top of the tree
//     (src/AppRunner.cpp)
//   SetShutdownWorkRegistrar (platform/ShutdownWork.h): the runtime turns
//     each piece of shutdown work into one of its tasks (runtime/loop)
//
// The entry points of the support library that belong to no class description
// (a class's own are listed with its description): the top of the tree
// builds the entry-point table from this list (src/EntryPointTable.cpp).
#pragma once
#include "support/records/Routine.h"

extern const RoutineList kSupportEntryPoints;
