/*
 * Makes the list on the first call; later calls share it.
 */
#include "support/streams/FileTypeList.h"

std::vector<FileTypeEntry>& FileTypeList() {
  static auto* list = new std::vector<FileTypeEntry>;  // lives until exit
  return *list;
}
