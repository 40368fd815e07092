// The bevel button's instance data and the routines its files share.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ControlKit.h"

// A row of the button's menu: a text, or a separator.
struct BevelMenuRow {
  BevelMenuRow* next;
  QUILstringStruct* text;  // locked; null for a separator
  int32_t separator;
};

// An object told of every action.
struct BevelReceiverNode {
  BevelReceiverNode* next;
  QUILobjectStruct* receiver;  // locked
};

// The fields sit at the offsets the property rows carry, which the
// development environment knows.
struct BevelButtonData {
  int32_t reserved0;
  QUILstringStruct* caption;  // locked
  int32_t reserved8;
  int32_t hasMenu;  // 0 none, 1 below the button, 2 to its right
  int32_t reserved16;
  int32_t iconAlign;
  int32_t captionAlign;
  int32_t captionPlacement;
  int16_t menuValue;
  uint8_t value;
  uint8_t reserved35;
  BevelMenuRow* rows;
  QUILstringStruct* textFont;  // locked
  int32_t textSize;
  uint8_t bold, italic, underline, reserved51;
  QUILpictureDescription iconDescription;
  QUILobjectStruct* icon;  // locked
  int32_t iconDX, iconDY;
  int32_t captionDelta;
  int32_t bevel;
  int32_t reserved96[3];
  int32_t buttonType;  // 0 push, 1 toggles Value, 2 sets Value
  BevelReceiverNode* receivers;
  uint8_t pressed;
  uint8_t inside;   // the pointer is over the button
  uint8_t handled;  // the application's MouseDown answered True
  uint8_t reserved119;
  int32_t reserved120[7];
};
static_assert(sizeof(BevelButtonData) == 148, "the bevel button's data");
static_assert(offsetof(BevelButtonData, hasMenu) == 12, "the bevel button's data");
static_assert(offsetof(BevelButtonData, menuValue) == 32, "the bevel button's data");
static_assert(offsetof(BevelButtonData, value) == 34, "the bevel button's data");
static_assert(offsetof(BevelButtonData, rows) == 36, "the bevel button's data");
static_assert(offsetof(BevelButtonData, bold) == 48, "the bevel button's data");
static_assert(offsetof(BevelButtonData, iconDescription) == 52, "the bevel button's data");
static_assert(offsetof(BevelButtonData, icon) == 76, "the bevel button's data");
static_assert(offsetof(BevelButtonData, captionDelta) == 88, "the bevel button's data");
static_assert(offsetof(BevelButtonData, bevel) == 92, "the bevel button's data");
static_assert(offsetof(BevelButtonData, buttonType) == 108, "the bevel button's data");
static_assert(offsetof(BevelButtonData, pressed) == 116, "the bevel button's data");

inline BevelButtonData* BevelData(void* instance) {
  return static_cast<BevelButtonData*>(QUILGetControlData(instance, &gBevelButtonControl));
}

// The caption as shown: a single "&" marks the accelerator and is dropped,
// "&&" shows one "&".
void BevelShownCaption(const char* text, char* out);

// Draws the button at the origin ox, oy (the drawable's coordinates), in
// the control's own window or into a Graphics object.
void BevelDrawButton(void* instance, ControlCanvas& canvas, int32_t ox, int32_t oy,
                     bool intoGraphics);
