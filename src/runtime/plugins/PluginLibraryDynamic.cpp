#include "runtime/plugins/PluginLibraryDynamic.h"

#include <string.h>

#include <algorithm>
#include <map>
#include <set>

#include "runtime/plugins/PluginRelocationTargets.h"

namespace {

// Tags and relocation types that older <elf.h> files lack.
constexpr int32_t kTagRelrSize = 35, kTagRelr = 36, kTagRelrEntry = 37;
constexpr uint32_t kRelocSize32 = 38, kRelocTlsDesc = 41, kRelocIRelative = 42;
constexpr uint32_t kPage = 4096;
// Bounds on the walks, far above what any library holds.
constexpr uint32_t kMostVersionRecords = 1 << 16, kMostChainSteps = 1 << 24;

uint32_t Word(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}
uint16_t Half(const uint8_t* p) {
  uint16_t v;
  memcpy(&v, p, 2);
  return v;
}

// The library as the loader maps it: addresses are read through the
// loaded segments, never through file offsets the loader does not use.
class LoadedImage {
 public:
  LoadedImage(const std::vector<uint8_t>& file, const std::vector<Elf32_Phdr>& table)
      : mFile(file) {
    for (const Elf32_Phdr& p : table)
      if (p.p_type == PT_LOAD) mLoads.push_back(p);
  }

  // The file's bytes at [address, address + length) when they lie in one
  // loaded segment that allows `flags`; null otherwise.
  const uint8_t* Bytes(uint32_t address, uint64_t length, uint32_t flags) const {
    for (const Elf32_Phdr& p : mLoads)
      if ((p.p_flags & flags) == flags && address >= p.p_vaddr &&
          (uint64_t)address - p.p_vaddr + length <= p.p_filesz)
        return mFile.data() + p.p_offset + (address - p.p_vaddr);
    return nullptr;
  }
  // Whether [address, address + length) lies in the memory of one loaded
  // segment that allows `flags` (the part past the file's bytes is zeros).
  bool InMemory(uint32_t address, uint64_t length, uint32_t flags) const {
    for (const Elf32_Phdr& p : mLoads)
      if ((p.p_flags & flags) == flags && address >= p.p_vaddr &&
          (uint64_t)address - p.p_vaddr + length <= p.p_memsz)
        return true;
    return false;
  }
  bool Executable(uint32_t address) const { return Bytes(address, 1, PF_X) != nullptr; }

 private:
  const std::vector<uint8_t>& mFile;
  std::vector<Elf32_Phdr> mLoads;
};

// What a relocation puts into a word the loader later calls through (a
// start or end function's slot).
struct SlotRelocation {
  uint32_t type;
  uint32_t symbol;
};

class DynamicCheck {
 public:
  DynamicCheck(const std::vector<uint8_t>& file, const std::vector<Elf32_Phdr>& table)
      : mImage(file, table), mTable(table) {}

  const char* Run(std::vector<std::string>* needed, std::map<int32_t, uint32_t>* values) {
    const char* problem = nullptr;
    if ((problem = ReadEntries()) || (problem = Pairs()) || (problem = Strings()) ||
        (problem = HashTables()) || (problem = Symbols()) || (problem = Versions()) ||
        (problem = Relocations()) || (problem = GlobalOffsetTable()) ||
        (problem = StartAndEnd()) || (problem = Segments()))
      return problem;
    if (needed)
      for (uint32_t name : mNeeded) needed->emplace_back(String(name));
    if (values) *values = mValues;
    return nullptr;
  }

 private:
  bool Has(int32_t tag) const { return mValues.count(tag) != 0; }
  uint32_t Value(int32_t tag) const {
    auto found = mValues.find(tag);
    return found == mValues.end() ? 0 : found->second;
  }
  const char* String(uint32_t offset) const {
    return reinterpret_cast<const char*>(mStrings) + offset;
  }

