# Some kernels refuse to execute i386 programs. Probe once; when a tiny
# -m32 program cannot run, run every i386 program of the build (tests,
# test discovery, sample-image linking, end-to-end scripts) through
# user-mode emulation. QN_EMULATOR is empty when they run natively; every
# use of it must work with it empty (pass it as one "--emulator=..."
# argument, never as a separate possibly empty one).
#
# -DQN_FORCE_EMULATOR=ON takes the emulator path even where i386 programs
# run natively, so that both paths can be tested on one machine (use a
# build folder of its own).
option(QN_FORCE_EMULATOR "Run every i386 program of the build through qemu-i386" OFF)
set(_probe_dir ${CMAKE_BINARY_DIR}/i386-probe)
file(WRITE ${_probe_dir}/probe.c "int main(void) { return 0; }\n")
try_run(QN_PROBE_RUN QN_PROBE_COMPILE ${_probe_dir} ${_probe_dir}/probe.c)
if(NOT QN_PROBE_COMPILE)
  message(FATAL_ERROR "Cannot build i386 programs: install g++-multilib (scripts/setup.sh)")
endif()
if(QN_PROBE_RUN EQUAL 0 AND NOT QN_FORCE_EMULATOR)
  set(QN_EMULATOR "")
  message(STATUS "i386 programs run natively")
else()
  find_program(QEMU_I386 qemu-i386 REQUIRED)
  set(QN_EMULATOR ${QEMU_I386})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_I386})
  message(STATUS "i386 programs run through ${QEMU_I386}")
endif()
