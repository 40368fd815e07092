/*
 * Turns a plug-in's declaration text into the fields of a ParsedDeclaration.
 * ParsePluginDeclaration empties the target, then a Parser reads the tokens from left to right:
 * name, parameter list, result type. Parameters gather in a vector and become records only in
 * Finish, after the other steps have passed, so a refused declaration carries a problem text but
 * no records. What was made stays with the ParsedDeclaration until a Take call hands it over; the
 * destructor frees the rest.
 */
#include "runtime/plugins/PluginDeclarationParser.h"

#include <string.h>

#include <vector>

#include "objects/classes/ObjectDefinition.h"
#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/QUILObjects.h"
#include "support/strings/DeclarationTokenizer.h"

namespace {

// With isArray set, type is still the element type. The array type is made only in Finish, so a
// refusal halfway through the list leaves no array type to free.
struct Parameter {
  string name;
  const void* type;
  bool isArray;
  bool byReference;
  bool hasDefault;
};

// The type a token names, or null; name is set to the type's name.
const void* TypeOfToken(int32_t code, const char* text, string* name) {
  const void* type = nullptr;
  switch (code) {
    case kTokenIntegerType: type = &gIntegerType; break;
    case kTokenBooleanType: type = &gBooleanType; break;
    case kTokenColorType: type = &gColorType; break;
    case kTokenStringType: type = &gStringType; break;
    case kTokenDoubleType: type = &gDoubleType; break;
    case kTokenSingleType: type = &gSingleType; break;
    case kTokenObjectType: type = ObjectClassDefinition(); break;
    case kTokenIdentifier: type = PluginFindClass(string(text)); break;
    default: break;
  }
  *name = type ? TypeName(type) : string(text);
  return type;
}

const void* ArrayOf(const void* element) {
  ArrayType* array = new ArrayType{kTypeArray, (const TypeDescriptor*)element, 1};
  return array;
}

// Good for one parse, since mParameters and mAssignsAt are not reset. The parameter text is cut
// from mText by position, so that text must outlive the parser.
class Parser {
 public:
  Parser(const char* text, ParsedDeclaration* out) : mText(text), mOut(out) {
    mTokens.SetText(text);
  }

  bool Parse() {
    int32_t token = mTokens.NextToken();
    if (token == kTokenSub || token == kTokenFunction) token = mTokens.NextToken();
    if (token != kTokenIdentifier) return Fail("Invalid plugin method format");
    mOut->name = string(mTokens.TokenText());
    token = mTokens.NextToken();
    if (token == '(') {
      if (!ParseParameters()) return false;
      token = mTokens.NextToken();
    }
    if (token == kTokenAs && !ParseResult()) return false;
    return Finish();
  }

 private:
  bool Fail(const char* problem) {
    mOut->problem = string(problem);
    return false;
  }

  bool ParseParameters() {
    int32_t listStart = mTokens.Position();
    int32_t token = mTokens.NextToken();
    if (token == ')') return true;
    // The token read to detect an empty list already belongs to the first parameter, so it goes
    // back before the loop.
    mTokens.UngetToken(token);
    for (;;) {
      Parameter p = {string(), nullptr, false, false, false};
      int32_t modifier = mTokens.NextToken();
      token = modifier;
      if (modifier == kTokenByVal || modifier == kTokenByRef || modifier == kTokenExtends ||
          modifier == kTokenAssigns)
        token = mTokens.NextToken();
      else
        modifier = 0;
      if (token != kTokenIdentifier) return Fail("Invalid plugin method format");
      p.name = string(mTokens.TokenText());
      p.byReference = modifier == kTokenByRef;
      token = mTokens.NextToken();
      if (token == '(') {
        if (mTokens.NextToken() != ')') return Fail("Invalid plugin method format");
        p.isArray = true;
        token = mTokens.NextToken();
      }
      if (token != kTokenAs) return Fail("Invalid plugin method format");
      token = mTokens.NextToken();
      string typeName;
      p.type = TypeOfToken(token, mTokens.TokenText(), &typeName);
      if (!p.type) {
        mOut->problem = string("Unknown type \"") + typeName + string("\"");
        return false;
      }
      token = mTokens.NextToken();
      if (token == '=') {
        // Only the presence of a default is recorded. Its value is skipped as one token after an
        // optional minus: "= -1" is read as '=', '-' and '1'.
        token = mTokens.NextToken();
        if (token == '-') token = mTokens.NextToken();
        if (token == kTokenEnd) return Fail("Invalid plugin method format");
        p.hasDefault = true;
        token = mTokens.NextToken();
      }
      // Extends counts only on the first parameter, while the list is still empty; on a later one
      // it is read without effect. Assigns counts only on the last, which Finish decides: of three
      // parameters, index 2 sets the flag and index 1 does not.
      if (modifier == kTokenExtends && mParameters.empty()) mOut->kind |= kMemberExtends;
      if (modifier == kTokenAssigns) mAssignsAt = (int32_t)mParameters.size();
      mParameters.push_back(p);
      if (token == ',') continue;
      if (token != ')') return Fail("Invalid plugin method format");
      // In "F(a As Integer)" the list starts at 2 and the closing parenthesis is at 14, which
      // gives the 12 characters "a As Integer".
      int32_t listEnd = mTokens.TokenStart();
      mOut->parameterText = trim(string(mText + listStart, listEnd - listStart, kEncodingASCII));
      return true;
    }
  }

