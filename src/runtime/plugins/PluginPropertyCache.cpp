#include "runtime/plugins/PluginPropertyCache.h"

#include "runtime/plugins/PluginServices.h"
#include "runtime/plugins/QUILClassMethods.h"
#include "support/containers/IntMap.h"
#include "support/strings/StringMap.h"

namespace {

typedef StringMap<PluginPropertyEntry*> NameMap;

IntMap<NameMap*>& Cache() {
  static IntMap<NameMap*>* cache = new IntMap<NameMap*>();
  return *cache;
}

// The third blank-separated field of "Left As Integer" or "Cells(,) As String".
string ThirdField(const string& text) {
  const char* p = text.CString();
  for (int field = 0; field < 2; field++) {
    while (*p && *p != ' ') p++;
    while (*p == ' ') p++;
  }
  const char* end = p;
  while (*end && *end != ' ') end++;
  return string(p, (int32_t)(end - p), text.Encoding());
}

// A class's table holds its superclasses' rows first and its own after
// them; a subclass that declares a property again (ComboBox's Text after
// PopupMenu's) has two rows of that name. The last row is the one the
// object's own class declares, so the search runs from the end.
PluginPropertyEntry* Search(RuntimeClass* c, const string& name) {
  for (int32_t i = c->propertyTable ? c->propertyCount - 1 : -1; i >= 0; i--) {
    string propertyName, code;
    SplitAtPercent(string(c->propertyTable[i].text), &propertyName, &code);
    if (propertyName.Compare(name) != 0) continue;
    void* getter = nullptr;
    void* setter = nullptr;
    int32_t parameter = 0;
    QUILstringStruct* declaration = nullptr;
    if (!QUILGetClassProperty(c, i, &getter, &setter, &parameter, &declaration)) continue;
    string text = string::Adopt(declaration);
    char kind = code.CString()[0];
    bool isArray = kind == 'a' || kind == 'A';
    return new PluginPropertyEntry{ThirdField(text), getter, setter, parameter, isArray,
                                   kind == 'o'};
  }
  return nullptr;
}

}  // namespace

const PluginPropertyEntry* PluginFindProperty(RuntimeClass* c, const char* name) {
  if (!c || !name) return nullptr;
  int32_t key = (int32_t)(intptr_t)c;
  NameMap* names = nullptr;
  if (!Cache().GetEntry(key, &names)) {
    names = new NameMap(256);
    Cache().AddEntry(key, names);
  }
  string wanted(name);
  PluginPropertyEntry* entry = nullptr;
  if (names->GetEntry(wanted, &entry)) return entry;
  entry = Search(c, wanted);
  names->AddEntry(wanted, entry);
  return entry;
}
