// The symbols block (its layout is in ImageFormat.h).
#include <string.h>

#include <vector>

#include "runtime/image/ImageFormat.h"
#include "runtime/image/ImageLinker.h"
#include "support/records/ByteOrder.h"

namespace {

struct ImageSymbol {
  uint32_t codeOffset;
  std::string name;
};

// The parsed rows with the address and size of the block they came from, which tell Table whether
// they still fit the current image space.
struct SymbolTable {
  const uint8_t* builtFrom = nullptr;
  uint32_t builtSize = 0;
  bool built = false;
  std::vector<ImageSymbol> rows;
};
SymbolTable* gTable = nullptr;  // built on the first lookup, kept

// The number of symbols when the pair table fits the block, else -1.
int64_t SymbolCount(const uint8_t* block, uint32_t size) {
  if (!block || size < QN_SYMBOLS_COUNT_LENGTH) return -1;
  uint64_t k = LoadLittle32(block);
  // Worked out in 64 bits, since a huge count times the pair length could wrap in 32 bits and seem
  // to fit. A count of 0 is valid, hence -1 for failure.
  return QN_SYMBOLS_COUNT_LENGTH + QN_SYMBOL_PAIR_LENGTH * k <= size ? (int64_t)k : -1;
}

const SymbolTable& Table() {
  const ImageSpace& space = GetImageSpace();
  if (!gTable) gTable = new SymbolTable;
  // Only address and size are compared, so a block changed in place keeps its old rows.
  if (gTable->built && gTable->builtFrom == space.symbols && gTable->builtSize == space.symbolsSize)
    return *gTable;
  gTable->rows.clear();
  gTable->builtFrom = space.symbols;
  gTable->builtSize = space.symbolsSize;
  gTable->built = true;
  int64_t k = SymbolCount(space.symbols, space.symbolsSize);
  // Name offsets count from the end of the pair table. When the count is refused k is -1, the loop
  // does not run and the table stays empty.
  uint32_t names = QN_SYMBOLS_COUNT_LENGTH + QN_SYMBOL_PAIR_LENGTH * (uint32_t)(k < 0 ? 0 : k);
  for (int64_t i = 0; i < k; ++i) {
    const uint8_t* pair = space.symbols + QN_SYMBOLS_COUNT_LENGTH + QN_SYMBOL_PAIR_LENGTH * i;
    uint64_t at = (uint64_t)names + LoadLittle32(pair + 4);
    ImageSymbol row{LoadLittle32(pair), std::string()};
    // A name offset past the block leaves the name empty but keeps the row, so its code offset
    // still takes part in lookups. strnlen stops at the block's end if no zero comes first.
    if (at < space.symbolsSize)
      row.name.assign(reinterpret_cast<const char*>(space.symbols + at),
                      strnlen(reinterpret_cast<const char*>(space.symbols + at),
                              space.symbolsSize - at));
    gTable->rows.push_back(row);
  }
  return *gTable;
}

}  // namespace

bool CheckImageSymbols(const uint8_t* block, uint32_t size, std::string* problem) {
  // Symbols are optional, so a missing block counts as sound.
  if (!block || size == 0) return true;
  int64_t k = SymbolCount(block, size);
  if (k < 0) {
    *problem = size < 4 ? "the symbols block is too short to hold its count"
                        : "the symbols block's " + std::to_string(LoadLittle32(block)) +
                              " symbols do not fit in its " + std::to_string(size) + " bytes";
    return false;
  }
  uint32_t names = QN_SYMBOLS_COUNT_LENGTH + QN_SYMBOL_PAIR_LENGTH * (uint32_t)k;
  for (int64_t i = 0; i < k; ++i) {
    uint64_t at = (uint64_t)names + LoadLittle32(block + QN_SYMBOLS_COUNT_LENGTH + QN_SYMBOL_PAIR_LENGTH * i + 4);
    // The name must also end with a zero inside the block. Testing at first keeps size - at from
    // wrapping.
    if (at >= size || !memchr(block + at, 0, size - at)) {
      *problem = "the name of symbol " + std::to_string(i) +
                 " does not lie inside the symbols block's names area";
      return false;
    }
  }
  return true;
}

bool FindImageSymbol(const void* address, std::string* name, uint32_t* offset) {
  const ImageSpace& space = GetImageSpace();
  uintptr_t a = (uintptr_t)address, base = (uintptr_t)space.code;
  // The test against base comes first, as a - base would wrap for a lower address.
  if (!space.code || a < base || a - base >= space.codeSize) return false;
  const SymbolTable& table = Table();
  if (table.rows.empty()) return false;
  uint32_t relative = (uint32_t)(a - base);
  const std::string* found = nullptr;
  // Reported with an empty name when no routine starts below the address; the function still
  // returns true.
  uint32_t distance = space.codeSize;
  for (const ImageSymbol& row : table.rows) {
    // The last matching row wins, which is the nearest start when rows ascend by offset. With
    // routines at 0 and 0x40, address 0x45 gives the second at distance 5, while 0x40 gives the
    // first at distance 0x40.
    if (relative > row.codeOffset) {
      distance = relative - row.codeOffset;
      found = &row.name;
    }
  }
  if (name) *name = found ? *found : std::string();
  if (offset) *offset = distance;
  return true;
}
