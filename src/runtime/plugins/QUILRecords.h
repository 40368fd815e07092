/* The records a plug-in hands to the runtime when it registers classes,
 * modules, interfaces and methods. They live in the plug-in's own data and
 * are read in place (the runtime writes only the fields marked host), so
 * every layout is fixed: 32-bit fields, 32-bit pointers, zero-terminated
 * ASCII texts. Text records reach plug-ins as QUILstringStruct
 * (support/strings/StringRecord.h). C-compatible: the test plug-in and
 * libQNControlKit build against this header.
 *
 *   QUILproperty (40 bytes): +0 group, +4 name, +8 type, +12 flags,
 *     +16 getter, +20 setter, +24 param, +28 designTool[3] (for design
 *     tools, not read: reserved, number of enumeration labels, labels)
 *   QUILmethodDefinition (16 bytes; 12 before record version 7):
 *     +0 function, +4 setter, +8 declaration, +12 reserved
 *   QUILevent (8): +0 declaration, +4 hook      QUILeventInstance (8): +0 name, +4 handler
 *   QUILclassDefinition (84): +0 version, +4 name, +8 superName, +12 dataSize,
 *     +16 dataOffset, +20 constructor, +24 destructor, +28 properties,
 *     +32 propertyCount, +36 methods, +40 methodCount, +44 events,
 *     +48 eventCount, +52 eventInstances, +56 eventInstanceCount,
 *     +60 interfaces, +64 unused[5]
 *   QUILinterfaceDefinition, QUILmoduleDefinition (16): +0 version, +4 name,
 *     +8 methods, +12 methodCount
 *   QUILcontrol (92; record versions 3 and later): +0 version, +4 name,
 *     +8 dataSize, +12 flags, +16 toolbarPicture, +20 toolbarPressedPicture,
 *     +24 defaultWidth, +28 defaultHeight, +32 properties, +36 propertyCount,
 *     +40 methods, +44 methodCount, +48 events, +52 eventCount, +56 behaviour,
 *     +60 dataOffset (host), +64 eventInstances, +68 eventInstanceCount,
 *     +72 interfaces (the last three read only above version 3), +76 bindings,
 *     +80 bindingCount, +84 constants, +88 constantCount (not read)
 *   QUILcontrolV1 (56; version 1): the first 24 bytes as above (no default
 *     size), +24 properties (QUILpropertyV1 rows), +28 propertyCount,
 *     +32 methods (QUILmethodV1 rows), +36 methodCount, +40 events,
 *     +44 eventCount, +48 behaviour, +52 dataOffset (host)
 *   QUILpropertyV1 (20): +0 group, +4 name, +8 type, +12 flags, +16 param
 *   QUILmethodV1 (8): +0 exportIndex, +4 declaration
 *   QUILcontrolBehaviour (100): 25 callbacks, null for "not handled"
 *   A control instance: the object and control fields, the LoadedControl at
 *     +100 (QUIL_CONTROL_LOADED_OFFSET), the plug-in data from +104
 *     (QUIL_CONTROL_DATA_OFFSET) on; its size is dataSize + 104.
 *   QUILfontStyle (20; the plug-in allocates it): +0 reserved, +4 fontName,
 *     +8 size (points), +12 color (0xRRGGBB), +16 bold, +17 italic,
 *     +18 underline, +19 extra (written as 0)
 *   QUILpictureDescription (24; the plug-in allocates it): +0 the drawable's
 *     lock record (kind, handle, width, height), +16 depth in bits,
 *     +20 transparent, +21 pad[3]
 *   QNPixelType: the layout of a pixel buffer handed to the runtime, see
 *     the enumeration below. */
#ifndef QN_RUNTIME_PLUGINS_QUILRECORDS_H
#define QN_RUNTIME_PLUGINS_QUILRECORDS_H

#include <stdint.h>

#include "support/records/RecordLayout.h"
#include "support/strings/StringRecord.h"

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
typedef struct QUILpropertyV1 QUILpropertyV1;
typedef struct QUILmethodV1 QUILmethodV1;
typedef struct QUILcontrolBehaviour QUILcontrolBehaviour;
typedef struct QUILcontrol QUILcontrol;
typedef struct QUILcontrolV1 QUILcontrolV1;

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

