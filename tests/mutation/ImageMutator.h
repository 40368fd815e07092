// Mutants of an application image for the mutation test: every block but
// the code block is damaged a little (bits flipped, bytes and words
// replaced, ranges cut, inserted or copied, a size field changed), the
// image then written appended (block sequence and trailer) or as loose
// block files. The generator is its own (splitmix64), so that a seed gives
// the same mutants with any standard library.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "runtime/image/ImageFormat.h"

typedef std::vector<uint8_t> Bytes;

class MutationRandom {
 public:
  explicit MutationRandom(uint64_t seed) : mState(seed) {}
  uint64_t Next();
  // 0 .. n - 1 (0 when n is 0).
  uint32_t Below(uint32_t n) { return n ? (uint32_t)(Next() % n) : 0; }

 private:
  uint64_t mState;
};

struct ImageUnderTest {
  std::string name;
  Bytes blocks[QN_IMAGE_BLOCK_COUNT];
};

struct Mutant {
  std::string app;
  Bytes blocks[QN_IMAGE_BLOCK_COUNT];
  // A size field written instead of the block's size (appended form only).
  bool sizeChanged[QN_IMAGE_BLOCK_COUNT] = {};
  uint32_t sizeField[QN_IMAGE_BLOCK_COUNT] = {};
  bool loose = false;
  std::string steps;  // what was done, for the report
};

// Reads the image appended to a sample application and gives it a few
// resource rows and option records, so that those blocks have contents to
// damage. False with the problem when the file carries no sound image.
bool LoadImageUnderTest(const std::string& path, ImageUnderTest* image, std::string* problem);

// A mutant of the image: one to three damages to the blocks other than code.
Mutant MakeMutant(const ImageUnderTest& image, MutationRandom* random);

// Writes the mutant into the folder: "app" (appended form; the runtime part
// in front of the block sequence is never read) or the six loose files.
// False when a file cannot be written.
bool WriteMutant(const Mutant& mutant, const std::string& folder);
