// A file or folder of the Unix file system, named by its absolute path.
// Paths are bytes: nativePath is tagged ASCII when every byte is, UTF-8
// otherwise. A path that names an existing folder ends with "/" (the
// constructor and CreateAsFolder add it); the root is "/".
//
// No file name ever reaches a shell: copying, moving, changing modes and
// launching are system calls or programs started with an argument vector.
// Every operation looks the item's path up once and acts on what it found
// (UnixPlaces.h); none follows a link another user may have planted in a
// folder others may write: it fails with EACCES in lastError instead.
#pragma once
#include <memory>
#include <string>

#include "files/imp/FolderItemImp.h"

class FolderListing;

class FolderItemImpUnix : public FolderItemImp {
 public:
  // A path that does not begin with "/" is taken relative to the
  // application's folder (not the working directory). When errorOut is
  // given it becomes true when the path cannot be examined for another
  // reason than its absence, false when nothing is there; it is left as it
  // was when the path exists.
  explicit FolderItemImpUnix(const string& path, bool* errorOut = nullptr);
  FolderItemImpUnix(const FolderItemImpUnix& other);
  // The item of a path just looked at (absolute bytes), a "/" added for a
  // folder: no look of its own.
  struct Looked {};
  FolderItemImpUnix(Looked, const std::string& bytes, bool folder);
  ~FolderItemImpUnix() override;

  // Paths, names and save information (FolderItemImpUnix.cpp,
  // FolderItemImpUnixSaveInfo.cpp).
  FolderItemImp& Assign(const FolderItemImp& other) override;
  FolderItemImp* Clone() const override;
  string GetName() override;
  bool SetName(const string& name) override;
  string GetPath() override { return nativePath; }
  string GetDisplayName() override { return GetName(); }
  bool SetDisplayName(const string& name) override { return SetName(name); }
  string GetSaveInfo(FolderItemImp* relativeTo, int32_t mode) override;
  FolderItemImp* GetParent() override;
  int32_t GetCount() override;
  FolderItemImp* GetItem(int32_t index, bool resolveAlias) override;
  FolderItemImp* GetChild(const string& name, int32_t flags) override;

  // Metadata (FolderItemImpUnixMetadata.cpp).
  bool Exists() override;
  bool IsAlias() override;
  bool IsDirectory() override;
  bool IsVisible() override;
  bool SetVisible(bool visible) override;
  bool IsLocked() override;
  // No lock to set: true when the item already is as asked, else false
  // with EOPNOTSUPP.
  bool SetLocked(bool locked) override;
  string GetOwner() override;
  string GetGroup() override;
  bool SetOwner(const string& user) override;
  bool SetGroup(const string& group) override;
  int32_t GetPermissions() override;
  bool SetPermissions(int32_t mode) override;
  double GetCreationDate() override;
  // The system keeps no creation date to set: true when the date is the
  // one the item has, else false with EOPNOTSUPP.
  bool SetCreationDate(double date) override;
  double GetModificationDate() override;
  bool SetModificationDate(double date) override;
  int32_t GetLength() override;
  bool SetLength(int32_t length) override;
  bool IsReadable() override;
  // Whether the file may be written, or a new file made in the folder (for
  // a folder, or a name not taken yet), as the system judges it from modes,
  // owners and the mount (faccessat with the effective ids): nothing is
  // made to find out. False with the reason in lastError.
  bool IsWriteable() override;
  string GetType() override;

  // File operations (FolderItemImpUnixOperations.cpp; copy and move in
  // FolderItemImpUnixCopy.cpp).
  RandomAccessMechanism* OpenStream(bool dataFork, bool writable) override;
  RandomAccessMechanism* CreateFile(const string& typeName) override;
  bool CreateAsFolder() override;
  bool Delete() override;
  // The recursive delete: the folder the path names, looked up once, is
  // emptied by descriptors all the way down (support/streams/
  // FolderTrees.h), never by a path, so no folder swapped for a link while
  // it runs leads it outside; then the item itself goes. ENOENT for a
  // missing path, ENOTDIR for a file.
  bool DeleteTree() override;
  // Into a destination that is a folder, under this item's name; a folder
  // another user may have put at the destination's name in a shared folder
  // is refused (EACCES). A move to another file system copies and removes
  // by descriptors.
  bool CopyFileTo(FolderItemImp* destination) override;
  bool MoveFileTo(FolderItemImp* destination) override;
  bool Launch(const string& parameters, bool activate) override;
  void MakeExecutable() override;
  FolderItemImp* FindFolder(int32_t folderCode) override;
  // The item the link names, resolved against the link's own folder when
  // its text is relative; null when this is no link.
  FolderItemImp* ResolveAlias() override;

  // Pictures and sounds (FolderItemImpUnixMedia.cpp). Formats other than 0
  // raise UnsupportedFormatException.
  RuntimeObject* OpenAsPicture(int32_t format) override;
  RuntimeObject* OpenAsSound() override;
  bool SaveAsPicture(RuntimeObject* picture, int32_t format) override;
  // No JPEG writer here: nothing is written, and lastError says so
  // (EOPNOTSUPP) rather than leaving the save looking done.
  bool SaveAsJPEG(RuntimeObject* picture) override;

  // A text field's whole text from this file, or into it (made anew, type
  // "text"): false when the field has no edit pane, the file cannot be
  // opened or made, or the read, write or close fails (lastError then
  // holds the reason when the system gave one). FolderItemImpUnixText.cpp.
  bool OpenStyledEditField(RuntimeObject* editField) override;
  bool SaveStyledEditField(RuntimeObject* editField) override;

  // The path of this item relative to the folder of base, with "\" between
  // components and "..\" for each step up.
  virtual string GetRelativePath(FolderItemImp* base);

  // AppendToTextFile's stream: the file opened for reading and writing at
  // its end, made when missing, in one open judged as a creation (a file
  // another user left in a shared folder is not written); null with
  // lastError.
  RandomAccessMechanism* OpenToAppend();

  // The path as the system calls take it.
  const char* Path() const { return nativePath.CString(); }
  // The path without a trailing "/" (the root keeps it): the link itself,
  // where a trailing "/" would name what it points to.
  std::string LinkPath() const;

  string nativePath;

 private:
  // The folder's entries as the last Count or Item read them (kept while
  // the folder is unchanged: FolderListing.h); not copied with the item.
  std::unique_ptr<FolderListing> listing;
};

class PlantedLinkFreePlace;
// The item the link at place names (the place holds the link itself, looked
// up once: its text is read from that look), resolved against the folder of
// linkPath when the text is relative; null with the reason in *error when
// the link belongs to another user who may have planted it (EACCES) or
// cannot be read.
FolderItemImp* ItemOfLink(const PlantedLinkFreePlace& place, const std::string& linkPath,
                          int32_t* error);

// The item a path names (a relative one under the application's folder),
// a link at its last name resolved when resolveAlias is set, from one look
// of the path where its last name is no link. *errorOut as for the
// constructor.
FolderItemImp* FolderItemImpUnixForPath(const string& path, bool resolveAlias, bool* errorOut);

// The executable's own item (its path as found, nothing added).
FolderItemImp* FolderItemImpUnixNewForApplication();
// The item a file URL names ("file:////tmp/x%20y/"), or null.
FolderItemImp* FolderItemImpUnixFromURL(const string& url);
// The item save information names, relative to relativeTo (may be null);
// null when the bytes are not sound save information.
FolderItemImp* FolderItemImpUnixFromSaveInfo(const string& saveInfo, FolderItemImp* relativeTo);
