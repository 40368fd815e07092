// Programs started with an argument vector: no shell reads the arguments,
// so blanks, quotes, "$(...)", ";" and the like in file names are just
// bytes of the names.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// Starts the program at the absolute path argv[0] without waiting for it.
// An intermediate process starts it and ends at once, so it is never our
// child and nothing is left to reap. False, with the errno of the failure in
// *error, when the program could not be started.
bool StartDetached(const std::vector<std::string>& argv, int32_t* error);
// Runs argv[0] (found through PATH when it holds no "/") and waits for it:
// its exit status, or -1 with *error set when it could not run or was ended
// by a signal.
int32_t RunAndWait(const std::vector<std::string>& argv, int32_t* error);
