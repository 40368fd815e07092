// Where a Unix item's operation acts: its path walked and its last name
// looked up once, without following a link another user planted
// (support/streams/PlantedLinks.h, the one owner of that rule). Every
// operation reaches its place this way and then acts on what was judged
// (the place's descriptor, or relative to the folder reached), never by
// the path again.
#pragma once
#include <errno.h>
#include <stdint.h>

#include <string>

#include "support/streams/PlantedLinks.h"

// Stores the system's reason for the failure just seen and answers false.
inline bool Failed(int32_t* error) {
  *error = errno ? errno : EIO;
  return false;
}

// The place of path; false with the reason in *error (EACCES for a planted
// link) when it cannot be reached. Questions about an item reach quietly;
// operations that act say on standard error what they refused.
inline bool ReachPlace(const std::string& path, LastLink last, PlantedLinkFreePlace* place,
                       int32_t* error, bool quietly = false) {
  if (ReachWithoutPlantedLinks(path.c_str(), last, place, quietly)) return true;
  return Failed(error);
}

// The place of path where something must be: ENOENT in *error otherwise.
inline bool ReachExisting(const std::string& path, LastLink last, PlantedLinkFreePlace* place,
                          int32_t* error, bool quietly = false) {
  if (!ReachPlace(path, last, place, error, quietly)) return false;
  if (place->Exists()) return true;
  *error = ENOENT;
  return false;
}
