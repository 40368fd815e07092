/* What a plug-in sees of the runtime: the records it registers, laid out
 * as the runtime reads them (32-bit fields and pointers), and the functions
 * it asks the resolver for. Nothing here links against the runtime. */
#ifndef QN_TESTS_PLUGINS_SDK_H
#define QN_TESTS_PLUGINS_SDK_H

#include <stdint.h>

typedef void (*QUILproc)(void);
typedef void* (*QUILresolver)(const char* name);
#define QUILnoImplementation ((QUILproc)(intptr_t)-1)
#define QUILautomatic ((void*)(intptr_t)-1)

typedef struct QUILstringStruct {
  int32_t refCount;
  unsigned char* buffer;
  int32_t allocatedSize;
  int32_t length;
  uint32_t encoding;
} QUILstringStruct;

typedef struct QUILproperty {
  const char* group;
  const char* name;
  const char* type;
  uint32_t flags;
  void* getter;
  void* setter;
  int32_t param;
  uint32_t designTool[3];
} QUILproperty;

typedef struct QUILmethodDefinition {
  QUILproc function;
  QUILproc setter;
  const char* declaration;
  uint32_t reserved;
} QUILmethodDefinition;

typedef struct QUILevent {
  const char* declaration;
  void* hook;
} QUILevent;

typedef struct QUILeventInstance {
  const char* name;
  QUILproc handler;
} QUILeventInstance;

typedef struct QUILclassDefinition {
  int32_t version;
  const char* name;
  const char* superName;
  int32_t dataSize;
  int32_t dataOffset;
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
  const char* interfaces;
  uint32_t unused[5];
} QUILclassDefinition;

typedef struct QUILmoduleDefinition {
  int32_t version;
  const char* name;
  QUILmethodDefinition* methods;
  int32_t methodCount;
} QUILmoduleDefinition;

_Static_assert(sizeof(QUILproperty) == 40, "property rows");
_Static_assert(sizeof(QUILmethodDefinition) == 16, "method rows");
_Static_assert(sizeof(QUILclassDefinition) == 84, "class records");

#endif
