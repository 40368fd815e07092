/*
 * Checks the section headers of a 32-bit ELF library against its program headers and the values of
 * its dynamic section. CheckPluginSections builds one SectionCheck for the call and runs it. The
 * section table is copied out of the file first, and the later steps compare that copy with the
 * segments and the tags. The first step to find a problem ends the check with its text, and null
 * means that they all passed.
 */
#include "runtime/plugins/PluginLibrarySections.h"

#include <string.h>

#include <string>

namespace {

constexpr const char* kDisagree = "has a dynamic section that disagrees with its sections";

class SectionCheck {
 public:
  SectionCheck(const std::vector<uint8_t>& file, const Elf32_Ehdr& header,
               const std::vector<Elf32_Phdr>& table, const std::map<int32_t, uint32_t>& dynamic)
      : mFile(file), mHeader(header), mTable(table), mDynamic(dynamic) {}

  const char* Run() {
    const char* problem = nullptr;
    // ReadSections has to come first: it bounds-checks and fills mSections and mNames, which the
    // other steps use without checking them again.
    if ((problem = ReadSections()) || (problem = Placement()) || (problem = Tables()) ||
        (problem = Relocations()) || (problem = ReadOnlyAfterRelocation()))
      return problem;
    return nullptr;
  }

 private:
  bool Has(int32_t tag) const { return mDynamic.count(tag) != 0; }
  // An absent tag reads as 0, so callers that must tell absent from zero ask Has first.
  uint32_t Value(int32_t tag) const {
    auto found = mDynamic.find(tag);
    return found == mDynamic.end() ? 0 : found->second;
  }
  // A name offset past the table gives an empty name, which matches none of the names looked for.
  // A name without a terminator stops at the table's end: with 100 bytes of names and sh_name 96,
  // at most 4 are read.
  std::string Name(const Elf32_Shdr& s) const {
    if (s.sh_name >= mNames.sh_size) return std::string();
    const char* text = reinterpret_cast<const char*>(mFile.data()) + mNames.sh_offset + s.sh_name;
    return std::string(text, strnlen(text, mNames.sh_size - s.sh_name));
  }
  bool InFile(uint64_t offset, uint64_t length) const {
    // Subtracting only after the first comparison keeps this from wrapping. In a file of 1000
    // bytes, offset 900 with length 200 fails because 200 exceeds the 100 left.
    return offset <= mFile.size() && length <= mFile.size() - offset;
  }

  const char* ReadSections() {
    const Elf32_Ehdr& h = mHeader;
    if (h.e_shentsize != sizeof(Elf32_Shdr) || h.e_shnum == 0 || h.e_shnum >= SHN_LORESERVE ||
        h.e_shstrndx >= h.e_shnum ||
        !InFile(h.e_shoff, (uint64_t)h.e_shnum * sizeof(Elf32_Shdr)))
      return "has a damaged section-header table";
    mSections.resize(h.e_shnum);
    // Copied rather than read in place, since e_shoff need not be aligned for an Elf32_Shdr.
    memcpy(mSections.data(), mFile.data() + h.e_shoff, mSections.size() * sizeof(Elf32_Shdr));
    mNames = mSections[h.e_shstrndx];
    if (mNames.sh_type != SHT_STRTAB || !InFile(mNames.sh_offset, mNames.sh_size))
      return "has a damaged section-header table";
    return nullptr;
  }

  // Each section the loader maps lies where its segment maps it from; the
  // zero-filled ones (.bss) in writable memory of a segment.
  const char* Placement() const {
    for (const Elf32_Shdr& s : mSections) {
      if (!(s.sh_flags & SHF_ALLOC) || s.sh_size == 0) continue;
      if (s.sh_type == SHT_NOBITS) {
        // Zero-filled thread-local data takes no room in the segment's memory, so its address
        // range may overlap what follows it.
        if (s.sh_flags & SHF_TLS) continue;
        bool inside = false;
        for (const Elf32_Phdr& p : mTable)
          if (p.p_type == PT_LOAD && (p.p_flags & PF_W) && s.sh_addr >= p.p_vaddr &&
              (uint64_t)s.sh_addr - p.p_vaddr + s.sh_size <= p.p_memsz)
            inside = true;
        if (!inside) return "has segments that disagree with its sections";
        continue;
      }
      if (!InFile(s.sh_offset, s.sh_size)) return "has a section past the end of the file";
      bool placed = false;
      // Address and file offset must be equally far into the segment: with p_vaddr 0x2000 and
      // p_offset 0x1000, a section at 0x2100 must have sh_offset 0x1100.
      for (const Elf32_Phdr& p : mTable)
        if (p.p_type == PT_LOAD && s.sh_addr >= p.p_vaddr &&
            (uint64_t)s.sh_addr - p.p_vaddr + s.sh_size <= p.p_filesz &&
            (uint64_t)p.p_offset + (s.sh_addr - p.p_vaddr) == s.sh_offset)
          placed = true;
      if (!placed) return "has segments that disagree with its sections";
    }
    return nullptr;
  }

