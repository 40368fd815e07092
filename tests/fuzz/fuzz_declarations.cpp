// The declarations that plug-ins register ("Function Sum(a As Integer) As
// Integer"), read by the plug-in declaration parser, and the tokenizer
// under it, on any text. A declaration is read or refused with a reason;
// one that is read has a name, sound parameter records with names and
// types, a result type exactly when it has a result
// type's name, a kind made of the Extends and Assigns bits, and its
// parameter text is part of the declaration; the same text reads the same
// way twice; the tokenizer ends, its tokens lie inside the text and follow
// each other.
#include <string.h>

#include <string>

#include "FuzzEngine.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/classes/ObjectDefinition.h"
#include "runtime/RuntimeLayer.h"
#include "runtime/linking/RelocEntry.h"
#include "runtime/plugins/PluginDeclarationParser.h"
#include "support/strings/DeclarationTokenizer.h"

namespace {

// Takes the length from the string itself, so a zero byte inside is kept and the comparisons in
// Parse see what lies behind it.
std::string Text(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

void CheckParsed(const std::string& text, const ParsedDeclaration& d) {
  FUZZ_CHECK(!d.name.IsEmpty(), "a declaration read without a name");
  // A null array stands for no parameters and nothing else does, so the loop below can index the
  // records without a null test of its own.
  FUZZ_CHECK(d.parameterCount >= 0 && (d.parameterCount == 0) == (d.parameters == nullptr),
             "parameter count " + std::to_string(d.parameterCount));
  for (int32_t i = 0; i < d.parameterCount; i++) {
    const ParameterRecord& p = d.parameters[i];
    FUZZ_CHECK(p.name && *p.name, "a parameter without a name");
    FUZZ_CHECK(p.type != nullptr, "a parameter without a type");
    FUZZ_CHECK((p.flags & ~(1u | kParamOptional)) == 0, "parameter flags");
  }
  FUZZ_CHECK((d.resultType == nullptr) == d.resultTypeName.IsEmpty(),
             "a result type without its name, or the other way round");
  FUZZ_CHECK((d.kind & ~(kMemberExtends | kMemberAssigns)) == 0, "kind");
  std::string parameters = Text(d.parameterText);
  FUZZ_CHECK(parameters.empty() || text.find(parameters) != std::string::npos,
             "a parameter text that is not part of the declaration: " +
                 fuzz::Printable(parameters));
  // Checked in one direction only: parameters with an empty text pass.
  if (d.parameterCount == 0) FUZZ_CHECK(parameters.empty(), "parameter text without parameters");
}

void Parse(const std::string& text) {
  ParsedDeclaration first, second;
  bool ok = ParsePluginDeclaration(text.c_str(), &first);
  if (ok)
    CheckParsed(text, first);
  else
    FUZZ_CHECK(!first.problem.IsEmpty(), "a refusal without a reason: " + fuzz::Printable(text));
  // Asked for after a successful read too, so even then the message must not be empty. It reads
  // the first record, which therefore has to stay unfreed until here.
  string message = PluginDeclarationMessage(text.c_str(), first);
  FUZZ_CHECK(!message.IsEmpty(), "an empty refusal message");
  // The second reading goes into a record of its own, leaving the first intact for the comparison.
  // Name, count, kind and problem are compared, but not the parameter records or the result type.
  FUZZ_CHECK(ParsePluginDeclaration(text.c_str(), &second) == ok, "another answer the second time");
  FUZZ_CHECK(Text(first.name) == Text(second.name) && first.parameterCount == second.parameterCount &&
                 first.kind == second.kind && Text(first.problem) == Text(second.problem),
             "another reading the second time");
  // Packs the outcome into one number: success in bit 0, the count from bit 1, the kind from bit 6
  // and the length of the problem from bit 8. Two parameters read with kind 0 and no problem give
  // 1 + 2 * 2 = 5.
  fuzz::Feature(1, (uint32_t)ok + 2 * (uint32_t)first.parameterCount + 64 * (uint32_t)first.kind +
                       256 * (uint32_t)first.problem.Length());
  // Both records are freed whether the text was read or refused, and only after the last use of
  // their fields.
  FreeParsedDeclaration(&first);
  FreeParsedDeclaration(&second);
}

void Tokens(const std::string& text) {
  DeclarationTokenizer t;
  t.SetText(text.c_str());
  // Measured up to the first zero byte, because SetText gets a bare C string; text.size() could
  // count bytes the tokenizer never sees.
  int32_t length = (int32_t)strlen(text.c_str()), last = 0;
  // The count is what ends the loop if the tokenizer stops advancing, since the order check below
  // lets equal starts pass. For a text of 3 characters n may reach 4, and a further round fails.
  for (int n = 0;; n++) {
    FUZZ_CHECK(n <= length + 1, "more tokens than characters");
    int32_t token = t.NextToken();
    if (token == kTokenEnd) break;
    FUZZ_CHECK(t.TokenStart() >= 0 && t.TokenStart() <= t.TokenEnd() && t.TokenEnd() <= length,
               "a token outside the text");
    FUZZ_CHECK(t.TokenStart() >= last, "a token before the one before it");
    // Strictly less, which leaves room for the closing zero in a buffer of kTokenTextSize.
    FUZZ_CHECK(strlen(t.TokenText()) < (size_t)DeclarationTokenizer::kTokenTextSize,
               "a token text too long");
    last = t.TokenStart();
    fuzz::Feature(2, (uint32_t)token);
  }
}

// The first byte picks the target and the rest is the text: multiples of 4 go to the tokenizer,
// other values to the parser.
void Run(fuzz::Reader& r) {
  bool tokens = r.Byte() % 4 == 0;
  std::string text = r.Rest();
  if (tokens)
    Tokens(text);
  else
    Parse(text);
}

// Generate picks by position: 11 to 20 must stay the type names and 21 to 25 the parameter
// modifiers. New pieces belong at the end, or the numbers there must change too.
const char* const kPieces[] = {
    "Function ", "Sub ", "Sum", "a", "b", "x", "(", ")", "()", ", ", " As ", "Integer", "String",
    "Double", "Single", "Boolean", "Color", "Object", "RecordSet", "DatabaseCursor", "NoSuch",
    "ByRef ", "ByVal ", "Extends ", "Assigns ", "Const ", " = ", "-1", "1.5", "\"text\"", "&h1F",
    "&cFF00FF", "' comment", "//", "Rem ", " ", "\t", "...", "..", ":=", "<>", "#if", "_", "\x80",
    "\xC3\xA9"};

void Generate(fuzz::Random& random, fuzz::Writer& w) {
  w.Byte((uint8_t)random.Below(256));
  std::string text;
  if (random.OneIn(2)) {
    // A declaration of the usual shape, with a piece stirred in.
    text = random.OneIn(2) ? "Function " : "";
    text += "Name(";
    int n = (int)random.Below(4);
    for (int i = 0; i < n; i++) {
      if (i) text += ", ";
      // With i = 1 this can build ", ByRef p1() As Color = -1".
      text += kPieces[21 + random.Below(5)];
      text += "p" + std::to_string(i) + (random.OneIn(4) ? "()" : "") + " As " +
              kPieces[11 + random.Below(10)];
      if (random.OneIn(4)) text += " = -1";
    }
    text += ")";
    if (random.OneIn(2)) text += std::string(" As ") + kPieces[11 + random.Below(10)] +
                                 (random.OneIn(3) ? "()" : "");
    if (random.OneIn(3)) {
      // The + 1 lets the piece land behind the last character as well; it may also split a word.
      size_t at = random.Below((uint32_t)text.size() + 1);
      text.insert(at, kPieces[random.Below(sizeof kPieces / sizeof *kPieces)]);
    }
  } else {
    int n = (int)random.Below(12);
    for (int i = 0; i < n; i++) text += kPieces[random.Below(sizeof kPieces / sizeof *kPieces)];
  }
  w.Raw(text);
}

// The leading byte 1 is no multiple of 4, so Run hands the seed to the parser.
std::string Seed(const char* text) { return std::string("\x01") + text; }

// Registered by address, so it lives at namespace scope and outlasts the setUp call.
ObjectDefinition gRecordSet;

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_declarations";
  h.setUp = [] {
    InstallObjectModelHooks();
    gRecordSet.className = string("RecordSet");
    RegisterIntrinsicClass(&gRecordSet);
  };
  h.generate = Generate;
  h.run = Run;
  // The last seed starts with a zero byte to reach the tokenizer. It needs the explicit length 1,
  // as a string made from a plain C literal would end at that byte.
  h.seeds = {Seed("Function Sum(a As Integer, b As Integer) As Integer"),
             Seed("Value(ByRef x() As Double = -1)"),
             Seed("Item(i As Integer, Assigns v As String)"),
             Seed("Find(c As DatabaseCursor, o As Object) As RecordSet()"),
             Seed("Clear() ' a comment"),
             std::string("\x00", 1) + "Function f(a As \"unterminated"};
  h.dictionary = {"Function", "Sub", " As ", "ByRef", "Extends", "Assigns", "(", ")", "()", ",",
                  "Integer", "String", "Object", "'"};
  return fuzz::Main(argc, argv, h);
}
