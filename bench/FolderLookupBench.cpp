// Looking files up through FolderItems against plain C on the same paths:
//   folder_lookup      GetFolderItem + Exists of a path ten names deep,
//                      10,000 times, against stat(2);
//   file_open_read     OpenAsBinaryFile + Read + Close of a small file at
//                      that depth (the item made once, as a program holds
//                      it), 10,000 times, against open + read + close;
//   folder_listing_10k GetFolderItem of a folder of 10,000 files, Count,
//                      and Item(i).Name for every i, against opendir +
//                      readdir + lstat of every entry (the peer a program
//                      in C would be: it learns each entry's kind, as
//                      Item does);
//   folder_listing_1k  the same over 1,000 files;
//   folder_listing_growth  ours over 10,000 files divided by ours over
//                      1,000 (a listing linear in its entries stays near
//                      10; every Item reading the folder again would make
//                      it near 100).
// Every side's result is checked (how many found, bytes read, the sum of
// the name lengths), so nothing is optimised away. Prints the best time of
// each side over the rounds and "ratio <name> <ours / peer>"; where i386
// runs under the emulator, the guest instructions of one round of each
// side too ("ratio <name>_insns").
//
// Run: build-XXX/bench/bench_folder_lookup [rounds]
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "BenchClock.h"
#include "BenchInstructions.h"
#include "builtins/BuiltinsLayer.h"
#include "files/folderitem/FolderItem.h"
#include "files/streams/BinaryStream.h"

