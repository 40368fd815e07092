// Runs one mutant the way apprunner runs an image, in a child process
// forked from the mutation test after the runtime's start-up
// (StartAppRunner): cheaper than starting the emulator, the dynamic loader
// and the runtime once per mutant.
//
// A fault (or the time limit) is left to the application only on evidence,
// and the child says which rule gave it (in the file "verdict" of its
// folder, "RULE<tab>DETAIL"):
//   "own code"      the faulting instruction lies in the image's own code;
//   "link differs"  the mutant's link differs from the undamaged image's at
//                   a site whose record the linker did not refuse, so the
//                   application runs through damage the format cannot show.
// The child then ends with kApplicationFault. Any other fault or hang ends
// it with its signal, which fails the test: after a refused record the
// sites hold safe stand-ins, and the runtime must cope with what they give.
#pragma once
#include <sys/types.h>

#include <string>

#include "ImageMutator.h"
#include "LinkComparison.h"

enum { kApplicationFault = 86 };

// Forks; the child runs the mutant already written to folder (its output
// goes to folder/output) and never returns. seed is the undamaged image's
// link. The parent gets the child's process id, or -1.
pid_t StartMutant(const Mutant& mutant, const SiteLinks& seed, const std::string& folder,
                  unsigned timeLimitSeconds);

// Links the undamaged image in a child (written to folder first) and
// answers what each site received. False with the problem otherwise.
bool LinkUndamaged(const ImageUnderTest& image, const std::string& folder, SiteLinks* links,
                   std::string* problem);
