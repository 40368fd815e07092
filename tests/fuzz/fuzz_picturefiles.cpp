// Picture files as an application opens them (FolderItem.OpenAsPicture):
// small whole files of every kind the readers take (PNG, JPEG, GIF, TIFF,
// XPM, XBM, PNM, bitmaps), then given other declared sizes (sides above
// what the display takes, more pixels than any picture holds, zero), cut
// anywhere or stirred, under any of the names (gdk-pixbuf finds the format
// from the bytes, so a ".png" may reach any of its readers).
//
// A file declaring a size no picture can hold gives no picture, and is
// refused before its pixels are decoded: no block larger than the largest
// picture's pixels is ever asked for, whatever the file says (a 35-byte
// GIF once asked for 1.6 GB). A picture made has the size its file
// declares, within the limits. The pictures are pixmaps: the harness needs
// a display (CTest gives it a virtual one).
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>
#include <execinfo.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "builtins/BuiltinsLayer.h"
#include "files/unix/FolderItemImpUnix.h"
#include "graphics/bmp/BMPDecode.h"
#include "graphics/pictures/Picture.h"

namespace {

// The largest block an accepted picture needs: its pixels at 4 bytes each,
// with room for a row of padding and a decoder's own tables.
constexpr size_t kLargestBlock = (size_t)kBMPMaxPixels * 4 + (16u << 20);

// Every block the process asks for passes here: one above the largest a
// picture needs fails the input at once, before it is made.
void CheckBlock(size_t size) {
  if (size > kLargestBlock) {
    // Who asked: the reader of which format.
    void* frames[40];
    backtrace_symbols_fd(frames, backtrace(frames, 40), 2);
    fuzz::Fail(__FILE__, __LINE__,
               "a block of " + std::to_string(size) + " bytes was asked for (at most " +
                   std::to_string(kLargestBlock) + " for any picture)");
  }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own entry (sanitizer/allocator_interface.h,
// which not every compiler installs for i386).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
namespace {
// The sanitizer's allocator reports each block it made (a request it
// refuses comes back null and costs nothing).
void OnBlock(const volatile void*, size_t size) { CheckBlock(size); }
void OnFree(const volatile void*) {}
void WatchBlocks() { __sanitizer_install_malloc_and_free_hooks(OnBlock, OnFree); }
}  // namespace
#else
// The C library's allocator behind the harness's own entries: every
// library of the process (gdk-pixbuf, its readers, GLib) asks here.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* malloc(size_t size) {
  CheckBlock(size);
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  size_t total;
  CheckBlock(__builtin_mul_overflow(count, size, &total) ? SIZE_MAX : total);
  return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
  CheckBlock(size);
  return __libc_realloc(block, size);
}
}
namespace {
void WatchBlocks() {}
}  // namespace
#endif

namespace {

enum Kind : uint32_t { kPNG, kJPEG, kGIF, kTIFF, kXPM, kXBM, kPNM, kBMP, kKinds };
// The names a file is opened under: the extension chooses the reader
// (bitmaps by this system's own decoder, the rest by gdk-pixbuf); "p" has
// none, a bitmap by its first bytes.
const char* const kNames[] = {"p.png", "p.jpg", "p.gif", "p.tif", "p.xpm",
                              "p.xbm", "p.pnm", "p.bmp", "p"};
constexpr uint32_t kNameCount = sizeof kNames / sizeof kNames[0];

std::string gFolder;

// --- Small whole files of each kind, and where each declares its size.

void Put16(std::string* s, size_t at, uint32_t v, bool big) {
  if (at + 2 > s->size()) return;
  (*s)[at + (big ? 1 : 0)] = (char)(v & 0xFF);
  (*s)[at + (big ? 0 : 1)] = (char)(v >> 8 & 0xFF);
}
void Put32(std::string* s, size_t at, uint32_t v, bool big) {
  if (at + 4 > s->size()) return;
  for (int i = 0; i < 4; i++) (*s)[at + (big ? 3 - i : i)] = (char)(v >> (8 * i) & 0xFF);
}

uint32_t Crc32(const std::string& s, size_t from, size_t to) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < to; i++) {
    crc ^= (uint8_t)s[i];
    for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// A file of the kind written by gdk-pixbuf's own writers, of w x h pixels.
std::string Saved(const char* type, int w, int h) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w * 3; x++)
      pixels[y * gdk_pixbuf_get_rowstride(pixbuf) + x] = (guchar)(x * 37 + y * 11);
  gchar* buffer = nullptr;
  gsize size = 0;
  std::string bytes;
  if (gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, nullptr, nullptr))
    bytes.assign(buffer, size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return bytes;
}

