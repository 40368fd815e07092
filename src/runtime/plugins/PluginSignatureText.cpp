#include "runtime/plugins/PluginSignatureText.h"

#include <string.h>

#include "support/report/FailureReport.h"

namespace {

// More dimensions than this is not a type anybody declared.
constexpr int32_t kMaximumDimensions = 255;

const char* IntegerName(char sign, char size) {
  static const char* const kSigned[] = {"Byte", "Short", "Integer", "Long"};
  static const char* const kUnsigned[] = {"UByte", "UShort", "UInteger", "ULong"};
  int index = size == '1' ? 0 : size == '2' ? 1 : size == '4' ? 2 : size == '8' ? 3 : -1;
  if (index < 0) return "";
  return sign == 'i' ? kSigned[index] : kUnsigned[index];
}

std::string Commas(int32_t dimensions) {
  return std::string(dimensions > 1 ? (size_t)(dimensions - 1) : 0, ',');
}

// " As Integer", or "(,) As String" for an array.
std::string TypeSuffix(const DecodedType& type) {
  if (type.isArray) return "(" + Commas(type.dimensions) + ") As " + type.elementName;
  return " As " + type.name;
}

}  // namespace

DecodedType DecodeTypeCode(const char** at) {
  DecodedType type;
  const char* p = *at;
  char c = *p;
  if (!c) return type;
  switch (c) {
    case 'b': type.name = "Boolean"; p++; break;
    case 'c': type.name = "Color"; p++; break;
    case 's': type.name = "String"; p++; break;
    case 'p': type.name = "Ptr"; p++; break;
    case 'f':
    case 'i':
    case 'u':
      if (p[1] >= '0' && p[1] <= '9') {
        if (c == 'f')
          type.name = p[1] == '4' ? "Single" : p[1] == '8' ? "Double" : "";
        else
          type.name = IntegerName(c, p[1]);
        p += 2;
      } else {
        p++;
      }
      break;
    case 'o':
      p++;
      if (*p == '<') {
        const char* end = strchr(p, '>');
        if (!end) end = p + strlen(p);
        type.name.assign(p + 1, end - p - 1);
        p = *end ? end + 1 : end;
      }
      break;
    case 'A':
    case 'a': {
      p++;
      int32_t dimensions = 0;
      bool tooMany = false;
      while (*p >= '0' && *p <= '9') {
        dimensions = dimensions * 10 + (*p++ - '0');
        if (dimensions > kMaximumDimensions) {
          tooMany = true;
          dimensions = kMaximumDimensions;
        }
      }
      if (dimensions == 0) QNReportAssertion(__FILE__, __LINE__, "dimensions > 0");
      DecodedType element = DecodeTypeCode(&p);
      if (tooMany) break;
      type.isArray = true;
      type.dimensions = dimensions;
      type.elementName = element.name;
      type.name = element.name + "(" + Commas(dimensions) + ")";
      break;
    }
    default:
      p++;
      break;
  }
  *at = p;
  return type;
}

std::string SignatureMemberName(const char* signature) {
  if (!signature) return std::string();
  const char* dot = strrchr(signature, '.');
  const char* p = dot ? dot + 1 : signature;
  if (*p == '=') p++;
  const char* percent = strchr(p, '%');
  return percent ? std::string(p, percent - p) : std::string(p);
}

string DeclarationFromSignature(const char* signature, bool skipSelf) {
  if (!signature) return string();
  const char* dot = strrchr(signature, '.');
  const char* p = dot ? dot + 1 : signature;
  bool setterForm = *p == '=';
  if (setterForm) p++;
  std::string rest(p);
  size_t first = rest.find('%');
  std::string name = rest.substr(0, first);
  std::string resultCode, parameterCodes;
  if (first != std::string::npos) {
    size_t second = rest.find('%', first + 1);
    resultCode = rest.substr(first + 1, second == std::string::npos ? std::string::npos
                                                                    : second - first - 1);
    if (second != std::string::npos) parameterCodes = rest.substr(second + 1);
  }
  std::string text = resultCode.empty() ? "Sub " : "Function ";
  text += name + "(";
  size_t lastParameterStart = std::string::npos;
  const char* code = parameterCodes.c_str();
  for (int32_t number = 0; *code; number++) {
    bool byReference = *code == '&';
    if (byReference) code++;
    DecodedType type = DecodeTypeCode(&code);
    if (skipSelf && number == 0) continue;
    lastParameterStart = text.size();
    if (byReference) text += "ByRef ";
    text += "param" + std::to_string(number) + TypeSuffix(type);
    if (*code) text += ", ";
  }
  if (setterForm) {
    if (lastParameterStart == std::string::npos)
      QNReportAssertion(__FILE__, __LINE__, "-1 != lastParamDeclStart");
    else
      text.insert(lastParameterStart, "Assigns ");
  }
  text += ")";
  if (!resultCode.empty()) {
    const char* r = resultCode.c_str();
    text += " As " + DecodeTypeCode(&r).name;
  }
  return string(text.c_str());
}

string PropertyDeclarationFromCode(const string& name, const char* code) {
  const char* p = code ? code : "";
  std::string text = TypeSuffix(DecodeTypeCode(&p));
  return name + string(text.c_str());
}
