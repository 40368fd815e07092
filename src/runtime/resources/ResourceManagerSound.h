// 'WAVE' resources are played from a file: a private temporary copy of the
// resource, or the executable itself at the resource's offset.
#pragma once
#include <stdint.h>

#include <string>

// Writes the bytes to a new file in the private temporary folder, made as
// mkstemp makes one, its name "WAVE" and six random letters (so its name
// cannot be guessed or taken over and only the owner may read it). The
// file is deleted when the application has finished. The empty string when
// no file could be made and written.
std::string WriteResourceToTemporaryFile(const uint8_t* data, uint32_t size);