  // The entries up to DT_NULL, each tag's last value kept as the loader
  // keeps it.
  const char* ReadEntries() {
    const Elf32_Phdr* dynamic = nullptr;
    for (const Elf32_Phdr& p : mTable) {
      if (p.p_type != PT_DYNAMIC) continue;
      if (dynamic) return "has more than one dynamic section";
      dynamic = &p;
    }
    if (!dynamic) return "has no dynamic section";
    const uint8_t* entries = mImage.Bytes(dynamic->p_vaddr, dynamic->p_filesz, PF_R);
    if (!entries) return "has a dynamic section outside its loaded segments";
    for (uint32_t i = 0; i < dynamic->p_filesz / sizeof(Elf32_Dyn); i++) {
      int32_t tag = (int32_t)Word(entries + 8 * i);
      uint32_t value = Word(entries + 8 * i + 4);
      if (tag == DT_NULL) return nullptr;
      mValues[tag] = value;
      if (tag == DT_NEEDED) mNeeded.push_back(value);
      // A filter hands its symbols' lookups to other libraries, which the
      // loader opens and closes with it; no plug-in is one.
      if (tag == DT_FILTER || tag == DT_AUXILIARY) return "is a filter library";
      if (tag == DT_NEEDED || tag == DT_SONAME || tag == DT_RPATH || tag == DT_RUNPATH ||
          tag == DT_AUDIT || tag == DT_DEPAUDIT)
        mNames.push_back(value);
    }
    return "has a dynamic section without its end";
  }

  // Tags that only work together, entry sizes the loader assumes, and the
  // tables every library needs.
  const char* Pairs() const {
    static const int32_t kPairs[][2] = {
        {DT_STRTAB, DT_STRSZ},         {DT_REL, DT_RELSZ},
        {DT_JMPREL, DT_PLTRELSZ},      {DT_INIT_ARRAY, DT_INIT_ARRAYSZ},
        {DT_FINI_ARRAY, DT_FINI_ARRAYSZ}, {DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ},
        {DT_VERNEED, DT_VERNEEDNUM},   {DT_VERDEF, DT_VERDEFNUM},
        {kTagRelr, kTagRelrSize}};
    for (const auto& pair : kPairs)
      if (Has(pair[0]) != Has(pair[1])) return "has a dynamic entry without its pair";
    if (!Has(DT_STRTAB) || !Has(DT_SYMTAB)) return "has no symbol table";
    if (!Has(DT_HASH) && !Has(DT_GNU_HASH)) return "has no symbol hash table";
    if (Has(DT_RELA) || Has(DT_RELASZ) || Has(DT_RELAENT))
      return "has relocations of a kind i386 libraries do not use";
    if ((Has(DT_REL) && Value(DT_RELENT) != sizeof(Elf32_Rel)) ||
        (Has(DT_RELENT) && Value(DT_RELENT) != sizeof(Elf32_Rel)) ||
        (Has(DT_SYMENT) && Value(DT_SYMENT) != sizeof(Elf32_Sym)) ||
        (Has(kTagRelr) && Value(kTagRelrEntry) != 4) ||
        (Has(kTagRelrEntry) && Value(kTagRelrEntry) != 4))
      return "has a damaged table entry size";
    if (Has(DT_JMPREL) && (Value(DT_PLTREL) != DT_REL || !Has(DT_PLTGOT)))
      return "has a damaged procedure linkage table";
    if (Has(DT_PLTREL) && Value(DT_PLTREL) != DT_REL)
      return "has relocations of a kind i386 libraries do not use";
    if (Has(DT_VERSYM) && !Has(DT_VERNEED) && !Has(DT_VERDEF))
      return "has symbol versions without their definitions";
    return nullptr;
  }

  const char* Strings() {
    mStringsSize = Value(DT_STRSZ);
    mStrings = mImage.Bytes(Value(DT_STRTAB), mStringsSize, PF_R);
    if (!mStrings || mStringsSize == 0 || mStrings[mStringsSize - 1] != 0)
      return "has a string table outside its loaded segments";
    mTargets.Read(Value(DT_STRTAB), mStringsSize);
    for (uint32_t name : mNames)
      if (name >= mStringsSize) return "names a library outside its string table";
    for (uint32_t name : mNeeded)
      if (!*String(name)) return "needs a library without a name";
    return nullptr;
  }

