/* The records a plug-in hands to the runtime when it registers classes,
 * modules, interfaces and methods. They live in the plug-in's own data and
 * are read in place (the runtime writes only the fields marked host), so
 * every layout is fixed: 32-bit fields, 32-bit pointers, zero-terminated
 * ASCII texts. Text records reach plug-ins as QUILstringStruct
 * (support/StringRecord.h). C-compatible: the test plug-in and
 * libQNControlKit build against this header.
 *
 *   QUILproperty (40 bytes): +0 group, +4 name, +8 type, +12 flags,
 *     +16 getter, +20 setter, +24 param, +28 designTool[3]
 *   QUILmethodDefinition (16 bytes; 12 before record version 7):
 *     +0 function, +4 setter, +8 declaration, +12 reserved
 *   QUILevent (8): +0 declaration, +4 hook      QUILeventInstance (8): +0 name, +4 handler
 *   QUILclassDefinition (84): +0 version, +4 name, +8 superName, +12 dataSize,
 *     +16 dataOffset, +20 constructor, +24 destructor, +28 properties,
 *     +32 propertyCount, +36 methods, +40 methodCount, +44 events,
 *     +48 eventCount, +52 eventInstances, +56 eventInstanceCount,
 *     +60 interfaces, +64 unused[5]
 *   QUILinterfaceDefinition, QUILmoduleDefinition (16): +0 version, +4 name,
 *     +8 methods, +12 methodCount */
#ifndef QN_RUNTIME_PLUGINS_QUILRECORDS_H
#define QN_RUNTIME_PLUGINS_QUILRECORDS_H

#include <stdint.h>

#include "support/RecordLayout.h"
#include "support/StringRecord.h"

#ifdef __cplusplus
class ObjectHook;
#else
typedef struct ObjectHook ObjectHook;
#endif

typedef void (*QUILproc)(void);
// The function a plug-in's entry receives: the runtime function of that name.
typedef void* (*QUILresolver)(const char* name);
// A method row whose function is this mark has no implementation.
#define QUILnoImplementation ((QUILproc)(intptr_t)-1)
// Accessor fields: -1 asks for an automatic accessor of the field at param.
#define QUILautomaticAccessor ((void*)(intptr_t)-1)

typedef struct QUILproperty QUILproperty;
typedef struct QUILmethodDefinition QUILmethodDefinition;
typedef struct QUILevent QUILevent;
typedef struct QUILeventInstance QUILeventInstance;
typedef struct QUILclassDefinition QUILclassDefinition;
typedef struct QUILinterfaceDefinition QUILinterfaceDefinition;
typedef struct QUILmoduleDefinition QUILmoduleDefinition;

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

QN_STATIC_ASSERT(sizeof(void*) == 4, "plug-in records are 32-bit");
QN_ASSERT_SIZE(QUILproperty, 40);
QN_ASSERT_OFFSET(QUILproperty, group, 0);
QN_ASSERT_OFFSET(QUILproperty, name, 4);
QN_ASSERT_OFFSET(QUILproperty, type, 8);
QN_ASSERT_OFFSET(QUILproperty, flags, 12);
QN_ASSERT_OFFSET(QUILproperty, getter, 16);
QN_ASSERT_OFFSET(QUILproperty, setter, 20);
QN_ASSERT_OFFSET(QUILproperty, param, 24);
QN_ASSERT_OFFSET(QUILproperty, designTool, 28);
QN_ASSERT_SIZE(QUILmethodDefinition, 16);
QN_ASSERT_OFFSET(QUILmethodDefinition, function, 0);
QN_ASSERT_OFFSET(QUILmethodDefinition, setter, 4);
QN_ASSERT_OFFSET(QUILmethodDefinition, declaration, 8);
QN_ASSERT_OFFSET(QUILmethodDefinition, reserved, 12);
QN_ASSERT_SIZE(QUILevent, 8);
QN_ASSERT_OFFSET(QUILevent, declaration, 0);
QN_ASSERT_OFFSET(QUILevent, hook, 4);
QN_ASSERT_SIZE(QUILeventInstance, 8);
QN_ASSERT_OFFSET(QUILeventInstance, name, 0);
QN_ASSERT_OFFSET(QUILeventInstance, handler, 4);
QN_ASSERT_SIZE(QUILclassDefinition, 84);
QN_ASSERT_OFFSET(QUILclassDefinition, version, 0);
QN_ASSERT_OFFSET(QUILclassDefinition, name, 4);
QN_ASSERT_OFFSET(QUILclassDefinition, superName, 8);
QN_ASSERT_OFFSET(QUILclassDefinition, dataSize, 12);
QN_ASSERT_OFFSET(QUILclassDefinition, dataOffset, 16);
QN_ASSERT_OFFSET(QUILclassDefinition, constructor, 20);
QN_ASSERT_OFFSET(QUILclassDefinition, destructor, 24);
QN_ASSERT_OFFSET(QUILclassDefinition, properties, 28);
QN_ASSERT_OFFSET(QUILclassDefinition, propertyCount, 32);
QN_ASSERT_OFFSET(QUILclassDefinition, methods, 36);
QN_ASSERT_OFFSET(QUILclassDefinition, methodCount, 40);
QN_ASSERT_OFFSET(QUILclassDefinition, events, 44);
QN_ASSERT_OFFSET(QUILclassDefinition, eventCount, 48);
QN_ASSERT_OFFSET(QUILclassDefinition, eventInstances, 52);
QN_ASSERT_OFFSET(QUILclassDefinition, eventInstanceCount, 56);
QN_ASSERT_OFFSET(QUILclassDefinition, interfaces, 60);
QN_ASSERT_OFFSET(QUILclassDefinition, unused, 64);
QN_ASSERT_SIZE(QUILinterfaceDefinition, 16);
QN_ASSERT_OFFSET(QUILinterfaceDefinition, version, 0);
QN_ASSERT_OFFSET(QUILinterfaceDefinition, name, 4);
QN_ASSERT_OFFSET(QUILinterfaceDefinition, methods, 8);
QN_ASSERT_OFFSET(QUILinterfaceDefinition, methodCount, 12);
QN_ASSERT_SIZE(QUILmoduleDefinition, 16);
QN_ASSERT_OFFSET(QUILmoduleDefinition, version, 0);
QN_ASSERT_OFFSET(QUILmoduleDefinition, name, 4);
QN_ASSERT_OFFSET(QUILmoduleDefinition, methods, 8);
QN_ASSERT_OFFSET(QUILmoduleDefinition, methodCount, 12);

// The byte size of one method row in a record of the given version.
static inline int32_t QUILmethodRowSize(int32_t version) { return version >= 7 ? 16 : 12; }
// Row i of a method table whose rows have that size; only the first three
// fields may be read when the rows are 12 bytes.
static inline QUILmethodDefinition* QUILmethodRow(QUILmethodDefinition* rows, int32_t version,
                                           int32_t i) {
  return (QUILmethodDefinition*)((char*)rows + i * QUILmethodRowSize(version));
}

#endif
