// The file dialogs on a real GTK chooser: the test answers the dialog from
// inside its modal loop (as a user would, through the dialog's response)
// and looks at its filters; the abstract class is reported; patterns of
// extension lists.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "FailureCapture.h"
#include "FilesTestSupport.h"
#include "graphics/GraphicsTestSupport.h"
#include "builtins/BuiltinsLayer.h"
#include "files/FilesLayer.h"
#include "files/folderitem/FolderItem.h"
#include "files/dialogs/FileChooser.h"
#include "files/dialogs/FolderItemDialog.h"
#include "files/types/FileTypeRegistry.h"
#include "graphics/pictures/Picture.h"
#include "objects/classes/DefinitionConverter.h"
#include "runtime/core/UpperLayers.h"

namespace {

// An empty field, whether between two separators or after the last one, gives no pattern, so
// "a;;b" yields two patterns, not three. Only a leading dot counts: ".tar.gz" becomes "*.tar.gz"
// with its inner dot untouched.
TEST(FileChooserPatterns, FieldsWithADotKeepItOthersGainOne) {
  EXPECT_EQ((std::vector<std::string>{"*.txt", "*.text"}), FileChooserPatterns(Str("txt;.text")));
  EXPECT_EQ((std::vector<std::string>{"*.tar.gz"}), FileChooserPatterns(Str(".tar.gz;")));
  EXPECT_EQ((std::vector<std::string>{"*.a", "*.b"}), FileChooserPatterns(Str("a;;b")));
  EXPECT_TRUE(FileChooserPatterns(Str("")).empty());
}

// What the test saw of the dialog.
struct Seen {
  std::string title;
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  // Filled only for a save dialog whose focus is a text entry; otherwise it stays empty.
  std::string currentName;
  std::string folder;
  // Runs parallel to passed: entry i of both describes the same filter.
  std::vector<std::string> filterNames;
  // Per filter, the names among kProbeNames it lets through.
  std::vector<std::vector<std::string>> passed;
  // When this is set, only the title was recorded besides it; the other fields keep their
  // defaults.
  bool fileSelection = false;  // the older dialog showed
};

// "b.TEXT" shows that matching respects case, and "e.dat" belongs to no type the fixture
// registers.
const char* const kProbeNames[] = {"a.txt", "b.TEXT", "c.text", "d.png", "e.dat"};

// Answers the first file dialog that shows: records it, then answer(dialog).
class DialogAnswer {
 public:
  // Must be constructed before the call that shows the dialog, because that call blocks in its
  // modal loop and the timer fires inside it. The timer holds a bare pointer to this object, which
  // therefore has to stay in place until the answer is given or the destructor runs.
  explicit DialogAnswer(std::function<void(GtkWidget*)> answer) : answer_(std::move(answer)) {
    source_ = g_timeout_add(50, &DialogAnswer::Poll, this);
  }
  // Drops the timer if no dialog ever showed. After an answer source_ is already 0, since GLib
  // removes a source whose callback returns FALSE and its id must not be removed again.
  ~DialogAnswer() {
    if (source_) g_source_remove(source_);
  }
  Seen seen;
  bool answered = false;

 private:
  // Returning TRUE keeps the timer for another look in 50 ms; returning FALSE ends it, and each
  // such path clears source_ first.
  static gboolean Poll(gpointer data) {
    auto* self = static_cast<DialogAnswer*>(data);
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* dialog = nullptr;
    // Only mapped windows count, so a dialog that is built but not yet on screen is left for a
    // later poll. There is no break: with several candidates the last in the list is taken.
    for (GList* w = windows; w; w = w->next)
      if ((GTK_IS_FILE_CHOOSER_DIALOG(w->data) || GTK_IS_FILE_SELECTION(w->data)) &&
          gtk_widget_get_mapped(GTK_WIDGET(w->data)))
        dialog = GTK_WIDGET(w->data);
    // The list belongs to the caller, the windows in it do not, so only the list is freed.
    g_list_free(windows);
    if (!dialog) return TRUE;
    // The older dialog does not implement the chooser interface, so it is handled before any
    // chooser call and never reaches Record.
    if (GTK_IS_FILE_SELECTION(dialog)) {
      self->seen.title = gtk_window_get_title(GTK_WINDOW(dialog));
      self->seen.fileSelection = true;
      self->answered = true;
      self->source_ = 0;
      self->answer_(dialog);
      return FALSE;
    }
    // The chooser takes its folder in a turn of the loop after it shows.
    gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
    g_free(folder);
    // The freed pointer is only tested for null, never read. Polls without a folder are repeated
    // up to the 99th; the 100th, after about five seconds of 50 ms turns, records the dialog
    // anyway with an empty folder, so the test fails on a check instead of hanging.
    if (!folder && ++self->waits_ < 100) return TRUE;
    self->Record(dialog);
    self->answered = true;
    self->source_ = 0;
    self->answer_(dialog);
    return FALSE;
  }

