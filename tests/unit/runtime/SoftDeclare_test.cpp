// Soft declares: the library search (system folders, ".so", symbolic links,
// linker scripts) and the caches behind LoadFunctionPointerFromLibrary.
#include "runtime/linking/SoftDeclare.h"

#include <sys/stat.h>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/linking/LibraryLinks.h"
#include "support/strings/EncodingConversion.h"
#include "support/streams/TemporaryItems.h"
#include "support/strings/TextEncoding.h"

namespace {

// The file of the math library. Asked of the
// library itself: in a position-dependent program the address of `cos`
// taken here is the program's own call stub, which lies in the program.
std::string MathLibraryPath() {
  void* loaded = dlopen("libm.so.6", RTLD_LAZY);
  void* cosine = loaded ? dlsym(loaded, "cos") : nullptr;
  Dl_info info;
  std::string path = cosine && dladdr(cosine, &info) && info.dli_fname ? info.dli_fname : "";
  if (loaded) dlclose(loaded);
  return path;
}

class SoftDeclareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qn-softdeclare-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    math = MathLibraryPath();
    ASSERT_FALSE(math.empty());
    mathHandle = dlopen(math.c_str(), RTLD_LAZY);
    ASSERT_NE(mathHandle, nullptr);
  }
  void TearDown() override {
    dlclose(mathHandle);
    RemoveFromDisk(folder, true);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Link(const std::string& name, const std::string& target) {
    std::string path = folder + "/" + name;
    EXPECT_EQ(0, symlink(target.c_str(), path.c_str()));
    return path;
  }
  bool OpensMath(const std::string& name) {
    void* handle = OpenSoftDeclareLibrary(name.c_str());
    bool same = handle == mathHandle;
    if (handle) dlclose(handle);
    return same;
  }

  std::string folder, math;
  void* mathHandle = nullptr;
};

