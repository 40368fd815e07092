// A background task that keeps trying to delete a file until the deletion
// succeeds, then deletes itself: for probe files that something else still
// held open when they were to go.
#pragma once
#include "runtime/tasks/BackgroundTask.h"

class FolderItemImp;

class TempFileDeleter : public BackgroundTask {
 public:
  // Takes over item.
  explicit TempFileDeleter(FolderItemImp* item);
  ~TempFileDeleter() override;
  // One attempt; after a successful one the task is gone.
  void Service() override;

  FolderItemImp* item;  // owned
};
