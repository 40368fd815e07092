#!/bin/sh
# Prints the interpreter of the enabled binfmt_misc entry through which the
# kernel runs i386 ELF programs (qemu-i386, say), and nothing when there is
# none: such a machine seems to run i386 programs natively, yet every one
# runs under an emulator. An entry matches by its magic: an ELF header of a
# 32-bit little-endian program (7f454c46 01 01) whose machine, at byte 18,
# is 3 (i386).
dir=/proc/sys/fs/binfmt_misc
[ -r "$dir/status" ] && [ "$(cat "$dir/status")" = enabled ] || exit 0
for entry in "$dir"/*; do
  case $(basename "$entry") in register | status) continue ;; esac
  [ -r "$entry" ] || continue
  awk '
    $1 == "enabled" { on = 1 }
    $1 == "interpreter" { interpreter = $2 }
    $1 == "offset" { offset = $2 }
    $1 == "magic" { magic = $2 }
    $1 == "mask" { mask = $2 }
    END {
      if (!on || interpreter == "" || offset + 0 != 0) exit 1
      if (substr(magic, 1, 12) != "7f454c460101") exit 1
      # e_machine, little-endian, at byte 18: hex digits 37 to 40.
      if (substr(magic, 37, 4) != "0300") exit 1
      print interpreter
    }' "$entry" && exit 0
done
exit 0
