// Whether a PNG or JPEG file's bytes reach the end mark of their format:
// the IEND chunk of a PNG file, the EOI marker of a JPEG file. gdk-pixbuf's
// readers of these formats take the end of the bytes as the end of the
// picture: a PNG file cut short closes without an error (an interlaced one
// after its first pass has even made every row), and the JPEG reader makes
// a cut file's missing rows grey. The end mark tells a finished file from
// one cut short.
//
//   PictureFileEnd end;
//   while (n = read(...)) end.Read(bytes, n);   // the whole file, in order
//   if (end.Format() == PictureFileEnd::kPNG && !end.Reached()) ... cut short
//
// The walk keeps a few bytes of state whatever the file's size: it follows
// chunk and segment lengths and skips what they cover, and looks for
// markers only in a JPEG file's entropy-coded data (where a 0xFF byte is
// always followed by 0x00 or a marker).
#pragma once
#include <stddef.h>
#include <stdint.h>

class PictureFileEnd {
 public:
  enum FileFormat { kUnknown, kPNG, kJPEG };

  // The file's next bytes, from its first on.
  void Read(const uint8_t* bytes, size_t count);
  // The format the first bytes named (kUnknown: neither, or too few bytes
  // read yet to tell).
  FileFormat Format() const { return mFormat; }
  // Whether the bytes read so far reached the format's end mark, every
  // chunk or segment before it whole.
  bool Reached() const { return mState == kEnded; }

 private:
  enum State {
    kSignature,     // the format's first bytes
    kChunkHeader,   // PNG: a chunk's length and type
    kSkip,          // bytes a length covers
    kMarker,        // JPEG: 0xFF before a marker
    kMarkerCode,    // JPEG: the marker's code (or more 0xFF fill)
    kLength,        // JPEG: a segment's length
    kEntropy,       // JPEG: scan data, up to a 0xFF
    kEntropyFF,     // JPEG: the byte after a 0xFF in scan data
    kEnded,         // the end mark was read
    kBroken,        // bytes no such file holds
  };

  // One byte, in the states that read bytes one at a time.
  void Step(uint8_t byte);
  void Signature(uint8_t byte);
  void ChunkHeader(uint8_t byte);
  void MarkerCode(uint8_t code);

  FileFormat mFormat = kUnknown;
  State mState = kSignature;
  uint8_t mHeader[8] = {};  // the bytes of a signature, chunk header or length so far
  uint32_t mHeaderBytes = 0;
  uint64_t mSkip = 0;       // bytes left to skip in kSkip
  bool mEndAfterSkip = false;  // PNG: the chunk skipped is IEND
  bool mScanAfterSkip = false;  // JPEG: the segment skipped is a scan's header
};
