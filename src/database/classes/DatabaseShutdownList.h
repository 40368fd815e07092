// Every database and cursor attached to an engine is listed here, so that
// all are closed when the application quits, cursors before databases,
// even those the application never closed. The lists hold no references:
// each object leaves its list when it is closed, and the destructors of
// Database and DatabaseCursor close, so no entry outlives its object.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "runtime/loop/ShutdownTask.h"

class dbShutdownContext : public runShutdownTask {
 public:
  dbShutdownContext();
  // Closes every listed cursor, then every listed database.
  ~dbShutdownContext() override;

  struct Node {
    Node* next;
    RuntimeObject* object;
  };
  dbShutdownContext* nextContext = nullptr;
  Node* databases = nullptr;
  Node* cursors = nullptr;
};

// The one context, made (and registered as a shutdown task) on first use.
dbShutdownContext* dbShutdownContextGet();
void dbShutdownContextAddDatabase(dbShutdownContext* context, RuntimeObject* db);
void dbShutdownContextAddCursor(dbShutdownContext* context, RuntimeObject* cursor);
// Unlink the object's first node in every context; an object on no list is
// ignored.
void dbShutdownContextRemoveDatabase(RuntimeObject* db);
void dbShutdownContextRemoveCursor(RuntimeObject* cursor);
// Closes every listed cursor whose owning database is db.
void dbShutdownContextCloseCursorsOf(RuntimeObject* db);
// Whether the object is listed (for tests and checks).
bool dbShutdownContextListsDatabase(RuntimeObject* db);
bool dbShutdownContextListsCursor(RuntimeObject* cursor);
