// The volume as a whole: creating and opening it, the block map and its
// rebuild, allocating, handing out and freeing files.
#include "files/volumes/VFSVolume.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "support/records/ByteOrder.h"
#include "support/report/FailureReport.h"
#include "support/streams/RandomAccessMechanism.h"

// The stream must not be null, because the destructor uses it unchecked; Create and Open turn null
// away first. For an opened volume mVersion is provisional until ReadExisting takes the stored
// one.
VFSVolume::VFSVolume(RandomAccessMechanism* stream, bool ownsStream)
    : mMinReuseLength(QN_VOLUME_REUSE_MIN_LENGTH),
      mNewBlockLength(QN_VOLUME_NEW_BLOCK_LENGTH),
      mMaxReuseLength(QN_VOLUME_REUSE_MAX_LENGTH),
      mDiskFile(stream),
      mOwnsStream(ownsStream),
      mVersion(QN_VOLUME_VERSION_WRITTEN) {}

std::unique_ptr<VFSVolume> VFSVolume::Create(RandomAccessMechanism* stream, bool ownsStream) {
  if (!stream) {
    QNReportAssertion(__FILE__, __LINE__, "diskFile");
    return nullptr;
  }
  std::unique_ptr<VFSVolume> volume(new VFSVolume(stream, ownsStream));
  volume->mValid = volume->WriteNew();
  return volume;
}

std::unique_ptr<VFSVolume> VFSVolume::Open(RandomAccessMechanism* stream, bool ownsStream) {
  if (!stream) {
    QNReportAssertion(__FILE__, __LINE__, "diskFile");
    return nullptr;
  }
  std::unique_ptr<VFSVolume> volume(new VFSVolume(stream, ownsStream));
  if (volume->ReadExisting()) {
    // Set before the map is loaded: OpenFile and WriteBlockMap, which LoadBlockMap uses, refuse to
    // work on an invalid volume.
    volume->mValid = true;
    volume->LoadBlockMap();
  }
  return volume;
}

VFSVolume::~VFSVolume() {
  // An invalid volume writes nothing: the stream may hold anything.
  if (mValid) WriteBlockMap();
  if (mOwnsStream) {
    mDiskFile->Close();
    delete mDiskFile;
  } else {
    mDiskFile->Flush();
  }
}

// Writes front to back, because WriteAt refuses a position past the stream's end. The stored
// counter starts at QN_VOLUME_ROOT_IDNUM, so the first NewFile returns that idnum. The map length
// starts at 0; the map itself follows at the first WriteBlockMap.
bool VFSVolume::WriteNew() {
  if (!mDiskFile->SetLength(0)) return false;
  VolumeFileHeader head;
  nstorelong(head.magic, (int32_t)QN_VOLUME_MAGIC);
  nstorelong(head.version, QN_VOLUME_VERSION_WRITTEN);
  VolumeBlockFields block;
  block.magic = QN_VOLUME_BLOCK_MAGIC;
  block.idnum = QN_VOLUME_METADATA_IDNUM;
  block.mBlockLength = QN_VOLUME_NEW_METADATA_BLOCK_LENGTH;
  VolumeMetadataHead metadata;
  nstorelong(metadata.nextIdnum, QN_VOLUME_ROOT_IDNUM);
  nstorelong(metadata.mapLength, 0);
  VolumeBlockTrailer trailer;
  nstorelong(trailer.magic, (int32_t)QN_VOLUME_BLOCK_END);
  mMetadataData = QN_VOLUME_METADATA_DATA;
  if (!WriteAt(0, &head, sizeof head) || !WriteBlockHeader(QN_VOLUME_FIRST_BLOCK, block) ||
      !WriteAt(mMetadataData, &metadata, sizeof metadata) ||
      !WriteAt(mMetadataData + sizeof metadata, &trailer, sizeof trailer))
    return false;
  // The map knows every block, as a map rebuilt from the headers would.
  mMap.AddEntry(QN_VOLUME_METADATA_IDNUM, QN_VOLUME_FIRST_BLOCK, 0);
  return true;
}

