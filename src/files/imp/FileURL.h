// File URLs of items: "file://", then every name from the root down, each
// percent-encoded as UTF-8, with "/" between them (the root's empty name
// included, so an absolute Unix path gets four slashes after "file:"), and a
// "/" at the end for a folder.
#pragma once
#include "support/strings/String.h"

// The path a file URL names, its components joined by separator and
// percent-decoded (tagged UTF-8). Empty when the text is not a file URL
// ("file://" in any case, then "/"), or when it decodes to a zero byte,
// which no path can hold.
string FileURLToPath(const string& url, char separator);
