// The FolderItem members that open and create files as text and binary
// streams. A failed open or create answers nil and leaves the error in the
// item's LastErrorCode; a locked file is neither created nor appended to.
#include <errno.h>

#include "files/folderitem/FolderItem.h"
#include "files/streams/BinaryStream.h"
#include "files/streams/TextInputStream.h"
#include "files/streams/TextOutputStream.h"
#include "files/unix/FolderItemImpUnix.h"

namespace {

FolderItemImp* Require(RuntimeObject* self, int line) {
  return FolderItemRequireImp(self, "entry->mImp", line);
}

// A new file of the type, or null; nothing for a locked file.
RandomAccessMechanism* Create(FolderItemImp* imp, const string& typeName) {
  if (imp->IsLocked()) return nullptr;
  return imp->CreateFile(typeName);
}

}  // namespace

extern "C" {

RuntimeObject* FolderItemOpenTextFile(RuntimeObject* self) {
  FolderItemImp* imp = Require(self, __LINE__);
  RandomAccessMechanism* stream = imp ? imp->OpenStream(true, false) : nullptr;
  return stream ? TextInputStreamNew(stream) : nullptr;
}

RuntimeObject* FolderItemCreateTextFile(RuntimeObject* self) {
  FolderItemImp* imp = Require(self, __LINE__);
  RandomAccessMechanism* stream = imp ? Create(imp, string("text")) : nullptr;
  return stream ? TextOutputStreamNew(stream) : nullptr;
}

RuntimeObject* FolderItemAppendTextFile(RuntimeObject* self) {
  FolderItemImp* imp = Require(self, __LINE__);
  if (!imp || imp->IsLocked()) return nullptr;
  // A file of the disk: opened, or made, in one open that is judged as a
  // creation, at its end. (Opening first and creating only when that fails
  // would write into a file another user left in a shared folder.)
  if (FolderItemImpUnix* file = dynamic_cast<FolderItemImpUnix*>(imp)) {
    RandomAccessMechanism* stream = file->OpenToAppend();
    return stream ? TextOutputStreamNew(stream) : nullptr;
  }
  RandomAccessMechanism* stream = imp->OpenStream(true, true);
  if (!stream) return FolderItemCreateTextFile(self);
  // The new text goes after the last byte. A file whose end cannot be
  // reached is not appended to: writing where the stream stands would
  // overwrite its first bytes. A pipe has no end to seek to; it is written.
  int64_t length = stream->GetLength();
  bool placed = length >= 0 ? stream->SetPosition(length) : stream->errorCode == 0;
  if (!placed) {
    imp->lastError = stream->errorCode ? stream->errorCode : EIO;
    stream->Close();
    delete stream;
    return nullptr;
  }
  return TextOutputStreamNew(stream);
}

RuntimeObject* FolderItemOpenBinaryFile(RuntimeObject* self, bool readWrite) {
  FolderItemImp* imp = Require(self, __LINE__);
  RandomAccessMechanism* stream = imp ? imp->OpenStream(true, readWrite) : nullptr;
  return stream ? BinaryStreamNew(stream) : nullptr;
}

RuntimeObject* FolderItemCreateBinaryFile(RuntimeObject* self, stringStorage* type) {
  FolderItemImp* imp = Require(self, __LINE__);
  RandomAccessMechanism* stream = imp ? Create(imp, string(type)) : nullptr;
  return stream ? BinaryStreamNew(stream) : nullptr;
}

}  // extern "C"
