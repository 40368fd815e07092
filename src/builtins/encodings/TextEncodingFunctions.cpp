/*
 * Answers the global encoding functions by turning a text's tag into an encoding object, or an
 * object into a tag. Reading a text's encoding gives the shared cached object, while asking by
 * fields or by font makes a new one.
 */
#include "builtins/encodings/TextEncodingFunctions.h"

#include "builtins/encodings/TextEncoding.h"
#include "support/strings/EncodingConversion.h"

extern "C" RuntimeObject* StringGetEncoding(stringStorage* text) {
  if (stringStorage::Length(text) == 0) return GetTEObjectFromEncoding(kEncodingASCII);
  if (text->mEncoding == kEncodingUnknown) return nullptr;
  return GetTEObjectFromEncoding(text->mEncoding);
}

extern "C" stringStorage* StringSetEncoding(stringStorage* text, RuntimeObject* encoding) {
  if (stringStorage::Length(text) == 0) return nullptr;
  uint32_t value = GetEncodingFromTEObject(encoding);
  // With the tag already right, the same string goes back with one more reference instead of a
  // copy.
  if (text->mEncoding == value) return RuntimeLockString(text);
  // The tag is part of the string, so a new string gets the bytes and the caller's text keeps its
  // old tag.
  return string(stringStorage::CString(text), text->mLength, value).ExtractStringStorage();
}

extern "C" stringStorage* StringConvertEncoding(stringStorage* text, RuntimeObject* encoding) {
  if (stringStorage::Length(text) == 0) return nullptr;
  uint32_t target = GetEncodingFromTEObject(encoding);
  if (text->mEncoding == target) return RuntimeLockString(text);
  return ConvertEncoding(string(text), target).ExtractStringStorage();
}

extern "C" RuntimeObject* getTextEncoding(int32_t base, int32_t variant, int32_t format) {
  return NewTextEncoding(base, variant, format);
}

extern "C" RuntimeObject* getInternetTextEncoding(stringStorage*) { return nullptr; }

extern "C" RuntimeObject* getFontTextEncoding(stringStorage* name) {
  uint32_t value = GetEncodingFromFont(string(name));
  if (value == kEncodingUnknown) return nullptr;
  return NewTextEncodingForValue(value);
}
