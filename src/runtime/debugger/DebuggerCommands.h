// The handlers of the link's commands (DebuggerProtocol.h lists them). Each
// takes the command's argument and answers whether the program goes on.
#pragma once
#include <string>

// Memory: views (DB, DH, DW, DL, DS) and writes (SB, SH, SW, SL, SS).
bool DebuggerDisplayByte(const std::string& argument);
bool DebuggerDisplayHalf(const std::string& argument);
bool DebuggerDisplayWord(const std::string& argument);
bool DebuggerDisplayLong(const std::string& argument);
bool DebuggerDisplayString(const std::string& argument);
bool DebuggerSetByte(const std::string& argument);
bool DebuggerSetHalf(const std::string& argument);
bool DebuggerSetWord(const std::string& argument);
bool DebuggerSetLong(const std::string& argument);
bool DebuggerSetString(const std::string& argument);

// Objects, variants and arrays (DO, DOC, DV, DABB) and properties (DPV...).
bool DebuggerDisplayObject(const std::string& argument);
bool DebuggerDisplayObjectClass(const std::string& argument);
bool DebuggerDisplayVariant(const std::string& argument);
bool DebuggerDisplayArrayBounds(const std::string& argument);
bool DebuggerPropertyBoolean(const std::string& argument);
bool DebuggerPropertyInteger(const std::string& argument);
bool DebuggerPropertySingle(const std::string& argument);
bool DebuggerPropertyDouble(const std::string& argument);
bool DebuggerPropertyObject(const std::string& argument);
bool DebuggerPropertyVariant(const std::string& argument);
bool DebuggerPropertyString(const std::string& argument);

// The stack crawl (SC) and the watch lists (OWLS, OWLR, AWLS, AWLR).
bool DebuggerStackCrawl(const std::string& argument);
bool DebuggerWatchObject(const std::string& argument);
bool DebuggerUnwatchObject(const std::string& argument);
bool DebuggerWatchArray(const std::string& argument);
bool DebuggerUnwatchArray(const std::string& argument);
