// The dialect's serial ports: the class Serial, a port with buffered,
// non-blocking input and output that the main loop polls, and the class
// SerialPort, which names a device. Compiled code reads the fields of both,
// so their layouts are fixed. The device work (termios, modem lines) is in
// SerialDevice.h; the list of Serial objects and their poll in
// SerialPorts.h.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <termios.h>

#include "objects/core/RuntimeObject.h"
#include "objects/core/RuntimeArray.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/Events.h"
#include "support/containers/IntMap.h"
#include "support/strings/StringRecord.h"

// The class's constants.
enum : int32_t {
  kSerialBaud300 = 0,
  kSerialBaud9600 = 8,
  kSerialBaud57600 = 13,
  kSerialBaud230400 = 15,
  kSerialParityNone = 0,
  kSerialParityOdd = 1,
  kSerialParityEven = 2,
  kSerialStopBits1 = 0,
  kSerialStopBits15 = 1,
  kSerialStopBits2 = 2,
  kSerialBits5 = 0,
  kSerialBits6 = 1,
  kSerialBits7 = 2,
  kSerialBits8 = 3,
  kSerialNoError = 0,
  kSerialAccessDenied = 100,
  kSerialPortNotFound = 101,
  kSerialInvalidOptions = 102,
};

// The most the receive buffer holds: the port is not read while it is full,
// and the device's own buffer holds what comes on (flow control, where it
// is set, stops the sender; without it the device drops what overflows,
// as it does for any reader too slow).
enum : int32_t { kSerialReceiveBufferLimit = 4 * 1024 * 1024 };

// The modem lines by number (LineStateGetter's parameter, the watch mask's
// bits) and the constants LineStateChanged reports them by (1 << number).
enum : int32_t {
  kSerialLineDTR = 0,
  kSerialLineRTS = 1,
  kSerialLineCTS = 2,
  kSerialLineDCD = 3,
  kSerialLineRI = 4,
  kSerialLineDSR = 5,
  kSerialLineCount = 6,
};

struct SerialObject {
  RuntimeObject header;
  int16_t bits;                 // Bits: Bits5 .. Bits8
  int16_t stop;                 // Stop: StopBits1, StopBits15, StopBits2
  int16_t parity;               // Parity
  int16_t port;                 // Port: used when SerialPort is nil
  int32_t baud;                 // Baud: Baud300 .. Baud230400, or a termios speed code
  uint8_t dtrWanted;            // the DTR line to assert
  uint8_t rtsWanted;            // the RTS line to assert
  uint8_t dtrFlowControl;       // DTR
  uint8_t ctsFlowControl;       // CTS
  uint8_t xonFlowControl;       // XON
  uint8_t open;
  uint8_t leaveDTROnClose;
  RuntimeObject* serialPort;    // SerialPort
  int32_t lastErrorCode;        // LastErrorCode
  IntMap<bool>* lineStates;     // the watched lines' last seen states
  int32_t watchMask;            // bit i: line i is watched
  int32_t descriptor;
  struct termios* savedSettings;  // the device's own, restored at close
  uint8_t dataAvailable;
  stringStorage* sendBuffer;
  stringStorage* receiveBuffer;
  SerialObject* next;           // the list of every Serial object
  uint8_t breakOn;              // SetBreak: a break is sent at every poll
};
static_assert(offsetof(SerialObject, bits) == 24, "serial layout");
static_assert(offsetof(SerialObject, stop) == 26, "serial layout");
static_assert(offsetof(SerialObject, parity) == 28, "serial layout");
static_assert(offsetof(SerialObject, port) == 30, "serial layout");
static_assert(offsetof(SerialObject, baud) == 32, "serial layout");
static_assert(offsetof(SerialObject, dtrWanted) == 36, "serial layout");
static_assert(offsetof(SerialObject, rtsWanted) == 37, "serial layout");
static_assert(offsetof(SerialObject, dtrFlowControl) == 38, "serial layout");
static_assert(offsetof(SerialObject, ctsFlowControl) == 39, "serial layout");
static_assert(offsetof(SerialObject, xonFlowControl) == 40, "serial layout");
static_assert(offsetof(SerialObject, open) == 41, "serial layout");
static_assert(offsetof(SerialObject, leaveDTROnClose) == 42, "serial layout");
static_assert(offsetof(SerialObject, serialPort) == 44, "serial layout");
static_assert(offsetof(SerialObject, lastErrorCode) == 48, "serial layout");
static_assert(offsetof(SerialObject, lineStates) == 52, "serial layout");
static_assert(offsetof(SerialObject, watchMask) == 56, "serial layout");
static_assert(offsetof(SerialObject, descriptor) == 60, "serial layout");
static_assert(offsetof(SerialObject, savedSettings) == 64, "serial layout");
static_assert(offsetof(SerialObject, dataAvailable) == 68, "serial layout");
static_assert(offsetof(SerialObject, sendBuffer) == 72, "serial layout");
static_assert(offsetof(SerialObject, receiveBuffer) == 76, "serial layout");
static_assert(offsetof(SerialObject, next) == 80, "serial layout");
static_assert(offsetof(SerialObject, breakOn) == 84, "serial layout");
static_assert(sizeof(SerialObject) == 88, "serial layout");
static_assert(sizeof(struct termios) == 60, "the saved settings are 60 bytes");

