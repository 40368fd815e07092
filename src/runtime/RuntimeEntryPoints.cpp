/*
 * Gathers the runtime's own entry points from many subsystems into one constant list, which is
 * what the rest of the program sees as kRuntimeEntryPoints. No routine is implemented or called
 * here; the headers supply the declarations and the table names the routines. The list covers the
 * path of a compiled application from start-up through the main loop to resources, plug-ins,
 * threads and the debugger. A class can carry entry points of its own instead: those of
 * Application are in the specification in ApplicationClass.cpp.
 */
#include "runtime/RuntimeEntryPoints.h"

#include "runtime/debugger/DebuggerEntryPoints.h"
#include "runtime/glue/RuntimeGlue.h"
#include "runtime/glue/RuntimeGlueScript.h"
#include "runtime/linking/SoftDeclare.h"
#include "runtime/tasks/BackgroundTask.h"
#include "runtime/loop/MainLoop.h"
#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginControls.h"
#include "runtime/plugins/PluginEntryTable.h"
#include "runtime/plugins/PluginLoader.h"
#include "runtime/plugins/PluginResolver.h"
#include "runtime/plugins/PluginServices.h"
#include "runtime/plugins/QUILClassMethods.h"
#include "runtime/plugins/QUILObjects.h"
#include "runtime/plugins/QUILPropertyAccess.h"
#include "runtime/plugins/QUILRuntimeQueries.h"
#include "runtime/plugins/QUILStrings.h"
#include "runtime/resources/ResourceManager.h"
#include "runtime/core/RuntimeMain.h"
#include "runtime/startup/RuntimeStartup.h"
#include "runtime/threads/StackChecker.h"
#include "runtime/threads/ThreadScheduler.h"

