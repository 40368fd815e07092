# Sourced by the scripts that report their times: timed NAME COMMAND...
# runs the command and prints its wall time and the processor time it and
# its children took (which tells what a machine with fewer cores needs).
timed() {
  local name=$1
  shift
  local TIMEFORMAT="time: $name: %R s (processor: %U s user, %S s system)"
  time "$@"
}