struct SerialPortObject {
  RuntimeObject header;
  stringStorage* name;              // Name: the device's path
  stringStorage* inputDriverName;   // InputDriverName
  stringStorage* outputDriverName;  // OutputDriverName
  int32_t ratedSpeed;               // RatedSpeed
  int32_t maximumSpeed;             // MaximumSpeed
};
static_assert(offsetof(SerialPortObject, name) == 24, "serial port layout");
static_assert(offsetof(SerialPortObject, inputDriverName) == 28, "serial port layout");
static_assert(offsetof(SerialPortObject, outputDriverName) == 32, "serial port layout");
static_assert(offsetof(SerialPortObject, ratedSpeed) == 36, "serial port layout");
static_assert(offsetof(SerialPortObject, maximumSpeed) == 40, "serial port layout");
static_assert(sizeof(SerialPortObject) == 44, "serial port layout");

inline SerialObject* SerialFields(RuntimeObject* object) {
  return reinterpret_cast<SerialObject*>(object);
}

ObjectDefinition* SerialClassDefinition();
ObjectDefinition* SerialPortClassDefinition();
extern const ClassSpec kSerialClass;
extern const ClassSpec kSerialPortClass;

inline Event<void(RuntimeObject*)> SerialDataAvailableEvent{SerialClassDefinition,
                                                            "DataAvailable", "", kRowConsoleSafe};
inline Event<void(RuntimeObject*)> SerialErrorEvent{SerialClassDefinition, "Error", "",
                                                    kRowConsoleSafe};
inline Event<void(RuntimeObject*, RuntimeArray*)> SerialLineStateChangedEvent{
    SerialClassDefinition, "LineStateChanged", "changedLines() as Integer", kRowConsoleSafe};

extern "C" {
void RuntimeSerialInitializer(RuntimeObject* self);
void RuntimeSerialFinalizer(RuntimeObject* self);
void SerialPortDestructor(RuntimeObject* self);

void serialClose(RuntimeObject* self);
void serialWrite(RuntimeObject* self, stringStorage* text);
stringStorage* serialRead(RuntimeObject* self, int32_t byteCount, RuntimeObject* encoding);
stringStorage* serialReadAll(RuntimeObject* self, RuntimeObject* encoding);
stringStorage* serialLookahead(RuntimeObject* self, RuntimeObject* encoding);
void serialFlush(RuntimeObject* self);
// One poll of the port: a break, the bytes waiting to be sent, the bytes
// that came, then DataAvailable and LineStateChanged. Nothing while the
// polls are held or the port is closed.
void serialTick(RuntimeObject* self);
bool SerialEof(RuntimeObject* self);
bool SerialError(RuntimeObject* self);
void SerialWatchLines(RuntimeObject* self, RuntimeArray* linesToWatch);

// Properties: getters take the row's parameter, setters the value after it.
int32_t SerialBytesAvailable(RuntimeObject* self, int32_t parameter);
int32_t SerialBytesLeftToSend(RuntimeObject* self, int32_t parameter);
void LineStateSetter(RuntimeObject* self, int32_t line, bool value);
int32_t GetWin32DriverHandle(RuntimeObject* self, int32_t parameter);
int32_t GetMacInputDriverRef(RuntimeObject* self, int32_t parameter);
int32_t GetMacOutputDriverRef(RuntimeObject* self, int32_t parameter);
int32_t GetPosixDescriptor(RuntimeObject* self, int32_t parameter);
}
