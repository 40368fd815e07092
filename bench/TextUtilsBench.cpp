// The string utilities and the TextConverter against their peers on 1 MB
// texts: URL encoding and decoding against GLib's g_uri_escape_string and
// g_uri_unescape_string, StringFindFrom against memmem, StringSplitOnChar
// against g_strsplit, and a Latin-1 to UTF-8 TextConverter against iconv
// with a converter kept open (ours keeps its converters per pair too).
// Outputs are compared once so that both sides do the same work.
//
// Run: qemu-i386 build-XXX/bench/bench_textutils [rounds]
#include <glib.h>
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <string>
#include <vector>

#include "BenchClock.h"
#include "builtins/encodings/TextConverter.h"
#include "builtins/encodings/TextEncoding.h"
#include "builtins/encodings/TextEncodingFunctions.h"
#include "support/strings/StringUtils.h"

namespace {

constexpr size_t kTextBytes = 1 << 20;

void Report(const char* name, double ours, double peer) {
  printf("%-22s runtime %8.3f ms   peer %8.3f ms\n", name, ours * 1e3, peer * 1e3);
  printf("ratio %s %.2f\n", name, ours / peer);
}

void Expect(bool same, const char* what) {
  if (same) return;
  fprintf(stderr, "%s: the two sides disagree\n", what);
  exit(1);
}

// Words with a blank, a slash or an accented letter now and then.
std::string MakeText(bool latin1) {
  std::string text;
  text.reserve(kTextBytes);
  while (text.size() + 8 < kTextBytes) {
    if (text.size() % 64 == 0) text += latin1 ? "caf\xE9 " : "caf\xC3\xA9 ";
    else if (text.size() % 96 == 0) text += "a/b ";
    else text += "word ";
  }
  return text;
}

std::string Bytes(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 10;
  volatile long sink = 0;

  std::string utf8 = MakeText(false);
  string sText(utf8.data(), (int32_t)utf8.size(), kEncodingUTF8);
  {
    string ours = URLEncodeString(sText);
    char* peer = g_uri_escape_string(utf8.c_str(), nullptr, FALSE);
    Expect(Bytes(ours) == peer, "URL encoding");
    Report("url_encode", BenchMeanTime(rounds, [&] { sink += URLEncodeString(sText).Length(); }),
           BenchMeanTime(rounds, [&] {
             char* e = g_uri_escape_string(utf8.c_str(), nullptr, FALSE);
             sink += (long)strlen(e);
             g_free(e);
           }));
    std::string encoded = Bytes(ours);
    string sEncoded(encoded.data(), (int32_t)encoded.size(), kEncodingASCII);
    char* back = g_uri_unescape_string(encoded.c_str(), nullptr);
    Expect(Bytes(URLDecodeString(sEncoded, kEncodingUTF8)) == back, "URL decoding");
    g_free(back);
    Report("url_decode",
           BenchMeanTime(rounds, [&] { sink += URLDecodeString(sEncoded, kEncodingUTF8).Length(); }),
           BenchMeanTime(rounds, [&] {
             char* d = g_uri_unescape_string(encoded.c_str(), nullptr);
             sink += (long)strlen(d);
             g_free(d);
           }));
    g_free(peer);
  }

  {
    std::string haystack = utf8 + "needle in the haystack";
    string sHaystack(haystack.data(), (int32_t)haystack.size(), kEncodingUTF8);
    string sNeedle("needle in the");
    const char* needle = "needle in the";
    const void* at = memmem(haystack.data(), haystack.size(), needle, strlen(needle));
    Expect(StringFindFrom(0, sHaystack, sNeedle) == (const char*)at - haystack.data(), "search");
    Report("find_from", BenchMeanTime(rounds, [&] { sink += StringFindFrom(0, sHaystack, sNeedle); }),
           BenchMeanTime(rounds, [&] {
             sink += (long)(const char*)memmem(haystack.data(), haystack.size(), needle,
                                               strlen(needle));
           }));
  }

  {
    SimpleVector<string> pieces;
    string copy = sText;
    StringSplitOnChar(copy, ' ', pieces);
    gchar** peer = g_strsplit(utf8.c_str(), " ", -1);
    // g_strsplit keeps the empty piece after the final blank.
    Expect(g_strv_length(peer) == pieces.Count() + 1, "split");
    g_strfreev(peer);
    Report("split_on_char", BenchMeanTime(rounds, [&] {
             string s = sText;
             StringSplitOnChar(s, ' ', pieces);
             sink += pieces.Count();
           }),
           BenchMeanTime(rounds, [&] {
             gchar** p = g_strsplit(utf8.c_str(), " ", -1);
             sink += g_strv_length(p);
             g_strfreev(p);
           }));
  }

  {
    std::string latin1 = MakeText(true);
    string sLatin1(latin1.data(), (int32_t)latin1.size(), 513);
    RuntimeObject* from = NewTextEncoding(513, 0, 0);
    RuntimeObject* to = GetTEObjectFromEncoding(kEncodingUTF8);
    RuntimeObject* converter = getTextConverter(from, to);
    std::vector<char> out(latin1.size() * 4 + 4);
    iconv_t cd = iconv_open("UTF8", "ISO_8859-1");
    auto peer = [&] {
      char* in = (char*)latin1.data();
      size_t inLeft = latin1.size();
      char* o = out.data();
      size_t outLeft = out.size();
      iconv(cd, &in, &inLeft, &o, &outLeft);
      return out.size() - outLeft;
    };
    string ours = string::Adopt(textConverterConvert(converter, sLatin1.Storage()));
    size_t peerLength = peer();
    Expect(Bytes(ours) == std::string(out.data(), peerLength), "conversion");
    // In turn, round by round, and the best of each: the conversion is short
    // enough for a burst of load on a shared machine to decide a mean.
    double oursTime, peerTime;
    BenchBestTimes(
        rounds,
        [&] {
          stringStorage* s = textConverterConvert(converter, sLatin1.Storage());
          sink += stringStorage::Length(s);
          RuntimeUnlockString(s);
        },
        [&] { sink += (long)peer(); }, &oursTime, &peerTime);
    Report("convert_latin1_utf8", oursTime, peerTime);
    iconv_close(cd);
    RuntimeUnlockObject(converter);
    RuntimeUnlockObject(to);
    RuntimeUnlockObject(from);
  }
  return sink == 42 ? 1 : 0;
}
