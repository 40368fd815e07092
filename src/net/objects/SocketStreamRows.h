// The parameter rows of the stream members that the TCPSocket and
// IPCSocket classes both have: Read, ReadAll, Lookahead and Write.
#pragma once
#include "builtins/encodings/TextEncoding.h"
#include "objects/classes/ClassSpec.h"

inline constexpr ParameterSpec kSocketReadParameters[] = {
    {"byteCount", gIntegerType}, Optional("encoding", TextEncodingClassDefinition)};
inline constexpr ParameterSpec kSocketEncodingParameter[] = {
    Optional("encoding", TextEncodingClassDefinition)};
inline constexpr ParameterSpec kSocketWriteParameters[] = {{"Text", gStringType}};
