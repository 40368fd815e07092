// The dialect's MemoryBlock: a run of raw bytes with typed reads and writes
// at byte offsets in a chosen byte order. A block either owns its bytes
// (made with a size) or wraps a foreign address, in which case it has no
// length and no offset is tested against one.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct MemoryBlockObject {
  RuntimeObject header;
  int32_t size;          // bytes owned; 0 for a wrapped address
  uint8_t* data;         // null for an empty owned block
  uint8_t owned;         // the block allocated data and frees it
  uint8_t littleEndian;  // the LittleEndian property; true by default
};
static_assert(offsetof(MemoryBlockObject, size) == 24, "MemoryBlock layout");
static_assert(offsetof(MemoryBlockObject, data) == 28, "MemoryBlock layout");
static_assert(offsetof(MemoryBlockObject, owned) == 32, "MemoryBlock layout");
static_assert(offsetof(MemoryBlockObject, littleEndian) == 33, "MemoryBlock layout");
static_assert(sizeof(MemoryBlockObject) == 36, "MemoryBlock instance size");

ObjectDefinition* MemoryBlockClassDefinition();
extern const ClassSpec kMemoryBlockClass;

// For the other subsystems: a new owned, zero-filled block of size bytes
// (one reference, the caller's); null when size is negative or memory runs
// out.
MemoryBlockObject* NewOwnedMemoryBlock(int32_t size);

// Sets the size of the block as the Size property does (keeping the
// common bytes, zeroing new ones; a wrapped address becomes an owned block),
// but answers false instead of raising: for a negative size, or when memory
// runs out (the block is then unchanged).
bool MemoryBlockResize(MemoryBlockObject* b, int32_t size);

// Internal: whether width bytes at offset may be accessed. A block without
// data never may; an owned block only inside its size (reads also need a
// size above 0); a wrapped address always. Computed without overflow, and a
// negative width never passes. On false, OutOfBoundsException is raised.
bool MemoryBlockAccessible(MemoryBlockObject* b, int32_t offset, int64_t width, bool reading);
// Internal: the object as a block; null (reported as "self") for nil.
MemoryBlockObject* MemoryBlockSelf(RuntimeObject* self, const char* file, int line);
#define QN_MEMORYBLOCK_SELF(self) MemoryBlockSelf((self), __FILE__, __LINE__)

extern "C" {
// Lifetime, size and conversions.
void MemoryBlockInitializer(RuntimeObject* self);
void MemoryBlockFinalizer(RuntimeObject* self);
// Property accessors: (self, the property's parameter[, value]).
int32_t memoryBlockGetSize(RuntimeObject* self, int32_t parameter);
void memoryBlockSetSize(RuntimeObject* self, int32_t parameter, int32_t size);
void memoryBlockNewConstructor(RuntimeObject* self, int32_t size);
RuntimeObject* newMemoryBlock(int32_t size);
RuntimeObject* PtrToMemoryBlock(void* address);
void ConvertPtrToMemoryBlock(RuntimeObject* self, void* address);
void* memoryBlockGetPtr(RuntimeObject* self);

// Typed accessors: getter (self, offset), setter (self, offset, value).
int32_t memoryGetLong(RuntimeObject* self, int32_t offset);
void memorySetLong(RuntimeObject* self, int32_t offset, int32_t value);
RuntimeObject* memoryGetPtr(RuntimeObject* self, int32_t offset);
void memorySetPtr(RuntimeObject* self, int32_t offset, RuntimeObject* value);
int32_t memoryGetShort(RuntimeObject* self, int32_t offset);
int32_t memoryGetUShort(RuntimeObject* self, int32_t offset);
void memorySetShort(RuntimeObject* self, int32_t offset, int32_t value);
int32_t memoryGetByte(RuntimeObject* self, int32_t offset);
void memorySetByte(RuntimeObject* self, int32_t offset, int32_t value);
double memoryGetSingle(RuntimeObject* self, int32_t offset);
void memorySetSingle(RuntimeObject* self, int32_t offset, double value);
double memoryGetDouble(RuntimeObject* self, int32_t offset);
void memorySetDouble(RuntimeObject* self, int32_t offset, double value);
int32_t memoryGetBoolean(RuntimeObject* self, int32_t offset);
void memorySetBoolean(RuntimeObject* self, int32_t offset, int32_t value);
uint32_t memoryGetColor(RuntimeObject* self, int32_t offset, int32_t bits);
void memorySetColor(RuntimeObject* self, int32_t offset, int32_t bits, uint32_t color);

// Text accessors: results are new references; values are borrowed.
stringStorage* memoryGetPString(RuntimeObject* self, int32_t offset);
void memorySetPString(RuntimeObject* self, int32_t offset, stringStorage* value);
stringStorage* memoryGetCString(RuntimeObject* self, int32_t offset);
void memorySetCString(RuntimeObject* self, int32_t offset, stringStorage* value);
stringStorage* memoryGetWString(RuntimeObject* self, int32_t offset);
void memorySetWString(RuntimeObject* self, int32_t offset, stringStorage* value);
stringStorage* memoryGetString(RuntimeObject* self, int32_t offset, int32_t length);
void memorySetString(RuntimeObject* self, int32_t offset, int32_t length, stringStorage* value);
stringStorage* MemoryBlockToStringOperator(RuntimeObject* self);
void MemoryBlockFromStringOperator(RuntimeObject* self, stringStorage* text);

// Operators and sub-blocks; new blocks carry one reference, the caller's.
RuntimeObject* MemoryBlockAddOperator(RuntimeObject* a, RuntimeObject* b);
int32_t MemoryBlockCompareOperator(RuntimeObject* a, RuntimeObject* b);
RuntimeObject* MemoryBlockLeftB(RuntimeObject* self, int32_t length);
RuntimeObject* MemoryBlockMidB2(RuntimeObject* self, int32_t start);
RuntimeObject* MemoryBlockMidB3(RuntimeObject* self, int32_t start, int32_t length);
RuntimeObject* MemoryBlockRightB(RuntimeObject* self, int32_t length);
}
