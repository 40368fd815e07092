#include "support/streams/PathStatus.h"

#include <errno.h>

#include "support/streams/PlantedLinks.h"

namespace {

bool StatusOf(const char* path, LastLink last, struct stat* status) {
  PlantedLinkFreePlace place;
  if (!ReachWithoutPlantedLinks(path, last, &place, true)) return false;
  if (!place.Exists()) {
    errno = ENOENT;
    return false;
  }
  *status = place.status;
  return true;
}

}  // namespace

bool StatWithoutPlantedLinks(const char* path, struct stat* status) {
  return StatusOf(path, LastLink::kFollow, status);
}

bool LinkStatusWithoutPlantedLinks(const char* path, struct stat* status) {
  return StatusOf(path, LastLink::kKeep, status);
}