  // The hash tables give the number of symbols; their buckets and chains
  // must stay inside the tables and the symbol table, and end.
  const char* HashTables() {
    constexpr const char* kDamaged = "has a damaged symbol hash table";
    if (Has(DT_HASH)) {
      const uint8_t* head = mImage.Bytes(Value(DT_HASH), 8, PF_R);
      if (!head) return kDamaged;
      uint32_t buckets = Word(head), chains = Word(head + 4);
      const uint8_t* table =
          mImage.Bytes(Value(DT_HASH), 8 + 4 * ((uint64_t)buckets + chains), PF_R);
      if (!table || buckets == 0) return kDamaged;
      // Every symbol on at most one chain: each chain ends.
      std::vector<bool> seen(chains);
      for (uint32_t b = 0; b < buckets; b++)
        for (uint32_t i = Word(table + 8 + 4 * b); i != 0; i = Word(table + 8 + 4 * (buckets + i))) {
          if (i >= chains || seen[i]) return kDamaged;
          seen[i] = true;
        }
      mSymbolCount = chains;
      mTargets.Read(Value(DT_HASH), 8 + 4 * ((uint64_t)buckets + chains));
    }
    if (Has(DT_GNU_HASH)) {
      uint32_t at = Value(DT_GNU_HASH);
      const uint8_t* head = mImage.Bytes(at, 16, PF_R);
      if (!head) return kDamaged;
      uint32_t buckets = Word(head), offset = Word(head + 4), bloomWords = Word(head + 8);
      uint64_t bucketsAt = at + 16 + 4 * (uint64_t)bloomWords;
      const uint8_t* bucket =
          bucketsAt > UINT32_MAX ? nullptr : mImage.Bytes((uint32_t)bucketsAt, 4 * (uint64_t)buckets, PF_R);
      // The loader indexes the Bloom filter by a mask of its size (and
      // stops on an assertion when it is no power of two).
      if (!bucket || buckets == 0 || bloomWords == 0 || (bloomWords & (bloomWords - 1)) != 0)
        return kDamaged;
      uint64_t chainsAt = bucketsAt + 4 * (uint64_t)buckets;
      uint32_t count = offset, steps = 0;
      for (uint32_t b = 0; b < buckets; b++) {
        uint32_t first = Word(bucket + 4 * b);
        if (first == 0) continue;
        if (first < offset) return kDamaged;
        for (uint32_t i = first;; i++) {
          uint64_t word = chainsAt + 4 * ((uint64_t)i - offset);
          const uint8_t* chain = word > UINT32_MAX ? nullptr : mImage.Bytes((uint32_t)word, 4, PF_R);
          if (!chain || ++steps > kMostChainSteps) return kDamaged;
          if (Word(chain) & 1) {
            count = std::max(count, i + 1);
            break;
          }
        }
      }
      mSymbolCount = std::max(mSymbolCount, count);
      mTargets.Read(at, chainsAt - at + 4 * (uint64_t)(count - offset));
    }
    return nullptr;
  }

  bool HasTls() const {
    for (const Elf32_Phdr& p : mTable)
      if (p.p_type == PT_TLS) return true;
    return false;
  }

  // Names inside the string table; functions the loader calls while it
  // looks a symbol up (indirect functions) inside the code.
  const char* Symbols() {
    mSymbols = mImage.Bytes(Value(DT_SYMTAB), (uint64_t)mSymbolCount * sizeof(Elf32_Sym), PF_R);
    if (!mSymbols) return "has a symbol table outside its loaded segments";
    mTargets.Read(Value(DT_SYMTAB), (uint64_t)mSymbolCount * sizeof(Elf32_Sym));
    for (uint32_t i = 0; i < mSymbolCount; i++) {
      Elf32_Sym s = Symbol(i);
      if (s.st_name >= mStringsSize) return "has a symbol named outside its string table";
      if (s.st_shndx == SHN_UNDEF) continue;
      if (ELF32_ST_TYPE(s.st_info) == STT_GNU_IFUNC && !mImage.Executable(s.st_value))
        return "has an indirect function outside its code";
      if (ELF32_ST_TYPE(s.st_info) == STT_TLS && !HasTls())
        return "has a thread-local symbol without thread-local data";
    }
    return nullptr;
  }
  Elf32_Sym Symbol(uint32_t i) const {
    Elf32_Sym s;
    memcpy(&s, mSymbols + i * sizeof(Elf32_Sym), sizeof s);
    return s;
  }

