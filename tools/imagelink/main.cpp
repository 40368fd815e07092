// imagelink: turns i386 ELF relocatable objects into an application image.
//
//   imagelink [options] object.o...
//     -o PATH                the executable (with --runner) or folder (with --loose) to write
//     --runner PATH          append the image to a copy of this runtime executable
//     --loose                write the six block files (code.dat, ...) into the -o folder
//     --entry NAME           the routine that the entry stub jumps to (default AppMain)
//     --rsrc TYPE:ID:FILE    add a resource row; TYPE is four characters ('BMP ' with its blank)
//     --options FILE         raw option records for the options block (the records
//                            below follow them)
//     --icon FILE            a window icon from an image file (PNG, BMP, ...) of at
//                            most 255 x 255 pixels; one per size
//     --version M[.m[.b]]    the version record's major, minor and bug numbers; with
//     --stage-code N, --non-release N, --region-code N,
//     --short-version TEXT, --long-version TEXT, --package-info TEXT
//                            its other fields (any of them writes the record)
//     --raw-block NAME=FILE  replace a block (code, data, import, symbols, rsrc, options)
//                            by the file's bytes, as tests of damaged images need
//     --no-symbols           leave the symbols block out
//     --debug                a debug image: the calls of RuntimeDebuggerEntry before
//                            each statement are linked (a release image has them
//                            taken out), and the program starts with DebugRuntimeInit
//                            and ends with RuntimeDebuggerShutdown
//
// Library functions are called through undefined names of the form
// "LIBRARY$function", which C reaches with an assembler label:
//   extern int lib_puts(const char*) __asm__("libc.so.6$puts");
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "ElfObject.h"
#include "ImageBuilder.h"
#include "ImageBytes.h"
#include "ImageWriter.h"
#include "OptionRecords.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// TYPE:ID:FILE -> a resource row (ImageFormat.h); the type's four characters
// are read big-endian and stored little-endian.
void AddResource(const std::string& given, std::vector<uint8_t>* rsrc) {
  size_t first = given.find(':'), second = given.find(':', first + 1);
  if (first != 4 || second == std::string::npos)
    throw std::runtime_error("--rsrc wants TYPE:ID:FILE with a four-character TYPE: " + given);
  uint32_t type = 0;
  for (int i = 0; i < 4; ++i) type = type << 8 | (uint8_t)given[i];
  long id = strtol(given.substr(first + 1, second - first - 1).c_str(), nullptr, 0);
  std::vector<uint8_t> data = ReadFile(given.substr(second + 1));
  Put32(rsrc, type);
  Put16(rsrc, (uint16_t)id);
  Put32(rsrc, 0);
  Put32(rsrc, (uint32_t)data.size());
  static_assert(QN_RESOURCE_HEAD_LENGTH == 4 + 2 + 4 + 4, "resource row head");
  rsrc->insert(rsrc->end(), data.begin(), data.end());
}

std::vector<uint8_t>* BlockNamed(ImageContents* image, const std::string& name) {
  if (name == "code") return &image->code;
  if (name == "data") return &image->data;
  if (name == "import") return &image->import;
  if (name == "symbols") return &image->symbols;
  if (name == "rsrc") return &image->rsrc;
  if (name == "options") return &image->options;
  throw std::runtime_error("no block named " + name);
}

int Run(int argc, char** argv) {
  std::string output, runner, entry = "AppMain", optionsFile;
  bool loose = false, symbols = true, debug = false;
  std::vector<std::string> objects, resources, rawBlocks, icons;
  VersionOptions version;
  auto number = [](const std::string& text) {
    char* end = nullptr;
    long n = strtol(text.c_str(), &end, 0);
    if (text.empty() || *end) throw std::runtime_error("not a number: " + text);
    return (int32_t)n;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(arg + " wants a value");
      return argv[++i];
    };
    if (arg == "-o") output = value();
    else if (arg == "--runner") runner = value();
    else if (arg == "--loose") loose = true;
    else if (arg == "--entry") entry = value();
    else if (arg == "--rsrc") resources.push_back(value());
    else if (arg == "--options") optionsFile = value();
    else if (arg == "--raw-block") rawBlocks.push_back(value());
    else if (arg == "--icon") icons.push_back(value());
    else if (arg == "--version") version.SetNumbers(value());
    else if (arg == "--stage-code") version.stageCode = number(value()), version.given = true;
    else if (arg == "--non-release") version.nonRelease = number(value()), version.given = true;
    else if (arg == "--region-code") version.regionCode = number(value()), version.given = true;
    else if (arg == "--short-version") version.shortVersion = value(), version.given = true;
    else if (arg == "--long-version") version.longVersion = value(), version.given = true;
    else if (arg == "--package-info") version.packageInfo = value(), version.given = true;
    else if (arg == "--no-symbols") symbols = false;
    else if (arg == "--debug") debug = true;
    else if (!arg.empty() && arg[0] == '-') throw std::runtime_error("unknown option " + arg);
    else objects.push_back(arg);
  }
  if (output.empty() || objects.empty() || (runner.empty() == !loose))
    throw std::runtime_error("usage: imagelink (--runner APPRUNNER | --loose) -o OUT [options] object.o...");

  std::vector<ElfObject> elf;
  for (const std::string& path : objects) elf.emplace_back(path);
  ImageContents image;
  ImageBuilder(entry, debug).Build(elf, &image);
  if (!symbols) image.symbols.clear();
  for (const std::string& given : resources) AddResource(given, &image.rsrc);
  if (!optionsFile.empty()) image.options = ReadFile(optionsFile);
  for (const std::string& icon : icons) AppendIconRecord(icon, &image.options);
  if (version.given) AppendVersionRecord(version, &image.options);
  for (const std::string& given : rawBlocks) {
    size_t eq = given.find('=');
    if (eq == std::string::npos) throw std::runtime_error("--raw-block wants NAME=FILE");
    *BlockNamed(&image, given.substr(0, eq)) = ReadFile(given.substr(eq + 1));
  }
  if (loose)
    WriteLooseImage(output, image);
  else
    WriteAppendedImage(runner, output, image);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    fprintf(stderr, "imagelink: %s\n", e.what());
    return 1;
  }
}
