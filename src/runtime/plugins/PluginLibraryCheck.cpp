#include "runtime/plugins/PluginLibraryCheck.h"

#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool ReadAt(int fd, void* into, size_t n, off_t at) {
  uint8_t* p = static_cast<uint8_t*>(into);
  while (n > 0) {
    ssize_t got = pread(fd, p, n, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    at += got;
    n -= (size_t)got;
  }
  return true;
}

// [offset, offset + length) inside a file of fileSize bytes.
bool InFile(uint64_t offset, uint64_t length, uint64_t fileSize) {
  return offset <= fileSize && length <= fileSize - offset;
}

const char* CheckHeader(const Elf32_Ehdr& h, uint64_t fileSize) {
  if (memcmp(h.e_ident, ELFMAG, SELFMAG) != 0) return "is not an ELF file";
  if (h.e_ident[EI_CLASS] != ELFCLASS32 || h.e_ident[EI_DATA] != ELFDATA2LSB ||
      h.e_ident[EI_VERSION] != EV_CURRENT || h.e_machine != EM_386 || h.e_type != ET_DYN)
    return "is not an i386 shared library";
  if (h.e_phentsize != sizeof(Elf32_Phdr) || h.e_phnum == 0)
    return "has a damaged program-header table";
  if (!InFile(h.e_phoff, (uint64_t)h.e_phnum * sizeof(Elf32_Phdr), fileSize))
    return "has program headers past the end of the file";
  return nullptr;
}

bool InsideLoaded(const Elf32_Phdr& dynamic, const std::vector<Elf32_Phdr>& table) {
  for (const Elf32_Phdr& p : table)
    if (p.p_type == PT_LOAD && dynamic.p_vaddr >= p.p_vaddr &&
        (uint64_t)dynamic.p_vaddr + dynamic.p_filesz <= (uint64_t)p.p_vaddr + p.p_filesz)
      return true;
  return false;
}

const char* CheckSegments(const std::vector<Elf32_Phdr>& table, uint64_t fileSize) {
  int loads = 0;
  for (const Elf32_Phdr& p : table) {
    if (p.p_type == PT_NULL) continue;
    if (!InFile(p.p_offset, p.p_filesz, fileSize))
      return "has a segment that runs past the end of the file";
    if (p.p_type == PT_LOAD) {
      loads++;
      if (p.p_filesz > p.p_memsz) return "has a segment larger in the file than in memory";
      if (p.p_align > 1 && ((p.p_align & (p.p_align - 1)) != 0 ||
                            (p.p_vaddr - p.p_offset) % p.p_align != 0))
        return "has a misaligned segment";
    }
    // The loader reads the dynamic section where the segments put it.
    if (p.p_type == PT_DYNAMIC && !InsideLoaded(p, table))
      return "has a dynamic section outside its loaded segments";
  }
  return loads ? nullptr : "has no loadable segment";
}

// Where a loaded address lies in the file; false outside every segment.
bool FileOffsetOf(uint32_t address, const std::vector<Elf32_Phdr>& table, uint64_t* offset) {
  for (const Elf32_Phdr& p : table)
    if (p.p_type == PT_LOAD && address >= p.p_vaddr && address - p.p_vaddr < p.p_filesz) {
      *offset = (uint64_t)p.p_offset + (address - p.p_vaddr);
      return true;
    }
  return false;
}

// The libraries the dynamic section names as needed (what cannot be read
// is left out: the loader has the last word on it).
std::vector<std::string> NeededLibraries(int fd, const std::vector<Elf32_Phdr>& table,
                                         uint64_t fileSize) {
  constexpr uint32_t kMostEntries = 4096, kMostText = 1 << 20;
  std::vector<std::string> needed;
  for (const Elf32_Phdr& p : table) {
    if (p.p_type != PT_DYNAMIC) continue;
    std::vector<Elf32_Dyn> entries(std::min<uint32_t>(p.p_filesz / sizeof(Elf32_Dyn), kMostEntries));
    if (!ReadAt(fd, entries.data(), entries.size() * sizeof(Elf32_Dyn), p.p_offset)) break;
    uint32_t strtab = 0, strsz = 0;
    std::vector<uint32_t> names;
    for (const Elf32_Dyn& d : entries) {
      if (d.d_tag == DT_NULL) break;
      if (d.d_tag == DT_STRTAB) strtab = d.d_un.d_ptr;
      if (d.d_tag == DT_STRSZ) strsz = d.d_un.d_val;
      if (d.d_tag == DT_NEEDED) names.push_back(d.d_un.d_val);
    }
    uint64_t at;
    if (names.empty() || !FileOffsetOf(strtab, table, &at)) break;
    std::string text(std::min<uint32_t>(strsz, kMostText), '\0');
    if (!InFile(at, text.size(), fileSize) || !ReadAt(fd, &text[0], text.size(), at)) break;
    for (uint32_t name : names)
      if (name < text.size()) needed.emplace_back(text.c_str() + name);
    break;
  }
  return needed;
}

}  // namespace

bool CheckPluginLibraryFile(const string& path, const string& shownAs, string* reason,
                            std::vector<std::string>* needed) {
  int fd = open(path.CString(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *reason = shownAs + string(": ") + string(strerror(errno));
    return false;
  }
  const char* problem = nullptr;
  struct stat info;
  Elf32_Ehdr header;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "is not a regular file";
  } else if (!ReadAt(fd, &header, sizeof header, 0)) {
    problem = "is too short to be a library";
  } else if (!(problem = CheckHeader(header, (uint64_t)info.st_size))) {
    std::vector<Elf32_Phdr> table(header.e_phnum);
    if (!ReadAt(fd, table.data(), table.size() * sizeof(Elf32_Phdr), header.e_phoff))
      problem = "cannot be read";
    else
      problem = CheckSegments(table, (uint64_t)info.st_size);
    if (!problem && needed) *needed = NeededLibraries(fd, table, (uint64_t)info.st_size);
  }
  close(fd);
  if (!problem) return true;
  *reason = shownAs + string(" ") + string(problem) + string(".");
  return false;
}
