// Strings against std::string and iconv on 1 MB texts: concatenation,
// comparison without case, and UTF-8 to UTF-16 conversion. Prints the
// time of each and the ratio runtime / reference.
//
// Run: qemu-i386 build-XXX/bench/bench_strings [rounds]
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>
#include <strings.h>
#include <time.h>

#include <string>
#include <vector>

#include "BenchClock.h"
#include "support/EncodingConversion.h"
#include "support/String.h"

namespace {

constexpr int kTextBytes = 1 << 20;

void Report(const char* what, double ours, double reference) {
  printf("%-34s runtime %8.3f ms   reference %8.3f ms   ratio %5.2f\n", what, ours * 1e3,
         reference * 1e3, ours / reference);
}

// Mixed text: ASCII words with a two-byte letter now and then.
std::string MakeUtf8Text() {
  std::string text;
  text.reserve(kTextBytes);
  while (text.size() + 8 < (size_t)kTextBytes) text += (text.size() % 64 == 0) ? "caf\xC3\xA9 " : "word ";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 20;
  std::string utf8 = MakeUtf8Text();
  std::string half = utf8.substr(0, utf8.size() / 2);
  std::string upper = utf8;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c -= 32;

  string sHalf(half.data(), (int32_t)half.size(), kEncodingUTF8);
  string sText(utf8.data(), (int32_t)utf8.size(), kEncodingUTF8);
  string sUpper(upper.data(), (int32_t)upper.size(), kEncodingUTF8);

  volatile long sink = 0;
  Report("concatenate 2 x 512 KB", BenchMeanTime(rounds, [&] { sink += (sHalf + sHalf).Length(); }),
         BenchMeanTime(rounds, [&] { sink += (long)(half + half).size(); }));
  Report("compare 1 MB without case", BenchMeanTime(rounds, [&] { sink += sText.Compare(sUpper); }),
         BenchMeanTime(rounds, [&] { sink += strcasecmp(utf8.c_str(), upper.c_str()); }));

  std::vector<char> out(kTextBytes * 2 + 16);
  Report("UTF-8 to UTF-16, 1 MB",
         BenchMeanTime(rounds, [&] { sink += ConvertEncoding(sText, kEncodingUTF16).Length(); }),
         BenchMeanTime(rounds, [&] {
           iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
           char* in = (char*)utf8.data();
           size_t inLeft = utf8.size();
           char* o = out.data();
           size_t outLeft = out.size();
           iconv(cd, &in, &inLeft, &o, &outLeft);
           iconv_close(cd);
           sink += (long)(out.size() - outLeft);
         }));
  return 0;
}
