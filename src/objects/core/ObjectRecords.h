/* The object header and the run-time class record, as compiled code and
 * plug-ins read and write them at fixed offsets (i386, 32-bit words).
 * C-compatible.
 *
 * Object header: six words in front of every object's own fields (the
 * instance size of a class counts them).
 *   +0  methodTable    +4  runtimeClass   +8  eventHandlers
 *   +12 refCount (0: not counted, being destroyed)
 *   +16 prevLive       +20 nextLive       (the live-object list)
 *
 * Class record: 68 fixed bytes, then interfaceCount interface rows of three
 * words; the method, event, member and property tables follow in the same
 * block.
 *   +0  superClass     +4  className      +8  nextClass      +12 instanceSize
 *   +16 isAnInterface  +20 initializer    +24 destructor     +28 finalizer
 *   +32 methodCount    +36 methodTable    +40 eventCount     +44 eventTable
 *   +48 memberCount    +52 memberTable    +56 propertyCount  +60 propertyTable
 *   +64 interfaceCount +68 interfaces[]
 * Table rows: methods and members {routine, signature text}, events
 * {handler, name}, properties {name "%" type code "%", field offset for the
 * generic accessors, getter, setter (null: read-only)}, interfaces
 * {interface class, method count, method table}.
 *
 * Exception object (RuntimeException and its subclasses): the header, then
 *   +24 errorNumber    +28 message        (the properties ErrorNumber and
 *   Message read and write these plain fields) */
#ifndef QN_OBJECTS_OBJECTRECORDS_H
#define QN_OBJECTS_OBJECTRECORDS_H

#include <stdint.h>

#include "support/records/RecordLayout.h"
#include "support/strings/StringRecord.h"

typedef struct RuntimeClass RuntimeClass;
typedef struct RuntimeObject RuntimeObject;
typedef struct MethodEntry MethodEntry;
typedef struct EventEntry EventEntry;
typedef struct PropertyEntry PropertyEntry;
typedef struct InterfaceRow InterfaceRow;
typedef struct RuntimeExceptionObject RuntimeExceptionObject;

struct MethodEntry {
  void* routine;
  stringStorage* text; /* signature text; may be null */
};

struct EventEntry {
  void* handler;       /* null when the class (or object) has no handler */
  stringStorage* name; /* the event's name */
};

struct PropertyEntry {
  stringStorage* text; /* name "%" type code "%" */
  int32_t parameter;   /* field offset for the generic accessors */
  void* getter;
  void* setter; /* null for a read-only property */
};

struct InterfaceRow {
  RuntimeClass* interfaceClass;
  int32_t methodCount;
  MethodEntry* methodTable;
};

struct RuntimeObject {
  MethodEntry* methodTable;
  RuntimeClass* runtimeClass;
  EventEntry* eventHandlers;
  int32_t refCount; /* 0: not counted (being destroyed) */
  RuntimeObject* prevLive;
  RuntimeObject* nextLive;
};

typedef void (*ObjectRoutine)(RuntimeObject*);

struct RuntimeClass {
  RuntimeClass* superClass;
  stringStorage* className;
  RuntimeClass* nextClass;
  int32_t instanceSize;
  int32_t isAnInterface;
  ObjectRoutine initializer;
  ObjectRoutine destructor;
  ObjectRoutine finalizer;
  int32_t methodCount;
  MethodEntry* methodTable;
  int32_t eventCount;
  EventEntry* eventTable;
  int32_t memberCount;
  MethodEntry* memberTable;
  int32_t propertyCount;
  PropertyEntry* propertyTable;
  int32_t interfaceCount;
  InterfaceRow interfaces[1]; /* interfaceCount rows; the tables follow them */
};

struct RuntimeExceptionObject {
  RuntimeObject header;
  int32_t errorNumber;
  stringStorage* message;
};

/* Bytes of a class record before its interface rows. */
#define QN_RUNTIME_CLASS_FIXED_SIZE 68
/* Bytes of the object header. */
#define QN_OBJECT_HEADER_SIZE 24

QN_STATIC_ASSERT(sizeof(void*) == 4, "object records are 32-bit");
QN_ASSERT_SIZE(MethodEntry, 8);
QN_ASSERT_OFFSET(MethodEntry, routine, 0);
QN_ASSERT_OFFSET(MethodEntry, text, 4);
QN_ASSERT_SIZE(EventEntry, 8);
QN_ASSERT_OFFSET(EventEntry, handler, 0);
QN_ASSERT_OFFSET(EventEntry, name, 4);
QN_ASSERT_SIZE(PropertyEntry, 16);
QN_ASSERT_OFFSET(PropertyEntry, text, 0);
QN_ASSERT_OFFSET(PropertyEntry, parameter, 4);
QN_ASSERT_OFFSET(PropertyEntry, getter, 8);
QN_ASSERT_OFFSET(PropertyEntry, setter, 12);
QN_ASSERT_SIZE(InterfaceRow, 12);
QN_ASSERT_OFFSET(InterfaceRow, interfaceClass, 0);
QN_ASSERT_OFFSET(InterfaceRow, methodCount, 4);
QN_ASSERT_OFFSET(InterfaceRow, methodTable, 8);
QN_ASSERT_SIZE(RuntimeObject, QN_OBJECT_HEADER_SIZE);
QN_ASSERT_OFFSET(RuntimeObject, methodTable, 0);
QN_ASSERT_OFFSET(RuntimeObject, runtimeClass, 4);
QN_ASSERT_OFFSET(RuntimeObject, eventHandlers, 8);
QN_ASSERT_OFFSET(RuntimeObject, refCount, 12);
QN_ASSERT_OFFSET(RuntimeObject, prevLive, 16);
QN_ASSERT_OFFSET(RuntimeObject, nextLive, 20);
QN_ASSERT_OFFSET(RuntimeClass, superClass, 0);
QN_ASSERT_OFFSET(RuntimeClass, className, 4);
QN_ASSERT_OFFSET(RuntimeClass, nextClass, 8);
QN_ASSERT_OFFSET(RuntimeClass, instanceSize, 12);
QN_ASSERT_OFFSET(RuntimeClass, isAnInterface, 16);
QN_ASSERT_OFFSET(RuntimeClass, initializer, 20);
QN_ASSERT_OFFSET(RuntimeClass, destructor, 24);
QN_ASSERT_OFFSET(RuntimeClass, finalizer, 28);
QN_ASSERT_OFFSET(RuntimeClass, methodCount, 32);
QN_ASSERT_OFFSET(RuntimeClass, methodTable, 36);
QN_ASSERT_OFFSET(RuntimeClass, eventCount, 40);
QN_ASSERT_OFFSET(RuntimeClass, eventTable, 44);
QN_ASSERT_OFFSET(RuntimeClass, memberCount, 48);
QN_ASSERT_OFFSET(RuntimeClass, memberTable, 52);
QN_ASSERT_OFFSET(RuntimeClass, propertyCount, 56);
QN_ASSERT_OFFSET(RuntimeClass, propertyTable, 60);
QN_ASSERT_OFFSET(RuntimeClass, interfaceCount, 64);
QN_ASSERT_OFFSET(RuntimeClass, interfaces, QN_RUNTIME_CLASS_FIXED_SIZE);
QN_ASSERT_SIZE(RuntimeExceptionObject, 32);
QN_ASSERT_OFFSET(RuntimeExceptionObject, header, 0);
QN_ASSERT_OFFSET(RuntimeExceptionObject, errorNumber, 24);
QN_ASSERT_OFFSET(RuntimeExceptionObject, message, 28);

#endif
