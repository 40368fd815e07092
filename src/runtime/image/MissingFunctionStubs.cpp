#include "runtime/image/MissingFunctionStubs.h"

#include <string.h>

#include <memory>

#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/image/ExecutableMemory.h"
#include "support/records/ByteOrder.h"
#include "support/containers/Registry.h"
#include "support/strings/String.h"

const char kRuntimeLibraryName[] = "apprunner";

namespace {

// The routine, in i386 code. It keeps a frame record of its own, so that a
// handler found in its caller is reached through its own return; the raise
// then returns here, and the caller sees 0 (in eax and edx) as the result.
//    push ebp; mov ebp, esp; and esp, -16; sub esp, 8
//    push <library record>; push <function record>
//    call RuntimeRaiseFunctionNotFoundException
//    xor eax, eax; xor edx, edx; leave; ret
const uint8_t kStubCode[] = {
    0x55, 0x89, 0xE5, 0x83, 0xE4, 0xF0, 0x83, 0xEC, 0x08,  // frame, 16-byte aligned call
    0x68, 0, 0, 0, 0,                                      // push library
    0x68, 0, 0, 0, 0,                                      // push function
    0xE8, 0, 0, 0, 0,                                      // call the raise
    0x31, 0xC0, 0x31, 0xD2, 0xC9, 0xC3,
};
constexpr uint32_t kLibraryOperand = 10;
constexpr uint32_t kFunctionOperand = 15;
constexpr uint32_t kCallOperand = 20;
constexpr uint32_t kStubSize = 32;  // each stub starts on its own 32 bytes
static_assert(sizeof kStubCode <= kStubSize, "a stub fits its slot");
constexpr uint32_t kStubPage = 4096;

struct MissingFunction {
  string function;  // held here, for as long as the stub may run
  string library;
  std::string key;  // function and library, for the lookup
  uint8_t* stub;
};

Registry<MissingFunction>& MissingFunctions() {
  static auto* missing = new Registry<MissingFunction>;
  return *missing;
}

// Stub slots are carved from pages that live as long as the process.
uint8_t* NewStubSlot() {
  static uint8_t* page = nullptr;
  static uint32_t used = kStubPage;
  if (used + kStubSize > kStubPage) {
    uint8_t* fresh = AllocateExecutableMemory(kStubPage);
    if (!fresh) return nullptr;
    page = fresh;
    used = 0;
  }
  uint8_t* slot = page + used;
  used += kStubSize;
  return slot;
}

}  // namespace

void* MissingFunctionStub(const std::string& function, const std::string& library) {
  std::string key = function + '\0' + library;
  Registry<MissingFunction>& missing = MissingFunctions();
  for (size_t i = 0; i < missing.Count(); i++)
    if (missing.At(i)->key == key) return missing.At(i)->stub;
  uint8_t* stub = NewStubSlot();
  if (!stub) return nullptr;
  MissingFunction* entry = missing.Emplace(
      string(function.data(), (int32_t)function.size(), kEncodingASCII),
      string(library.data(), (int32_t)library.size(), kEncodingASCII), key, stub);
  memcpy(stub, kStubCode, sizeof kStubCode);
  StoreLittle32(stub + kLibraryOperand, (uint32_t)(uintptr_t)entry->library.Storage());
  StoreLittle32(stub + kFunctionOperand, (uint32_t)(uintptr_t)entry->function.Storage());
  uintptr_t raise = (uintptr_t)&RuntimeRaiseFunctionNotFoundException;
  StoreLittle32(stub + kCallOperand, (uint32_t)(raise - (uintptr_t)(stub + kCallOperand + 4)));
  return stub;
}
