/*
 * Looks up a path's status through one shared walk; the two calls differ only in following a final
 * link.
 */
#include "support/streams/PathStatus.h"

#include <errno.h>

#include "support/streams/PlantedLinks.h"

bool StatWithoutPlantedLinks(const char* path, struct stat* status) {
  return StatusWithoutPlantedLinks(path, LastLink::kFollow, status);
}

bool LinkStatusWithoutPlantedLinks(const char* path, struct stat* status) {
  return StatusWithoutPlantedLinks(path, LastLink::kKeep, status);
}
