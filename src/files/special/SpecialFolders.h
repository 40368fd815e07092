// The well-known folders as global functions: the home folder and folders
// in it, the system's folders, a fresh temporary name, the volumes, and
// the folders of other platforms (nil here). Each answers a new FolderItem
// (the caller's reference) or nil; without "HOME" every folder built on the
// home folder is nil.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

extern "C" {
RuntimeObject* getPreferencesFolder();
RuntimeObject* getApplicationSupportFolder();
RuntimeObject* getDesktopFolder();
RuntimeObject* GetDocumentsFolder();
RuntimeObject* getTrashFolder();
RuntimeObject* getSystemFolder();
RuntimeObject* getTemporaryItemsFolder();
// A name that nothing has yet, in the process's own temporary folder (made
// in /tmp, mode 0700, removed at quit); the file is not created.
RuntimeObject* getTemporaryFolderItem();
int32_t getVolumeCount();
RuntimeObject* getVolume(int32_t index);
RuntimeObject* getAppleMenuFolder();
RuntimeObject* getControlPanelsFolder();
RuntimeObject* getExtensionsFolder();
RuntimeObject* getStartupItemsFolder();
RuntimeObject* getShutdownItemsFolder();
RuntimeObject* getFontsFolder();
}