  // The version records the loader follows (by their next fields, not
  // their counts, so both must agree), the libraries they name among those
  // needed, and each symbol's version index within the records.
  const char* Versions() {
    constexpr const char* kDamaged = "has damaged symbol versions";
    uint32_t highest = 0;
    if (Has(DT_VERNEED)) {
      std::set<std::string> needed;
      for (uint32_t name : mNeeded) needed.insert(String(name));
      uint32_t at = Value(DT_VERNEED), count = Value(DT_VERNEEDNUM);
      for (uint32_t k = 1;; k++) {
        const uint8_t* e = mImage.Bytes(at, sizeof(Elf32_Verneed), PF_R);
        if (!e || k > count || k > kMostVersionRecords) return kDamaged;
        Elf32_Verneed need;
        memcpy(&need, e, sizeof need);
        if (need.vn_version != VER_NEED_CURRENT || need.vn_file >= mStringsSize ||
            need.vn_cnt == 0)
          return kDamaged;
        if (!needed.count(String(need.vn_file)))
          return "has symbol versions of a library it does not need";
        uint64_t auxAt = (uint64_t)at + need.vn_aux;
        for (uint32_t j = 1;; j++) {
          const uint8_t* a = auxAt > UINT32_MAX ? nullptr
                                                : mImage.Bytes((uint32_t)auxAt, sizeof(Elf32_Vernaux), PF_R);
          if (!a || j > need.vn_cnt) return kDamaged;
          Elf32_Vernaux aux;
          memcpy(&aux, a, sizeof aux);
          if (aux.vna_name >= mStringsSize) return kDamaged;
          highest = std::max<uint32_t>(highest, aux.vna_other & 0x7fff);
          if (aux.vna_next == 0) {
            if (j != need.vn_cnt) return kDamaged;
            break;
          }
          auxAt += aux.vna_next;
        }
        if (need.vn_next == 0) {
          if (k != count) return kDamaged;
          break;
        }
        if ((uint64_t)at + need.vn_next > UINT32_MAX) return kDamaged;
        at += need.vn_next;
      }
    }
    if (Has(DT_VERDEF)) {
      uint32_t at = Value(DT_VERDEF), count = Value(DT_VERDEFNUM);
      for (uint32_t k = 1;; k++) {
        const uint8_t* e = mImage.Bytes(at, sizeof(Elf32_Verdef), PF_R);
        if (!e || k > count || k > kMostVersionRecords) return kDamaged;
        Elf32_Verdef def;
        memcpy(&def, e, sizeof def);
        if (def.vd_version != VER_DEF_CURRENT || def.vd_cnt == 0) return kDamaged;
        uint64_t auxAt = (uint64_t)at + def.vd_aux;
        for (uint32_t j = 1;; j++) {
          const uint8_t* a = auxAt > UINT32_MAX ? nullptr
                                                : mImage.Bytes((uint32_t)auxAt, sizeof(Elf32_Verdaux), PF_R);
          if (!a || j > def.vd_cnt) return kDamaged;
          Elf32_Verdaux aux;
          memcpy(&aux, a, sizeof aux);
          if (aux.vda_name >= mStringsSize) return kDamaged;
          if (aux.vda_next == 0) {
            if (j != def.vd_cnt) return kDamaged;
            break;
          }
          auxAt += aux.vda_next;
        }
        highest = std::max<uint32_t>(highest, def.vd_ndx & 0x7fff);
        if (def.vd_next == 0) {
          if (k != count) return kDamaged;
          break;
        }
        if ((uint64_t)at + def.vd_next > UINT32_MAX) return kDamaged;
        at += def.vd_next;
      }
    }
    if (Has(DT_VERSYM)) {
      // The loader keeps one record per index up to the highest named.
      const uint8_t* versions = mImage.Bytes(Value(DT_VERSYM), 2 * (uint64_t)mSymbolCount, PF_R);
      if (!versions || highest == 0) return kDamaged;
      mTargets.Read(Value(DT_VERSYM), 2 * (uint64_t)mSymbolCount);
      for (uint32_t i = 0; i < mSymbolCount; i++)
        if ((Half(versions + 2 * i) & 0x7fff) > highest) return kDamaged;
    }
    return nullptr;
  }

