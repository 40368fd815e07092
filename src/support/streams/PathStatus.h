// The status of what a path names, looked up through the planted-link owner
// (PlantedLinks.h): the path walked once, no link another user planted
// followed, the status what the one lookup of its last name found. For
// callers that look before they act through the owner; a decision that must
// hold for the act is taken on the descriptor the act uses.
#pragma once
#include <sys/stat.h>

// stat(2): links followed, none another user planted. False with errno
// (ENOENT for a free name, EACCES for a planted link).
bool StatWithoutPlantedLinks(const char* path, struct stat* status);

// lstat(2): the last name itself (a link not followed), the way there judged.
bool LinkStatusWithoutPlantedLinks(const char* path, struct stat* status);
