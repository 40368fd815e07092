#include "database/classes/DatabasePictures.h"

#include "files/folderitem/FolderItem.h"
#include "files/special/SpecialFolders.h"
#include "files/streams/BinaryStream.h"

RuntimeObject* PictureFromJPEGBytes(const string& bytes) {
  if (bytes.IsEmpty()) return nullptr;
  RuntimeObject* item = getTemporaryFolderItem();
  if (!item) return nullptr;
  RuntimeObject* picture = nullptr;
  // The temporary name names no file yet: the stream creates it. It lies
  // in the process's own folder, where nobody else can put a link first.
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
  RuntimeObject* item = getTemporaryFolderItem();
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
