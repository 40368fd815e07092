// The modal GTK dialog behind FolderItemDialog. The chooser's functions are
// looked up by name, each once, so that a GTK without them still gets the
// older file-selection dialog.
#include "files/dialogs/FileChooser.h"

#include <gtk/gtk.h>
#include <string.h>

#include "files/dialogs/FolderItemDialog.h"
#include "files/types/FileTypeRegistry.h"
#include "support/report/FailureReport.h"
#include "support/platform/GLibOwners.h"
#include "support/streams/PlantedLinks.h"
#include "ui/gtk/GTKSymbol.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __lsan_disable(void);
extern "C" void __lsan_enable(void);
#endif

namespace {

// The responses of the dialog's two buttons.
enum { kResponseAccept = GTK_RESPONSE_OK, kResponseCancel = GTK_RESPONSE_CANCEL };

typedef GtkWidget* (*DialogNew)(const gchar*, GtkWindow*, GtkFileChooserAction, const gchar*, ...);
typedef void (*SetText)(GtkFileChooser*, const gchar*);
typedef gboolean (*SetFolder)(GtkFileChooser*, const gchar*);
typedef gchar* (*GetFilename)(GtkFileChooser*);
typedef GtkFileFilter* (*FilterNew)();
typedef void (*FilterText)(GtkFileFilter*, const gchar*);
typedef void (*AddFilter)(GtkFileChooser*, GtkFileFilter*);

struct ChooserFunctions {
  DialogNew dialogNew;
  SetText setCurrentName;
  GetFilename getFilename;
  SetFolder setCurrentFolder;
  FilterNew filterNew;
  FilterText filterSetName;
  FilterText filterAddPattern;
  AddFilter addFilter;

  bool HaveChooser() const { return dialogNew && setCurrentName && getFilename; }
  bool HaveFilters() const { return filterNew && filterSetName && filterAddPattern && addFilter; }
};

bool gUseFileSelection = false;

const ChooserFunctions& Chooser() {
  static const ChooserFunctions functions = {
      (DialogNew)GTKSymbol(0, "gtk_file_chooser_dialog_new"),
      (SetText)GTKSymbol(0, "gtk_file_chooser_set_current_name"),
      (GetFilename)GTKSymbol(0, "gtk_file_chooser_get_filename"),
      (SetFolder)GTKSymbol(0, "gtk_file_chooser_set_current_folder"),
      (FilterNew)GTKSymbol(0, "gtk_file_filter_new"),
      (FilterText)GTKSymbol(0, "gtk_file_filter_set_name"),
      (FilterText)GTKSymbol(0, "gtk_file_filter_add_pattern"),
      (AddFilter)GTKSymbol(0, "gtk_file_chooser_add_filter"),
  };
  return functions;
}

// Text for GTK: UTF-8, zero-terminated.
std::string Utf8(const string& text) {
  string utf8 = text.GetUTF8String();
  return std::string(utf8.CString(), (size_t)utf8.Length());
}

GtkWidget* NewChooser(const ChooserFunctions& f, const FileChooserRequest& request) {
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* accept = GTK_STOCK_OPEN;
  if (request.kind == kDialogSave) {
    action = GTK_FILE_CHOOSER_ACTION_SAVE;
    accept = GTK_STOCK_SAVE;
  } else if (request.kind == kDialogSelectFolder) {
    action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
  }
  std::string title = Utf8(request.title);
  GtkWidget* dialog = f.dialogNew(title.c_str(), nullptr, action, accept, kResponseAccept,
                                  GTK_STOCK_CANCEL, kResponseCancel, nullptr);
  // Return in the name entry accepts, as the accept button does.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), kResponseAccept);
  // The dialog opens in the working directory (which an initial directory
  // set), rather than wherever GTK would start.
  if (f.setCurrentFolder) {
    GCharPtr cwd(g_get_current_dir());
    f.setCurrentFolder(GTK_FILE_CHOOSER(dialog), cwd.get());
  }
  if (request.kind != kDialogSelectFolder && !request.filters.empty()) {
    if (!f.HaveFilters()) {
      QNReportAssertion(__FILE__, __LINE__,
                        "gtk_file_chooser_add_filter_dyn and gtk_file_filter_new_dyn and "
                        "gtk_file_filter_set_name_dyn and gtk_file_filter_add_pattern_dyn");
    } else {
      for (const FileChooserFilter& filter : request.filters) {
        GtkFileFilter* gtkFilter = f.filterNew();
        f.filterSetName(gtkFilter, filter.name.c_str());
        for (const std::string& pattern : filter.patterns)
          f.filterAddPattern(gtkFilter, pattern.c_str());
        f.addFilter(GTK_FILE_CHOOSER(dialog), gtkFilter);  // the chooser sinks it
      }
    }
  }
  if (request.kind == kDialogSave) {
    std::string name = Utf8(request.suggestedName);
    GCharPtr native(g_filename_from_utf8(name.c_str(), -1, nullptr, nullptr, nullptr));
    // The chooser takes the name in UTF-8; the conversion only proves that
    // the name can stand in the file system.
    if (native) f.setCurrentName(GTK_FILE_CHOOSER(dialog), name.c_str());
  }
  return dialog;
}

GtkWidget* NewFileSelection(const FileChooserRequest& request) {
  std::string title = Utf8(request.title);
  GtkWidget* dialog = gtk_file_selection_new(title.c_str());
  if (request.kind == kDialogSave) {
    std::string name = Utf8(request.suggestedName);
    GCharPtr native(g_filename_from_utf8(name.c_str(), -1, nullptr, nullptr, nullptr));
    if (native) gtk_file_selection_set_filename(GTK_FILE_SELECTION(dialog), native.get());
  }
  return dialog;
}

}  // namespace

