/*
 * A state machine fed with buffers of any size. Read handles the long stretches itself, skipping
 * what a length covers and searching scan data for 0xFF, and hands other bytes singly to Step. The
 * signature picks the format, which then decides where a finished skip leads: the next PNG chunk,
 * or the next JPEG marker or scan data. All progress lives in the fields, so a buffer may end in
 * the middle of a header, a skip or a marker. The ended and broken states are final.
 */
#include "files/media/PictureFileEnd.h"

#include <string.h>

#include <algorithm>

#include "support/records/ByteOrder.h"  // nloadshort, nloadlong: big-endian

namespace {

const uint8_t kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const uint8_t kJPEGStart[2] = {0xFF, 0xD8};  // SOI
const uint8_t kPNGEnd[4] = {'I', 'E', 'N', 'D'};

// JPEG marker codes.
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kTemporary = 0x01;
bool IsRestart(uint8_t code) { return code >= 0xD0 && code <= 0xD7; }

// Whether the n bytes read so far begin the prefix of size bytes.
bool Begins(const uint8_t* read, uint32_t n, const uint8_t* prefix, uint32_t size) {
  // The size test comes first so that memcmp cannot run past the prefix: a file that leaves the
  // PNG signature at its fifth byte is compared with the two JPEG bytes with n = 5.
  return n <= size && memcmp(read, prefix, n) == 0;
}

}  // namespace

void PictureFileEnd::Read(const uint8_t* bytes, size_t count) {
  const uint8_t* end = bytes + count;
  while (bytes < end) {
    if (mState == kEnded || mState == kBroken) return;
    if (mState == kSkip) {
      // Clipped to this buffer; the rest of the skip carries over to the next call.
      uint64_t n = std::min<uint64_t>(mSkip, (uint64_t)(end - bytes));
      bytes += n;
      mSkip -= n;
      if (mSkip == 0) {
        // IEND counts only here, once its data and CRC have gone by, so a file cut inside the CRC
        // has not reached its end.
        if (mFormat == kPNG) mState = mEndAfterSkip ? kEnded : kChunkHeader;
        else mState = mScanAfterSkip ? kEntropy : kMarker;
        mHeaderBytes = 0;
      }
    } else if (mState == kEntropy) {
      const uint8_t* mark = static_cast<const uint8_t*>(memchr(bytes, 0xFF, (size_t)(end - bytes)));
      // The whole buffer was scan data; the state stays for the next one.
      if (!mark) return;
      bytes = mark + 1;
      mState = kEntropyFF;
    } else {
      Step(*bytes++);
    }
  }
}

void PictureFileEnd::Step(uint8_t byte) {
  switch (mState) {
    case kSignature: Signature(byte); break;
    case kChunkHeader: ChunkHeader(byte); break;
    case kMarker: mState = byte == 0xFF ? kMarkerCode : kBroken; break;
    case kMarkerCode: MarkerCode(byte); break;
    case kLength:
      mHeader[mHeaderBytes++] = byte;
      if (mHeaderBytes == 2) {
        uint32_t length = (uint16_t)nloadshort(mHeader);
        // A segment's length counts its own two bytes: 00 10 is 16 and leaves 14 to skip, and less
        // than 2 is impossible.
        if (length < 2) {
          mState = kBroken;
          return;
        }
        mSkip = length - 2;  // 0 too: Read goes on past it at the next byte
        mState = kSkip;
      }
      break;
    case kEntropyFF:
      // Stuffed zero, restart marker or fill: still scan data.
      if (byte == 0x00 || IsRestart(byte)) mState = kEntropy;
      else if (byte != 0xFF) MarkerCode(byte);
      break;
    default: break;
  }
}

// PNG and JPEG differ in their first byte, so the order of the tests does not matter.
void PictureFileEnd::Signature(uint8_t byte) {
  mHeader[mHeaderBytes++] = byte;
  if (Begins(mHeader, mHeaderBytes, kPNGSignature, sizeof kPNGSignature)) {
    if (mHeaderBytes == sizeof kPNGSignature) {
      mFormat = kPNG;
      mState = kChunkHeader;
      mHeaderBytes = 0;
    }
  } else if (Begins(mHeader, mHeaderBytes, kJPEGStart, sizeof kJPEGStart)) {
    if (mHeaderBytes == sizeof kJPEGStart) {
      mFormat = kJPEG;
      mState = kMarker;
      mHeaderBytes = 0;
    }
  } else {
    mState = kBroken;
  }
}

void PictureFileEnd::ChunkHeader(uint8_t byte) {
  mHeader[mHeaderBytes++] = byte;
  if (mHeaderBytes < 8) return;
  uint32_t length = (uint32_t)nloadlong(mHeader);
  if (length > 0x7FFFFFFFu) {  // no chunk is that long
    mState = kBroken;
    return;
  }
  // An IHDR chunk of 13 bytes skips 17.
  mSkip = (uint64_t)length + 4;  // the data and its CRC
  mEndAfterSkip = memcmp(mHeader + 4, kPNGEnd, sizeof kPNGEnd) == 0;
  mState = kSkip;
}

void PictureFileEnd::MarkerCode(uint8_t code) {
  if (code == 0xFF) {
    mState = kMarkerCode;  // fill before the code
  } else if (code == kEndOfImage) {
    mState = kEnded;
  } else if (IsRestart(code) || code == kTemporary) {
    mState = kMarker;  // no length
  } else if (code == kStartOfImage || code == 0x00) {
    mState = kBroken;
  } else {
    mState = kLength;
    mHeaderBytes = 0;
    // Set for each segment, so an earlier scan header's answer cannot linger.
    mScanAfterSkip = code == kStartOfScan;
  }
}
