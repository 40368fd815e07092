// Open files of a volume: handles, seeking along a file's chain of blocks,
// reading, writing (which chains new blocks), and the typed values.
#include <math.h>
#include <string.h>

#include "files/volumes/VFSVolume.h"
#include "support/report/FailureReport.h"

// More slots than a 16-bit handle can name are never made.
static const size_t kMaxOpenFileSlots = 32766;

VFSFileInfo* VFSVolume::Info(int16_t handle) {
  if (!mValid || handle < 0 || (size_t)handle >= mOpenFiles.size()) return nullptr;
  return mOpenFiles[(size_t)handle].get();
}

int16_t VFSVolume::OpenFile(uint32_t idnum) {
  // Idnum 0 names the free blocks, not a file.
  if (!mValid || idnum == QN_VOLUME_FREE_IDNUM || mOpenFiles.size() > kMaxOpenFileSlots) return -1;
  VolumeBlockFields header;
  double first = FindFirstBlock(idnum, &header);
  if (first < 0) return -1;
  std::unique_ptr<VFSFileInfo> info(new VFSFileInfo);
  info->mBlockHeader = header;
  info->mBlockStart = first;
  info->mPosWithinBlock = QN_VOLUME_BLOCK_HEADER_LENGTH;
  info->mFirstBlock = first;
  info->mIdnum = idnum;
  // Fills an empty slot before the table grows. Entries stay in place, because a handle is an
  // index into the table.
  for (size_t slot = mOpenFiles.size(); slot-- > 0;) {
    if (!mOpenFiles[slot]) {
      mOpenFiles[slot] = std::move(info);
      return (int16_t)slot;
    }
  }
  mOpenFiles.push_back(std::move(info));
  return (int16_t)(mOpenFiles.size() - 1);
}

// Empties the slot but keeps it, so the other handles stay valid. Nothing is written here, as
// WriteFile passes its bytes straight to the stream. It works on an invalid volume too.
void VFSVolume::CloseFile(int16_t handle) {
  if (handle >= 0 && (size_t)handle < mOpenFiles.size()) mOpenFiles[(size_t)handle].reset();
}

// The logical position of the current block's first data byte. At position 700 and offset 228 in
// the block, 700 - 228 + 28 = 500: the blocks before hold 500 bytes.
double VFSVolume::DataStart(const VFSFileInfo* f) const {
  return f->mPosition - f->mPosWithinBlock + QN_VOLUME_BLOCK_HEADER_LENGTH;
}

// One past the block's last data byte. With a start of 500 and a block of the overhead plus 300
// bytes it is 800, where the next block's data starts.
double VFSVolume::DataEnd(const VFSFileInfo* f) const {
  return DataStart(f) + f->mBlockHeader.mBlockLength - QN_VOLUME_BLOCK_OVERHEAD;
}

// On failure the header copy gets idnum 0. SeekFile, ReadFile and WriteFile compare it with
// mIdnum, so no more bytes move through this handle until the file is opened anew.
bool VFSVolume::ToFirstBlock(VFSFileInfo* f) {
  VolumeBlockFields header;
  if (!ReadBlockHeader(f->mFirstBlock, &header) || header.idnum != f->mIdnum) {
    f->mBlockHeader.idnum = QN_VOLUME_FREE_IDNUM;
    return false;
  }
  f->mBlockHeader = header;
  f->mBlockStart = f->mFirstBlock;
  f->mPosition = 0;
  f->mPosWithinBlock = QN_VOLUME_BLOCK_HEADER_LENGTH;
  f->mHops = 0;
  return true;
}

// The plain end of a chain gives false and leaves the handle usable on its last block. A link to a
// block that is not whole or has another owner disables the handle, as in ToFirstBlock.
bool VFSVolume::ToNextBlock(VFSFileInfo* f) {
  double next = f->mBlockHeader.next;
  // A chain longer than the file has room for blocks runs in a circle.
  if (next == 0 || f->mHops >= MaxBlocks()) return false;
  VolumeBlockFields header;
  if (!ReadBlockHeader(next, &header) || header.idnum != f->mIdnum) {
    f->mBlockHeader.idnum = QN_VOLUME_FREE_IDNUM;
    return false;
  }
  // Must come before the header is replaced, since DataEnd measures the block being left.
  f->mPosition = DataEnd(f);
  f->mBlockHeader = header;
  f->mBlockStart = next;
  f->mPosWithinBlock = QN_VOLUME_BLOCK_HEADER_LENGTH;
  ++f->mHops;
  return true;
}

bool VFSVolume::SeekFile(int16_t handle, double position) {
  VFSFileInfo* f = Info(handle);
  if (!f || f->mBlockHeader.idnum != f->mIdnum) return false;
  if (position == f->mPosition) return true;
  if (!(position >= 0)) return false;
  // The end of the block's data still counts as inside it: 0 bytes are then left here, and the
  // next read or write steps on to the following block.
  if (position >= DataStart(f) && position <= DataEnd(f)) {
    f->mPosWithinBlock += position - f->mPosition;
    f->mPosition = position;
    return true;
  }
  if (position < DataStart(f)) {
    if (!ToFirstBlock(f)) return false;
    if (position == 0) return true;
  }
  // With 500 data bytes per block, a seek from 0 to 1200 passes the ends 500 and 1000, stops in
  // the third block and sets the offset to 28 + 200 = 228. A seek does not lengthen the file: if
  // the chain ends first it fails, and the handle stays where the walk stopped.
  while (position > DataEnd(f))
    if (!ToNextBlock(f)) return false;
  f->mPosWithinBlock = QN_VOLUME_BLOCK_HEADER_LENGTH + (position - DataStart(f));
  f->mPosition = position;
  QN_ASSERT(f->mPosWithinBlock >= QN_VOLUME_BLOCK_HEADER_LENGTH &&
            f->mPosWithinBlock <= f->mBlockHeader.mBlockLength - QN_VOLUME_BLOCK_TRAILER_LENGTH);
  return true;
}

