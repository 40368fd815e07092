// The plug-in interface: resolver, strings, calls about the plug-in
// itself, creation by name, services, and the composite-name table.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "FailureCapture.h"
#include "PluginTestSupport.h"
#include "runtime/linking/RelocEntry.h"
#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginEntryTable.h"
#include "runtime/plugins/PluginLibraryFile.h"
#include "runtime/plugins/PluginResolver.h"
#include "runtime/plugins/PluginServices.h"
#include "runtime/plugins/QUILObjects.h"
#include "runtime/plugins/QUILStrings.h"
#include "support/streams/TemporaryItems.h"

namespace {

std::string Text(const string& s) { return s.CString(); }

TEST(QUILStrings, BuildingAndViews) {
  QUILstringStruct* s = QUILBuildString("abc", 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->mRefCount, 1);
  // A string built from bytes has no known encoding until one is set on it.
  EXPECT_EQ(s->mEncoding, (uint32_t)kEncodingUnknown);
  EXPECT_STREQ(StringGetCString(s), "abc");
  EXPECT_EQ(StringGetPString(s)[0], 3);
  QUILSetStringEncoding(s, kEncodingUTF8);
  EXPECT_EQ(QUILGetStringEncoding(s), (uint32_t)kEncodingUTF8);
  QUILUnlockString(s);

  // A null source with a positive length gives that many zero bytes. Five bytes are compared for a
  // length of 4, so the terminator is checked too.
  QUILstringStruct* zeros = QUILBuildString(nullptr, 4);
  ASSERT_NE(zeros, nullptr);
  EXPECT_EQ(zeros->mLength, 4);
  EXPECT_EQ(memcmp(StringGetCString(zeros), "\0\0\0\0", 5), 0);
  QUILUnlockString(zeros);

  // A length of zero or less gives null, and null stands for the empty string: the readers below
  // answer with empty text, length 0 and ASCII.
  EXPECT_EQ(QUILBuildString("abc", 0), nullptr);
  EXPECT_EQ(QUILBuildString("abc", -1), nullptr);
  EXPECT_STREQ(StringGetCString(nullptr), "");
  EXPECT_EQ(StringGetPString(nullptr)[0], 0);
  EXPECT_EQ(QUILGetStringEncoding(nullptr), (uint32_t)kEncodingASCII);
  // These calls must accept null and do nothing; the test passes by getting through them.
  QUILSetStringEncoding(nullptr, kEncodingUTF8);
  QUILLockString(nullptr);
  QUILUnlockString(nullptr);
  QUILLockObject(nullptr);
  QUILUnlockObject(nullptr);
}

// A single ampersand is dropped and a pair becomes one. In "&&&x" the first two give "&" and the
// third goes, which leaves "&x"; a lone one at the end, as in "a&", goes as well.
TEST(QUILStrings, StripAmpersandsReplacesTheRecord) {
  struct Case {
    const char* caption;
    const char* stripped;
  } cases[] = {{"&File", "File"}, {"Save && Quit", "Save & Quit"}, {"a&", "a"},
               {"&&&x", "&x"},    {"plain", "plain"}};
  for (const Case& c : cases) {
    QUILstringStruct* s = string(c.caption).ExtractStringStorage();
    RuntimeLockString(s);  // a second holder shows the reference that is given up
    QUILstringStruct* text = s;
    QUILStripAmpersands(&text);
    EXPECT_STREQ(StringGetCString(text), c.stripped) << c.caption;
    EXPECT_EQ(text->mRefCount, 1);
    // The record started with two references, one from ExtractStringStorage and one from the lock.
    // The call gives up the one that text held, so one is left here and each pointer is unlocked
    // once below.
    EXPECT_EQ(s->mRefCount, 1) << c.caption;
    EXPECT_EQ(text->mEncoding, (uint32_t)kEncodingASCII);
    QUILUnlockString(text);
    QUILUnlockString(s);
  }
  QUILstringStruct* none = nullptr;
  QUILStripAmpersands(&none);
  EXPECT_EQ(none, nullptr);
  QUILStripAmpersands(nullptr);

  string wide;
  const uint16_t units[] = {'&', 'O', 'K', '&', '&'};
  wide.ConstructFromWString(units, 5);
  // Five 16-bit units, "&OK&&", become the three of "OK&". Length counts bytes, so the answer is 3
  // * 2 = 6.
  EXPECT_EQ(StripAccelerators(wide).Length(), 6);
}

TEST(QUILObjects, CallsAboutThePluginOnlyWhileItLoads) {
  LoadedPlugin* plugin = nullptr;
  {
    ScopedPlugin loading(1);
    // The pointer is kept for use after the scope: ScopedPlugin only clears the current plug-in at
    // its end and does not free the record.
    plugin = loading.plugin;
    RegisterPluginVersion(7);
    PluginMarkSocketUsage();
    EXPECT_EQ(Text(PluginMessageText(string("x"))), " in :\r\rx");
  }
  EXPECT_EQ(plugin->version, 7);
  EXPECT_EQ(plugin->usesSockets, 1);
  // No plug-in is current from here on, so the version and the export table given now are dropped
  // and the record keeps its 7 and its null exports.
  RegisterPluginVersion(2);
  static const uint32_t table[3] = {};
  RegisterPluginExports(table);
  EXPECT_EQ(plugin->version, 7);
  EXPECT_EQ(plugin->exports, nullptr);
  EXPECT_EQ(Text(PluginMessageText(string("x"))), ":\r\rx");
}

TEST(QUILObjects, CreationByName) {
  // Taken before the failing calls, so that an object they made and forgot would show in the
  // count.
  uint32_t live = RuntimeLiveObjectCount();
  EXPECT_EQ(PluginNewInstance("NoSuchClassAnywhere"), nullptr);
  EXPECT_EQ(PluginNewInstance(nullptr), nullptr);
  EXPECT_EQ(pluginObjectType("NoSuchClassAnywhere"), nullptr);
  EXPECT_EQ(PluginNewOfSameClass(nullptr), nullptr);
  EXPECT_EQ(RuntimeLiveObjectCount(), live);

  // Static because the record is still needed after registration: linking reads it once the
  // loading scope has ended.
  static QUILclassDefinition record = {};
  record.version = 7;
  record.name = "CreatedByName";
  record.dataSize = 8;
  {
    ScopedPlugin plugin(7);
    PluginRegisterClass(&record);
  }
  // Registration alone is not enough to create an object; linking turns the registered record into
  // a run-time class that the name can reach.
  LinkPluginClasses(nullptr);
  RuntimeObject* o = PluginNewInstance("createdbyname");
  ASSERT_NE(o, nullptr);
  // The record asks for 8 bytes of data, which leaves 24 of the 32 for the rest of the instance.
  EXPECT_EQ(o->runtimeClass->instanceSize, 32);
  EXPECT_EQ(pluginObjectType("CREATEDBYNAME"), o->runtimeClass);
  RuntimeObject* twin = PluginNewOfSameClass(o);
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->runtimeClass, o->runtimeClass);
  RuntimeUnlockObject(twin);
  RuntimeUnlockObject(o);
}

