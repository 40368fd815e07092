// Link records applied to a code and a data block held by the test.
#include <gtest/gtest.h>

#include "LinkerTestSupport.h"
#include "runtime/image/ImageLinker.h"
#include "runtime/RelocEntry.h"
#include "runtime/RuntimeMain.h"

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

TEST_F(LinkerTest, EmptyChainPatchesNothingAndUnknownNamesKeepTheirChain) {
  SetCode(8, 0);
  Bytes before = code;
  Link(Join({EntryRecord(1, 0, "RuntimeInit"), EntryRecord(1, 8, "NoSuchEntryPoint")}));
  EXPECT_EQ(before, code);
  ASSERT_EQ(1u, reports.texts().size());
  EXPECT_EQ(1, reports.Count("Function 'NoSuchEntryPoint' was not exported"));
  EXPECT_EQ(1, reports.Count("Failure Condition: foundFunction"));
  EXPECT_EQ(1, reports.Count("loaderX86"));
}

TEST_F(LinkerTest, BaseAddressesAreAddedToTheAddendAndNoOpsAreOneByte) {
  SetCode(4, 12);
  SetCode(16, 40);
  Link(Join({Bytes{0, 0x77, 6}, SiteRecord(QN_LINK_DATA_ADDRESS, 4), Bytes{0}, SiteRecord(QN_LINK_CODE_ADDRESS, 16)}));
  EXPECT_EQ((uint32_t)(uintptr_t)(data.data() + 12), Code(4));
  EXPECT_EQ((uint32_t)(uintptr_t)(code.data() + 40), Code(16));
  EXPECT_TRUE(reports.texts().empty());
}

TEST_F(LinkerTest, StringConstantsPointAtTheirRecordAndFillAnEmptyBufferPointer) {
  SetCode(4, 8);   // record at data offset 8, buffer pointer 0
  SetCode(12, 36); // record at data offset 36, buffer pointer already set
  Store32(data.data() + 36 + 4, 0x12345678);
  Link(Join({SiteRecord(QN_LINK_STRING_CONSTANT, 4), SiteRecord(QN_LINK_STRING_CONSTANT, 12)}));
  EXPECT_EQ((uint32_t)(uintptr_t)(data.data() + 8), Code(4));
  EXPECT_EQ((uint32_t)(uintptr_t)(data.data() + 28), Load32(data.data() + 8 + 4));
  EXPECT_EQ((uint32_t)(uintptr_t)(data.data() + 36), Code(12));
  EXPECT_EQ(0x12345678u, Load32(data.data() + 36 + 4));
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
      {"string record past the data end", SiteRecord(QN_LINK_STRING_CONSTANT, 48), "stringInData"},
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
    SetCode(48, kDataSize - 19);      // a record that would end past the data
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
