// Runs one mutant the way apprunner runs an image, in a child process
// forked from the mutation test after the runtime's start-up
// (StartAppRunner): cheaper than starting the emulator, the dynamic loader
// and the runtime once per mutant. The child ends with the runtime's exit
// status, or with kApplicationFault when the application's own code
// faulted, or a library function it called itself, or anything touched an
// address in the first, unmapped pages (what an unlinked site holds):
// damaged data or a lost link record may well steer sample code astray,
// which says nothing about the runtime. Any other fault in the runtime's
// code, or in a library the runtime called, ends the child with its signal.
#pragma once
#include <sys/types.h>

#include <string>

#include "ImageMutator.h"

enum { kApplicationFault = 86 };

// Forks; the child runs the mutant already written to folder (its output
// goes to folder/output) and never returns.
// The parent gets the child's process id, or -1.
pid_t StartMutant(const Mutant& mutant, const std::string& folder, unsigned timeLimitSeconds);
