/*
 * Drives a serial device through termios for a Serial object, working directly on that object's
 * fields. serialOpen picks a path, opens the device, keeps the settings it found in savedSettings
 * and calls serialReset, which builds the new settings from that copy and the object's properties;
 * SerialDeviceClose writes the copy back. Reads and writes take what the device can do at once,
 * while serialXmitWait waits for output to drain. Failures go through SerialReportErrno, whose
 * Error handler may change or close the object, so fields must be read again after any call that
 * can report.
 */
#include "net/serial/SerialDevice.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <vector>

#include "builtins/system/SystemModule.h"
#include "net/serial/SerialBuffers.h"
#include "net/serial/SerialLibrary.h"
#include "net/serial/SerialPorts.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/report/FailureReport.h"

namespace {

// The modem-line bits of TIOCMGET, by line number.
constexpr int kLineBits[kSerialLineCount] = {TIOCM_DTR, TIOCM_RTS, TIOCM_CTS,
                                             TIOCM_CAR, TIOCM_RNG, TIOCM_DSR};

// The termios speed of the Baud constants below 50; the others (3600,
// 7200, 14400, 28800, 57600 and unknown values) are 57600.
speed_t SpeedCode(int32_t baud) {
  if (baud >= 50) return (speed_t)baud;
  // The numbers 5, 7, 9, 11 and 13 have no case and reach the default: 8 gives B9600, but 9 gives
  // B57600.
  switch (baud) {
    case 0: return B300;
    case 1: return B600;
    case 2: return B1200;
    case 3: return B1800;
    case 4: return B2400;
    case 6: return B4800;
    case 8: return B9600;
    case 10: return B19200;
    case 12: return B38400;
    case 14: return B115200;
    case 15: return B230400;
    default: return B57600;
  }
}

// Number 3 gives "/dev/ttyS3" or "/dev/tts/3". The longest result, with an 11-character negative
// number, needs 21 bytes with its terminator, so 32 is enough.
string DevicePath(int32_t number) {
  char path[32];
  snprintf(path, sizeof path, "%s%d", SerialDevicePrefix(), (int)number);
  return string(path);
}

// Only the name has to exist; whether the device can be opened shows in serialOpen.
bool DeviceExists(const char* path) {
  struct stat info;
  return stat(path, &info) == 0;
}

// The descriptor of the device opened exclusively, or -1 (errno tells).
int OpenDevice(const string& path) {
  SerialLibrary& lib = SerialFunctions();
  // O_NOCTTY keeps the port from becoming the program's controlling terminal, and O_NONBLOCK keeps
  // open from waiting for a carrier.
  int fd = lib.open(path.CString(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  // From here on another ordinary open of the device fails with EBUSY, which SerialErrorFromErrno
  // turns into kSerialAccessDenied.
  if (fd >= 0) lib.ioctl(fd, TIOCEXCL);
  return fd;
}

// The path is not checked against the file system, so a wrong one fails only when a Serial object
// opens it.
RuntimeObject* NewSerialPort(const string& path) {
  RuntimeObject* object = RuntimeNewObject(DefinitionRuntimeClass(SerialPortClassDefinition()));
  if (!object) return nullptr;
  SerialPortObject* port = reinterpret_cast<SerialPortObject*>(object);
  // Each field holds its own reference.
  port->name = path.ExtractStringStorage();
  port->inputDriverName = path.ExtractStringStorage();
  port->outputDriverName = path.ExtractStringStorage();
  // Fixed figures; the device is not asked.
  port->ratedSpeed = 115200;
  port->maximumSpeed = 230400;
  return object;
}


// The modem lines of a device that has none (a pseudo-terminal): the
// request is refused as unknown to the device, which is no failure of the
// port.
bool NoModemLines(int err) { return err == ENOTTY || err == EINVAL; }

// 5 data bits go with 1 or 2 stop bits, the others with 1 or 2: false
// (after raising UnsupportedFormatException) for the other pairs.
bool CombinationAllowed(const SerialObject* serial) {
  int32_t bits = serial->bits;
  bool five = bits == kSerialBits5;
  // Five data bits are refused with 2 stop bits, and the other sizes with 1.5. One stop bit passes
  // with every size.
  if (five ? serial->stop != kSerialStopBits2 : serial->stop != kSerialStopBits15) return true;
  // The sum relies on the constants counting up from 0 for five bits. A value out of range is
  // named as 8, in step with the default of CS8 in ProgramSettings.
  int dataBits = bits >= kSerialBits5 && bits <= kSerialBits8 ? 5 + bits : 8;
  char message[120];
  snprintf(message, sizeof message,
           "Illegal combination of properties.  You cannot have %d bits with %s stop bits.",
           dataBits, serial->stop == kSerialStopBits2 ? "2" : "1.5");
  RuntimeRaiseExceptionWithMessage(UnsupportedFormatExceptionClassDefinition(), string(message),
                                   0);
  return false;
}

// The settings arrive as a copy of what the device had, so flags must be cleared as well as set.
void ProgramSettings(const SerialObject* serial, struct termios* t) {
  // The size is a field of several bits and must be emptied first: on Linux, CS7 put over an old
  // CS6 would read as CS8.
  t->c_cflag &= ~(tcflag_t)CSIZE;
  switch (serial->bits) {
    case kSerialBits5: t->c_cflag |= CS5; break;
    case kSerialBits6: t->c_cflag |= CS6; break;
    case kSerialBits7: t->c_cflag |= CS7; break;
    default: t->c_cflag |= CS8; break;
  }
  if (serial->stop == kSerialStopBits2) t->c_cflag |= CSTOPB;
  else t->c_cflag &= ~(tcflag_t)CSTOPB;
  if (serial->parity == kSerialParityNone) {
    t->c_cflag &= ~(tcflag_t)PARENB;
  } else {
    // Any value other than none and odd is programmed as even parity.
    if (serial->parity == kSerialParityOdd) t->c_cflag |= PARENB | PARODD;
    else t->c_cflag = (t->c_cflag | PARENB) & ~(tcflag_t)PARODD;
    t->c_iflag |= INPCK;
  }
  // DTR flow control has no termios flag here (the one other systems use
  // lies inside the input-speed field), so the DTR property changes nothing.
  // Raw bytes both ways: a binary protocol must read a CR as a CR, a
  // byte above 127 whole, and no byte taken as a signal or an edit.
  t->c_iflag &= ~(tcflag_t)(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IMAXBEL);
  t->c_lflag &= ~(tcflag_t)(ISIG | ICANON | ECHO | ECHOE | ECHONL | IEXTEN);
  t->c_oflag &= ~(tcflag_t)OPOST;
  // XON wins: when both XON and CTS are set, hardware flow control is switched off.
  if (serial->xonFlowControl) {
    t->c_iflag |= IXON | IXOFF;
    t->c_cflag &= ~(tcflag_t)CRTSCTS;
  } else {
    t->c_iflag &= ~(tcflag_t)(IXON | IXOFF);
    if (serial->ctsFlowControl) t->c_cflag |= CRTSCTS;
    else t->c_cflag &= ~(tcflag_t)CRTSCTS;
  }
  // With both at 0 and ICANON off, a read returns at once with whatever is there, even nothing.
  t->c_cc[VTIME] = 0;
  t->c_cc[VMIN] = 0;
  t->c_cc[VSTART] = 0x11;
  t->c_cc[VSTOP] = 0x13;
}

}  // namespace

bool SerialObjectPresent(RuntimeObject* self, const char* file, int line, const char* extra) {
  if (self) return true;
  QNReportAssertion(file, line, "ctl", extra);
  return false;
}

const char* SerialDevicePrefix() {
  static const char* prefix = [] {
    struct stat info;
    return stat("/dev/tts", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/tts/" : "/dev/ttyS";
  }();
  return prefix;
}

int32_t SerialErrorFromErrno(int32_t err) {
  // LastErrorCode can hold one of the kSerial codes or a plain errno: ENOENT for a missing device
  // passes through unchanged.
  switch (err) {
    case EPERM:
    case EACCES:
    case EBUSY:
      return kSerialAccessDenied;
    case EIO:
      return kSerialPortNotFound;
    case EINVAL:
      return kSerialInvalidOptions;
    default:
      return err;
  }
}

void SerialReportErrno(SerialObject* serial, int32_t err) {
  // Stored before the event is raised, so that the handler can already read it.
  serial->lastErrorCode = SerialErrorFromErrno(err);
  SerialErrorEvent.Raise(&serial->header);
}

extern "C" int32_t getSerialPortCount(RuntimeObject*, int32_t) {
  if (!SerialLayerAvailable()) return 0;
  // Counting stops at the first gap: with ttyS0, ttyS1 and ttyS3 present the count is 2, and ttyS3
  // can be reached only by its path.
  int32_t count = 0;
  while (DeviceExists(DevicePath(count).CString())) ++count;
  return count;
}

extern "C" RuntimeObject* getSerialPort(RuntimeObject*, int32_t index) {
  if (!SerialLayerAvailable()) return nullptr;
  // The devices are counted afresh on each call, so the valid range, 0 to count - 1, follows
  // devices that come and go.
  if (index < 0 || index >= getSerialPortCount(nullptr, 0)) {
    RuntimeRaiseOutOfBoundsException();
    return nullptr;
  }
  return NewSerialPort(DevicePath(index));
}

extern "C" RuntimeObject* getSerialPortByPath(RuntimeObject*, stringStorage* path) {
  string text(path);
  if (text.Length() == 0) return nullptr;
  return NewSerialPort(text);
}

void RegisterSystemSerialMembers() {
  QN_PROVIDE(SystemSerialPortCount, getSerialPortCount);
  QN_PROVIDE(SystemSerialPort, getSerialPort);
  QN_PROVIDE(SystemSerialPortByPath, getSerialPortByPath);
}

extern "C" bool serialOpen(RuntimeObject* self) {
  // A nil object or a missing serial layer gives false without an Error event.
  if (!SerialObjectPresent(self, __FILE__, __LINE__) || !SerialLayerAvailable()) return false;
  SerialObject* serial = SerialFields(self);
  // Opening an open port succeeds and leaves the device as it is; new property values need
  // serialReset.
  if (serial->open) return true;
  ObjectRef hold(self);  // the Error handler may let the object go
  SerialLibrary& lib = SerialFunctions();
  RuntimeObject* port = serial->serialPort;
  string path = port ? string(reinterpret_cast<SerialPortObject*>(port)->name)
                     : DevicePath(serial->port);
  int fd = OpenDevice(path);
  if (fd < 0) {
    serial->open = 0;
    SerialReportErrno(serial, errno);
    return false;
  }
  lib.fcntl(fd, F_SETFL, O_NONBLOCK);
  // Programs started by this one do not inherit the port, which would otherwise stay open in them
  // after a close here.
  lib.fcntl(fd, F_SETFD, FD_CLOEXEC);
  if (!serial->savedSettings) serial->savedSettings = (struct termios*)calloc(1, sizeof(termios));
  // Something that is no terminal cannot be programmed as a port.
  if (!serial->savedSettings || lib.tcgetattr(fd, serial->savedSettings) != 0) {
    // errno is taken before close and free, which may overwrite it.
    int err = serial->savedSettings ? errno : ENOMEM;
    lib.close(fd);
    free(serial->savedSettings);
    serial->savedSettings = nullptr;
    SerialReportErrno(serial, err);
    return false;
  }
  // The descriptor and the open flag must be set before serialReset, which does nothing on a
  // closed port.
  serial->descriptor = fd;
  serial->open = 1;
  SerialPortOpened();
  serialReset(self);
  // Read again because an Error handler run by serialReset may have closed the port.
  return serial->open != 0;
}

extern "C" void serialReset(RuntimeObject* self) {
  if (!SerialObjectPresent(self, __FILE__, __LINE__)) return;
  SerialObject* serial = SerialFields(self);
  if (!serial->open || !serial->savedSettings) return;
  if (!CombinationAllowed(serial)) return;
  SerialLibrary& lib = SerialFunctions();
  ObjectRef hold(self);
  struct termios* saved = serial->savedSettings;
  // The choice goes into the saved copy too, because SerialDeviceClose writes that copy back just
  // before closing, and HUPCL decides then whether DTR drops.
  if (serial->leaveDTROnClose) saved->c_cflag &= ~(tcflag_t)HUPCL;
  else saved->c_cflag |= HUPCL;
  // Each reset starts from the saved settings, not from the device's present ones, so flags of an
  // earlier reset do not pile up.
  struct termios t = *saved;
  // CREAD turns the receiver on, and CLOCAL makes the driver ignore the carrier line.
  if (serial->leaveDTROnClose) t.c_cflag = (t.c_cflag | CREAD | CLOCAL) & ~(tcflag_t)HUPCL;
  else t.c_cflag |= CREAD | HUPCL | CLOCAL;
  ProgramSettings(serial, &t);
  speed_t speed = SpeedCode(serial->baud);
  lib.cfsetispeed(&t, speed);
  lib.cfsetospeed(&t, speed);
  // Only the first failure is kept. It is reported at the end, so the remaining steps still run
  // and the handler is called once.
  int failure = 0;
  if (lib.tcsetattr(serial->descriptor, TCSANOW, &t) != 0) failure = errno;
  int lines = 0;
  if (lib.ioctl(serial->descriptor, TIOCMGET, &lines) == 0) {
    // The lines are read, changed and written back, so only DTR and RTS move. With dtrWanted 0 and
    // rtsWanted 1, the DTR bit is cleared and the RTS bit set.
    lines = serial->dtrWanted ? lines | TIOCM_DTR : lines & ~TIOCM_DTR;
    lines = serial->rtsWanted ? lines | TIOCM_RTS : lines & ~TIOCM_RTS;
    if (lib.ioctl(serial->descriptor, TIOCMSET, &lines) != 0 && !NoModemLines(errno) && !failure)
      failure = errno;
  } else if (!NoModemLines(errno) && !failure) {
    failure = errno;
  }
  // Baud keeps the application's constant: the speed read back from the
  // device is a termios code, which a later reset would take for another
  // speed.
  if (failure) SerialReportErrno(serial, failure);
}

extern "C" void serialLeaveDTROnClose(RuntimeObject* self) {
  if (!SerialObjectPresent(self, __FILE__, __LINE__)) return;
  // On a closed port the reset does nothing, and the flag takes effect at the next open.
  SerialFields(self)->leaveDTROnClose = 1;
  serialReset(self);
}

void SerialDeviceClose(SerialObject* serial) {
  if (!serial->open) return;
  SerialLibrary& lib = SerialFunctions();
  // Must come before close, while the descriptor is still valid.
  if (serial->savedSettings) lib.tcsetattr(serial->descriptor, TCSANOW, serial->savedSettings);
  free(serial->savedSettings);
  serial->savedSettings = nullptr;
  lib.ioctl(serial->descriptor, TIOCNXCL);
  lib.close(serial->descriptor);
  serial->descriptor = -1;
  // Pairs with the SerialPortOpened call in serialOpen, which keeps the count of open ports right.
  SerialPortClosed();
}

string SerialDeviceReadAvailable(SerialObject* serial, int32_t most) {
  if (!serial->open || most <= 0) return string();
  SerialLibrary& lib = SerialFunctions();
  int count = 0;
  if (lib.ioctl(serial->descriptor, FIONREAD, &count) != 0 || count <= 0) return string();
  // With 300 bytes waiting and most at 100, 100 are read and 200 stay in the driver for the next
  // call.
  if (count > most) count = most;
  std::vector<char> buffer((size_t)count);
  ssize_t n = lib.read(serial->descriptor, buffer.data(), (size_t)count);
  if (n > 0) return string(buffer.data(), (int32_t)n);
  // EAGAIN only means that nothing is there now.
  if (n < 0 && errno != EAGAIN) SerialReportErrno(serial, errno);
  return string();
}

bool SerialDeviceHungUp(SerialObject* serial) {
  if (!serial->open) return false;
  int count = 0;
  // Unread bytes hide the hang-up, so the program can still read the last data.
  if (SerialFunctions().ioctl(serial->descriptor, FIONREAD, &count) == 0 && count > 0) return false;
  struct pollfd p = {serial->descriptor, POLLIN, 0};
  // The zero timeout makes this a pure query. poll reports these three conditions although only
  // POLLIN was asked for.
  return poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

int32_t SerialDeviceWrite(SerialObject* serial, const char* bytes, int32_t count) {
  if (!serial->open || count <= 0) return 0;
  ssize_t n = SerialFunctions().write(serial->descriptor, bytes, (size_t)count);
  // May be less than count; the caller keeps the rest.
  if (n >= 0) return (int32_t)n;
  if (errno != EAGAIN) SerialReportErrno(serial, errno);
  return 0;
}

void SerialSendSome(SerialObject* serial) {
  string pending(serial->sendBuffer);
  if (pending.Length() == 0) return;
  // If 10 bytes are pending and the device takes 4, the last 6 stay for a later call.
  int32_t written = SerialDeviceWrite(serial, pending.CString(), pending.Length());
  // The Error handler may have changed the buffer: drop from what it is now.
  SerialBufferDropFront(&serial->sendBuffer, written);
}

extern "C" void serialXmitWait(RuntimeObject* self) {
  if (!SerialObjectPresent(self, __FILE__, __LINE__)) return;
  SerialObject* serial = SerialFields(self);
  ObjectRef hold(self);
  bool end = false;
  while (!end && string(serial->sendBuffer).Length() > 0) {
    string pending(serial->sendBuffer);
    int32_t written = SerialDeviceWrite(serial, pending.CString(), pending.Length());
    // A write that takes nothing ends the loop after one more drain, and the bytes left over stay
    // in the send buffer.
    if (written <= 0) end = true;
    else SerialBufferDropFront(&serial->sendBuffer, written);
    // The Error handler may have closed the port, and its descriptor with it.
    if (!serial->open) break;
    // Waits until the device has sent what it took, which makes room for the next round.
    if (SerialFunctions().tcdrain(serial->descriptor) != 0) {
      SerialReportErrno(serial, errno);
      break;
    }
  }
}

extern "C" bool LineStateGetter(RuntimeObject* self, int32_t line) {
  if (!SerialObjectPresent(self, __FILE__, __LINE__)) return false;
  SerialObject* serial = SerialFields(self);
  // The range check guards the index into kLineBits. False can thus mean a low line, a closed port
  // or a failed request.
  if (!serial->open || line < 0 || line >= kSerialLineCount) return false;
  int lines = 0;
  if (SerialFunctions().ioctl(serial->descriptor, TIOCMGET, &lines) != 0) return false;
  return (lines & kLineBits[line]) != 0;
}

extern "C" void serialSetBreak(RuntimeObject* self) {
  // Only the flag changes, with no device call, so it can be set on a closed port too.
  if (SerialObjectPresent(self, __FILE__, __LINE__)) SerialFields(self)->breakOn = 1;
}

extern "C" void serialClearBreak(RuntimeObject* self) {
  if (SerialObjectPresent(self, __FILE__, __LINE__)) SerialFields(self)->breakOn = 0;
}