// A new entry point needs its header included above and one row here; the array takes its length
// from the rows, so there is no count to update. The spelling of a row is the exact,
// case-sensitive identifier, which is why mixed styles such as pluginObjectType,
// intInvalidateSetter and QUILinRuntime stay as they are. Being listed does not stop the runtime
// from calling a routine directly: RuntimeStartup calls QUILInitStackChecker itself. Two rows may
// also share their work, as IsFunctionAvailable does when it calls LoadFunctionPointerFromLibrary
// and compares the address with null.
constexpr Routine kRows[] = {
    // Start-up, the stack window, the glue of compiled code.
    QN_ROUTINE(RuntimeInit),
    QN_ROUTINE(RuntimeExit),
    QN_ROUTINE(QUILInitStackChecker),
    QN_ROUTINE(RuntimeStackCheck),
    QN_ROUTINE(QUILGetStackLimit),
    QN_ROUTINE(QUILSetStackLimit),
    QN_ROUTINE(StringToSSGetter),
    QN_ROUTINE(SSToStringSetter),
    QN_ROUTINE(RuntimeNilObject),
    QN_ROUTINE(RuntimeProjectObject),
    QN_ROUTINE(RuntimePictureReference),
    QN_ROUTINE(RuntimeFindHookCode),
    QN_ROUTINE(RuntimeMenuReference),
    QN_ROUTINE(FPToInt),
    QN_ROUTINE(SingleToInt),
    QN_ROUTINE(IntToFP),
    QN_ROUTINE(RuntimeScriptExecute),
    QN_ROUTINE(RuntimeAddStringScriptParam),
    QN_ROUTINE(RuntimeAddIntegerScriptParam),
    QN_ROUTINE(RuntimeCompleteParamScriptExecute),
    QN_ROUTINE(RuntimeScriptFunction),
    QN_ROUTINE(RuntimeStartParamScript),
    QN_ROUTINE(RuntimeCompleteParamScriptFunction),

    // The start-up protocol of the image, the main loop, the wait cursor.
    QN_ROUTINE(RuntimeInitExternalClasses),
    QN_ROUTINE(RuntimeRegisterAppObject),
    QN_ROUTINE(RuntimeRegisterConsoleAppObject),
    QN_ROUTINE(RuntimeRun),
    QN_ROUTINE(RuntimeDoEvents),
    QN_ROUTINE(RuntimeShowModal),
    QN_ROUTINE(DisableAutoWaitCursor),
    QN_ROUTINE(EnableAutoWaitCursor),

    // Resources of the application image.
    QN_ROUTINE(RuntimeGetBitmapFromResourceManager),
    QN_ROUTINE(RuntimeGetCursorFromResourceManager),
    QN_ROUTINE(RuntimeGetSoundFromResourceManager),
    QN_ROUTINE(RuntimeGetTextFileFromResourceManager),

    // The plug-in interface and the plug-in registrations.
    QN_ROUTINE(QUILGetCommandLineForUnix),
    QN_ROUTINE(PluginInterpretConstantValue),
    QN_ROUTINE(PluginDefaultControlFont),
    QN_ROUTINE(PluginDefaultControlCaption),
    QN_ROUTINE(PluginDefaultControlFontSize),
    QN_ROUTINE(PluginMarkSocketUsage),
    QN_ROUTINE(RegisterDataSource),
    QN_ROUTINE(RegisterDataSourceInterface),
    QN_ROUTINE(DesignAddDataSource),
    QN_ROUTINE(QUILBuildString),
    QN_ROUTINE(QUILLockString),
    QN_ROUTINE(QUILUnlockString),
    QN_ROUTINE(QUILGetStringEncoding),
    QN_ROUTINE(QUILSetStringEncoding),
    QN_ROUTINE(QUILConvertString),
    QN_ROUTINE(QUILGetFontEncoding),
    QN_ROUTINE(QUILStripAmpersands),
    QN_ROUTINE(StringGetCString),
    QN_ROUTINE(StringGetPString),
    QN_ROUTINE(QUILLockObject),
    QN_ROUTINE(QUILUnlockObject),
    QN_ROUTINE(PluginNewInstance),
    QN_ROUTINE(PluginNewOfSameClass),
    QN_ROUTINE(pluginObjectType),
    QN_ROUTINE(RegisterPluginExports),
    QN_ROUTINE(RegisterPluginVersion),
    QN_ROUTINE(GetInterfaceRoutine),
    QN_ROUTINE(GetEventInstance),
    QN_ROUTINE(GetEventInstancePPC),
    QN_ROUTINE(PluginResolveEntryPoint),
    QN_ROUTINE(PluginRegisterClass),
    QN_ROUTINE(PluginRegisterClassExtension),
    QN_ROUTINE(PluginRegisterInterface),
    QN_ROUTINE(PluginRegisterModule),
    QN_ROUTINE(PluginRegisterMethod),
    QN_ROUTINE(Win32InstallPlugins),
    QN_ROUTINE(RuntimeLookupPluginEntrypoint),
    QN_ROUTINE(RuntimeAllocatePluginEntrypointsTable),
    QN_ROUTINE(PluginRegisterControl),
    QN_ROUTINE(CustomControlConstructor),
    QN_ROUTINE(CustomControlDestructor),
    QN_ROUTINE(CustomControlCreatePane),
    QN_ROUTINE(intInvalidateSetter),
    QN_ROUTINE(boolInvalidateSetter),
    QN_ROUTINE(stringInvalidateSetter),
    QN_ROUTINE(objInvalidateSetter),
    QN_ROUTINE(QUILGetPropValueInt),
    QN_ROUTINE(QUILGetPropValueDouble),
    QN_ROUTINE(QUILGetPropValueString),
    QN_ROUTINE(QUILGetPropValueObject),
    QN_ROUTINE(QUILGetPropValueBool),
    QN_ROUTINE(QUILSetPropValueInt),
    QN_ROUTINE(QUILSetPropValueDouble),
    QN_ROUTINE(QUILSetPropValueString),
    QN_ROUTINE(QUILSetPropValueObject),
    QN_ROUTINE(QUILSetPropValueBoolean),
    QN_ROUTINE(QUILLoadGlobalMethod),
    QN_ROUTINE(QUILLoadObjectMethod),
    QN_ROUTINE(QUILCountClassMethods),
    QN_ROUTINE(QUILGetClassMethod),
    QN_ROUTINE(QUILCountClassProperties),
    QN_ROUTINE(QUILGetClassProperty),
    QN_ROUTINE(QUILinRuntime),
    QN_ROUTINE(QUILGetQNVersion),
    QN_ROUTINE(QUILYieldToQN),

    // Soft declares.
    QN_ROUTINE(LoadFunctionPointerFromLibrary),
    QN_ROUTINE(IsFunctionAvailable),

    // Cooperative threads.
    QN_ROUTINE(YieldToNextThread),
    QN_ROUTINE(SleepCurrentThreadMs),

    // The debugger link.
    QN_ROUTINE(DebugRuntimeInit),
    QN_ROUTINE(RemoteDebuggerStartup),
    QN_ROUTINE(RuntimeDebuggerShutdown),
    QN_ROUTINE(QUILInDebugMode),
    QN_ROUTINE(RuntimeDebuggerEntry),
    QN_ROUTINE(RuntimeDebuggerBreak),
};

// Built from the whole array, so a row added above is part of the list without a change here. Both
// objects are constexpr and have static storage, so they are complete before any dynamic
// initializer runs, and code that reads the list during static initialization finds every row. The
// rows stay valid until the process ends.
constexpr RoutineList kRuntimeEntryPoints = kRows;
