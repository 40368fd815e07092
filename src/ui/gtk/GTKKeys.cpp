/*
 * Turns GDK key values into character codes and GDK modifier states into the dialect's mask, which
 * is kept in gModifierMask until the next state replaces it.
 */
#include "ui/gtk/GTKKeys.h"

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

namespace {
int32_t gModifierMask = 0;
}  // namespace

int32_t GTKKeyvalToChar(uint32_t keyval) {
  switch (keyval) {
    case GDK_Home: case GDK_KP_Home: case GDK_KP_Begin: return 1;
    case GDK_KP_Enter: return 3;
    case GDK_End: case GDK_KP_End: return 4;
    case GDK_BackSpace: return 8;
    // GDK sends this value for Shift+Tab; plain Tab, 0xFF09, reaches 9 through the default case.
    case GDK_ISO_Left_Tab: return 9;
    case GDK_Page_Up: case GDK_KP_Page_Up: return 11;
    case GDK_Page_Down: case GDK_KP_Page_Down: return 12;
    case GDK_Return: return 13;
    case GDK_Left: case GDK_KP_Left: return 28;
    case GDK_Right: case GDK_KP_Right: return 29;
    case GDK_Up: case GDK_KP_Up: return 30;
    case GDK_Down: case GDK_KP_Down: return 31;
    case GDK_KP_Multiply: return '*';
    case GDK_KP_Add: return '+';
    case GDK_KP_Subtract: return '-';
    case GDK_KP_Decimal: return '.';
    case GDK_KP_Divide: return '/';
    case GDK_KP_Equal: return '=';
    case GDK_KP_Delete: case GDK_Delete: return 127;
    // The letter a, 0x61, stays 97, while F1, 0xFFBE, becomes 190.
    default: return (int32_t)(keyval & 0xFF);
  }
}

int32_t GTKModifierMask() { return gModifierMask; }

int32_t GTKSetModifierMask(uint32_t state) {
  // The mask starts from zero, so released keys drop out; Shift with Control gives 0x1200.
  int32_t mask = 0;
  if (state & GDK_SHIFT_MASK) mask |= kModifierShift;
  if (state & GDK_CONTROL_MASK) mask |= kModifierControl;
  if (state & GDK_MOD1_MASK) mask |= kModifierOption;
  gModifierMask = mask;
  return mask;
}
