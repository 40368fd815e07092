// Signature texts of run-time class tables ("Item%o<MenuItem>%o<MenuItem>i4",
// the setter form "=Text%%o<C>s", properties "Left%i4%") read back into the
// dialect's declaration syntax, as plug-ins are shown them and as the
// object-method loader matches them.
#pragma once
#include <string>

#include "support/strings/String.h"

// One type code: "Integer" for i4, "String(,)" for a2s, the class name for
// o<Name>; empty for a code without a declarable name.
struct DecodedType {
  std::string name;
  bool isArray = false;
  int32_t dimensions = 0;
  std::string elementName;
};
// Decodes the code at the front of *at and moves *at past it; never past
// the terminating zero.
DecodedType DecodeTypeCode(const char** at);

// The member name of a signature: after the last ".", without the setter
// mark "=", up to the first "%".
std::string SignatureMemberName(const char* signature);
// "Function Item(param1 As Integer) As MenuItem" for
// "Item%o<MenuItem>%o<MenuItem>i4" with skipSelf (the first parameter, the
// object itself, left out); in the setter form the last parameter is marked
// Assigns.
string DeclarationFromSignature(const char* signature, bool skipSelf);
// "Left As Integer", "Cells(,) As String" from a name and a type code.
string PropertyDeclarationFromCode(const string& name, const char* code);
