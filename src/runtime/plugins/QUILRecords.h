// The records a plug-in hands to the runtime when it registers classes,
// modules, interfaces and methods. They live in the plug-in's own data and
// are read in place (the runtime writes only the fields marked host), so
// every layout is fixed: 32-bit fields, 32-bit pointers, zero-terminated
// ASCII texts.
#pragma once
#include <stddef.h>
#include <stdint.h>

class ObjectHook;

typedef void (*QUILproc)();
// A method row whose function is this mark has no implementation.
#define QUILnoImplementation ((QUILproc)(intptr_t)-1)
// Accessor fields: -1 asks for an automatic accessor of the field at param.
#define QUILautomaticAccessor ((void*)(intptr_t)-1)

// A property row (classes and controls alike).
struct QUILproperty {
  const char* group;  // for design tools only
  const char* name;
  const char* type;  // "String", "Integer", "Boolean", "Single", "Double", "Color" or a class
  uint32_t flags;    // 0x1 redraw on automatic set (controls), 0x2 see the builder; 0x2000 host
  void* getter;      // function, QUILautomaticAccessor or null
  void* setter;      // function, QUILautomaticAccessor or null
  int32_t param;     // byte offset of the field inside the plug-in data
  uint32_t designTool[3];
};

// A method row: 16 bytes from record version 7 on, 12 before (the fourth
// field is then absent).
struct QUILmethodDefinition {
  QUILproc function;     // QUILnoImplementation: none
  QUILproc setter;       // null or -1: none
  const char* declaration;
  uint32_t reserved;     // version 7 only; not read
};

// An event row; the plug-in hands it back to find the application's handler.
struct QUILevent {
  const char* declaration;
  ObjectHook* hook;  // host: the event record made for the row
};

// A handler the class gives to an event of its super class.
struct QUILeventInstance {
  const char* name;
  QUILproc handler;
};

struct QUILclassDefinition {
  int32_t version;
  const char* name;
  const char* superName;  // null or empty: none
  int32_t dataSize;
  int32_t dataOffset;  // host: where the plug-in data starts inside an instance
  void (*constructor)(void* instance);
  void (*destructor)(void* instance);
  QUILproperty* properties;
  int32_t propertyCount;
  QUILmethodDefinition* methods;
  int32_t methodCount;
  QUILevent* events;
  int32_t eventCount;
  QUILeventInstance* eventInstances;
  int32_t eventInstanceCount;
  const char* interfaces;  // comma-separated, or null
  uint32_t unused[5];
};

struct QUILinterfaceDefinition {
  int32_t version;
  const char* name;
  QUILmethodDefinition* methods;
  int32_t methodCount;
};

struct QUILmoduleDefinition {
  int32_t version;
  const char* name;
  QUILmethodDefinition* methods;
  int32_t methodCount;
};

static_assert(sizeof(void*) == 4, "plug-in records are 32-bit");
static_assert(sizeof(QUILproperty) == 40, "property rows are 40 bytes");
static_assert(offsetof(QUILproperty, flags) == 12 && offsetof(QUILproperty, getter) == 16 &&
                  offsetof(QUILproperty, setter) == 20 && offsetof(QUILproperty, param) == 24,
              "property row layout");
static_assert(sizeof(QUILmethodDefinition) == 16, "method rows are 16 bytes (version 7)");
static_assert(offsetof(QUILmethodDefinition, declaration) == 8, "method row layout");
static_assert(sizeof(QUILevent) == 8 && sizeof(QUILeventInstance) == 8, "event rows");
static_assert(sizeof(QUILclassDefinition) == 84, "class records are 84 bytes");
static_assert(offsetof(QUILclassDefinition, dataOffset) == 16, "class record layout");
static_assert(offsetof(QUILclassDefinition, properties) == 28, "class record layout");
static_assert(offsetof(QUILclassDefinition, methods) == 36, "class record layout");
static_assert(offsetof(QUILclassDefinition, events) == 44, "class record layout");
static_assert(offsetof(QUILclassDefinition, eventInstances) == 52, "class record layout");
static_assert(offsetof(QUILclassDefinition, interfaces) == 60, "class record layout");
static_assert(sizeof(QUILinterfaceDefinition) == 16 && sizeof(QUILmoduleDefinition) == 16,
              "interface and module records");
static_assert(offsetof(QUILmoduleDefinition, methods) == 8, "module record layout");

// The byte size of one method row in a record of the given version.
inline int32_t QUILmethodRowSize(int32_t version) { return version >= 7 ? 16 : 12; }
// Row i of a method table whose rows have that size; only the first three
// fields may be read when the rows are 12 bytes.
inline QUILmethodDefinition* QUILmethodRow(QUILmethodDefinition* rows, int32_t version,
                                           int32_t i) {
  return (QUILmethodDefinition*)((char*)rows + i * QUILmethodRowSize(version));
}
