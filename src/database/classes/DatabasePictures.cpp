#include "database/classes/DatabasePictures.h"

#include <unistd.h>

#include <string>

#include "files/folderitem/FolderItem.h"
#include "files/streams/BinaryStream.h"
#include "support/streams/PrivateTemporaryFiles.h"
#include "support/streams/TemporaryItems.h"

namespace {

// An item of a new, empty scratch file of the runtime's own: in this
// process's private temporary folder (mode 0700, where nobody else can put
// anything at a name), which goes whole at quit with whatever a failed
// conversion left in it. Not the application's temporary items, which are
// the application's to keep. Nil when no file can be made.
RuntimeObject* ScratchItem() {
  std::string path;
  int fd = CreatePrivateTemporaryFile("picture_", &path);
  if (fd < 0) return nullptr;
  close(fd);
  RuntimeObject* item = FolderItemFromPath(path.c_str());
  if (!item) RemoveFromDisk(path, false);
  return item;
}

}  // namespace

RuntimeObject* PictureFromJPEGBytes(const string& bytes) {
  if (bytes.IsEmpty()) return nullptr;
  RuntimeObject* item = ScratchItem();
  if (!item) return nullptr;
  RuntimeObject* picture = nullptr;
  if (RuntimeObject* stream = FolderItemCreateBinaryFile(item, nullptr)) {
    BinaryStreamWrite(stream, bytes.Storage());
    BinaryStreamClose(stream);
    RuntimeUnlockObject(stream);
    picture = FolderItemOpenAsJPEG(item);
  }
  FolderItemDelete(item);
  RuntimeUnlockObject(item);
  return picture;
}

string JPEGBytesOfPicture(RuntimeObject* picture) {
  if (!picture) return string();
  RuntimeObject* item = ScratchItem();
  if (!item) return string();
  string bytes;
  FolderItemSaveAsJPEG(item, picture);
  if (RuntimeObject* stream = FolderItemOpenBinaryFile(item, false)) {
    int32_t length = BinaryStreamGetLength(stream, 0);
    if (length > 0) bytes = string::Adopt(BinaryStreamRead(stream, length, nullptr));
    BinaryStreamClose(stream);
    RuntimeUnlockObject(stream);
  }
  FolderItemDelete(item);
  RuntimeUnlockObject(item);
  return bytes;
}