TEST_F(SoftDeclareTest, LinkerScriptsNameTheirLibraryInAGroup) {
  struct Case {
    const char* what;
    std::string text;
    bool opens;
  } cases[] = {
      {"a development script", "/* GNU ld script */\nOUTPUT_FORMAT(elf32-i386)\nGROUP ( " + math +
                                   " /nonexistent/libqn.a AS_NEEDED ( /x.so ) )\n", true},
      {"names on lines of their own", "GROUP (\n\t/nonexistent.so.1\n\t" + math + "\n)\n", true},
      {"without the closing parenthesis", "GROUP ( " + math + "\n", false},
      {"without GROUP", "INPUT ( " + math + " )\n", false},
      {"lower-case group", "group ( " + math + " )\n", false},
      {"the parenthesis joined to the first name", "GROUP (" + math + ")\n", false},
      {"GROUP after a zero byte", std::string("/*\0*/ GROUP ( ", 13) + math + " )", false},
      {"GROUP after the first 10240 bytes", std::string(10240, ' ') + "GROUP ( " + math + " )",
       false},
      {"an empty group", "GROUP ( )", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string path = Write("libscript" + std::to_string(n++) + ".so", c.text);
    EXPECT_EQ(OpensMath(path), c.opens) << c.what;
    // The name without ".so" finds the same script.
    EXPECT_EQ(OpensMath(path.substr(0, path.size() - 3)), c.opens) << c.what;
  }
}

TEST_F(SoftDeclareTest, SymbolicLinksAreFollowedRelativeToTheirFolderAndCyclesEnd) {
  Link("libdirect.so", math);
  EXPECT_TRUE(OpensMath(folder + "/libdirect"));
  // A relative target is taken against the link's folder, not the
  // working directory; a chain of links is followed.
  std::string script = Write("script.txt", "GROUP ( " + math + " )");
  Link("libchain3", "libchain2");
  Link("libchain2", "libchain1");
  Link("libchain1", "script.txt");
  EXPECT_TRUE(OpensMath(folder + "/libchain3"));
  // Cycles end the search.
  Link("libloopa", "libloopb");
  Link("libloopb", "libloopa");
  EXPECT_FALSE(OpensMath(folder + "/libloopa"));
  Link("libself.so", "libself.so");
  EXPECT_FALSE(OpensMath(folder + "/libself"));
  // A chain longer than the kernel follows in one go is walked by hand.
  std::string previous = "script.txt";
  for (int i = 0; i < 45; ++i) {
    std::string name = "liblong" + std::to_string(i);
    Link(name, previous);
    previous = name;
  }
  EXPECT_TRUE(OpensMath(folder + "/liblong44"));
  EXPECT_FALSE(OpensMath(folder + "/libnothing"));
  EXPECT_FALSE(OpensMath(""));
}

TEST_F(SoftDeclareTest, FunctionsAreKnownByLibraryAndName) {
  string cosName("cos"), mathName("libm.so.6"), libcName("libc.so.6");
  void* fromMath = LoadFunctionPointerFromLibrary(cosName.Storage(), mathName.Storage());
  EXPECT_EQ(fromMath, dlsym(mathHandle, "cos"));
  // The C library has no cos: the answer for the math library must not
  // be taken for it.
  EXPECT_EQ(LoadFunctionPointerFromLibrary(cosName.Storage(), libcName.Storage()), nullptr);
  EXPECT_TRUE(IsFunctionAvailable(0, cosName.Storage(), mathName.Storage()));
  EXPECT_FALSE(IsFunctionAvailable(0, string("qn_no_such").Storage(), mathName.Storage()));
  EXPECT_FALSE(IsFunctionAvailable(0, cosName.Storage(), nullptr));
  EXPECT_FALSE(IsFunctionAvailable(0, nullptr, mathName.Storage()));
  // The records asked with are kept (so they cannot come back with another
  // text under the same address), and another record with the same text
  // finds the same function.
  EXPECT_EQ(cosName.Storage()->mRefCount, 1 + 3);  // one per pair it was asked in
  EXPECT_EQ(libcName.Storage()->mRefCount, 2);
  EXPECT_EQ(LoadFunctionPointerFromLibrary(string("cos").Storage(), string("libm.so.6").Storage()),
            fromMath);
}

// Names are taken as the C library takes them: up to the first zero byte,
// and a UTF-16 text as UTF-8; a library path longer than most is found too.
TEST_F(SoftDeclareTest, NamesAreTakenAsTheCLibraryTakesThem) {
  void* sine = dlsym(mathHandle, "sin");
  ASSERT_NE(sine, nullptr);
  string mathName("libm.so.6");
  string withZero("sin\0cos", 7, kEncodingUTF8);
  EXPECT_EQ(sine, LoadFunctionPointerFromLibrary(withZero.Storage(), mathName.Storage()));
  string wideSine = ConvertEncoding(string("sin"), kEncodingUTF16);
  string wideMath = ConvertEncoding(mathName, kEncodingUTF16);
  ASSERT_EQ(kEncodingUTF16, wideSine.Encoding());
  EXPECT_EQ(sine, LoadFunctionPointerFromLibrary(wideSine.Storage(), wideMath.Storage()));
  std::string longPath = Link(std::string(200, 'm') + ".so", math);
  EXPECT_EQ(sine, LoadFunctionPointerFromLibrary(string("sin").Storage(),
                                                 string(longPath.c_str()).Storage()));
  EXPECT_EQ(nullptr, LoadFunctionPointerFromLibrary(string("sin\0").Storage(),
                                                    string((longPath + "x").c_str()).Storage()));
}

TEST_F(SoftDeclareTest, ALibraryIsSearchedOnce) {
  std::string library = folder + "/liblater";
  string libraryName(library.c_str());
  EXPECT_FALSE(IsFunctionAvailable(0, string("cos").Storage(), libraryName.Storage()));
  // The library appearing later does not change the answer for the process.
  Write("liblater.so", "GROUP ( " + math + " )");
  EXPECT_FALSE(IsFunctionAvailable(0, string("sin").Storage(), libraryName.Storage()));
  EXPECT_TRUE(OpensMath(library));
}

// A library named by a path is loaded from the descriptor the planted-link
// rule opened. The loader knows it by that descriptor's /proc name and
// compares names before files: two libraries opened one after the other
// must not come back as one, as they would if the first one's descriptor
// had been closed and its number taken again.
TEST_F(SoftDeclareTest, LibrariesOpenedOneAfterTheOtherStayApart) {
  std::vector<void*> handles = {OpenLibrary(math)};
  EXPECT_EQ(handles[0], mathHandle);
  for (int i = 0; i < 3; ++i) {
    std::string copy = folder + "/libqncopy" + std::to_string(i) + ".so";
    std::ifstream in(math, std::ios::binary);
    std::ofstream(copy, std::ios::binary) << in.rdbuf();
    handles.push_back(OpenLibrary(copy));
  }
  for (size_t i = 0; i < handles.size(); ++i) {
    ASSERT_NE(handles[i], nullptr) << i;
    for (size_t j = 0; j < i; ++j) EXPECT_NE(handles[i], handles[j]) << i << " " << j;
  }
  for (void* handle : handles) dlclose(handle);
}

// A link another user planted in a shared folder leads no library search
// anywhere, neither when the loader would follow it nor when the search
// follows it by hand; the user's own link there, and root's, are followed.
// Only root can make another user's link.
TEST_F(SoftDeclareTest, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  std::string shared = folder + "/shared";
  ASSERT_EQ(mkdir(shared.c_str(), 01777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  std::string link = Link("shared/libplanted.so", math);
  ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(OpensMath(link));                                  // opened as named
  EXPECT_FALSE(OpensMath(shared + "/libplanted"));                // by hand, with ".so"
  string cosName("cos"), planted((shared + "/libplanted.so").c_str());
  EXPECT_EQ(LoadFunctionPointerFromLibrary(cosName.Storage(), planted.Storage()), nullptr);
  ASSERT_EQ(lchown(link.c_str(), 0, 0), 0);
  EXPECT_TRUE(OpensMath(link));
  EXPECT_TRUE(OpensMath(shared + "/libplanted"));
}

}  // namespace
