#include "runtime/image/ImageLinker.h"

#include <dlfcn.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "runtime/image/ConstantStringCheck.h"
#include "runtime/image/LoadedLibrary.h"
#include "runtime/image/MissingFunctionStubs.h"
#include "runtime/linking/GuiEntryPoints.h"
#include "runtime/linking/RelocEntry.h"
#include "support/records/ByteOrder.h"
#include "support/report/FailureReport.h"
#include "support/strings/StringRecord.h"

namespace {

ImageSpace gSpace;
LinkWatcher* gWatcher = nullptr;

// A constant string record: the record, then its text buffer.
constexpr uint32_t kStringRecordLength = QN_STRING_RECORD_SIZE;
constexpr uint32_t kStringBufferField = offsetof(stringStorage, mBuffer);

std::string Hex(uint32_t v) {
  char text[16];
  snprintf(text, sizeof text, "0x%x", (unsigned)v);
  return text;
}

void ReportLinkFailure(int line, const char* condition, const std::string& text) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "loaderX86", line, condition,
                       text.c_str());
}

// Applies the link records of one import block to the image space.
class ImageLinker {
 public:
  ImageLinker(const ImageSpace& space, const uint8_t* block, uint32_t size)
      : mSpace(space), mBlock(block), mSize(size) {}

  void Run() {
    RunRecords();
    if (gWatcher) gWatcher->Finished();
  }

 private:
  void RunRecords() {
    while (mPosition < mSize) {
      mRecord = mPosition;
      mOpcode = mBlock[mPosition++];
      bool complete = true;
      switch (mOpcode) {
        case kLinkEntryPoint: complete = LinkEntryPoint(); break;
        case kLinkDataAddress: complete = LinkBaseAddress(mSpace.data); break;
        case kLinkCodeAddress: complete = LinkBaseAddress(mSpace.code); break;
        case kLinkLibraryFunction: complete = LinkLibraryFunction(); break;
        case kLinkStringConstant: complete = LinkStringConstant(); break;
        default: break;  // opcode 0 and unknown opcodes are one-byte records
      }
      if (!complete) {
        // Nothing after a record that the block cuts off can be trusted.
        ReportLinkFailure(__LINE__, "recordInBlock",
                          Where() + " is cut off by the end of the import block");
        return;
      }
    }
  }

  std::string Where() const {
    return "The link record at offset " + std::to_string(mRecord) + " (opcode " +
           std::to_string(mOpcode) + ")";
  }

  bool Read8(uint8_t* v) {
    if (mSize - mPosition < 1) return false;
    *v = mBlock[mPosition++];
    return true;
  }
  bool Read32(uint32_t* v) {
    if (mSize - mPosition < 4) return false;
    *v = LoadLittle32(mBlock + mPosition);
    mPosition += 4;
    return true;
  }
  // A length byte, that many bytes, and a zero byte that is skipped.
  bool ReadName(std::string* name) {
    uint8_t n;
    if (!Read8(&n) || mSize - mPosition < (uint32_t)n + 1) return false;
    name->assign(reinterpret_cast<const char*>(mBlock + mPosition), n);
    mPosition += n + 1;
    return true;
  }
  // The same into a buffer of its own, terminated (the block's zero byte is
  // not trusted): no allocation for the many entry-point records.
  bool ReadName(char (&name)[256]) {
    uint8_t n;
    if (!Read8(&n) || mSize - mPosition < (uint32_t)n + 1) return false;
    memcpy(name, mBlock + mPosition, n);
    name[n] = 0;
    mPosition += n + 1;
    return true;
  }

  bool SiteInCode(uint32_t site) const {
    return mSpace.codeSize >= 4 && site > 0 && site <= mSpace.codeSize - 4;
  }

  bool CheckSite(uint32_t site) {
    if (SiteInCode(site)) return true;
    ReportLinkFailure(__LINE__, "siteInCode",
                      Where() + ": the site " + std::to_string(site) +
                          " lies outside the code block (" + std::to_string(mSpace.codeSize) +
                          " bytes)");
    return false;
  }

  // The sites of a chain, checked before anything is written: every site in
  // the code block, no site twice. False (reported) when the chain is unsound.
  // A site met is marked in one bit array over the code block, kept for the
  // whole import block; the chain's marks are cleared again at its end.
  bool CollectChain(uint32_t first, std::vector<uint32_t>* sites) {
    if (mSiteMarks.empty()) mSiteMarks.assign(mSpace.codeSize / 32 + 1, 0);
    size_t start = sites->size();
    bool sound = true;
    for (uint32_t site = first; site != 0; site = LoadLittle32(mSpace.code + site)) {
      if (!CheckSite(site)) {
        sound = false;
        break;
      }
      uint32_t& word = mSiteMarks[site / 32];
      uint32_t bit = 1u << (site % 32);
      if (word & bit) {
        ReportLinkFailure(__LINE__, "chainEnds",
                          Where() + ": the site chain from " + std::to_string(first) +
                              " comes back to the site " + std::to_string(site));
        sound = false;
        break;
      }
      word |= bit;
      sites->push_back(site);
    }
    for (size_t i = start; i < sites->size(); ++i) mSiteMarks[(*sites)[i] / 32] = 0;
    return sound;
  }

  void PatchChain(const std::vector<uint32_t>& sites, uintptr_t target, bool relative) {
    for (uint32_t site : sites) {
      uintptr_t at = (uintptr_t)mSpace.code + site;
      StoreLittle32(mSpace.code + site, (uint32_t)(relative ? target - at - 4 : target));
    }
  }

