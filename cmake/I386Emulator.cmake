# Some kernels refuse to execute i386 programs. Probe once; when a tiny
# -m32 program cannot run, run every i386 program of the build (tests,
# test discovery, end-to-end scripts) through user-mode emulation.
set(_probe_dir ${CMAKE_BINARY_DIR}/i386-probe)
file(WRITE ${_probe_dir}/probe.c "int main(void) { return 0; }\n")
try_run(QN_PROBE_RUN QN_PROBE_COMPILE ${_probe_dir} ${_probe_dir}/probe.c)
if(NOT QN_PROBE_COMPILE)
  message(FATAL_ERROR "Cannot build i386 programs: install g++-multilib (scripts/setup.sh)")
endif()
if(QN_PROBE_RUN EQUAL 0)
  set(QN_EMULATOR "")
  message(STATUS "i386 programs run natively")
else()
  find_program(QEMU_I386 qemu-i386 REQUIRED)
  set(QN_EMULATOR ${QEMU_I386})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_I386})
  message(STATUS "i386 programs run through ${QEMU_I386}")
endif()