bool VFSVolume::ReadExisting() {
  VolumeFileHeader head;
  if (!ReadAt(0, &head, sizeof head)) return false;
  if ((uint32_t)nloadlong(head.magic) != QN_VOLUME_MAGIC) return false;
  uint32_t version = (uint32_t)nloadlong(head.version);
  if (version >= QN_VOLUME_VERSION_LIMIT) return false;
  // Must be set before the first block is read, since ReadBlockHeader decodes by it.
  mVersion = (int32_t)version;
  // The metadata file's first block opens the volume.
  VolumeBlockFields block;
  if (!ReadBlockHeader(QN_VOLUME_FIRST_BLOCK, &block)) return false;
  if (block.idnum != QN_VOLUME_METADATA_IDNUM ||
      !(block.mBlockLength > QN_VOLUME_METADATA_DATA))
    return false;
  mMetadataData = QN_VOLUME_FIRST_BLOCK + QN_VOLUME_BLOCK_HEADER_LENGTH;
  return true;
}

// Reads the map from the metadata file, which OpenFile can find without a map. If the length or
// the bytes cannot be read, or Deserialize refuses them, the map is rebuilt from the block headers
// and stored at once.
void VFSVolume::LoadBlockMap() {
  bool loaded = false;
  int16_t handle = OpenFile(QN_VOLUME_METADATA_IDNUM);
  uint8_t stored[4];
  double n = sizeof stored;
  if (handle >= 0 && SeekFile(handle, QN_VOLUME_METADATA_MAP_LENGTH) &&
      ReadFile(handle, &n, stored)) {
    // A map cannot be longer than the file that holds it.
    uint32_t length = (uint32_t)nloadlong(stored);
    // Tested before the buffer is made, so a damaged length cannot ask for gigabytes: a stored -1
    // reads as 4294967295, more than a shorter stream can hold.
    if ((int64_t)length <= mDiskFile->GetLength()) {
      std::string bytes(length, '\0');
      double wanted = length;
      loaded = ReadFile(handle, &wanted, &bytes[0]) &&
               mMap.Deserialize((const uint8_t*)bytes.data(), length);
    }
  }
  if (handle >= 0) CloseFile(handle);
  if (!loaded) {
    RebuildBlockMap();
    WriteBlockMap();
  }
}

// Blocks lie end to end, so a header's length leads to the next header: a block at 1000 of length
// 512 puts the next at 1512. The walk ends at the first header that is not whole, and blocks
// beyond it stay out of the map.
void VFSVolume::RebuildBlockMap() {
  mMap.Clear();
  double position = QN_VOLUME_FIRST_BLOCK;
  VolumeBlockFields block;
  for (uint32_t steps = MaxBlocks(); steps > 0 && ReadBlockHeader(position, &block); --steps) {
    // A freed block keeps its old sequence in its header; the map, as
    // DeleteFile leaves it, says 0, which is what reuse looks for.
    uint32_t sequence = block.idnum == QN_VOLUME_FREE_IDNUM ? 0 : block.sequence;
    mMap.AddEntry(block.idnum, (uint32_t)position, sequence);
    position += block.mBlockLength;
  }
}

bool VFSVolume::WriteBlockMap() {
  if (!mValid) return false;
  // Storing the map can give the metadata file another block, which changes
  // the map: store it again until what was stored is what the map holds.
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::string bytes = mMap.Serialize();
    size_t entries = mMap.Entries().size();
    int16_t handle = OpenFile(QN_VOLUME_METADATA_IDNUM);
    if (handle < 0) return false;
    uint8_t length[4];
    nstorelong(length, (int32_t)bytes.size());
    bool written = SeekFile(handle, QN_VOLUME_METADATA_MAP_LENGTH) &&
                   WriteFile(handle, length, sizeof length) &&
                   WriteFile(handle, bytes.data(), (double)bytes.size());
    CloseFile(handle);
    if (!written) return false;
    // An appended block raises the count; a reused free block changes just an entry, which the
    // byte comparison finds. If 10 entries are stored and the write appends a block, the map holds
    // 11, so a second pass stores those.
    if (mMap.Entries().size() == entries && mMap.Serialize() == bytes) return true;
  }
  return false;
}

void VFSVolume::Flush() {
  WriteBlockMap();
  mDiskFile->Flush();
}

