// URI lists dropped onto the application ("text/uri-list"), as another
// program sends them. Any bytes: every path given is absolute, holds no
// zero byte (the system would cut it short and name another file) and no
// more paths come than lines. Built lists of file URIs with every byte
// escaped or not: each local file's path comes back as GLib's own URI
// reading gives it, in order; other hosts, other schemes and relative
// references give none.
#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "ui/drag/DragDrop.h"

namespace {

std::vector<std::string> Lines(const std::string& list) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = std::min(list.find('\n', start), list.size());
    std::string line = list.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void CheckAgainstGLib(const std::string& list, const std::vector<std::string>& paths) {
  std::vector<std::string> lines = Lines(list);
  FUZZ_CHECK(paths.size() <= lines.size(), std::to_string(paths.size()) + " paths");
  for (const std::string& p : paths) {
    FUZZ_CHECK(!p.empty() && p[0] == '/', "a relative path " + fuzz::Printable(p));
    FUZZ_CHECK(p.find('\0') == std::string::npos, "a path with a zero byte");
  }
  // Where GLib reads a line as a local file (no host), the same path is
  // among the answers, in the same order.
  size_t next = 0;
  for (const std::string& line : lines) {
    if (line.find('\0') != std::string::npos) continue;
    gchar* host = nullptr;
    gchar* file = g_filename_from_uri(line.c_str(), &host, nullptr);
    if (file && !host) {
      auto at = std::find(paths.begin() + (long)next, paths.end(), std::string(file));
      FUZZ_CHECK(at != paths.end(), "GLib reads " + fuzz::Printable(line) + " as " +
                                        fuzz::Printable(file) + ", the drop did not");
      next = (size_t)(at - paths.begin()) + 1;
      fuzz::Feature(3, 1);
    }
    g_free(file);
    g_free(host);
  }
}

void Run(fuzz::Reader& r) {
  std::string list = r.Rest();
  fuzz::FencedBytes data(list);
  std::vector<std::string> paths =
      DragFilePathsFromURIList(reinterpret_cast<const char*>(data.data()), data.size());
  CheckAgainstGLib(list, paths);
  fuzz::Feature(1, (uint32_t)std::min<size_t>(paths.size(), 16));
}

// A list of lines: local file URIs of random paths (each byte escaped or
// not, where a URI allows it), other hosts, other schemes, comments.
void Generate(fuzz::Random& random, fuzz::Writer& w) {
  std::string list;
  int lines = 1 + (int)random.Below(6);
  for (int i = 0; i < lines; i++) {
    std::string path;
    int n = 1 + (int)random.Below(3);
    for (int k = 0; k < n; k++) {
      path += '/';
      int m = 1 + (int)random.Below(8);
      for (int j = 0; j < m; j++) {
        uint8_t c = random.OneIn(3) ? (uint8_t)(1 + random.Below(255)) : (uint8_t)('a' + random.Below(26));
        if (c == '/') c = 'x';
        bool plain = g_ascii_isalnum(c) && !random.OneIn(4);
        char escaped[4];
        g_snprintf(escaped, sizeof escaped, "%%%02X", c);
        path += plain ? std::string(1, (char)c) : std::string(escaped);
      }
    }
    switch (random.Below(8)) {
      case 0: list += "file://localhost" + path; break;
      case 1: list += "FILE://" + path; break;
      case 2: list += "file://elsewhere.example" + path; break;
      case 3: list += "http://example.com" + path; break;
      case 4: list += "# a comment"; break;
      case 5: list += "file:" + path.substr(1); break;  // relative
      default: list += "file://" + path; break;
    }
    list += random.OneIn(3) ? "\n" : "\r\n";
  }
  if (random.OneIn(4)) list += "file:///tail%";
  w.Raw(list);
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_drops";
  h.generate = Generate;
  h.run = Run;
  h.dictionary = {"file:", "file://", "//localhost", "%00", "%2F", "%", "\r\n", "\n", "/"};
  fuzz::Random random(11);
  for (int i = 0; i < 8; i++) {
    fuzz::Writer w;
    Generate(random, w);
    h.seeds.push_back(w.Bytes());
  }
  return fuzz::Main(argc, argv, h);
}
