// Where a plug-in library carried by the image becomes something the
// dynamic loader can open, without outliving the process: an anonymous
// memory file (memfd) where the system has one, so that nothing exists on
// disk at all; else a file in a private folder of its own (made by mkdtemp,
// so no other user can plant or swap a file in it), removed with its folder
// as soon as the dynamic loader has opened it. Either way the image keeps a
// descriptor of the bytes, through which the plug-in can read its library
// (/proc/self/fd/N) for as long as it is loaded.
#pragma once
#include <stdint.h>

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
  // The path to check and to hand to dlopen.
  const string& LoadPath() const { return mLoadPath; }
  // Called when dlopen has returned: a file written for it goes now.
  void Loaded();
  // The path that names the library's bytes from now on: the descriptor's
  // /proc/self/fd entry while it is open and the system shows it, else the
  // load path.
  string PathForPlugin() const;
  // Hands the descriptor over (-1 when there is none); the caller closes it
  // when the library is closed.
  int TakeDescriptor();
  // Whether the bytes lie in an anonymous memory file.
  bool InMemory() const { return mInMemory; }

  // Test seam: write files only, as on a system without memory files.
  static void UseFilesOnly(bool filesOnly);

 private:
  bool WriteToMemory(const string& name, const uint8_t* bytes, uint32_t length);
  bool WriteToFile(const string& name, const uint8_t* bytes, uint32_t length, string* reason);
  void RemoveFile();

  int mDescriptor = -1;
  bool mInMemory = false;
  string mLoadPath;
  string mFile;    // the file written (and its folder), until removed
  string mFolder;
};

// Developers may try a plug-in without relinking the image: when the
// environment variable QNPLUGINDIR names a folder that holds a library of
// the stored name, that library is opened instead of the one the image
// carries. Nothing else is ever looked for outside the image (in
// particular not the current folder, which could hold anybody's code).
// The path of that library, or the empty string.
string PluginDevelopmentOverride(const string& name);
