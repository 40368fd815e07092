/*
 * Encodes icon and version records and appends them to an options block that may already hold
 * others. Version fields are gathered in VersionOptions first, whose given flag tells the caller
 * that there is a record to write.
 */
#include "OptionRecords.h"

#include "ImageBytes.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <stdlib.h>
#include <string.h>

#include <stdexcept>

namespace {

// No zero follows the text, unlike the names in the import block: "abc" becomes 3, a, b, c, and an
// empty text a single zero byte.
void PutPascal(std::vector<uint8_t>* v, const std::string& text, const char* what) {
  if (text.size() > 255)
    throw std::runtime_error(std::string(what) + " is longer than 255 bytes: " + text);
  v->push_back((uint8_t)text.size());
  v->insert(v->end(), text.begin(), text.end());
}

int32_t ParseNumber(const std::string& text, const std::string& whole) {
  char* end = nullptr;
  long value = strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12a" leaves end on the a. An empty text
  // leaves end on its terminating zero and needs its own test.
  if (text.empty() || *end)
    throw std::runtime_error("--version wants MAJOR[.MINOR[.BUG]]: " + whole);
  return (int32_t)value;
}

}  // namespace

void AppendIconRecord(const std::string& path, std::vector<uint8_t>* options) {
  GError* error = nullptr;
  GdkPixbuf* loaded = gdk_pixbuf_new_from_file(path.c_str(), &error);
  if (!loaded) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw std::runtime_error("cannot read the icon " + path + ": " + message);
  }
  // Every icon record carries an alpha byte per pixel.
  GdkPixbuf* rgba = gdk_pixbuf_add_alpha(loaded, FALSE, 0, 0, 0);
  g_object_unref(loaded);
  int width = gdk_pixbuf_get_width(rgba), height = gdk_pixbuf_get_height(rgba);
  // Checked before anything is appended, so a refused icon leaves options unchanged.
  if (width > QN_ICON_MAX_SIDE || height > QN_ICON_MAX_SIDE || gdk_pixbuf_get_bits_per_sample(rgba) != 8) {
    g_object_unref(rgba);
    throw std::runtime_error("the icon " + path +
                             " is not an 8-bit image of at most 255 x 255 pixels");
  }
  options->push_back(QN_OPTION_ICON);
  options->push_back((uint8_t)width);
  options->push_back((uint8_t)height);
  const guchar* pixels = gdk_pixbuf_get_pixels(rgba);
  int stride = gdk_pixbuf_get_rowstride(rgba);
  // Rows start stride bytes apart and may end in padding, so only the pixel bytes of each row are
  // copied.
  for (int y = 0; y < height; ++y)
    options->insert(options->end(), pixels + y * stride, pixels + y * stride + width * QN_ICON_BYTES_PER_PIXEL);
  g_object_unref(rgba);
}

void VersionOptions::SetNumbers(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t dot; (dot = text.find('.', start)) != std::string::npos; start = dot + 1)
    parts.push_back(text.substr(start, dot - start));
  // What follows the last dot is a part even when empty: "2.5" sets major and minor and leaves bug
  // alone, while "2." gives an empty part that ParseNumber refuses.
  parts.push_back(text.substr(start));
  if (parts.size() > 3) throw std::runtime_error("--version wants MAJOR[.MINOR[.BUG]]: " + text);
  int32_t* fields[] = {&major, &minor, &bug};
  for (size_t i = 0; i < parts.size(); ++i) *fields[i] = ParseNumber(parts[i], text);
  given = true;
}

void AppendVersionRecord(const VersionOptions& version, std::vector<uint8_t>* options) {
  options->push_back(QN_OPTION_VERSION);
  // The record puts nonRelease before stageCode, unlike the order of the struct's fields.
  for (int32_t value : {version.major, version.minor, version.bug, version.nonRelease,
                        version.stageCode, version.regionCode})
    Put32(options, (uint32_t)value);
  PutPascal(options, version.shortVersion, "--short-version");
  PutPascal(options, version.longVersion, "--long-version");
  PutPascal(options, version.packageInfo, "--package-info");
}
