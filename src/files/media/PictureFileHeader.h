// The sizes text picture files (XPM, XBM) declare, read from their first
// bytes before any reader sees them. gdk-pixbuf's readers of these formats
// make their tables and pixels from the declaration before they report the
// size, so a file of a hundred bytes could make them ask for gigabytes (or
// end the process when the request fails).
#pragma once
#include <stdint.h>

#include <string>

// How much of a file's start the check reads: a text picture declares its
// size within it.
constexpr size_t kPictureTextHeaderBytes = 64 * 1024;

// Whether a file beginning with start (its first kPictureTextHeaderBytes
// bytes or all of them) and length bytes long may go to the readers: true
// for files that are no text picture; for an XPM or XBM file, true when it
// declares sides that fit (at most maxSide each, maxPixels together) and,
// for an XPM file, no more colours than its length can define.
bool PictureTextHeaderFits(const std::string& start, int64_t length, int32_t maxSide,
                           int64_t maxPixels);