std::vector<std::string> FileChooserPatterns(const string& extensions) {
  std::vector<std::string> patterns;
  for (const string& field : FileTypeListFields(extensions)) {
    std::string text = Utf8(field);
    if (text.empty()) continue;
    patterns.push_back(text[0] == '.' ? "*" + text : "*." + text);
  }
  return patterns;
}

void FileChooserUseFileSelection(bool on) { gUseFileSelection = on; }

bool FileChooserRun(const FileChooserRequest& request, std::string* path) {
  path->clear();
  // Without a display there is nobody to ask. (This also starts the GUI
  // before the chooser's functions are looked up in its libraries.)
  if (!gdk_display_get_default()) return false;
  const ChooserFunctions& f = Chooser();
  bool chooser = f.HaveChooser() && !gUseFileSelection;
  GtkWidget* dialog = chooser ? NewChooser(f, request) : NewFileSelection(request);
#if defined(__SANITIZE_ADDRESS__)
  // GTK 2's file chooser leaks on its own: the completion of its name entry
  // drops the strings it builds for the files it lists, and its teardown
  // drops a content type it guesses for a listed file (in functions of
  // GTK's without a symbol, so a suppression cannot name them, and GLib's
  // allocations show no deeper stack than g_malloc to the leak checker).
  // What is allocated while the dialog runs and is destroyed is left out of
  // the leak check; everything around it is checked.
  __lsan_disable();
#endif
  gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  GCharPtr chosen;
  if (response == kResponseAccept) {
    chosen.reset(chooser ? f.getFilename(GTK_FILE_CHOOSER(dialog))
                         : g_strdup(gtk_file_selection_get_filename(GTK_FILE_SELECTION(dialog))));
  }
  gtk_widget_destroy(dialog);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
  if (chosen) *path = chosen.get();
  // A folder where a file was asked for is no answer.
  PlantedLinkFreePlace place;
  if (request.kind != kDialogSelectFolder && !path->empty() &&
      (path->back() == '/' ||
       (ReachWithoutPlantedLinks(path->c_str(), LastLink::kFollow, &place, true) &&
        place.IsFolder())))
    path->clear();
  return !path->empty();
}
