/*
 * Turns a path into an absolute native one, taking relative paths from the working directory and
 * an empty one as that directory itself.
 */
#include "files/FolderItemImp.h"

#include <errno.h>
#include <glib.h>
#include <sys/stat.h>

FolderItemImpUnix::FolderItemImpUnix(const string& path, bool* errorOut) {
  const char* text = path.CString();
  if (text[0] == '/') {
    nativePath = path;
  } else {
    char* cwd = g_get_current_dir();
    char* joined = text[0] ? g_build_filename(cwd, text, nullptr) : g_strdup(cwd);
    nativePath = string(joined);
    g_free(joined);
    g_free(cwd);
  }
  struct stat info;
  bool found = stat(nativePath.CString(), &info) == 0;
  // A folder's path ends with "/".
  if (found && S_ISDIR(info.st_mode) && nativePath.CString()[nativePath.Length() - 1] != '/')
    nativePath += "/";
  // A missing file is no error. When stat fails, the folder check stops at found, so errno is
  // still stat's.
  if (errorOut && !found) *errorOut = errno != ENOENT;
}

FolderItemImp* FolderItemImpUnix::Clone() const { return new FolderItemImpUnix(*this); }
