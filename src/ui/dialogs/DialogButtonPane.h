// The button of the runtime's own dialogs (MessageDialog and the alerts on
// it): a GTK button placed on a window's fixed container, with a caption
// (accelerator marks removed), a font, and a delegate told when it is
// pressed. It can become the window's default button, its cancel button,
// and take the keyboard focus. It is no control: the PushButton control
// has a pane of its own.
#pragma once
#include <stdint.h>

#include "support/memory/GObjectRef.h"
#include "support/platform/GtkForward.h"
#include "support/strings/String.h"
#include "support/memory/Toolbox.h"

class DialogButtonPane;

class DialogButtonDelegate {
 public:
  virtual ~DialogButtonDelegate() = default;
  virtual void DialogButtonAction(DialogButtonPane* button) = 0;
};

class DialogButtonPane {
 public:
  DialogButtonPane(const QN::Rect& bounds, GtkWidget* fixed, const string& caption,
                 const char* font, DialogButtonDelegate* delegate);
  ~DialogButtonPane();

  void MakeDefault();
  void MakeCancel() { mCancel = true; }
  bool IsCancel() const { return mCancel; }
  void TakeFocus();
  void Press();
  GtkWidget* Widget() const { return mButton.Get(); }

 private:
  static void Clicked(GtkWidget* widget, void* self);
  GObjectRef<GtkWidget> mButton;
  DialogButtonDelegate* mDelegate;
  bool mCancel = false;
};

// Creates a dialog button on the fixed container of a window.
DialogButtonPane* DialogButtonNew(const QN::Rect& bounds, GtkWidget* fixed, const string& caption,
                              const char* font, DialogButtonDelegate* delegate);
