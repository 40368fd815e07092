/*
 * Chains live references in one global list that ClearAll searches.
 */
#include "ui/subpane/PaneRef.h"

namespace {
PaneRef* gFirst = nullptr;
}  // namespace

PaneRef::PaneRef(SubPane* pane) : mNext(gFirst), mPane(pane) { gFirst = this; }

PaneRef::~PaneRef() {
  // Walking links, not nodes, removes the head like any other entry.
  for (PaneRef** link = &gFirst; *link; link = &(*link)->mNext) {
    if (*link == this) {
      *link = mNext;
      return;
    }
  }
}

void PaneRef::ClearAll(SubPane* pane) {
  for (PaneRef* ref = gFirst; ref; ref = ref->mNext)
    if (ref->mPane == pane) ref->mPane = nullptr;
}