// A GIF of one frame: the screen's size, then the frame's.
std::string Gif(uint32_t sw, uint32_t sh, uint32_t fw, uint32_t fh) {
  std::string s = "GIF89a";
  s += std::string(7, '\0');
  Put16(&s, 6, sw, false);
  Put16(&s, 8, sh, false);
  s[10] = (char)0x80;  // a global table of two colours
  s += std::string("\0\0\0\xFF\xFF\xFF", 6);
  s += std::string("\x2C\0\0\0\0\0\0\0\0\0", 10);
  Put16(&s, s.size() - 5, fw, false);
  Put16(&s, s.size() - 3, fh, false);
  s += std::string("\x02\x02\x44\x01\x00\x3B", 6);  // a few codes, the end
  return s;
}

std::string Xpm(uint32_t w, uint32_t h, uint32_t rows) {
  std::string s = "/* XPM */\nstatic char * p[] = {\n\"" + std::to_string(w) + " " +
                  std::to_string(h) + " 2 1\",\n\"a c #FF0000\",\n\"b c None\",\n";
  for (uint32_t y = 0; y < rows; y++) s += "\"" + std::string(std::min(w, 64u), y % 2 ? 'a' : 'b') + "\",\n";
  return s + "};\n";
}

std::string Xbm(uint32_t w, uint32_t h, uint32_t bytes) {
  std::string s = "#define p_width " + std::to_string(w) + "\n#define p_height " +
                  std::to_string(h) + "\nstatic unsigned char p_bits[] = {\n";
  for (uint32_t i = 0; i < bytes; i++) s += "0x5a, ";
  return s + "};\n";
}

std::string Pnm(uint32_t w, uint32_t h, uint32_t bytes) {
  return "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n" + std::string(bytes, '\x7F');
}

std::string Bmp(int32_t w, int32_t h) {
  uint64_t row = ((uint64_t)std::llabs(w) * 3 + 3) & ~3ull;
  uint32_t data = (uint32_t)std::min<uint64_t>(row * (uint64_t)std::llabs(h), 4096u);
  std::string s(54, '\0');
  s[0] = 'B', s[1] = 'M';
  Put32(&s, 2, 54 + data, false);
  Put32(&s, 10, 54, false);
  Put32(&s, 14, 40, false);
  Put32(&s, 18, (uint32_t)w, false);
  Put32(&s, 22, (uint32_t)h, false);
  Put16(&s, 26, 1, false);
  Put16(&s, 28, 24, false);
  return s + std::string(data, '\x33');
}

// Replaces the size a file of the kind declares (where it says it in a
// fixed place), mending what checks it.
void Redeclare(std::string* s, Kind kind, uint32_t w, uint32_t h) {
  switch (kind) {
    case kPNG:  // IHDR after the signature, then its check sum
      if (s->size() >= 33) {
        Put32(s, 16, w, true);
        Put32(s, 20, h, true);
        Put32(s, 29, Crc32(*s, 12, 29), true);
      }
      break;
    case kJPEG:  // the frame header (SOF0 .. SOF2)
      for (size_t i = 2; i + 9 < s->size(); i++)
        if ((uint8_t)(*s)[i] == 0xFF && ((uint8_t)(*s)[i + 1] & 0xFC) == 0xC0) {
          Put16(s, i + 5, h, true);
          Put16(s, i + 7, w, true);
          break;
        }
      break;
    case kTIFF:  // the first directory's ImageWidth and ImageLength
      if (s->size() >= 8 && (*s)[0] == 'I') {
        uint32_t dir = (uint8_t)(*s)[4] | (uint8_t)(*s)[5] << 8 | (uint8_t)(*s)[6] << 16;
        if (dir + 2 > s->size()) break;
        uint32_t n = (uint8_t)(*s)[dir] | (uint8_t)(*s)[dir + 1] << 8;
        for (uint32_t e = 0; e < n && dir + 2 + e * 12 + 12 <= s->size(); e++) {
          size_t at = dir + 2 + e * 12;
          uint32_t tag = (uint8_t)(*s)[at] | (uint8_t)(*s)[at + 1] << 8;
          if (tag != 256 && tag != 257) continue;
          Put16(s, at + 2, 4, false);  // LONG
          Put32(s, at + 4, 1, false);
          Put32(s, at + 8, tag == 256 ? w : h, false);
        }
      }
      break;
    default: break;
  }
}

