/*
 * Packs colours into single integers and computes RGB, HSV and CMY components back from them.
 * Every constructor ends in FromComponents, which packs without checking, so integers pass through
 * Clamp and fractions through Component first. The hue, saturation and value readers each run the
 * full ToHsv conversion and keep one field of it.
 */
#include "builtins/math/Colors.h"

namespace {

int32_t Clamp(int64_t c) { return c < 0 ? 0 : c > 255 ? 255 : (int32_t)c; }

// A fraction as an 8-bit component: truncated toward zero, then clamped.
// NaN and values beyond the Integer range count as the nearer end.
int32_t Component(double f) {
  double scaled = f * 255.0;
  // Written as a negated test so that NaN, which fails every comparison, gives 0.
  if (!(scaled > 0)) return 0;
  // Tested before the cast, since casting a double beyond the int32_t range is undefined.
  // Truncation turns 0.5 into 127, from 127.5.
  if (scaled >= 255) return 255;
  return (int32_t)scaled;
}

uint32_t FromComponents(int32_t r, int32_t g, int32_t b) {
  return (uint32_t)r << 16 | (uint32_t)g << 8 | (uint32_t)b;
}

uint32_t FromFractions(double r, double g, double b) {
  return FromComponents(Component(r), Component(g), Component(b));
}

struct Hsv {
  double h, s, v;
};

Hsv ToHsv(uint32_t color) {
  double r = readColorRed(color) / 255.0, g = readColorGreen(color) / 255.0,
         b = readColorBlue(color) / 255.0;
  double max = r > g ? (r > b ? r : b) : (g > b ? g : b);
  double min = r < g ? (r < b ? r : b) : (g < b ? g : b);
  Hsv out = {0, max == 0 ? 0 : (max - min) / max, max};
  // Zero saturation means max equals min, so the divisions by d below would divide by zero; greys
  // keep hue 0.
  if (out.s == 0) return out;
  double d = max - min;
  // Exact comparison works because max is a copy of one of the three. The offsets 0, 2 and 4 count
  // sixths of the colour circle.
  if (r == max)
    out.h = (g - b) / d;
  else if (g == max)
    out.h = (b - r) / d + 2;
  else
    out.h = (r - g) / d + 4;
  out.h /= 6;
  // Hues just below red wrap round: 0xFF00FF gives -1, then -1/6, then 5/6.
  if (out.h < 0) out.h += 1;
  return out;
}

}  // namespace

extern "C" uint32_t RuntimeRGB(int32_t red, int32_t green, int32_t blue) {
  return FromComponents(Clamp(red), Clamp(green), Clamp(blue));
}

extern "C" uint32_t RuntimeHSV(double h, double s, double v) {
  if (s == 0) return FromFractions(v, v, v);
  // A hue of 1 is the same point on the circle as 0. The limit also keeps i within 0 to 5.
  if (!(h > 0 && h < 1)) h = 0;  // NaN too
  // i is the sixth of the circle and f the position inside it. Hue 0.5 with s and v at 1 gives i =
  // 3, f = 0, p = 0 and q = 1, so the colour is 0x00FFFF.
  int i = (int)(h * 6);
  double f = h * 6 - i;
  double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return FromFractions(v, t, p);
    case 1: return FromFractions(q, v, p);
    case 2: return FromFractions(p, v, t);
    case 3: return FromFractions(p, q, v);
    case 4: return FromFractions(t, p, v);
    default: return FromFractions(v, p, q);
  }
}

extern "C" uint32_t RuntimeCMY(double c, double m, double y) {
  return FromFractions(1 - c, 1 - m, 1 - y);
}

extern "C" int32_t readColorRed(uint32_t color) { return (color >> 16) & 255; }
extern "C" int32_t readColorGreen(uint32_t color) { return (color >> 8) & 255; }
extern "C" int32_t readColorBlue(uint32_t color) { return color & 255; }
extern "C" double readColorHue(uint32_t color) { return ToHsv(color).h; }
extern "C" double readColorSaturation(uint32_t color) { return ToHsv(color).s; }
extern "C" double readColorValue(uint32_t color) { return ToHsv(color).v; }
// Subtracting as integers before dividing makes the ends exact: 255 gives 0 and 0 gives 1.
extern "C" double readColorCyan(uint32_t color) { return (255 - readColorRed(color)) / 255.0; }
extern "C" double readColorMagenta(uint32_t color) { return (255 - readColorGreen(color)) / 255.0; }
extern "C" double readColorYellow(uint32_t color) { return (255 - readColorBlue(color)) / 255.0; }
