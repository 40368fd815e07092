// The file-system side of a FolderItem: it names one file or folder, answers
// questions about it and acts on it. Unix items and the items of virtual
// volumes implement it; every operation has a default here, so an
// implementation overrides only what its medium supports, and a few
// defaults are whole algorithms written on the other operations (copy
// through streams, move as copy and delete, recursive delete, write test,
// file URL).
//
// Plug-ins call these operations by slot number: the virtual functions stand
// in the order of files/imp/FolderItemImpRecord.h, which a unit test checks.
// Never insert, remove or reorder one.
//
// Failures are results: an operation answers false, null, 0 or the empty
// string and leaves the platform error number in lastError; a successful
// operation leaves lastError as it was.
#pragma once
#include <stdint.h>

#include <memory>
#include <vector>

#include "support/streams/RandomAccessMechanism.h"
#include "support/strings/String.h"

struct RuntimeObject;

// Four-character code of an item that has none.
constexpr uint32_t kUnknownFourCharCode = 0x3F3F3F3F;  // "????"

class FolderItemImp {
 public:
  FolderItemImp() = default;
  // The other item's state through Assign (the table is this class's).
  FolderItemImp(const FolderItemImp& other) : lastError(0) { Assign(other); }
  FolderItemImp& operator=(const FolderItemImp&) = delete;

  virtual ~FolderItemImp() {}
  virtual FolderItemImp& Assign(const FolderItemImp& other);
  virtual FolderItemImp* Clone() const;
  virtual bool Exists();
  virtual bool IsAlias();
  virtual bool IsDirectory();
  virtual bool IsVirtual() const;
  virtual bool IsSpareFlag();
  virtual string GetName();
  // True when the item now has the new name.
  virtual bool SetName(const string& name);
  // The absolute native path.
  virtual string GetPath();
  virtual string GetDisplayName();
  virtual bool SetDisplayName(const string& name);
  virtual bool GetExtensionVisible();
  virtual bool SetExtensionVisible(bool visible);
  virtual int32_t GetPermissions();
  virtual bool SetPermissions(int32_t mode);
  virtual bool SetOwner(const string& user);
  virtual string GetOwner();
  virtual bool SetGroup(const string& group);
  virtual string GetGroup();
  virtual bool IsVisible();
  virtual bool SetVisible(bool visible);
  virtual bool IsLocked();
  virtual bool SetLocked(bool locked);
  // The name of the registered file type the item belongs to.
  virtual string GetType();
  // The save-information bytes (files/unix/SaveInfoFormat.h); relativeTo
  // may be null.
  virtual string GetSaveInfo(FolderItemImp* relativeTo, int32_t mode);
  virtual string GetShellPath();
  virtual string GetURLPath();
  virtual uint32_t GetMacType();
  virtual bool SetMacType(uint32_t code);
  virtual uint32_t GetMacCreator();
  virtual bool SetMacCreator(uint32_t code);
  // Dates are the dialect's date seconds.
  virtual double GetCreationDate();
  virtual bool SetCreationDate(double date);
  virtual double GetModificationDate();
  virtual bool SetModificationDate(double date);
  virtual int32_t GetVRefNum();
  virtual int32_t GetDirID();
  virtual int32_t GetSpareValueA();
  virtual int32_t GetSpareValueB();
  virtual bool IsReadable();
  virtual bool IsWriteable();
  virtual int32_t GetLength();
  virtual bool SetLength(int32_t length);
  virtual int32_t GetResourceForkLength();
  // A new byte stream owned by the caller, or null.
  virtual RandomAccessMechanism* OpenStream(bool dataFork, bool writable);
  virtual int32_t GetSpareValueC();
  // New items owned by the caller, or null.
  virtual FolderItemImp* GetParent();
  virtual FolderItemImp* FindFolder(int32_t folderCode);
  virtual int32_t GetCount();
  virtual FolderItemImp* GetItem(int32_t index, bool resolveAlias);
  virtual FolderItemImp* GetChild(const string& name, int32_t flags);
  // The item a link names (a new item), null when there is none; the
  // default answers this item itself, so callers compare before deleting.
  virtual FolderItemImp* ResolveAlias();
  virtual void SpareHook();
  virtual void MakeExecutable();
  virtual bool CreateAsFolder();
  virtual RandomAccessMechanism* CreateFile(const string& typeName);
  virtual bool Delete();
  virtual bool DeleteTree();
  virtual bool CopyFileTo(FolderItemImp* destination);
  virtual bool MoveFileTo(FolderItemImp* destination);
  virtual bool Launch(const string& parameters, bool activate);
  virtual int32_t GetSpareValueD();
  virtual bool OpenStyledEditField(RuntimeObject* editField);
  virtual RuntimeObject* OpenAsPicture(int32_t format);
  virtual RuntimeObject* OpenAsMovie();
  virtual RuntimeObject* OpenAsSound();
  virtual RuntimeObject* OpenAsJPEG();
  virtual bool SaveAsPicture(RuntimeObject* picture, int32_t format);
  virtual bool SaveAsJPEG(RuntimeObject* picture);
  virtual bool SaveStyledEditField(RuntimeObject* editField);

  int32_t lastError = 0;  // errno of the last failed operation, or 0

 protected:
  // The recursive delete of this folder once its children are collected:
  // each child folder with its own DeleteTree, any other child (a link
  // included, which is never followed) with Delete, up to the first
  // failure; then this folder, in any case.
  using Children = std::vector<std::unique_ptr<FolderItemImp>>;
  bool DeleteTreeOf(const Children& children);
};

// The base name of the write test's probe files.
extern const char kWriteTestProbeName[];
