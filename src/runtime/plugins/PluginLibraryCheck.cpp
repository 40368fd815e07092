#include "runtime/plugins/PluginLibraryCheck.h"

#include "runtime/plugins/PluginLibraryDynamic.h"
#include "runtime/plugins/PluginLibrarySections.h"

#include <elf.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPage = 4096;
// Far above any plug-in; the whole file is read to be checked.
constexpr uint64_t kLargestLibrary = 1ull << 30;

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

// Whether a segment the loader (or, later, the unwinder and
// dl_iterate_phdr) reads at its address holds there the bytes its file
// offset names: inside one loaded segment, mapped from the same place.
bool MappedAsLoaded(const Elf32_Phdr& segment, const std::vector<Elf32_Phdr>& table) {
  for (const Elf32_Phdr& p : table) {
    if (p.p_type != PT_LOAD || segment.p_vaddr < p.p_vaddr) continue;
    uint64_t within = segment.p_vaddr - p.p_vaddr;
    if (within + segment.p_filesz <= p.p_filesz && (uint64_t)p.p_offset + within == segment.p_offset)
      return true;
  }
  return false;
}

const char* CheckSegments(const Elf32_Ehdr& header, const std::vector<Elf32_Phdr>& table,
                          uint64_t fileSize) {
  int loads = 0;
  uint64_t loadedEnd = 0;
  for (const Elf32_Phdr& p : table) {
    if (p.p_type == PT_NULL) continue;
    if (!InFile(p.p_offset, p.p_filesz, fileSize))
      return "has a segment that runs past the end of the file";
    if (p.p_type == PT_LOAD) {
      loads++;
      if (p.p_filesz > p.p_memsz) return "has a segment larger in the file than in memory";
      // Every library's code and constants are read where they are mapped;
      // a segment mapped without access faults the first code that does.
      if (!(p.p_flags & PF_R)) return "has a loaded segment that cannot be read";
      if (p.p_align > 1 && ((p.p_align & (p.p_align - 1)) != 0 ||
                            (p.p_vaddr - p.p_offset) % p.p_align != 0))
        return "has a misaligned segment";
      // The loader reserves the span from the first segment to the end of
      // the last and maps each in turn into it: in address order, and no
      // page of one under another, or a segment lands outside the span or
      // over bytes the loader reads from the one below.
      uint64_t start = p.p_vaddr & ~(uint64_t)(kPage - 1);
      uint64_t end = (uint64_t)p.p_vaddr + p.p_memsz;
      if ((loads > 1 && start < loadedEnd) || end > UINT32_MAX)
        return "has overlapping or unordered segments";
      loadedEnd = (end + kPage - 1) & ~(uint64_t)(kPage - 1);
    }
    // Every other segment describes bytes of the loaded ones, as long in
    // memory as in the file (the loader walks notes to their size in
    // memory); thread-local data alone has zeros after its bytes.
    if (p.p_type != PT_LOAD && p.p_type != PT_GNU_STACK && (p.p_filesz || p.p_memsz) &&
        (!MappedAsLoaded(p, table) ||
         (p.p_type == PT_TLS ? p.p_memsz < p.p_filesz : p.p_memsz != p.p_filesz)))
      return "has a segment outside its loaded segments";
  }
  if (!loads) return "has no loadable segment";
  // The loader gives a library the stack its last PT_GNU_STACK asks for,
  // and an executable one without any (the i386 default); it cannot do so
  // for one library alone, so every thread's stack would become writable
  // and executable for the rest of the run.
  uint32_t stackFlags = PF_R | PF_W | PF_X;
  for (const Elf32_Phdr& p : table)
    if (p.p_type == PT_GNU_STACK) stackFlags = p.p_flags;
  if (stackFlags & PF_X)
    return "asks for an executable stack, which would make the stacks of the whole process "
           "executable";
  // The loader takes the program headers where PT_PHDR says they are.
  for (const Elf32_Phdr& p : table)
    if (p.p_type == PT_PHDR &&
        (p.p_offset != header.e_phoff || p.p_filesz != table.size() * sizeof(Elf32_Phdr)))
      return "has a damaged program-header table";
  return nullptr;
}

}  // namespace

bool CheckPluginLibraryFile(int fd, const string& shownAs, string* reason,
                            std::vector<std::string>* needed) {
  if (fd < 0) {
    *reason = shownAs + string(": ") + string(strerror(EBADF));
    return false;
  }
  const char* problem = nullptr;
  struct stat info;
  std::vector<uint8_t> file;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "is not a regular file";
  } else if ((uint64_t)info.st_size < sizeof(Elf32_Ehdr)) {
    problem = "is too short to be a library";
  } else if ((uint64_t)info.st_size > kLargestLibrary) {
    problem = "is too large to be a plug-in library";
  } else {
    file.resize((size_t)info.st_size);
    if (!ReadAt(fd, file.data(), file.size(), 0)) problem = "cannot be read";
  }
  if (!problem) {
    Elf32_Ehdr header;
    memcpy(&header, file.data(), sizeof header);
    if (!(problem = CheckHeader(header, file.size()))) {
      std::vector<Elf32_Phdr> table(header.e_phnum);
      memcpy(table.data(), file.data() + header.e_phoff, table.size() * sizeof(Elf32_Phdr));
      if (!(problem = CheckSegments(header, table, file.size()))) {
        std::vector<std::string> names;
        std::map<int32_t, uint32_t> dynamic;
        if (!(problem = CheckPluginDynamicSection(file, table, &names, &dynamic)))
          problem = CheckPluginSections(file, header, table, dynamic);
        if (!problem && needed) *needed = std::move(names);
      }
    }
  }
  if (!problem) return true;
  *reason = shownAs + string(" ") + string(problem) + string(".");
  return false;
}
