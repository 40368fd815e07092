// The static rows of the entry-point table, in table order. Every function
// that compiled code or a plug-in may call by name gets a row here when it
// is built, whatever its layer: the table sits at the top of the tree, above
// every subsystem, and src/Startup.cpp hands it to the runtime's linker
// (RegisterEntryPointTable) at start-up.
#include "EntryPointTable.h"

#include "builtins/EncodingsModule.h"
#include "builtins/GuessJapaneseEncoding.h"
#include "builtins/TextConverterClass.h"
#include "builtins/TextEncodingClass.h"
#include "builtins/TextEncodingFunctions.h"
#include "builtins/EndOfLine.h"
#include "builtins/NumberText.h"
#include "builtins/StringFunctions.h"
#include "objects/EventHandlers.h"
#include "objects/HeapReport.h"
#include "objects/ExceptionClasses.h"
#include "objects/ExceptionRaise.h"
#include "objects/IntrinsicClassRegistry.h"
#include "objects/ObjectDefinition.h"
#include "objects/PropertyAccessors.h"
#include "objects/RuntimeObject.h"
#include "objects/arrays/RuntimeArray.h"
#include "files/FolderItemClass.h"
#include "runtime/ApplicationClass.h"
#include "runtime/ApplicationEvents.h"
#include "runtime/ApplicationObject.h"
#include "runtime/ApplicationPollables.h"
#include "runtime/ApplicationQuit.h"
#include "runtime/BackgroundTask.h"
#include "runtime/ConsoleApplication.h"
#include "runtime/ConsoleApplicationStreams.h"
#include "runtime/MainLoop.h"
#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginEntryTable.h"
#include "runtime/plugins/PluginLoader.h"
#include "runtime/plugins/PluginResolver.h"
#include "runtime/plugins/PluginServices.h"
#include "runtime/plugins/QUILObjects.h"
#include "runtime/plugins/QUILStrings.h"
#include "runtime/RuntimeStartup.h"
#include "runtime/SoftDeclare.h"
#include "runtime/ResourceManager.h"
#include "runtime/RuntimeGlue.h"
#include "runtime/RuntimeGlueScript.h"
#include "runtime/RuntimeMain.h"
#include "runtime/StackChecker.h"
#include "runtime/Timer.h"
#include "runtime/threads/SyncClasses.h"
#include "runtime/threads/ThreadClass.h"
#include "runtime/threads/ThreadScheduler.h"
#include "support/Memory.h"
#include "support/String.h"

#define QN_ENTRY(fn) {#fn, (void*)&fn, 0, 0}

