// The built-in cursor shapes of the _Cursors module, drawn here as text:
// "#" black, "o" and "." white, " " transparent.
#include "ui/input/CursorImages.h"

#include <string.h>

namespace {

struct CursorArt {
  int32_t number;
  // Column of the hot spot, counted from 0 at the left: in FingerPointer, column 7 of row 0 is a
  // black pixel of the fingertip.
  int16_t hotH;
  // Row of the hot spot, counted from 0 at the top. It comes after hotH here but before it in the
  // finished image.
  int16_t hotV;
  // Each string needs all its 16 characters, trailing spaces included, because the builder reads
  // columns 0 to 15 without looking for an end. With 15 characters the terminating zero would be
  // read as a white pixel.
  const char* rows[16];
};

// The numbers must be distinct, since the search stops at the first match. A new shape numbered 13
// or more also needs a larger kCursorCount in MouseCursor.cpp, or CursorsStandardCursor turns the
// request into the arrow.
const CursorArt kArt[] = {
    // HandOpen, hot spot (8, 9)
    {0, 8, 9, {
        "       ##       ",
        "   ## #oo###    ",
        "  #oo##oo#oo#   ",
        "  #oo##oo#oo# # ",
        "   #oo#oo#oo##o#",
        "   #oo#oo#oo#oo#",
        " ## #ooooooo#oo#",
        "#oo##oooooooooo#",
        "#ooo#ooooooooo# ",
        " #oooooooooooo# ",
        "  #ooooooooooo# ",
        "  #oooooooooo#  ",
        "   #ooooooooo#  ",
        "    #oooooooo#  ",
        "     #oooooo#   ",
        "     #oooooo#   ",
    }},
    // HandClosed, hot spot (8, 9)
    {1, 8, 9, {
        "                ",
        "                ",
        "                ",
        "                ",
        "    ## ## ##    ",
        "   #oo#oo#oo##  ",
        "   #oooooooo#o# ",
        "    #ooooooooo# ",
        "   ##ooooooooo# ",
        "  #oooooooooooo#",
        "  #ooooooooooo# ",
        "   #oooooooooo# ",
        "    #ooooooooo# ",
        "     #oooooooo# ",
        "     #ooooooo#  ",
        "     #ooooooo#  ",
    }},
    // EastWest, hot spot (7, 7)
    {2, 7, 7, {
        "                ",
        "                ",
        "                ",
        "  ...     ...   ",
        " ..#.     .#..  ",
        "..##.     .##.. ",
        ".###.......###. ",
        ".#############. ",
        ".###.......###. ",
        "..##.     .##.. ",
        " ..#.     .#..  ",
        "  ...     ...   ",
        "                ",
        "                ",
        "                ",
        "                ",
    }},
    // NorthSouth, hot spot (7, 7)
    {3, 7, 7, {
        "     .....      ",
        "    ..###..     ",
        "   ..#####..    ",
        "   .#######.    ",
        "   ....#....    ",
        "      .#.       ",
        "      .#.       ",
        "      .#.       ",
        "      .#.       ",
        "      .#.       ",
        "   ....#....    ",
        "   .#######.    ",
        "   ..#####..    ",
        "    ..###..     ",
        "     .....      ",
        "                ",
    }},
    // NortheastSouthwest, hot spot (7, 7)
    {4, 7, 7, {
        "        ........",
        "        .######.",
        "        ..#####.",
        "         ..####.",
        "         ..####.",
        "        ..#..##.",
        "       ..#....#.",
        " ...  ..#..  ...",
        " .#....#..      ",
        " .##..#..       ",
        " .####..        ",
        " .####..        ",
        " .#####..       ",
        " .######.       ",
        " ........       ",
        "                ",
    }},
    // NorthwestSoutheast, hot spot (7, 7)
    {5, 7, 7, {
        "........        ",
        ".######.        ",
        ".#####..        ",
        ".####..         ",
        ".####..         ",
        ".##..#..        ",
        ".#....#..       ",
        "...  ..#..  ... ",
        "      ..#....#. ",
        "       ..#..##. ",
        "        ..####. ",
        "        ..####. ",
        "       ..#####. ",
        "       .######. ",
        "       ........ ",
        "                ",
    }},
    // SplitterEastWest, hot spot (8, 8)
    {10, 8, 8, {
        "      .....     ",
        "      .#.#.     ",
        "      .#.#.     ",
        "      .#.#.     ",
        "      .#.#.     ",
        " ...  .#.#. ... ",
        "..#.  .#.#. .#..",
        ".##....#.#...##.",
        ".#####.#.######.",
        ".##....#.#...##.",
        "..#.  .#.#. .#..",
        " ...  .#.#. ... ",
        "      .#.#.     ",
        "      .#.#.     ",
        "      .#.#.     ",
        "      .....     ",
    }},
    // SplitterNorthSouth, hot spot (8, 8)
    {11, 8, 8, {
        "      .....     ",
        "     ..###..    ",
        "     .#####.    ",
        "     ...#...    ",
        "       .#.      ",
        "       .#.      ",
        "................",
        ".##############.",
        "................",
        ".##############.",
        "........#.......",
        "       .#.      ",
        "     ...#...    ",
        "     .#####.    ",
        "     ..###..    ",
        "      .....     ",
    }},
    // FingerPointer, hot spot (7, 0)
    {12, 7, 0, {
        "      ##        ",
        "     #oo#       ",
        "     #oo#       ",
        "     #oo#       ",
        "     #oo###     ",
        "     #oo#oo##   ",
        "  ## #oo#oo#o## ",
        " #oo##oooooo#oo#",
        " #ooo#ooooooooo#",
        "  #oooooooooooo#",
        "   #ooooooooooo#",
        "   #oooooooooo# ",
        "    #ooooooooo# ",
        "     #oooooooo# ",
        "     #ooooooo#  ",
        "     #ooooooo#  ",
    }},
};

}  // namespace

