// The GTK edit pane's key hook: what the window hands the focused pane
// before GTK's own key handling runs.
#include <gtk/gtk.h>

#include "controls/editcontrol/EditControlDelegate.h"
#include "controls/editcontrol/EditControlGTK.h"
#include "support/unicode/Utf8.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/WindowPane.h"

namespace {

enum { kBackspace = 8, kTab = 9, kReturn = 13, kDelete = 127 };

}  // namespace

bool EditControlGTK::KeyDown(int32_t character, int32_t modifiers, int32_t keyCode) {
  mStyleRunsStale = true;
  WindowPane* window = GetOwnerWindow(this);
  // The application's handlers may close the pane or its window: the pane
  // stays for the calls, and after one that closed it nothing more is done.
  auto call = [this](auto&& body) { return PaneCallApplication(this, body); };
  if (mDelegate.Get()) {
    bool consumed = false;
    auto result = call([&] {
      consumed = mDelegate.Get()->KeyDown(this, (uint8_t)character, (uint8_t)(modifiers >> 8), 0);
    });
    if (result != PaneCallResult::kAlive || consumed) return true;
    if (window && window->EventsHeld()) return true;
    if (call([&] { CheckSelectionChanged(); }) != PaneCallResult::kAlive) return true;
  }
  // A handler that began the window's close has taken the key.
  if (window && window->EventsHeld()) return true;
  // A read-only field takes no edit from a key: not the tab or line feed
  // inserted here, nor what its delegate (a Mask) would make of a typed
  // key. Such keys go on to the window (the default and cancel buttons),
  // and GTK's own handling changes nothing in it.
  if (IsReadOnly()) return false;

  if (character == kTab && mAcceptTabs) {
    Clear();
    if (mTextViewKind) {
      gtk_text_buffer_insert_at_cursor(mBuffer.Get(), "\t", 1);
    } else {
      GtkEditable* entry = GTK_EDITABLE(GetWidget());
      gint position = gtk_editable_get_position(entry);
      gtk_editable_insert_text(entry, "\t", 1, &position);
      gtk_editable_set_position(entry, position);
    }
    return true;
  }
  if (character == kReturn && mTextViewKind) {
    Clear();
    gtk_text_buffer_insert_at_cursor(mBuffer.Get(), "\n", 1);
    ScrollToInsert();
    return true;
  }
  if (!mDelegate.Get()) return false;

  int32_t start = GetSelStart();
  int32_t length = GetSelLength();
  string inserted("");
  if (character == kBackspace) {
    if (length == 0) {
      // Nothing stands before the insertion point: nothing to delete.
      if (start == 0) return false;
      length = 1;
      start -= 1;
    }
  } else if (character == kDelete) {
    // Nor after it at the end.
    if (length == 0) {
      if (start >= GetTextLength()) return false;
      length = 1;
    }
  } else if (character < 32) {
    return false;  // GTK's own (arrows, Return in one line, Escape ...)
  } else {
    unsigned char utf8[8];
    int32_t n = UTF8Encode(character, utf8);
    inserted = string(utf8, n, kEncodingUTF8);
  }
  bool dealtWith = false;
  auto result = call([&] {
    dealtWith = mDelegate.Get()->AllowTextChange(this, start, length, start, inserted, false, character);
  });
  return result != PaneCallResult::kAlive || dealtWith;
}
