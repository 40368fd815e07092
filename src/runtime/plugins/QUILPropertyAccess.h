// The plug-in interface for reading and writing properties of any object
// by name, one getter and one setter per value type. The getters also
// reach methods without parameters and the values of variants.
#pragma once
#include <stdint.h>

#include "runtime/plugins/QUILObjects.h"

extern "C" {
// True when the value was delivered through out.
uint8_t QUILGetPropValueInt(QUILobjectStruct* object, const char* name, int32_t* out);
uint8_t QUILGetPropValueDouble(QUILobjectStruct* object, const char* name, double* out);
// The string and object come with one reference, the caller's.
uint8_t QUILGetPropValueString(QUILobjectStruct* object, const char* name,
                               QUILstringStruct** out);
uint8_t QUILGetPropValueObject(QUILobjectStruct* object, const char* name,
                               QUILobjectStruct** out);
uint8_t QUILGetPropValueBool(QUILobjectStruct* object, const char* name, unsigned char* out);
// True when the property took the value. Strings and objects are handed
// over as they are; the property's setter keeps its own reference.
uint8_t QUILSetPropValueInt(QUILobjectStruct* object, const char* name, int32_t value);
uint8_t QUILSetPropValueDouble(QUILobjectStruct* object, const char* name, double value);
uint8_t QUILSetPropValueString(QUILobjectStruct* object, const char* name,
                               QUILstringStruct* value);
uint8_t QUILSetPropValueObject(QUILobjectStruct* object, const char* name,
                               QUILobjectStruct* value);
uint8_t QUILSetPropValueBoolean(QUILobjectStruct* object, const char* name,
                                unsigned char value);
}
