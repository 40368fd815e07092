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
  # Compiled code may call the runtime with the stack off 16-byte alignment;
  # the sanitizer's stack frames need it, so prologues realign (the raise
  # then replaces the return address and its copy, objects/ExceptionRaise.cpp).
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-mstackrealign>)
  add_link_options(${QN_SANITIZE_FLAGS})
  message(STATUS "Sanitizers: address, undefined")
endif()
