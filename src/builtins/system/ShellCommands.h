// Starting other programs: ShowURL's browser and the shell runner.
//
// The browser is executed directly, the URL its one argument, so that no
// character of a URL means anything to a shell. The shell runner runs its
// text through /bin/bash, as it is meant to. Children are never left as
// zombies: a captured command is waited for; one that is not captured is
// started through a short-lived intermediate process that the caller
// waits for, so the command itself belongs to init once it runs on.
#pragma once
#include "support/strings/String.h"
#include "support/strings/StringRecord.h"

// Runs the command line through "/bin/bash -c". With capture, answers what
// the command wrote to its standard output and standard error (read until
// it closes them, then the command is waited for); without, the command's
// output goes to /dev/null, the call returns at once and answers the empty
// string. A failure to start answers the empty string.
string RunShellCommand(const string& command, bool capture);

// Opens the URL in the browser named by the "BROWSER" variable (read on the
// first call) when that is an absolute path, else in the first of galeon,
// konqueror, mozilla and opera found on the search path; does nothing when
// there is none, and for a text beginning with "-", which the browser
// would read as an option.
void OpenURLInBrowser(const string& url);

extern "C" {
void GlobalShowURL(stringStorage* url);
}
