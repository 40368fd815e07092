/*
 * Checks a journal from end to end and keeps only the block number and file position of each
 * image, so memory doesn't grow with the image bytes. Read opens the stream, ReadOpened checks the
 * head and picks the layout by version, and ReadBatches or ReadSingleBatch verifies the contents.
 * ReadImage later fetches images through the same stream, which stays open until the next Read or
 * the destructor. The binding and the images mean something only after a Read, and each Read
 * discards what the one before it found.
 */
#include "database/store/JournalReader.h"

#include <errno.h>
#include <glib.h>
#include <string.h>

#include <algorithm>

#include "database/store/BlockLayout.h"
#include "database/store/Crc32c.h"
#include "database/store/StreamIO.h"
#include "support/streams/DataFile.h"

namespace qndb {

namespace {

enum : uint32_t {
  kOldHead = kJournalOldHeadLength,
  kIdentifiedHead = kJournalHeadLength,
  kImageLength = kJournalImageLength,
  kCrcLength = 4,
  kSha256Length = 32,
};

// The check that closes a journal of version 1 or 2, over its bytes as
// they are read.
class WholeCheck {
 public:
  // A null mSha selects the CRC in both Add and Matches.
  explicit WholeCheck(bool sha256)
      : mSha(sha256 ? g_checksum_new(G_CHECKSUM_SHA256) : nullptr) {}
  ~WholeCheck() {
    if (mSha) g_checksum_free(mSha);
  }
  void Add(const uint8_t* bytes, size_t n) {
    if (mSha) g_checksum_update(mSha, bytes, (gssize)n);
    else mCrc = Crc32c(mCrc, bytes, n);
  }
  bool Matches(const uint8_t* stored) {
    if (!mSha) return Load32(stored) == mCrc;
    guint8 digest[kSha256Length];
    // Goes in as the room in digest and comes back as the bytes written. Taking the digest closes
    // the GChecksum, so no Add may follow Matches.
    gsize length = sizeof digest;
    g_checksum_get_digest(mSha, digest, &length);
    return length == kSha256Length && memcmp(digest, stored, kSha256Length) == 0;
  }

