// The entry points of the Serial and SerialPort classes: the buffers, the
// poll and its events, and the line watch. The device work is in
// SerialDevice.cpp.
#include "net/serial/Serial.h"

#include <errno.h>

#include "builtins/encodings/TextEncoding.h"
#include "net/objects/SocketObject.h"
#include "net/serial/SerialBuffers.h"
#include "net/serial/SerialDevice.h"
#include "net/serial/SerialLibrary.h"
#include "net/serial/SerialPorts.h"
#include "objects/core/ObjectRef.h"

namespace {

// The constant LineStateChanged reports a line by.
int32_t LineConstant(int32_t line) { return 1 << line; }



// Starts the watch afresh, with no line watched. The new map keeps a state remembered by an
// earlier watch from being taken for a line's last seen state.
void ForgetLines(SerialObject* serial) {
  delete serial->lineStates;
  serial->lineStates = new IntMap<bool>;
  serial->watchMask = 0;
}

// The watched lines whose live state differs from the one remembered, in
// line order, each remembered anew.
void ReportLineChanges(RuntimeObject* self) {
  SerialObject* serial = SerialFields(self);
  int32_t changed[kSerialLineCount];
  int32_t count = 0;
  for (int32_t line = 0; line < kSerialLineCount; ++line) {
    if (!(serial->watchMask & (1 << line))) continue;
    bool live = LineStateGetter(self, line);
    bool seen = false;
    serial->lineStates->GetEntry(line, &seen);
    if (live == seen) continue;
    changed[count++] = LineConstant(line);
    serial->lineStates->AddEntry(line, live);
  }
  // The new states are already remembered at this point, so changes that find no handler are used
  // up and a later poll does not report them.
  if (count == 0 || !SerialLineStateChangedEvent.HandlerOf(self)) return;
  // The array is created by its last index, not its size: two changes need the bound 1. If CTS and
  // DCD changed, it holds 4 and 8.
  RuntimeArray* lines = CreateArray(1, kArrayKindInt32, count - 1);
  if (!lines) return;
  for (int32_t i = 0; i < count; ++i) static_cast<int32_t*>(lines->data)[i] = changed[i];
  SerialLineStateChangedEvent.Raise(self, lines);
  RuntimeUnlockArray(lines);
}

}  // namespace

extern "C" void RuntimeSerialInitializer(RuntimeObject* self) {
  if (!self) return;
  SerialObject* serial = SerialFields(self);
  serial->receiveBuffer = nullptr;
  serial->sendBuffer = nullptr;
  serial->lastErrorCode = 0;
  serial->rtsWanted = 1;
  serial->bits = kSerialBits8;
  serial->baud = kSerialBaud57600;
  serial->breakOn = 0;
  serial->leaveDTROnClose = 0;
  serial->descriptor = -1;
  serial->lineStates = new IntMap<bool>;
  serial->watchMask = 0;
  // The object joins the list only after its fields are set, so whatever walks the list finds them
  // ready.
  SerialListAdd(serial);
}

extern "C" void RuntimeSerialFinalizer(RuntimeObject* self) {
  if (!self) return;
  SerialObject* serial = SerialFields(self);
  // Closing comes first because it still needs the descriptor and the saved settings. The buffers
  // go last, since closing itself stores a new value in receiveBuffer.
  serialClose(self);
  SerialListRemove(serial);
  RuntimeUnlockObject(serial->serialPort);
  serial->serialPort = nullptr;
  delete serial->lineStates;
  serial->lineStates = nullptr;
  // Storing an empty string unlocks the record that the buffer held.
  SerialBufferSet(&serial->sendBuffer, string());
  SerialBufferSet(&serial->receiveBuffer, string());
}

extern "C" void SerialPortDestructor(RuntimeObject* self) {
  if (!self) return;
  SerialPortObject* port = reinterpret_cast<SerialPortObject*>(self);
  RuntimeUnlockString(port->name);
  RuntimeUnlockString(port->inputDriverName);
  RuntimeUnlockString(port->outputDriverName);
  port->name = port->inputDriverName = port->outputDriverName = nullptr;
}

// Discards received bytes that were not yet read, but does not touch sendBuffer itself.
extern "C" void serialClose(RuntimeObject* self) {
  if (!SerialObjectPresent(self, __FILE__, __LINE__)) return;
  SerialObject* serial = SerialFields(self);
  SerialDeviceClose(serial);
  SerialBufferSet(&serial->receiveBuffer, string());
  serial->open = 0;
}

