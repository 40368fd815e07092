// The descriptions of _SystemClass and _QuicktimeInstallStatus, and the
// members of _SystemClass that higher layers provide.
#include "builtins/platform/InertPlatform.h"
#include "builtins/system/SystemModule.h"
#include "objects/classes/ClassSpec.h"
#include "runtime/linking/SoftDeclare.h"

namespace {

// These three classes are referred to by text, where KeyChain below is given its definition
// function, so this table needs no declaration of such a function for them.
constexpr TypeRef kNetworkInterface = TypeRef::Named("NetworkInterface");
constexpr TypeRef kPicture = TypeRef::Named("Picture");
constexpr TypeRef kSerialPort = TypeRef::Named("SerialPort");

// Rows of two kinds stand here. QN_ROUTINE binds a function directly, while ProvidedRoutine goes
// through the ProvidedMember variable of SystemModule.h, so a read before the owning layer has
// started answers 0, False or nil. Only KeyScript and KeyChain pass a second routine, the setter;
// a new writable property needs one too.
constexpr PropertySpec kSystemProperties[] = {
    Property("MouseX", gIntegerType, ProvidedRoutine<SystemMouseX>()),
    Property("MouseY", gIntegerType, ProvidedRoutine<SystemMouseY>()),
    Property("MouseDown", gBooleanType, ProvidedRoutine<SystemMouseDown>()),
    Property("KeyScript", gIntegerType, QN_ROUTINE(systemGetKeyScript),
             QN_ROUTINE(systemSetKeyScript)),
    Property("PPPStatus", gIntegerType, ProvidedRoutine<SystemPPPStatus>()),
    Property("Quicktime", QuickTimeInstallStatusClassDefinition,
             QN_ROUTINE(systemGetQTInstallStatus)),
    Property("KeyChain", KeyChainClassDefinition, QN_ROUTINE(systemGetDefaultKeyChain),
             QN_ROUTINE(systemSetDefaultKeyChain)),
    Property("KeyChainCount", gIntegerType, QN_ROUTINE(systemGetKeyChainCount)),
    Property("Cursors", TypeRef::Named("_Cursors"), ProvidedRoutine<SystemCursors>()),
    Property("NetworkInterfaceCount", gIntegerType,
             ProvidedRoutine<SystemInterfaceCount>()),
    Property("PenPressure", gSingleType, QN_ROUTINE(SystemGetPenPressure)),
    Property("PenType", gIntegerType, QN_ROUTINE(SystemGetPenType)),
    Property("Network", TypeRef::Named("Network"), ProvidedRoutine<SystemNetwork>()),
    Property("SerialPortCount", gIntegerType,
             ProvidedRoutine<SystemSerialPortCount>()),
};

// ByRef matches the int32_t* that systemGestalt takes: the routine writes 0 through it and answers
// False for whatever code is asked.
constexpr ParameterSpec kGestalt[] = {{"code", gStringType}, ByRef("result", gIntegerType)};
constexpr ParameterSpec kPixel[] = {{"x", gIntegerType}, {"y", gIntegerType}};
constexpr ParameterSpec kUserInteraction[] = {{"UserInteraction", gBooleanType}};
// Shared by GetNetworkInterface and the numbered form of SerialPort.
constexpr ParameterSpec kIndex[] = {{"Index", gIntegerType}};
constexpr ParameterSpec kButton[] = {{"button", gIntegerType}};
constexpr ParameterSpec kName[] = {{"Name", gStringType}};
// Its string type is what sets the second SerialPort apart from the one taking kIndex.
constexpr ParameterSpec kPath[] = {{"path", gStringType}};
// SystemLogPriority turns level into a syslog priority: 1003 becomes 3, and a level outside 1000
// to 1007, such as 5, is logged as informational.
constexpr ParameterSpec kLog[] = {{"level", gIntegerType}, {"message", gStringType}};
constexpr ParameterSpec kMessage[] = {{"message", gStringType}};
constexpr ParameterSpec kFunctionAvailable[] = {{"functionName", gStringType},
                                                {"libraryName", gStringType}};
// The order and types must follow the signature of SystemDrawWindowMember after its object: a
// string, three integers, four booleans, the picture object, a boolean and the colour as uint32_t.
// Changing a row here means changing that signature and the function provided for it.
constexpr ParameterSpec kDrawWindow[] = {
    {"title", gStringType},         {"width", gIntegerType},
    {"height", gIntegerType},       {"frameType", gIntegerType},
    {"minBox", gBooleanType},       {"maxBox", gBooleanType},
    {"closeBox", gBooleanType},     {"growBox", gBooleanType},
    {"backDrop", kPicture},         {"stretchBackDrop", gBooleanType},
    {"pictureFillColor", gColorType},
};
// The three ByRef rows reach SystemGetWindowMetrics as pointers; it sets each non-null one to 0,
// whatever the frameType.
constexpr ParameterSpec kWindowMetrics[] = {
    {"frameType", gIntegerType},
    ByRef("captionHeight", gIntegerType),
    ByRef("borderWidth", gIntegerType),
    ByRef("borderHeight", gIntegerType),
};

// Each row's parameter list has to agree with the arguments its routine takes after the object.
// SerialPort appears twice, told apart by an integer or a string argument. EnvironmentVariable is
// a function that can also be assigned to: kName lists only the name, and the setter receives the
// new value as a further argument after it.
constexpr MethodSpec kSystemMethods[] = {
    Function("Gestalt", gBooleanType, kGestalt, QN_ROUTINE(systemGestalt)),
    Function("CommandLine", gStringType, QN_ROUTINE(SystemGetCommandLine)),
    Function("Pixel", gColorType, kPixel, ProvidedRoutine<SystemPixel>()),
    Sub("PPPConnect", kUserInteraction, ProvidedRoutine<SystemPPPConnect>()),
    Sub("PPPDisconnect", ProvidedRoutine<SystemPPPDisconnect>()),
    Function("GetNetworkInterface", kNetworkInterface, kIndex,
             ProvidedRoutine<SystemInterfaceObject>()),
    Function("SerialPort", kSerialPort, kIndex, ProvidedRoutine<SystemSerialPort>()),
    Function("SerialPort", kSerialPort, kPath,
             ProvidedRoutine<SystemSerialPortByPath>()),
    Function("PenButtonPushed", gBooleanType, kButton, QN_ROUTINE(SystemGetPenButton)),
    Function("EnvironmentVariable", gStringType, kName, QN_ROUTINE(SystemGetEnvVariable))
        .Setter(QN_ROUTINE(SystemSetEnvVariable)),
    Sub("Log", kLog, QN_ROUTINE(SystemLogger)),
    Sub("DebugLog", kMessage, QN_ROUTINE(SystemDebugLogger)),
    Function("IsFunctionAvailable", gBooleanType, kFunctionAvailable,
             QN_ROUTINE(IsFunctionAvailable)),
    Function("_DrawWindow", kPicture, kDrawWindow,
             ProvidedRoutine<SystemDrawWindowMember>()),
    Sub("_GetWindowMetrics", kWindowMetrics, QN_ROUTINE(SystemGetWindowMetrics)),
};

// The global function System, which is called without an object and so is listed apart from the
// methods.
constexpr Routine kSystemEntryPoints[] = {QN_ROUTINE(getSystemObject)};

constexpr PropertySpec kQuickTimeProperties[] = {
    Property("Installed", gBooleanType, QN_ROUTINE(QTInstalledGetter)),
};

}  // namespace

// The extern declaration in SystemModule.h gives this constant external linkage; a constexpr
// object is otherwise local to its file. The spec takes SystemClassDefinition as a function and
// does not call it, which lets the two refer to each other.
constexpr ClassSpec kSystemClass = ClassSpec("_SystemClass", SystemClassDefinition,
                                             sizeof(SystemObject))
                                       .ConsoleSafe()
                                       .Properties(kSystemProperties)
                                       .Methods(kSystemMethods)
                                       .EntryPoints(kSystemEntryPoints);

// Instances hold nothing beyond the object header, so the size of SystemObject serves for this
// class as well.
constexpr ClassSpec kQuickTimeInstallStatusClass =
    ClassSpec("_QuicktimeInstallStatus", QuickTimeInstallStatusClassDefinition,
              sizeof(SystemObject))
        .ConsoleSafe()
        .Properties(kQuickTimeProperties);

ObjectDefinition* SystemClassDefinition() { return DefinitionOf<kSystemClass>(); }
ObjectDefinition* QuickTimeInstallStatusClassDefinition() {
  return DefinitionOf<kQuickTimeInstallStatusClass>();
}
