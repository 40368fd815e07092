// The least push button a runtime dialog needs: a GTK button placed on a
// window's fixed container, with a caption (accelerator marks removed), a
// font, and a delegate told when it is pressed. It can become the window's
// default button, its cancel button, and take the keyboard focus.
#pragma once
#include <stdint.h>

#include "support/platform/GObjectRef.h"
#include "support/platform/GtkForward.h"
#include "support/strings/String.h"
#include "support/memory/Toolbox.h"

class PushButtonPane;

class PushButtonDelegate {
 public:
  virtual ~PushButtonDelegate() = default;
  virtual void PushButtonAction(PushButtonPane* button) = 0;
};

class PushButtonPane {
 public:
  PushButtonPane(const QN::Rect& bounds, GtkWidget* fixed, const string& caption,
                 const char* font, PushButtonDelegate* delegate);
  ~PushButtonPane();

  void MakeDefault();
  void MakeCancel() { mCancel = true; }
  bool IsCancel() const { return mCancel; }
  void TakeFocus();
  void Press();
  GtkWidget* Widget() const { return mButton.Get(); }

 private:
  static void Clicked(GtkWidget* widget, void* self);
  GObjectRef<GtkWidget> mButton;
  PushButtonDelegate* mDelegate;
  bool mCancel = false;
};

// Creates a push button pane on the fixed container of a window.
PushButtonPane* PushButtonNew(const QN::Rect& bounds, GtkWidget* fixed, const string& caption,
                              const char* font, PushButtonDelegate* delegate);
