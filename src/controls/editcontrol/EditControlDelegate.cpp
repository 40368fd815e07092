/*
 * Routes a key delivered as text through the virtual KeyDown, so an owner overriding only that
 * still decides whether it is consumed.
 */
#include "controls/editcontrol/EditControlDelegate.h"

#include "support/strings/EncodingConversion.h"

bool EditControlDelegate::KeyDownString(EditControl* pane, const string& key, uint8_t modifiers,
                                        uint16_t extra) {
  string roman = ConvertEncoding(key, kEncodingMacRoman);
  // For example, "é" gives 0x8E, and any characters after the first are dropped.
  uint8_t character = roman.Length() > 0 ? (uint8_t)roman.CString()[0] : 0;
  return KeyDown(pane, character, modifiers, extra);
}