RuntimeObject* gOpened;
RuntimeObject* OpenOld(const char*, int32_t) { return nullptr; }
RuntimeObject* OpenNew(const char* name, int32_t flags) {
  // The flags come back disguised as an object pointer, which shows that this opener ran and which
  // flags it got. The pointer must never be followed.
  gOpened = (RuntimeObject*)(intptr_t)flags;
  return gOpened;
}

TEST(PluginServices, DataSourcesAndDefaults) {
  RegisterDataSource("TestEngine", OpenOld);
  // A second registration under the same name replaces the first: OpenOld would answer null, but
  // the lookup below, which ignores case, gets 0x1234 from OpenNew.
  RegisterDataSource("TestEngine", OpenNew);
  EXPECT_EQ(OpenPluginDataSource(string("testengine"), "db", 0x1234), (RuntimeObject*)0x1234);
  EXPECT_EQ(OpenPluginDataSource(string("NoSuchEngine"), "db", 1), nullptr);

  EXPECT_EQ(PluginDefaultControlFontSize(), 12);
  // Adopt takes over the reference the call returns, so no unlock is needed here or for the font.
  string caption = string::Adopt(PluginDefaultControlCaption());
  EXPECT_EQ(Text(caption), "Untitled");
  string font = string::Adopt(PluginDefaultControlFont());
  EXPECT_EQ(Text(font), "System");
  string constant("k");
  stringStorage* same = PluginInterpretConstantValue(constant.Storage());
  EXPECT_EQ(same, constant.Storage());
  // The constant comes back as the same storage with one more reference: one held by the string
  // object and one for the caller, who must unlock it.
  EXPECT_EQ(same->mRefCount, 2);
  RuntimeUnlockString(same);
  ASSERT_NE(QUILGetCommandLineForUnix(), nullptr);

  struct Case {
    const char* text;
    const char* before;
    const char* after;
  } cases[] = {{"a%b%c", "a", "b%c"}, {"abc", "abc", ""}, {"%x", "", "x"}, {"", "", ""}};
  // The split is at the first percent sign, so "a%b%c" gives "a" and "b%c". Without a sign the
  // whole text is the first part and the second is empty.
  for (const Case& c : cases) {
    string before, after;
    SplitAtPercent(string(c.text), &before, &after);
    EXPECT_EQ(Text(before), c.before);
    EXPECT_EQ(Text(after), c.after);
  }
  // Both results are optional; null means the caller does not want that part.
  SplitAtPercent(string("a%b"), nullptr, nullptr);
}

