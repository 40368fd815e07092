// The bytes the dynamic loader writes while it relocates a plug-in
// library, against the bytes it reads meanwhile and after. Each relocation
// must write bytes of its own: a second write over the first leaves a word
// that holds neither's value, and the loader, or the procedure linkage
// table, later jumps through it. Nor may a relocation write what the loader
// reads (the dynamic section, the tables a symbol lookup walks, the
// relocations themselves, the words it fills for lazy binding). A slot of
// the global offset table is read as one word, and is aligned to one.
#pragma once

#include <stdint.h>

#include <vector>

class PluginRelocationTargets {
 public:
  // A relocation writes [address, address + length); `slot` when the word
  // is read whole (a global offset table slot, a packed relative one).
  void Write(uint32_t address, uint32_t length, bool slot);
  // The loader reads [address, address + length) while it relocates or
  // after.
  void Read(uint32_t address, uint64_t length);
  // Null when every write has bytes of its own and every slot is aligned;
  // else the problem (text completing "<library> ...").
  const char* Check();

 private:
  struct Range {
    uint64_t start, end;
    bool written;
  };
  std::vector<Range> mRanges;
  bool mMisaligned = false;
};
