// What is where in this layer. Its sub-folders are listed lowest first: a
// file includes headers of its own sub-folder and of those before it, never
// of one after it, and calls keep the same order (tests/layers/
// subfolders.txt, checked by the layer tests).
//
//   FilesLayer (its registrations below), FilesEntryPoints;
//   types/       file types
//   imp/         the file-system side of a FolderItem: the
//                interface
//   media/       picture files (kinds, readers, the bitmap
//                writer) and sound files
//   unix/        Unix items
//   streams/     the stream classes
//   volumes/     virtual volumes and the items inside them,
//                the VirtualVolume record
//   folderitem/  FolderItem and its members, Permissions,
//                ResourceFork, the VirtualVolume class (its
//                Root is a FolderItem)
//   dialogs/     FolderItemDialog and its kinds, the global
//                file dialogs, the GTK file chooser
//   special/     special folders
//
// Shared layouts: the owner headers of what compiled code, plug-ins or
// files share with the runtime (C, every offset asserted, compiled as C by
// tests/headers/OwnerHeaders.c):
//   imp/FolderItemImpRecord.h    the file-system side of a FolderItem as
//                                plug-ins reach it
//   unix/SaveInfoFormat.h        save information, the bytes an
//                                application keeps to find a file again;
//                                tests/e2e/test_files.py reads its
//                                `#define` lines
//   volumes/VolumeFormat.h       the virtual volume file
//
// The files layer's side of the runtime's registrations: the FolderItem
// class and FolderItems made from paths (runtime/core/UpperLayers.h). Called once
// at start-up (src/Startup.cpp).
#pragma once

void RegisterFilesLayer();
