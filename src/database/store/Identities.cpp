#include "database/store/Identities.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

namespace qndb {

namespace {

uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Bytes from the system's random source; where it gives none, from the
// time, the process and a count, mixed (unpredictable enough to tell
// files apart, which is all they are for).
void RandomBytes(uint8_t* bytes, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = getrandom(bytes + got, n - got, GRND_NONBLOCK);
    if (r <= 0) break;
    got += (size_t)r;
  }
  if (got == n) return;
  static uint64_t count = 0;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t x = Mix((uint64_t)now.tv_sec * 1000000000ull + (uint64_t)now.tv_nsec) ^
               Mix(((uint64_t)getpid() << 32) ^ ++count) ^ Mix((uint64_t)(uintptr_t)bytes);
  for (; got < n; got++) {
    x = Mix(x);
    bytes[got] = (uint8_t)x;
  }
}

}  // namespace

void NewDatabaseIdentity(uint8_t identity[QN_DB_IDENTITY_LENGTH]) {
  do RandomBytes(identity, QN_DB_IDENTITY_LENGTH);
  while (!HasIdentity(identity));
}

bool HasIdentity(const uint8_t identity[QN_DB_IDENTITY_LENGTH]) {
  for (int i = 0; i < QN_DB_IDENTITY_LENGTH; i++)
    if (identity[i]) return true;
  return false;
}

uint32_t NewTransactionTag() {
  // Seeded once from the random source; a tag a transaction costs nothing.
  static uint64_t state = 0;
  if (state == 0) RandomBytes((uint8_t*)&state, sizeof state);
  uint32_t tag;
  do tag = (uint32_t)(Mix(state++) >> 16);
  while (tag == 0);
  return tag;
}

}  // namespace qndb
