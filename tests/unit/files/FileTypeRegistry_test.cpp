// The document types an application registers: which one a file belongs
// to, and the type lists of file dialogs.
#include <gtest/gtest.h>

#include "FailureCapture.h"
#include "FilesTestSupport.h"
#include "files/types/FileTypeRegistry.h"

namespace {

// Drives the one list of file types that the whole process shares: types go in and out through the
// runtime's register and deregister calls, then the tests look them up by path, by dialog list and
// by extension text. The fixture empties the list before and after each test, so neither types
// from elsewhere nor leftovers of a failed test can change an answer. Order matters throughout,
// because lookups take the first match, and Names shows that order.
class FileTypeRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { FileTypeList().clear(); }
  void TearDown() override { FileTypeList().clear(); }
  void Register(const char* name, const char* creator, const char* type, const char* extensions) {
    // The Str temporaries live until the end of this full expression, so their storages stay valid
    // for the whole call.
    RuntimeRegisterFileType(Str(name).Storage(), Str(creator).Storage(), Str(type).Storage(),
                            Str(extensions).Storage());
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const FileTypeEntry& e : FileTypeList()) names.push_back(Text(e.name));
    return names;
  }
};

TEST_F(FileTypeRegistryTest, TheFirstRegisteredTypeOfAnExtensionWins) {
  // An empty extension list must match no path, not even one without an extension such as
  // "/tmp/txt".
  Register("Nothing", "????", "????", "");
  Register("Plain", "ttxt", "TEXT", ".txt;.text");
  Register("Notes", "note", "NOTE", ".TXT");
  // The empty fields around ".gap" must not turn into a match for paths without an extension.
  Register("Gaps", "gapx", "GAPS", ";.gap;");
  struct Case {
    const char* path;
    const char* type;
  } cases[] = {
      {"/tmp/a.txt", "Plain"},    {"/tmp/A.TXT", "Plain"}, {"/tmp/b.text", "Plain"},
      {"/tmp/c.gap", "Gaps"},     {"/tmp/txt", ""},         {"/tmp/d.doc", ""},
      {"/tmp/folder/", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(FileTypeNameForPath(Str(c.path))), c.type) << c.path;
  // Names are compared without regard to case, so "plain" removes "Plain", and ".txt" falls to the
  // next type that lists it.
  RuntimeDeregisterFileType(Str("plain").Storage());
  EXPECT_EQ(Text(FileTypeNameForPath(Str("/tmp/a.txt"))), "Notes");
  EXPECT_EQ(FileTypeNameForPath(Str("/tmp/a.doc")).Encoding(), (uint32_t)kEncodingASCII);
}

TEST_F(FileTypeRegistryTest, DeregisteringKeepsTheOthersInOrder) {
  Register("One", "", "", ".1");
  Register("Two", "", "", ".2");
  Register("Three", "", "", ".3");
  Register("Two", "", "", ".2b");
  // Only the first entry of that name goes: the second "Two", with ".2b", stays behind "Three".
  RuntimeDeregisterFileType(Str("TWO").Storage());
  EXPECT_EQ(Names(), (std::vector<std::string>{"One", "Three", "Two"}));
  RuntimeDeregisterFileType(Str("Four").Storage());
  EXPECT_EQ(Names(), (std::vector<std::string>{"One", "Three", "Two"}));
  int32_t count = 0;
  EXPECT_EQ(Text(FileTypeExtensionsJoined(&count)), ".1;.3;.2b;");
  EXPECT_EQ(count, 3);
}

TEST_F(FileTypeRegistryTest, DialogListsAsTypesAndCodes) {
  Register("Text", "ttxt", "TEXT", ".txt");
  Register("Short", "ab", "PI", ".pi");
  Register("Any", "", "", "");
  Register("Text Again", "ttxt", "TEXT", ".text");
  std::vector<FileTypeEntry> found;
  // The result follows the order of the list, not that of registration, and skips names that are
  // not registered.
  FileTypesFromList(Str("Short;Unknown;Text"), &found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(Text(found[0].name), "Short");
  EXPECT_EQ(Text(found[1].name), "Text");
  uint32_t creator, type;
  FileTypeCodes(found[0], &creator, &type);
  // The first character lands in the highest byte and blanks fill the rest: 0x61, 0x62, 0x20,
  // 0x20.
  EXPECT_EQ(creator, 0x61622020u);  // "ab  "
  EXPECT_EQ(type, 0x50492020u);     // "PI  "
  FileTypeCodes(FileTypeList()[2], &creator, &type);
  EXPECT_EQ(type, 0x3F3F3F3Fu);

  struct Case {
    const char* list;
    std::string codes;
    bool all;
  } cases[] = {
      {"Text;Text Again;TEXT", "TEXT", false},
      {"Text;Short;JPEG", "TEXTPI  JPEG", false},
      {"Text;????;Short", "TEXT", true},
      {"Any", "", true},
      {"ABC;Unknown name;", "", false},
  };
  for (const Case& c : cases) {
    string codes;
    bool all = true;
    FileTypeCodesFromList(Str(c.list), &codes, &all);
    EXPECT_EQ(Text(codes), c.codes) << c.list;
    EXPECT_EQ(all, c.all) << c.list;
  }
  FailureCapture failures;
  FileTypesFromList(Str("Text"), nullptr);
  EXPECT_TRUE(failures.Saw("outTypeList"));
}

TEST_F(FileTypeRegistryTest, ExtensionTexts) {
  // Commas separate as semicolons do, and blanks around an extension are cut off.
  EXPECT_EQ(Text(FileTypeFirstExtension(Str(" .jpg , .jpeg;.jpe"))), ".jpg");
  EXPECT_EQ(Text(FileTypeFirstExtension(Str(""))), "");
  EXPECT_EQ(Text(FileTypeRemoveLineBreaks(Str("a\r\nb\nc\r"))), "abc");
  FileTypeEntry entry;
  entry.extensions = Str("txt;.text");
  // The first extension is added, with the dot it lacks. A name that already ends in a listed
  // extension, in either case, stays as it is.
  EXPECT_EQ(Text(FileTypeAddExtension(Str("notes"), entry)), "notes.txt");
  EXPECT_EQ(Text(FileTypeAddExtension(Str("notes.TEXT"), entry)), "notes.TEXT");
  entry.extensions = string();
  EXPECT_EQ(Text(FileTypeAddExtension(Str("notes"), entry)), "notes");
  std::vector<string> fields = FileTypeListFields(Str("a;;b;"));
  // The empty field in the middle counts, but nothing follows the last semicolon: "a", "", "b".
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(Text(fields[1]), "");
  EXPECT_EQ(Text(fields[2]), "b");
}

}  // namespace
