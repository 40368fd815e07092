// CRC-32C (the Castagnoli polynomial, as iSCSI and ext4 use it): the
// checksum of the rollback journal, which must notice a journal cut short
// or torn by a crash, at a small cost per byte.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace qndb {

// The CRC of the bytes continued from crc (0 to begin).
// Through the processor's instruction where it has one.
uint32_t Crc32c(uint32_t crc, const void* bytes, size_t n);
// The same from tables, as on a processor without the instruction.
uint32_t Crc32cTables(uint32_t crc, const void* bytes, size_t n);

}  // namespace qndb
