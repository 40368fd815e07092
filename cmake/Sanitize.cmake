# -DQN_SANITIZE=ON builds everything with AddressSanitizer and UBSan
# (scripts/sanitize.sh configures such a build and runs the suite in it).
# The guarded allocator then hands every block to malloc (support/Memory.cpp),
# so that the sanitizer sees each one. Code of application images
# (tests/apps) is never instrumented: it is linked by name against the
# runtime's entry points only.
option(QN_SANITIZE "Build with -fsanitize=address,undefined" OFF)
if(QN_SANITIZE)
  set(QN_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${QN_SANITIZE_FLAGS})
  add_link_options(${QN_SANITIZE_FLAGS})
  message(STATUS "Sanitizers: address, undefined")
endif()
