// Blowfish against libnettle's on the same key and 16 MB of data: each
// enciphers its own copy in electronic-codebook form, most significant byte
// first (a MemoryBlock with LittleEndian False, as nettle reads blocks), and
// the two results must be the same bytes. Prints the best time of each over
// the rounds and "ratio blowfish <ours / nettle>".
//
// Run: build-XXX/bench/bench_blowfish [rounds]
#include <nettle/blowfish.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "BenchClock.h"
#include "builtins/data/Blowfish.h"
#include "builtins/data/MemoryBlock.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

constexpr int32_t kDataBytes = 16 << 20;

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 5;
  static const uint8_t kKey[] = "a sixteen-byte k";
  const int32_t keyLength = 16;

  std::vector<uint8_t> data(kDataBytes);
  uint32_t x = 12345;
  for (uint8_t& b : data) b = (uint8_t)((x = x * 1103515245 + 12345) >> 16);

  RuntimeObject* cipher = DefinitionNewInstance(BlowfishClassDefinition());
  BlowfishInitialize(cipher, string(kKey, keyLength, kEncodingUnknown).Storage());
  MemoryBlockObject* block = NewOwnedMemoryBlock(kDataBytes);
  if (!cipher || !block) {
    fprintf(stderr, "out of memory\n");
    return 1;
  }
  block->littleEndian = 0;
  blowfish_ctx reference;
  blowfish_set_key(&reference, keyLength, kKey);
  std::vector<uint8_t> theirs(kDataBytes);

  double best = 1e30, bestReference = 1e30;
  bool same = true;
  for (int r = 0; r < rounds; r++) {
    memcpy(block->data, data.data(), kDataBytes);
    double start = BenchNow();
    BlowfishEncipherByBlock(cipher, &block->header);
    double ours = BenchNow() - start;

    memcpy(theirs.data(), data.data(), kDataBytes);
    start = BenchNow();
    blowfish_encrypt(&reference, kDataBytes, theirs.data(), theirs.data());
    double nettle = BenchNow() - start;

    same = same && memcmp(block->data, theirs.data(), kDataBytes) == 0;
    if (ours < best) best = ours;
    if (nettle < bestReference) bestReference = nettle;
  }
  printf("blowfish 16 MB   runtime %8.2f ms   nettle %8.2f ms   same bytes: %s\n", best * 1e3,
         bestReference * 1e3, same ? "yes" : "NO");
  printf("ratio blowfish %.2f\n", best / bestReference);
  RuntimeUnlockObject(&block->header);
  RuntimeUnlockObject(cipher);
  return same ? 0 : 1;
}