extern "C" void serialTick(RuntimeObject* self) {
  if (!SerialObjectPresent(self, __FILE__, __LINE__)) return;
  SerialObject* serial = SerialFields(self);
  if (SerialPollsHeld() || !serial->open) return;
  ObjectRef hold(self);  // a handler may let the object go
  if (serial->breakOn) SerialFunctions().tcsendbreak(serial->descriptor, 0);
  // Each poll sends on from sendBuffer, which is how text that serialWrite could not send at once
  // gets out later.
  SerialSendSome(serial);
  // A full receive buffer takes nothing until the application reads.
  string came = SerialDeviceReadAvailable(
      serial, kSerialReceiveBufferLimit - string(serial->receiveBuffer).Length());
  if (came.Length() > 0) {
    serial->dataAvailable = 1;
    SerialBufferAppend(&serial->receiveBuffer, came);
  }
  if (serial->dataAvailable) {
    // The flag is cleared before the event because a handler usually reads, and serialRead runs
    // this poll again. Were it still set, that inner poll would raise DataAvailable once more, and
    // so on without end.
    serial->dataAvailable = 0;
    SerialDataAvailableEvent.Raise(self);
  }
  // A device gone for good (unplugged, the other end of a pseudo-terminal
  // closed) is an Error, said once: the port closes, and what it received
  // stays to be read.
  if (SerialDeviceHungUp(serial)) {
    // The device is closed directly, not through serialClose, which would empty the receive
    // buffer. The open flag is cleared before the error is reported, so that a handler finds the
    // port closed and later polls return early.
    SerialDeviceClose(serial);
    serial->open = 0;
    SerialReportErrno(serial, EIO);
    return;
  }
  // A handler that closed the port ends the poll: a closed port's lines
  // all read False, which are no changes of the device.
  if (serial->open) ReportLineChanges(self);
}

extern "C" void serialWrite(RuntimeObject* self, stringStorage* text) {
  if (!SerialObjectPresent(self, __FILE__, __LINE__,
                           "Have no serial control, so cannot write") || !text) return;
  SerialObject* serial = SerialFields(self);
  ObjectRef hold(self);
  // Writing to a closed port tries to open it. If that fails, the text is dropped and not kept for
  // a later opening.
  if (!serial->open) serialOpen(self);
  if (!serial->open) return;
  SerialBufferAppend(&serial->sendBuffer, string(text));
  SerialSendSome(serial);
}

extern "C" stringStorage* serialRead(RuntimeObject* self, int32_t byteCount,
                                     RuntimeObject* encoding) {
  if (!SerialObjectPresent(self, __FILE__, __LINE__)) return nullptr;
  ObjectRef hold(self);
  // The poll brings in what the device holds before the buffer is looked at. It can run handlers
  // that read or close, so the buffer is fetched only afterwards.
  serialTick(self);
  SerialObject* serial = SerialFields(self);
  string buffer(serial->receiveBuffer);
  // The count is held between 0 and what is there: with 10 bytes buffered, asking for 4 gives 4,
  // asking for 25 gives 10 and asking for -1 gives none.
  int32_t n = byteCount < 0 ? 0 : byteCount < buffer.Length() ? byteCount : buffer.Length();
  string taken = n > 0 ? string(buffer.CString(), n) : string();
  SerialBufferDropFront(&serial->receiveBuffer, n);
  return SocketMarkedText(taken, encoding);
}

extern "C" stringStorage* serialReadAll(RuntimeObject* self, RuntimeObject* encoding) {
  if (!SerialObjectPresent(self, __FILE__, __LINE__)) return nullptr;
  ObjectRef hold(self);
  serialTick(self);
  SerialObject* serial = SerialFields(self);
  string all(serial->receiveBuffer);
  SerialBufferSet(&serial->receiveBuffer, string());
  // With the buffer now empty, a flag left set would raise DataAvailable at the next poll with
  // nothing to read.
  serial->dataAvailable = 0;
  return SocketMarkedText(all, encoding);
}