// Writes two bytes per row into each of two bitmaps: the black pixels in bytes 0 to 31 and the
// opaque pixels in bytes 32 to 63. The hot spot fills bytes 64 to 67. When it returns false the
// image has not been touched, so the caller must not read the buffer.
bool CursorImageBuild(int32_t number, uint8_t image[kCursorImageSize]) {
  for (const CursorArt& art : kArt) {
    if (art.number != number) continue;
    memset(image, 0, kCursorImageSize);
    for (int row = 0; row < 16; ++row) {
      // Row 1 of FingerPointer, "     #oo#       ", has black in columns 5 and 8 and white in 6
      // and 7. That gives bits 0x0480 and mask 0x0780, stored as 04 80 in bytes 2 and 3 and as 07
      // 80 in bytes 34 and 35.
      uint16_t bits = 0, mask = 0;
      for (int col = 0; col < 16; ++col) {
        char c = art.rows[row][col];
        // The leftmost column is the highest bit: column 0 gives 0x8000, column 5 gives 0x0400 and
        // column 15 gives 0x0001.
        uint16_t pixel = (uint16_t)(0x8000 >> col);
        if (c == '#') bits |= pixel;
        // Black sets both bits, a space sets neither, and any other character sets the mask alone,
        // which makes it white.
        if (c != ' ') mask |= pixel;
      }
      // The high byte goes first, so the left half of the row comes before the right half.
      image[2 * row] = (uint8_t)(bits >> 8);
      image[2 * row + 1] = (uint8_t)bits;
      image[32 + 2 * row] = (uint8_t)(mask >> 8);
      image[32 + 2 * row + 1] = (uint8_t)mask;
    }
    // The hot spot is stored low byte first, unlike the rows, and vertical before horizontal:
    // FingerPointer at (7, 0) gives the bytes 0, 0, 7, 0.
    image[64] = (uint8_t)art.hotV;
    image[65] = (uint8_t)(art.hotV >> 8);
    image[66] = (uint8_t)art.hotH;
    image[67] = (uint8_t)(art.hotH >> 8);
    return true;
  }
  return false;
}
