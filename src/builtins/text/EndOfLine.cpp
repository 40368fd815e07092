#include "builtins/text/EndOfLine.h"

#include "builtins/text/StringFunctions.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/DefinitionRows.h"
#include "objects/classes/TypeDescriptor.h"

namespace {

// The endings, made on first use and released at exit.
const string& MacEnding() {
  static const string ending("\r");
  return ending;
}
const string& WindowsEnding() {
  static const string ending("\r\n");
  return ending;
}
const string& UnixEnding() {
  static const string ending("\n");
  return ending;
}

MemberRow Member(const char* name, const void* result, void* routine, const char* linkName,
                 ParameterRecord* parameters) {
  return ConsoleSafeMemberRow(name, result, routine, linkName, parameters, parameters ? 1 : 0);
}

ParameterRecord gTextParameter[1] = {{"s", &gStringType, 0, 0, 0, {}}};

}  // namespace

ObjectDefinition* EndOfLineClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  static const PropertyRow properties[] = {
      {5, "Macintosh", &gStringType, (void*)getMacEndOfLine, "getMacEndOfLine", nullptr, nullptr,
       0, 0},
      {5, "Windows", &gStringType, (void*)getWin32EndOfLine, "getWin32EndOfLine", nullptr,
       nullptr, 0, 0},
      {5, "UNIX", &gStringType, (void*)getUNIXEndOfLine, "getUNIXEndOfLine", nullptr, nullptr, 0,
       0},
  };
  MemberRow methods[] = {
      Member("Operator_Convert", &gStringType, (void*)RuntimeEndOfLine, "RuntimeEndOfLine",
             nullptr),
      Member("Operator_Add", &gStringType, (void*)RuntimeEndOfLineAdd, "RuntimeEndOfLineAdd",
             gTextParameter),
      Member("Operator_AddRight", &gStringType, (void*)RuntimeEndOfLineAddRight,
             "RuntimeEndOfLineAddRight", gTextParameter),
      Member("Operator_Compare", &gIntegerType, (void*)RuntimeEndOfLineCompare,
             "RuntimeEndOfLineCompare", gTextParameter),
  };
  defn.className = string("EndOfLine");
  defn.super = ObjectClassDefinition();
  defn.objectSize = (int32_t)sizeof(RuntimeObject);
  defn.consoleSafe = 1;
  defn.staticRows = 1;
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 3));
  ObjectDefinitionAddMethods(&defn, methods, 4);
  return &defn;
}

string ReplaceLineEndings(const string& text, const string& ending) {
  if (text.IsEmpty()) return text;
  string result = ReplaceAllCore(text, WindowsEnding(), UnixEnding());
  result = ReplaceAllCore(result, MacEnding(), UnixEnding());
  return ReplaceAllCore(result, UnixEnding(), ending);
}

extern "C" {

RuntimeObject* RuntimeGetEndOfLineObject() {
  return DefinitionNewInstance(EndOfLineClassDefinition());
}

stringStorage* RuntimeReplaceLineEndings(stringStorage* text, stringStorage* ending) {
  return ReplaceLineEndings(string(text), string(ending)).ExtractStringStorage();
}

stringStorage* getMacEndOfLine(RuntimeObject*, int32_t) { return MacEnding().ExtractStringStorage(); }

stringStorage* getWin32EndOfLine(RuntimeObject*, int32_t) {
  return WindowsEnding().ExtractStringStorage();
}

stringStorage* getUNIXEndOfLine(RuntimeObject*, int32_t) {
  return UnixEnding().ExtractStringStorage();
}

stringStorage* RuntimeEndOfLine(RuntimeObject*) { return UnixEnding().ExtractStringStorage(); }

stringStorage* RuntimeEndOfLineAdd(RuntimeObject*, stringStorage* s) {
  return (UnixEnding() + string(s)).ExtractStringStorage();
}

stringStorage* RuntimeEndOfLineAddRight(RuntimeObject*, stringStorage* s) {
  return (string(s) + UnixEnding()).ExtractStringStorage();
}

int32_t RuntimeEndOfLineCompare(RuntimeObject*, stringStorage* s) {
  return UnixEnding().CompareWithCase(string(s));
}

}  // extern "C"