namespace {

constexpr int kLookups = 10000;
constexpr int kFileBytes = 100;

string Text(const std::string& bytes) {
  return string(bytes.data(), (int32_t)bytes.size(), kEncodingUTF8);
}

int OursLookup(const string& path) {
  int found = 0;
  for (int i = 0; i < kLookups; ++i) {
    RuntimeObject* item = RuntimeGetFolderItem(path.Storage(), kPathNative);
    found += fileExistsGetter(item, 0) ? 1 : 0;
    RuntimeUnlockObject(item);
  }
  return found;
}

int PeerLookup(const std::string& path) {
  int found = 0;
  for (int i = 0; i < kLookups; ++i) {
    struct stat status;
    found += stat(path.c_str(), &status) == 0 ? 1 : 0;
  }
  return found;
}

long OursOpenRead(RuntimeObject* item) {
  long bytes = 0;
  for (int i = 0; i < kLookups; ++i) {
    RuntimeObject* in = FolderItemOpenBinaryFile(item, false);
    string block = string::Adopt(BinaryStreamRead(in, 4096, nullptr));
    bytes += block.Length();
    BinaryStreamClose(in);
    RuntimeUnlockObject(in);
  }
  return bytes;
}

long PeerOpenRead(const std::string& path) {
  long bytes = 0;
  char buffer[4096];
  for (int i = 0; i < kLookups; ++i) {
    int fd = open(path.c_str(), O_RDONLY);
    ssize_t n = read(fd, buffer, sizeof buffer);
    bytes += n > 0 ? n : 0;
    close(fd);
  }
  return bytes;
}

// How many names, and the sum of their lengths.
struct Listed {
  long count = 0;
  long names = 0;
  bool operator==(const Listed& o) const { return count == o.count && names == o.names; }
};

Listed OursListing(const string& path) {
  Listed listed;
  RuntimeObject* folder = RuntimeGetFolderItem(path.Storage(), kPathNative);
  int32_t count = fileCountGetter(folder, 0);
  for (int32_t i = 1; i <= count; ++i) {
    RuntimeObject* item = FolderItemItem(folder, i);
    string name = string::Adopt(fileNameGetter(item, 0));
    listed.names += name.Length();
    ++listed.count;
    RuntimeUnlockObject(item);
  }
  RuntimeUnlockObject(folder);
  return listed;
}

Listed PeerListing(const std::string& path) {
  Listed listed;
  DIR* dir = opendir(path.c_str());
  int at = dirfd(dir);
  while (struct dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    struct stat status;
    if (fstatat(at, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    listed.names += (long)strlen(entry->d_name);
    ++listed.count;
  }
  closedir(dir);
  return listed;
}

// A folder of count files, left unchanged long enough that its timestamps
// tell any later change apart (as a folder a program lists usually is).
std::string MakeFolder(const std::string& base, int count) {
  std::string folder = base + "/list" + std::to_string(count);
  mkdir(folder.c_str(), 0755);
  for (int i = 0; i < count; ++i) {
    std::string name = folder + "/entry-" + std::to_string(100000 + i * 7919 % 100000) + ".txt";
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    close(fd);
  }
  return folder;
}

void RemoveFolder(const std::string& folder) {
  if (DIR* dir = opendir(folder.c_str())) {
    while (struct dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') unlink((folder + "/" + entry->d_name).c_str());
    closedir(dir);
  }
  rmdir(folder.c_str());
}

bool Check(const char* what, bool ok) {
  if (!ok) fprintf(stderr, "%s: wrong result\n", what);
  return ok;
}

void PrintInstructions(std::map<int, double>& counts, const char* name, int ours, int peer) {
  if (!counts.count(ours) || !counts.count(peer) || counts[peer] <= 0) return;
  printf("guest instructions %s: ours %.0f, peer %.0f\n", name, counts[ours], counts[peer]);
  printf("ratio %s_insns %.3f\n", name, counts[ours] / counts[peer]);
}

}  // namespace

int main(int argc, char** argv) {
  bool counting = BenchCountingRun(argc, argv);
  int rounds = argc > 1 && !counting ? atoi(argv[1]) : 5;
  RegisterBuiltinsLayer();
  char base[] = "/tmp/qn-bench-lookup-XXXXXX";
  if (!mkdtemp(base)) return 1;
  // Ten names deep: the base's two and eight more.
  std::string deep = base;
  for (const char* name : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"}) {
    deep += std::string("/") + name;
    mkdir(deep.c_str(), 0755);
  }
  std::string file = deep + "/file.bin";
  {
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string bytes(kFileBytes, 'x');
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != (ssize_t)bytes.size()) return 1;
    close(fd);
  }
  std::string list10k = MakeFolder(base, 10000), list1k = MakeFolder(base, 1000);
  // Both folders settled before any side lists them.
  usleep(300000);
  string filePath = Text(file), list10kPath = Text(list10k), list1kPath = Text(list1k);
  RuntimeObject* fileItem = FolderItemFromPath(file.c_str());

  if (counting) {
    volatile long kept = 0;
    BenchMarkStart(1);
    kept = kept + OursLookup(filePath);
    BenchMarkStop(1);
    BenchMarkStart(2);
    kept = kept + PeerLookup(file);
    BenchMarkStop(2);
    BenchMarkStart(3);
    kept = kept + OursOpenRead(fileItem);
    BenchMarkStop(3);
    BenchMarkStart(4);
    kept = kept + PeerOpenRead(file);
    BenchMarkStop(4);
    BenchMarkStart(5);
    kept = kept + OursListing(list10kPath).names;
    BenchMarkStop(5);
    BenchMarkStart(6);
    kept = kept + PeerListing(list10k).names;
    BenchMarkStop(6);
    BenchMarkStart(7);
    kept = kept + OursListing(list1kPath).names;
    BenchMarkStop(7);
    BenchMarkStart(8);
    kept = kept + PeerListing(list1k).names;
    BenchMarkStop(8);
  } else {
    bool ok = true;
    double oursTime, peerTime;
    int oursFound = 0, peerFound = 0;
    BenchBestTimes(rounds, [&] { oursFound = OursLookup(filePath); },
                   [&] { peerFound = PeerLookup(file); }, &oursTime, &peerTime);
    ok &= Check("folder_lookup", oursFound == kLookups && peerFound == kLookups);
    printf("lookup:  GetFolderItem + Exists %.4f s, stat %.4f s\n", oursTime, peerTime);
    printf("ratio folder_lookup %.3f\n", oursTime / peerTime);

    long oursBytes = 0, peerBytes = 0;
    BenchBestTimes(rounds, [&] { oursBytes = OursOpenRead(fileItem); },
                   [&] { peerBytes = PeerOpenRead(file); }, &oursTime, &peerTime);
    ok &= Check("file_open_read", oursBytes == (long)kLookups * kFileBytes && peerBytes == oursBytes);
    printf("open:    OpenAsBinaryFile + Read + Close %.4f s, open + read + close %.4f s\n",
           oursTime, peerTime);
    printf("ratio file_open_read %.3f\n", oursTime / peerTime);

    double ours10k, ours1k;
    for (int count : {10000, 1000}) {
      const string& path = count == 10000 ? list10kPath : list1kPath;
      const std::string& peerPath = count == 10000 ? list10k : list1k;
      Listed oursListed, peerListed;
      BenchBestTimes(rounds, [&] { oursListed = OursListing(path); },
                     [&] { peerListed = PeerListing(peerPath); }, &oursTime, &peerTime);
      ok &= Check("folder_listing", oursListed == peerListed && peerListed.count == count);
      printf("listing %d: Count + Item(i).Name %.4f s, readdir + lstat %.4f s\n", count, oursTime,
             peerTime);
      printf("ratio folder_listing_%s %.3f\n", count == 10000 ? "10k" : "1k", oursTime / peerTime);
      (count == 10000 ? ours10k : ours1k) = oursTime;
    }
    printf("ratio folder_listing_growth %.3f\n", ours10k / ours1k);
    if (!ok) return 1;
  }
  RuntimeUnlockObject(fileItem);
  unlink(file.c_str());
  RemoveFolder(list10k);
  RemoveFolder(list1k);
  for (std::string path = deep; path.size() > strlen(base); path = path.substr(0, path.rfind('/')))
    rmdir(path.c_str());
  rmdir(base);
  if (counting) return 0;
  std::map<int, double> counts = BenchCountInstructions(argv[0]);
  PrintInstructions(counts, "folder_lookup", 1, 2);
  PrintInstructions(counts, "file_open_read", 3, 4);
  PrintInstructions(counts, "folder_listing_10k", 5, 6);
  PrintInstructions(counts, "folder_listing_1k", 7, 8);
  if (counts.count(5) && counts.count(7) && counts[7] > 0)
    printf("ratio folder_listing_growth_insns %.3f\n", counts[5] / counts[7]);
  return 0;
}
