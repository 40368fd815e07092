// Reading the member declarations that plug-ins register, such as
// "Function Sum(a As Integer, b As Integer) As Integer" or
// "Value(ByRef x() As Double = -1)", into the records of a member entry.
#pragma once
#include <stdint.h>

#include "objects/classes/DefinitionRows.h"
#include "support/strings/String.h"

// What a parse made is freed with it (FreeMadeParameters, FreeMadeType),
// unless a member entry made from it took it over.
struct ParsedDeclaration {
  ParsedDeclaration() = default;
  ~ParsedDeclaration();
  ParsedDeclaration(const ParsedDeclaration&) = delete;
  ParsedDeclaration& operator=(const ParsedDeclaration&) = delete;
  // A member entry made from the parse takes these over (and frees them
  // with FreeMadeParameters, FreeMadeType); they are cleared here.
  ParameterRecord* TakeParameters();
  const void* TakeResultType();

  string name;
  const void* resultType = nullptr;  // a type record, a class definition, an array type, or none
  // parameterCount records, each with its own copy of its name.
  ParameterRecord* parameters = nullptr;
  int32_t parameterCount = 0;
  int32_t kind = 0;  // kMemberExtends | kMemberAssigns
  string parameterText;   // the text between the parentheses
  string resultTypeName;  // "Integer", "Double()" for an array result; empty for none
  string problem;         // why a declaration was refused
};

// True when the declaration has a shape the runtime understands: an
// optional Sub or Function, a name, an optional parameter list, an optional
// result type. Types are the built-in ones, Object, or a class the class
// lookup knows.
bool ParsePluginDeclaration(const char* text, ParsedDeclaration* out);

// Frees what a parse made and was not handed over (parameter records,
// their names, array types); out is left empty.
void FreeParsedDeclaration(ParsedDeclaration* out);

// The message that tells a plug-in's developer why a declaration was
// refused (" in <plug-in>:\r\r<declaration> <problem>").
string PluginDeclarationMessage(const char* text, const ParsedDeclaration& parsed);