// Unlike the reads, this does not poll first, so it shows only what earlier polls received, and it
// removes nothing.
extern "C" stringStorage* serialLookahead(RuntimeObject* self, RuntimeObject* encoding) {
  if (!SerialObjectPresent(self, __FILE__, __LINE__)) return nullptr;
  SerialObject* serial = SerialFields(self);
  string buffer(serial->receiveBuffer);
  if (buffer.Length() == 0) return SocketMarkedText(buffer, encoding);
  // The buffer itself is marked: it is the same text.
  buffer.SetEncoding(GetEncodingFromTEObject(encoding));
  SerialBufferSet(&serial->receiveBuffer, buffer);
  return buffer.ExtractStringStorage();
}

extern "C" void serialFlush(RuntimeObject* self) {
  if (!SerialObjectPresent(self, __FILE__, __LINE__)) return;
  ObjectRef hold(self);
  // What has already arrived is fetched first, so that it is thrown away too and does not turn up
  // in a later read.
  serialTick(self);
  SerialObject* serial = SerialFields(self);
  SerialBufferSet(&serial->receiveBuffer, string());
  serialXmitWait(self);
  // Cleared only after the wait, which gives the waiting bytes their chance to go out; any still
  // left are dropped.
  SerialBufferSet(&serial->sendBuffer, string());
}

// True when nothing is left to send; received bytes waiting to be read play no part.
extern "C" bool SerialEof(RuntimeObject* self) {
  return SerialObjectPresent(self, __FILE__, __LINE__) &&
         string(SerialFields(self)->sendBuffer).Length() == 0;
}

extern "C" bool SerialError(RuntimeObject* self) {
  return SerialObjectPresent(self, __FILE__, __LINE__) &&
         SerialFields(self)->lastErrorCode != 0;
}

extern "C" void SerialWatchLines(RuntimeObject* self, RuntimeArray* linesToWatch) {
  if (!SerialObjectPresent(self, __FILE__, __LINE__)) return;
  SerialObject* serial = SerialFields(self);
  // Each call replaces the earlier watch instead of adding to it, and a nil array simply ends it.
  ForgetLines(serial);
  if (!linesToWatch) return;
  typedef int32_t (*Getter)(RuntimeArray*, int32_t);
  // Elements are fetched through the array's own getter, so this code need not know how they are
  // stored.
  Getter get = reinterpret_cast<Getter>(linesToWatch->descriptor->slot[kArraySlotGetUnchecked]);
  int32_t last = RuntimeUBound(linesToWatch);
  for (int32_t i = 0; i <= last; ++i) {
    int32_t lines = get(linesToWatch, i);
    // A -1 anywhere cancels the whole watch, whatever stands before or after it: 4, -1, 8 leaves
    // the mask at 0.
    if (lines == -1) {
      serial->watchMask = 0;
      break;
    }
    serial->watchMask |= lines;
  }
  // Only later changes are reported.
  for (int32_t line = 0; line < kSerialLineCount; ++line)
    if (serial->watchMask & (1 << line))
      serial->lineStates->AddEntry(line, LineStateGetter(self, line));
}

extern "C" int32_t SerialBytesAvailable(RuntimeObject* self, int32_t) {
  return self ? string(SerialFields(self)->receiveBuffer).Length() : 0;
}

extern "C" int32_t SerialBytesLeftToSend(RuntimeObject* self, int32_t) {
  return self ? string(SerialFields(self)->sendBuffer).Length() : 0;
}

// Only DTR and RTS can be set; any other line number is ignored. The wanted state is just stored
// here, with no call to the device.
extern "C" void LineStateSetter(RuntimeObject* self, int32_t line, bool value) {
  if (!SerialObjectPresent(self, __FILE__, __LINE__)) return;
  if (line == kSerialLineDTR) SerialFields(self)->dtrWanted = value ? 1 : 0;
  else if (line == kSerialLineRTS) SerialFields(self)->rtsWanted = value ? 1 : 0;
}

// This getter and the ones below answer 0 for every object, nil included, as they read neither
// argument.
extern "C" int32_t GetWin32DriverHandle(RuntimeObject*, int32_t) { return 0; }
extern "C" int32_t GetMacInputDriverRef(RuntimeObject*, int32_t) { return 0; }
extern "C" int32_t GetMacOutputDriverRef(RuntimeObject*, int32_t) { return 0; }
extern "C" int32_t GetPosixDescriptor(RuntimeObject*, int32_t) { return 0; }
