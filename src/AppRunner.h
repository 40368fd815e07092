// What apprunner does as a process: wire the layers and start the runtime,
// then load and run the application image (appended to the executable
// named by argv[0], or the loose block files of the working directory).
// Called once per process, by main; a test may fork between the two steps,
// so that each child starts from the same state.
#pragma once

// Everything before the image: answers nothing, ends nothing.
void StartAppRunner(int argc, char** argv);
// Loads and runs the image named by the first argument (the runtime's
// arguments, RuntimeSetArguments); answers the exit status.
int RunApplicationImage();
