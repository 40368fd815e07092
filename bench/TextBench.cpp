// The dialect's InStr, ReplaceAll and Split on a 1 MB text against
// std::string::find, a std::string find-and-append replace loop and
// g_strsplit on the same data. The text is lower-case words, so that the
// case-blind built-ins and the case-sensitive references find the same
// occurrences; each result is checked against the reference's.
//
// Where i386 runs under the emulator, the guest instructions of one Split
// of each kind and one g_strsplit are counted too (BenchInstructions.h):
// "ratio split_insns" and "ratio split_fields_insns".
//
// Run: build-XXX/bench/bench_text [rounds]
#include <glib.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <map>
#include <string>

#include "BenchClock.h"
#include "BenchInstructions.h"
#include "builtins/text/StringFunctions.h"
#include "objects/core/RuntimeArray.h"
#include "support/strings/String.h"

namespace {

constexpr size_t kTextBytes = 1 << 20;

void Report(const char* name, double ours, double reference) {
  printf("%-10s runtime %8.3f ms   reference %8.3f ms\n", name, ours * 1e3, reference * 1e3);
  printf("ratio %s %.2f\n", name, ours / reference);
}

// Times ours and the reference in turn and reports the best of each.
template <typename F, typename G>
void Compare(const char* name, int rounds, F ours, G reference) {
  double oursBest, referenceBest;
  BenchBestTimes(rounds, ours, reference, &oursBest, &referenceBest);
  Report(name, oursBest, referenceBest);
}

// Lower-case words, commas, line ends and now and then a two-byte letter;
// "needle" once, near the end.
std::string MakeText() {
  static const char* const kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy",
                                       "dog", "and", "runs", "caf\xC3\xA9", "away", "from", "it"};
  std::string text;
  text.reserve(kTextBytes + 64);
  unsigned seed = 12345;
  for (size_t n = 0; text.size() < kTextBytes; n++) {
    seed = seed * 1103515245u + 12345u;
    text += kWords[(seed >> 16) % 14];
    text += n % 9 == 8 ? ",\n" : n % 4 == 3 ? ", " : " ";
    if (n == 150000) text += "needle ";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  bool counting = BenchCountingRun(argc, argv);
  int rounds = counting ? 1 : argc > 1 ? atoi(argv[1]) : 20;
  std::string text = MakeText();
  string sText(text.data(), (int32_t)text.size(), kEncodingUTF8);
  volatile long sink = 0;

  // InStr: the position in characters; std::string::find: in bytes.
  size_t found = text.find("needle");
  int32_t position = InStrCore(1, sText, string("needle"), true);
  if (position != (int32_t)found + 1) {
    fprintf(stderr, "InStr found %d, find %zu\n", position, found);
    return 1;
  }
  Compare(
      "instr", rounds, [&] { sink += InStrCore(1, sText, string("needle"), false); },
      [&] { sink += (long)text.find("needle"); });

  auto replaceLoop = [&] {
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at; (at = text.find("fox", from)) != std::string::npos; from = at + 3) {
      out.append(text, from, at - from);
      out += "wolves";
    }
    out.append(text, from, std::string::npos);
    return out;
  };
  string replaced = ReplaceAllCore(sText, string("fox"), string("wolves"));
  if (std::string(replaced.CString(), (size_t)replaced.Length()) != replaceLoop()) {
    fprintf(stderr, "ReplaceAll differs from the reference\n");
    return 1;
  }
  Compare(
      "replaceall", rounds,
      [&] { sink += ReplaceAllCore(sText, string("fox"), string("wolves")).Length(); },
      [&] { sink += (long)replaceLoop().size(); });

  // The whole of Split, as compiled code calls it: the fields gathered and
  // handed out in a new String array, which is then released (as g_strsplit
  // fills and g_strfreev frees its array of fields).
  string comma(",");
  auto split = [&] {
    RuntimeArray* array = StringSplit(sText.Storage(), comma.Storage());
    uint32_t n = (uint32_t)(RuntimeUBound(array) + 1);
    RuntimeUnlockArray(array);
    return n;
  };
  auto gsplit = [&] {
    gchar** fields = g_strsplit(text.c_str(), ",", -1);
    guint n = g_strv_length(fields);
    g_strfreev(fields);
    return n;
  };
  auto fields = [&] {
    SimpleVector<string> found;
    StringSplitToVector(sText, comma, false, &found);
    return found.Count();
  };
  if (split() != gsplit() || fields() != gsplit()) {
    fprintf(stderr, "Split gives %u fields, g_strsplit %u\n", split(), gsplit());
    return 1;
  }
  if (counting) {
    BenchMarkStart(1);
    sink += split();
    BenchMarkStop(1);
    BenchMarkStart(2);
    sink += gsplit();
    BenchMarkStop(2);
    BenchMarkStart(3);
    sink += fields();
    BenchMarkStop(3);
    return 0;
  }
  Compare("split", rounds, [&] { sink += split(); }, [&] { sink += gsplit(); });
  // The fields alone, gathered without the array (what the other built-ins
  // that split a text use).
  Compare("split_fields", rounds, [&] { sink += fields(); }, [&] { sink += gsplit(); });
  std::map<int, double> counts = BenchCountInstructions(argv[0]);
  if (counts.count(1) && counts.count(2) && counts.count(3) && counts[2] > 0) {
    printf("guest instructions  Split %10.0f   fields %10.0f   g_strsplit %10.0f\n", counts[1],
           counts[3], counts[2]);
    printf("ratio split_insns %.3f\n", counts[1] / counts[2]);
    printf("ratio split_fields_insns %.3f\n", counts[3] / counts[2]);
  }
  return sink == 42 ? 2 : 0;
}
