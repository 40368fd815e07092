/*
 * Parses an object in its constructor, so an ElfObject that exists has passed these checks. The
 * file is read whole into mBytes, the sections are set up from their headers, and relocations and
 * symbols are then taken from the section bytes. File ranges go through At and names through
 * StringAt, which call Fail when the range does not fit.
 */
#include "ElfObject.h"

#include <string.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

ElfObject::ElfObject(const std::string& path) : mPath(path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot open");
  mBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

  Elf32_Ehdr head;
  memcpy(&head, At(0, sizeof head), sizeof head);
  if (memcmp(head.e_ident, ELFMAG, SELFMAG) != 0) Fail("not an ELF file");
  if (head.e_ident[EI_CLASS] != ELFCLASS32 || head.e_machine != EM_386)
    Fail("not an i386 object (compile with -m32)");
  if (head.e_type != ET_REL) Fail("not a relocatable object (compile with -c)");
  if (head.e_shentsize != sizeof(Elf32_Shdr)) Fail("unexpected section header size");

  std::vector<Elf32_Shdr> headers(head.e_shnum);
  for (uint32_t i = 0; i < head.e_shnum; ++i)
    memcpy(&headers[i], At(head.e_shoff + i * sizeof(Elf32_Shdr), sizeof(Elf32_Shdr)),
           sizeof(Elf32_Shdr));
  // This also stops a file with no section headers, where no index can be valid.
  if (head.e_shstrndx >= headers.size()) Fail("no section name table");
  const Elf32_Shdr& names = headers[head.e_shstrndx];

  mSections.resize(headers.size());
  for (size_t i = 0; i < headers.size(); ++i) {
    ElfSection& section = mSections[i];
    section.header = headers[i];
    section.name = StringAt(names, headers[i].sh_name);
    // bytes points into mBytes, which must not change from here on. Moving the object keeps the
    // pointers good, but those of a copy would point into the source's buffer.
    if (headers[i].sh_type != SHT_NOBITS && headers[i].sh_type != SHT_NULL)
      section.bytes = At(headers[i].sh_offset, headers[i].sh_size);
  }
  for (size_t i = 0; i < headers.size(); ++i) {
    const Elf32_Shdr& h = headers[i];
    if (h.sh_type == SHT_RELA) Fail("RELA relocations are not i386 objects");
    if (h.sh_type == SHT_REL) {
      if (h.sh_info >= mSections.size()) Fail("relocations for a missing section");
      for (uint32_t at = 0; at + sizeof(Elf32_Rel) <= h.sh_size; at += sizeof(Elf32_Rel)) {
        Elf32_Rel rel;
        memcpy(&rel, mSections[i].bytes + at, sizeof rel);
        mSections[h.sh_info].relocations.push_back(rel);
      }
    }
    if (h.sh_type == SHT_SYMTAB) {
      if (h.sh_link >= headers.size()) Fail("symbol table without names");
      for (uint32_t at = 0; at + sizeof(Elf32_Sym) <= h.sh_size; at += sizeof(Elf32_Sym)) {
        ElfSymbol symbol;
        memcpy(&symbol.sym, mSections[i].bytes + at, sizeof symbol.sym);
        symbol.name = StringAt(headers[h.sh_link], symbol.sym.st_name);
        // Entries keep their table order, the null entry at 0 included, because a relocation names
        // its symbol by index.
        mSymbols.push_back(symbol);
      }
    }
  }
}

void ElfObject::Fail(const std::string& what) const {
  throw std::runtime_error(mPath + ": " + what);
}

const uint8_t* ElfObject::At(uint32_t offset, uint32_t size) const {
  // Subtracting avoids a 32-bit sum that wraps: offset 16 and size 0xFFFFFFF8 would add up to 8
  // and pass.
  if (offset > mBytes.size() || size > mBytes.size() - offset) Fail("truncated");
  return mBytes.data() + offset;
}

std::string ElfObject::StringAt(const Elf32_Shdr& table, uint32_t offset) const {
  if (offset >= table.sh_size) Fail("name outside its string table");
  const char* start = reinterpret_cast<const char*>(At(table.sh_offset, table.sh_size)) + offset;
  return std::string(start, strnlen(start, table.sh_size - offset));
}
