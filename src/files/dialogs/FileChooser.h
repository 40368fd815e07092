// The GTK side of the file dialogs: one modal dialog, the GTK file chooser
// when the installed GTK has its functions, else the older file-selection
// dialog (which has no filters). The dialog opens in the working directory.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "support/strings/String.h"

// One filter of the chooser: a name and its file-name patterns.
struct FileChooserFilter {
  std::string name;  // UTF-8
  std::vector<std::string> patterns;
};

struct FileChooserRequest {
  int32_t kind;  // FolderItemDialogKind: open, save or select folder
  string title;
  string suggestedName;  // save dialogs only
  std::vector<FileChooserFilter> filters;
};

// Runs the dialog until the user answers. True with the chosen path (in
// the file system's encoding) when the user accepted a name; false when
// the user cancelled or closed the dialog, when an open or save dialog was
// given a folder, or when there is no display.
bool FileChooserRun(const FileChooserRequest& request, std::string* path);

// The patterns of a file type's ";"-separated extension list: "*" and the
// field when it begins with ".", else "*." and the field; empty fields are
// left out.
std::vector<std::string> FileChooserPatterns(const string& extensions);

// Tests: with on, the older file-selection dialog runs as on a GTK that
// lacks the chooser.
void FileChooserUseFileSelection(bool on);
