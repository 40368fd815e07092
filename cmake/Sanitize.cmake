# -DQN_SANITIZE=ON builds everything with AddressSanitizer and UBSan
# (scripts/sanitize.sh configures such a build and runs the suite in it).
# The guarded allocator then hands every block to malloc (support/memory/Memory.cpp),
# so that the sanitizer sees each one. Code of application images
# (tests/apps) is never instrumented: it is linked by name against the
# runtime's entry points only.
option(QN_SANITIZE "Build with -fsanitize=address,undefined" OFF)
if(QN_SANITIZE)
  set(QN_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${QN_SANITIZE_FLAGS})
  # Compiled code calls the runtime with the stack aligned to 4 bytes only,
  # and a sanitizer frame laid out for a 16-byte aligned entry puts its
  # shadow granules beside its variables: every instrumented function
  # realigns its own frame (a raise finds the real return slot of such a
  # frame through the unwind tables).
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-mincoming-stack-boundary=2>)
  add_link_options(${QN_SANITIZE_FLAGS})
  message(STATUS "Sanitizers: address, undefined")
endif()
