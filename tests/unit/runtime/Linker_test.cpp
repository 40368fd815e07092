// Link records applied to a code and a data block held by the test.
#include <gtest/gtest.h>

#include "LinkerTestSupport.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/image/ImageLinker.h"
#include "runtime/linking/RelocEntry.h"
#include "runtime/core/RuntimeMain.h"
#include "support/strings/EncodingValues.h"
#include "support/strings/StringRecord.h"

using namespace linkertest;

namespace {

constexpr uint32_t kCodeSize = 64;
constexpr uint32_t kDataSize = 64;

class LinkerTest : public ::testing::Test {
 protected:
  LinkerTest() : code(kCodeSize, 0x90), data(kDataSize, 0) {}
  ~LinkerTest() override { SetImageSpace(ImageSpace()); }

  void Link(const Bytes& records) {
    ImageSpace space;
    space.code = code.data();
    space.codeSize = (uint32_t)code.size();
    space.data = data.data();
    space.dataSize = (uint32_t)data.size();
    SetImageSpace(space);
    LinkApplicationCode(records.data(), (int32_t)records.size());
  }
  uint32_t Code(uint32_t site) const { return Load32(code.data() + site); }
  void SetCode(uint32_t site, uint32_t v) { Store32(code.data() + site, v); }
  uint32_t Relative(void* target, uint32_t site) const {
    return (uint32_t)((uintptr_t)target - (uintptr_t)(code.data() + site) - 4);
  }
  static void* EntryCode(const char* name) { return FindRelocEntry(name)->code; }
  // A constant record as compiled code lays it out, at data offset `at`:
  // the five fields (buffer pointer 0), length byte, text, terminator.
  void PutRecord(uint32_t at, const std::string& text) {
    uint32_t n = (uint32_t)text.size();
    uint32_t fields[5] = {QN_STRING_CONSTANT_REFCOUNT, 0, n + 2, n, QN_ENCODING_ASCII};
    for (int i = 0; i < 5; i++) Store32(data.data() + at + 4 * i, fields[i]);
    data[at + 20] = (uint8_t)n;
    memcpy(data.data() + at + 21, text.data(), n);
    data[at + 21 + n] = 0;
  }

