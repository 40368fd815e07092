// Files line by line and in blocks: a 64 MB text through TextInputStream
// and TextOutputStream against fgets and fwrite, and the same bytes through
// BinaryStream against read and write, all on one file of the same data.
// Every side's result is checked against the data (line count and a sum of
// the bytes read; the bytes written compared with the data), so nothing is
// optimised away. Prints the best time of each side over the rounds and
// "ratio <name> <ours / peer>" for text_read, text_write, binary_read and
// binary_write.
//
// Where i386 runs under the emulator, the guest instructions of one round
// of each side are counted too (BenchInstructions.h), printed as
// "ratio <name>_insns <ours / peer>".
//
// Run: build-XXX/bench/bench_file_streams [rounds]
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BenchClock.h"
#include "BenchInstructions.h"
#include "builtins/BuiltinsLayer.h"
#include "files/folderitem/FolderItem.h"
#include "files/streams/BinaryStream.h"
#include "files/streams/TextInputStream.h"
#include "files/streams/TextOutputStream.h"

namespace {

constexpr size_t kDataBytes = 64u << 20;
constexpr int32_t kBlockBytes = 64 << 10;

struct Totals {
  uint64_t lines = 0;
  uint64_t sum = 0;  // of every byte of every line
  bool operator==(const Totals& o) const { return lines == o.lines && sum == o.sum; }
};

// Kept out of line so that both sides sum their bytes with the same code,
// whatever the compiler makes of the loop around the call.
__attribute__((noinline)) void Add(Totals* t, const char* bytes, size_t n) {
  ++t->lines;
  for (size_t i = 0; i < n; ++i) t->sum += (uint8_t)bytes[i];
}

// Lines of 10 to 120 letters and blanks, each ended by LF.
std::vector<std::string> MakeLines() {
  std::vector<std::string> lines;
  size_t total = 0;
  uint32_t x = 12345;
  while (total < kDataBytes) {
    x = x * 1103515245 + 12345;
    size_t n = 10 + (x >> 16) % 111;
    std::string line(n, ' ');
    for (char& c : line) {
      x = x * 1103515245 + 12345;
      c = (x >> 16) % 7 ? (char)('a' + (x >> 20) % 26) : ' ';
    }
    total += n + 1;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string FileBytes(const char* path) {
  std::string bytes;
  FILE* f = fopen(path, "rb");
  if (!f) return bytes;
  char buffer[1 << 16];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  fclose(f);
  return bytes;
}

RuntimeObject* Item(const char* path) { return FolderItemFromPath(path); }

Totals OursRead(const char* path) {
  Totals t;
  RuntimeObject* item = Item(path);
  RuntimeObject* in = FolderItemOpenTextFile(item);
  while (!TextInputStreamEOF(in)) {
    string line = string::Adopt(TextInputStreamReadLine(in, nullptr));
    Add(&t, line.CString(), (size_t)line.Length());
  }
  RuntimeUnlockObject(in);
  RuntimeUnlockObject(item);
  return t;
}

Totals PeerRead(const char* path) {
  Totals t;
  FILE* f = fopen(path, "r");
  static char buffer[1 << 16];
  while (fgets(buffer, sizeof buffer, f)) {
    size_t n = strlen(buffer);
    if (n && buffer[n - 1] == '\n') --n;
    Add(&t, buffer, n);
  }
  fclose(f);
  return t;
}

void OursWrite(const char* path, const std::vector<string>& lines) {
  RuntimeObject* item = Item(path);
  RuntimeObject* out = FolderItemCreateTextFile(item);
  for (const string& line : lines) TextOutputStreamWriteLine(out, line.Storage());
  TextOutputStreamClose(out);
  RuntimeUnlockObject(out);
  RuntimeUnlockObject(item);
}

void PeerWrite(const char* path, const std::vector<std::string>& lines) {
  FILE* f = fopen(path, "w");
  for (const std::string& line : lines) {
    fwrite(line.data(), 1, line.size(), f);
    fputc('\n', f);
  }
  fclose(f);
}

// Both sides' byte sums, out of line for the same reason as Add.
__attribute__((noinline)) uint64_t SumBytes(const uint8_t* p, size_t n) {
  uint64_t sum = 0;
  for (size_t i = 0; i < n; ++i) sum += p[i];
  return sum;
}

uint64_t OursBinaryRead(const char* path) {
  uint64_t sum = 0;
  RuntimeObject* item = Item(path);
  RuntimeObject* in = FolderItemOpenBinaryFile(item, false);
  while (!BinaryStreamEOF(in)) {
    string block = string::Adopt(BinaryStreamRead(in, kBlockBytes, nullptr));
    sum += SumBytes((const uint8_t*)block.CString(), block.Length());
  }
  RuntimeUnlockObject(in);
  RuntimeUnlockObject(item);
  return sum;
}

uint64_t PeerBinaryRead(const char* path) {
  uint64_t sum = 0;
  int fd = open(path, O_RDONLY);
  static uint8_t buffer[kBlockBytes];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0)
    sum += SumBytes(buffer, n);
  close(fd);
  return sum;
}

void OursBinaryWrite(const char* path, const std::vector<string>& blocks) {
  RuntimeObject* item = Item(path);
  RuntimeObject* out = FolderItemCreateBinaryFile(item, string("data").Storage());
  for (const string& block : blocks) BinaryStreamWrite(out, block.Storage());
  BinaryStreamClose(out);
  RuntimeUnlockObject(out);
  RuntimeUnlockObject(item);
}

void PeerBinaryWrite(const char* path, const std::string& data) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (size_t at = 0; at < data.size(); at += kBlockBytes) {
    size_t n = std::min(data.size() - at, (size_t)kBlockBytes);
    if (write(fd, data.data() + at, n) != (ssize_t)n) break;
  }
  close(fd);
}

bool Check(const char* what, bool ok) {
  if (!ok) fprintf(stderr, "%s: wrong result\n", what);
  return ok;
}

}  // namespace

