// The process entry of apprunner.
#include "AppRunner.h"

int main(int argc, char** argv) {
  StartAppRunner(argc, argv);
  return RunApplicationImage();
}