  // Every word a relocation changes lies in writable memory of the library
  // (any loaded memory where it says it relocates its code), apart from
  // every other relocation's and from what the loader reads; every symbol
  // it names in the symbol table; an indirect function's resolver, which
  // the loader calls, in the code.
  const char* Relocations() {
    bool textRelocations = Has(DT_TEXTREL) || (Value(DT_FLAGS) & DF_TEXTREL);
    mWritable = textRelocations ? 0 : PF_W;
    uint32_t relSize = Value(DT_RELSZ);
    if (Has(DT_REL) && Has(DT_JMPREL)) {
      // The loader takes the procedure linkage table's relocations at the
      // end of the others as theirs alone (they are applied once).
      uint64_t relEnd = (uint64_t)Value(DT_REL) + relSize;
      if (relEnd == (uint64_t)Value(DT_JMPREL) + Value(DT_PLTRELSZ)) {
        if (Value(DT_PLTRELSZ) > relSize) return "has damaged relocations";
        relSize -= Value(DT_PLTRELSZ);
      }
    }
    LoaderReads();
    const char* problem = nullptr;
    if (Has(DT_REL) && (problem = RelocationTable(Value(DT_REL), relSize, Value(DT_RELCOUNT))))
      return problem;
    if (Has(DT_JMPREL) && (problem = RelocationTable(Value(DT_JMPREL), Value(DT_PLTRELSZ), 0)))
      return problem;
    if (Has(kTagRelr) && (problem = PackedRelocations(Value(kTagRelr), Value(kTagRelrSize))))
      return problem;
    return mTargets.Check();
  }

  // What the loader reads while it relocates, and after (a lazy call, a
  // symbol looked up): the dynamic section, the relocations, and the words
  // of the global offset table it fills for lazy binding; the string,
  // symbol, hash and version tables were noted as they were checked.
  void LoaderReads() {
    for (const Elf32_Phdr& p : mTable)
      if (p.p_type == PT_DYNAMIC) mTargets.Read(p.p_vaddr, p.p_memsz);
    if (Has(DT_REL)) mTargets.Read(Value(DT_REL), Value(DT_RELSZ));
    if (Has(DT_JMPREL)) {
      mTargets.Read(Value(DT_JMPREL), Value(DT_PLTRELSZ));
      mTargets.Read(Value(DT_PLTGOT) + 4, 8);
    }
    if (Has(kTagRelr)) mTargets.Read(Value(kTagRelr), Value(kTagRelrSize));
  }

