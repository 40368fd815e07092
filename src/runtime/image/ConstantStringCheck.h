// Whether a constant string record of the image can be handed to the
// runtime as it stands: everything the runtime will read of it (the five
// fields, the text with its length byte and terminator, the allocated
// buffer) must lie inside the image's blocks, and its count must be the
// constants' own.
#pragma once
#include <stdint.h>

#include <string>

#include "runtime/image/ImageLinker.h"

// The record lies at data offset `offset` of the space. Its buffer pointer
// may be 0 (the buffer then lies right behind the record, in the data
// block) or point into the code or data block. False with the problem
// otherwise; nothing is written.
bool CheckConstantStringRecord(const ImageSpace& space, uint32_t offset, std::string* problem);