/* Plug-in controls. */

/* QUILcontrol flags. */
#define QUILcontrolTakesFocus 0x0001
#define QUILcontrolIsControl 0x0004 /* super class Control; clear: RectControl */
#define QUILcontrolOutlineIsBounds 0x0008
#define QUILcontrolOwnCursor 0x0020
#define QUILcontrolNoParentSetup 0x0080
/* Property row flags. */
#define QUILpropertyRedraws 0x0001
#define QUILpropertyEntryFlag 0x0002
#define QUILpropertyRegistered 0x2000 /* host */

#define QUIL_CONTROL_LOADED_OFFSET 100
#define QUIL_CONTROL_DATA_OFFSET 104

/* A version 1 property row: automatic accessors of the field at param. */
struct QUILpropertyV1 {
  const char* group;
  const char* name;
  const char* type;
  uint32_t flags;
  int32_t param;
};

/* A version 1 method row: the function is the plug-in's export of that index. */
struct QUILmethodV1 {
  int32_t exportIndex;
  const char* declaration;
};

/* What a control does; ctl is the control instance. Results of one byte
 * are true (not 0) or false. */
struct QUILcontrolBehaviour {
  void (*constructor)(void* ctl);
  void (*destructor)(void* ctl);
  void (*redraw)(void* ctl, void* graphics);
  unsigned char (*mouseDown)(void* ctl, int32_t x, int32_t y, int32_t modifiers);
  void (*mouseDrag)(void* ctl, int32_t x, int32_t y);
  void (*mouseUp)(void* ctl, int32_t x, int32_t y);
  void (*gainedFocus)(void* ctl);
  void (*lostFocus)(void* ctl);
  unsigned char (*keyDown)(void* ctl, int32_t character, int32_t key, int32_t modifiers);
  void (*open)(void* ctl);
  void (*close)(void* ctl);
  void (*idle)(void* ctl);
  void (*drawInto)(void* ctl, void* graphics);
  void (*extraNotice)(void* ctl);
  QUILproc unused[2];
  void (*mouseEnter)(void* ctl);
  void (*mouseExit)(void* ctl);
  void (*mouseMove)(void* ctl, int32_t x, int32_t y);
  void (*stateChanged)(void* ctl, int32_t what);
  void (*action)(void* ctl, int32_t value);
  void* (*controlHandle)(void* ctl);
  unsigned char (*mouseWheel)(void* ctl, int32_t a, int32_t b, int32_t c);
  void (*enableMenuItems)(void* ctl);
  int32_t (*parentQuery)(void* ctl, int32_t value);
};

struct QUILcontrol {
  int32_t version;
  const char* name;
  int32_t dataSize;
  uint32_t flags;
  int32_t toolbarPicture;  /* for design tools only, like the default size */
  int32_t toolbarPressedPicture;
  int32_t defaultWidth;
  int32_t defaultHeight;
  QUILproperty* properties;
  int32_t propertyCount;
  QUILmethodDefinition* methods; /* rows of QUILmethodRowSize(version) bytes */
  int32_t methodCount;
  QUILevent* events;
  int32_t eventCount;
  QUILcontrolBehaviour* behaviour;
  int32_t dataOffset; /* host: QUIL_CONTROL_DATA_OFFSET */
  QUILeventInstance* eventInstances;
  int32_t eventInstanceCount;
  const char* interfaces; /* comma-separated, or null */
  void* bindings;
  int32_t bindingCount;
  void* constants;
  int32_t constantCount;
};

struct QUILcontrolV1 {
  int32_t version; /* 1 */
  const char* name;
  int32_t dataSize;
  uint32_t flags;
  int32_t toolbarPicture;
  int32_t toolbarPressedPicture;
  QUILpropertyV1* properties;
  int32_t propertyCount;
  QUILmethodV1* methods;
  int32_t methodCount;
  QUILevent* events;
  int32_t eventCount;
  QUILcontrolBehaviour* behaviour;
  int32_t dataOffset; /* host */
};

