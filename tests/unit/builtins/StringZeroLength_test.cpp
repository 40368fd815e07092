// A string record of length 0 is the empty string to every string
// built-in: as source, delimiter, pattern, replacement or format text it
// gives what nil gives there, and every call finishes. Such records come
// from plug-ins, damaged images and code outside the runtime.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "BuiltinsTestSupport.h"
#include "builtins/text/EndOfLine.h"
#include "builtins/text/NumberText.h"
#include "builtins/text/StringFunctions.h"

namespace {

// Records without text, as a caller outside the runtime may build them:
// length 0 in each kind of encoding, a negative length, no buffer. Their
// counts are constant counts: nothing may free them.
unsigned char gZeroBytes[4] = {0, 0, 0, 0};
stringStorage gNoText[] = {
    {QN_STRING_CONSTANT_REFCOUNT, gZeroBytes, 2, 0, kEncodingASCII},
    {QN_STRING_CONSTANT_REFCOUNT, gZeroBytes, 2, 0, kEncodingUTF8},
    {QN_STRING_CONSTANT_REFCOUNT, gZeroBytes, 3, 0, kEncodingUTF16},
    {QN_STRING_CONSTANT_REFCOUNT, gZeroBytes, 2, 0, kEncodingUnknown},
    {QN_STRING_CONSTANT_REFCOUNT, gZeroBytes, 2, -5, kEncodingUTF8},
    {QN_STRING_CONSTANT_REFCOUNT, nullptr, 0, 0, kEncodingASCII},
};

// A result as text: nil, or the bytes (UTF-8) and the encoding.
std::string Describe(stringStorage* s) {
  string text = string::Adopt(s);
  if (!s) return "nil";
  return "[" + Utf8(text) + "] " + std::to_string(text.Encoding()) +
         (text.IsEmpty() ? " (a record without text)" : "");
}

std::string Describe(int32_t v) { return std::to_string(v); }

std::string Describe(RuntimeArray* a) {
  if (!IsStringArray(a)) return "<not a String array>";
  std::string out = "ubound " + std::to_string(a->ubound[0]) + ":";
  for (int32_t i = 0; i <= a->ubound[0]; i++) {
    stringStorage* e = ElementOf(a, i);
    out += e ? " [" + Utf8(string(e)) + "]" : " nil";
  }
  RuntimeUnlockArray(a);
  return out;
}

std::string Describe(double v) { return std::to_string(v); }

using S = stringStorage*;
struct Call {
  const char* name;
  int strings;  // how many string arguments it takes (a, b, c)
  std::function<std::string(S, S, S)> run;
};

std::string JoinOf(S element, S delimiter) {
  RuntimeArray* array = StringArrayOf({string("a"), string(element), string("b")});
  // The array holds the record itself, as compiled code would store it.
  typedef void (*Set)(RuntimeArray*, stringStorage*, int32_t);
  reinterpret_cast<Set>(array->descriptor->slot[kArraySlotSet])(array, element, 1);
  std::string joined = Describe(StringJoin(array, delimiter));
  RuntimeUnlockArray(array);
  return joined;
}

const std::vector<Call>& Calls() {
  static const std::vector<Call> calls = {
      {"Left", 1, [](S a, S, S) { return Describe(StringDBCSLeft(a, 2)); }},
      {"LeftB", 1, [](S a, S, S) { return Describe(StringLeft(a, 2)); }},
      {"Right", 1, [](S a, S, S) { return Describe(StringDBCSRight(a, 2)); }},
      {"RightB", 1, [](S a, S, S) { return Describe(StringRight(a, 9)); }},
      {"Mid", 1, [](S a, S, S) { return Describe(StringDBCSMid2(a, 1)); }},
      {"Mid3", 1, [](S a, S, S) { return Describe(StringDBCSMid3(a, 1, 9)); }},
      {"MidB", 1, [](S a, S, S) { return Describe(StringMid2(a, 1)); }},
      {"MidB3", 1, [](S a, S, S) { return Describe(StringMid3(a, 0, 2)); }},
      {"Len", 1, [](S a, S, S) { return Describe(StringDBCSLen(a)); }},
      {"LenB", 1, [](S a, S, S) { return Describe(StringLen(a)); }},
      {"Asc", 1, [](S a, S, S) { return Describe(StringDBCSAsc(a)); }},
      {"AscB", 1, [](S a, S, S) { return Describe(StringAsc(a)); }},
      {"InStr", 2, [](S a, S b, S) { return Describe(StringInStr(1, a, b)); }},
      {"InStr from 3", 2, [](S a, S b, S) { return Describe(StringInStr(3, a, b)); }},
      {"InStrB", 2, [](S a, S b, S) { return Describe(StringInStrB(2, a, b)); }},
      {"Uppercase", 1, [](S a, S, S) { return Describe(StringUCase(a)); }},
      {"Lowercase", 1, [](S a, S, S) { return Describe(StringLCase(a)); }},
      {"Titlecase", 1, [](S a, S, S) { return Describe(StringTitleCase(a)); }},
      {"StrComp 0", 2, [](S a, S b, S) { return Describe(StringStrCompare(a, b, 0)); }},
      {"StrComp 1", 2, [](S a, S b, S) { return Describe(StringStrCompare(a, b, 1)); }},
      {"a = b", 2, [](S a, S b, S) { return Describe(RuntimeStringCompare(a, b)); }},
      {"a + b", 2, [](S a, S b, S) { return Describe(RuntimeAddString(a, b)); }},
      {"Replace", 3, [](S a, S b, S c) { return Describe(StringReplace(a, b, c)); }},
      {"ReplaceAll", 3, [](S a, S b, S c) { return Describe(StringReplaceAll(a, b, c)); }},
      {"ReplaceB", 3, [](S a, S b, S c) { return Describe(StringReplaceB(a, b, c)); }},
      {"ReplaceAllB", 3, [](S a, S b, S c) { return Describe(StringReplaceAllB(a, b, c)); }},
      {"CountFields", 2, [](S a, S b, S) { return Describe(StringCountFields(a, b)); }},
      {"CountFieldsB", 2, [](S a, S b, S) { return Describe(StringCountFieldsB(a, b)); }},
      {"NthField 1", 2, [](S a, S b, S) { return Describe(StringNthField(a, b, 1)); }},
      {"NthField 2", 2, [](S a, S b, S) { return Describe(StringNthField(a, b, 2)); }},
      {"NthFieldB 2", 2, [](S a, S b, S) { return Describe(StringNthFieldB(a, b, 2)); }},
      {"Split", 2, [](S a, S b, S) { return Describe(StringSplit(a, b)); }},
      {"SplitB", 2, [](S a, S b, S) { return Describe(StringSplitB(a, b)); }},
      {"Join", 2, [](S a, S b, S) { return JoinOf(a, b); }},
      {"Trim", 1, [](S a, S, S) { return Describe(runTrim(a)); }},
      {"LTrim", 1, [](S a, S, S) { return Describe(runLTrim(a)); }},
      {"RTrim", 1, [](S a, S, S) { return Describe(runRTrim(a)); }},
      {"Format", 1, [](S a, S, S) { return Describe(StringFormat(1234.5, a)); }},
      {"Val", 1, [](S a, S, S) { return Describe(StringVal(a)); }},
      {"CDbl", 1, [](S a, S, S) { return Describe(runCDbl(a)); }},
      {"ReplaceLineEndings", 2,
       [](S a, S b, S) { return Describe(RuntimeReplaceLineEndings(a, b)); }},
  };
  return calls;
}

// Arguments beside the one that is tested: nil and texts that the call
// searches, splits or replaces in each encoding.
std::vector<string> Others() {
  std::vector<string> others = {string()};
  for (TestEncoding e : {kA, kU8, kU16})
    for (const char* t : {"a,b", ",", "x"}) others.push_back(In(t, e));
  return others;
}

// Runs out of time instead of hanging the test binary for ever.
class Deadline {
 public:
  explicit Deadline(unsigned seconds) { alarm(seconds); }
  ~Deadline() { alarm(0); }
};

TEST(StringZeroLength, EveryBuiltinTakesARecordWithoutTextForNil) {
  Deadline deadline(240);
  std::vector<string> others = Others();
  for (const Call& call : Calls()) {
    for (int position = 0; position < call.strings; position++) {
      // Each choice of the other arguments, the tested one nil or without
      // text.
      size_t combinations = 1;
      for (int k = 1; k < call.strings; k++) combinations *= others.size();
      for (size_t choice = 0; choice < combinations; choice++) {
        S args[3] = {nullptr, nullptr, nullptr};
        size_t rest = choice;
        for (int k = 0; k < call.strings; k++) {
          if (k == position) continue;
          args[k] = others[rest % others.size()].Storage();
          rest /= others.size();
        }
        std::string withNil = call.run(args[0], args[1], args[2]);
        for (stringStorage& empty : gNoText) {
          S with[3] = {args[0], args[1], args[2]};
          with[position] = &empty;
          EXPECT_EQ(withNil, call.run(with[0], with[1], with[2]))
              << call.name << ", argument " << position + 1 << " a record of length "
              << empty.mLength << " in encoding " << empty.mEncoding
              << (empty.mBuffer ? "" : " without buffer") << "; others: "
              << Describe(RuntimeLockString(args[0])) << ", "
              << Describe(RuntimeLockString(args[1])) << ", "
              << Describe(RuntimeLockString(args[2]));
        }
      }
    }
  }
  for (const stringStorage& empty : gNoText)
    EXPECT_EQ(QN_STRING_CONSTANT_REFCOUNT, empty.mRefCount) << "the records were not released";
}

// Two records without text, and such a record and nil, are equal texts for
// every comparison.
TEST(StringZeroLength, EqualsNilInEveryComparison) {
  for (stringStorage& a : gNoText) {
    EXPECT_EQ(0, RuntimeStringCompare(&a, nullptr));
    EXPECT_EQ(0, RuntimeStringCompare(nullptr, &a));
    EXPECT_EQ(0, StringStrCompare(&a, nullptr, 0));
    EXPECT_EQ(0, StringStrCompare(nullptr, &a, 1));
    for (stringStorage& b : gNoText) EXPECT_EQ(0, RuntimeStringCompare(&a, &b));
    EXPECT_EQ(0, string(&a).Compare(string()));
    EXPECT_EQ(-1, RuntimeStringCompare(&a, string("x").Storage()));
  }
}

}  // namespace