  const char* RelocationTable(uint32_t at, uint32_t size, uint32_t relativeCount) {
    const uint8_t* table = mImage.Bytes(at, size, PF_R);
    if (!table || size % sizeof(Elf32_Rel) != 0)
      return "has relocations outside its loaded segments";
    bool tls = HasTls();
    for (uint32_t i = 0; i < size / sizeof(Elf32_Rel); i++) {
      uint32_t offset = Word(table + 8 * i), info = Word(table + 8 * i + 4);
      // The loader applies the first relativeCount as relative ones, and
      // gives up (ends the process) when one is not.
      uint32_t type = ELF32_R_TYPE(info);
      if (i < relativeCount && type != R_386_RELATIVE) return "has damaged relocations";
      uint32_t symbol = ELF32_R_SYM(info);
      if (symbol >= mSymbolCount) return "has a relocation of a symbol it does not have";
      uint32_t length = type == kRelocTlsDesc ? 8 : 4;
      if (type != R_386_NONE && !mImage.InMemory(offset, length, mWritable))
        return "has a relocation outside its writable segments";
      if (type != R_386_NONE)
        mTargets.Write(offset, length, type == R_386_GLOB_DAT || type == R_386_JMP_SLOT);
      switch (type) {
        case R_386_NONE:
        case R_386_PC32:
        case kRelocSize32:
          break;
        case R_386_RELATIVE:
        case R_386_32:
        case R_386_GLOB_DAT:
        case R_386_JMP_SLOT:
          mSlots[offset] = {type, symbol};
          break;
        case R_386_TLS_TPOFF:
        case R_386_TLS_DTPMOD32:
        case R_386_TLS_DTPOFF32:
        case R_386_TLS_TPOFF32:
        case kRelocTlsDesc:
          if ((symbol == 0 || Symbol(symbol).st_shndx != SHN_UNDEF) && !tls)
            return "has a thread-local relocation without thread-local data";
          break;
        case kRelocIRelative: {
          const uint8_t* resolver = mImage.Bytes(offset, 4, 0);
          if (!resolver || !mImage.Executable(Word(resolver)))
            return "has an indirect function outside its code";
          break;
        }
        default:
          return "has a relocation the loader cannot apply to a library";
      }
    }
    return nullptr;
  }

  // DT_RELR: an even word is an address, an odd one a bitmap of the 31
  // words after the last address.
  const char* PackedRelocations(uint32_t at, uint32_t size) {
    const uint8_t* table = mImage.Bytes(at, size, PF_R);
    if (!table || size % 4 != 0) return "has relocations outside its loaded segments";
    uint64_t base = 0;
    bool started = false;
    for (uint32_t i = 0; i < size / 4; i++) {
      uint32_t entry = Word(table + 4 * i);
      std::vector<uint64_t> words;
      if ((entry & 1) == 0) {
        words.push_back(entry);
        base = (uint64_t)entry + 4;
        started = true;
      } else {
        if (!started) return "has damaged relocations";
        for (uint32_t bit = 1; bit < 32; bit++)
          if (entry >> bit & 1) words.push_back(base + 4 * (bit - 1));
        base += 4 * 31;
      }
      for (uint64_t word : words) {
        if (word > UINT32_MAX || !mImage.InMemory((uint32_t)word, 4, mWritable))
          return "has a relocation outside its writable segments";
        mTargets.Write((uint32_t)word, 4, true);
        mSlots[(uint32_t)word] = {R_386_RELATIVE, 0};
      }
    }
    return nullptr;
  }

  // Where the library binds lazily, the loader writes its own entries into
  // the first words of the global offset table, and the lazy slots are
  // written on first call: none of them may be made read-only after
  // relocation.
  const char* GlobalOffsetTable() const {
    if (!Has(DT_JMPREL)) return nullptr;
    uint32_t got = Value(DT_PLTGOT);
    if (!mImage.InMemory(got, 12, PF_W)) return "has a damaged procedure linkage table";
    bool now = Has(DT_BIND_NOW) || (Value(DT_FLAGS) & DF_BIND_NOW) ||
               (Value(DT_FLAGS_1) & DF_1_NOW);
    if (now) return nullptr;
    const uint8_t* table = mImage.Bytes(Value(DT_JMPREL), Value(DT_PLTRELSZ), PF_R);
    for (const Elf32_Phdr& p : mTable) {
      if (p.p_type != PT_GNU_RELRO) continue;
      uint64_t start = p.p_vaddr & ~(uint64_t)(kPage - 1);
      uint64_t end = ((uint64_t)p.p_vaddr + p.p_memsz) & ~(uint64_t)(kPage - 1);
      auto protectedWord = [&](uint64_t a) { return a + 4 > start && a < end; };
      if (protectedWord(got) || protectedWord((uint64_t)got + 8))
        return "has a damaged procedure linkage table";
      for (uint32_t i = 0; i < Value(DT_PLTRELSZ) / sizeof(Elf32_Rel); i++)
        if (protectedWord(Word(table + 8 * i))) return "has a damaged procedure linkage table";
    }
    return nullptr;
  }

