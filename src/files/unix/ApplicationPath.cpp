/*
 * Works out which file the running program came from, and its folder. CurrentExecutableSources
 * gathers the possible names, ChooseExecutablePath turns them into absolute candidates in order of
 * preference, and IsOurExecutable tests each by device and inode against the mapping that holds
 * this code. The results are computed on first use and kept, so a later change of working
 * directory or PATH has no effect on the executable's path.
 */
#include "files/unix/ApplicationPath.h"

#include <elf.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <vector>

#include "files/unix/UnixPaths.h"
#include "runtime/core/RuntimeMain.h"
#include "support/streams/PlantedLinks.h"

namespace {

// Empty when the path is empty, or when it is relative and no working directory is known; callers
// test for that.
std::string Absolute(const std::string& path, const std::string& workingDir) {
  if (path.empty() || path[0] == '/') return path;
  if (workingDir.empty()) return std::string();
  return workingDir + (EndsWithSlash(workingDir) ? "" : "/") + path;
}

// Links and "." and ".." resolved, as /proc/self/exe has them; the path as
// it stands when that fails.
std::string Canonical(const std::string& path) {
  std::string resolved = CanonicalPathWithoutPlantedLinks(path.c_str());
  return resolved.empty() ? path : resolved;
}

std::string ReadLink(const char* path) {
  std::string text;
  return ReadLinkWithoutPlantedLinks(path, &text) ? text : std::string();
}

std::string WorkingDirectory() {
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) return std::string();
  std::string result(cwd);
  free(cwd);
  return result;
}

// The file that the code of this program is mapped from.
struct Identity {
  // Stays false when the mappings cannot be read or no line with a file covers our code;
  // IsOurExecutable then judges by the ELF header instead.
  bool known = false;
  unsigned int major = 0, minor = 0;
  unsigned long long inode = 0;
};