TEST(PluginLoading, ResourceNamesMustBePlainFileNames) {
  // A resource is a length byte, the file name, then the library. A literal is split after its
  // length byte where a hex digit follows, or the escape would swallow it. Data with zero bytes is
  // given an explicit size, since a plain literal would end at the first zero.
  struct Case {
    std::string data;
    bool ok;
  } cases[] = {
      {std::string("\x07libA.sobytes"), true},
      {std::string("\x07libA.so"), true},  // an empty library is the loader's business
      {std::string("\x0a../evil.so"), false},
      {std::string("\x07" "a/b.so"), false},
      {std::string("\x02.."), false},
      {std::string("\x04" "a\0bc", 5), false},
      {std::string("\x00", 1), false},
      {std::string("\x30short"), false},
      {std::string("\xff" "abc"), false},
      {std::string(), false},
  };
  for (const Case& c : cases) {
    string name, reason;
    const uint8_t* library = nullptr;
    uint32_t length = 0;
    // The sizes are passed apart from the data, so a length byte that promises too much can be
    // refused: 0x30 asks for 48 name bytes where "short" has 5.
    bool ok = SplitPluginResource((const uint8_t*)c.data.data(), (uint32_t)c.data.size(), &name,
                                  &library, &length, &reason);
    EXPECT_EQ(ok, c.ok) << c.data;
    if (!ok) EXPECT_FALSE(reason.IsEmpty());
  }
  string name, reason;
  const uint8_t* library = nullptr;
  uint32_t length = 0;
  std::string data("\x07libA.sobytes");
  ASSERT_TRUE(SplitPluginResource((const uint8_t*)data.data(), (uint32_t)data.size(), &name,
                                  &library, &length, &reason));
  EXPECT_EQ(Text(name), "libA.so");
  // Of the 13 bytes, one is the length and seven are the name, which leaves five for the library.
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(std::string((const char*)library, length), "bytes");
}

