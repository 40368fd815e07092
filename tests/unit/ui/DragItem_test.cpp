// DragItem: its items and data entries, the drop positions, window drag
// items of embedded windows, and the drops built from a URI list (one item
// a file) and delivered to a pane while they are the drag in progress.
#include <gtest/gtest.h>

#include <glib.h>

#include <map>
#include <string>

#include "PaneFixtures.h"
#include "graphics/pictures/Picture.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "runtime/core/UpperLayers.h"
#include "support/strings/String.h"
#include "ui/drag/DragDrop.h"
#include "ui/drag/DragItem.h"
#include "ui/subpane/SubPane.h"
#include "ui/windows/MDIWindow.h"
#include "ui/windows/WindowObject.h"

namespace {

// Takes over the returned record, so the reference the getters hand back is released here. The
// length is passed on explicitly, so data with zero bytes inside compares in full.
std::string Text(stringStorage* record) {
  string s = string::Adopt(record);
  return s.IsEmpty() ? std::string() : std::string(s.CString(), (size_t)s.Length());
}

ObjectRef NewItem(int32_t left, int32_t top, int32_t width, int32_t height) {
  return ObjectRef::Adopt(DragItemNewUnowned(left, top, width, height));
}

TEST(DragItem, ItemsCountFromOneAndNextItemStopsAtTheLast) {
  ObjectRef item = NewItem(0, 0, 10, 10);
  // A new drag item already has one entry, number 0, and it is current, so there is nothing to
  // step to. Each add makes the new entry current: after two adds the current entry is 2 and the
  // count is 3.
  EXPECT_FALSE(DragItemNextItem(item.Get()));
  DragItemAddItem(item.Get(), 5, 5, 1, 1);
  DragItemAddItem(item.Get(), 6, 6, 1, 1);
  EXPECT_EQ(2, DragItemFields(item.Get())->currentItem);
  EXPECT_EQ(3, DragItemFields(item.Get())->itemCount);
  // Back at entry 0, two steps reach entries 1 and 2. The third step fails and leaves entry 2
  // current instead of running past the end.
  DragItemFields(item.Get())->currentItem = 0;
  EXPECT_TRUE(DragItemNextItem(item.Get()));
  EXPECT_TRUE(DragItemNextItem(item.Get()));
  EXPECT_FALSE(DragItemNextItem(item.Get()));
  EXPECT_EQ(2, DragItemFields(item.Get())->currentItem);
}

TEST(DragItem, DataBelongsToTheCurrentItemAndTypedDataIsKeptByType) {
  ObjectRef item = NewItem(0, 0, 10, 10);
  string hello("hello");
  dragItemTextSetter(item.Get(), 0, hello.Storage());
  // The length 4 is needed for b: without it the string would end at its zero byte and the test
  // could not show that binary data comes back whole.
  string a("abc"), b("xy\0z", 4);
  string typeA("AAAA"), typeB("BB");
  DragItemSetMacData(item.Get(), typeA.Storage(), a.Storage());
  DragItemSetMacData(item.Get(), typeB.Storage(), b.Storage());
  EXPECT_EQ("hello", Text(dragItemTextGetter(item.Get(), 0)));
  EXPECT_EQ("abc", Text(DragItemGetMacData(item.Get(), typeA.Storage())));
  EXPECT_EQ(std::string("xy\0z", 4), Text(DragItemGetMacData(item.Get(), typeB.Storage())));
  // Setting a type again replaces its data.
  string again("def");
  DragItemSetMacData(item.Get(), typeA.Storage(), again.Storage());
  EXPECT_EQ("def", Text(DragItemGetMacData(item.Get(), typeA.Storage())));
  string missing("CCCC");
  EXPECT_FALSE(DragItemMacDataAvailable(item.Get(), missing.Storage()));
  EXPECT_EQ("", Text(DragItemGetMacData(item.Get(), missing.Storage())));
  EXPECT_FALSE(DragItemFolderItemAvailable(item.Get()));
  EXPECT_FALSE(DragItemPictureAvailable(item.Get()));

  // A new item starts empty; the first keeps its data.
  DragItemAddItem(item.Get(), 0, 0, 1, 1);
  EXPECT_FALSE(DragItemTextAvailable(item.Get()));
  EXPECT_EQ("", Text(dragItemTextGetter(item.Get(), 0)));
  // The getters answer for whichever entry is current, so going back to entry 0 brings its text
  // and typed data into view again.
  DragItemFields(item.Get())->currentItem = 0;
  EXPECT_TRUE(DragItemTextAvailable(item.Get()));
  EXPECT_TRUE(DragItemMacDataAvailable(item.Get(), typeB.Storage()));
}

TEST(DragItem, PicturesWithoutPixelsAreRefusedAndHeldPicturesAreReleased) {
  ObjectRef item = NewItem(0, 0, 10, 10);
  // Depth 0 makes a picture without pixels. The setter drops it without an error, and the entry
  // still reports no picture.
  ObjectRef vectors = ObjectRef::Adopt(newPicture(4, 4, 0));  // no pixels
  dragItemPictureSetter(item.Get(), 0, vectors.Get());
  EXPECT_FALSE(DragItemPictureAvailable(item.Get()));
  // Counted while the item and the pixelless picture live. The block adds one picture, which only
  // the item still holds after it; Reset then releases both, so the count is live + 1 - 2, which
  // is live - 1.
  uint32_t live = RuntimeLiveObjectCount();
  {
    ObjectRef pixels = ObjectRef::Adopt(newPicture(4, 4, 32));
    dragItemPictureSetter(item.Get(), 0, pixels.Get());
    // The getter returns a reference of the caller's own. Unless it is adopted and released, the
    // picture would outlive the item and the count below would be one too high.
    ObjectRef back = ObjectRef::Adopt(dragItemPictureGetter(item.Get(), 0));
    EXPECT_EQ(pixels.Get(), back.Get());
  }
  EXPECT_TRUE(DragItemPictureAvailable(item.Get()));
  item.Reset();
  EXPECT_EQ(live - 1, RuntimeLiveObjectCount());  // the item and its picture went
}

TEST(DragItem, DropPositionsAnswerOnlyForADropAndAddTheOrigin) {
  ObjectRef item = NewItem(30, 40, 20, 10);
  // Made by the application: no drop location.
  EXPECT_EQ(0, dragItemDropLeft(item.Get(), 0));
  EXPECT_EQ(0, dragItemDropWidth(item.Get(), 0));
  // The origin is added to the positions but not to the size: left is 30 - 10 = 20 and top is 40 -
  // 5 = 35, while width 20 and height 10 stay as they were given.
  DragItemObject* fields = DragItemFields(item.Get());
  fields->dropLocationValid = 1;
  fields->originH = -10;
  fields->originV = -5;
  EXPECT_EQ(20, dragItemDropLeft(item.Get(), 0));
  EXPECT_EQ(35, dragItemDropTop(item.Get(), 0));
  EXPECT_EQ(20, dragItemDropWidth(item.Get(), 0));
  EXPECT_EQ(10, dragItemDropHeight(item.Get(), 0));
  // An item of no positive size has none.
  DragItemAddItem(item.Get(), 0, 0, -4, 0);
  EXPECT_EQ(0, dragItemDropWidth(item.Get(), 0));
  EXPECT_EQ(0, dragItemDropHeight(item.Get(), 0));
}

// The item's place inside the innermost window is shifted by the position of each embedded window
// on the way up. Left is 10 + 3 + 50 = 63 and top is 20 + 7 + 100 = 127; with width 30 and height
// 40 the other edges are 93 and 167.
TEST(DragItem, AWindowEmbeddedTwoLevelsDeepOffsetsByBothPositions) {
  // Windows are records here: only their parent and bounds are read.
  WindowObject outer = {}, middle = {}, inner = {};
  middle.parentWindow = &outer.header;
  middle.bounds = {100, 50, 200, 150};  // top, left, bottom, right
  inner.parentWindow = &middle.header;
  inner.bounds = {7, 3, 40, 40};
  // The large position makes a mistake visible: were it counted, the left edge would come out as
  // 563 instead of 63.
  outer.bounds = {500, 500, 600, 600};  // the top-level window adds nothing
  ObjectRef item = ObjectRef::Adopt(formNewDragItem(&inner.header, 10, 20, 30, 40));
  ASSERT_TRUE(item.Get());
  const QN::Rect& r = DragItemFields(item.Get())->bounds;
  EXPECT_EQ(Edges(R(63, 127, 93, 167)), Edges(r));
  ObjectRef own = ObjectRef::Adopt(formNewDragItem(&outer.header, 10, 20, 30, 40));
  EXPECT_EQ(Edges(R(10, 20, 40, 60)), Edges(DragItemFields(own.Get())->bounds));
}

TEST(DragItem, URIListsGiveTheDecodedPathsOfLocalFileLinesOnly) {
  // An escape is decoded only when two hex digits follow the percent sign: %20 becomes a blank and
  // %41%2f becomes "A/", while %2 at the end of a line and %zz stay as written. The case of the
  // scheme and of localhost does not matter, and file: may be followed by a single slash.
  const struct {
    const char* list;
    std::vector<std::string> paths;
  } cases[] = {
      {"file:///tmp/a%20b.txt\r\nhttp://example.com/x\r\nFILE:/c%2\r\n",
       {"/tmp/a b.txt", "/c%2"}},
      {"file:///x%zz%4", {"/x%zz%4"}},
      {"file:///a%41%2f\r\n\r\nfile:", {"/aA/"}},
      {"file://localhost/b%20c\r\nfile://host", {"/b c"}},
      // Lines ending in LF alone, and a last line without an end.
      {"file:///one\nfile:///two\r\nfile:///three\n# a comment\nfile:///four",
       {"/one", "/two", "/three", "/four"}},
      // Files of another machine are not the local file of that path.
      {"file://elsewhere.example/etc/passwd\r\nfile://LocalHost/ok", {"/ok"}},
      // Relative references and hosts without a path name no file.
      {"file:relative.txt\r\nfile:../up\r\nfile://\r\nfile:///", {"/"}},
      // A zero byte would cut the path short: "/tmp/x" is not "x\0.txt".
      {"file:///tmp/x%00.txt\r\nfile:///tmp/%00\r\nfile:///tmp/y", {"/tmp/y"}},
      {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.paths, DragFilePathsFromURIList(c.list, strlen(c.list))) << c.list;
  // A URI that names this machine by its own host name counts as local, just as localhost does.
  std::string own = std::string("file://") + g_get_host_name() + "/mine";
  EXPECT_EQ(std::vector<std::string>{"/mine"}, DragFilePathsFromURIList(own.data(), own.size()));
}

// A pane that reads the drag in progress when told of a drop.
class DropPane : public ContainerPane {
 public:
  // The pane has no parent that would close it, so the test has to call Close itself.
  DropPane() : ContainerPane(nullptr, 0, R(0, 0, 100, 100)) {}
  // Runs inside DragDeliverDrop, the only time CurrentDragItem gives the item, so the pane keeps a
  // reference for the checks that follow. QN::Point holds v before h, hence y before x.
  void NotifyDelegate(int32_t x, int32_t y) override {
    received = ObjectRef(CurrentDragItem());
    where = {y, x};
  }
  ObjectRef received;
  // Starts off the pane, so a drop that was never delivered cannot pass for one at 0,0.
  QN::Point where = {-1, -1};
};

// Joins the folderItemFromPath hook, which captures nothing, to FolderPath: the hook records the
// path under the object it made, and FolderPath looks that object up. The map holds plain pointers
// and keeps no object alive.
std::map<RuntimeObject*, std::string>& MadeFolders() {
  static std::map<RuntimeObject*, std::string> made;
  return made;
}

// Reads the folder of the item's current entry, so the answer changes with DragItemNextItem. An
// object the hook did not make gives an empty path, and the comparison fails.
std::string FolderPath(RuntimeObject* item) {
  ObjectRef folder = ObjectRef::Adopt(dragItemFolderItemGetter(item, 0));
  return MadeFolders()[folder.Get()];
}

TEST(DragItem, ADropOfThreeFilesGivesThreeItemsToThePane) {
  // The hooks are shared by the whole process. Only folderItemFromPath is replaced in a copy, and
  // the saved set is registered again at the end so that later tests get the usual behaviour.
  FilesLayerHooks saved = FilesLayer();
  FilesLayerHooks hooks = saved;
  hooks.folderItemFromPath = [](const string& path) {
    RuntimeObject* folder = newPicture(1, 1, 0);  // any object stands for it
    MadeFolders()[folder] = std::string(path.CString(), (size_t)path.Length());
    return folder;
  };
  RegisterFilesLayerHooks(hooks);
  // Four lines but three files: the mailto line names no file and gets no entry, and t%20wo is
  // decoded to "t wo".
  const char list[] = "file:///tmp/one\r\nfile:///tmp/t%20wo\r\nmailto:x@y\r\nfile:///tmp/3\r\n";
  std::vector<std::string> paths = DragFilePathsFromURIList(list, strlen(list));
  ObjectRef item = ObjectRef::Adopt(DragItemForDrop(12, 34, nullptr, paths));
  DropPane* pane = new DropPane;
  DragDeliverDrop(pane, item.Get(), 12, 34);
  EXPECT_EQ(nullptr, CurrentDragItem());  // only during the delivery
  ASSERT_EQ(item.Get(), pane->received.Get());
  EXPECT_EQ(12, pane->where.h);
  EXPECT_EQ(34, pane->where.v);
  RuntimeObject* got = pane->received.Get();
  EXPECT_EQ(3, DragItemFields(got)->itemCount);
  // The delivery starts the pane at the first entry, so it can read that one before its first call
  // to DragItemNextItem.
  EXPECT_EQ(0, DragItemFields(got)->currentItem);
  EXPECT_EQ("/tmp/one", FolderPath(got));
  // An item made by DragItemForDrop has a valid drop location, unlike one made by the application,
  // so the drop point is answered without setting any field.
  EXPECT_EQ(12, dragItemDropLeft(got, 0));
  EXPECT_EQ(34, dragItemDropTop(got, 0));
  EXPECT_TRUE(DragItemNextItem(got));
  EXPECT_EQ("/tmp/t wo", FolderPath(got));
  EXPECT_TRUE(DragItemNextItem(got));
  EXPECT_EQ("/tmp/3", FolderPath(got));
  EXPECT_FALSE(DragItemNextItem(got));
  pane->received.Reset();
  pane->Close();
  RegisterFilesLayerHooks(saved);
}

TEST(DragItem, ATextDropIsMarkedUTF8) {
  std::string text = "caf\xC3\xA9";
  // With a text and no paths the item keeps its single first entry, which holds the text; the
  // bytes C3 A9 must come back unchanged along with the UTF-8 mark.
  ObjectRef item = ObjectRef::Adopt(DragItemForDrop(0, 0, &text, {}));
  string got = string::Adopt(dragItemTextGetter(item.Get(), 0));
  EXPECT_EQ(text, std::string(got.CString(), (size_t)got.Length()));
  EXPECT_EQ((uint32_t)kEncodingUTF8, got.Encoding());
  EXPECT_EQ(1, DragItemFields(item.Get())->itemCount);
}

TEST(MDIWindow, KeepsItsValuesAndStartsWithItsLimits) {
  ObjectRef w = ObjectRef::Adopt(DefinitionNewInstance(MDIWindowClassDefinition()));
  ASSERT_TRUE(w.Get());
  MDIWindowObject* f = reinterpret_cast<MDIWindowObject*>(w.Get());
  EXPECT_EQ(64, f->minWidth);
  EXPECT_EQ(64, f->minHeight);
  EXPECT_EQ(32000, f->maxWidth);
  EXPECT_EQ(32000, f->maxHeight);
  EXPECT_EQ(1, MDIWindowVisibleGetter(w.Get(), 0));
  // The positions are numbered left, top, width, height. After the move to 30, position 2 still
  // answers 100, the width, where a right edge would be 130.
  MDIWindowPosSetter(w.Get(), 2, 100);
  EXPECT_EQ(0, f->bounds.left);
  EXPECT_EQ(100, f->bounds.right);
  MDIWindowPosSetter(w.Get(), 0, 30);  // moves, keeping the width
  EXPECT_EQ(30, MDIWindowPosGetter(w.Get(), 0));
  EXPECT_EQ(100, MDIWindowPosGetter(w.Get(), 2));
  MDIWindowPosSetter(w.Get(), 3, 50);
  MDIWindowPosSetter(w.Get(), 1, 10);
  EXPECT_EQ(10, MDIWindowPosGetter(w.Get(), 1));
  EXPECT_EQ(50, MDIWindowPosGetter(w.Get(), 3));
  // A number outside 0 to 3 answers 0 and raises nothing.
  EXPECT_EQ(0, MDIWindowPosGetter(w.Get(), 7));
}

}  // namespace
