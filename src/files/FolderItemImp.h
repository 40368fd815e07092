// The file-system side of a FolderItem: what the item names and how to
// reach it. (Placeholder until the files layer exists: a Unix path only.)
#pragma once
#include "support/String.h"

class FolderItemImp {
 public:
  virtual ~FolderItemImp() {}
  virtual FolderItemImp* Clone() const = 0;
  // The item's absolute path.
  virtual string GetPath() const = 0;
};

class FolderItemImpUnix : public FolderItemImp {
 public:
  // A path that does not begin with "/" is taken against the current
  // working directory. When errorOut is given it becomes true when the path
  // cannot be examined for another reason than its absence.
  explicit FolderItemImpUnix(const string& path, bool* errorOut = nullptr);
  FolderItemImp* Clone() const override;
  string GetPath() const override { return nativePath; }

  string nativePath;
};