  // The pointer leads into mSections, which must not be resized while it is in use.
  const Elf32_Shdr* OfType(uint32_t type) const {
    for (const Elf32_Shdr& s : mSections)
      if (s.sh_type == type && (s.sh_flags & SHF_ALLOC)) return &s;
    return nullptr;
  }
  const Elf32_Shdr* Named(const char* name) const {
    for (const Elf32_Shdr& s : mSections)
      if ((s.sh_flags & SHF_ALLOC) && Name(s) == name) return &s;
    return nullptr;
  }

  // A tag and the section it stands for: both or neither, at one address
  // (and of one size, or count, where the tag pairs with one).
  bool Agree(int32_t tag, const Elf32_Shdr* section, int32_t sizeTag = DT_NULL,
             bool countInInfo = false) const {
    // An empty section counts as none, so its tag must be absent too.
    if (!section || section->sh_size == 0) return !Has(tag);
    if (!Has(tag) || Value(tag) != section->sh_addr) return false;
    if (sizeTag == DT_NULL) return true;
    // The version sections keep their number of entries in sh_info, which is what DT_VERNEEDNUM
    // and DT_VERDEFNUM count.
    return Value(sizeTag) == (countInInfo ? section->sh_info : section->sh_size);
  }

  const char* Tables() const {
    const Elf32_Shdr* symbols = OfType(SHT_DYNSYM);
    // Found through the symbol table's link, not by type, because the section names lie in a
    // string table as well.
    const Elf32_Shdr* strings =
        symbols && symbols->sh_link < mSections.size() ? &mSections[symbols->sh_link] : nullptr;
    const Elf32_Shdr* dynamic = OfType(SHT_DYNAMIC);
    bool dynamicAgrees = false;
    for (const Elf32_Phdr& p : mTable)
      if (p.p_type == PT_DYNAMIC && dynamic && p.p_vaddr == dynamic->sh_addr &&
          p.p_filesz == dynamic->sh_size)
        dynamicAgrees = true;
    if (!dynamicAgrees || !Agree(DT_SYMTAB, symbols) || !Agree(DT_STRTAB, strings, DT_STRSZ) ||
        !Agree(DT_HASH, OfType(SHT_HASH)) || !Agree(DT_GNU_HASH, OfType(SHT_GNU_HASH)) ||
        !Agree(DT_VERSYM, OfType(SHT_GNU_versym)) ||
        !Agree(DT_VERNEED, OfType(SHT_GNU_verneed), DT_VERNEEDNUM, true) ||
        !Agree(DT_VERDEF, OfType(SHT_GNU_verdef), DT_VERDEFNUM, true) ||
        !Agree(DT_INIT_ARRAY, OfType(SHT_INIT_ARRAY), DT_INIT_ARRAYSZ) ||
        !Agree(DT_FINI_ARRAY, OfType(SHT_FINI_ARRAY), DT_FINI_ARRAYSZ) ||
        !Agree(DT_PREINIT_ARRAY, OfType(SHT_PREINIT_ARRAY), DT_PREINIT_ARRAYSZ) ||
        !Agree(DT_INIT, Named(".init")) || !Agree(DT_FINI, Named(".fini")))
      return kDisagree;
    if (Has(DT_PLTGOT)) {
      // A library without .got.plt may have the tag point at .got instead.
      const Elf32_Shdr* got = Named(".got.plt");
      if (!got) got = Named(".got");
      if (!got || got->sh_addr != Value(DT_PLTGOT)) return kDisagree;
    }
    return nullptr;
  }

