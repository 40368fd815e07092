// Where a Unix item's operation acts: its path walked without following a
// link another user planted (support/streams/PlantedLinks.h, the one owner
// of that rule). Every operation that writes, creates, deletes, renames or
// changes an item's metadata reaches its place this way first and then
// acts relative to the folder reached, never by the path again.
#pragma once
#include <errno.h>
#include <stdint.h>

#include <string>

#include "support/streams/PlantedLinks.h"

// The place of path; false with the reason in *error (EACCES for a planted
// link) when it cannot be reached.
inline bool ReachPlace(const std::string& path, LastLink last, PlantedLinkFreePlace* place,
                       int32_t* error) {
  if (ReachWithoutPlantedLinks(path.c_str(), last, place)) return true;
  *error = errno ? errno : EIO;
  return false;
}

// Stores the system's reason for the failure just seen and answers false.
inline bool Failed(int32_t* error) {
  *error = errno ? errno : EIO;
  return false;
}
