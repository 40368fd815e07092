// Views and writes of memory at the addresses the environment sends. An
// address that cannot be read (or written) is answered without a value
// (or left alone): the environment's mistake never brings the program down.
#include <stddef.h>

#include "runtime/debugger/DebuggerCommands.h"
#include "runtime/debugger/DebuggerHex.h"
#include "runtime/debugger/DebuggerSession.h"
#include "runtime/debugger/GuardedMemory.h"

namespace {

// Shared by the four fixed-size views; n must not exceed the 8 bytes of the buffer. An argument
// that is no valid address gets no reply at all, whereas an unreadable address is echoed without a
// value. The result is false after success too, so it says nothing about the read.
bool Display(const std::string& argument, size_t n, const char* tag) {
  uint32_t address = 0;
  if (!DebuggerHexDecode32(argument, &address)) return false;
  uint8_t bytes[8];
  std::string reply = argument;
  if (GuardedRead(address, bytes, n)) reply += " " + DebuggerHexEncode(bytes, n);
  DebuggerSendReply(tag, reply);
  return false;
}

// Shared by the four fixed-size writes, with n again at most 8. Nothing is sent back, whether or
// not the write happened. A short value is widened with zeros ("5" for two bytes writes 0005), and
// one of more than 2n digits cancels the write.
bool Set(const std::string& argument, size_t n) {
  std::vector<std::string> fields = DebuggerFields(argument);
  uint32_t address = 0;
  uint8_t bytes[8];
  if (fields.size() == 2 && DebuggerHexDecode32(fields[0], &address) &&
      DebuggerHexDecode(fields[1], bytes, n))
    GuardedWrite(address, bytes, n);
  return false;
}

}  // namespace

bool DebuggerDisplayByte(const std::string& a) { return Display(a, 1, QN_DEBUG_REPLY_VAL8); }
bool DebuggerDisplayHalf(const std::string& a) { return Display(a, 2, QN_DEBUG_REPLY_VAL16); }
bool DebuggerDisplayWord(const std::string& a) { return Display(a, 4, QN_DEBUG_REPLY_VAL32); }
bool DebuggerDisplayLong(const std::string& a) { return Display(a, 8, QN_DEBUG_REPLY_VAL64); }
bool DebuggerSetByte(const std::string& a) { return Set(a, 1); }
bool DebuggerSetHalf(const std::string& a) { return Set(a, 2); }
bool DebuggerSetWord(const std::string& a) { return Set(a, 4); }
bool DebuggerSetLong(const std::string& a) { return Set(a, 8); }

// The address is that of the string variable, not of its record, so two guarded steps are needed:
// first the pointer in the variable, then the bytes it leads to. If either fails, the reply
// carries the argument alone.
bool DebuggerDisplayString(const std::string& argument) {
  uint32_t address = 0;
  if (!DebuggerHexDecode32(argument, &address)) return false;
  stringStorage* record = nullptr;
  std::string bytes, reply = argument;
  uint32_t encoding = 0;
  if (GuardedLoad((const void*)(uintptr_t)address, &record) &&
      GuardedStringBytes(record, &bytes, &encoding))
    reply += " " + DebuggerEncodeBytes(bytes, encoding);
  DebuggerSendReply(QN_DEBUG_REPLY_VALS, reply);
  return false;
}

// Replaces the string held by the variable at the address, exchanging record pointers rather than
// overwriting the old record's bytes.
bool DebuggerSetString(const std::string& argument) {
  size_t blank = argument.find((char)QN_DEBUG_SEPARATOR);
  uint32_t address = 0;
  string value;
  if (blank == std::string::npos || !DebuggerHexDecode32(argument.substr(0, blank), &address) ||
      !DebuggerDecodeString(argument.substr(blank + 1), &value))
    return false;
  void* slot = (void*)(uintptr_t)address;
  stringStorage* old = nullptr;
  std::string oldBytes;
  uint32_t oldEncoding = 0;
  // The variable must be writable, and what it holds a string record, or
  // nothing is changed.
  if (!GuardedLoad(slot, &old) || !GuardedStringBytes(old, &oldBytes, &oldEncoding)) return false;
  stringStorage* stored = value.ExtractStringStorage();
  // The new record is stored before the old one is released, so the variable never points to a
  // record already given up. If the write fails, the reference meant for the variable is released
  // here and the old one stays in place.
  if (!GuardedWrite(address, &stored, sizeof stored)) {
    RuntimeUnlockString(stored);
    return false;
  }
  RuntimeUnlockString(old);
  return false;
}
