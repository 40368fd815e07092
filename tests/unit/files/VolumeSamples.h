// Volumes in memory for the tests of the virtual volume layers: the bytes
// of a memory stream, a stream made from bytes, and a small sample volume
// with folders, a file of several blocks and a freed block.
#pragma once
#include <string.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "files/volumes/VFile.h"
#include "files/volumes/VHFSVolume.h"
#include "support/records/ByteOrder.h"
#include "support/streams/MemoryMechanisms.h"

inline std::string StreamBytes(FileHandle& stream) {
  if (!stream.handle || stream.length == 0) return std::string();
  return std::string((const char*)*stream.handle, (size_t)stream.length);
}

inline std::unique_ptr<FileHandle> StreamOf(const std::string& bytes) {
  std::unique_ptr<FileHandle> stream(new FileHandle);
  stream->Write(bytes.data(), (int32_t)bytes.size());
  stream->SetPosition(0);
  return stream;
}

// Big-endian values at a place of a byte string.
inline uint32_t LongAt(const std::string& bytes, size_t at) {
  return (uint32_t)nloadlong(bytes.data() + at);
}
inline void PutLong(std::string* bytes, size_t at, uint32_t value) {
  nstorelong(&(*bytes)[at], (int32_t)value);
}
inline double DoubleAt(const std::string& bytes, size_t at) {
  double value;
  nstorebytes(&value, bytes.data() + at, 8);
  return value;
}
inline void PutDouble(std::string* bytes, size_t at, double value) {
  nstorebytes(&(*bytes)[at], &value, 8);
}

// The pattern of a sample file's bytes.
inline std::string SampleData(size_t n, unsigned seed = 7) {
  std::string data(n, '\0');
  for (size_t i = 0; i < n; ++i) data[i] = (char)((i * 131 + seed * 17 + (i >> 8)) & 0xFF);
  return data;
}

inline bool WriteItem(VHFSVolume& volume, const VHFSRef& ref, const std::string& data) {
  std::unique_ptr<VFile> file(volume.OpenItemStream(ref));
  return file && file->Write(data.data(), (int32_t)data.size()) && file->Close();
}

inline std::string ReadItem(VHFSVolume& volume, const VHFSRef& ref) {
  std::unique_ptr<VFile> file(volume.OpenItemStream(ref));
  if (!file) return "<no stream>";
  std::string data((size_t)file->GetLength(), '\0');
  int32_t read = 0;
  if (!data.empty() && !file->Read(&data[0], (int32_t)data.size(), &read)) return "<read failed>";
  data.resize((size_t)read);
  return data;
}

inline VHFSRef ChildNamed(VHFSVolume& volume, const VHFSRef& folder, const char* name) {
  std::vector<VHFSRef> children;
  volume.ListChildren(folder, &children);
  for (const VHFSRef& child : children)
    if (child.name.Compare(name) == 0) return child;
  return VHFSRef();
}

// "/" holding the folder "docs" (with the folder "sub" and the 10-byte
// file "b") and the 3000-byte file "a" of three blocks, with a deleted
// file's block free for reuse.
inline std::string SampleVolume() {
  FileHandle stream;
  {
    std::unique_ptr<VHFSVolume> volume = VHFSVolume::Create(&stream, false);
    VHFSRef root = volume->RootRef();
    VHFSRef docs = volume->CreateFolder(root, "docs");
    volume->CreateFolder(docs, "sub");
    WriteItem(*volume, volume->CreateItem(docs, "b", 0x54455854), "0123456789");
    WriteItem(*volume, volume->CreateItem(root, "a", 0x3F3F3F3F), SampleData(3000));
    VHFSRef gone = volume->CreateItem(root, "gone", 0x3F3F3F3F);
    volume->DeleteItem(gone);
  }
  return StreamBytes(stream);
}

// Every block header from the first, as the host file holds them.
struct StoredBlock {
  size_t position;
  uint32_t idnum, sequence;
  double length, next;
};
inline std::vector<StoredBlock> StoredBlocks(const std::string& bytes) {
  std::vector<StoredBlock> blocks;
  for (size_t at = 8; at + 28 <= bytes.size();) {
    StoredBlock b{at, LongAt(bytes, at + 4), LongAt(bytes, at + 8), DoubleAt(bytes, at + 12),
                  DoubleAt(bytes, at + 20)};
    if (LongAt(bytes, at) != 0x426C6B53 || !(b.length >= 32) || b.length > 1e9) break;
    blocks.push_back(b);
    at += (size_t)b.length;
  }
  return blocks;
}
// The first block of a file with that idnum and sequence.
inline size_t BlockOf(const std::string& bytes, uint32_t idnum, uint32_t sequence = 0) {
  for (const StoredBlock& b : StoredBlocks(bytes))
    if (b.idnum == idnum && b.sequence == sequence) return b.position;
  return 0;
}

// Walks a volume as a careless user would: lists every folder (each once,
// however the folders link), reads every file, then makes, writes, moves,
// renames and deletes items and flushes. Answers a summary of what it saw.
inline void WalkVolume(VHFSVolume& volume, const VHFSRef& folder, std::vector<uint32_t>* seen,
                       std::string* summary, int depth) {
  std::vector<VHFSRef> children;
  if (depth > 32 || !volume.ListChildren(folder, &children)) return;
  for (VHFSRef& child : children) {
    if (std::find(seen->begin(), seen->end(), child.idnum) != seen->end()) continue;
    seen->push_back(child.idnum);
    *summary += std::string(child.name.CString()) + (child.type == 0x666F6C64 ? "/ " : " ");
    volume.GetInfo(child);
    volume.ParentRef(child);
    if (child.type == 0x666F6C64) {
      WalkVolume(volume, child, seen, summary, depth + 1);
    } else if (child.type != 0) {
      std::unique_ptr<VFile> file(volume.OpenItemStream(child));
      if (!file) continue;
      std::string data(4096, '\0');
      int32_t read = 0;
      while (file->Read(&data[0], 4096, &read) && read > 0) {
      }
      file->SetPosition(1 << 20);
      file->Write("tail", 4);
    }
  }
}

inline std::string ExerciseVolume(FileHandle* stream) {
  std::string summary;
  std::unique_ptr<VHFSVolume> volume = VHFSVolume::Open(stream, false);
  if (!volume->IsValid()) return "invalid";
  VHFSRef root = volume->RootRef();
  std::vector<uint32_t> seen;
  WalkVolume(*volume, root, &seen, &summary, 0);
  VHFSRef folder = volume->CreateFolder(root, "made");
  VHFSRef file = volume->CreateItem(folder, "new", 0x3F3F3F3F);
  WriteItem(*volume, file, SampleData(2000));
  ReadItem(*volume, file);
  VHFSRef a = ChildNamed(*volume, root, "a");
  VHFSRef docs = ChildNamed(*volume, root, "docs");
  volume->MoveItem(a, folder);
  volume->MoveItem(docs, folder);
  volume->RenameItem(&a, "renamed");
  volume->DeleteItem(file);
  volume->DeleteItem(ChildNamed(*volume, docs, "b"));
  volume->Flush();
  return summary;
}
