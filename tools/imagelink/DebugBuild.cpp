/*
 * Keeps the two builds apart for ImageBuilder: a debug image has its entry names mapped through
 * DebugBuildEntryName, while a release image has RemoveStatementCall overwrite the statement calls
 * in place.
 */
#include "DebugBuild.h"

#include <stdexcept>

const char kStatementEntry[] = "RuntimeDebuggerEntry";

std::string DebugBuildEntryName(const std::string& name) {
  if (name == "RuntimeInit") return "DebugRuntimeInit";
  if (name == "RuntimeExit") return "RuntimeDebuggerShutdown";
  return name;
}

void RemoveStatementCall(std::vector<uint8_t>* code, uint32_t site, const std::string& where) {
  static const uint8_t kNop5[] = {0x0F, 0x1F, 0x44, 0x00, 0x00};
  static const uint8_t kReturn[] = {0xC3, 0x90, 0x90, 0x90, 0x90};
  if (site < 1 || site + 4 > code->size())
    throw std::runtime_error(where + "the statement call lies outside the code");
  // site is where the displacement starts, so the opcode lies one byte before it: with site 0x21,
  // bytes 0x20 to 0x24 are replaced.
  uint8_t opcode = (*code)[site - 1];
  if (opcode != 0xE8 && opcode != 0xE9)
    throw std::runtime_error(where + "the statement entry is reached by neither a call nor a jump");
  const uint8_t* replacement = opcode == 0xE8 ? kNop5 : kReturn;
  for (int i = 0; i < 5; ++i) (*code)[site - 1 + i] = replacement[i];
}
