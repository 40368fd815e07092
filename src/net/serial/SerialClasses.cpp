// The class descriptions of Serial and SerialPort, bound to the entry
// points of Serial.cpp and SerialDevice.cpp.
#include "builtins/encodings/TextEncoding.h"
#include "net/serial/Serial.h"
#include "net/serial/SerialDevice.h"
#include "objects/classes/ClassSpec.h"
#include "runtime/app/ApplicationInterfaces.h"

namespace {

// Flags of the rows that are no plain console-safe rows.
constexpr uint32_t kPortFlags = kRowOtherPlatform | kRowConsoleSafe;
// For the modem lines that have a getter and no setter.
constexpr uint32_t kLiveLineFlags = kRowCarriedSetting | kRowConsoleSafe;
constexpr uint32_t kReadOnlyFlags = kRowConsoleSafe | kRowRunTimeOnly;

// The element type is the integer type. It serves the second form of LineChangeNotification, which
// takes a ready array.
const ArrayType kIntegerArray = {kTypeArray, AsType(&gIntegerType), 1};

// The field's byte offset travels as the row's parameter, so one getter and setter pair serves
// Bits, Stop, Parity and Port. The offset must be one inside SerialObject.
constexpr PropertySpec ShortField(const char* name, size_t offset) {
  return Property(name, gIntegerType, QN_ROUTINE(shortGetter), QN_ROUTINE(shortSetter))
      .Parameter((int32_t)offset);
}

// The parameter is the line number, which LineStateGetter uses as an index into its table of modem
// bits. A read therefore asks the device, and gives false while the port is closed.
constexpr PropertySpec Line(const char* name, int32_t line) {
  return Property(name, gBooleanType, QN_ROUTINE(LineStateGetter), QN_ROUTINE(LineStateSetter))
      .Parameter(line);
}

// The other end of the cable drives these lines, so there is no setter.
constexpr PropertySpec LiveLine(const char* name, int32_t line) {
  return Property(name, gBooleanType, QN_ROUTINE(LineStateGetter))
      .Parameter(line)
      .Flags(kLiveLineFlags);
}

// Sets no parameter: a getter that needs one, as intGetter needs the offset of lastErrorCode, has
// it added in the row.
constexpr PropertySpec ReadOnly(const char* name, Routine getter) {
  return Property(name, gIntegerType, getter).Flags(kReadOnlyFlags);
}

// serialReset programs the device from Baud, Bits, Stop, Parity, XON and CTS. Port and SerialPort
// matter only to serialOpen, where a SerialPort that is set wins over Port.
constexpr PropertySpec kSerialProperties[] = {
    FieldProperty("Baud", gIntegerType, offsetof(SerialObject, baud)),
    ShortField("Bits", offsetof(SerialObject, bits)),
    ShortField("Stop", offsetof(SerialObject, stop)),
    ShortField("Parity", offsetof(SerialObject, parity)),
    ShortField("Port", offsetof(SerialObject, port)).Flags(kPortFlags),
    FieldProperty("XON", gBooleanType, offsetof(SerialObject, xonFlowControl)),
    FieldProperty("DTR", gBooleanType, offsetof(SerialObject, dtrFlowControl)),
    FieldProperty("CTS", gBooleanType, offsetof(SerialObject, ctsFlowControl)),
    Line("DataTerminalReady", kSerialLineDTR),
    Line("RequestToSend", kSerialLineRTS),
    LiveLine("ClearToSend", kSerialLineCTS),
    LiveLine("DataSetReady", kSerialLineDSR),
    LiveLine("DataCarrierDetect", kSerialLineDCD),
    LiveLine("RingIndicator", kSerialLineRI),
    FieldProperty("SerialPort", SerialPortClassDefinition, offsetof(SerialObject, serialPort))
        .Flags(kReadOnlyFlags),
    ReadOnly("Win32DriverHandle", QN_ROUTINE(GetWin32DriverHandle)).Value(-3),
    ReadOnly("MacInDriverRefNum", QN_ROUTINE(GetMacInputDriverRef)).Value(-2),
    ReadOnly("MacOutDriverRefNum", QN_ROUTINE(GetMacOutputDriverRef)).Value(-2),
    ReadOnly("PosixDescriptor", QN_ROUTINE(GetPosixDescriptor)).Value(-9),
    ReadOnly("LastErrorCode", QN_ROUTINE(intGetter))
        .Parameter((int32_t)offsetof(SerialObject, lastErrorCode)),
    ReadOnly("BytesAvailable", QN_ROUTINE(SerialBytesAvailable)),
    ReadOnly("BytesLeftToSend", QN_ROUTINE(SerialBytesLeftToSend)),
};

constexpr ParameterSpec kWrite[] = {{"str", gStringType}};
// The byte count must be given; the encoding may be left out.
constexpr ParameterSpec kRead[] = {{"byteCount", gIntegerType},
                                   Optional("encoding", TextEncodingClassDefinition)};
constexpr ParameterSpec kEncoding[] = {Optional("encoding", TextEncodingClassDefinition)};
// The caller lists the line numbers one by one here, and passes them as one array in the next
// form. Both rows name SerialWatchLines, so a change to that routine has to suit both.
constexpr ParameterSpec kLinesMarked[] = {ParamArray("linesToWatch", gIntegerType)};
constexpr ParameterSpec kLinesArray[] = {{"linesToWatch", kIntegerArray}};

// Poll is bound to serialTick, the routine that SerialPollAll runs for each listed object, so a
// program's own call does the same work as the main loop's. ReadError and WriteError share one
// routine and cannot give different answers.
constexpr MethodSpec kSerialMethods[] = {
    Function("Open", gBooleanType, QN_ROUTINE(serialOpen)),
    Sub("Close", QN_ROUTINE(serialClose)),
    Sub("Write", kWrite, QN_ROUTINE(serialWrite)),
    Function("Read", gStringType, kRead, QN_ROUTINE(serialRead)),
    Function("ReadAll", gStringType, kEncoding, QN_ROUTINE(serialReadAll)),
    Sub("XmitWait", QN_ROUTINE(serialXmitWait)),
    Sub("Flush", QN_ROUTINE(serialFlush)),
    Sub("Poll", QN_ROUTINE(serialTick)),
    Sub("Reset", QN_ROUTINE(serialReset)),
    Sub("LeaveDTROnClose", QN_ROUTINE(serialLeaveDTROnClose)),
    Function("LookAhead", gStringType, kEncoding, QN_ROUTINE(serialLookahead)),
    Sub("SetBreak", QN_ROUTINE(serialSetBreak)),
    Sub("ClearBreak", QN_ROUTINE(serialClearBreak)),
    Function("EOF", gBooleanType, QN_ROUTINE(SerialEof)),
    Function("ReadError", gBooleanType, QN_ROUTINE(SerialError)),
    Function("WriteError", gBooleanType, QN_ROUTINE(SerialError)),
    Sub("LineChangeNotification", kLinesMarked, QN_ROUTINE(SerialWatchLines)),
    Sub("LineChangeNotification", kLinesArray, QN_ROUTINE(SerialWatchLines)),
};

// The pointers are constant but the declarations are not: SerialReportErrno raises
// SerialErrorEvent through the same object that is listed here.
EventDecl* const kSerialEvents[] = {&SerialDataAvailableEvent, &SerialErrorEvent,
                                    &SerialLineStateChangedEvent};

// Holds the getters, not the definitions, so the table can be a compile-time constant.
constexpr DefinitionGetter kInterfaces[] = {ReadableInterfaceDefinition,
                                            WriteableInterfaceDefinition};

// NewSerialPort fills these fields: the three names all start as the device path, and the two
// speeds are fixed figures.
constexpr PropertySpec kSerialPortProperties[] = {
    FieldProperty("Name", gStringType, offsetof(SerialPortObject, name)).ReadOnly(),
    FieldProperty("InputDriverName", gStringType, offsetof(SerialPortObject, inputDriverName))
        .ReadOnly(),
    FieldProperty("OutputDriverName", gStringType, offsetof(SerialPortObject, outputDriverName))
        .ReadOnly(),
    FieldProperty("RatedSpeed", gIntegerType, offsetof(SerialPortObject, ratedSpeed)).ReadOnly(),
    FieldProperty("MaximumSpeed", gIntegerType, offsetof(SerialPortObject, maximumSpeed))
        .ReadOnly(),
};

// The devices, found by number or by path (the System module offers
// them).
constexpr Routine kSerialPortEntryPoints[] = {
    QN_ROUTINE(getSerialPortCount), QN_ROUTINE(getSerialPort), QN_ROUTINE(getSerialPortByPath)};

}  // namespace

