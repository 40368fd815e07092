// Virtual volume files as an application opens them from a disk another
// program (or damage) wrote: any bytes, and the sample volume with its
// block headers, lengths, chains and folder records stirred. Opening,
// listing every folder (each once), reading and writing every file, then
// making, moving, renaming and deleting items must read nothing outside
// the host file, never loop, and leave a volume that opens again.
#include <memory>
#include <string>

#include "FuzzEngine.h"
#include "VolumeSamples.h"

namespace {

void Run(fuzz::Reader& r) {
  std::string bytes = r.Rest();
  std::unique_ptr<FileHandle> stream = StreamOf(bytes);
  std::string summary = ExerciseVolume(stream.get());
  fuzz::Feature(1, summary == "invalid" ? 0u : 1u + (uint32_t)std::min<size_t>(summary.size(), 64));
  if (summary == "invalid") return;
  // What the walk left behind opens again.
  stream->SetPosition(0);
  std::unique_ptr<VHFSVolume> again = VHFSVolume::Open(stream.get(), false);
  FUZZ_CHECK(again && again->IsValid(), "a volume written by the walk does not open again");
}

// The sample volume with a few of its numbers changed: block lengths and
// chains (doubles), idnums, counts and children (longs), or bytes.
void Generate(fuzz::Random& random, fuzz::Writer& w) {
  static const std::string kSample = SampleVolume();
  std::string v = kSample;
  int changes = 1 + (int)random.Below(4);
  for (int i = 0; i < changes && v.size() > 8; i++) {
    size_t at = random.Below((uint32_t)v.size() - 8);
    switch (random.Below(4)) {
      case 0: {
        static const double kLengths[] = {0, 1, 28, 32, 36, 1e300, -1, 4096, 1e9};
        PutDouble(&v, at, random.OneIn(2) ? kLengths[random.Below(9)] : (double)random.Below((uint32_t)v.size()));
        break;
      }
      case 1: PutLong(&v, at, random.OneIn(2) ? random.Below(12) : random.Next()); break;
      case 2: v[at] = (char)random.Below(256); break;
      default: v.resize(at); break;
    }
  }
  w.Raw(v);
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_volumes";
  h.generate = Generate;
  h.run = Run;
  h.dictionary = {"BlkS", "BlkE", "BMap", "fold"};
  h.seeds.push_back(SampleVolume());
  fuzz::Random random(5);
  for (int i = 0; i < 8; i++) {
    fuzz::Writer w;
    Generate(random, w);
    h.seeds.push_back(w.Bytes());
  }
  return fuzz::Main(argc, argv, h);
}
