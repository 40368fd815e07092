// What compiled event code calls around the control base: swapping Self
// and Me at the start of an event, pouring design-time property values
// into a new object, and the drag item of NewDragItem.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

extern "C" {
void RuntimeExchangeSelfAndMe(RuntimeObject** selfVar, RuntimeObject** meVar);
void RuntimeExchangeSelfAndMeClass(RuntimeObject** selfVar, RuntimeObject** meVar,
                                   RuntimeClass* containerClass);
void RuntimeExchangeSelfAndMeObj(RuntimeObject** selfVar, RuntimeObject** meVar,
                                 RuntimeObject* object);
// Applies a packed run of property values (see MassPropertySetter.cpp).
void RuntimeMassPropertySetter(RuntimeObject* object, stringStorage* data);
RuntimeObject* controlNewDragItem(RuntimeObject* control, int32_t x, int32_t y, int32_t width,
                                  int32_t height);
}
