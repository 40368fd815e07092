// Registration of controls, classes, class extensions, interfaces, modules,
// global methods and database engines. Runtimes before version 5.9 read
// method rows of 12 bytes: for them the record's method table is replaced
// by a copy of that layout, made once and kept for the life of the process.
#include <stdlib.h>
#include <string.h>

#include "QUILServices.h"
#include "RuntimeEntry.h"

namespace {

constexpr double kFullMethodRowsVersion = 5.9;
// Any record version before 7 has the short rows.
const int32_t kShortRowSize = QUILmethodRowSize(6);
const int32_t kFullRowSize = QUILmethodRowSize(7);

// The tables made here. A record registered again already holds one: it
// must not be read as full rows a second time.
struct ConvertedTable {
  const void* rows;
  ConvertedTable* next;
};
ConvertedTable* gConvertedTables = nullptr;

bool MadeHere(const void* table) {
  for (ConvertedTable* made = gConvertedTables; made; made = made->next)
    if (made->rows == table) return true;
  return false;
}

// The rows in the layout the runtime reads.
void ConvertMethods(QUILmethodDefinition** methods, int32_t count) {
  if (!*methods || count <= 0 || MadeHere(*methods) || QUILGetQNVersion() >= kFullMethodRowsVersion)
    return;
  char* shorter = static_cast<char*>(calloc((size_t)count, (size_t)kShortRowSize));
  ConvertedTable* made = static_cast<ConvertedTable*>(malloc(sizeof(ConvertedTable)));
  if (!shorter || !made) {
    free(shorter);
    free(made);
    return;
  }
  for (int32_t i = 0; i < count; i++)
    memcpy(shorter + i * kShortRowSize, reinterpret_cast<char*>(*methods) + i * kFullRowSize,
           (size_t)kShortRowSize);
  *made = {shorter, gConvertedTables};
  gConvertedTables = made;
  *methods = reinterpret_cast<QUILmethodDefinition*>(shorter);
}

// Nothing of the record changes unless the runtime offers the registration.
template <typename Record>
int32_t Register(RuntimeEntry<int32_t(Record*)>& entry, Record* record,
                 QUILmethodDefinition** methods, int32_t count) {
  if (!entry.Resolve()) return 0;
  if (record) ConvertMethods(methods, count);
  return entry(record);
}

}  // namespace

extern "C" {

int32_t QUILRegisterControl(QUILcontrol* control) {
  static RuntimeEntry<int32_t(QUILcontrol*)> entry("PluginRegisterControl");
  return Register(entry, control, control ? &control->methods : nullptr,
                  control ? control->methodCount : 0);
}

int32_t QUILRegisterClass(QUILclassDefinition* definition) {
  static RuntimeEntry<int32_t(QUILclassDefinition*)> entry("PluginRegisterClass");
  return Register(entry, definition, definition ? &definition->methods : nullptr,
                  definition ? definition->methodCount : 0);
}

int32_t QUILRegisterClassExtension(QUILclassDefinition* definition) {
  static RuntimeEntry<int32_t(QUILclassDefinition*)> entry("PluginRegisterClassExtension");
  return Register(entry, definition, definition ? &definition->methods : nullptr,
                  definition ? definition->methodCount : 0);
}

int32_t QUILRegisterInterface(QUILinterfaceDefinition* definition) {
  static RuntimeEntry<int32_t(QUILinterfaceDefinition*)> entry("PluginRegisterInterface");
  return Register(entry, definition, definition ? &definition->methods : nullptr,
                  definition ? definition->methodCount : 0);
}

int32_t QUILRegisterModule(QUILmoduleDefinition* definition) {
  static RuntimeEntry<int32_t(QUILmoduleDefinition*)> entry("PluginRegisterModule");
  return Register(entry, definition, definition ? &definition->methods : nullptr,
                  definition ? definition->methodCount : 0);
}

QUIL_SERVICE("PluginRegisterMethod", int32_t, QUILRegisterMethod, (QUILmethodDefinition * method),
             (method))
QUIL_SERVICE("PluginRegisterDBEngine", int32_t, QUILRegisterDBEngine, (void* engine), (engine))
QUIL_SERVICE("PluginRegisterDBCursor", int32_t, QUILRegisterDBCursor, (void* cursor), (cursor))
QUIL_SERVICE("PluginRegisterDBTable", int32_t, QUILRegisterDBTable, (void* table), (table))

}  // extern "C"