Identity ReadOwnIdentity() {
  Identity identity;
  int fd = OpenWithoutPlantedLinks("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  FILE* maps = fd >= 0 ? fdopen(fd, "r") : nullptr;
  if (!maps) {
    // A failed fdopen leaves the descriptor open; after a successful one, fclose closes it.
    if (fd >= 0) close(fd);
    return identity;
  }
  uintptr_t here = (uintptr_t)&IsOurExecutable;
  char* line = nullptr;
  size_t capacity = 0;
  while (getline(&line, &capacity, maps) > 0) {
    unsigned long low = 0, high = 0;
    unsigned int major = 0, minor = 0;
    unsigned long long inode = 0;
    // The skipped fields are the permissions and the offset, so five values are counted.
    // "00400000-0040b000 r-xp 00000000 08:01 1234" gives low 0x400000, high 0x40b000, device 8:1
    // (read as hexadecimal) and inode 1234 (decimal).
    if (sscanf(line, "%lx-%lx %*s %*s %x:%x %llu", &low, &high, &major, &minor, &inode) != 5)
      continue;
    // The end address is exclusive, and inode 0 marks a mapping with no file behind it, which
    // could identify nothing.
    if (here < low || here >= high || inode == 0) continue;
    identity.known = true;
    identity.major = major;
    identity.minor = minor;
    identity.inode = inode;
    break;
  }
  free(line);
  fclose(maps);
  return identity;
}

const Identity& OwnIdentity() {
  static const Identity identity = ReadOwnIdentity();
  return identity;
}

// Without the mappings: at least an executable of our own machine type,
// which an emulator of another machine is not.
bool IsExecutableOfThisMachine(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path names a FIFO.
  int fd = OpenWithoutPlantedLinks(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char header[EI_NIDENT + 4] = {};
  bool read = pread(fd, header, sizeof header, 0) == (ssize_t)sizeof header;
  close(fd);
  if (!read || memcmp(header, ELFMAG, SELFMAG) != 0) return false;
#if defined(__i386__)
  const unsigned kClass = ELFCLASS32, kMachine = EM_386;
#elif defined(__x86_64__)
  const unsigned kClass = ELFCLASS64, kMachine = EM_X86_64;
#else
  // On other machines EM_NONE switches the machine test off, and only the 32-bit or 64-bit class
  // is compared.
  const unsigned kClass = sizeof(void*) == 4 ? ELFCLASS32 : ELFCLASS64, kMachine = EM_NONE;
#endif
  // The machine number follows the two-byte file type and is read low byte first: 0x3E 0x00 gives
  // 62, EM_X86_64.
  unsigned machine = header[EI_NIDENT + 2] | header[EI_NIDENT + 3] << 8;
  return header[EI_CLASS] == kClass && (kMachine == EM_NONE || machine == kMachine);
}

}  // namespace

bool IsOurExecutable(const std::string& path) {
  if (path.empty()) return false;
  const Identity& own = OwnIdentity();
  if (!own.known) return IsExecutableOfThisMachine(path);
  PlantedLinkFreePlace place;
  if (!ReachWithoutPlantedLinks(path.c_str(), LastLink::kFollow, &place, true) ||
      !place.Exists() || !S_ISREG(place.status.st_mode))
    return false;
  const struct stat& info = place.status;
  // Inode numbers are unique only within one file system, so the device must agree too.
  return (unsigned long long)info.st_ino == own.inode && major(info.st_dev) == own.major &&
         minor(info.st_dev) == own.minor;
}

std::string ChooseExecutablePath(const ExecutableSources& sources,
                                 bool (*isOurs)(const std::string& path)) {
  std::vector<std::string> candidates;
  if (!sources.procExe.empty() && sources.procExe[0] == '/') candidates.push_back(sources.procExe);
  std::string started = Absolute(sources.execFn, sources.workingDir);
  if (!started.empty()) candidates.push_back(started);
  const std::string& first = sources.argument0;
  if (first.find('/') != std::string::npos) {
    candidates.push_back(Absolute(first, sources.workingDir));
  } else if (!first.empty()) {
    // A bare name was found through PATH (an empty entry is the working
    // directory).
    size_t at = 0;
    // With PATH "/bin::/opt", the name "app" and the working directory "/home", the candidates are
    // "/bin/app", "/home/./app" and "/opt/app". An empty PATH still gives one round, for the
    // working directory.
    for (;;) {
      size_t colon = sources.searchPath.find(':', at);
      std::string folder = sources.searchPath.substr(at, colon == std::string::npos ? colon
                                                                                  : colon - at);
      std::string candidate = Absolute((folder.empty() ? "." : folder) + "/" + first,
                                       sources.workingDir);
      if (!candidate.empty()) candidates.push_back(candidate);
      if (colon == std::string::npos) break;
      at = colon + 1;
    }
  }
  for (const std::string& candidate : candidates)
    if (!candidate.empty() && isOurs(candidate)) return Canonical(candidate);
  // No candidate passed the test, so this result is not checked against isOurs; a bare name is
  // simply put under the working directory.
  std::string fallback = Absolute(first, sources.workingDir);
  if (!fallback.empty()) return Canonical(fallback);
  return sources.procExe;
}

ExecutableSources CurrentExecutableSources() {
  ExecutableSources sources;
  sources.procExe = ReadLink("/proc/self/exe");
  if (const char* execFn = (const char*)getauxval(AT_EXECFN)) sources.execFn = execFn;
  if (const char* first = RuntimeArgument(0)) sources.argument0 = first;
  sources.workingDir = WorkingDirectory();
  if (const char* path = getenv("PATH")) sources.searchPath = path;
  return sources;
}

const std::string& ApplicationExecutablePath() {
  // The string is never deleted, so the reference stays good even while static objects are
  // destroyed at exit.
  static const std::string* path =
      new std::string(ChooseExecutablePath(CurrentExecutableSources(), IsOurExecutable));
  return *path;
}

const std::string& ApplicationFolderPath() {
  static const std::string* folder = [] {
    const std::string& executable = ApplicationExecutablePath();
    if (!executable.empty()) return new std::string(ParentPart(executable));
    std::string cwd = WorkingDirectory();
    return new std::string(cwd.empty() ? "/" : cwd + (EndsWithSlash(cwd) ? "" : "/"));
  }();
  return *folder;
}
