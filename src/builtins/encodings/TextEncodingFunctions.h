// The dialect's global functions on text encodings: Encoding,
// DefineEncoding, ConvertEncoding, GetTextEncoding, GetInternetTextEncoding,
// GetFontTextEncoding (GetTextConverter and GuessJapaneseEncoding have
// their own files). Arguments are borrowed; every object or string returned
// carries one reference for the caller.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

extern "C" {
// "Encoding": the shared object of the text's encoding; the ASCII object
// for an empty text, none for a text of unknown encoding.
RuntimeObject* StringGetEncoding(stringStorage* text);
// "DefineEncoding": the text's bytes tagged with the encoding (no
// conversion); none means unknown.
stringStorage* StringSetEncoding(stringStorage* text, RuntimeObject* encoding);
// "ConvertEncoding": the text converted to the encoding; none leaves it.
stringStorage* StringConvertEncoding(stringStorage* text, RuntimeObject* encoding);
// "GetTextEncoding": a new object with the three fields as given.
RuntimeObject* getTextEncoding(int32_t base, int32_t variant, int32_t format);
// "GetInternetTextEncoding": no object, whatever the name.
RuntimeObject* getInternetTextEncoding(stringStorage* name);
// "GetFontTextEncoding": a new object for the font's encoding (ISO Latin-1
// for every named font).
RuntimeObject* getFontTextEncoding(stringStorage* name);
}
