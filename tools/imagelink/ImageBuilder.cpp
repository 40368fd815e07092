/*
 * Links the objects in one run of Build: sections are copied into the code and data blocks,
 * symbols get offsets, relocations are patched in or turned into link records, and the entry stub
 * and symbol table come last. mSections ties the steps together: PlaceSections enters the sections
 * it keeps, and later steps skip or reject what has no entry there. References that no object
 * satisfies gather in mChains during Relocate and reach the import block in WriteChains. Offsets
 * count from the start of a block, not from a load address.
 */
#include "ImageBuilder.h"

#include "DebugBuild.h"
#include "ImageBytes.h"

#include <string.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr uint32_t kEntryStubLength = 5;  // jmp rel32
constexpr uint32_t kCodeAlignment = 16;

// Writes a length byte, the text and a zero that the length leaves out: "Foo" becomes 3, F, o, o,
// 0.
void PutName(std::vector<uint8_t>* v, const std::string& name) {
  if (name.size() > 255) throw std::runtime_error("name longer than 255 bytes: " + name);
  v->push_back((uint8_t)name.size());
  v->insert(v->end(), name.begin(), name.end());
  v->push_back(0);
}

// Pads the block and returns its new size, the offset of whatever is appended next: size 5 with
// alignment 16 gives 16. Alignments 0 and 1 add nothing.
uint32_t Align(std::vector<uint8_t>* v, uint32_t alignment, uint8_t fill) {
  if (alignment > 1)
    while (v->size() % alignment) v->push_back(fill);
  return (uint32_t)v->size();
}

bool IsStringSection(const std::string& name) { return name.compare(0, 6, ".qnstr") == 0; }

}  // namespace

// The order matters: symbol offsets need placed sections, commons give way to globals already
// collected, and Relocate needs its targets placed. WriteChains overwrites sites whose addends
// Relocate must read first. The maps and chains are not cleared, and data and import are appended
// to, so use a builder once, with an empty out.
void ImageBuilder::Build(const std::vector<ElfObject>& objects, ImageContents* out) {
  mOut = out;
  out->code.assign(kEntryStubLength, 0);
  Align(&out->code, kCodeAlignment, 0xCC);
  PlaceSections(objects);
  CollectGlobals(objects);
  CollectStringRecords(objects);
  PlaceCommons(objects);
  for (size_t i = 0; i < objects.size(); ++i) Relocate(objects[i], i);
  WriteChains();
  WriteEntryStub();
  WriteSymbols(objects);
}

void ImageBuilder::PlaceSections(const std::vector<ElfObject>& objects) {
  // Three passes so that each block is contiguous: code and read-only data,
  // then data, then bss.
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t o = 0; o < objects.size(); ++o) {
      const std::vector<ElfSection>& sections = objects[o].sections();
      for (size_t s = 0; s < sections.size(); ++s) {
        const Elf32_Shdr& h = sections[s].header;
        // Sections without SHF_ALLOC, such as debug information, take no memory at run time. A
        // section skipped here gets no entry in mSections, so its own relocations are ignored and
        // a reference into it makes Resolve throw.
        if (!(h.sh_flags & SHF_ALLOC) || h.sh_type == SHT_NOTE || h.sh_type == SHT_GROUP ||
            sections[s].name == ".eh_frame")
          continue;
        bool bss = h.sh_type == SHT_NOBITS;
        bool writable = (h.sh_flags & SHF_WRITE) != 0;
        int wanted = bss ? 2 : writable ? 1 : 0;
        if (wanted != pass) continue;
        std::vector<uint8_t>* block = pass == 0 ? &mOut->code : &mOut->data;
        Location where;
        where.block = pass == 0 ? kCode : kData;
        where.offset = Align(block, h.sh_addralign, pass == 0 ? 0xCC : 0);
        where.stringRecords = IsStringSection(sections[s].name);
        if (bss)
          block->resize(block->size() + h.sh_size, 0);
        else
          block->insert(block->end(), sections[s].bytes, sections[s].bytes + h.sh_size);
        mSections[{o, s}] = where;
      }
    }
  }
}

