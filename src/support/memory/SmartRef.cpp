/*
 * Counts references and locks on a shared representation, whose object can go earlier than the
 * representation itself. Unlocking deletes the object if its deletion was put off and no lock
 * remains. The last release queues the representation on gPending, and the outermost
 * SmartRefDeleteRep empties that queue.
 */
#include "support/memory/SmartRef.h"

#include <stdint.h>

#include "support/report/FailureReport.h"

namespace {
SmartRefRep* gPending = nullptr;
bool gDraining = false;

void DeleteObjectOf(SmartRefRep* rep) {
  void* object = rep->object;
  // Cleared before the call, so that a second deletion, even from inside the destructor, finds
  // nothing to do.
  rep->object = nullptr;
  if (object) rep->deleteObject(object);
}
}  // namespace

void SmartRefLock(SmartRefHandle* h) {
  if (!h->rep || h->locked) return;
  ++h->rep->lockCount;
  h->locked = 1;
}

void SmartRefUnlock(SmartRefHandle* h) {
  if (!h->locked) return;
  h->locked = 0;
  if (!h->rep) {
    QNReportAssertion(__FILE__, __LINE__, "mRep");
    return;
  }
  SmartRefRep* rep = h->rep;
  --rep->lockCount;
  if (rep->lockCount < 0) QNReportAssertion(__FILE__, __LINE__, "mRep->mLockCount >= 0");
  if (rep->pendingDelete && rep->lockCount == 0) DeleteObjectOf(rep);
}

void SmartRefRelease(SmartRefHandle* h) {
  SmartRefRep* rep = h->rep;
  if (!rep) return;
  // Unlocking needs h->rep, so it comes before the handle is emptied.
  SmartRefUnlock(h);
  h->rep = nullptr;
  --rep->refCount;
  if (rep->refCount < 0) QNReportAssertion(__FILE__, __LINE__, "mRep->mRefCount >= 0");
  if (rep->refCount != 0) return;
  if ((uintptr_t)rep < 0x1000) {
    QNReportAssertion(__FILE__, __LINE__, "(unsigned long)mRep >= 0x1000");
    return;
  }
  SmartRefDeleteRep(rep);
}

void SmartRefDeleteRep(SmartRefRep* rep) {
  // The extra count keeps a nested release from freeing it twice.
  ++rep->refCount;
  rep->link = gPending;
  gPending = rep;
  // A release made inside a destructor only queues its representation; the loop further up the
  // stack deletes it.
  if (gDraining) return;
  gDraining = true;
  while (gPending) {
    SmartRefRep* next = gPending;
    gPending = next->link;
    --next->refCount;
    if (next->refCount || next->lockCount)
      QNReportAssertion(__FILE__, __LINE__, "not mRefCount and not mLockCount");
    DeleteObjectOf(next);
    delete next;
  }
  gDraining = false;
}

void SmartRefDeleteObject(SmartRefHandle* h) {
  if (!h->rep) return;
  if (h->rep->lockCount == 0) DeleteObjectOf(h->rep);
  else h->rep->pendingDelete = true;
}
