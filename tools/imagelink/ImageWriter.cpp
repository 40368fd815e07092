/*
 * Turns a finished ImageContents into files. BlockSequence strings the blocks together, each
 * behind its size; WriteAppendedImage puts that sequence and a trailer behind the runtime's bytes,
 * while WriteLooseImage writes each block to its own file without a size.
 */
#include "ImageWriter.h"

#include "ImageBytes.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

void PutBlock(std::vector<uint8_t>* v, const std::vector<uint8_t>& block) {
  Put32(v, (uint32_t)block.size());
  v->insert(v->end(), block.begin(), block.end());
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A stream that failed to open stays failed, so this test covers the open as well.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

std::vector<uint8_t> BlockSequence(const ImageContents& image) {
  std::vector<uint8_t> sequence;
  for (const std::vector<uint8_t>* block :
       {&image.code, &image.data, &image.import, &image.symbols, &image.rsrc, &image.options})
    PutBlock(&sequence, *block);
  return sequence;
}

void WriteAppendedImage(const std::string& runner, const std::string& output,
                        const ImageContents& image) {
  std::ifstream in(runner, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the runtime " + runner);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> sequence = BlockSequence(image);
  bytes.insert(bytes.end(), sequence.begin(), sequence.end());
  // The trailer lets a reader find the sequence from the end of the file. The size leaves out the
  // trailer itself: six empty blocks give 24, four bytes each.
  Put32(&bytes, (uint32_t)sequence.size());
  const char magic[] = QN_IMAGE_MAGIC;
  bytes.insert(bytes.end(), magic, magic + QN_IMAGE_MAGIC_LENGTH);
  WriteFile(output, bytes);
  chmod(output.c_str(), 0755);
}

void WriteLooseImage(const std::string& folder, const ImageContents& image) {
  // The result is not tested: an existing folder is fine, and any other failure shows when
  // WriteFile cannot write into it.
  mkdir(folder.c_str(), 0755);
  const std::pair<const char*, const std::vector<uint8_t>*> files[] = {
      {QN_IMAGE_FILE_CODE, &image.code},       {QN_IMAGE_FILE_DATA, &image.data},
      {QN_IMAGE_FILE_IMPORT, &image.import},   {QN_IMAGE_FILE_SYMBOLS, &image.symbols},
      {QN_IMAGE_FILE_RSRC, &image.rsrc},       {QN_IMAGE_FILE_OPTIONS, &image.options}};
  for (const auto& file : files) WriteFile(folder + "/" + file.first, *file.second);
}
