// A small in-process fuzzing engine for the runtime's parsers and
// built-ins. A harness is one program: it names a few seed inputs, a
// generator of structured inputs and a run function that feeds one input
// to the code under test and checks invariants of the results. The engine
// runs the harness for a time from a fixed seed: each input is either made
// by the generator or made from an input of the corpus by mutation, and
// inputs that show a behaviour not seen before (Feature) join the corpus.
//
// An input is a run of bytes that the run function reads as a series of
// choices (Reader); generators write the same choices (Writer), so that
// every input, generated or mutated, can be saved to a file and replayed.
// A failed check, a fatal signal, a sanitizer report or an input that runs
// too long saves the input in the artifacts folder and ends the program
// with a failure.
//
//   fuzz_NAME [--seconds S] [--runs N] [--seed N] [--timeout S]
//             [--artifacts DIR] [--max-length N] [--verbose] [INPUT_FILE...]
//
// With input files it runs each once (a replay) and ends.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

namespace fuzz {

// A fixed-seed pseudo-random source (splitmix64).
class Random {
 public:
  explicit Random(uint64_t seed) : mState(seed) {}
  uint64_t Next64();
  uint32_t Next() { return (uint32_t)(Next64() >> 32); }
  // 0 to n - 1 (n above 0).
  uint32_t Below(uint32_t n) { return (uint32_t)(((uint64_t)Next() * n) >> 32); }
  bool OneIn(uint32_t n) { return Below(n) == 0; }

 private:
  uint64_t mState;
};

// Reads an input as choices. Past its end every read gives 0 (an empty
// text), so that every run of bytes is a valid input.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  uint8_t Byte();
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return (int32_t)U32(); }
  double Double();
  bool Bool() { return Byte() & 1; }
  // One of n choices (n above 0).
  uint32_t Choice(uint32_t n) { return n <= 256 ? Byte() % n : U32() % n; }
  // A text of up to maxLength bytes: a 16-bit length, then the bytes.
  std::string Text(size_t maxLength);
  // Whatever is left.
  std::string Rest();
  bool AtEnd() const { return mAt >= mSize; }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mAt = 0;
};

// Writes the choices that a Reader reads back in the same order.
class Writer {
 public:
  void Byte(uint8_t v) { mBytes.push_back((char)v); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  void I32(int32_t v) { U32((uint32_t)v); }
  void Double(double v);
  void Bool(bool v) { Byte(v ? 1 : 0); }
  void Choice(uint32_t n, uint32_t v);
  void Text(const std::string& text);
  void Raw(const std::string& bytes) { mBytes += bytes; }
  std::string& Bytes() { return mBytes; }

 private:
  std::string mBytes;
};

struct Harness {
  const char* name;
  // The first inputs of the corpus (write them with a Writer).
  std::vector<std::string> seeds;
  // Words the mutator inserts (keywords, marks of a grammar); may be empty.
  std::vector<std::string> dictionary;
  // A structured input.
  std::function<void(Random&, Writer&)> generate;
  // Feeds one input to the code under test and checks its results.
  std::function<void(Reader&)> run;
  // Called once before the first run (set-up that needs the arguments
  // parsed, such as registering classes); may be empty.
  std::function<void()> setUp;
};

int Main(int argc, char** argv, const Harness& harness);

// A failed check: reports it with the input, saves the input, ends the
// program (abort).
[[noreturn]] void Fail(const char* file, int line, const std::string& what);

// A behaviour the current input showed (a code path, an outcome class);
// an input that shows one not seen before joins the corpus.
void Feature(uint32_t feature);
inline void Feature(uint32_t a, uint32_t b) { Feature(a * 0x9E3779B1u ^ b); }

// Failure reports of the runtime made while the current input ran.
int FailureReportCount();
// The condition of the last one ("" when none).
const std::string& LastFailureCondition();
// Makes every failure report a failed check (the default: they are
// counted, and an input that causes a new one joins the corpus).
void ForbidFailureReports(bool forbid);

// A copy of bytes that ends where readable memory ends: the page behind
// it is inaccessible, so a read past the end faults at once, with or
// without a sanitizer.
class FencedBytes {
 public:
  explicit FencedBytes(const std::string& bytes);
  ~FencedBytes();
  FencedBytes(const FencedBytes&) = delete;
  FencedBytes& operator=(const FencedBytes&) = delete;
  const uint8_t* data() const { return mData; }
  size_t size() const { return mSize; }

 private:
  void* mMapping = nullptr;
  size_t mMapped = 0;
  const uint8_t* mData = nullptr;
  size_t mSize = 0;
};

// A short printable form of bytes, for messages.
std::string Printable(const std::string& bytes, size_t most = 80);

}  // namespace fuzz

#define FUZZ_CHECK(cond, what)                                                         \
  do {                                                                                 \
    if (!(cond)) ::fuzz::Fail(__FILE__, __LINE__, std::string(#cond) + ": " + (what)); \
  } while (0)
