// One i386 ELF relocatable object, read whole and checked: its sections, its
// symbols and the relocations of each section.
#pragma once
#include <elf.h>
#include <stdint.h>

#include <string>
#include <vector>

struct ElfSection {
  std::string name;
  Elf32_Shdr header;
  const uint8_t* bytes = nullptr;  // null for SHT_NOBITS
  std::vector<Elf32_Rel> relocations;
};

struct ElfSymbol {
  std::string name;
  Elf32_Sym sym;
  uint8_t Type() const { return ELF32_ST_TYPE(sym.st_info); }
  uint8_t Bind() const { return ELF32_ST_BIND(sym.st_info); }
};

class ElfObject {
 public:
  // Reads path; throws std::runtime_error naming the file and the fault.
  explicit ElfObject(const std::string& path);

  const std::string& path() const { return mPath; }
  const std::vector<ElfSection>& sections() const { return mSections; }
  const std::vector<ElfSymbol>& symbols() const { return mSymbols; }

 private:
  [[noreturn]] void Fail(const std::string& what) const;
  const uint8_t* At(uint32_t offset, uint32_t size) const;
  std::string StringAt(const Elf32_Shdr& table, uint32_t offset) const;

  std::string mPath;
  std::vector<uint8_t> mBytes;
  std::vector<ElfSection> mSections;
  std::vector<ElfSymbol> mSymbols;
};
