// The hierarchical layer of virtual volumes: the root, items and folders,
// children in order, names, types and dates, deleting, moving (and the
// moves it refuses), and VFile streams, on memory and on a disk file.
#include <gtest/gtest.h>

#include "FailureCapture.h"
#include "FilesTestSupport.h"
#include "VolumeSamples.h"
#include "support/streams/DataFile.h"

namespace {

const uint32_t kText = 0x54455854;  // "TEXT"

std::vector<std::string> Names(VHFSVolume& volume, const VHFSRef& folder) {
  std::vector<VHFSRef> children;
  volume.ListChildren(folder, &children);
  std::vector<std::string> names;
  for (const VHFSRef& child : children) names.push_back(child.name.CString());
  return names;
}

struct Fixture : ::testing::Test {
  FileHandle stream;
  std::unique_ptr<VHFSVolume> volume = VHFSVolume::Create(&stream, false);
  VHFSRef root = volume->RootRef();
};

using VHFS = Fixture;

TEST_F(VHFS, ANewVolumesRootIsAnEmptyFolderNamedSlash) {
  ASSERT_TRUE(volume->IsValid());
  EXPECT_EQ(2u, root.idnum);
  EXPECT_EQ(0x666F6C64u, root.type);
  EXPECT_STREQ("/", root.name.CString());
  std::vector<VHFSRef> children{VHFSRef()};
  EXPECT_TRUE(volume->ListChildren(root, &children));
  EXPECT_TRUE(children.empty());
  EXPECT_EQ(0u, volume->ParentRef(root).type);
  // The root item as stored: size 4, "fold", parent 0, dates, "/", no children.
  std::string bytes = StreamBytes(stream);
  size_t item = 48 + 28;
  EXPECT_EQ(4.0, DoubleAt(bytes, item));
  EXPECT_EQ("fold", bytes.substr(item + 8, 4));
  EXPECT_EQ(0u, LongAt(bytes, item + 12));
  EXPECT_GT(DoubleAt(bytes, item + 16), 3.5e9);  // seconds since 1904: after 2014
  EXPECT_EQ(DoubleAt(bytes, item + 16), DoubleAt(bytes, item + 24));
  EXPECT_EQ(std::string("/") + std::string(223, '\0'), bytes.substr(item + 32, 224));
  EXPECT_EQ(0u, LongAt(bytes, item + 256));
}

TEST_F(VHFS, ItemsNeedANameATypeThatIsNotAFolderAndAFolder) {
  EXPECT_EQ(0u, volume->CreateItem(root, "", kText).type);
  EXPECT_EQ(0u, volume->CreateItem(root, "x", 0).type);
  EXPECT_EQ(0u, volume->CreateItem(root, "x", 0x666F6C64).type);
  VHFSRef file = volume->CreateItem(root, "file", kText);
  ASSERT_EQ(kText, file.type);
  EXPECT_EQ(0u, volume->CreateItem(file, "x", kText).type);
  VHFSRef fake = file;
  fake.type = 0x666F6C64;  // the ref says folder, the volume does not
  EXPECT_EQ(0u, volume->CreateItem(fake, "x", kText).type);
  EXPECT_EQ(0u, volume->CreateFolder(fake, "x").type);
  EXPECT_EQ(std::vector<std::string>{"file"}, Names(*volume, root));
}

TEST_F(VHFS, ChildrenKeepTheirOrderAndARemovalFillsTheGapWithTheLast) {
  VHFSRef first = volume->CreateItem(root, "first", kText);
  volume->CreateFolder(root, "second");
  volume->CreateItem(root, "third", kText);
  ASSERT_TRUE(volume->RemoveChild(first, root));
  EXPECT_EQ((std::vector<std::string>{"third", "second"}), Names(*volume, root));
  // The size still counts three; a child not listed changes nothing.
  EXPECT_EQ(16.0, volume->GetInfo(root).length);
  EXPECT_TRUE(volume->RemoveChild(first, root));
  EXPECT_EQ((std::vector<std::string>{"third", "second"}), Names(*volume, root));
}

TEST_F(VHFS, NamesAreCutTo223BytesAndTypesAndDatesAreKept) {
  std::string longName(300, 'n');
  VHFSRef item = volume->CreateItem(root, longName.c_str(), kText);
  EXPECT_EQ(223, item.name.Length());
  EXPECT_EQ(kEncodingASCII, item.name.Encoding());
  ASSERT_TRUE(volume->RenameItem(&item, std::string(250, 'm').c_str()));
  EXPECT_EQ(223, item.name.Length());
  EXPECT_EQ(std::string(223, 'm'), Names(*volume, root)[0]);
  EXPECT_FALSE(volume->RenameItem(&item, ""));

  EXPECT_TRUE(volume->SetItemType(&item, 0x3F3F3F3F));
  EXPECT_EQ(0x3F3F3F3Fu, ChildNamed(*volume, root, std::string(223, 'm').c_str()).type);
  EXPECT_FALSE(volume->SetItemType(&item, 0x666F6C64));
  EXPECT_FALSE(volume->SetItemType(&root, kText));

  VHFSItemInfo info{100.0, 200.0, 42.0};
  ASSERT_TRUE(volume->SetInfo(item, info));
  VHFSItemInfo back = volume->GetInfo(item);
  EXPECT_EQ(100.0, back.creationDate);
  EXPECT_EQ(200.0, back.modificationDate);
  EXPECT_EQ(42.0, back.length);
  VHFSRef missing;
  missing.idnum = 999;
  EXPECT_EQ(0.0, volume->GetInfo(missing).creationDate);
}

TEST_F(VHFS, DeletingRefusesTheRootFullFoldersAndOpenFiles) {
  VHFSRef docs = volume->CreateFolder(root, "docs");
  VHFSRef inner = volume->CreateItem(docs, "inner", kText);
  EXPECT_FALSE(volume->DeleteItem(root));
  EXPECT_FALSE(volume->DeleteItem(docs));
  std::unique_ptr<VFile> open(volume->OpenItemStream(inner));
  EXPECT_FALSE(volume->DeleteItem(inner));
  open.reset();
  EXPECT_TRUE(volume->DeleteItem(inner));
  EXPECT_TRUE(Names(*volume, docs).empty());
  int32_t length = stream.length;
  EXPECT_TRUE(volume->DeleteItem(docs));
  EXPECT_TRUE(Names(*volume, root).empty());
  // The freed blocks come back before the host file grows.
  volume->CreateItem(root, "again", kText);
  volume->CreateItem(root, "again2", kText);
  EXPECT_EQ(length, stream.length);
}

TEST_F(VHFS, MovingIntoAnotherFolderAndIntoItsOwnFolder) {
  VHFSRef docs = volume->CreateFolder(root, "docs");
  VHFSRef file = volume->CreateItem(root, "file", kText);
  std::string before = StreamBytes(stream);
  EXPECT_TRUE(volume->MoveItem(file, root));
  EXPECT_EQ(before, StreamBytes(stream));
  ASSERT_TRUE(volume->MoveItem(file, docs));
  EXPECT_EQ(std::vector<std::string>{"docs"}, Names(*volume, root));
  EXPECT_EQ(std::vector<std::string>{"file"}, Names(*volume, docs));
  EXPECT_EQ(docs.idnum, volume->ParentRef(file).idnum);
}

TEST_F(VHFS, MovesIntoItselfBelowItselfOrOntoATakenNameAreRefused) {
  VHFSRef a = volume->CreateFolder(root, "a");
  VHFSRef b = volume->CreateFolder(a, "b");
  VHFSRef c = volume->CreateFolder(b, "c");
  VHFSRef other = volume->CreateFolder(root, "other");
  VHFSRef taken = volume->CreateItem(other, "A", kText);  // names compare without case
  VHFSRef file = volume->CreateItem(root, "file", kText);
  struct Case {
    const char* what;
    VHFSRef item, into;
  } cases[] = {
      {"a folder into itself", a, a},
      {"a folder into its child", a, b},
      {"a folder into its grandchild", a, c},
      {"the root into a folder", root, c},
      {"onto a name the folder holds", a, other},
      {"into a file", a, file},
      {"a missing item", VHFSRef(), other},
  };
  std::string before = StreamBytes(stream);
  for (const Case& k : cases) {
    EXPECT_FALSE(volume->MoveItem(k.item, k.into)) << k.what;
    EXPECT_EQ(before, StreamBytes(stream)) << k.what;
  }
  EXPECT_TRUE(volume->MoveItem(c, root));
  (void)taken;
}

TEST_F(VHFS, AVFileReadsToItsLengthAndStoresTheLengthItGrewTo) {
  VHFSRef item = volume->CreateItem(root, "ten", kText);
  ASSERT_TRUE(WriteItem(*volume, item, "0123456789"));
  EXPECT_EQ(10.0, volume->GetInfo(item).length);
  std::unique_ptr<VFile> file(volume->OpenItemStream(item));
  ASSERT_TRUE(file);
  char buffer[64];
  int32_t read = -1;
  EXPECT_TRUE(file->Read(buffer, -3, &read));
  EXPECT_EQ(0, read);
  EXPECT_TRUE(file->Read(buffer, 64, &read));
  EXPECT_EQ(10, read);
  EXPECT_TRUE(file->AtEnd());
  ASSERT_TRUE(file->SetPosition(8));
  ASSERT_TRUE(file->Write("abcdef", 6));
  EXPECT_EQ(14, file->GetLength());
  // The first block holds 992 - 256 bytes of data, and no more are chained.
  EXPECT_TRUE(file->SetPosition(736));
  EXPECT_FALSE(file->SetPosition(737));
  ASSERT_TRUE(file->SetPosition(0));
  ASSERT_TRUE(file->Close());
  EXPECT_FALSE(file->Read(buffer, 1, &read));
  EXPECT_EQ(14.0, volume->GetInfo(item).length);
  EXPECT_EQ("01234567abcdef", ReadItem(*volume, item));
  EXPECT_EQ(nullptr, volume->OpenItemStream(root));
}

TEST_F(VHFS, WritingGoesOnWhereItStoppedAfterAFlush) {
  VHFSRef item = volume->CreateItem(root, "log", kText);
  std::unique_ptr<VFile> file(volume->OpenItemStream(item));
  ASSERT_TRUE(file->Write("abc", 3));
  file->Flush();  // stores the length in the item's head
  EXPECT_EQ(3.0, volume->GetInfo(item).length);
  ASSERT_TRUE(file->Write("def", 3));
  ASSERT_TRUE(file->Close());
  EXPECT_EQ("abcdef", ReadItem(*volume, item));
  EXPECT_EQ(kText, ChildNamed(*volume, root, "log").type);
}

TEST(VHFSDisk, AVolumeOnADiskFileKeepsAHundredKilobyteFileByteExact) {
  TempTree tree;
  std::string path = tree.Path("volume");
  std::string data = SampleData(100 * 1024, 3);
  {
    DataFile* disk = NewDataFile();
    ASSERT_TRUE(disk->Create(path.c_str()));
    std::unique_ptr<VHFSVolume> volume = VHFSVolume::Create(disk, true);
    ASSERT_TRUE(volume->IsValid());
    VHFSRef docs = volume->CreateFolder(volume->RootRef(), "docs");
    VHFSRef item = volume->CreateItem(docs, "big", 0x3F3F3F3F);
    std::unique_ptr<VFile> file(volume->OpenItemStream(item));
    for (size_t at = 0; at < data.size(); at += 1000)
      ASSERT_TRUE(file->Write(data.data() + at, (int32_t)std::min<size_t>(1000, data.size() - at)));
    file->Flush();
  }
  DataFile* disk = NewDataFile();
  ASSERT_TRUE(disk->Open(path.c_str(), kDataFileReadWritePermission));
  std::unique_ptr<VHFSVolume> volume = VHFSVolume::Open(disk, true);
  ASSERT_TRUE(volume->IsValid());
  VHFSRef docs = ChildNamed(*volume, volume->RootRef(), "docs");
  VHFSRef item = ChildNamed(*volume, docs, "big");
  EXPECT_TRUE(data == ReadItem(*volume, item));
  ASSERT_TRUE(volume->MoveItem(item, volume->RootRef()));
  ASSERT_TRUE(volume->RenameItem(&item, "renamed"));
  EXPECT_EQ((std::vector<std::string>{"docs", "renamed"}), Names(*volume, volume->RootRef()));
  EXPECT_TRUE(volume->DeleteItem(item));
  EXPECT_TRUE(volume->DeleteItem(docs));
  EXPECT_TRUE(Names(*volume, volume->RootRef()).empty());
}

TEST(VHFSCreate, ACreationThatCannotWriteLeavesAnInvalidVolume) {
  FailureCapture capture;
  FilePtr readOnly;  // a stream that refuses every write
  std::unique_ptr<VHFSVolume> volume = VHFSVolume::Create(&readOnly, false);
  ASSERT_TRUE(volume);
  EXPECT_FALSE(volume->IsValid());
  EXPECT_EQ(0u, volume->RootRef().type);
  EXPECT_EQ(nullptr, VHFSVolume::Create(nullptr, false));
  EXPECT_EQ(1, capture.Count("diskFile"));
}

}  // namespace
