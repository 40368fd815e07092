// Where a plug-in library becomes something the dynamic loader can open,
// by a descriptor of the very bytes that are checked: the loader is handed
// "/proc/self/fd/N", so no name is looked up between the check and the
// load. A library the image carries lies in an anonymous memory file
// (memfd) where the system has one, so that nothing exists on disk at all;
// else in a file of a folder of its own inside the process's private
// temporary folder (made relative to that folder, where nobody else can
// plant or swap anything), removed with its folder as soon as the dynamic
// loader has opened it. Either way the image keeps the descriptor, through
// which the plug-in can read its library (/proc/self/fd/N) for as long as
// it is loaded.
#pragma once
#include <stdint.h>

#include <string>

#include "support/strings/String.h"

class PluginLibraryImage {
 public:
  PluginLibraryImage() = default;
  // Removes a file that is left, and closes a descriptor not handed over.
  ~PluginLibraryImage();
  PluginLibraryImage(const PluginLibraryImage&) = delete;
  PluginLibraryImage& operator=(const PluginLibraryImage&) = delete;

  // Writes the library's bytes under its stored name. False with the reason.
  bool Write(const string& name, const uint8_t* bytes, uint32_t length, string* reason);

  enum class Found { kNone, kOpened, kFailed };
  // Developers may try a plug-in without relinking the image: when the
  // environment variable QNPLUGINDIR names a folder that holds a file of the
  // stored name, that file is opened (PlantedLinks.h: a link another user
  // planted on the way is not followed) and used instead of the library the
  // image carries. Nothing else is ever looked for outside the image (in
  // particular not the current folder, which could hold anybody's code).
  // kNone when there is no such file; kFailed with the reason when it is
  // there but cannot be opened.
  Found OpenDevelopmentLibrary(const string& name, string* reason);
  // The path QNPLUGINDIR gave the library opened, else empty.
  const string& DevelopmentPath() const { return mDevelopmentPath; }

  // The bytes written or opened, for the check (-1 before).
  int Descriptor() const { return mDescriptor; }
  // The path to hand to dlopen: "/proc/self/fd/N" of the descriptor.
  const string& LoadPath() const { return mLoadPath; }
  // Called when dlopen has returned: a file written for it goes now.
  void Loaded();
  // The path that names the library's bytes from now on: the descriptor's
  // /proc/self/fd entry while it is open and the system shows it, else the
  // load path.
  string PathForPlugin() const;
  // Hands the descriptor over (-1 when there is none); the caller closes it
  // when the library is closed, and not before: the dynamic loader knows the
  // library by that path, and would take a later library opened by the same
  // number for it.
  int TakeDescriptor();
  // Whether the bytes lie in an anonymous memory file.
  bool InMemory() const { return mInMemory; }
  // The file written, until it is removed (else empty).
  const string& FilePath() const { return mFilePath; }

  // Test seam: write files only, as on a system without memory files.
  static void UseFilesOnly(bool filesOnly);

 private:
  bool WriteToMemory(const string& name, const uint8_t* bytes, uint32_t length);
  bool WriteToFile(const string& name, const uint8_t* bytes, uint32_t length, string* reason);
  void Hold(int fd);
  void RemoveFile();

  int mDescriptor = -1;
  bool mInMemory = false;
  string mLoadPath;
  string mDevelopmentPath;
  // The file written: its path, the private folder (open), the folder of
  // its own in it and the file's name there, until removed.
  string mFilePath;
  int mPrivateFolder = -1;
  std::string mFolderName;
  int mOwnFolder = -1;
  std::string mFileName;
};
