// The running application's own file and folder, found once per process.
//
// The kernel knows the executable: /proc/self/exe names it whatever the
// first argument says, so a program started through a search of PATH (whose
// first argument is a bare name) or from another working directory finds its
// folder. Where that link names a program that is not this one (user-mode
// emulators and loaders run programs as their own guests), the start-up's
// file name from the auxiliary vector and then the first argument are
// tried. A candidate is this program when it is the file our own code is
// mapped from (/proc/self/maps); without that, when it is an executable of
// this machine type.
#pragma once
#include <string>

// The executable's absolute path; empty when it cannot be found.
const std::string& ApplicationExecutablePath();
// The folder that holds it, ending with "/"; the working directory (or "/")
// when the executable cannot be found.
const std::string& ApplicationFolderPath();

// The parts of the choice, for tests.
struct ExecutableSources {
  std::string procExe;     // the target of /proc/self/exe
  std::string execFn;      // AT_EXECFN: the file name the program was started by
  std::string argument0;   // the first argument
  std::string workingDir;  // the working directory
  std::string searchPath;  // PATH
};
// The first source that names this program (isOurs), made absolute; when
// none does, the first argument taken as the start-up protocol always did
// (absolute, or relative to the working directory), else the link.
std::string ChooseExecutablePath(const ExecutableSources& sources,
                                 bool (*isOurs)(const std::string& path));
// Whether path names the file this program runs from.
bool IsOurExecutable(const std::string& path);
// The sources as this process has them.
ExecutableSources CurrentExecutableSources();