/* Graphics and pictures. */

/* The text style of a Graphics object as a plug-in reads and sets it. */
typedef struct QUILfontStyle {
  uint32_t reserved;           /* not used */
  QUILstringStruct* fontName;  /* a reference the record holds, or null */
  int32_t size;                /* points */
  uint32_t color;              /* 0xRRGGBB */
  uint8_t bold;
  uint8_t italic;
  uint8_t underline;
  uint8_t extra; /* written as 0 */
} QUILfontStyle;

/* What locking a picture's pixels tells a plug-in: the drawable's lock
 * record (kind 6 with a GdkPixmap for pixels, kind 0 and no handle
 * otherwise; the size in pixels), its depth and the picture's Transparent. */
typedef struct QUILpictureDescription {
  int32_t kind;
  void* handle;
  int32_t width;
  int32_t height;
  int32_t depth;
  uint8_t transparent;
  uint8_t pad[3];
} QUILpictureDescription;

/* Pixel layouts of a buffer made into a picture; bytes in memory order. */
typedef enum QNPixelType {
  kQNPixelRGB = 1,  /* red, green, blue */
  kQNPixelBGR = 2,  /* blue, green, red */
  kQNPixelXRGB = 3, /* ignored, red, green, blue */
  kQNPixelBGRX = 4  /* blue, green, red, ignored */
} QNPixelType;

