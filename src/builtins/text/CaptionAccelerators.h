// Captions with accelerator marks: "&" before a character marks it as the
// caption's keyboard accelerator and is not shown; "&&" shows one "&".
// Controls, plug-ins and message dialogs strip the marks before a caption
// reaches the toolkit.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

// Removes the marks from caption; accelerator (may be null) receives the
// last marked character (a code point in UTF-8, a unit in UTF-16, else the
// byte), or 0 when none is marked.
void CaptionStripAmpersand(string& caption, uint32_t* accelerator);
// The same on a copy.
string CaptionStripAmpersandCopy(const string& caption, uint32_t* accelerator);
