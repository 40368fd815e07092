// The defaults that copy through byte streams and delete whole folders,
// written on the other operations so that every medium has them.
#include <algorithm>
#include <memory>
#include <vector>

#include "files/imp/FolderItemImp.h"

namespace {

constexpr int32_t kCopyChunk = 4096;

// Moves the remaining bytes of source to destination in chunks. A source
// without a length (a pipe, a /proc file) is copied until a read gets
// nothing.
bool CopyStreamBytes(RandomAccessMechanism* source, RandomAccessMechanism* destination) {
  int64_t length = source->GetLength();
  if (length < 0 && source->errorCode) return false;
  bool untilEmpty = length < 0;
  int64_t remaining = length;
  std::vector<uint8_t> buffer((size_t)kCopyChunk);
  while (untilEmpty || remaining > 0) {
    int32_t chunk = untilEmpty ? kCopyChunk : (int32_t)std::min<int64_t>(kCopyChunk, remaining);
    int32_t got = 0;
    bool read = source->Read(buffer.data(), chunk, &got);
    if (untilEmpty && got == 0 && source->errorCode == 0) return true;
    // A stream that answers nothing while bytes remain would loop forever.
    if (!read || got <= 0 || got > chunk) return false;
    if (!destination->Write(buffer.data(), got)) return false;
    remaining -= got;
  }
  return true;
}

}  // namespace

bool FolderItemImp::CopyFileTo(FolderItemImp* destination) {
  if (destination == this) return true;
  if (!destination) return false;
  std::unique_ptr<RandomAccessMechanism> source(OpenStream(true, false));
  if (!source) return false;
  // Into a folder: the child of this item's name.
  std::unique_ptr<FolderItemImp> child;
  FolderItemImp* target = destination;
  if (destination->IsDirectory()) {
    child.reset(destination->GetChild(GetName(), 64));
    if (!child) return false;
    target = child.get();
  }
  target->Delete();
  std::unique_ptr<RandomAccessMechanism> output(target->CreateFile(string()));
  if (!output) {
    // The target's reason is the copy's.
    if (target->lastError) lastError = target->lastError;
    return false;
  }
  bool copied = CopyStreamBytes(source.get(), output.get());
  // Bytes still buffered can fail to reach the file when it closes.
  output->Close();
  source->Close();
  if (output->errorCode != 0) copied = false;
  if (!copied) {
    int32_t error = output->errorCode ? output->errorCode : source->errorCode;
    if (error) lastError = error;
  } else {
    target->SetMacType(GetMacType());
    target->SetMacCreator(GetMacCreator());
  }
  return copied;
}

bool FolderItemImp::DeleteTree() {
  if (!IsDirectory()) return false;
  Children children;
  int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) children.emplace_back(GetItem(i, false));
  return DeleteTreeOf(children);
}

bool FolderItemImp::DeleteTreeOf(const Children& children) {
  bool deleted = true;
  for (const std::unique_ptr<FolderItemImp>& child : children) {
    if (!child) continue;
    // A link is removed itself: following one into its folder would empty
    // a folder outside the tree.
    bool ok = child->IsDirectory() && !child->IsAlias() ? child->DeleteTree() : child->Delete();
    if (!ok) {
      lastError = child->lastError;
      deleted = false;
      break;
    }
  }
  bool self = Delete();
  return deleted && self;
}