  // Runs before the answer touches the dialog, so the values are those the dialog opened with.
  void Record(GtkWidget* dialog) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    seen.title = gtk_window_get_title(GTK_WINDOW(dialog));
    seen.action = gtk_file_chooser_get_action(chooser);
    if (gchar* folder = gtk_file_chooser_get_current_folder(chooser)) {
      seen.folder = folder;
      g_free(folder);
    }
    if (seen.action == GTK_FILE_CHOOSER_ACTION_SAVE) {
      // The name entry is the chooser's focus when it saves.
      GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
      if (focus && GTK_IS_ENTRY(focus)) seen.currentName = gtk_entry_get_text(GTK_ENTRY(focus));
    }
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    for (GSList* f = filters; f; f = f->next) {
      GtkFileFilter* filter = GTK_FILE_FILTER(f->data);
      seen.filterNames.push_back(gtk_file_filter_get_name(filter));
      std::vector<std::string> passed;
      for (const char* name : kProbeNames) {
        GtkFileFilterInfo info = {};
        // Tells GTK which members of info are filled in; pattern rules are matched against the
        // display name, so no file needs to exist.
        info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
        info.display_name = name;
        if (gtk_file_filter_filter(filter, &info)) passed.push_back(name);
      }
      // Added even when nothing passed, which keeps the index in step with filterNames.
      seen.passed.push_back(passed);
    }
    g_slist_free(filters);
  }

  std::function<void(GtkWidget*)> answer_;
  guint source_ = 0;
  int waits_ = 0;
};

// Returns an answer that picks path and then presses OK. The path is copied into the closure
// because the dialog shows only later. It must contain a "/", as the save branch splits it there:
// "/t/draft.txt" gives the folder "/t" and the name "draft.txt".
std::function<void(GtkWidget*)> Choose(const std::string& path) {
  return [path](GtkWidget* dialog) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE) {
      // A file that does not exist yet is named as a user types it.
      std::string folder = path.substr(0, path.rfind('/'));
      gtk_file_chooser_set_current_folder(chooser, folder.c_str());
      gtk_file_chooser_set_current_name(chooser, path.substr(folder.size() + 1).c_str());
    } else {
      // The open and select-folder tests create their target beforehand, since this selects
      // something that exists.
      gtk_file_chooser_set_filename(chooser, path.c_str());
    }
    // Selecting takes turns of the loop in the chooser: the answer once
    // the chooser holds the path (or after a minute, when the test's
    // checks say what it held).
    struct Pending {
      GtkWidget* dialog;
      std::string path;
      int polls;
    };
    // The answer returns at once and this timer finishes the job from the dialog's own loop. A
    // lambda without captures is needed to convert to a GLib callback, so its state travels in a
    // heap object that is deleted on the one path that ends the timer.
    g_timeout_add(20, [](gpointer data) -> gboolean {
      Pending* pending = static_cast<Pending*>(data);
      gchar* held = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(pending->dialog));
      // The chooser gives null while nothing is selected, which counts as not there yet.
      bool there = held && pending->path == held;
      g_free(held);
      if (!there && ++pending->polls < 3000) return TRUE;
      gtk_dialog_response(GTK_DIALOG(pending->dialog), GTK_RESPONSE_OK);
      delete pending;
      return FALSE;
    }, new Pending{dialog, path, 0});
  };
}

void Cancel(GtkWidget* dialog) { gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL); }

// The file type list and the working directory belong to the whole process, so each test starts
// from two known types and the directory is put back afterwards.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinsLayer();
    // With a null buffer getcwd allocates the result, which TearDown frees.
    saved_ = getcwd(nullptr, 0);
    FileTypeList().clear();
    // One extension without a dot and one with it, so the filter test covers both spellings.
    RuntimeRegisterFileType(Str("Text").Storage(), Str("ttxt").Storage(), Str("TEXT").Storage(),
                            Str("txt;.text").Storage());
    RuntimeRegisterFileType(Str("Pictures").Storage(), Str("????").Storage(),
                            Str("PNGf").Storage(), Str("png").Storage());
    for (const char* name : {"notes.txt", "photo.png"}) WriteFile(tree.Path(name), "x");
  }
  void TearDown() override {
    FileTypeList().clear();
    // TearDown runs before the fixture's members are destroyed, so the process has left the
    // temporary folder by the time tree goes away.
    if (saved_) EXPECT_EQ(0, chdir(saved_));
    free(saved_);
  }

  RuntimeObject* NewDialog(ObjectDefinition* definition) {
    return DefinitionNewInstance(definition);
  }
  // Views the object's fields directly; valid only for instances of the dialog classes.
  static FolderItemDialogObject* Fields(RuntimeObject* o) {
    return reinterpret_cast<FolderItemDialogObject*>(o);
  }
  static void Set(stringStorage** field, const char* text) {
    // The old string is released first, as overwriting the pointer would lose the field's
    // reference to it.
    RuntimeUnlockString(*field);
    *field = Str(text).ExtractStringStorage();
  }

  // Nil becomes a readable text, so a failed comparison prints it instead of crashing.
  static std::string PathOf(RuntimeObject* item) {
    return item ? Text(string::Adopt(fileAbsolutePathGetter(item, 0))) : "(nil)";
  }

  TempTree tree;
  char* saved_ = nullptr;
};

