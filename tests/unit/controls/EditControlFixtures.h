// What the edit pane tests share: a window with a real GtkWindow and
// GtkFixed for the panes' widgets, a delegate that notes every report, and
// a byte stream in memory that can be told to fail.
#pragma once
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "PaneFixtures.h"
#include "controls/editcontrol/EditControlDelegate.h"
#include "controls/editcontrol/EditControlGTK.h"
#include "support/streams/RandomAccessMechanism.h"
#include "ui/subpane/WindowPane.h"

// A window pane whose content is a GtkFixed inside a GtkWindow (not shown
// unless a test shows it). Close() it: it goes with its panes.
class EditTestWindow : public WindowPane {
 public:
  EditTestWindow() : WindowPane(R(0, 0, 400, 300)) {
    GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(top), fixed);
    SetWindowWidgets(top, nullptr, fixed);
  }
};

// Notes each report as one line; AllowTextChange and KeyDown answer what
// the test sets, after running its hook.
class RecordingDelegate : public EditControlDelegate {
 public:
  bool AllowTextChange(EditControl* pane, int32_t start, int32_t length, int32_t insertAt,
                       const string& text, bool selectInserted, int32_t key) override {
    calls.push_back("Allow " + std::to_string(start) + "," + std::to_string(length) + "," +
                    std::to_string(insertAt) + ",\"" +
                    std::string(text.IsEmpty() ? "" : text.CString(), text.Length()) + "\"," +
                    std::to_string(key));
    if (onAllow) onAllow(pane);
    return allow;
  }
  void TextChanged(EditControl*) override { calls.push_back("TextChanged"); }
  void SelectionChanged(EditControl*) override { calls.push_back("SelectionChanged"); }
  void GotFocus(EditControl*) override { calls.push_back("GotFocus"); }
  void LostFocus(EditControl*) override { calls.push_back("LostFocus"); }
  bool KeyDown(EditControl*, uint8_t character, uint8_t modifiers, uint16_t) override {
    calls.push_back("KeyDown " + std::to_string(character) + " " + std::to_string(modifiers));
    return consumeKeys;
  }
  void EnableMenuItems(EditControl*) override { calls.push_back("EnableMenuItems"); }
  bool MenuCommand(EditControl*, RuntimeObject*, int32_t) override {
    calls.push_back("MenuCommand");
    return handleMenus;
  }
  bool MouseDown(EditControl*, int32_t x, int32_t y) override {
    calls.push_back("MouseDown " + std::to_string(x) + "," + std::to_string(y));
    return claimClicks;
  }
  bool MouseUp(EditControl*, int32_t x, int32_t y) override {
    calls.push_back("MouseUp " + std::to_string(x) + "," + std::to_string(y));
    return false;
  }
  // The calls whose text begins with prefix.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& call : calls) n += call.compare(0, prefix.size(), prefix) == 0;
    return n;
  }

  std::vector<std::string> calls;
  bool allow = false;
  bool consumeKeys = false;
  bool handleMenus = false;
  bool claimClicks = false;
  std::function<void(EditControl*)> onAllow;
};

// Bytes in memory as a stream; failRead and failWrite make every read or
// write fail with that error number.
class MemoryStream : public RandomAccessMechanism {
 public:
  explicit MemoryStream(std::string bytes = "") : data(std::move(bytes)) {}
  bool Read(void* buffer, int32_t count, int32_t* actual) override {
    if (actual) *actual = 0;
    if (failRead) {
      errorCode = failRead;
      return false;
    }
    int32_t n = std::min<int32_t>(count, (int32_t)data.size() - position);
    if (n <= 0) return false;
    memcpy(buffer, data.data() + position, n);
    position += n;
    if (actual) *actual = n;
    return true;
  }
  bool Write(const void* buffer, int32_t count) override {
    if (failWrite) {
      errorCode = failWrite;
      return false;
    }
    data.append(static_cast<const char*>(buffer), count);
    return true;
  }
  bool Close() override { return true; }
  bool AtEnd() override { return position >= (int32_t)data.size(); }
  bool SetPosition(int64_t p) override {
    position = (int32_t)p;
    return true;
  }
  int64_t GetLength() override { return (int64_t)data.size(); }
  bool SetLength(int64_t) override { return false; }
  int64_t GetPosition() override { return position; }

  std::string data;
  int32_t position = 0;
  int32_t failRead = 0;
  int32_t failWrite = 0;
};

inline std::string Bytes(const string& s) {
  return std::string(s.IsEmpty() ? "" : s.CString(), s.Length());
}
inline string UTF8(const std::string& bytes) {
  return string(bytes.data(), (int32_t)bytes.size(), kEncodingUTF8);
}