QN_STATIC_ASSERT(sizeof(void*) == 4, "plug-in records are 32-bit");
QN_ASSERT_SIZE(QUILfontStyle, 20);
QN_ASSERT_OFFSET(QUILfontStyle, reserved, 0);
QN_ASSERT_OFFSET(QUILfontStyle, fontName, 4);
QN_ASSERT_OFFSET(QUILfontStyle, size, 8);
QN_ASSERT_OFFSET(QUILfontStyle, color, 12);
QN_ASSERT_OFFSET(QUILfontStyle, bold, 16);
QN_ASSERT_OFFSET(QUILfontStyle, italic, 17);
QN_ASSERT_OFFSET(QUILfontStyle, underline, 18);
QN_ASSERT_OFFSET(QUILfontStyle, extra, 19);
QN_ASSERT_SIZE(QUILpictureDescription, 24);
QN_ASSERT_OFFSET(QUILpictureDescription, kind, 0);
QN_ASSERT_OFFSET(QUILpictureDescription, handle, 4);
QN_ASSERT_OFFSET(QUILpictureDescription, width, 8);
QN_ASSERT_OFFSET(QUILpictureDescription, height, 12);
QN_ASSERT_OFFSET(QUILpictureDescription, depth, 16);
QN_ASSERT_OFFSET(QUILpictureDescription, transparent, 20);
QN_STATIC_ASSERT(sizeof(QNPixelType) == 4, "a pixel type is passed as a 32-bit value");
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
QN_ASSERT_SIZE(QUILpropertyV1, 20);
QN_ASSERT_OFFSET(QUILpropertyV1, group, 0);
QN_ASSERT_OFFSET(QUILpropertyV1, name, 4);
QN_ASSERT_OFFSET(QUILpropertyV1, type, 8);
QN_ASSERT_OFFSET(QUILpropertyV1, flags, 12);
QN_ASSERT_OFFSET(QUILpropertyV1, param, 16);
QN_ASSERT_SIZE(QUILmethodV1, 8);
QN_ASSERT_OFFSET(QUILmethodV1, exportIndex, 0);
QN_ASSERT_OFFSET(QUILmethodV1, declaration, 4);
QN_ASSERT_SIZE(QUILcontrolBehaviour, 100);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, constructor, 0);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, destructor, 4);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, redraw, 8);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, mouseDown, 12);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, mouseDrag, 16);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, mouseUp, 20);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, gainedFocus, 24);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, lostFocus, 28);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, keyDown, 32);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, open, 36);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, close, 40);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, idle, 44);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, drawInto, 48);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, extraNotice, 52);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, unused, 56);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, mouseEnter, 64);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, mouseExit, 68);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, mouseMove, 72);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, stateChanged, 76);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, action, 80);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, controlHandle, 84);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, mouseWheel, 88);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, enableMenuItems, 92);
QN_ASSERT_OFFSET(QUILcontrolBehaviour, parentQuery, 96);
QN_ASSERT_SIZE(QUILcontrol, 92);
QN_ASSERT_OFFSET(QUILcontrol, version, 0);
QN_ASSERT_OFFSET(QUILcontrol, name, 4);
QN_ASSERT_OFFSET(QUILcontrol, dataSize, 8);
QN_ASSERT_OFFSET(QUILcontrol, flags, 12);
QN_ASSERT_OFFSET(QUILcontrol, toolbarPicture, 16);
QN_ASSERT_OFFSET(QUILcontrol, toolbarPressedPicture, 20);
QN_ASSERT_OFFSET(QUILcontrol, defaultWidth, 24);
QN_ASSERT_OFFSET(QUILcontrol, defaultHeight, 28);
QN_ASSERT_OFFSET(QUILcontrol, properties, 32);
QN_ASSERT_OFFSET(QUILcontrol, propertyCount, 36);
QN_ASSERT_OFFSET(QUILcontrol, methods, 40);
QN_ASSERT_OFFSET(QUILcontrol, methodCount, 44);
QN_ASSERT_OFFSET(QUILcontrol, events, 48);
QN_ASSERT_OFFSET(QUILcontrol, eventCount, 52);
QN_ASSERT_OFFSET(QUILcontrol, behaviour, 56);
QN_ASSERT_OFFSET(QUILcontrol, dataOffset, 60);
QN_ASSERT_OFFSET(QUILcontrol, eventInstances, 64);
QN_ASSERT_OFFSET(QUILcontrol, eventInstanceCount, 68);
QN_ASSERT_OFFSET(QUILcontrol, interfaces, 72);
QN_ASSERT_OFFSET(QUILcontrol, bindings, 76);
QN_ASSERT_OFFSET(QUILcontrol, bindingCount, 80);
QN_ASSERT_OFFSET(QUILcontrol, constants, 84);
QN_ASSERT_OFFSET(QUILcontrol, constantCount, 88);
QN_ASSERT_SIZE(QUILcontrolV1, 56);
QN_ASSERT_OFFSET(QUILcontrolV1, version, 0);
QN_ASSERT_OFFSET(QUILcontrolV1, name, 4);
QN_ASSERT_OFFSET(QUILcontrolV1, dataSize, 8);
QN_ASSERT_OFFSET(QUILcontrolV1, flags, 12);
QN_ASSERT_OFFSET(QUILcontrolV1, toolbarPicture, 16);
QN_ASSERT_OFFSET(QUILcontrolV1, toolbarPressedPicture, 20);
QN_ASSERT_OFFSET(QUILcontrolV1, properties, 24);
QN_ASSERT_OFFSET(QUILcontrolV1, propertyCount, 28);
QN_ASSERT_OFFSET(QUILcontrolV1, methods, 32);
QN_ASSERT_OFFSET(QUILcontrolV1, methodCount, 36);
QN_ASSERT_OFFSET(QUILcontrolV1, events, 40);
QN_ASSERT_OFFSET(QUILcontrolV1, eventCount, 44);
QN_ASSERT_OFFSET(QUILcontrolV1, behaviour, 48);
QN_ASSERT_OFFSET(QUILcontrolV1, dataOffset, 52);

// The byte size of one method row in a record of the given version.
static inline int32_t QUILmethodRowSize(int32_t version) { return version >= 7 ? 16 : 12; }
// Row i of a method table whose rows have that size; only the first three
// fields may be read when the rows are 12 bytes.
static inline QUILmethodDefinition* QUILmethodRow(QUILmethodDefinition* rows, int32_t version,
                                           int32_t i) {
  return (QUILmethodDefinition*)((char*)rows + i * QUILmethodRowSize(version));
}

#endif