// No byte length is kept at this level: a file ends where its last block's data ends, so a read
// can return bytes beyond those written. VFile keeps the exact length itself.
bool VFSVolume::ReadFile(int16_t handle, double* ioBytes, void* outBuffer) {
  if (!ioBytes || !outBuffer) {
    QNReportAssertion(__FILE__, __LINE__, "ioBytes and outBuffer");
    return false;
  }
  double wanted = *ioBytes;
  *ioBytes = 0;
  VFSFileInfo* f = Info(handle);
  if (!f) return false;
  if (!(wanted > 0)) return true;
  if (f->mBlockHeader.idnum != f->mIdnum) return false;
  uint8_t* out = static_cast<uint8_t*>(outBuffer);
  for (;;) {
    double left = f->mBlockHeader.mBlockLength - f->mPosWithinBlock - QN_VOLUME_BLOCK_TRAILER_LENGTH;
    double n = fmin(left, wanted - *ioBytes);
    if (n > 0) {
      if (!ReadAt(f->mBlockStart + f->mPosWithinBlock, out + (size_t)*ioBytes, (int32_t)n))
        return false;
      *ioBytes += n;
      f->mPosition += n;
      f->mPosWithinBlock += n;
    }
    if (*ioBytes >= wanted) return true;
    if (!ToNextBlock(f)) return false;
  }
}

// A failure can come after part of the bytes have gone out and the position has moved, which is
// why VFile::Write seeks again afterwards.
bool VFSVolume::WriteFile(int16_t handle, const void* buffer, double count) {
  VFSFileInfo* f = Info(handle);
  if (!f) return false;
  if (!(count > 0)) return true;
  if (!buffer || f->mBlockHeader.idnum != f->mIdnum) return false;
  const uint8_t* in = static_cast<const uint8_t*>(buffer);
  double written = 0;
  for (;;) {
    double room = f->mBlockHeader.mBlockLength - f->mPosWithinBlock - QN_VOLUME_BLOCK_TRAILER_LENGTH;
    double n = fmin(room, count - written);
    if (n > 0) {
      if (!WriteAt(f->mBlockStart + f->mPosWithinBlock, in + (size_t)written, (int32_t)n))
        return false;
      written += n;
      f->mPosition += n;
      f->mPosWithinBlock += n;
    }
    if (written >= count) return true;
    if (f->mBlockHeader.next == 0) {
      double length = 0;
      double position = AllocateBlock(&length);
      if (position < 0) return false;
      uint32_t sequence = f->mBlockHeader.sequence + 1;
      mMap.SetIdnumAt((uint32_t)position, f->mIdnum, sequence);
      VolumeBlockFields block;
      block.magic = QN_VOLUME_BLOCK_MAGIC;
      block.idnum = f->mIdnum;
      block.sequence = sequence;
      block.mBlockLength = length;
      // The new block's header goes out before the link to it, because ToNextBlock rejects a link
      // to a block whose header does not name this file.
      if (!WriteBlockHeader(position, block)) return false;
      f->mBlockHeader.next = position;
      if (!WriteBlockHeader(f->mBlockStart, f->mBlockHeader)) return false;
    }
    if (!ToNextBlock(f)) return false;
  }
}

// Covers just the typed values below; the metadata counter and the map length go through
// nstorelong whatever the version.
bool VFSVolume::BigEndianValues() const { return mVersion >= QN_VOLUME_VERSION_BIG_VALUES; }

// The buffer limits n to 8. The long 0x01020304 lies in memory as 04 03 02 01, and big-endian
// order turns it into 01 02 03 04. Going through WriteFile lets a value straddle two blocks.
bool VFSVolume::WriteValue(int16_t handle, const uint8_t* bytes, int32_t n, bool bigEndian) {
  uint8_t ordered[8];
  for (int32_t i = 0; i < n; ++i) ordered[i] = bigEndian ? bytes[n - 1 - i] : bytes[i];
  return WriteFile(handle, ordered, n);
}

bool VFSVolume::ReadValue(int16_t handle, uint8_t* bytes, int32_t n, bool bigEndian) {
  uint8_t ordered[8];
  double wanted = n;
  if (!ReadFile(handle, &wanted, ordered) || wanted != n) return false;
  for (int32_t i = 0; i < n; ++i) bytes[i] = bigEndian ? ordered[n - 1 - i] : ordered[i];
  return true;
}

// The host is little-endian: a value's bytes in memory are its
// little-endian form.
bool VFSVolume::WriteLong(int16_t handle, uint32_t value) {
  return WriteValue(handle, (const uint8_t*)&value, 4, BigEndianValues());
}
bool VFSVolume::WriteDouble(int16_t handle, double value) {
  return WriteValue(handle, (const uint8_t*)&value, 8, BigEndianValues());
}
bool VFSVolume::WriteShort(int16_t handle, int16_t value) {
  return WriteValue(handle, (const uint8_t*)&value, 2, BigEndianValues());
}
bool VFSVolume::ReadLong(int16_t handle, uint32_t* value) {
  return ReadValue(handle, (uint8_t*)value, 4, BigEndianValues());
}
bool VFSVolume::ReadDouble(int16_t handle, double* value) {
  return ReadValue(handle, (uint8_t*)value, 8, BigEndianValues());
}
bool VFSVolume::ReadShort(int16_t handle, int16_t* value) {
  return ReadValue(handle, (uint8_t*)value, 2, BigEndianValues());
}