  // The functions the loader calls when it opens and closes the library:
  // each inside the code, the arrays' slots each relocated to a function
  // of the code (or to a symbol the loader must find).
  const char* StartAndEnd() const {
    constexpr const char* kOutside = "has a start or end function outside its code";
    for (int32_t tag : {DT_INIT, DT_FINI})
      if (Has(tag) && !mImage.Executable(Value(tag))) return kOutside;
    static const int32_t kArrays[][2] = {{DT_INIT_ARRAY, DT_INIT_ARRAYSZ},
                                         {DT_FINI_ARRAY, DT_FINI_ARRAYSZ},
                                         {DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ}};
    for (const auto& array : kArrays) {
      if (!Has(array[0])) continue;
      uint32_t at = Value(array[0]), size = Value(array[1]);
      const uint8_t* slots = mImage.Bytes(at, size, PF_R | mWritable);
      if (!slots || size % 4 != 0) return kOutside;
      for (uint32_t i = 0; i < size / 4; i++) {
        auto found = mSlots.find(at + 4 * i);
        if (found == mSlots.end()) return kOutside;
        uint32_t stored = Word(slots + 4 * i);
        Elf32_Sym s = Symbol(found->second.symbol);
        switch (found->second.type) {
          case R_386_RELATIVE:
            if (!mImage.Executable(stored)) return kOutside;
            break;
          case R_386_32:
          case R_386_GLOB_DAT: {
            uint32_t addend = found->second.type == R_386_32 ? stored : 0;
            if (s.st_shndx == SHN_UNDEF) {
              // Found by the loader, or the library is refused; a weak
              // symbol not found would be called at 0.
              if (found->second.symbol == 0 || ELF32_ST_BIND(s.st_info) == STB_WEAK)
                return kOutside;
            } else if (!mImage.Executable(s.st_value + addend)) {
              return kOutside;
            }
            break;
          }
          default:
            return kOutside;
        }
      }
    }
    return nullptr;
  }

  // Segments the loader reads after relocation: the read-only-after-
  // relocation range inside writable memory of the library (the loader
  // protects whatever it names), thread-local data inside its segment.
  const char* Segments() const {
    for (const Elf32_Phdr& p : mTable) {
      if (p.p_type == PT_GNU_RELRO && p.p_memsz && !mImage.InMemory(p.p_vaddr, p.p_memsz, PF_W))
        return "has a read-only range outside its writable segments";
      if (p.p_type == PT_TLS &&
          (p.p_filesz > p.p_memsz || (p.p_align & (p.p_align - 1)) != 0 ||
           (p.p_filesz && !mImage.Bytes(p.p_vaddr, p.p_filesz, PF_R))))
        return "has damaged thread-local data";
    }
    return nullptr;
  }

  LoadedImage mImage;
  const std::vector<Elf32_Phdr>& mTable;
  std::map<int32_t, uint32_t> mValues;
  std::vector<uint32_t> mNeeded, mNames;
  const uint8_t* mStrings = nullptr;
  uint32_t mStringsSize = 0;
  const uint8_t* mSymbols = nullptr;
  uint32_t mSymbolCount = 0;
  uint32_t mWritable = PF_W;
  std::map<uint32_t, SlotRelocation> mSlots;
  PluginRelocationTargets mTargets;
};

}  // namespace

const char* CheckPluginDynamicSection(const std::vector<uint8_t>& file,
                                      const std::vector<Elf32_Phdr>& table,
                                      std::vector<std::string>* needed,
                                      std::map<int32_t, uint32_t>* values) {
  return DynamicCheck(file, table).Run(needed, values);
}
