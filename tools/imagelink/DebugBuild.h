// The two builds of one application: the objects are written as the
// release build (RuntimeInit ... RuntimeExit) with a call to the statement
// entry before every statement. A debug image links those calls and starts
// and ends through the debugger's entry points; a release image has the
// statement calls taken out.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// The entry point that compiled code calls before each statement.
extern const char kStatementEntry[];

// The entry point a debug image links in place of name (name itself when
// the debug build calls the same one).
std::string DebugBuildEntryName(const std::string& name);

// Takes the statement call whose 32-bit displacement lies at site out of
// the code: a call becomes a five-byte no-op, a jump (a call in tail
// position) a return. Throws std::runtime_error (prefixed with where) for
// any other instruction.
void RemoveStatementCall(std::vector<uint8_t>* code, uint32_t site, const std::string& where);
