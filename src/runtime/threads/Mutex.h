// The dialect's Mutex: a CriticalSection whose ownership also holds an
// exclusive lock on a file in the temporary folder, so that it excludes
// other processes too. Compiled code subclasses it: the layout is fixed.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "runtime/threads/CriticalSection.h"

class MutexLockFile;

struct MutexInstance {
  CriticalSectionInstance section;
  MutexLockFile* lockFile;  // names the lock file
  MutexLockFile* held;      // the lock file while this Mutex holds its lock, else nil
};
static_assert(offsetof(MutexInstance, lockFile) == 36, "Mutex layout");
static_assert(offsetof(MutexInstance, held) == 40, "Mutex layout");
static_assert(sizeof(MutexInstance) == 44, "Mutex layout");

ObjectDefinition* MutexClassDefinition();
extern const ClassSpec kMutexClass;

extern "C" {
void MutexInitializer(RuntimeObject* mutex);
void MutexFinalizer(RuntimeObject* mutex);
void MutexContructor(RuntimeObject* mutex, stringStorage* name);
void MutexLock(RuntimeObject* mutex);
bool MutexTryLock(RuntimeObject* mutex);
void MutexUnlock(RuntimeObject* mutex);
}

// How long a thread that waits for a lock held elsewhere (another process,
// or another Mutex object of the same name) sleeps between its tries.
enum { kMutexRetryMs = 20 };