  ReportCapture reports;
  Bytes code, data;
};

TEST_F(LinkerTest, EntryPointsBindWithoutRegardToCase) {
  SetCode(8, 20);  // chain 8 -> 20 -> end
  SetCode(20, 0);
  SetCode(32, 0);  // a chain of one site
  Link(Join({EntryRecord(1, 8, "runtimeINIT"), EntryRecord(0, 32, "RUNTIMEEXIT")}));
  EXPECT_EQ(Relative(EntryCode("RuntimeInit"), 8), Code(8));
  EXPECT_EQ(Relative(EntryCode("RuntimeInit"), 20), Code(20));
  EXPECT_EQ((uint32_t)(uintptr_t)EntryCode("RuntimeExit"), Code(32));
  EXPECT_TRUE(reports.texts().empty());
}

TEST_F(LinkerTest, EmptyChainPatchesNothing) {
  SetCode(8, 0);
  Bytes before = code;
  Link(EntryRecord(1, 0, "RuntimeInit"));
  EXPECT_EQ(before, code);
  EXPECT_TRUE(reports.texts().empty());
}

// What a call through a site reaches: its relative or absolute target.
typedef int32_t (*TwoArguments)(int32_t, int32_t);

std::vector<std::string>& Raised() {
  static std::vector<std::string> raised;
  return raised;
}
void NoteRaise(RuntimeObject* e) {
  RuntimeExceptionObject* fields = reinterpret_cast<RuntimeExceptionObject*>(e);
  Raised().push_back(std::string(stringStorage::CString(e->runtimeClass->className)) + ": " +
                     stringStorage::CString(fields->message));
}

// A function the link cannot bind leaves no chain value for the first call
// to jump into: its sites reach a routine that raises
// FunctionNotFoundException, naming the function and where it was looked
// for (the runtime itself for an entry point), and returns 0.
TEST_F(LinkerTest, UnboundFunctionsRaiseFunctionNotFound) {
  RegisterExceptionClasses();
  SetCode(8, 20);  // a relative chain of two sites
  SetCode(20, 0);
  SetCode(32, 0);  // taken by address
  SetCode(44, 0);  // a library function that is not there
  Link(Join({EntryRecord(1, 8, "NoSuchEntryPoint"), EntryRecord(0, 32, "NoSuchEntryPoint"),
             LibraryRecord(44, "qnNothing", "libm.so.6")}));
  EXPECT_EQ(2, reports.Count("Function 'NoSuchEntryPoint' was not exported"));
  EXPECT_EQ(1, reports.Count("Could not resolve function 'qnNothing' in libm.so.6"));
  auto relative = [&](uint32_t site) {
    return (TwoArguments)(uintptr_t)(code.data() + site + 4 + Code(site));
  };
  // One routine per function, whichever way its sites are bound.
  EXPECT_EQ(relative(8), relative(20));
  EXPECT_EQ((TwoArguments)(uintptr_t)Code(32), relative(8));
  EXPECT_NE(relative(44), relative(8));

  Raised().clear();
  SetRaiseExceptionHook(NoteRaise);
  SetUnhandledExceptionHandler([](RuntimeObject*) {});
  EXPECT_EQ(0, relative(20)(5, 6));
  EXPECT_EQ(0, relative(44)(5, 6));
  SetRaiseExceptionHook(nullptr);
  SetUnhandledExceptionHandler(nullptr);
  EXPECT_EQ(Raised(), (std::vector<std::string>{
                          "FunctionNotFoundException: Could not load NoSuchEntryPoint from apprunner",
                          "FunctionNotFoundException: Could not load qnNothing from libm.so.6"}));
}

// What a watcher of the link is told, site by site.
class Watcher : public LinkWatcher {
 public:
  void Patched(uint32_t site, uint8_t opcode, const std::string& target) override {
    events.push_back(std::to_string(site) + " " + std::to_string(opcode) + " " + target);
  }
  void Refused(uint32_t site, uint8_t opcode, const char* form) override {
    events.push_back(std::to_string(site) + " " + std::to_string(opcode) + " refused" +
                     (*form ? std::string(" ") + form : std::string()));
  }
  void Finished() override { events.push_back("finished"); }
  std::vector<std::string> events;
};

TEST_F(LinkerTest, AWatcherIsToldWhatEachSiteGot) {
  Watcher watcher;
  SetLinkWatcher(&watcher);
  SetCode(4, 16);  // runtimeinit, relative, at 4 and 16
  SetCode(16, 0);
  SetCode(8, 0x14);  // data address
  SetCode(12, 0);    // unknown entry point
  SetCode(24, 0);    // string constant whose record is damaged
  SetCode(28, 0);    // library function
  PutRecord(0, "");
  Store32(data.data(), 1);
  Link(Join({EntryRecord(1, 4, "runtimeinit"), SiteRecord(QN_LINK_DATA_ADDRESS, 8),
             EntryRecord(1, 12, "NoSuchEntryPoint"), SiteRecord(QN_LINK_CODE_ADDRESS, 200),
             SiteRecord(QN_LINK_STRING_CONSTANT, 24), LibraryRecord(28, "cos", "libm.so.6")}));
  SetLinkWatcher(nullptr);
  EXPECT_EQ(watcher.events,
            (std::vector<std::string>{"4 1 entry RuntimeInit relative",
                                      "16 1 entry RuntimeInit relative", "8 2 data 0x14",
                                      "12 1 refused relative", "24 5 refused", "28 4 library libm.so.6 cos",
                                      "finished"}));
}

TEST_F(LinkerTest, BaseAddressesAreAddedToTheAddendAndNoOpsAreOneByte) {
  SetCode(4, 12);
  SetCode(16, 40);
  Link(Join({Bytes{0, 0x77, 6}, SiteRecord(QN_LINK_DATA_ADDRESS, 4), Bytes{0}, SiteRecord(QN_LINK_CODE_ADDRESS, 16)}));
  EXPECT_EQ((uint32_t)(uintptr_t)(data.data() + 12), Code(4));
  EXPECT_EQ((uint32_t)(uintptr_t)(code.data() + 40), Code(16));
  EXPECT_TRUE(reports.texts().empty());
}

// Compiled code indexes from displaced addresses (buf - 4 + 4 * i), so an
// address outside its block is linked as it stands; writes just past a
// block land in its own pages (ExecutableMemory.h).
TEST_F(LinkerTest, BaseAddressesOutsideTheirBlockAreLinkedAsTheyStand) {
  SetCode(4, 0xFFFFFFFC);
  SetCode(8, kDataSize + 8);
  Link(Join({SiteRecord(QN_LINK_DATA_ADDRESS, 4), SiteRecord(QN_LINK_DATA_ADDRESS, 8)}));
  EXPECT_EQ((uint32_t)(uintptr_t)(data.data() - 4), Code(4));
  EXPECT_EQ((uint32_t)(uintptr_t)(data.data() + kDataSize + 8), Code(8));
  EXPECT_TRUE(reports.texts().empty());
}

TEST_F(LinkerTest, StringConstantsPointAtTheirRecordAndFillAnEmptyBufferPointer) {
  PutRecord(8, "abc");  // buffer pointer 0: the buffer behind the record
  SetCode(4, 8);
  // A record whose buffer pointer is already set (to the first one's text)
  // keeps it.
  PutRecord(36, "");
  uint32_t shared = (uint32_t)(uintptr_t)(data.data() + 28);
  Store32(data.data() + 36 + 4, shared);
  Store32(data.data() + 36 + 12, 3);
  Store32(data.data() + 36 + 8, 5);
  SetCode(12, 36);
  Link(Join({SiteRecord(QN_LINK_STRING_CONSTANT, 4), SiteRecord(QN_LINK_STRING_CONSTANT, 12)}));
  EXPECT_EQ((uint32_t)(uintptr_t)(data.data() + 8), Code(4));
  EXPECT_EQ((uint32_t)(uintptr_t)(data.data() + 28), Load32(data.data() + 8 + 4));
  EXPECT_EQ((uint32_t)(uintptr_t)(data.data() + 36), Code(12));
  EXPECT_EQ(shared, Load32(data.data() + 36 + 4));
  EXPECT_TRUE(reports.texts().empty()) << reports.texts()[0];
}

// A constant record is trusted only as far as it was checked: its count
// (the constants' own), its text with the terminator, and its buffer must
// all be sound, or the site gets the empty string (nil) instead.
TEST_F(LinkerTest, UnsoundStringRecordsAreReportedAndTheirSiteKept) {
  struct Case {
    const char* what;
    uint32_t field;  // byte offset inside the record
    uint32_t value;
    const char* problem;
  };
  const Case cases[] = {
      {"length past the data", 12, 0x10000, "has the length 65536 in a buffer of 5 bytes"},
      {"negative length", 12, 0xFFFFFFFF, "has the length -1"},
      {"buffer outside the image", 4, 0x41414140, "bytes at 0x41414140 that does not lie"},
      {"count 0", 0, 0, "has the reference count 0"},
      {"negative count", 0, 0x80000000, "has the reference count -2147483648"},
      {"count 1", 0, 1, "has the reference count 1, not that of a constant"},
      {"count at the limit", 0, 0x7FFFFFFF, "has the reference count 2147483647, not that of"},
      {"allocated size past the data", 8, 0x10000, "65536 bytes at the record's end"},
      {"no terminator", 20 + 4, 'x', "has no terminating zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportCapture local;
    data.assign(kDataSize, 0);
    PutRecord(8, "abc");
    Store32(data.data() + 8 + c.field, c.value);
    SetCode(4, 8);
    Bytes dataBefore = data;
    Link(SiteRecord(QN_LINK_STRING_CONSTANT, 4));
    EXPECT_EQ(0u, Code(4));
    EXPECT_EQ(dataBefore, data);
    ASSERT_EQ(1u, local.texts().size());
    EXPECT_EQ(1, local.Count("Failure Condition: stringInData"));
    EXPECT_EQ(1, local.Count(c.problem)) << local.texts()[0];
  }
  // Buffers may lie in the code block too (read-only data goes there), but
  // must hold the whole text there; a record off its alignment is refused.
  ReportCapture local;
  data.assign(kDataSize, 0);
  memcpy(code.data() + 40, "\3abc", 5);
  PutRecord(8, "abc");
  Store32(data.data() + 8 + 4, (uint32_t)(uintptr_t)(code.data() + 40));
  SetCode(4, 8);
  PutRecord(32, "abc");
  Store32(data.data() + 32 + 4, (uint32_t)(uintptr_t)(code.data() + kCodeSize - 3));
  SetCode(12, 32);
  SetCode(20, 2);
  SetCode(28, kDataSize - 19);  // a record that would end past the data
  Link(Join({SiteRecord(QN_LINK_STRING_CONSTANT, 4), SiteRecord(QN_LINK_STRING_CONSTANT, 12),
             SiteRecord(QN_LINK_STRING_CONSTANT, 20), SiteRecord(QN_LINK_STRING_CONSTANT, 28)}));
  EXPECT_EQ((uint32_t)(uintptr_t)(data.data() + 8), Code(4));
  EXPECT_EQ(0u, Code(12));
  EXPECT_EQ(0u, Code(20));
  EXPECT_EQ(0u, Code(28));
  EXPECT_EQ(3u, local.texts().size());
  EXPECT_EQ(1, local.Count("does not lie inside the image's blocks"));
  EXPECT_EQ(1, local.Count("is not aligned to 4 bytes"));
  EXPECT_EQ(1, local.Count("does not lie inside the data block"));
}

// Records that would write outside the blocks are reported and skipped:
// nothing is written, and linking goes on with the next record.
TEST_F(LinkerTest, UnsoundRecordsAreReportedAndNeverWritten) {
  struct Case {
    const char* what;
    Bytes records;
    const char* condition;
  };
  Bytes full = EntryRecord(1, 8, "RuntimeInit");
  const Case cases[] = {
      {"site 0 is the entry", SiteRecord(QN_LINK_DATA_ADDRESS, 0), "siteInCode"},
      {"site overlaps the code end", SiteRecord(QN_LINK_CODE_ADDRESS, kCodeSize - 3), "siteInCode"},
      {"site far outside", SiteRecord(QN_LINK_DATA_ADDRESS, 0xFFFFFFFC), "siteInCode"},
      {"chain leaves the code", EntryRecord(1, 24, "RuntimeInit"), "siteInCode"},
      {"chain loops", EntryRecord(0, 44, "RuntimeInit"), "chainEnds"},
      {"library chain loops", LibraryRecord(44, "cos", "libm.so.6"), "chainEnds"},
      {"string site far outside", SiteRecord(QN_LINK_STRING_CONSTANT, 0xFFFFFFF0), "siteInCode"},
      {"record cut in its site", Bytes{2, 4, 0}, "recordInBlock"},
      {"record cut in its name", Bytes(full.begin(), full.end() - 3), "recordInBlock"},
      {"record cut before its zero", Bytes(full.begin(), full.end() - 1), "recordInBlock"},
      {"library record cut", Bytes{4, 8, 0, 0, 0, 3, 'c', 'o', 's', 0, 9}, "recordInBlock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportCapture local;
    code.assign(kCodeSize, 0x90);
    SetCode(8, 0);
    SetCode(24, 200);                 // next site outside the code
    SetCode(44, 52);                  // 44 -> 52 -> 44
    SetCode(52, 44);
    data.assign(kDataSize, 0);
    Bytes codeBefore = code, dataBefore = data;
    Link(c.records);
    EXPECT_EQ(codeBefore, code);
    EXPECT_EQ(dataBefore, data);
    ASSERT_EQ(1u, local.texts().size());
    EXPECT_EQ(1, local.Count(std::string("Failure Condition: ") + c.condition));
  }
}

TEST_F(LinkerTest, LinkingGoesOnAfterARefusedRecord) {
  SetCode(16, 0);
  Link(Join({SiteRecord(QN_LINK_DATA_ADDRESS, 200), SiteRecord(QN_LINK_CODE_ADDRESS, 16)}));
  EXPECT_EQ((uint32_t)(uintptr_t)code.data(), Code(16));
  EXPECT_EQ(1, reports.Count("siteInCode"));
}

}  // namespace

// The chain check marks the sites it meets; a record that fails part-way
// leaves no mark behind for the next record that walks the same sites.
TEST_F(LinkerTest, EachChainIsCheckedAfresh) {
  SetCode(20, 24);  // 20 -> 24 -> 200, outside the code
  SetCode(24, 200);
  SetCode(44, 52);  // 44 -> 52 -> 44
  SetCode(52, 44);
  SetCode(8, 0);
  Link(Join({EntryRecord(0, 20, "RuntimeInit"), EntryRecord(0, 24, "RuntimeInit"),
             EntryRecord(0, 44, "RuntimeInit"), EntryRecord(0, 52, "RuntimeInit"),
             EntryRecord(0, 8, "RuntimeInit")}));
  EXPECT_EQ(2, reports.Count("Failure Condition: siteInCode"));
  EXPECT_EQ(1, reports.Count("the site chain from 44 comes back to the site 44"));
  EXPECT_EQ(1, reports.Count("the site chain from 52 comes back to the site 52"));
  EXPECT_EQ(4u, reports.texts().size());
  EXPECT_EQ((uint32_t)(uintptr_t)EntryCode("RuntimeInit"), Code(8));
  EXPECT_EQ(24u, Code(20));
}
