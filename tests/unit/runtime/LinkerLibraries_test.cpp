// Library functions bound through opcode-4 records: each library opened
// once, ".so" retried, symbolic links followed by hand.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "LinkerTestSupport.h"
#include "runtime/image/ImageLinker.h"
#include "runtime/image/LoadedLibrary.h"

using namespace linkertest;

namespace {

const char kMathLibrary[] = "/lib/i386-linux-gnu/libm.so.6";

int CountLibraries() { return CountLoadedLibraries(); }

class LinkerLibraryTest : public ::testing::Test {
 protected:
  LinkerLibraryTest() : code(64, 0x90) {
    char pattern[] = "/tmp/qn-linker-XXXXXX";
    folder = mkdtemp(pattern);
    getcwd(savedFolder, sizeof savedFolder);
  }
  ~LinkerLibraryTest() override {
    chdir(savedFolder);
    std::string command = "rm -rf '" + folder + "'";
    system(command.c_str());
    SetImageSpace(ImageSpace());
  }

  void Link(const Bytes& records) {
    ImageSpace space;
    space.code = code.data();
    space.codeSize = (uint32_t)code.size();
    SetImageSpace(space);
    LinkApplicationCode(records.data(), (int32_t)records.size());
  }
  // The function that a relative site now calls.
  void* CallTarget(uint32_t site) const {
    return (void*)((uintptr_t)code.data() + site + 4 + Load32(code.data() + site));
  }
  void* MathFunction(const char* name) {
    void* handle = dlopen(kMathLibrary, RTLD_LAZY);
    return dlsym(handle, name);
  }
  void Link(const std::string& link, const std::string& target) {
    ASSERT_EQ(0, symlink(target.c_str(), (folder + "/" + link).c_str()));
  }

  ReportCapture reports;
  Bytes code;
  std::string folder;
  char savedFolder[1024];
};

TEST_F(LinkerLibraryTest, TwoRecordsNamingOneLibraryOpenItOnce) {
  Store32(code.data() + 8, 16);  // cos: 8 -> 16
  Store32(code.data() + 16, 0);
  Store32(code.data() + 24, 0);  // sqrt: 24
  int before = CountLibraries();
  // The second names the library in another case: a case-sensitive dlopen
  // could not open that name, so binding it shows the record was reused.
  std::string upper = "/LIB/I386-LINUX-GNU/LIBM.SO.6";
  Link(Join({LibraryRecord(8, "cos", kMathLibrary), LibraryRecord(24, "sqrt", upper)}));
  EXPECT_EQ(before + 1, CountLibraries());
  EXPECT_EQ(MathFunction("cos"), CallTarget(8));
  EXPECT_EQ(MathFunction("cos"), CallTarget(16));
  EXPECT_EQ(MathFunction("sqrt"), CallTarget(24));
  EXPECT_TRUE(reports.texts().empty());
}

TEST_F(LinkerLibraryTest, ANameThatDlopenCannotFindIsTriedWithSoAppended) {
  Link("libqnretry.so", kMathLibrary);
  Store32(code.data() + 8, 0);
  Link(LibraryRecord(8, "floor", folder + "/libqnretry"));
  EXPECT_EQ(MathFunction("floor"), CallTarget(8));
  EXPECT_TRUE(reports.texts().empty());
}

TEST_F(LinkerLibraryTest, LinksInTheWorkingFolderAreFollowedToTheirOwnFolder) {
  // A bare name is not looked for in the working folder by dlopen; the link
  // there points at a bare name that means the file beside the link.
  Link("libqnlinked", "libqnreal.so");
  std::string copy = "cp " + std::string(kMathLibrary) + " '" + folder + "/libqnreal.so'";
  ASSERT_EQ(0, system(copy.c_str()));
  ASSERT_EQ(0, chdir(folder.c_str()));
  Store32(code.data() + 8, 0);
  Link(LibraryRecord(8, "ceil", "libqnlinked"));
  void* copied = dlopen((folder + "/libqnreal.so").c_str(), RTLD_LAZY | RTLD_NOLOAD);
  ASSERT_TRUE(copied != nullptr);  // the copy is what was opened
  EXPECT_EQ(dlsym(copied, "ceil"), CallTarget(8));
  EXPECT_TRUE(reports.texts().empty());
}

TEST_F(LinkerLibraryTest, AMissingLibraryIsReportedOnceAndNotRetried) {
  Link("libqnloop", "libqnloop");  // a link loop ends like a missing file
  ASSERT_EQ(0, chdir(folder.c_str()));
  Store32(code.data() + 8, 0);
  Store32(code.data() + 16, 0);
  Link(Join({LibraryRecord(8, "one", "libqnloop"), LibraryRecord(16, "two", "LIBQNLOOP"),
             LibraryRecord(0, "three", "libqnnowhere")}));
  // The sites reach stand-ins that raise, one per function.
  uintptr_t one = (uintptr_t)code.data() + 12 + Load32(code.data() + 8);
  uintptr_t two = (uintptr_t)code.data() + 20 + Load32(code.data() + 16);
  EXPECT_NE(0u, Load32(code.data() + 8));
  EXPECT_NE(one, two);
  EXPECT_EQ(1, reports.Count("Missing shared library libqnloop"));
  EXPECT_EQ(1, reports.Count("Missing shared library libqnnowhere"));
  EXPECT_EQ(2, reports.Count("Failure Condition: lib->mLibraryHandle"));
  EXPECT_EQ(1, reports.Count("Could not resolve function 'one' in libqnloop"));
  EXPECT_EQ(1, reports.Count("Could not resolve function 'two' in LIBQNLOOP"));
  EXPECT_EQ(1, reports.Count("Could not resolve function 'three' in libqnnowhere"));
  EXPECT_EQ(3, reports.Count("Failure Condition: functionEntry"));
}

}  // namespace
