// The class description of the Thread: its Run event, methods and
// properties, bound to the entry points of Thread.cpp.
#include "objects/classes/ClassSpec.h"
#include "runtime/threads/Thread.h"

namespace {

// A sleep with wakeEarly set may end sooner: ThreadChooseNext can pick such a sleeper on an
// unserved slot before its wake time.
constexpr ParameterSpec kSleep[] = {{"milliseconds", gIntegerType},
                                    Optional("wakeEarly", gBooleanType)};

// StackSize and Priority each carry the byte offset of their ThreadInstance field, so moving a
// field needs no edit here. ThreadID and State name no setter.
constexpr PropertySpec kProperties[] = {
    Property("StackSize", gIntegerType, QN_ROUTINE(ThreadGetStackSize),
             QN_ROUTINE(ThreadSetStackSize))
        .Parameter(offsetof(ThreadInstance, stackSize)),
    Property("ThreadID", gIntegerType, QN_ROUTINE(ThreadGetID)),
    Property("Priority", gIntegerType, QN_ROUTINE(ThreadGetPriority),
             QN_ROUTINE(ThreadSetPriority))
        .Parameter(offsetof(ThreadInstance, priority)),
    Property("State", gIntegerType, QN_ROUTINE(ThreadGetState)),
};

constexpr MethodSpec kMethods[] = {
    Sub("Run", QN_ROUTINE(threadRun)),
    Sub("Suspend", QN_ROUTINE(ThreadSuspend)),
    Sub("Resume", QN_ROUTINE(ThreadResume)),
    Sub("Sleep", kSleep, QN_ROUTINE(ThreadSleep)),
};

constexpr EventDecl* const kEvents[] = {&ThreadRunEvent};

// The debugger finds the threads through these.
constexpr Routine kBuildEntryPoints[] = {QN_ROUTINE(DebuggerThreadCount),
                                         QN_ROUTINE(DebuggerThreadLookup)};

}  // namespace

// The size and the property offsets come from the same ThreadInstance, so they stay in step.
// ThreadClassDefinition is only named here, which lets its body below refer back to this constant.
constexpr ClassSpec kThreadClass = ClassSpec("Thread", ThreadClassDefinition, sizeof(ThreadInstance))
                                       .ConsoleSafe()
                                       .Initializer(QN_ROUTINE(ThreadInitializer))
                                       .Properties(kProperties)
                                       .Methods(kMethods)
                                       .Events(kEvents)
                                       .BuildEntryPoints(kBuildEntryPoints);

// The description is a template argument, so it must stay a compile-time constant.
ObjectDefinition* ThreadClassDefinition() { return DefinitionOf<kThreadClass>(); }
