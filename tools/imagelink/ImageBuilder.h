// Lays i386 relocatable objects out as an application image: code and
// read-only data in the code block, behind an entry stub at offset 0 that
// jumps to the entry routine; writable data and bss in the data block. Their
// relocations become link records:
//   call/jump (R_386_PC32, R_386_PLT32) to an undefined name -> opcode 1, relative
//   R_386_32 to an undefined name                            -> opcode 1, absolute
//   call to an undefined "LIBRARY$function"                  -> opcode 4
//   R_386_32 to code / read-only data                        -> opcode 3
//   R_386_32 to writable data or bss                         -> opcode 2
//   R_386_32 to the start of a record in a ".qnstr" section  -> opcode 5
//   (records are the data objects defined there; a reference to one of their
//   fields is a plain data address, opcode 2)
// Sites that take the same target are chained; the addend of a section-relative
// address is written into its site. Calls of the statement entry are kept in
// a debug image only (DebugBuild.h).
#pragma once
#include <stdint.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ElfObject.h"

struct ImageContents {
  std::vector<uint8_t> code, data, import, symbols, rsrc, options;
};

class ImageBuilder {
 public:
  ImageBuilder(std::string entry, bool debug) : mEntry(std::move(entry)), mDebug(debug) {}
  // Throws std::runtime_error with a message for anything it cannot link.
  void Build(const std::vector<ElfObject>& objects, ImageContents* out);

 private:
  enum Block { kNone, kCode, kData };
  struct Location {
    Block block = kNone;
    uint32_t offset = 0;
    bool stringRecords = false;  // inside a ".qnstr" section
  };
  struct Chain {
    uint8_t opcode;
    uint8_t mode;
    std::string name, library;
    std::vector<uint32_t> sites;
  };

  void PlaceSections(const std::vector<ElfObject>& objects);
  void PlaceCommons(const std::vector<ElfObject>& objects);
  void CollectGlobals(const std::vector<ElfObject>& objects);
  void CollectStringRecords(const std::vector<ElfObject>& objects);
  void Relocate(const ElfObject& object, size_t objectIndex);
  // The location of symbol index within the object; kNone with name set when
  // it is defined nowhere.
  Location Resolve(const ElfObject& object, size_t objectIndex, uint32_t index, std::string* name);
  void AddToChain(uint8_t opcode, uint8_t mode, const std::string& name,
                  const std::string& library, uint32_t site);
  void AddRecord(uint8_t opcode, uint32_t site);
  void WriteChains();
  void WriteEntryStub();
  void WriteSymbols(const std::vector<ElfObject>& objects);

  std::string mEntry;
  bool mDebug;
  ImageContents* mOut = nullptr;
  std::map<std::pair<size_t, size_t>, Location> mSections;  // (object, section) -> where
  std::map<std::string, Location> mGlobals;
  std::map<std::string, Location> mCommons;
  std::set<uint32_t> mStringRecords;  // data-block offsets of the string records
  std::vector<Chain> mChains;
  std::map<std::string, size_t> mChainIndex;
};