// Prints the instructions of regions ours and peer when both were counted,
// and their ratio where it means something: the binary peers spend nearly
// all their work in the kernel, which the emulator does not count.
void PrintInstructions(std::map<int, double>& counts, const char* name, int ours, int peer,
                       bool ratio) {
  if (!counts.count(ours) || !counts.count(peer) || counts[peer] <= 0) return;
  printf("guest instructions %s: ours %.0f, peer %.0f\n", name, counts[ours], counts[peer]);
  if (ratio) printf("ratio %s_insns %.3f\n", name, counts[ours] / counts[peer]);
}

int main(int argc, char** argv) {
  bool counting = BenchCountingRun(argc, argv);
  int rounds = argc > 1 && !counting ? atoi(argv[1]) : 3;
  RegisterBuiltinsLayer();
  char folder[] = "/tmp/qn-bench-files-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  std::string source = std::string(folder) + "/source.txt";
  std::string ours = std::string(folder) + "/ours.txt";
  std::string peer = std::string(folder) + "/peer.txt";

  std::vector<std::string> lines = MakeLines();
  PeerWrite(source.c_str(), lines);
  std::string data = FileBytes(source.c_str());
  Totals expected;
  uint64_t expectedSum = 0;
  for (const std::string& line : lines) Add(&expected, line.data(), line.size());
  for (char c : data) expectedSum += (uint8_t)c;
  std::vector<string> lineStrings, blockStrings;
  for (const std::string& line : lines)
    lineStrings.push_back(string(line.data(), (int32_t)line.size(), kEncodingUTF8));
  for (size_t at = 0; at < data.size(); at += kBlockBytes)
    blockStrings.push_back(string(data.data() + at,
                                  (int32_t)std::min(data.size() - at, (size_t)kBlockBytes)));
  if (counting) {
    // One round of each side, marked region by region.
    // The results are kept, so that none of the work can be left out.
    volatile uint64_t kept = 0;
    BenchMarkStart(1);
    kept = kept + OursRead(source.c_str()).sum;
    BenchMarkStop(1);
    BenchMarkStart(2);
    kept = kept + PeerRead(source.c_str()).sum;
    BenchMarkStop(2);
    BenchMarkStart(3);
    OursWrite(ours.c_str(), lineStrings);
    BenchMarkStop(3);
    BenchMarkStart(4);
    PeerWrite(peer.c_str(), lines);
    BenchMarkStop(4);
    BenchMarkStart(5);
    kept = kept + OursBinaryRead(source.c_str());
    BenchMarkStop(5);
    BenchMarkStart(6);
    kept = kept + PeerBinaryRead(source.c_str());
    BenchMarkStop(6);
    BenchMarkStart(7);
    OursBinaryWrite(ours.c_str(), blockStrings);
    BenchMarkStop(7);
    BenchMarkStart(8);
    PeerBinaryWrite(peer.c_str(), data);
    BenchMarkStop(8);
    for (const std::string& name : {source, ours, peer}) unlink(name.c_str());
    rmdir(folder);
    return 0;
  }
  printf("%zu lines, %zu bytes\n", lines.size(), data.size());

  bool ok = true;
  double oursTime, peerTime;
  Totals oursTotals, peerTotals;
  BenchBestTimes(rounds, [&] { oursTotals = OursRead(source.c_str()); },
                 [&] { peerTotals = PeerRead(source.c_str()); }, &oursTime, &peerTime);
  ok &= Check("text_read", oursTotals == expected && peerTotals == expected);
  printf("text read:    TextInputStream.ReadLine %.3f s, fgets %.3f s\n", oursTime, peerTime);
  printf("ratio text_read %.3f\n", oursTime / peerTime);

  BenchBestTimes(rounds, [&] { OursWrite(ours.c_str(), lineStrings); },
                 [&] { PeerWrite(peer.c_str(), lines); }, &oursTime, &peerTime);
  ok &= Check("text_write", FileBytes(ours.c_str()) == data && FileBytes(peer.c_str()) == data);
  printf("text write:   TextOutputStream.WriteLine %.3f s, fwrite %.3f s\n", oursTime, peerTime);
  printf("ratio text_write %.3f\n", oursTime / peerTime);

  uint64_t oursSum = 0, peerSum = 0;
  BenchBestTimes(rounds, [&] { oursSum = OursBinaryRead(source.c_str()); },
                 [&] { peerSum = PeerBinaryRead(source.c_str()); }, &oursTime, &peerTime);
  ok &= Check("binary_read", oursSum == expectedSum && peerSum == expectedSum);
  printf("binary read:  BinaryStream.Read %.3f s, read %.3f s\n", oursTime, peerTime);
  printf("ratio binary_read %.3f\n", oursTime / peerTime);

  BenchBestTimes(rounds, [&] { OursBinaryWrite(ours.c_str(), blockStrings); },
                 [&] { PeerBinaryWrite(peer.c_str(), data); }, &oursTime, &peerTime);
  ok &= Check("binary_write", FileBytes(ours.c_str()) == data && FileBytes(peer.c_str()) == data);
  printf("binary write: BinaryStream.Write %.3f s, write %.3f s\n", oursTime, peerTime);
  printf("ratio binary_write %.3f\n", oursTime / peerTime);

  unlink(source.c_str());
  unlink(ours.c_str());
  unlink(peer.c_str());
  rmdir(folder);
  std::map<int, double> counts = BenchCountInstructions(argv[0]);
  PrintInstructions(counts, "text_read", 1, 2, true);
  PrintInstructions(counts, "text_write", 3, 4, true);
  PrintInstructions(counts, "binary_read", 5, 6, false);
  PrintInstructions(counts, "binary_write", 7, 8, false);
  return ok ? 0 : 1;
}