int32_t VFSVolume::TakeDiskError() {
  int32_t error = mDiskFile->errorCode;
  mDiskFile->errorCode = 0;
  return error;
}

// Divides by the overhead as the least a block can occupy, and adds 1 for the remainder. The
// result is a generous bound for stopping walks, not a count of blocks. A negative length gives 0,
// so no walk takes a step.
uint32_t VFSVolume::MaxBlocks() {
  // Block positions are 32-bit: the file's bytes past that hold no blocks.
  int64_t length = std::min<int64_t>(mDiskFile->GetLength(), INT32_MAX);
  return length < 0 ? 0 : (uint32_t)length / QN_VOLUME_BLOCK_OVERHEAD + 1;
}

// Positions are doubles that can come from damaged headers: the negated test turns away NaN along
// with negatives, and the floor test turns away fractions. A short read counts as a failure.
bool VFSVolume::ReadAt(double position, void* bytes, int32_t n) {
  double length = mDiskFile->GetLength();
  if (!(position >= 0) || position != floor(position) || position > length - n) return false;
  int32_t actual = 0;
  return mDiskFile->SetPosition((int64_t)position) &&
         mDiskFile->GetPosition() == (int64_t)position && mDiskFile->Read(bytes, n, &actual) &&
         actual == n;
}

// A position equal to the length is accepted and appends; one beyond it would leave a gap and is
// refused. The end of the write must stay within 32-bit positions.
bool VFSVolume::WriteAt(double position, const void* bytes, int32_t n) {
  double length = mDiskFile->GetLength();
  if (!(position >= 0) || position != floor(position) || position > length ||
      position + n > INT32_MAX)
    return false;
  return mDiskFile->SetPosition((int64_t)position) &&
         mDiskFile->GetPosition() == (int64_t)position && mDiskFile->Write(bytes, n);
}

bool VFSVolume::ReadBlockHeader(double position, VolumeBlockFields* outHeader) {
  if (!outHeader) {
    QNReportAssertion(__FILE__, __LINE__, "outHeader");
    return false;
  }
  VolumeBlockHeader stored;
  if (!ReadAt(position, &stored, sizeof stored)) return false;
  DecodeBlockHeader(stored, mVersion, outHeader);
  return BlockHeaderIsWhole(*outHeader, position, mDiskFile->GetLength());
}

bool VFSVolume::WriteBlockHeader(double position, const VolumeBlockFields& header) {
  VolumeBlockHeader stored;
  EncodeBlockHeader(header, mVersion, &stored);
  return WriteAt(position, &stored, sizeof stored);
}

// The block returned is still free in the map: the caller must write a header naming the owner and
// call SetIdnumAt, or a later call can hand out the same block. When the result is -1, outLength
// is left alone.
double VFSVolume::AllocateBlock(double* outLength) {
  if (mMap.FreeCount() > 0) {
    for (const BlockMap::Entry& entry : mMap.Entries()) {
      if (entry.idnum != QN_VOLUME_FREE_IDNUM || entry.sequence != 0) continue;
      VolumeBlockFields block;
      if (!ReadBlockHeader(entry.position, &block)) return -1;
      // A block the map calls free but whose header names an owner is
      // left alone: reusing it would overwrite that file.
      if (block.idnum != QN_VOLUME_FREE_IDNUM) continue;
      // Both ends of the range count. A reused block keeps its length and the trailer at its end,
      // so the caller has just the header to write.
      if (block.mBlockLength >= mMinReuseLength && block.mBlockLength <= mMaxReuseLength) {
        *outLength = block.mBlockLength;
        return entry.position;
      }
    }
  }
  double position = mDiskFile->GetLength();
  double length = mNewBlockLength;
  if (position < QN_VOLUME_FIRST_BLOCK || position + length > INT32_MAX) return -1;
  // The stream grows first, because the trailer goes to the block's far end and WriteAt refuses to
  // write past the stream's end.
  if (!mDiskFile->SetLength((int32_t)(position + length))) return -1;
  VolumeBlockFields block;
  block.magic = QN_VOLUME_BLOCK_MAGIC;
  block.mBlockLength = length;
  VolumeBlockTrailer trailer;
  nstorelong(trailer.magic, (int32_t)QN_VOLUME_BLOCK_END);
  bool written = WriteBlockHeader(position, block);
  if (written && mZeroFill) {
    std::string zeros((size_t)(length - QN_VOLUME_BLOCK_OVERHEAD), '\0');
    written = WriteAt(position + QN_VOLUME_BLOCK_HEADER_LENGTH, zeros.data(), (int32_t)zeros.size());
  }
  written = written && WriteAt(position + length - QN_VOLUME_BLOCK_TRAILER_LENGTH, &trailer,
                               sizeof trailer);
  if (!written) {
    // Cuts the half-written block off again, so that the next append starts where the last whole
    // block ends and RebuildBlockMap can walk across it.
    mDiskFile->SetLength((int32_t)position);
    return -1;
  }
  mMap.AddEntry(QN_VOLUME_FREE_IDNUM, (uint32_t)position, 0);
  *outLength = length;
  return position;
}

