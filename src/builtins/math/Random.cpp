/*
 * Two independent generators live here: one shared by the whole process and one kept inside a
 * Random object. The shared one seeds itself from the clock on its first call and holds its state
 * in gRndState, without a lock. An object fills a 55-entry table from its seed, and every later
 * draw replaces one entry with the sum of two others. Constructor and seed setter both reset the
 * index and refill the table, so equal seeds repeat the same sequence.
 */
#include "builtins/math/Random.h"

#include <sys/time.h>
#include <time.h>

#include "support/report/FailureReport.h"

namespace {

int32_t gRndState;  // 0 until the first call

constexpr uint32_t kModulus = 100000000;

// p x q modulo 10^8 over four-digit halves, so no product leaves 32 bits.
uint32_t MulMod(uint32_t p, uint32_t q) {
  // p1 * q1 is left out because it counts whole multiples of 10^8. An unreduced seed as p still
  // fits: p1 is at most 429496, and 429496 * 5821 is about 2.5 * 10^9.
  uint32_t p1 = p / 10000, p0 = p % 10000, q1 = q / 10000, q0 = q % 10000;
  return (((p0 * q1 + p1 * q0) % 10000) * 10000 + p0 * q0) % kModulus;
}

void Initialise(RandomObject* r) {
  // The seed's whole part kept in 32 bits, not reduced.
  r->table[0] = (uint32_t)(int64_t)r->seed;
  for (int i = 1; i < kRandomTableSize; i++)
    r->table[i] = (MulMod(r->table[i - 1], 31415821) + 1) % kModulus;
}

double MicrosecondClock() {
  struct timeval now;
  gettimeofday(&now, nullptr);
  return (double)now.tv_sec * 1000000.0 + (double)now.tv_usec;
}

RandomObject* Self(RuntimeObject* self, int line) {
  // The caller passes its own line, so the report points there; callers still test the result for
  // nil.
  if (!self) QNReportAssertion(__FILE__, line, "self");
  return reinterpret_cast<RandomObject*>(self);
}

}  // namespace

int32_t RndStep(int32_t* state) {
  int32_t s = *state;
  int32_t q = s / 127773, r = s - 127773 * q;
  s = 16807 * r - 2836 * q;
  // Brings the difference back into range: s = 127773 gives q = 1, r = 0, then -2836, which
  // becomes 2147480811.
  if (s <= 0) s += 2147483647;
  *state = s;
  return s & 0x7FFFFFFF;
}

extern "C" double rnd() {
  if (gRndState == 0) {
    gRndState = (int32_t)(time(nullptr) & 0x7FFFFFFF);
    // 0 marks the unseeded state, and stepping it would give 2147483647, a value that steps to
    // itself.
    if (gRndState == 0) gRndState = 1;
    for (int i = 0; i < 7; i++) RndStep(&gRndState);
  }
  // The low 20 bits divided by 2^20 give a result from 0 up to, but not including, 1.
  return (double)(RndStep(&gRndState) & 0xFFFFF) * (1.0 / 1048576.0);
}

extern "C" void RandomConstructor(RuntimeObject* self) {
  RandomObject* r = Self(self, __LINE__);
  if (!r) return;
  r->j = kRandomTableSize;
  // This just stores a seed, so Initialise has to follow it to build the table.
  RandomizeSeed(self);
  Initialise(r);
}

extern "C" void RandomizeSeed(RuntimeObject* self) {
  RandomObject* r = Self(self, __LINE__);
  // The remainder is at most 4294967294, so the seed fits the 32 bits that Initialise keeps.
  if (r) r->seed = (double)((uint64_t)(int64_t)MicrosecondClock() % 4294967295u);
}

extern "C" void RandomSeedSetter(RuntimeObject* self, int32_t, double seed) {
  RandomObject* r = Self(self, __LINE__);
  if (!r) return;
  r->seed = seed;
  r->j = kRandomTableSize;
  Initialise(r);
}

extern "C" double RandomNumber(RuntimeObject* self) {
  RandomObject* r = Self(self, __LINE__);
  if (!r) return 0;
  // After a reset j is 55, so the first draw fills slot 1 from slots 0 and 24.
  int32_t j = (r->j + 1) % kRandomTableSize;
  if (j < 0) j += kRandomTableSize;
  r->j = j;
  r->table[j] = (r->table[(j + 54) % kRandomTableSize] + r->table[(j + 23) % kRandomTableSize]) %
                kModulus;
  return (double)r->table[j] / (double)kModulus;
}

extern "C" int32_t RandomNumberLessThan(RuntimeObject* self, int32_t range) {
  // The draw stays below 1, so a range of 10 gives 0 to 9.
  return (int32_t)(RandomNumber(self) * range);
}

extern "C" int32_t RandomNumberInRangeMinMax(RuntimeObject* self, int32_t minRange,
                                             int32_t maxRange) {
  // Both ends are included: 1 and 6 give a span of 6, offsets 0 to 5 and results 1 to 6. The
  // 64-bit sum keeps maxRange + 1 from overflowing at the largest Integer.
  double span = (double)((int64_t)maxRange + 1 - minRange);
  return (int32_t)((int64_t)minRange + (int64_t)(RandomNumber(self) * span));
}