void ImageBuilder::CollectGlobals(const std::vector<ElfObject>& objects) {
  for (size_t o = 0; o < objects.size(); ++o) {
    for (const ElfSymbol& symbol : objects[o].symbols()) {
      if (symbol.Bind() == STB_LOCAL || symbol.sym.st_shndx == SHN_UNDEF ||
          symbol.sym.st_shndx == SHN_COMMON || symbol.sym.st_shndx >= SHN_LORESERVE)
        continue;
      auto placed = mSections.find({o, symbol.sym.st_shndx});
      if (placed == mSections.end()) continue;
      Location where = placed->second;
      where.offset += symbol.sym.st_value;
      if (mGlobals.count(symbol.name) && symbol.Bind() != STB_WEAK)
        throw std::runtime_error("symbol defined twice: " + symbol.name);
      if (!mGlobals.count(symbol.name)) mGlobals[symbol.name] = where;
    }
  }
}

void ImageBuilder::CollectStringRecords(const std::vector<ElfObject>& objects) {
  for (size_t o = 0; o < objects.size(); ++o) {
    for (const ElfSymbol& symbol : objects[o].symbols()) {
      if (symbol.Type() != STT_OBJECT) continue;
      // Section offset plus symbol value is the figure that Relocate later looks up, so a match
      // there means the start of a record.
      auto placed = mSections.find({o, symbol.sym.st_shndx});
      if (placed != mSections.end() && placed->second.stringRecords)
        mStringRecords.insert(placed->second.offset + symbol.sym.st_value);
    }
  }
}

void ImageBuilder::PlaceCommons(const std::vector<ElfObject>& objects) {
  for (const ElfObject& object : objects) {
    for (const ElfSymbol& symbol : object.symbols()) {
      if (symbol.sym.st_shndx != SHN_COMMON || mGlobals.count(symbol.name) ||
          mCommons.count(symbol.name))
        continue;
      // For a common symbol st_value holds the alignment, not an address. Later objects that name
      // the symbol share this place.
      Location where;
      where.block = kData;
      where.offset = Align(&mOut->data, symbol.sym.st_value, 0);
      mOut->data.resize(mOut->data.size() + symbol.sym.st_size, 0);
      mCommons[symbol.name] = where;
    }
  }
}

ImageBuilder::Location ImageBuilder::Resolve(const ElfObject& object, size_t objectIndex,
                                             uint32_t index, std::string* name) {
  if (index >= object.symbols().size())
    throw std::runtime_error(object.path() + ": relocation names a missing symbol");
  const ElfSymbol& symbol = object.symbols()[index];
  *name = symbol.name;
  uint16_t section = symbol.sym.st_shndx;
  // Only undefined and common symbols are looked up by name, real definitions before commons.
  // Others resolve through their own object's section below, so local symbols of the same name in
  // two objects stay apart.
  if (section == SHN_UNDEF || section == SHN_COMMON) {
    auto global = mGlobals.find(symbol.name);
    if (global != mGlobals.end()) return global->second;
    auto common = mCommons.find(symbol.name);
    if (common != mCommons.end()) return common->second;
    return Location();
  }
  if (section >= SHN_LORESERVE)
    throw std::runtime_error(object.path() + ": absolute symbol " + symbol.name + " cannot be linked");
  auto placed = mSections.find({objectIndex, section});
  if (placed == mSections.end())
    throw std::runtime_error(object.path() + ": " + symbol.name + " lies in a section left out");
  Location where = placed->second;
  // A section symbol stands for the start of its section; the offset inside it comes from the
  // addend.
  if (symbol.Type() != STT_SECTION) where.offset += symbol.sym.st_value;
  return where;
}