const RelocEntry kStaticRelocEntries[] = {
    QN_ENTRY(RuntimeReraiseException),
    QN_ENTRY(RuntimeInit),
    QN_ENTRY(GetEncodingFromTEObject),
    QN_ENTRY(RuntimeExit),
    QN_ENTRY(QUILInitStackChecker),
    QN_ENTRY(RuntimeDebugMemoryUsed),
    QN_ENTRY(debugDumpObjects),
    QN_ENTRY(RuntimeRaiseException),
    QN_ENTRY(RuntimeUnhandledException),
    QN_ENTRY(RuntimeRaiseFunctionNotFoundException),
    QN_ENTRY(RuntimeExceptionFinalizer),
    QN_ENTRY(StringToSSGetter),
    QN_ENTRY(SSToStringSetter),
    QN_ENTRY(RuntimeNilObject),
    QN_ENTRY(RuntimeProjectObject),
    QN_ENTRY(RuntimePictureReference),
    QN_ENTRY(RuntimeFindHookCode),
    QN_ENTRY(RuntimeMenuReference),
    QN_ENTRY(RuntimeScriptExecute),
    QN_ENTRY(RuntimeAddStringScriptParam),
    QN_ENTRY(RuntimeAddIntegerScriptParam),
    QN_ENTRY(RuntimeCompleteParamScriptExecute),
    QN_ENTRY(RuntimeScriptFunction),
    QN_ENTRY(RuntimeStartParamScript),
    QN_ENTRY(RuntimeCompleteParamScriptFunction),
    QN_ENTRY(FPToInt),
    QN_ENTRY(SingleToInt),
    QN_ENTRY(IntToFP),
    QN_ENTRY(RuntimeLockString),
    QN_ENTRY(RuntimeUnlockString),
    QN_ENTRY(RuntimeLockUnlockStrings),
    QN_ENTRY(RuntimeAddString),
    QN_ENTRY(RuntimeNewObject),
    QN_ENTRY(CreateInstance),
    QN_ENTRY(RuntimeLockObject),
    QN_ENTRY(RuntimeUnlockObject),
    QN_ENTRY(RuntimeLockUnlockObjects),
    QN_ENTRY(RuntimeNewClass),
    QN_ENTRY(RuntimeNewVtable),
    QN_ENTRY(RuntimeObjectIsa),
    QN_ENTRY(RuntimeCheckCast),
    QN_ENTRY(RuntimeLookupInterfaceVtable),
    QN_ENTRY(RuntimeLookupClass),
    QN_ENTRY(RuntimeUIntToFloat),
    QN_ENTRY(RuntimeIntToFloat),
    QN_ENTRY(RuntimeFloatToUInt),
    QN_ENTRY(RuntimeFloatToInt),
    QN_ENTRY(RuntimeInstallInstanceEventHandler),
    QN_ENTRY(RuntimeNoOp),
    QN_ENTRY(intGetter),
    QN_ENTRY(intSetter),
    QN_ENTRY(shortGetter),
    QN_ENTRY(shortSetter),
    QN_ENTRY(boolGetter),
    QN_ENTRY(boolSetter),
    QN_ENTRY(singleGetter),
    QN_ENTRY(singleSetter),
    QN_ENTRY(doubleGetter),
    QN_ENTRY(doubleSetter),
    QN_ENTRY(stringGetter),
    QN_ENTRY(stringSetter),
    QN_ENTRY(objGetter),
    QN_ENTRY(objSetter),
    QN_ENTRY(arrayGetter),
    QN_ENTRY(arraySetter),
    // The dialect's arrays; their element operations are reached through
    // each array's own table.
    QN_ENTRY(CreateArray),
    QN_ENTRY(RuntimeLockArray),
    QN_ENTRY(RuntimeUnlockArray),
    QN_ENTRY(RuntimeLockUnlockArrays),
    QN_ENTRY(RuntimeUBound),
    QN_ENTRY(RuntimeUBound2Param),
    QN_ENTRY(RuntimeCreateArrayCastWrapper),
    // Start-up protocol, the application and its loop.
    QN_ENTRY(RuntimeInitExternalClasses),
    QN_ENTRY(RuntimeRegisterAppObject),
    QN_ENTRY(RuntimeRegisterConsoleAppObject),
    QN_ENTRY(RuntimeRun),
    QN_ENTRY(getAppObject),
    QN_ENTRY(ApplicationInitializer),
    QN_ENTRY(ApplicationFinalizer),
    QN_ENTRY(AppAutoCloseGetter),
    QN_ENTRY(AppAutoCloseSetter),
    QN_ENTRY(AppBalloonHelpVisibleGetter),
    QN_ENTRY(AppBalloonHelpVisibleSetter),
    QN_ENTRY(AppMenuBarGetter),
    QN_ENTRY(AppMenuBarSetter),
    QN_ENTRY(AppDockItemGetter),
    QN_ENTRY(AppIntegerVersionStuffGetter),
    QN_ENTRY(AppStringVersionStuffGetter),
    QN_ENTRY(AppSleepCurrentThread),
    QN_ENTRY(AppGetCurrentEventTime),
    QN_ENTRY(AppFolderItemGetter),
    QN_ENTRY(appResourceForkGetter),
    QN_ENTRY(appMouseCursorSetter),
    QN_ENTRY(ApplicationNewDocument),
    QN_ENTRY(ApplicationOpenDocument),
    QN_ENTRY(ApplicationAddMenuHandler),
    QN_ENTRY(ApplicationAddPollableObject),
    QN_ENTRY(ApplicationRemovePollableObject),
    QN_ENTRY(QN_ApplicationQuit),
    QN_ENTRY(RuntimeDoEvents),
    QN_ENTRY(RuntimeShowModal),
    QN_ENTRY(DisableAutoWaitCursor),
    QN_ENTRY(EnableAutoWaitCursor),
    // Timers.
    QN_ENTRY(RuntimeTimerConstructor),
    QN_ENTRY(RuntimeTimerDestructor),
    QN_ENTRY(timerModeSetter),
    QN_ENTRY(timerPeriodSetter),
    QN_ENTRY(RuntimeTimerReset),
    QN_ENTRY(TimerAddActionNotificationReceiver),
    QN_ENTRY(TimerRemoveActionNotificationReceiver),
    // Resources of the application image.
    QN_ENTRY(RuntimeGetBitmapFromResourceManager),
    QN_ENTRY(RuntimeGetCursorFromResourceManager),
    QN_ENTRY(RuntimeGetSoundFromResourceManager),
    QN_ENTRY(RuntimeGetTextFileFromResourceManager),
    // Console applications.
    QN_ENTRY(ConsoleApplicationInitializer),
    QN_ENTRY(DaemonizeApp),
    QN_ENTRY(RuntimeStdInputReadLine),
    QN_ENTRY(RuntimeStdInputRead),
    QN_ENTRY(RuntimeStdInputEof),
    QN_ENTRY(RuntimeStdInputError),
    QN_ENTRY(RuntimeStdInputAsSocket),
    QN_ENTRY(RuntimeStdOutputStreamWriteLine),
    QN_ENTRY(RuntimeStdOutputStreamWrite),
    QN_ENTRY(RuntimeStdOutFlush),
    QN_ENTRY(RuntimeStdOutputError),
    QN_ENTRY(RuntimeStdOutputAsSocket),
    QN_ENTRY(RuntimeConsolePrint),
    QN_ENTRY(RuntimeConsoleInput),
    QN_ENTRY(RuntimeGetStdIn),
    QN_ENTRY(RuntimeGetStdOut),
    QN_ENTRY(RuntimeGetStdErr),
    // FolderItem (until the files layer brings its own rows).
    QN_ENTRY(FolderItemDestructor),
    QN_ENTRY(fileAbsolutePathGetter),
    // Text built-ins: string functions, number text, Format, line endings.
    QN_ENTRY(StringLeft),
    QN_ENTRY(StringDBCSLeft),
    QN_ENTRY(StringRight),
    QN_ENTRY(StringDBCSRight),
    QN_ENTRY(StringMid2),
    QN_ENTRY(StringMid3),
    QN_ENTRY(StringDBCSMid2),
    QN_ENTRY(StringDBCSMid3),
    QN_ENTRY(StringLen),
    QN_ENTRY(StringDBCSLen),
    QN_ENTRY(StringAsc),
    QN_ENTRY(StringDBCSAsc),
    QN_ENTRY(StringInStr),
    QN_ENTRY(StringExtendsInStr),
    QN_ENTRY(StringInStrB),
    QN_ENTRY(StringExtendsInStrB),
    QN_ENTRY(StringUCase),
    QN_ENTRY(StringLCase),
    QN_ENTRY(StringTitleCase),
    QN_ENTRY(StringStrCompare),
    QN_ENTRY(RuntimeStringCompare),
    QN_ENTRY(StringReplace),
    QN_ENTRY(StringReplaceAll),
    QN_ENTRY(StringReplaceB),
    QN_ENTRY(StringReplaceAllB),
    QN_ENTRY(StringCountFields),
    QN_ENTRY(StringCountFieldsB),
    QN_ENTRY(StringNthField),
    QN_ENTRY(StringNthFieldB),
    QN_ENTRY(StringSplit),
    QN_ENTRY(StringSplitB),
    QN_ENTRY(StringJoin),
    QN_ENTRY(runTrim),
    QN_ENTRY(runLTrim),
    QN_ENTRY(runRTrim),
    QN_ENTRY(StringStr),
    QN_ENTRY(runCStr),
    QN_ENTRY(StringVal),
    QN_ENTRY(runCDbl),
    QN_ENTRY(StringChr),
    QN_ENTRY(StringDBCSChr),
    QN_ENTRY(StringFormat),
    QN_ENTRY(StringFindByte),
    QN_ENTRY(RuntimeGetEndOfLineObject),
    QN_ENTRY(RuntimeReplaceLineEndings),
    QN_ENTRY(getMacEndOfLine),
    QN_ENTRY(getWin32EndOfLine),
    QN_ENTRY(getUNIXEndOfLine),
    QN_ENTRY(RuntimeEndOfLine),
    QN_ENTRY(RuntimeEndOfLineAdd),
    QN_ENTRY(RuntimeEndOfLineAddRight),
    QN_ENTRY(RuntimeEndOfLineCompare),
    QN_ENTRY(RuntimeBin),
    QN_ENTRY(RuntimeHex),
    QN_ENTRY(RuntimeOct),
    QN_ENTRY(RuntimeIsNumeric),
    QN_ENTRY(RuntimeTypeOfNumeric),
    QN_ENTRY(RuntimeTicks),
    QN_ENTRY(RuntimeMicroseconds),
    QN_ENTRY(RuntimeBackgroundTask),
    // The plug-in interface and the plug-in registrations.
    QN_ENTRY(QUILGetCommandLineForUnix),
    QN_ENTRY(QUILBuildString),
    QN_ENTRY(QUILLockObject),
    QN_ENTRY(QUILUnlockObject),
    QN_ENTRY(QUILLockString),
    QN_ENTRY(QUILUnlockString),
    QN_ENTRY(QUILGetStringEncoding),
    QN_ENTRY(QUILSetStringEncoding),
    QN_ENTRY(QUILConvertString),
    QN_ENTRY(QUILGetFontEncoding),
    QN_ENTRY(QUILStripAmpersands),
    QN_ENTRY(StringGetCString),
    QN_ENTRY(StringGetPString),
    QN_ENTRY(PluginResolveEntryPoint),
    QN_ENTRY(PluginRegisterClass),
    QN_ENTRY(PluginRegisterClassExtension),
    QN_ENTRY(PluginRegisterInterface),
    QN_ENTRY(PluginRegisterModule),
    QN_ENTRY(PluginRegisterMethod),
    QN_ENTRY(PluginNewInstance),
    QN_ENTRY(PluginNewOfSameClass),
    QN_ENTRY(PluginInterpretConstantValue),
    QN_ENTRY(PluginDefaultControlFont),
    QN_ENTRY(PluginDefaultControlCaption),
    QN_ENTRY(PluginDefaultControlFontSize),
    QN_ENTRY(PluginMarkSocketUsage),
    QN_ENTRY(pluginObjectType),
    QN_ENTRY(RegisterPluginExports),
    QN_ENTRY(RegisterPluginVersion),
    QN_ENTRY(RegisterDataSource),
    QN_ENTRY(RegisterDataSourceInterface),
    QN_ENTRY(DesignAddDataSource),
    QN_ENTRY(GetInterfaceRoutine),
    QN_ENTRY(GetEventInstance),
    QN_ENTRY(GetEventInstancePPC),
    QN_ENTRY(Win32InstallPlugins),
    QN_ENTRY(RuntimeLookupPluginEntrypoint),
    QN_ENTRY(RuntimeAllocatePluginEntrypointsTable),
    // Soft declares.
    QN_ENTRY(LoadFunctionPointerFromLibrary),
    QN_ENTRY(IsFunctionAvailable),
    // Text encodings: the TextEncoding and TextConverter classes, the
    // global functions on encodings and the Encodings module.
    QN_ENTRY(GetTEObjectFromEncoding),
    QN_ENTRY(textEncodingBaseGetter),
    QN_ENTRY(textEncodingVariantGetter),
    QN_ENTRY(textEncodingFormatGetter),
    QN_ENTRY(textEncodingInternetName),
    QN_ENTRY(TextEncodingChr),
    QN_ENTRY(TextEncodingEquals),
    QN_ENTRY(textConverterDestructor),
    QN_ENTRY(textConverterConvert),
    QN_ENTRY(textConverterClear),
    QN_ENTRY(StringGetEncoding),
    QN_ENTRY(StringSetEncoding),
    QN_ENTRY(StringConvertEncoding),
    QN_ENTRY(getTextEncoding),
    QN_ENTRY(getInternetTextEncoding),
    QN_ENTRY(getFontTextEncoding),
    QN_ENTRY(getTextConverter),
    QN_ENTRY(guessJapaneseEncoding),
    QN_ENTRY(GetEncodingsObject),
    QN_ENTRY(EncodingsGetter),
    QN_ENTRY(EncodingsGetFromCode),
    // Cooperative threads and the stack window.
    QN_ENTRY(YieldToNextThread),
    QN_ENTRY(QUILGetCurrentThread),
    QN_ENTRY(RuntimeStackCheck),
    QN_ENTRY(QUILGetStackLimit),
    QN_ENTRY(QUILSetStackLimit),
    QN_ENTRY(SleepCurrentThreadMs),
    QN_ENTRY(ThreadInitializer),
    QN_ENTRY(threadRun),
    QN_ENTRY(ThreadSuspend),
    QN_ENTRY(ThreadResume),
    QN_ENTRY(ThreadSleep),
    QN_ENTRY(ThreadGetStackSize),
    QN_ENTRY(ThreadSetStackSize),
    QN_ENTRY(ThreadGetID),
    QN_ENTRY(ThreadGetPriority),
    QN_ENTRY(ThreadSetPriority),
    QN_ENTRY(ThreadGetState),
    // Semaphore, CriticalSection and Mutex.
    QN_ENTRY(SemaphoreInitializer),
    QN_ENTRY(SemaphoreFinalizer),
    QN_ENTRY(Semaphore_Constructor),
    QN_ENTRY(Semaphore_Signal),
    QN_ENTRY(Semaphore_TrySignal),
    QN_ENTRY(semaphore_release),
    QN_ENTRY(CriticalSectionInitializer),
    QN_ENTRY(CriticalSectionFinalizer),
    QN_ENTRY(criticalsection_enter),
    QN_ENTRY(CriticalSection_TryEnter),
    QN_ENTRY(criticalsection_leave),
    QN_ENTRY(MutexInitializer),
    QN_ENTRY(MutexFinalizer),
    QN_ENTRY(MutexContructor),
    QN_ENTRY(MutexLock),
    QN_ENTRY(MutexTryLock),
    QN_ENTRY(MutexUnlock),
};

const int32_t kStaticRelocEntryCount = sizeof kStaticRelocEntries / sizeof kStaticRelocEntries[0];