 private:
  GChecksum* mSha;
  uint32_t mCrc = 0;
};

}  // namespace

JournalReader::~JournalReader() {
  if (mStream) {
    CloseStream(mStream);
    delete mStream;
  }
}

JournalState JournalReader::Unreadable() {
  mErrno = StreamErrno(mStream);
  return JournalState::kUnreadable;
}

void JournalReader::Reset() {
  if (mStream) {
    CloseStream(mStream);
    delete mStream;
  }
  mStream = nullptr;
  mHeadWhole = false;
  mBinding = JournalBinding();
  mImages.clear();
  mBatchChecks.clear();
  mErrno = 0;
}

namespace {

JournalState NotOpened(int* error) {
  // Taken before anything else can change errno. A link, another kind of file or a different file
  // is an answer about the name, not a read error, so those leave *error alone.
  int e = errno;
  if (e == ENOENT) return JournalState::kAbsent;
  if (e == ELOOP || e == EINVAL || e == ESTALE) return JournalState::kNotUnderstood;
  *error = e;
  return JournalState::kUnreadable;
}

}  // namespace

JournalState JournalReader::Read(const std::string& path, uint64_t device, uint64_t inode) {
  Reset();
  mStream = OpenJournalFile(path, false, device, inode);
  if (!mStream) return NotOpened(&mErrno);
  return ReadOpened();
}

JournalState JournalReader::Read(const JournalAppender& journal) {
  Reset();
  mStream = OpenJournalAgain(journal);
  if (!mStream) return NotOpened(&mErrno);
  return ReadOpened();
}

JournalState JournalReader::ReadOpened() {
  int64_t length = mStream->GetLength();
  if (length < 0) return Unreadable();
  // No journal this program writes is that long.
  if (length > 0x7FFFFFFF) return JournalState::kNotUnderstood;
  mLength = (uint32_t)length;
  // Zeroed and sized for the longest head, so a shorter file leaves zeros after its own bytes and
  // the fields can be loaded without running past what was read.
  uint8_t head[kIdentifiedHead];
  memset(head, 0, sizeof head);
  uint32_t n = std::min<uint32_t>(mLength, kIdentifiedHead);
  if (n && !ReadAt(mStream, 0, head, (int32_t)n)) return Unreadable();
  // Made, and killed before its beginning was written whole.
  if (mLength < 12) return JournalState::kCutShort;
  if (memcmp(head, kJournalMagic, sizeof kJournalMagic) != 0) return JournalState::kNotUnderstood;
  uint32_t version = Load32(head + kJournalVersionAt);
  mBinding.version = version;
  // These two versions have no check of the head alone, so they branch off before the head CRC is
  // tested; their bytes at 20 are an image count.
  if (version == kJournalVersionSha256) return ReadSingleBatch(kSha256Length);
  if (version == kJournalVersionCrc) return ReadSingleBatch(kCrcLength);
  if (version != kJournalVersionBatches && version != kJournalVersion)
    return JournalState::kNotUnderstood;
  uint32_t headLength = version == kJournalVersion ? kIdentifiedHead : kOldHead;
  // The head's CRC is its last four bytes: version 4 covers 40 bytes and stores it at 40, version
  // 3 covers 20 and stores it at 20. The same value then seeds the first batch's check.
  uint32_t crc = Crc32c(0, head, headLength - kCrcLength);
  if (mLength < headLength || Load32(head + headLength - kCrcLength) != crc)
    return JournalState::kCutShort;
  mHeadWhole = true;
  mBinding.transaction = Load32(head + kJournalTransactionAt);
  mBinding.blockCount = Load32(head + kJournalBlockCountAt);
  if (version == kJournalVersion) {
    memcpy(mBinding.identity, head + kJournalIdentityAt, QN_DB_IDENTITY_LENGTH);
    mBinding.tag = Load32(head + kJournalTagAt);
  }
  return ReadBatches(headLength, crc);
}

JournalState JournalReader::ReadBatches(uint32_t at, uint32_t crc) {
  std::vector<uint8_t> image(kImageLength);
  bool any = false;
  // A batch takes at least 8 bytes, its count and its CRC. The subtraction can't wrap, since at
  // starts within the file and moves only past batches that fit in it.
  while (mLength - at >= 4 + kCrcLength) {
    uint8_t word[4];
    if (!ReadAt(mStream, at, word, 4)) return Unreadable();
    uint32_t count = Load32(word);
    // Computed in 64 bits because a damaged count could overflow 32. Two images in a batch at 44
    // give 44 + 4 + 2 x 8196 = 16440, where its CRC lies, and the next batch starts at 16444.
    uint64_t end = (uint64_t)at + 4 + (uint64_t)count * kImageLength;
    // Cut short: the batch was being written when the program stopped.
    if (end + kCrcLength > mLength) break;
    uint32_t batchCrc = Crc32c(crc, word, 4);
    std::vector<Place> batch;
    for (uint32_t position = at + 4; position < end; position += kImageLength) {
      if (!ReadAt(mStream, position, image.data(), kImageLength)) return Unreadable();
      batchCrc = Crc32c(batchCrc, image.data(), kImageLength);
      batch.push_back({Load32(image.data()), position + 4});
    }
    if (!ReadAt(mStream, (uint32_t)end, word, 4)) return Unreadable();
    // Reading stops here rather than skipping ahead, since each later check is continued from this
    // one and couldn't be verified without it.
    if (Load32(word) != batchCrc) break;  // torn
    // Images join the list only after their batch's check matches, so a torn batch leaves none
    // behind.
    mImages.insert(mImages.end(), batch.begin(), batch.end());
    mBatchChecks.push_back(batchCrc);
    crc = batchCrc;
    at = (uint32_t)end + kCrcLength;
    any = true;
  }
  // An empty first batch is enough to make the journal whole: it has no images to write back but
  // still gives the block count.
  if (!any) return JournalState::kCutShort;
  return Bounded() ? JournalState::kWhole : JournalState::kNotUnderstood;
}

JournalState JournalReader::ReadSingleBatch(uint32_t check) {
  if (mLength < kOldHead) return JournalState::kCutShort;
  uint8_t head[kOldHead];
  if (!ReadAt(mStream, 0, head, kOldHead)) return Unreadable();
  uint32_t count = Load32(head + 20);
  // One image makes 24 + 8196 + 4 = 8224 bytes in version 2 and 24 + 8196 + 32 = 8252 in version
  // 1.
  uint64_t expected = (uint64_t)kOldHead + (uint64_t)count * kImageLength + check;
  // Written in one piece: a shorter one was cut short, a longer one is
  // none of ours.
  if (mLength < expected) return JournalState::kCutShort;
  if (mLength > expected) return JournalState::kNotUnderstood;
  WholeCheck whole(check == kSha256Length);
  whole.Add(head, kOldHead);
  std::vector<uint8_t> image(kImageLength);
  std::vector<Place> images;
  for (uint32_t position = kOldHead; position < mLength - check; position += kImageLength) {
    if (!ReadAt(mStream, position, image.data(), kImageLength)) return Unreadable();
    whole.Add(image.data(), kImageLength);
    images.push_back({Load32(image.data()), position + 4});
  }
  uint8_t stored[kSha256Length];
  if (!ReadAt(mStream, mLength - check, stored, (int32_t)check)) return Unreadable();
  if (!whole.Matches(stored)) return JournalState::kCutShort;  // torn
  // The single check covers the head too, so the binding's fields are taken only once it has
  // matched.
  mHeadWhole = true;
  mBinding.transaction = Load32(head + kJournalTransactionAt);
  mBinding.blockCount = Load32(head + kJournalBlockCountAt);
  mImages = std::move(images);
  return Bounded() ? JournalState::kWhole : JournalState::kNotUnderstood;
}

// Each image must name a different block below the old block count. With a count of 3, blocks 0
// and 2 pass, while block 3, or block 2 twice, is refused. Testing the number of images first
// avoids copying and sorting a list that must fail.
bool JournalReader::Bounded() const {
  if (mImages.size() > mBinding.blockCount) return false;
  std::vector<uint32_t> blocks;
  blocks.reserve(mImages.size());
  for (const Place& p : mImages) {
    if (p.block >= mBinding.blockCount) return false;
    blocks.push_back(p.block);
  }
  std::sort(blocks.begin(), blocks.end());
  return std::adjacent_find(blocks.begin(), blocks.end()) == blocks.end();
}

bool JournalReader::HasBatchesChecked(uint32_t crc) const {
  // Versions 1 and 2 record no batch checks, so for them the answer is false.
  return std::find(mBatchChecks.begin(), mBatchChecks.end(), crc) != mBatchChecks.end();
}

bool JournalReader::ReadImage(size_t i, uint8_t* bytes) {
  if (i >= mImages.size() || !mStream) return false;
  if (ReadAt(mStream, mImages[i].position, bytes, QN_DB_BLOCK_SIZE)) return true;
  // Set only when the read itself fails; an index out of range returns false and leaves the
  // earlier value.
  mErrno = StreamErrno(mStream);
  return false;
}

}  // namespace qndb