TEST_F(FileDialogTest, AnOpenDialogHasAFilterPerFileTypeAndAnswersTheChosenFile) {
  REQUIRE_DISPLAY();
  RuntimeObject* dialog = NewDialog(OpenDialogClassDefinition());
  EXPECT_EQ(-1, Fields(dialog)->left);
  EXPECT_EQ(-1, Fields(dialog)->top);
  Set(&Fields(dialog)->title, "Pick one");
  Set(&Fields(dialog)->filter, "Text;Nothing;Pictures");
  Fields(dialog)->initialDirectory = FolderItemFromNativePath(Str(tree.root()));

  DialogAnswer answer(Choose(tree.Path("notes.txt")));
  RuntimeObject* chosen = FolderItemDialogShowModal(dialog);
  // Stops here if no dialog was answered, since seen would hold nothing but defaults.
  ASSERT_TRUE(answer.answered);
  EXPECT_EQ("Pick one", answer.seen.title);
  EXPECT_EQ(GTK_FILE_CHOOSER_ACTION_OPEN, answer.seen.action);
  // A name no type has is left out.
  EXPECT_EQ((std::vector<std::string>{"Text", "Pictures"}), answer.seen.filterNames);
  ASSERT_EQ(2u, answer.seen.passed.size());
  // "txt;.text" lets through "a.txt" and "c.text"; "b.TEXT" differs in case and stays out.
  EXPECT_EQ((std::vector<std::string>{"a.txt", "c.text"}), answer.seen.passed[0]);
  EXPECT_EQ((std::vector<std::string>{"d.png"}), answer.seen.passed[1]);
  // It opened in the initial directory, which stays the working one.
  EXPECT_EQ(tree.root(), answer.seen.folder);
  char* cwd = getcwd(nullptr, 0);
  EXPECT_EQ(tree.root(), cwd);
  free(cwd);

  EXPECT_EQ(tree.Path("notes.txt"), PathOf(chosen));
  EXPECT_EQ(chosen, Fields(dialog)->result);
  // The list of types lived for the run only.
  EXPECT_EQ(nullptr, Fields(dialog)->fileTypes);
  EXPECT_EQ(0, Fields(dialog)->fileTypeCount);

  // A second run that is cancelled drops the first result.
  DialogAnswer cancel(Cancel);
  EXPECT_EQ(nullptr, FolderItemDialogShowModal(dialog));
  EXPECT_TRUE(cancel.answered);
  EXPECT_EQ(nullptr, Fields(dialog)->result);
  // The caller's reference outlives the dialog's.
  RuntimeUnlockObject(dialog);
  EXPECT_EQ(tree.Path("notes.txt"), PathOf(chosen));
}

TEST_F(FileDialogTest, GetOpenFolderItemWithoutAFilterHasNoFiltersAndCancelGivesNil) {
  REQUIRE_DISPLAY();
  DialogAnswer answer(Cancel);
  RuntimeObject* chosen = RuntimeGetOpenFolderItem(nullptr);
  EXPECT_TRUE(answer.answered);
  EXPECT_TRUE(answer.seen.filterNames.empty());
  EXPECT_EQ(nullptr, chosen);
}

TEST_F(FileDialogTest, SaveDialogsSuggestTheNameAndSelectFolderDialogsAnswerFolders) {
  REQUIRE_DISPLAY();
  // No initial directory can be passed to this call, so the working directory decides where the
  // dialog opens and what seen.folder must be.
  ASSERT_EQ(0, chdir(tree.root().c_str()));
  DialogAnswer save(Choose(tree.Path("draft.txt")));
  RuntimeObject* saved = RuntimeGetSaveFolderItem(Str("Text").Storage(), Str("draft.txt").Storage());
  EXPECT_TRUE(save.answered);
  EXPECT_EQ(GTK_FILE_CHOOSER_ACTION_SAVE, save.seen.action);
  EXPECT_EQ("draft.txt", save.seen.currentName);
  EXPECT_EQ(tree.root(), save.seen.folder);
  EXPECT_EQ((std::vector<std::string>{"Text"}), save.seen.filterNames);
  EXPECT_EQ(tree.Path("draft.txt"), PathOf(saved));
  RuntimeUnlockObject(saved);

  ASSERT_EQ(0, mkdir(tree.Path("album").c_str(), 0755));
  DialogAnswer folder(Choose(tree.Path("album")));
  RuntimeObject* chosen = RuntimeSelectFolder();
  EXPECT_EQ(GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, folder.seen.action);
  // A chosen folder's path ends in a slash, although the chooser was given it without one.
  EXPECT_EQ(tree.Path("album") + "/", PathOf(chosen));
  RuntimeUnlockObject(chosen);
}