void ImageBuilder::Relocate(const ElfObject& object, size_t objectIndex) {
  const std::vector<ElfSection>& sections = object.sections();
  for (size_t s = 0; s < sections.size(); ++s) {
    auto placed = mSections.find({objectIndex, s});
    if (placed == mSections.end()) continue;  // debug information and the like
    for (const Elf32_Rel& rel : sections[s].relocations) {
      uint32_t type = ELF32_R_TYPE(rel.r_info);
      if (type == R_386_NONE) continue;
      std::string what = object.path() + ": " + sections[s].name + "+" +
                         std::to_string(rel.r_offset) + ": ";
      if (placed->second.block != kCode)
        throw std::runtime_error(what + "link records patch the code block only; make the "
                                 "data that holds addresses const");
      // The 32 bits patched must lie inside the section they relocate.
      uint32_t sectionSize = sections[s].header.sh_size;
      if (sectionSize < 4 || rel.r_offset > sectionSize - 4)
        throw std::runtime_error(what + "the relocation lies outside its section (" +
                                 std::to_string(sectionSize) + " bytes)");
      uint32_t site = placed->second.offset + rel.r_offset;
      // REL records have no addend field: the addend is what the site holds, so it must be read
      // before the site is overwritten.
      uint32_t addend = Load32(mOut->code, site);
      std::string name;
      Location target = Resolve(object, objectIndex, ELF32_R_SYM(rel.r_info), &name);

      if (type == R_386_PC32 || type == R_386_PLT32) {
        if (target.block == kCode) {
          // The processor adds the displacement to the address after the four-byte field, hence
          // the usual addend of -4. With target 0x40 and site 0x21, 0x40 - 4 - 0x21 stores 0x1B,
          // and 0x25 + 0x1B is 0x40. Both ends lie in the code block, so no link record is needed.
          Store32(&mOut->code, site, target.offset + addend - site);
        } else if (target.block == kData) {
          throw std::runtime_error(what + "a relative reference to data cannot be linked");
        } else {
          // WriteChains will put a link into this site and the addend is lost, so only the -4 of a
          // plain call or jump is accepted.
          if ((int32_t)addend != -4)
            throw std::runtime_error(what + "a call to " + name + " with an unusual addend");
          if (name == kStatementEntry && !mDebug) {
            RemoveStatementCall(&mOut->code, site, what);
            continue;
          }
          size_t dollar = name.find(QN_LINK_LIBRARY_SEPARATOR);
          if (dollar != std::string::npos)
            AddToChain(QN_LINK_LIBRARY_FUNCTION, QN_LINK_ABSOLUTE, name.substr(dollar + 1),
                       name.substr(0, dollar), site);
          else
            AddToChain(QN_LINK_ENTRY_POINT, QN_LINK_RELATIVE, name, "", site);
        }
      } else if (type == R_386_32) {
        if (target.block == kNone) {
          if (name.find(QN_LINK_LIBRARY_SEPARATOR) != std::string::npos)
            throw std::runtime_error(what + "library functions can only be called: " + name);
          if (addend != 0) throw std::runtime_error(what + "an offset from " + name);
          AddToChain(QN_LINK_ENTRY_POINT, QN_LINK_ABSOLUTE, name, "", site);
        } else {
          uint32_t value = target.offset + addend;
          Store32(&mOut->code, site, value);
          // value is tested, not the symbol, because a reference may come through the section
          // symbol with its offset in the addend: a section at 32 and addend 8 give 40, a string
          // constant only if a record starts at 40.
          bool record = target.stringRecords && mStringRecords.count(value);
          AddRecord(target.block == kCode ? QN_LINK_CODE_ADDRESS
                    : record            ? QN_LINK_STRING_CONSTANT
                                        : QN_LINK_DATA_ADDRESS,
                    site);
        }
      } else {
        throw std::runtime_error(what + "relocation type " + std::to_string(type) +
                                 " is not supported (compile with -fno-pic)");
      }
    }
  }
}

