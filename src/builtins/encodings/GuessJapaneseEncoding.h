// "GuessJapaneseEncoding": which Japanese encoding (ISO-2022-JP, EUC-JP or
// Shift_JIS) a text of unknown encoding is most likely in.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

enum JapaneseEncodingGuess { kGuessUndecided, kGuessJIS, kGuessEUC, kGuessShiftJIS,
                             kGuessEUCOrShiftJIS };

// The verdict of a byte scan: stops as soon as it is JIS, EUC-JP or
// Shift_JIS.
JapaneseEncodingGuess GuessJapaneseBytes(const unsigned char* bytes, int32_t length);

extern "C" {
// An empty text gives the ASCII object and a tagged text the object of its
// tag; a text of unknown encoding gives the guessed encoding, or none when
// the bytes do not tell.
RuntimeObject* guessJapaneseEncoding(stringStorage* text);
}