  bool ParseResult() {
    int32_t token = mTokens.NextToken();
    string typeName;
    const void* type = TypeOfToken(token, mTokens.TokenText(), &typeName);
    if (!type) return Fail("Invalid return type");
    if (mTokens.NextToken() == '(') {
      type = ArrayOf(type);
      typeName += "()";
    }
    mOut->resultType = type;
    mOut->resultTypeName = typeName;
    return true;
  }

  bool Finish() {
    if (mAssignsAt >= 0 && mAssignsAt == (int32_t)mParameters.size() - 1)
      mOut->kind |= kMemberAssigns;
    int32_t count = (int32_t)mParameters.size();
    mOut->parameterCount = count;
    mOut->parameters = count ? new ParameterRecord[count]() : nullptr;
    for (int32_t i = 0; i < count; i++) {
      const Parameter& p = mParameters[i];
      ParameterRecord& r = mOut->parameters[i];
      // The record outlives the parser and its strings, so it needs its own copy of the name.
      r.name = strdup(p.name.CString());
      r.type = p.isArray ? ArrayOf(p.type) : p.type;
      r.flags = (p.byReference ? 1u : 0u) | (p.hasDefault ? kParamOptional : 0u);
    }
    return true;
  }

  DeclarationTokenizer& mTokens = TheDeclarationTokenizer();
  const char* mText;
  ParsedDeclaration* mOut;
  std::vector<Parameter> mParameters;
  int32_t mAssignsAt = -1;
};

}  // namespace

ParsedDeclaration::~ParsedDeclaration() { FreeParsedDeclaration(this); }

// Clears the count as well, so a caller that needs it must read parameterCount first.
ParameterRecord* ParsedDeclaration::TakeParameters() {
  ParameterRecord* taken = parameters;
  parameters = nullptr;
  parameterCount = 0;
  return taken;
}

const void* ParsedDeclaration::TakeResultType() {
  const void* taken = resultType;
  resultType = nullptr;
  return taken;
}

// Emptying the target first lets it be reused. Null text fails with an empty problem.
bool ParsePluginDeclaration(const char* text, ParsedDeclaration* out) {
  FreeParsedDeclaration(out);
  if (!text) return false;
  return Parser(text, out).Parse();
}

// The Take calls come after the frees and only clear the pointers and the count, so that a second
// call, such as the destructor's, does not free the same memory again.
void FreeParsedDeclaration(ParsedDeclaration* out) {
  FreeMadeParameters(out->parameters, out->parameterCount);
  FreeMadeType(out->resultType);
  out->TakeParameters();
  out->TakeResultType();
  out->name = string();
  out->kind = 0;
  out->parameterText = string();
  out->resultTypeName = string();
  out->problem = string();
}

string PluginDeclarationMessage(const char* text, const ParsedDeclaration& parsed) {
  return PluginMessageText(string(text) + string(" ") + parsed.problem);
}