  // Tells the watcher, if there is one, what the sites now hold; the text
  // is made only for a watcher.
  template <typename Describe>
  void Patched(const std::vector<uint32_t>& sites, Describe describe) {
    if (!gWatcher) return;
    std::string target = describe();
    for (uint32_t site : sites) gWatcher->Patched(site, mOpcode, target);
  }
  template <typename Describe>
  void Patched(uint32_t site, Describe describe) {
    if (gWatcher) gWatcher->Patched(site, mOpcode, describe());
  }
  void Refused(uint32_t site, const char* form = "") {
    if (gWatcher) gWatcher->Refused(site, mOpcode, form);
  }

  // The sites of a function that cannot be bound: a call (or a use of its
  // address) reaches a routine that raises FunctionNotFoundException,
  // instead of jumping to the chain value the site held.
  void BindMissing(const std::vector<uint32_t>& sites, const std::string& function,
                   const std::string& library, bool relative) {
    void* stub = MissingFunctionStub(function, library);
    if (!stub) return;
    PatchChain(sites, (uintptr_t)stub, relative);
    for (uint32_t site : sites) Refused(site, relative ? "relative" : "absolute");
  }

  bool LinkEntryPoint() {
    uint8_t mode;
    uint32_t first;
    char name[256];
    if (!Read8(&mode) || !Read32(&first) || !ReadName(name)) return false;
    std::vector<uint32_t>& sites = mSites;
    sites.clear();
    if (!CollectChain(first, &sites)) return true;
    RelocEntry* entry = FindRelocEntry(name);
    bool relative = mode == kLinkRelative;
    if (!entry) {
      ReportLinkFailure(__LINE__, "foundFunction",
                        std::string("Function '") + name + "' was not exported");
      BindMissing(sites, name, kRuntimeLibraryName, relative);
      return true;
    }
    // Before the image's code can call it.
    RequireGuiFor(entry);
    PatchChain(sites, (uintptr_t)entry->code, relative);
    Patched(sites, [&] {
      return std::string("entry ") + entry->name + (relative ? " relative" : " absolute");
    });
    return true;
  }

  bool LinkBaseAddress(uint8_t* base) {
    uint32_t site;
    if (!Read32(&site)) return false;
    if (!CheckSite(site)) return true;
    uint32_t addend = LoadLittle32(mSpace.code + site);
    bool data = base == mSpace.data;
    StoreLittle32(mSpace.code + site, addend + (uint32_t)(uintptr_t)base);
    Patched(site, [&] { return (data ? "data " : "code ") + Hex(addend); });
    return true;
  }

  bool LinkLibraryFunction() {
    uint32_t first;
    std::string function, library;
    if (!Read32(&first) || !ReadName(&function) || !ReadName(&library)) return false;
    std::vector<uint32_t>& sites = mSites;
    sites.clear();
    if (!CollectChain(first, &sites)) return true;
    LoadedLibrary* lib = FindOrLoadLibrary(library.c_str());
    void* target = lib->mLibraryHandle ? dlsym(lib->mLibraryHandle, function.c_str()) : nullptr;
    if (!target) {
      ReportLinkFailure(__LINE__, "functionEntry",
                        "Could not resolve function '" + function + "' in " + library);
      BindMissing(sites, function, library, true);
      return true;
    }
    PatchChain(sites, (uintptr_t)target, true);
    Patched(sites, [&] { return "library " + library + " " + function; });
    return true;
  }

  bool LinkStringConstant() {
    uint32_t site;
    if (!Read32(&site)) return false;
    if (!CheckSite(site)) return true;
    uint32_t offset = LoadLittle32(mSpace.code + site);
    // The whole record is checked: the runtime reads its text, copies its
    // buffer and counts its references as they stand.
    std::string problem;
    if (!CheckConstantStringRecord(mSpace, offset, &problem)) {
      ReportLinkFailure(__LINE__, "stringInData",
                        Where() + ": the string record at data offset " + std::to_string(offset) +
                            " " + problem);
      // The program goes on with an empty text, the null record.
      StoreLittle32(mSpace.code + site, 0);
      Refused(site);
      return true;
    }
    uint8_t* record = mSpace.data + offset;
    StoreLittle32(mSpace.code + site, (uint32_t)(uintptr_t)record);
    Patched(site, [&] { return "string " + Hex(offset); });
    // A record whose buffer pointer is already set keeps it.
    if (LoadLittle32(record + kStringBufferField) == 0)
      StoreLittle32(record + kStringBufferField, (uint32_t)(uintptr_t)(record + kStringRecordLength));
    return true;
  }

  const ImageSpace& mSpace;
  const uint8_t* mBlock;
  uint32_t mSize;
  uint32_t mPosition = 0;
  uint32_t mRecord = 0;
  uint8_t mOpcode = 0;
  std::vector<uint32_t> mSiteMarks;  // CollectChain's marks, one bit per code byte
  std::vector<uint32_t> mSites;      // the current record's chain, kept for its capacity
};

}  // namespace

void SetImageSpace(const ImageSpace& space) { gSpace = space; }
void SetLinkWatcher(LinkWatcher* watcher) { gWatcher = watcher; }
const ImageSpace& GetImageSpace() { return gSpace; }
uint8_t* GetImageCodeBase() { return gSpace.code; }
uint8_t* GetImageDataBase() { return gSpace.data; }
uint32_t GetImageCodeSize() { return gSpace.codeSize; }

void LinkApplicationCode(const uint8_t* importBlock, int32_t size) {
  if (!importBlock || size <= 0) return;
  ImageLinker(gSpace, importBlock, (uint32_t)size).Run();
}
