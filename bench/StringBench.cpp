// Strings against std::string and iconv on 1 MB texts: concatenation,
// comparison without case, and UTF-8 to UTF-16 and back. Prints the best
// time of each over the rounds and "ratio <name> <runtime / reference>".
// The conversion cache is emptied before every round, so each round
// converts; iconv is opened once and kept open.
//
// Run: qemu-i386 build-XXX/bench/bench_strings [rounds]
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

#include "BenchClock.h"
#include "support/strings/EncodingConversion.h"
#include "support/strings/String.h"

namespace {

constexpr int kTextBytes = 1 << 20;

void Report(const char* name, const char* what, double ours, double reference) {
  printf("%-34s runtime %8.3f ms   reference %8.3f ms\n", what, ours * 1e3, reference * 1e3);
  printf("ratio %s %.3f\n", name, ours / reference);
}

// Mixed text: ASCII words with a two-byte letter now and then.
std::string MakeUtf8Text() {
  std::string text;
  text.reserve(kTextBytes);
  while (text.size() + 8 < (size_t)kTextBytes)
    text += (text.size() % 64 == 0) ? "caf\xC3\xA9 " : "word ";
  return text;
}

// The best of rounds runs of f, each after prepare (not timed).
template <typename P, typename F>
double BestTimeAfter(int rounds, P prepare, F f) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    prepare();
    double start = BenchNow();
    f();
    double t = BenchNow() - start;
    if (t < best) best = t;
  }
  return best;
}

// iconv of the whole input into out, on a converter kept open.
size_t IconvInto(iconv_t cd, const std::string& input, std::vector<char>* out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = (char*)input.data();
  size_t inLeft = input.size();
  char* o = out->data();
  size_t outLeft = out->size();
  iconv(cd, &in, &inLeft, &o, &outLeft);
  return out->size() - outLeft;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 20;
  if (rounds < 1) rounds = 1;
  std::string utf8 = MakeUtf8Text();
  std::string half = utf8.substr(0, utf8.size() / 2);
  std::string upper = utf8;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c -= 32;

  string sHalf(half.data(), (int32_t)half.size(), kEncodingUTF8);
  string sText(utf8.data(), (int32_t)utf8.size(), kEncodingUTF8);
  string sUpper(upper.data(), (int32_t)upper.size(), kEncodingUTF8);

  volatile long sink = 0;
  auto nothing = [] {};
  Report("concatenate", "concatenate 2 x 512 KB",
         BenchBestTime(rounds, [&] { sink += (sHalf + sHalf).Length(); }),
         BenchBestTime(rounds, [&] {
           std::string joined;
           joined.reserve(2 * half.size());
           joined.append(half);
           joined.append(half);
           sink += (long)joined.size();
         }));
  Report("casecompare", "compare 1 MB without case",
         BenchBestTime(rounds, [&] { sink += sText.Compare(sUpper); }),
         BenchBestTime(rounds, [&] { sink += strcasecmp(utf8.c_str(), upper.c_str()); }));

  std::vector<char> out(kTextBytes * 4 + 16);
  iconv_t toUtf16 = iconv_open("UTF-16LE", "UTF-8");
  iconv_t toUtf8 = iconv_open("UTF-8", "UTF-16LE");
  if (toUtf16 == (iconv_t)-1 || toUtf8 == (iconv_t)-1) {
    perror("iconv_open");
    return 1;
  }
  Report("utf8to16", "UTF-8 to UTF-16, 1 MB",
         BestTimeAfter(rounds, ClearEncodingConversionCache,
                       [&] { sink += ConvertEncoding(sText, kEncodingUTF16).Length(); }),
         BestTimeAfter(rounds, nothing, [&] { sink += (long)IconvInto(toUtf16, utf8, &out); }));

  // What a new record of the UTF-16 result's size costs to allocate and
  // fill once, whatever the filling: the part of the conversion that no
  // converter can save (under an emulator, fresh pages cost far more than
  // natively). For reading the figures above; not a comparison.
  int32_t wideLength = ConvertEncoding(sText, kEncodingUTF16).Length();
  ClearEncodingConversionCache();
  printf("a fresh record of %d bytes, filled once: %.3f ms\n", wideLength,
         1e3 * BenchBestTime(rounds, [&] {
           string fresh;
           fresh.AllocateBuffer(wideLength);
           memset(fresh.CString(), 1, (size_t)wideLength);
           sink += fresh.CString()[wideLength / 2];
         }));

  string sWide = ConvertEncoding(sText, kEncodingUTF16);
  std::string wide(sWide.CString(), (size_t)sWide.Length());
  Report("utf16to8", "UTF-16 to UTF-8, 2 MB",
         BestTimeAfter(rounds, ClearEncodingConversionCache,
                       [&] { sink += ConvertEncoding(sWide, kEncodingUTF8).Length(); }),
         BestTimeAfter(rounds, nothing, [&] { sink += (long)IconvInto(toUtf8, wide, &out); }));
  iconv_close(toUtf16);
  iconv_close(toUtf8);
  printf("checksum %ld\n", (long)sink);
  return 0;
}
