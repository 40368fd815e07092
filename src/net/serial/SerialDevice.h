// The serial devices on termios: finding them, opening one exclusively and
// without blocking, programming its line settings, moving bytes without
// blocking, the modem lines, breaks, and draining output. It works on the
// fields of a Serial object (Serial.h); every failure is stored in the
// object's LastErrorCode and raises its Error event.
#pragma once
#include <stdint.h>

#include "net/serial/Serial.h"
#include "support/strings/String.h"

// "/dev/tts/" when /dev/tts is a folder, else "/dev/ttyS"; asked once.
const char* SerialDevicePrefix();
// Whether there is an object; a nil one is reported as a failed check
// ("ctl") at the caller's place.
bool SerialObjectPresent(RuntimeObject* self, const char* file, int line,
                         const char* extra = nullptr);
// The LastErrorCode of an errno value.
int32_t SerialErrorFromErrno(int32_t err);
// Stores the code of errno and raises Error.
void SerialReportErrno(SerialObject* serial, int32_t err);

// Closes the device (restoring its own settings); the caller clears the
// open flag.
void SerialDeviceClose(SerialObject* serial);
// The bytes the device has for us now, at most most of them; empty when
// none or closed.
string SerialDeviceReadAvailable(SerialObject* serial, int32_t most);
// True when the device has gone with nothing left to read: unplugged, or
// the other end of a pseudo-terminal closed.
bool SerialDeviceHungUp(SerialObject* serial);
// Writes what the device takes now; the count taken (0 when it is full or
// closed).
int32_t SerialDeviceWrite(SerialObject* serial, const char* bytes, int32_t count);
// Writes what the device takes of the send buffer and drops it from there.
void SerialSendSome(SerialObject* serial);

extern "C" {
// Gives the System module its serial members (below).
void RegisterSystemSerialMembers();

// Members of the System module: the first argument is the System object
// that compiled code passes (unused; nil from the runtime's own callers).
int32_t getSerialPortCount(RuntimeObject* system, int32_t parameter);
RuntimeObject* getSerialPort(RuntimeObject* system, int32_t index);
RuntimeObject* getSerialPortByPath(RuntimeObject* system, stringStorage* path);

bool serialOpen(RuntimeObject* self);
void serialReset(RuntimeObject* self);
void serialLeaveDTROnClose(RuntimeObject* self);
void serialXmitWait(RuntimeObject* self);
bool LineStateGetter(RuntimeObject* self, int32_t line);
void serialSetBreak(RuntimeObject* self);
void serialClearBreak(RuntimeObject* self);
}
