#include "pane/PaneDeath.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<PaneDeathNotificationReceiver*>& Receivers() {
  static std::vector<PaneDeathNotificationReceiver*> receivers;
  return receivers;
}

}  // namespace

PaneDeathNotificationReceiver::~PaneDeathNotificationReceiver() {
  PaneDeathUnregister(this, true);
}

void PaneDeathRegister(PaneDeathNotificationReceiver* receiver) {
  if (receiver) Receivers().push_back(receiver);
}

void PaneDeathUnregister(PaneDeathNotificationReceiver* receiver, bool all) {
  std::vector<PaneDeathNotificationReceiver*>& list = Receivers();
  if (all) {
    list.erase(std::remove(list.begin(), list.end(), receiver), list.end());
    return;
  }
  auto last = std::find(list.rbegin(), list.rend(), receiver);
  if (last != list.rend()) list.erase(std::next(last).base());
}

void PaneDeathNotify(Pane* pane) {
  // By index: the list is not to change during the calls, but a receiver
  // that breaks the rule must not make this walk read freed storage.
  std::vector<PaneDeathNotificationReceiver*>& list = Receivers();
  for (size_t i = 0; i < list.size(); ++i) list[i]->PaneDied(pane);
}
