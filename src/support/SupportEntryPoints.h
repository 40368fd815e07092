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
//                files, temporary items, file types
//
// The entry points of the support library that belong to no class description
// (a class's own are listed with its description): the top of the tree
// builds the entry-point table from this list (src/EntryPointTable.cpp).
#pragma once
#include "support/records/Routine.h"

extern const RoutineList kSupportEntryPoints;