// --- The generator: a small file, its size declared anew, cut, stirred.

// Sides worth trying: small ones, the display's limit and one past it,
// the largest 16-bit side, and sides whose product just passes the
// picture's pixel limit.
uint32_t Side(fuzz::Random& random) {
  static const uint32_t kSides[] = {0,     1,     2,     3,     17,         32767,  32768,
                                    40000, 65535, 65536, 8193,  1u << 24,   1u << 31, 0xFFFFFFFFu};
  return random.OneIn(3) ? 1 + random.Below(64) : kSides[random.Below(sizeof kSides / 4)];
}

std::string Whole(Kind kind, fuzz::Random& random, uint32_t w, uint32_t h) {
  switch (kind) {
    case kPNG: return Saved("png", 3, 2);
    case kJPEG: return Saved("jpeg", 8, 8);
    case kTIFF: return Saved("tiff", 3, 2);
    case kGIF:
      return random.OneIn(2) ? Gif(w, h, 1, 1) : Gif(w, h, w, h);
    case kXPM: return Xpm(w, h, random.Below(4));
    case kXBM: return Xbm(w, h, random.Below(6));
    case kPNM: return Pnm(w, h, random.Below(40));
    case kBMP:
      // Negative sides (top-down rows) as the header stores them.
      return Bmp(random.OneIn(4) ? (int32_t)(0u - w) : (int32_t)w, random.OneIn(3) ? (int32_t)(0u - h) : (int32_t)h);
    default: return "";
  }
}

void Generate(fuzz::Random& random, fuzz::Writer& w) {
  Kind kind = (Kind)random.Below(kKinds);
  // Usually under its own name, now and then under another's.
  uint32_t name = random.OneIn(4) ? random.Below(kNameCount) : (uint32_t)kind;
  uint32_t width = Side(random), height = Side(random);
  std::string bytes = Whole(kind, random, width, height);
  if (!random.OneIn(4)) Redeclare(&bytes, kind, width, height);
  if (random.OneIn(3) && !bytes.empty()) bytes.resize(random.Below((uint32_t)bytes.size()));
  if (random.OneIn(4))
    for (int i = 0; i < 3 && !bytes.empty(); i++)
      bytes[random.Below((uint32_t)bytes.size())] = (char)random.Next();
  w.Choice(kNameCount, name);
  w.Raw(bytes);
}

// --- One input: the file opened as a picture.

bool Fits(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kBMPMaxSide && height <= kBMPMaxSide &&
         width * height <= kBMPMaxPixels;
}

