// Turning the declaration text of the global-function table into parameter
// records.
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "objects/classes/TypeDescriptor.h"
#include "objects/functions/IntrinsicFunctionSpec.h"

namespace {

// Records that rows point at for the whole life of the process.
std::map<std::string, std::vector<ParameterRecord>*>& ParameterLists() {
  static auto* lists = new std::map<std::string, std::vector<ParameterRecord>*>();
  return *lists;
}

// Names given to parameter records must outlive them too.
const char* KeepName(const std::string& name) {
  // Each name is its own heap string, so a pointer handed out earlier stays valid when the vector
  // grows and moves its elements.
  static auto* names = new std::vector<std::string*>();
  names->push_back(new std::string(name));
  return names->back()->c_str();
}

std::string Trim(const std::string& s) {
  size_t begin = s.find_first_not_of(' ');
  if (begin == std::string::npos) return std::string();
  return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

// Strips word from the front only when a space follows it; otherwise text is left as it was. The
// match is case-sensitive.
bool TakeWord(std::string* text, const char* word) {
  size_t n = strlen(word);
  if (text->compare(0, n, word) != 0 || text->size() <= n || (*text)[n] != ' ') return false;
  *text = Trim(text->substr(n));
  return true;
}

}  // namespace

ParameterRecord* IntrinsicParameters(const char* text, int32_t* count) {
  *count = 0;
  if (!text || !*text) return nullptr;
  // A reference to the map's own slot, so filling list below also caches it for the next row with
  // this text. Those rows then share records: a change to one record shows in all of them.
  std::vector<ParameterRecord>*& list = ParameterLists()[text];
  if (!list) {
    list = new std::vector<ParameterRecord>();
    std::string rest(text);
    while (!rest.empty()) {
      size_t comma = rest.find(',');
      std::string item = Trim(rest.substr(0, comma));
      rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
      ParameterRecord p = {};
      // Order matters: "Optional" is recognized only ahead of "ByRef". "Optional Count As Integer"
      // sets kParamOptional and leaves the name "Count" and the type "Integer".
      if (TakeWord(&item, "Optional")) p.flags |= kParamOptional;
      if (TakeWord(&item, "ByRef")) p.flags |= 1;
      size_t as = item.find(" As ");
      std::string name = Trim(item.substr(0, as));
      std::string type = as == std::string::npos ? std::string() : Trim(item.substr(as + 4));
      // Array brackets move from the name to the type: "Parts() As String" gives "Parts" and
      // "String()".
      if (name.size() > 2 && name.compare(name.size() - 2, 2, "()") == 0) {
        name.resize(name.size() - 2);
        type += "()";
      }
      p.name = KeepName(name);
      p.type = ResolveIntrinsicType(type.c_str());
      list->push_back(p);
    }
  }
  *count = (int32_t)list->size();
  return list->empty() ? nullptr : list->data();
}
