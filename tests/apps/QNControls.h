/* Controls made as compiled code makes them in a window's CreateControls:
 * a new object of the control's class (an application subclass with the
 * handlers it implements), its design-time properties poured in with one
 * mass property stream (RuntimeMassPropertySetter), then added to the
 * window under its name:
 *
 *   QNProperties p;
 *   QNPropertiesBegin(&p, QNNewObjectOf(saveClass));
 *   QNPropertyBounds(&p, 20, 20, 100, 30);
 *   QNPropertyString(&p, "Caption", "&Save");
 *   QNPropertyBool(&p, "Default", 1);
 *   void* save = QNPropertiesAddTo(&p, window, QN_STRING("Save"));
 *
 * A property is named; its row in the class's property table gives the
 * stream its index, and the writer's type must be the row's (a mistake is
 * printed and the entry left out). Controls of other classes, and a class
 * implementing an interface, are made with the helpers below. */
#ifndef QN_TESTS_APPS_QNCONTROLS_H
#define QN_TESTS_APPS_QNCONTROLS_H

#include "QNWindows.h"

void RuntimeMassPropertySetter(void* object, const QNString* data);
QN_LIBC(int, printf, (const char*, ...));

typedef struct {
  void* object;
  int32_t n;
  unsigned char bytes[1024];
  QNString record;
} QNProperties;

static inline void* QNNewObjectOf(RuntimeClass* c) { return RuntimeNewObject(c); }

static inline void QNPropertiesBegin(QNProperties* p, void* object) {
  p->object = object;
  p->n = 0;
  p->bytes[p->n++] = 0; /* the length byte in front of a record's text */
}

/* The type code of the row (the letter after the name's "%"), and its
 * index; 0 and -1 when the class has no such property. */
static inline int32_t QNPropertyIndex(void* object, const char* name, char* code) {
  PropertyEntry* row = QNFindProperty(object, name);
  if (!row) {
    lib_printf("no property %s\n", name);
    *code = 0;
    return -1;
  }
  const char* text = QN_TEXT(row->text);
  while (*text && *text != '%') ++text;
  *code = *text ? text[1] : 0;
  return (int32_t)(row - QNClassOf(object)->propertyTable);
}

static inline void QNPut32(QNProperties* p, uint32_t v) {
  p->bytes[p->n++] = (unsigned char)(v >> 24);
  p->bytes[p->n++] = (unsigned char)(v >> 16);
  p->bytes[p->n++] = (unsigned char)(v >> 8);
  p->bytes[p->n++] = (unsigned char)v;
}

/* The entry's index, when the row is of the type; false otherwise. */
static inline int QNPropertyHead(QNProperties* p, const char* name, char type) {
  char code;
  int32_t index = QNPropertyIndex(p->object, name, &code);
  if (index < 0) return 0;
  if (code != type) {
    lib_printf("property %s is of type %c, not %c\n", name, code, type);
    return 0;
  }
  p->bytes[p->n++] = (unsigned char)(index >> 8);
  p->bytes[p->n++] = (unsigned char)index;
  return 1;
}

static inline void QNPropertyInt(QNProperties* p, const char* name, int32_t value) {
  if (QNPropertyHead(p, name, 'i')) QNPut32(p, (uint32_t)value);
}

static inline void QNPropertyBool(QNProperties* p, const char* name, int value) {
  if (QNPropertyHead(p, name, 'b')) p->bytes[p->n++] = value ? 1 : 0;
}

static inline void QNPropertyColor(QNProperties* p, const char* name, uint32_t rgb) {
  if (!QNPropertyHead(p, name, 'c')) return;
  p->bytes[p->n++] = (unsigned char)(rgb >> 16);
  p->bytes[p->n++] = (unsigned char)(rgb >> 8);
  p->bytes[p->n++] = (unsigned char)rgb;
}

static inline void QNPropertyString(QNProperties* p, const char* name, const char* text) {
  if (!QNPropertyHead(p, name, 's')) return;
  uint32_t length = 0;
  while (text[length]) ++length;
  QNPut32(p, length);
  for (uint32_t i = 0; i < length; ++i) p->bytes[p->n++] = (unsigned char)text[i];
}

/* Left, Top, Width, Height, and the control visible and enabled. */
static inline void QNPropertyBounds(QNProperties* p, int32_t left, int32_t top, int32_t width,
                                    int32_t height) {
  QNPropertyInt(p, "Left", left);
  QNPropertyInt(p, "Top", top);
  QNPropertyInt(p, "Width", width);
  QNPropertyInt(p, "Height", height);
  QNPropertyBool(p, "Visible", 1);
  QNPropertyBool(p, "Enabled", 1);
}

/* Pours the stream into the object. */
static inline void* QNPropertiesApply(QNProperties* p) {
  p->record.mRefCount = QN_CONSTANT_REFCOUNT;
  p->record.mBuffer = p->bytes;
  p->record.mAllocatedSize = p->n;
  p->record.mLength = p->n - 1;
  p->record.mEncoding = QN_ENCODING_UNKNOWN;
  RuntimeMassPropertySetter(p->object, &p->record);
  return p->object;
}

/* Pours the stream into the control and adds it to the window (which
 * makes its pane when the window has one); answers the control (the
 * caller's reference). */
static inline void* QNPropertiesAddTo(QNProperties* p, void* window, const QNString* name) {
  QNPropertiesApply(p);
  WindowAddControl(window, name, p->object);
  return p->object;
}

/* The text of a string record (the caller's reference, let go here)
 * copied into buffer, at most size - 1 bytes; "" for no record. */
static inline const char* QNCopyText(const QNString* s, char* buffer, int32_t size) {
  const char* text = s ? QN_TEXT(s) : "";
  int32_t i = 0;
  for (; text[i] && i < size - 1; ++i) buffer[i] = text[i];
  buffer[i] = 0;
  if (s) RuntimeUnlockString(s);
  return buffer;
}

/* A class of the application that implements one interface of the
 * runtime with one method (the routine, called with the object first):
 * instances are the object header and one word of the application's. */
static inline RuntimeClass* QNInterfaceClass(const QNString* className, const QNString* iface,
                                             const QNString* methodText, void* routine) {
  static MethodEntry tables[8][1];
  static int used = 0;
  MethodEntry* table = tables[used++ & 7];
  RuntimeClass* c = RuntimeNewClass(0, 0, 1, 0, 0, 0);
  c->className = (QNString*)className;
  c->instanceSize = 28;
  table[0].routine = routine;
  table[0].text = (QNString*)methodText;
  c->interfaces[0].interfaceClass = RuntimeLookupClass(iface);
  c->interfaces[0].methodCount = 1;
  c->interfaces[0].methodTable = table;
  return c;
}

#endif
