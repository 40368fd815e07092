// Random numbers: the global Rnd with its process-wide minimal-standard
// generator, and the Random class with an additive generator of its own.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

// One step of the minimal-standard generator (multiplier 16807, modulus
// 2^31 - 1, Schrage's decomposition): updates the state and answers it
// with its top bit cleared.
int32_t RndStep(int32_t* state);

enum { kRandomTableSize = 55 };

struct RandomObject {
  RuntimeObject header;
  uint32_t table[kRandomTableSize];
  int32_t j;
  double seed;  // the Seed property
};
static_assert(offsetof(RandomObject, table) == 24, "Random layout");
static_assert(offsetof(RandomObject, j) == 244, "Random layout");
static_assert(offsetof(RandomObject, seed) == 248, "Random layout");
static_assert(sizeof(RandomObject) == 256, "Random instance size");

ObjectDefinition* RandomClassDefinition();
extern const ClassSpec kRandomClass;

extern "C" {
double rnd();
void RandomConstructor(RuntimeObject* self);
void RandomSeedSetter(RuntimeObject* self, int32_t parameter, double seed);
double RandomNumber(RuntimeObject* self);
int32_t RandomNumberLessThan(RuntimeObject* self, int32_t range);
int32_t RandomNumberInRangeMinMax(RuntimeObject* self, int32_t minRange, int32_t maxRange);
void RandomizeSeed(RuntimeObject* self);
}
