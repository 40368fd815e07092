// The Blowfish block cipher (64-bit blocks, sixteen Feistel rounds, keys of
// any length) and the dialect's _Blowfish class, which enciphers Integer
// pairs and whole MemoryBlocks in electronic-codebook form.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

enum { kBlowfishRounds = 16 };

struct BlowfishTables {
  uint32_t S[4][256];
  uint32_t P[kBlowfishRounds + 2];
};

// The published initial tables (the hexadecimal digits of pi).
extern const uint32_t kBlowfishInitialP[kBlowfishRounds + 2];
extern const uint32_t kBlowfishInitialS[4][256];

// Expands a key of length bytes (taken cyclically) into the tables.
// length must be above 0.
void BlowfishSetKey(BlowfishTables* t, const uint8_t* key, int32_t length);
void BlowfishEncipherPair(const BlowfishTables* t, uint32_t* left, uint32_t* right);
void BlowfishDecipherPair(const BlowfishTables* t, uint32_t* left, uint32_t* right);
// Transforms count bytes (a multiple of 8) in place, each 8-byte group read
// as two 32-bit halves, most significant byte first when bigEndian, else
// least significant first.
void BlowfishEncipherBytes(const BlowfishTables* t, uint8_t* bytes, int32_t count, bool bigEndian);
void BlowfishDecipherBytes(const BlowfishTables* t, uint8_t* bytes, int32_t count, bool bigEndian);

// A _Blowfish object: the header, then the four S-boxes and the P-array.
struct BlowfishObject {
  RuntimeObject header;
  BlowfishTables tables;
};
static_assert(offsetof(BlowfishObject, tables) == 24, "the S-boxes follow the header");
static_assert(offsetof(BlowfishObject, tables.P) == 24 + 4096, "the P-array follows the S-boxes");
static_assert(sizeof(BlowfishObject) == 24 + 4096 + 72, "_Blowfish instance size");

ObjectDefinition* BlowfishClassDefinition();
extern const ClassSpec kBlowfishClass;

extern "C" {
void BlowfishInitialize(RuntimeObject* self, stringStorage* key);
void BlowfishEncipher(RuntimeObject* self, int32_t* xl, int32_t* xr);
void BlowfishDecipher(RuntimeObject* self, int32_t* xl, int32_t* xr);
void BlowfishEncipherByBlock(RuntimeObject* self, RuntimeObject* block);
void BlowfishDecipherByBlock(RuntimeObject* self, RuntimeObject* block);
}
