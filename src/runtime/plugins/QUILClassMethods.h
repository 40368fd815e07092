// The plug-in interface for finding functions by their declaration in the
// dialect's own syntax ("Function Item(index As Integer) As MenuItem"), and
// for enumerating the methods and properties of a run-time class, each
// shown as a declaration text with its function.
#pragma once
#include <stdint.h>

#include "runtime/plugins/PluginDeclarationParser.h"
#include "runtime/plugins/QUILObjects.h"

// Whether the candidate satisfies the requested declaration: same name
// (without case), the same result type or a result class the requested one
// is a super class of, and exactly the same parameter types and by-reference
// marks.
bool PluginSignaturesMatch(const ParsedDeclaration& requested, const char* candidateName,
                           const void* candidateResult, const ParameterRecord* parameters,
                           int32_t parameterCount);

// The function of the first row of the class (method table, then member
// table) whose rebuilt declaration matches; null when none does.
void* PluginFindClassMethod(RuntimeClass* c, const char* declaration);

extern "C" {
// The module name is not used: every global function is looked at.
void* QUILLoadGlobalMethod(const char* moduleName, const char* declaration);
void* QUILLoadObjectMethod(QUILobjectStruct* object, const char* declaration);
int32_t QUILCountClassMethods(QUILclassRefStruct* c);
// Row index of the method table, then of the member table. *declaration
// gets a new string (one reference, the caller's); the one it held is
// released. Either out pointer may be null.
uint8_t QUILGetClassMethod(QUILclassRefStruct* c, int32_t index, void** routine,
                           QUILstringStruct** declaration);
int32_t QUILCountClassProperties(QUILclassRefStruct* c);
// Getter and setter as a plug-in calls them: a plain field gets the
// generic accessor of its type.
uint8_t QUILGetClassProperty(QUILclassRefStruct* c, int32_t index, void** getter, void** setter,
                             int32_t* parameter, QUILstringStruct** declaration);
}
