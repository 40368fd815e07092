// What is where in this layer. Its sub-folders are listed lowest first: a
// file includes headers of its own sub-folder and of those before it, never
// of one after it, and calls keep the same order (tests/layers/
// subfolders.txt, checked by the layer tests).
//
//   BuiltinsLayer (its registrations below), BuiltinsEntryPoints;
//   text/        string functions, Format, number text, Val,
//                Str, CStr
//   encodings/   TextEncoding, TextConverter, the Encodings
//                module, the encoding functions
//   math/        numeric functions, Bitwise, Random and Rnd,
//                colours
//   data/        Dictionary, Collection, MemoryBlock, Blowfish
//   dates/       Date, its calendar, parsing and text forms
//   platform/    classes that stand for other platforms'
//                services (inert here)
//   system/      the System module (members that higher
//                layers answer are declared in
//                SystemModule.h, each with its C signature,
//                and provided with `QN_PROVIDE(SystemMouseX,
//                getMouseX)`, which names the function once
//                and does not compile with another
//                signature), ShowURL and the shell runner
//
// The built-ins' side of the object model's registrations: the text
// routines of its TextServices table (number text, Format, Val, the string
// comparison, IsNumeric), Rnd as the random source of array Shuffle, and
// the Date class for variants (VariantDateServices).
// Called once at start-up (src/Startup.cpp).
#pragma once

void RegisterBuiltinsLayer();
