# Sourced by the scripts that need a machine running i386 programs natively
# (the sanitizer runs): i386_runs_natively prints 1 when a tiny -m32 program
# runs, and not through an emulator that the kernel hands i386 programs to
# (binfmt_misc), else 0. QN_FORCE_EMULATOR=1 makes it 0 anyway (and the
# scripts configure their builds with -DQN_FORCE_EMULATOR=ON): the emulator
# path, measured on a machine that runs i386 programs.
i386_runs_natively() {
  local probe native=0 entry
  if [ "${QN_FORCE_EMULATOR:-0}" = 1 ]; then
    echo 0
    return
  fi
  probe=$(mktemp -d)
  echo 'int main(void) { return 0; }' >"$probe/probe.c"
  if gcc -m32 "$probe/probe.c" -o "$probe/probe" 2>/dev/null && "$probe/probe" 2>/dev/null; then
    native=1
  fi
  rm -rf "$probe"
  for entry in /proc/sys/fs/binfmt_misc/*; do
    if [ -f "$entry" ] && grep -q '^enabled' "$entry" 2>/dev/null &&
       grep -q '^interpreter .*qemu-i386' "$entry" 2>/dev/null; then
      native=0
    fi
  done
  echo "$native"
}
