/*
 * Keeps the control font, the ellipsis and a six-entry colour table that the getters read.
 * GraphicsStartup must run before the font or the colours are asked for, and setting the switch
 * alone leaves the table as it was.
 */
#include "graphics/port/GraphicsStartup.h"

namespace {

bool gAppearance = false;
RGBColor gInterfaceColors[6];

// The object is never destroyed, so references handed out by GraphicsDefaultControlFont hold even
// while statics are torn down.
FontSpec& ControlFont() {
  static FontSpec* font = new FontSpec;  // kept until exit
  return *font;
}

RGBColor Grey(uint16_t level) { return RGBColor{level, level, level}; }

}  // namespace

void GraphicsStartup() {
  FontSpecInit(&ControlFont());
  ControlFont().name = string("System");
  ControlFont().size = 10;
  // Called only to build the string now; the result is dropped.
  GraphicsDefaultEllipsis();
  if (gAppearance) {
    gInterfaceColors[0] = Grey(65000);
    gInterfaceColors[1] = RGBColor{0xCCCC, 0xCCCC, 0xFFFF};
    gInterfaceColors[2] = RGBColor{0xEE14, 0xEE14, 0xFFFF};
    gInterfaceColors[3] = RGBColor{0x99A8, 0x99A8, 0xCCCC};
    gInterfaceColors[4] = RGBColor{0xAFC8, 0xAFC8, 0xD6D8};
    gInterfaceColors[5] = RGBColor{0xD6D8, 0xD6D8, 65000};
  } else {
    const uint16_t levels[6] = {0xEE14, 0xCCCC, 0xEE14, 0x99A8, 0x99A8, 0xFFFF};
    for (int i = 0; i < 6; ++i) gInterfaceColors[i] = Grey(levels[i]);
  }
}

const FontSpec& GraphicsDefaultControlFont() { return ControlFont(); }

const string& GraphicsDefaultEllipsis() {
  static string* ellipsis = new string("...");  // kept until exit
  return *ellipsis;
}

RGBColor GraphicsInterfaceColor(int32_t index) {
  // Returned by value, so a caller cannot alter the table.
  return index >= 0 && index < 6 ? gInterfaceColors[index] : RGBColor{0, 0, 0};
}

bool GraphicsAppearanceSwitch() { return gAppearance; }
void GraphicsSetAppearanceSwitch(bool on) { gAppearance = on; }
