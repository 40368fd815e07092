// The hex fields of the debugger link's messages (their form is described
// in DebuggerProtocol.h).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "support/strings/String.h"

// 2n upper-case hex digits; the last byte in memory first, so that a
// little-endian number reads in its natural order (305419896: 12345678).
std::string DebuggerHexEncode(const void* bytes, size_t n);
std::string DebuggerHex32(uint32_t value);

// The inverse into n bytes. A shorter text than 2n digits is first padded
// on the left with zeros; a longer one is invalid. Lower-case digits are
// taken too; any other character makes the field invalid: false, and out is
// left alone.
bool DebuggerHexDecode(const std::string& text, void* out, size_t n);
bool DebuggerHexDecode32(const std::string& text, uint32_t* out);

// The encoding as 8 hex digits, ":", then two digits per byte of the text
// (the empty string: 00000600:).
std::string DebuggerEncodeString(const string& s);
std::string DebuggerEncodeBytes(const std::string& bytes, uint32_t encoding);
// The inverse: a string of those bytes, tagged with that encoding. False
// when a field is not valid hex.
bool DebuggerDecodeString(const std::string& text, string* out);
