// The class descriptions of Semaphore, CriticalSection and Mutex, bound to
// the entry points of Semaphore.cpp, CriticalSection.cpp and Mutex.cpp.
#include "objects/classes/ClassSpec.h"
#include "runtime/threads/CriticalSection.h"
#include "runtime/threads/Mutex.h"
#include "runtime/threads/Semaphore.h"

namespace {

// Left out, initialCount is 1, the same limit and count that SemaphoreInitializer has already set.
constexpr ParameterSpec kInitialCount[] = {Optional("initialCount", gIntegerType, 1)};
constexpr ParameterSpec kMutexName[] = {{"name", gStringType}};

// From a count of 1, the first Signal leaves 0 and passes, while a second makes it -1 and waits;
// TrySignal returns false there and leaves the count alone.
constexpr MethodSpec kSemaphoreMethods[] = {
    Sub("Signal", QN_ROUTINE(Semaphore_Signal)),
    Function("TrySignal", gBooleanType, QN_ROUTINE(Semaphore_TrySignal)),
    Sub("Release", QN_ROUTINE(semaphore_release)),
    Sub("Constructor", kInitialCount, QN_ROUTINE(Semaphore_Constructor)),
};

constexpr MethodSpec kCriticalSectionMethods[] = {
    Sub("Enter", QN_ROUTINE(criticalsection_enter)),
    Function("TryEnter", gBooleanType, QN_ROUTINE(CriticalSection_TryEnter)),
    Sub("Leave", QN_ROUTINE(criticalsection_leave)),
};

// Enter, TryEnter and Leave repeat the names in kCriticalSectionMethods but bind to the Mutex's
// own routines, so calls on a Mutex reach the file lock too.
constexpr MethodSpec kMutexMethods[] = {
    Sub("Enter", QN_ROUTINE(MutexLock)),
    Function("TryEnter", gBooleanType, QN_ROUTINE(MutexTryLock)),
    Sub("Leave", QN_ROUTINE(MutexUnlock)),
    Sub("Constructor", kMutexName, QN_ROUTINE(MutexContructor)),
};

}  // namespace

// The initializer allocates the waiters that the finalizer deletes; the constructor only changes
// the two counts.
constexpr ClassSpec kSemaphoreClass =
    ClassSpec("Semaphore", SemaphoreClassDefinition, sizeof(SemaphoreInstance))
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(SemaphoreInitializer))
        .Finalizer(QN_ROUTINE(SemaphoreFinalizer))
        .Methods(kSemaphoreMethods);

constexpr ClassSpec kCriticalSectionClass =
    ClassSpec("CriticalSection", CriticalSectionClassDefinition, sizeof(CriticalSectionInstance))
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(CriticalSectionInitializer))
        .Finalizer(QN_ROUTINE(CriticalSectionFinalizer))
        .Methods(kCriticalSectionMethods);

// MutexInstance begins with a whole CriticalSectionInstance, so a pointer to it also serves the
// superclass; its own two pointers follow at 36 and 40.
constexpr ClassSpec kMutexClass = ClassSpec("Mutex", MutexClassDefinition, sizeof(MutexInstance))
                                      .Super(CriticalSectionClassDefinition)
                                      .ConsoleSafe()
                                      .Initializer(QN_ROUTINE(MutexInitializer))
                                      .Finalizer(QN_ROUTINE(MutexFinalizer))
                                      .Methods(kMutexMethods);

// The specs above name these functions without calling them, which lets them stay constexpr while
// the definitions are fetched at run time.
ObjectDefinition* SemaphoreClassDefinition() { return DefinitionOf<kSemaphoreClass>(); }
ObjectDefinition* CriticalSectionClassDefinition() { return DefinitionOf<kCriticalSectionClass>(); }
ObjectDefinition* MutexClassDefinition() { return DefinitionOf<kMutexClass>(); }
