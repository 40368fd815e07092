#include "database/classes/DatabaseShutdownList.h"

#include <stdio.h>

#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"

namespace {

dbShutdownContext* gContexts = nullptr;  // every context, newest first
dbShutdownContext* gInstance = nullptr;

void Push(dbShutdownContext::Node** list, RuntimeObject* object) {
  *list = new dbShutdownContext::Node{*list, object};
}

// Unlinks the first node that holds the object; answers whether one did.
bool Unlink(dbShutdownContext::Node** list, RuntimeObject* object) {
  for (dbShutdownContext::Node** link = list; *link; link = &(*link)->next) {
    if ((*link)->object != object) continue;
    dbShutdownContext::Node* node = *link;
    *link = node->next;
    delete node;
    return true;
  }
  return false;
}

// Takes the first node off the list; null when the list is empty.
RuntimeObject* PopFront(dbShutdownContext::Node** list) {
  dbShutdownContext::Node* node = *list;
  if (!node) return nullptr;
  *list = node->next;
  RuntimeObject* object = node->object;
  delete node;
  return object;
}

bool Lists(dbShutdownContext::Node* node, RuntimeObject* object) {
  for (; node; node = node->next)
    if (node->object == object) return true;
  return false;
}

}  // namespace

dbShutdownContext::dbShutdownContext() {
  nextContext = gContexts;
  gContexts = this;
}

// Each node leaves its list before its object is closed: a close may close
// or release other objects, which then find themselves gone already.
dbShutdownContext::~dbShutdownContext() {
  while (RuntimeObject* cursor = PopFront(&cursors)) cursorClose(cursor);
  while (RuntimeObject* db = PopFront(&databases)) {
    // The close commits what the application left; when that fails, no one
    // is left to read the database's error: standard error tells it.
    QUILDatabaseSetError(db, 0, "");
    databaseClose(db);
    if (int32_t code = databaseErrorCodeGetter(db, 0)) {
      string message = string::Adopt(databaseErrorStringGetter(db, 0));
      fprintf(stderr, "The database could not be closed as the application quit: error %d, %s\n",
              code, message.IsEmpty() ? "" : message.CString());
    }
  }
  if (gInstance == this) gInstance = nullptr;
  for (dbShutdownContext** link = &gContexts; *link; link = &(*link)->nextContext) {
    if (*link == this) {
      *link = nextContext;
      break;
    }
  }
}

dbShutdownContext* dbShutdownContextGet() {
  if (!gInstance) gInstance = new dbShutdownContext;
  return gInstance;
}

void dbShutdownContextAddDatabase(dbShutdownContext* context, RuntimeObject* db) {
  if (context && db) Push(&context->databases, db);
}

void dbShutdownContextAddCursor(dbShutdownContext* context, RuntimeObject* cursor) {
  if (context && cursor) Push(&context->cursors, cursor);
}

void dbShutdownContextRemoveDatabase(RuntimeObject* db) {
  for (dbShutdownContext* c = gContexts; c; c = c->nextContext) Unlink(&c->databases, db);
}

void dbShutdownContextRemoveCursor(RuntimeObject* cursor) {
  for (dbShutdownContext* c = gContexts; c; c = c->nextContext) Unlink(&c->cursors, cursor);
}

void dbShutdownContextCloseCursorsOf(RuntimeObject* db) {
  // The search starts again after every close, since a close may change the
  // list anywhere.
  for (;;) {
    RuntimeObject* found = nullptr;
    for (dbShutdownContext* c = gContexts; c && !found; c = c->nextContext)
      for (dbShutdownContext::Node* n = c->cursors; n && !found; n = n->next)
        if (DatabaseCursorObject* cursor = AsCursor(n->object))
          if (cursor->database && &cursor->database->header == db) found = n->object;
    if (!found) return;
    dbShutdownContextRemoveCursor(found);
    cursorClose(found);
  }
}

bool dbShutdownContextListsDatabase(RuntimeObject* db) {
  for (dbShutdownContext* c = gContexts; c; c = c->nextContext)
    if (Lists(c->databases, db)) return true;
  return false;
}

bool dbShutdownContextListsCursor(RuntimeObject* cursor) {
  for (dbShutdownContext* c = gContexts; c; c = c->nextContext)
    if (Lists(c->cursors, cursor)) return true;
  return false;
}
