#include "runtime/image/ApplicationImage.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <vector>

#include "runtime/image/ImageLinker.h"
#include "runtime/image/ImageOptions.h"
#include "runtime/image/ImageReader.h"
#include "runtime/image/ImageResources.h"
#include "runtime/image/LooseImageFiles.h"
#include "runtime/loop/ShutdownTask.h"
#include "support/memory/ConstantStringAreas.h"
#include "support/streams/PlantedLinks.h"

namespace {

// Opens the executable, the path looked up once and no link another user
// planted on the way followed (PlantedLinks.h). Started through a search of
// PATH, the first argument is a bare name: a file or folder of that name in
// the working directory is not the program (it need not exist at all), but
// the kernel knows the file, by the name /proc/self/exe, opened as that very
// name: qemu-user shows the emulated program to an open of it, not to a walk
// of /proc that reaches its "exe".
FILE* OpenExecutable(const char* path) {
  if (path && strchr(path, '/')) {
    int fd = OpenWithoutPlantedLinks(path, O_RDONLY | O_CLOEXEC);
    if (FILE* file = fd >= 0 ? fdopen(fd, "rb") : nullptr) return file;
    if (fd >= 0) close(fd);
  }
  return fopen("/proc/self/exe", "rbe");
}

bool CheckParts(const ImageBlocks& blocks, std::vector<ImageResource>* rows,
                std::vector<ImageOption>* options, std::string* problem) {
  return ParseImageResources(blocks.rsrc.bytes, blocks.rsrc.size, blocks.rsrcFileOffset, rows,
                             problem) &&
         ParseImageOptions(blocks.options.bytes, blocks.options.size, options, problem) &&
         CheckImageSymbols(blocks.symbols.bytes, blocks.symbols.size, problem);
}

[[noreturn]] void EndWithProblem(const char* path, const std::string& problem) {
  fprintf(stderr, "%s: %s\n", path && *path ? path : "apprunner", problem.c_str());
  exit(1);
}

}  // namespace

bool ReadApplicationImage(const char* path, ImageBlocks* blocks, std::string* problem) {
  ImageReadStatus status = kImageAbsent;
  if (FILE* file = OpenExecutable(path)) {
    status = ReadAppendedImage(file, blocks, problem);
    fclose(file);
  }
  if (status == kImageDamaged) {
    *problem = "damaged application image: " + *problem;
    return false;
  }
  if (status == kImageAbsent) {
    if (!ReadLooseImageFiles(blocks, problem)) {
      *problem = "cannot read the application image: " + *problem;
      return false;
    }
    if (blocks->code.size == 0) {
      *problem = "no application image: the executable carries none and there is no "
                 "\"code.dat\" in the working directory";
      return false;
    }
  }
  if (blocks->code.size == 0) {
    *problem = "damaged application image: its code block is empty";
    return false;
  }
  return true;
}

void LoadApplicationImage(const char* path) {
  // The blocks live as long as the process (the code runs from them,
  // resources and constants point into them); held here, they stay reachable.
  static ImageBlocks& blocks = *new ImageBlocks;
  std::string problem;
  std::vector<ImageResource> rows;
  std::vector<ImageOption> options;
  if (!ReadApplicationImage(path, &blocks, &problem)) EndWithProblem(path, problem);
  if (!CheckParts(blocks, &rows, &options, &problem))
    EndWithProblem(path, "damaged application image: " + problem);

  ImageSpace space;
  space.code = blocks.code.bytes;
  space.codeSize = blocks.code.size;
  space.data = blocks.data.bytes;
  space.dataSize = blocks.data.size;
  space.symbols = blocks.symbols.bytes;
  space.symbolsSize = blocks.symbols.size;
  SetImageSpace(space);
  // The image's string constants are never the allocator's to free.
  AddConstantStringArea(space.code, space.codeSize);
  AddConstantStringArea(space.data, space.dataSize);
  LinkApplicationCode(blocks.import.bytes, (int32_t)blocks.import.size);
  // The resource manager and the window icons take these from here.
  SetImageResources(std::move(rows), std::move(options));
  InstallImageResourcesAndOptions();

  // The code's first byte is its entry; what it returns means nothing.
  reinterpret_cast<void (*)()>(blocks.code.bytes)();
  RunShutdownTasks();
}