uint32_t VFSVolume::NewFile() {
  if (!mValid) return 0;
  uint8_t stored[4];
  if (!ReadAt(mMetadataData, stored, sizeof stored)) return 0;
  uint32_t idnum = (uint32_t)nloadlong(stored);
  // A damaged counter must not hand out the free or the metadata idnum.
  if (idnum < QN_VOLUME_ROOT_IDNUM || idnum == UINT32_MAX) return 0;
  // The raised counter is stored before a block is sought: if a later step fails, an idnum is
  // skipped but not given out twice. With 7 stored, the file becomes 7 and the counter 8.
  nstorelong(stored, (int32_t)(idnum + 1));
  if (!WriteAt(mMetadataData, stored, sizeof stored)) return 0;
  double length = 0;
  double position = AllocateBlock(&length);
  if (position < 0) return 0;
  VolumeBlockFields block;
  block.magic = QN_VOLUME_BLOCK_MAGIC;
  block.idnum = idnum;
  block.mBlockLength = length;
  if (!WriteBlockHeader(position, block)) return 0;
  mMap.SetIdnumAt((uint32_t)position, idnum, 0);
  return idnum;
}

// The metadata file is found by walking the headers, because the map is stored inside it and is
// not there yet when LoadBlockMap opens it. Other files go through the map, and the block's own
// header must confirm the idnum, so a stale entry gives -1.
double VFSVolume::FindFirstBlock(uint32_t idnum, VolumeBlockFields* header) {
  if (idnum == QN_VOLUME_METADATA_IDNUM) {
    double position = QN_VOLUME_FIRST_BLOCK;
    for (uint32_t steps = MaxBlocks(); steps > 0 && ReadBlockHeader(position, header); --steps) {
      if (header->idnum == idnum && header->sequence == 0) return position;
      position += header->mBlockLength;
    }
    return -1;
  }
  int64_t position = -1;
  if (mMap.FindBlock(idnum, &position, 0, 0) < 0) return -1;
  if (!ReadBlockHeader((double)position, header) || header->idnum != idnum) return -1;
  return (double)position;
}

bool VFSVolume::DeleteFile(uint32_t idnum) {
  // The metadata file holds the volume together and is never freed.
  if (!mValid || idnum < QN_VOLUME_ROOT_IDNUM) return false;
  // An open handle keeps its own copy of a block header and would go on writing into blocks
  // already free for other files.
  for (const auto& info : mOpenFiles)
    if (info && info->mIdnum == idnum) return false;
  VolumeBlockFields block;
  double position = FindFirstBlock(idnum, &block);
  if (position < 0) return false;
  uint8_t freed[4] = {0, 0, 0, 0};
  for (uint32_t steps = MaxBlocks(); steps > 0; --steps) {
    if (!WriteAt(position + offsetof(VolumeBlockHeader, idnum), freed, sizeof freed)) break;
    mMap.SetIdnumAt((uint32_t)position, QN_VOLUME_FREE_IDNUM, 0);
    // The header was read before its idnum was cleared on the stream, so the link is still at
    // hand. A chain that runs back into a block freed here meets idnum 0 and ends.
    double next = block.next;
    if (next == 0 || !ReadBlockHeader(next, &block) || block.idnum != idnum) break;
    position = next;
  }
  return true;
}
