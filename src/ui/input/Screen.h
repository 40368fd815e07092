// The Screen class: the runtime has exactly one screen, described by the
// values read when its object is made.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

struct ScreenObject {
  RuntimeObject header;
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
  int32_t depth;
  int32_t availableLeft;
  int32_t availableTop;
  int32_t availableWidth;
  int32_t availableHeight;
};
QN_ASSERT_OFFSET(ScreenObject, left, 24);
QN_ASSERT_OFFSET(ScreenObject, availableHeight, 56);

ObjectDefinition* ScreenClassDefinition();
extern const ClassSpec kScreenClass;
// The bit depth of the main screen, read once.
int32_t GTKScreenDepth();

extern "C" {
int32_t getScreenCount();  // always 1
// A new Screen object for screen 0 (the caller's reference); null for any
// other number.
RuntimeObject* getScreen(int32_t n);
int32_t screenLeftGetter(RuntimeObject* screen, int32_t parameter);
int32_t screenTopGetter(RuntimeObject* screen, int32_t parameter);
int32_t screenWidthGetter(RuntimeObject* screen, int32_t parameter);
int32_t screenHeightGetter(RuntimeObject* screen, int32_t parameter);
int32_t screenDepthGetter(RuntimeObject* screen, int32_t parameter);
}
