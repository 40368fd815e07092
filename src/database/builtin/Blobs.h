// BLOB values of the built-in engine, kept in the table "sys$blob" (record
// layout in store/BlobRecord.h).
#pragma once
#include <stdint.h>

#include "support/memory/Toolbox.h"

class qndbFile;

// Stores the bytes; *id names them from then on. False when a write fails.
bool QndbWriteBlob(qndbFile* file, uint32_t* id, const void* bytes, uint32_t length);
// A new handle with the bytes, or null when the BLOB (or a piece of it) is
// missing or damaged.
QN::Handle QndbReadBlob(qndbFile* file, uint32_t id);
// Deletes the BLOB with its pieces; true when its record was found. False
// with the file's error set when a piece could not be read or deleted.
bool QndbDeleteBlob(qndbFile* file, uint32_t id);
