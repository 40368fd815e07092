// The global functions of the well-known folders.
#include "files/special/SpecialFolders.h"

#include <stdlib.h>

#include <memory>
#include <string>

#include "files/folderitem/FolderItem.h"
#include "files/unix/FolderItemImpUnix.h"
#include "support/streams/TemporaryItems.h"

namespace {

RuntimeObject* ItemOfPath(const char* path) {
  return FolderItemNewWithImp(new FolderItemImpUnix(string(path)));
}

// The home folder's item, or null without "HOME".
std::unique_ptr<FolderItemImp> Home() {
  const char* home = getenv("HOME");
  if (!home || !*home) return nullptr;
  return std::unique_ptr<FolderItemImp>(new FolderItemImpUnix(string(home)));
}

// The first of the named children of the home folder that is a folder;
// else the home folder itself when orHome, else nil.
RuntimeObject* InHome(std::initializer_list<const char*> names, bool orHome) {
  std::unique_ptr<FolderItemImp> home = Home();
  if (!home) return nullptr;
  for (const char* name : names) {
    std::unique_ptr<FolderItemImp> child(home->GetChild(string(name), 64));
    if (child && child->Exists() && child->IsDirectory()) return FolderItemNewWithImp(child.release());
  }
  return orHome ? FolderItemNewWithImp(home.release()) : nullptr;
}

}  // namespace

extern "C" {

RuntimeObject* getPreferencesFolder() { return InHome({}, true); }
RuntimeObject* getApplicationSupportFolder() { return InHome({}, true); }
RuntimeObject* getDesktopFolder() { return InHome({"Desktop", ".gnome-desktop"}, true); }
RuntimeObject* GetDocumentsFolder() { return InHome({"Documents"}, true); }
RuntimeObject* getTrashFolder() { return InHome({".Trash"}, false); }
RuntimeObject* getSystemFolder() { return ItemOfPath("/usr/"); }
RuntimeObject* getTemporaryItemsFolder() { return ItemOfPath("/tmp/"); }

RuntimeObject* getTemporaryFolderItem() {
  // A name that nobody else can take before the application makes its
  // file: in /tmp itself anyone could put a link there in the meantime,
  // and the application would write through it. In the user's own folder
  // (mode 0700) the name stays free, and the file itself is not wanted
  // yet. What the application writes there is its own and stays after it
  // quits.
  std::string name = NewApplicationTemporaryItemName();
  if (name.empty()) return nullptr;
  return ItemOfPath(name.c_str());
}

int32_t getVolumeCount() { return 1; }
RuntimeObject* getVolume(int32_t index) { return index == 0 ? ItemOfPath("/") : nullptr; }

RuntimeObject* getAppleMenuFolder() { return nullptr; }
RuntimeObject* getControlPanelsFolder() { return nullptr; }
RuntimeObject* getExtensionsFolder() { return nullptr; }
RuntimeObject* getStartupItemsFolder() { return nullptr; }
RuntimeObject* getShutdownItemsFolder() { return nullptr; }
RuntimeObject* getFontsFolder() { return nullptr; }

}  // extern "C"