void ImageBuilder::AddToChain(uint8_t opcode, uint8_t mode, const std::string& name,
                              const std::string& library, uint32_t site) {
  if (mDebug && opcode == QN_LINK_ENTRY_POINT) {
    std::string debugName = DebugBuildEntryName(name);
    // The debug names map to themselves, so this recurses once, and direct references to a debug
    // name share its chain.
    if (debugName != name) return AddToChain(opcode, mode, debugName, library, site);
  }
  std::string key = std::to_string(opcode) + "/" + std::to_string(mode) + "/" + library + "/" + name;
  auto found = mChainIndex.find(key);
  if (found == mChainIndex.end()) {
    found = mChainIndex.emplace(key, mChains.size()).first;
    mChains.push_back(Chain{opcode, mode, name, library, {}});
  }
  mChains[found->second].sites.push_back(site);
}

void ImageBuilder::AddRecord(uint8_t opcode, uint32_t site) {
  mOut->import.push_back(opcode);
  Put32(&mOut->import, site);
}

void ImageBuilder::WriteChains() {
  for (const Chain& chain : mChains) {
    // Threads the sites into a list through the code itself: sites 0x21, 0x40 and 0x58 come to
    // hold 0x40, 0x58 and 0, and the record gives 0x21. Zero can end the list because the entry
    // stub occupies offset 0, so no site lies there.
    for (size_t i = 0; i < chain.sites.size(); ++i)
      Store32(&mOut->code, chain.sites[i], i + 1 < chain.sites.size() ? chain.sites[i + 1] : 0);
    mOut->import.push_back(chain.opcode);
    if (chain.opcode == QN_LINK_ENTRY_POINT) mOut->import.push_back(chain.mode);
    Put32(&mOut->import, chain.sites[0]);
    PutName(&mOut->import, chain.name);
    if (chain.opcode == QN_LINK_LIBRARY_FUNCTION) PutName(&mOut->import, chain.library);
  }
}

void ImageBuilder::WriteEntryStub() {
  auto entry = mGlobals.find(mEntry);
  if (entry == mGlobals.end() || entry->second.block != kCode)
    throw std::runtime_error("no entry routine " + mEntry + " in the objects' code");
  mOut->code[0] = 0xE9;  // jmp rel32
  // The jump counts from the end of the stub, offset 5: an entry routine at 16 gets displacement
  // 11.
  Store32(&mOut->code, 1, entry->second.offset - kEntryStubLength);
}

// Writes a row count, then pairs of code offset and name offset, then the zero-terminated names.
// Name offsets count from the start of the names: after "Foo" at 0 the next name is at 4. Rows are
// sorted by code offset, and functions at the same offset keep the order in which the objects gave
// them.
void ImageBuilder::WriteSymbols(const std::vector<ElfObject>& objects) {
  std::vector<std::pair<uint32_t, std::string>> rows;
  for (size_t o = 0; o < objects.size(); ++o) {
    for (const ElfSymbol& symbol : objects[o].symbols()) {
      if (symbol.Type() != STT_FUNC || symbol.sym.st_shndx == SHN_UNDEF ||
          symbol.sym.st_shndx >= SHN_LORESERVE)
        continue;
      auto placed = mSections.find({o, symbol.sym.st_shndx});
      if (placed == mSections.end() || placed->second.block != kCode) continue;
      rows.push_back({placed->second.offset + symbol.sym.st_value, symbol.name});
    }
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<uint8_t>& block = mOut->symbols;
  block.clear();
  Put32(&block, (uint32_t)rows.size());
  std::string names;
  for (const auto& row : rows) {
    Put32(&block, row.first);
    Put32(&block, (uint32_t)names.size());
    names += row.second;
    names += '\0';
  }
  block.insert(block.end(), names.begin(), names.end());
}
