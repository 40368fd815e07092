// Links the application's code block: the import block's link records fill
// the holes of the position-dependent code (calls into the runtime by name,
// calls into shared libraries, addresses of the image's own code, data and
// string constants). Also answers which routine of the image holds a code
// address, from the optional symbols block.
#pragma once
#include <stdint.h>

#include <string>

#include "runtime/image/ImageFormat.h"

// The loaded image's blocks that linking and symbol lookup work on. Set by
// the loader before linking (and by tests); the blocks must outlive their use.
struct ImageSpace {
  uint8_t* code = nullptr;
  uint32_t codeSize = 0;
  uint8_t* data = nullptr;
  uint32_t dataSize = 0;
  const uint8_t* symbols = nullptr;  // null when the image has none
  uint32_t symbolsSize = 0;
};
void SetImageSpace(const ImageSpace& space);
const ImageSpace& GetImageSpace();

uint8_t* GetImageCodeBase();
uint8_t* GetImageDataBase();
uint32_t GetImageCodeSize();

// Applies every link record of the import block, in block order. A record
// that cannot be applied (unknown name, missing library, a site outside the
// code block, a chain that loops, a record cut off) is reported through the
// failure reporter; linking goes on with the next record. Where the sites of
// a refused record are sound, they get a safe stand-in for what they are: an
// entry point or library function that cannot be bound becomes a routine
// that raises FunctionNotFoundException, a refused string constant becomes
// the empty string (nil).
void LinkApplicationCode(const uint8_t* importBlock, int32_t size);

// Watches what the linker writes at each site, for tools that compare the
// links of two images (the image mutation test). Targets are told as texts
// that name them alike in every process: "entry RuntimeInit relative",
// "library libm.so.6 sqrt", "data 0x14c", "code 0x40", "string 0x14c"
// (the value the site held before the base was added).
class LinkWatcher {
 public:
  virtual ~LinkWatcher() {}
  virtual void Patched(uint32_t site, uint8_t opcode, const std::string& target) = 0;
  // A refused record's site now holds the safe stand-in; form is how it
  // was written there ("relative" or "absolute", as the record asked), or
  // "" for a stand-in that has no form.
  virtual void Refused(uint32_t site, uint8_t opcode, const char* form) = 0;
  // The import block is done.
  virtual void Finished() = 0;
};
// At most one watcher; null removes it.
void SetLinkWatcher(LinkWatcher* watcher);

// Link record opcodes (the records are described in ImageFormat.h).
enum {
  kLinkNothing = QN_LINK_NOTHING,
  kLinkEntryPoint = QN_LINK_ENTRY_POINT,
  kLinkDataAddress = QN_LINK_DATA_ADDRESS,
  kLinkCodeAddress = QN_LINK_CODE_ADDRESS,
  kLinkLibraryFunction = QN_LINK_LIBRARY_FUNCTION,
  kLinkStringConstant = QN_LINK_STRING_CONSTANT,
};
enum { kLinkRelative = QN_LINK_RELATIVE };

// When address lies inside the code block and the symbols block has rows:
// the routine whose start lies last strictly below the address, and the
// distance from it (an address exactly at a routine's first byte belongs to
// the routine before it). name and offset may be null.
bool FindImageSymbol(const void* address, std::string* name, uint32_t* offset);

// Checks that a symbols block is sound: k fits, every name offset points into
// the names area. False with the problem otherwise.
bool CheckImageSymbols(const uint8_t* block, uint32_t size, std::string* problem);