  // A relocation table the dynamic section names is one or more relocation
  // sections end to end, from the start of one to the end of another.
  bool CoveredByRelocationSections(uint32_t start, uint32_t size) const {
    uint64_t at = start, end = (uint64_t)start + size;
    // Sections at 0x400 (size 0x20) and 0x420 (size 0x10) cover start 0x400, size 0x30: at ends on
    // 0x430, equal to end. Were the second 0x18 long, at would reach 0x438 and the table be
    // refused. Empty sections are passed over, so each round moves forward.
    while (at < end) {
      const Elf32_Shdr* next = nullptr;
      for (const Elf32_Shdr& s : mSections)
        if (s.sh_type == SHT_REL && (s.sh_flags & SHF_ALLOC) && s.sh_addr == at && s.sh_size)
          next = &s;
      if (!next) return false;
      at += next->sh_size;
    }
    return at == end;
  }

  // Both tables named, each made of whole relocation sections, and every
  // relocation section in one of them: a relocation left out leaves its
  // word unrelocated, which the library then calls or reads through.
  const char* Relocations() const {
    // A size of zero skips this test, but then no relocation section with content can lie within
    // the table below.
    if (Has(DT_REL) && Value(DT_RELSZ) && !CoveredByRelocationSections(Value(DT_REL), Value(DT_RELSZ)))
      return kDisagree;
    if (Has(DT_JMPREL) && Value(DT_PLTRELSZ) &&
        !CoveredByRelocationSections(Value(DT_JMPREL), Value(DT_PLTRELSZ)))
      return kDisagree;
    auto within = [&](const Elf32_Shdr& s, int32_t tag, int32_t sizeTag) {
      return Has(tag) && s.sh_addr >= Value(tag) &&
             (uint64_t)s.sh_addr + s.sh_size <= (uint64_t)Value(tag) + Value(sizeTag);
    };
    for (const Elf32_Shdr& s : mSections)
      if (s.sh_type == SHT_REL && (s.sh_flags & SHF_ALLOC) && s.sh_size &&
          !within(s, DT_REL, DT_RELSZ) && !within(s, DT_JMPREL, DT_PLTRELSZ))
        return kDisagree;
    return nullptr;
  }

  // The pages the loader makes read-only after relocation hold no data the
  // library writes later: its .data and zero-filled sections lie past them.
  const char* ReadOnlyAfterRelocation() const {
    constexpr uint64_t kPage = 4096;
    for (const Elf32_Phdr& p : mTable) {
      if (p.p_type != PT_GNU_RELRO) continue;
      // Both ends round down, so a partly covered last page stays writable. With p_vaddr 0x3f10
      // and p_memsz 0x1f0 the range is 0x3000 to 0x4000: .data at 0x4100 passes, while .data at
      // 0x3ff0 of size 0x20 is refused.
      uint64_t start = p.p_vaddr & ~(kPage - 1), end = ((uint64_t)p.p_vaddr + p.p_memsz) & ~(kPage - 1);
      for (const Elf32_Shdr& s : mSections) {
        if (!(s.sh_flags & SHF_ALLOC) || !(s.sh_flags & SHF_WRITE) || s.sh_size == 0 ||
            (s.sh_flags & SHF_TLS))
          continue;
        std::string name = Name(s);
        // Names starting with .data.rel.ro are left out: that data is written only by relocation
        // and belongs in the read-only range.
        bool written = s.sh_type == SHT_NOBITS || name == ".data" ||
                       (name.compare(0, 6, ".data.") == 0 && name.compare(0, 12, ".data.rel.ro") != 0);
        if (written && s.sh_addr < end && (uint64_t)s.sh_addr + s.sh_size > start)
          return "has a read-only range over its writable data";
      }
    }
    return nullptr;
  }

  // These refer to the caller's objects, which must outlive the check.
  const std::vector<uint8_t>& mFile;
  const Elf32_Ehdr& mHeader;
  const std::vector<Elf32_Phdr>& mTable;
  const std::map<int32_t, uint32_t>& mDynamic;
  std::vector<Elf32_Shdr> mSections;
  Elf32_Shdr mNames{};
};

}  // namespace

const char* CheckPluginSections(const std::vector<uint8_t>& file, const Elf32_Ehdr& header,
                                const std::vector<Elf32_Phdr>& table,
                                const std::map<int32_t, uint32_t>& dynamic) {
  // The text returned is a string literal, so it stays valid after this temporary is gone.
  return SectionCheck(file, header, table, dynamic).Run();
}