// The initializer and finalizer also keep the object on the list that SerialPollAll walks. An
// object freed while still linked would leave a dangling pointer there.
constexpr ClassSpec kSerialClass = ClassSpec("Serial", SerialClassDefinition, sizeof(SerialObject))
                                   .ConsoleSafe()
                                   .Initializer(QN_ROUTINE(RuntimeSerialInitializer))
                                   .Finalizer(QN_ROUTINE(RuntimeSerialFinalizer))
                                   .Properties(kSerialProperties)
                                   .Methods(kSerialMethods)
                                   .Events(kSerialEvents)
                                   .Interfaces(kInterfaces);

// There is no initializer, because NewSerialPort sets the fields after allocation. The finalizer
// matters because each name field owns a reference.
constexpr ClassSpec kSerialPortClass =
    ClassSpec("SerialPort", SerialPortClassDefinition, sizeof(SerialPortObject))
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(SerialPortDestructor))
        .Properties(kSerialPortProperties)
        .EntryPoints(kSerialPortEntryPoints);

// The class description and this function refer to each other. That works because the description
// takes only the function's address.
ObjectDefinition* SerialClassDefinition() { return DefinitionOf<kSerialClass>(); }
ObjectDefinition* SerialPortClassDefinition() { return DefinitionOf<kSerialPortClass>(); }
