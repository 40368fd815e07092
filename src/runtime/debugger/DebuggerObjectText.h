// The texts that describe an object or a variant in the link's replies.
#pragma once
#include <string>

#include "objects/core/RuntimeObject.h"

// The variant's kind as 8 hex digits; unless it is nil, a blank and, for an
// object, its address and class name, else its text as an encoded string.
std::string DebuggerDescribeVariant(RuntimeObject* variant);
// The address as 8 hex digits; unless it is nil, a blank and the class name.
std::string DebuggerDescribeObject(RuntimeObject* object);
