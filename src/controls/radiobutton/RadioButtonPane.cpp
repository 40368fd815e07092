// The radio button pane on GTK: a GtkRadioButton whose label child shows
// the caption. The GTK group of each parent pane is kept in a record with
// a hidden anchor button, never placed on a window: switching the anchor
// on leaves the group's visible buttons all off. A record lives while it
// has members; the anchor goes with the last one.
#include <gtk/gtk.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/radiobutton/RadioButtonGroupLock.h"
#include "controls/radiobutton/RadioButtonPane.h"
#include "ui/gtk/GTKToggles.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"

namespace {

// A group: the buttons placed directly in one parent pane, with one panel
// value.
struct RadioGroup {
  GtkWidget* anchor;
  SubPane* parent;
  int32_t owner;
  int32_t members;
};

std::vector<std::unique_ptr<RadioGroup>>& Groups() {
  static std::vector<std::unique_ptr<RadioGroup>> groups;
  return groups;
}

RadioGroup* FindGroup(SubPane* parent, int32_t owner) {
  for (auto& group : Groups())
    if (group->parent == parent && group->owner == owner) return group.get();
  return nullptr;
}

void LeaveGroup(SubPane* parent, int32_t owner) {
  RadioGroup* group = FindGroup(parent, owner);
  if (!group || --group->members > 0) return;
  gtk_widget_destroy(group->anchor);
  g_object_unref(group->anchor);
  auto& groups = Groups();
  groups.erase(std::find_if(groups.begin(), groups.end(),
                            [&](const std::unique_ptr<RadioGroup>& g) { return g.get() == group; }));
}

RadioGroup* JoinGroup(SubPane* parent, int32_t owner) {
  if (RadioGroup* group = FindGroup(parent, owner)) {
    ++group->members;
    return group;
  }
  GtkWidget* anchor = gtk_radio_button_new_with_label(nullptr, "");
  g_object_ref_sink(anchor);
  Groups().push_back(std::unique_ptr<RadioGroup>(new RadioGroup{anchor, parent, owner, 1}));
  return Groups().back().get();
}

class RadioButtonGTK : public RadioButton {
 public:
  RadioButtonGTK(RadioButtonDelegate* delegate, const FontSpec& font, SubPane* parent,
                 int32_t panelIndex, const QN::Rect& bounds, const string& caption, bool value);
  ~RadioButtonGTK() override;

  void SetValue(bool flag) override;
  bool GetValue() const override;
  void SetParent(SubPane* pane) override;
  bool CanTakeFocus() override { return Enabled() && Shown() && GetValue(); }
  void DrawChildren(Graphics* port) override;

 private:
  // Moves the button into the group of the parent pane.
  void Regroup(SubPane* parent);
  static void ToggledSignal(GtkToggleButton*, gpointer pane);

  SubPane* mGroupParent = nullptr;  // the parent pane whose group it is in
  int32_t mOwner;                   // the panel value the group is keyed by
};

RadioButtonGTK::RadioButtonGTK(RadioButtonDelegate* delegate, const FontSpec& font,
                               SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                               const string& caption, bool value)
    : RadioButton(parent, panelIndex, bounds, delegate), mOwner(panelIndex) {
  // A button made on a window lands in the pane that encloses it there (a
  // group box, a container control): its group is that pane's.
  SubPane* groupParent = GetParent() ? GetParent() : parent;
  RadioGroup* group = JoinGroup(groupParent, mOwner);
  mGroupParent = groupParent;
  SetWidget(gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(group->anchor), ""));
  GTKPutPaneWidget(this, true);
  SetFont(font);
  SetCaption(caption);
  // Before "toggled" is connected: the new button reports nothing (the
  // one it switches off still does).
  SetValue(value);
  g_signal_connect(GetWidget(), "toggled", G_CALLBACK(ToggledSignal), this);
}

RadioButtonGTK::~RadioButtonGTK() {
  g_signal_handlers_disconnect_by_func(GetWidget(), (gpointer)ToggledSignal, this);
  LeaveGroup(mGroupParent, mOwner);
}

void RadioButtonGTK::Regroup(SubPane* parent) {
  LeaveGroup(mGroupParent, mOwner);
  RadioGroup* group = JoinGroup(parent, mOwner);
  mGroupParent = parent;
  GtkWidget* widget = GetWidget();
  // GTK lets a button join a group switched off; one that was on stays on
  // (a button placed on in a group box at its creation keeps its value)
  // and switches off the one that was on in its new group. The move itself
  // is no change of this button's value: it reports nothing.
  bool wasOn = GetValue();
  g_signal_handlers_block_by_func(widget, (gpointer)ToggledSignal, this);
  gtk_radio_button_set_group(GTK_RADIO_BUTTON(widget),
                             gtk_radio_button_get_group(GTK_RADIO_BUTTON(group->anchor)));
  if (wasOn) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), TRUE);
  g_signal_handlers_unblock_by_func(widget, (gpointer)ToggledSignal, this);
}

void RadioButtonGTK::SetParent(SubPane* pane) {
  RadioButton::SetParent(pane);
  SubPane* parent = GetParent();
  if (parent != mGroupParent) Regroup(parent);
}

// The application's change, the others of the group it switches off
// included.
void RadioButtonGTK::SetValue(bool flag) {
  ApplicationChange change;
  GtkToggleButton* button = GTK_TOGGLE_BUTTON(GetWidget());
  if (flag || !gtk_toggle_button_get_active(button)) {
    gtk_toggle_button_set_active(button, flag);
    return;
  }
  if (RadioGroup* group = FindGroup(mGroupParent, mOwner))
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(group->anchor), TRUE);
}

bool RadioButtonGTK::GetValue() const {
  return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(GetWidget())) != 0;
}

// Drawn into another port (a picture of the window).
void RadioButtonGTK::DrawChildren(Graphics* port) {
  GTKPaintToggleInto(port, GetWidget(), Label(), Bounds(), mFont, kGTKToggleRadio, GetValue(),
                     Enabled());
  SubPane::DrawChildren(port);
}

// GTK reports both the button switched on and the one switched off.
void RadioButtonGTK::ToggledSignal(GtkToggleButton*, gpointer data) {
  RadioButtonGTK* pane = static_cast<RadioButtonGTK*>(data);
  if (RadioButtonDelegate* shown = pane->mDelegate.UnlessClosing()) shown->ValueShown(pane);
  RadioButtonDelegate* delegate = pane->mDelegate.Reporting();
  if (!delegate || RadioButtonGroupLocked()) return;
  bool on = pane->GetValue();
  PaneCallApplication(pane, [&] {
    if (on)
      delegate->Action(pane);
    else
      delegate->Deselected(pane);
  });
}

}  // namespace

RadioButton* RadioButtonNew(RadioButtonDelegate* delegate, const FontSpec& font, SubPane* parent,
                            int32_t panelIndex, const QN::Rect& bounds, const string& caption,
                            bool value) {
  return new RadioButtonGTK(delegate, font, parent, panelIndex, bounds, caption, value);
}
