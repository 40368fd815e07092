// The global functions of the dialect that ask the desktop: the beep, the
// theme colours, the user-cancelled test, contextual clicks, the keyboard
// focus and the open windows; and the System module's pointer and screen
// pixel, read from the root window.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

// Hands the System module its members answered here.
void RegisterSystemDesktopMembers();

extern "C" {
void RuntimeBeep();
void SystemBeep();
bool getUserCancelled();

uint32_t getFrameColor();
uint32_t getFillColor();
uint32_t getTextColor();
uint32_t getLightTingeColor();
uint32_t getDarkTingeColor();
uint32_t getLightBevelColor();
uint32_t getDarkBevelColor();
uint32_t GetDisabledTextColor();
uint32_t getHilightColor();

bool IsCMMClick();
void clearFocus();
int32_t getWindowCount();
RuntimeObject* getWindow(int32_t index);

int32_t getMouseX(RuntimeObject* system, int32_t parameter);
int32_t getMouseY(RuntimeObject* system, int32_t parameter);
bool getMouseDown(RuntimeObject* system, int32_t parameter);
uint32_t systemPixel(RuntimeObject* system, int32_t x, int32_t y);
}
