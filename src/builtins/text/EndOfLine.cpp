/*
 * Line endings are replaced by first bringing every break to "\n" and then turning that into the
 * wanted ending. The entry points below share the same three constant strings, and the operators
 * treat the object as the text "\n".
 */
#include "builtins/text/EndOfLine.h"

#include "builtins/text/StringFunctions.h"
#include "objects/classes/DefinitionConverter.h"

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

}  // namespace

string ReplaceLineEndings(const string& text, const string& ending) {
  if (text.IsEmpty()) return text;
  // The pair has to go first: were "\r" replaced before it, "a\r\nb" would become "a\n\nb", two
  // breaks for one.
  string result = ReplaceAllCore(text, WindowsEnding(), UnixEnding());
  result = ReplaceAllCore(result, MacEnding(), UnixEnding());
  // The wanted ending comes in last, so an ending that itself holds "\r" is not taken for a break
  // again.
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

// The object's own ending is the left operand, so the sign of the answer is that of "\n" against
// s.
int32_t RuntimeEndOfLineCompare(RuntimeObject*, stringStorage* s) {
  return UnixEnding().CompareWithCase(string(s));
}

}  // extern "C"