// Picture export in the drawing layer, below this one, asks through the
// runtime's hooks.
TEST_F(FileDialogTest, LowerLayersAskForAFileAndWriteBitmapsThroughTheHooks) {
  REQUIRE_DISPLAY();
  RegisterFilesLayer();
  ASSERT_EQ(0, chdir(tree.root().c_str()));
  DialogAnswer answer(Choose(tree.Path("export.bmp")));
  RuntimeObject* item = FilesLayer().askSaveFolderItem(Str("Export Image As:"),
                                                       Str("Untitled Image.bmp"));
  EXPECT_EQ("Export Image As:", answer.seen.title);
  EXPECT_EQ("Untitled Image.bmp", answer.seen.currentName);
  ASSERT_NE(nullptr, item);
  EXPECT_EQ(tree.Path("export.bmp"), Text(string::Adopt(fileAbsolutePathGetter(item, 0))));

  static const uint8_t kOnePixel[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                                      40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,
                                      0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x20, 0x30, 0};
  RuntimeObject* picture = PictureFromBMP(kOnePixel, sizeof kOnePixel);
  ASSERT_NE(nullptr, picture);
  EXPECT_TRUE(FilesLayer().savePicture(item, picture, 0));
  std::string saved = ReadFile(tree.Path("export.bmp"));
  ASSERT_EQ(58u, saved.size());
  // The length is given explicitly because the last byte is zero and would otherwise end the
  // string after three bytes.
  EXPECT_EQ(std::string("\x10\x20\x30\0", 4), saved.substr(54));
  RuntimeUnlockObject(picture);
  RuntimeUnlockObject(item);
}

// The older dialog, which GTK versions without the chooser get: no
// filters, the suggested name in its entry, a folder is no answer.
TEST_F(FileDialogTest, WithoutTheChooserTheFileSelectionDialogAnswers) {
  REQUIRE_DISPLAY();
  FileChooserUseFileSelection(true);
  ASSERT_EQ(0, chdir(tree.root().c_str()));
  std::string suggested;
  // The inner closure copies path, which may be a temporary of the call, but refers to suggested,
  // which outlives both dialogs. The suggestion is read before the entry is overwritten.
  auto answerWith = [&suggested](const std::string& path) {
    return [&suggested, path](GtkWidget* dialog) {
      GtkFileSelection* selection = GTK_FILE_SELECTION(dialog);
      suggested = gtk_file_selection_get_filename(selection);
      gtk_file_selection_set_filename(selection, path.c_str());
      gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    };
  };
  DialogAnswer save(answerWith(tree.Path("kept.txt")));
  RuntimeObject* saved = RuntimeGetSaveFolderItem(Str("Text").Storage(), Str("draft.txt").Storage());
  EXPECT_TRUE(save.seen.fileSelection);
  EXPECT_EQ(tree.Path("draft.txt"), suggested);
  EXPECT_EQ(tree.Path("kept.txt"), PathOf(saved));
  RuntimeUnlockObject(saved);

  ASSERT_EQ(0, mkdir(tree.Path("sub").c_str(), 0755));
  // The trailing slash makes the entry name a folder rather than a file, so OK yields nil.
  DialogAnswer folder(answerWith(tree.Path("sub") + "/"));
  EXPECT_EQ(nullptr, RuntimeGetOpenFolderItem(Str("Text").Storage()));
  EXPECT_TRUE(folder.seen.fileSelection);
  // The switch stays on across dialogs, so it is turned off for the tests that expect the chooser.
  FileChooserUseFileSelection(false);
}

// Needs no display, because the call ends before any dialog is made. A single report carries both
// the failed condition and the explanation, hence one text and one match for each.
TEST_F(FileDialogTest, TheAbstractClassIsReportedAndShowsNothing) {
  FailureCapture failures;
  RuntimeObject* dialog = NewDialog(FolderItemDialogClassDefinition());
  EXPECT_EQ(nullptr, FolderItemDialogShowModal(dialog));
  ASSERT_EQ(1u, failures.texts().size());
  EXPECT_EQ(1, failures.Count("-1 != mType"));
  EXPECT_EQ(1, failures.Count("It looks like you're trying to use the abstract FolderItemDialog "
                              "class instead of a concrete class"));
  RuntimeUnlockObject(dialog);
}

}  // namespace
