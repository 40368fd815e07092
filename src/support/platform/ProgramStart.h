// Programs started with an argument vector: no shell reads the arguments,
// so blanks, quotes, "$(...)", ";" and the like in file names are just
// bytes of the names. Every program started here gets the default signal
// handling and none of our descriptors beyond the standard three.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// Where a started program's standard output and error go.
enum class ProgramOutput { Inherited, Discarded };

// Starts the program at the absolute path argv[0] without waiting for it.
// An intermediate process starts it and ends at once, so it is never our
// child and nothing is left to reap. False, with the errno of the failure in
// *error, when the program could not be started.
bool StartDetached(const std::vector<std::string>& argv, int32_t* error,
                   ProgramOutput output = ProgramOutput::Inherited);
// Runs argv[0] (found through PATH when it holds no "/") and waits for it:
// its exit status, or -1 with *error set when it could not run or was ended
// by a signal.
int32_t RunAndWait(const std::vector<std::string>& argv, int32_t* error);
// Runs argv[0] and waits for it, collecting its standard output and error
// until it closes them. False, with *error set, when it could not run.
bool RunCaptured(const std::vector<std::string>& argv, std::string* output, int32_t* error);