// Reads in binary through stream-buffer iterators, which skip no white space and pass zero bytes
// through. A file that can't be opened reads as empty.
std::string FileContent(const string& path) {
  std::ifstream in(path.CString(), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A carried library is never left on disk: it lies in a memory file where
// the system has one; else in a file of a folder of its own in the private
// temporary folder, which goes as soon as the loader has opened it. The
// loader is handed the descriptor's /proc entry either way, and the bytes
// stay readable through it.
TEST(PluginLoading, LibraryImagesLeaveNothingOnDisk) {
  const uint8_t bytes[] = {1, 2, 3, 0, 5};
  // The size is given because the content holds a zero byte, at which a plain literal would be
  // cut.
  const std::string content("\1\2\3\0\5", 5);
  string reason;
  {
    PluginLibraryImage image;
    ASSERT_TRUE(image.Write(string("libT.so"), bytes, 5, &reason));
    // Which storage is used depends on the system, so these checks run just where a memory file
    // was made. The file path is forced further down and tested everywhere.
    if (image.InMemory()) {
      EXPECT_EQ(Text(image.LoadPath()), "/proc/self/fd/" + std::to_string(image.Descriptor()));
      char target[256] = "";
      // readlink writes no terminator. The buffer starts zeroed and its last byte is held back, so
      // the result is a proper C string.
      ASSERT_GT(readlink(image.LoadPath().CString(), target, sizeof target - 1), 0);
      // Only the start is compared, because Linux adds a "(deleted)" mark after the name of a
      // memory file.
      EXPECT_EQ(std::string(target).rfind("/memfd:libT.so", 0), 0u) << target;
      image.Loaded();
      EXPECT_EQ(FileContent(image.PathForPlugin()), content);
    }
  }
  // The switch is static and outlives each image, so it is set back at the end of the test.
  PluginLibraryImage::UseFilesOnly(true);
  {
    PluginLibraryImage image;
    ASSERT_TRUE(image.Write(string("libT.so"), bytes, 5, &reason));
    EXPECT_FALSE(image.InMemory());
    EXPECT_EQ(Text(image.LoadPath()), "/proc/self/fd/" + std::to_string(image.Descriptor()));
    std::string file = Text(image.FilePath());
    std::string folder = file.substr(0, file.rfind('/'));
    EXPECT_EQ(folder.rfind(PrivateTemporaryFolder() + "/QNPlugin-", 0), 0u) << folder;
    EXPECT_EQ(file.substr(file.rfind('/')), "/libT.so");
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Only the owner may enter or list the folder, so no other ordinary user can swap the library
    // before it is opened.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(FileContent(string(file.c_str())), content);
    // The path handed to the loader leads to that file.
    char target[256] = "";
    ASSERT_GT(readlink(image.LoadPath().CString(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), file);
    image.Loaded();
    // Loaded removes the file and then nothing is left of its folder either. The open descriptor
    // keeps the bytes alive, which is why the path for the plug-in still reads them.
    EXPECT_NE(stat(file.c_str(), &info), 0);
    EXPECT_NE(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(FileContent(image.PathForPlugin()), content);
    // Taking the descriptor passes its ownership to the caller, who has to close it.
    int fd = image.TakeDescriptor();
    EXPECT_GE(fd, 0);
    close(fd);
  }
  std::string file;
  {
    // A library that was never opened takes its file with it.
    PluginLibraryImage image;
    ASSERT_TRUE(image.Write(string("libT.so"), bytes, 5, &reason));
    // The path is copied out because the image goes at the end of this scope; Loaded is not
    // called, so the clean-up falls to the destructor.
    file = Text(image.FilePath());
  }
  struct stat info;
  EXPECT_NE(stat(file.c_str(), &info), 0);
  EXPECT_NE(stat(file.substr(0, file.rfind('/')).c_str(), &info), 0);
  PluginLibraryImage::UseFilesOnly(false);
}

// The table test compares just the addresses of these four functions, so their bodies don't
// matter.
int32_t Getter(RuntimeObject*, int32_t) { return 1; }
void Setter(RuntimeObject*, int32_t, int32_t) {}
void Method() {}
void Init(void*) {}

TEST(PluginEntryTable, CompositeNames) {
  // Size brings its own accessors. Auto carries the automatic mark in both places, which is no
  // function, so looking up its getter must fail.
  static QUILproperty properties[] = {
      {nullptr, "Size", "Integer", 0, (void*)&Getter, (void*)&Setter, 0, {}},
      {nullptr, "Auto", "Integer", 0, QUILautomaticAccessor, QUILautomaticAccessor, 0, {}},
  };
  // A method row can hold a second function, the setter, reached by adding ".Set" to the full
  // declaration. Missing() has only the no-implementation mark.
  static QUILmethodDefinition methods[] = {
      {(QUILproc)Method, (QUILproc)Setter, "Item(i As Integer) As Integer", 0},
      {QUILnoImplementation, nullptr, "Missing()", 0},
  };
  static QUILeventInstance handlers[] = {{"Open", (QUILproc)Method}};
  static QUILclassDefinition record = {};
  record.version = 7;
  record.name = "TableClass";
  record.constructor = Init;
  record.properties = properties;
  record.propertyCount = 2;
  record.methods = methods;
  record.methodCount = 2;
  record.eventInstances = handlers;
  record.eventInstanceCount = 1;
  // Rows of 12 bytes, as records before version 7 have them.
  static uint32_t oldRows[] = {(uint32_t)(uintptr_t)&Method, 0,
                               (uint32_t)(uintptr_t)"Function One() As Integer",
                               (uint32_t)(uintptr_t)&Getter, 0,
                               (uint32_t)(uintptr_t)"Function Two() As Integer"};
  // Version 6 makes the reader step through the rows by 12 bytes. Two rows are needed to show it:
  // with a wrong step the first would still be found, but Function Two would not.
  static QUILmoduleDefinition module = {6, "TableModule", (QUILmethodDefinition*)oldRows, 2};
  static QUILmethodDefinition global = {(QUILproc)Method, nullptr, "TableGlobal(x As String)", 0};
  // An interface's rows carry no functions: they are not table entries.
  static QUILmethodDefinition abstract[] = {{QUILnoImplementation, nullptr, "Area()", 0}};
  static QUILinterfaceDefinition iface = {7, "TableInterface", abstract, 1};
  {
    ScopedPlugin plugin(7);
    PluginRegisterInterface(&iface);
    PluginRegisterClass(&record);
    PluginRegisterModule(&module);
    PluginRegisterMethod(&global);
  }
  LinkPluginClasses(nullptr);

  // Set up before the first lookup, since the report about the Missing() row comes during the
  // lookups and is counted below.
  FailureCapture capture;
  // A key is the owner's name, a dot and the member. A method is keyed by its whole declaration
  // text, a module's methods likewise, and a global method has no owner in front. Case does not
  // matter.
  struct Case {
    const char* key;
    void* function;
  } cases[] = {
      {"TableClass.Size.Get", (void*)&Getter},
      {"tableclass.size.set", (void*)&Setter},
      {"TableClass.Item(i As Integer) As Integer", (void*)&Method},
      {"TableClass.Item(i As Integer) As Integer.Set", (void*)&Setter},
      {"TableClass.Events.Open", (void*)&Method},
      {"TableClass.__init", (void*)&Init},
      {"TableModule.Function One() As Integer", (void*)&Method},
      {"TableModule.Function Two() As Integer", (void*)&Getter},
      {"TableGlobal(x As String)", (void*)&Method},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RuntimeLookupPluginEntrypoint(string(c.key).Storage()), c.function) << c.key;
  // Nine lookups give one report, so the rows are not examined anew each time. The interface's
  // Area() carries the same mark but adds no report.
  EXPECT_EQ(FailureCapture::Reports().size(), 1u) << "the no-implementation mark is reported once";
  if (!FailureCapture::Reports().empty())
    EXPECT_NE(FailureCapture::Reports()[0].find("method->function != (QUILproc) QUILnoImplementation"),
              std::string::npos);
  // Accessors and event handlers join the runtime's entry points too.
  EXPECT_EQ(PluginResolveEntryPoint("TableClass.Size.Get"), (void*)&Getter);
  EXPECT_EQ(PluginResolveEntryPoint("TableClass.Events.Open"), (void*)&Method);
  // Ordinary methods are found through the composite table alone, not among the runtime's entry
  // points.
  EXPECT_EQ(PluginResolveEntryPoint("TableClass.Item(i As Integer) As Integer"), nullptr);

  // Cleared so that the counts and the index below start from zero.
  FailureCapture::Reports().clear();
  // The name "_" also finds nothing, but unlike the missing names that follow it makes no report.
  EXPECT_EQ(RuntimeLookupPluginEntrypoint(string("_").Storage()), nullptr);
  EXPECT_TRUE(FailureCapture::Reports().empty());
  // Three ways to have no function: an automatic accessor, a record that sets a constructor but
  // nothing for __exit, and the no-implementation mark. Each lookup answers null and reports once.
  for (const char* missing : {"TableClass.Auto.Get", "TableClass.__exit", "TableClass.Missing()"})
    EXPECT_EQ(RuntimeLookupPluginEntrypoint(string(missing).Storage()), nullptr) << missing;
  ASSERT_EQ(FailureCapture::Reports().size(), 3u);
  EXPECT_NE(FailureCapture::Reports()[0].find("can't find plugin method TableClass.Auto.Get"), std::string::npos);

  void** table = RuntimeAllocatePluginEntrypointsTable(3);
  ASSERT_NE(table, nullptr);
  // The last of the three slots is looked at, to show that the table comes cleared up to its end.
  EXPECT_EQ(table[2], nullptr);
  free(table);
  // A table of no entries is null, not an empty block.
  EXPECT_EQ(RuntimeAllocatePluginEntrypointsTable(0), nullptr);
}

}  // namespace
