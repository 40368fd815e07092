// The block layer of a virtual volume: a byte stream (a disk file, a memory
// buffer) seen as a set of numbered files, each a chain of blocks. Files
// have no names here, only 32-bit idnums; the hierarchical layer
// (VHFSVolume) gives them names, folders and dates. The layer keeps the
// block map, stores it in the metadata file (idnum 1) at every Flush and at
// destruction, reuses freed blocks, and hands out 16-bit handles to open
// files. The stored form is described in files/volumes/VolumeFormat.h.
//
// A damaged host file never makes the layer read outside it or loop: a
// block is readable only when its header is whole (files/volumes/
// VolumeBlock.h), and every walk along a chain or across the file stops
// after as many steps as the file has room for blocks.
#pragma once
#include <stdint.h>

#include <memory>
#include <vector>

#include "files/volumes/BlockMap.h"
#include "files/volumes/VolumeBlock.h"

class RandomAccessMechanism;

// One open file: where its reading and writing stand.
struct VFSFileInfo {
  VolumeBlockFields mBlockHeader;  // the current block's header
  double mPosition = 0;            // logical position in the file
  double mBlockStart = 0;          // host position of the current block
  double mPosWithinBlock = 0;      // offset in the current block (28: first data byte)
  double mFirstBlock = 0;          // host position of the file's first block
  uint32_t mIdnum = 0;             // the file (mBlockHeader.idnum may turn 0 when damaged)
  uint32_t mHops = 0;              // blocks stepped since the first
};

class VFSVolume {
 public:
  // A new, empty volume written onto the stream (which loses what it held).
  // Null only without a stream; a volume whose writing failed is invalid.
  static std::unique_ptr<VFSVolume> Create(RandomAccessMechanism* stream, bool ownsStream);
  // The volume in the stream; IsValid tells whether it is one.
  static std::unique_ptr<VFSVolume> Open(RandomAccessMechanism* stream, bool ownsStream);
  // Writes the block map, then closes (and deletes) an owned stream.
  ~VFSVolume();
  VFSVolume(const VFSVolume&) = delete;
  VFSVolume& operator=(const VFSVolume&) = delete;

  bool IsValid() const { return mValid; }
  // Makes every later operation fail (a creation that went wrong half way).
  void Invalidate() { mValid = false; }
  int32_t Version() const { return mVersion; }

  // A new empty file of one block; its idnum, or 0.
  uint32_t NewFile();
  // A handle to the file, or -1.
  int16_t OpenFile(uint32_t idnum);
  void CloseFile(int16_t handle);
  bool SeekFile(int16_t handle, double position);
  // ioBytes: in the bytes wanted, out the bytes read. False when the file
  // ended first.
  bool ReadFile(int16_t handle, double* ioBytes, void* outBuffer);
  bool WriteFile(int16_t handle, const void* buffer, double count);
  // Values in the version's byte order, at the file's current position.
  bool WriteLong(int16_t handle, uint32_t value);
  bool WriteDouble(int16_t handle, double value);
  bool WriteShort(int16_t handle, int16_t value);
  bool ReadLong(int16_t handle, uint32_t* value);
  bool ReadDouble(int16_t handle, double* value);
  bool ReadShort(int16_t handle, int16_t* value);
  // Frees the file's blocks for reuse. Fails while the file is open.
  bool DeleteFile(uint32_t idnum);
  // Stores the block map and flushes the host stream.
  void Flush();
  // The host file's error (errno) since the last call, 0 for none; then
  // forgotten. A full disk shows here as 28, often only at a flush.
  int32_t TakeDiskError();

  const BlockMap& Map() const { return mMap; }
  double MetadataDataPosition() const { return mMetadataData; }

  // Tuning, public for tests: the free blocks worth reusing, the length of
  // an appended block, whether new blocks are zero-filled.
  double mMinReuseLength;
  double mNewBlockLength;
  double mMaxReuseLength;
  bool mZeroFill = true;

 private:
  VFSVolume(RandomAccessMechanism* stream, bool ownsStream);
  bool WriteNew();
  bool ReadExisting();
  void LoadBlockMap();
  void RebuildBlockMap();
  bool WriteBlockMap();

  // The block header at a host position; false unless it is a whole block
  // that lies inside the host file.
  bool ReadBlockHeader(double position, VolumeBlockFields* outHeader);
  bool WriteBlockHeader(double position, const VolumeBlockFields& header);
  bool ReadAt(double position, void* bytes, int32_t n);
  bool WriteAt(double position, const void* bytes, int32_t n);
  // A free block to reuse, or a new one at the end; its position, or -1.
  double AllocateBlock(double* outLength);
  // The most blocks the host file has room for: the bound of every walk.
  uint32_t MaxBlocks();
  double FindFirstBlock(uint32_t idnum, VolumeBlockFields* header);

  VFSFileInfo* Info(int16_t handle);
  bool ToFirstBlock(VFSFileInfo* f);
  bool ToNextBlock(VFSFileInfo* f);
  double DataStart(const VFSFileInfo* f) const;
  double DataEnd(const VFSFileInfo* f) const;
  bool WriteValue(int16_t handle, const uint8_t* bytes, int32_t n, bool bigEndian);
  bool ReadValue(int16_t handle, uint8_t* bytes, int32_t n, bool bigEndian);
  bool BigEndianValues() const;

  bool mValid = false;
  RandomAccessMechanism* mDiskFile;
  bool mOwnsStream;
  double mMetadataData = -1;
  std::vector<std::unique_ptr<VFSFileInfo>> mOpenFiles;
  BlockMap mMap;
  int32_t mVersion;
};