void Run(fuzz::Reader& r) {
  uint32_t name = r.Choice(kNameCount);
  std::string bytes = r.Rest();
  std::string path = gFolder + "/" + kNames[name];
  FILE* file = fopen(path.c_str(), "wb");
  FUZZ_CHECK(file && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && fclose(file) == 0,
             "cannot write " + path);
  // Bitmap bytes go to the bitmap decoder under any name; the other
  // names with an extension to gdk-pixbuf; the rest give no picture.
  bool bitmap = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
  bool bitmapReader = bitmap && name != kPNM;
  bool pixbufReader = name < kPNM && !bitmap;
  std::unique_ptr<FolderItemImpUnix> item(
      new FolderItemImpUnix(string(path.data(), (int32_t)path.size(), kEncodingUTF8)));
  RuntimeObject* picture = item->OpenAsPicture(0);
  bool made = picture != nullptr;
  if (made) {
    int32_t width = pictureWidthGetter(picture, 0), height = pictureHeightGetter(picture, 0);
    std::string size = std::to_string(width) + " x " + std::to_string(height);
    FUZZ_CHECK(Fits(width, height), "a picture of " + size);
    FUZZ_CHECK(bitmapReader || pixbufReader, "a picture from " + std::string(kNames[name]));
    // What gdk-pixbuf's readers say the file holds (asked only of a file
    // that its readers were given).
    gint declaredWidth = 0, declaredHeight = 0;
    if (pixbufReader)
      FUZZ_CHECK(gdk_pixbuf_get_file_info(path.c_str(), &declaredWidth, &declaredHeight) &&
                     width == declaredWidth && height == declaredHeight,
                 "a picture of " + size + " from a file declaring " + std::to_string(declaredWidth) +
                     " x " + std::to_string(declaredHeight));
    RuntimeUnlockObject(picture);
  }
  fuzz::Feature(1, name * 4 + (made ? 1 : 0) + (bitmap ? 2 : 0));
  // The first bytes choose the reader and what it believes.
  if (bytes.size() >= 2)
    fuzz::Feature(2, (uint32_t)(uint8_t)bytes[0] << 16 | (uint32_t)(uint8_t)bytes[1] << 8 | (made ? 1 : 0));
  unlink(path.c_str());
}

void SetUp() {
  int argc = 0;
  char** argv = nullptr;
  // A loaded X server may refuse a connection for a moment.
  bool display = false;
  for (int attempt = 0; attempt < 50 && !display && getenv("DISPLAY"); attempt++) {
    display = gtk_init_check(&argc, &argv);
    if (!display) g_usleep(200 * 1000);
  }
  if (!display) {
    fprintf(stderr, "fuzz_picturefiles: needs a display (run it under xvfb-run)\n");
    exit(2);
  }
  RegisterBuiltinsLayer();
  char folder[] = "/tmp/qn-fuzz-pictures-XXXXXX";
  if (!mkdtemp(folder)) {
    perror("fuzz_picturefiles: mkdtemp");
    exit(2);
  }
  gFolder = folder;
  atexit([] { rmdir(gFolder.c_str()); });
  WatchBlocks();
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_picturefiles";
  h.generate = Generate;
  h.run = Run;
  h.setUp = SetUp;
  h.dictionary = {"GIF89a", std::string("\x89PNG\r\n\x1A\n", 8), "IHDR", "#define ", "_width ",
                  "\"", "P6\n", "BM", std::string("\xFF\xC0", 2), "II*"};
  // The seeds need gdk-pixbuf's writers only, not the display.
  fuzz::Random random(5);
  for (uint32_t kind = 0; kind < kKinds; kind++) {
    fuzz::Writer w;
    w.Choice(kNameCount, kind);
    w.Raw(Whole((Kind)kind, random, 5, 4));
    h.seeds.push_back(w.Bytes());
  }
  // The reproducers: sides past the display's limit and a tiny GIF
  // declaring more pixels than any picture holds.
  // Files that gdk-pixbuf's readers took at their word before they said
  // their size: a bitmap under another name whose header size says 4 GB,
  // an XBM file 2^31 rows high (the request failed and ended the
  // process), an XPM file of 16 million colours in 100 bytes.
  std::string hugeHeader = Bmp(5, -4);
  Put32(&hugeHeader, 14, 0xFC000000u, false);
  std::string manyColours = Xpm(2, 2, 2);
  manyColours.replace(manyColours.find("2 2 2 1"), 7, "2 2 16000000 31");
  for (const std::string& file : {Xpm(32768, 1, 1), Gif(20000, 20000, 1, 1), Pnm(65535, 65535, 3),
                                  hugeHeader, Xbm(3, 2147483648u, 4), manyColours}) {
    fuzz::Writer w;
    w.Choice(kNameCount, file[0] == '/' ? kXPM : file[0] == 'G' ? kGIF : file[0] == '#' ? kXBM : kPNG);
    w.Raw(file);
    h.seeds.push_back(w.Bytes());
  }
  return fuzz::Main(argc, argv, h);
}
