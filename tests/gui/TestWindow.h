// A minimal window pane for tests on a display: a GtkWindow whose content
// is a GtkFixed, on the window list, and panes with real widgets on it.
// The window's MouseDown hands the press to the deepest shown pane under
// the point through PaneCallApplication, as the application's event routing
// does.
#pragma once
#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "PaneFixtures.h"
#include "ui/subpane/SubPane.h"
#include "ui/subpane/WindowPane.h"

class TestWindow : public WindowPane {
 public:
  TestWindow(int32_t width, int32_t height);
  ~TestWindow() override;

  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  bool ContextClick(int32_t x, int32_t y, int32_t modifiers) override;
  // The deepest shown pane under the point (the window itself when none).
  SubPane* PaneAt(int32_t x, int32_t y);
  // Shows the window and waits until it is on screen.
  void Show();
  // Where a point of the content area is on the screen.
  void ScreenPoint(int32_t x, int32_t y, int32_t* screenX, int32_t* screenY);

  int32_t mouseDowns = 0;
  int32_t contextClicks = 0;
  int32_t lastX = -1, lastY = -1, lastModifiers = -1;
  bool lastDispatchDestroyed = false;
  int32_t topLevelPresses = 0;  // presses GTK delivered to the GtkWindow
  int32_t exposures = 0;        // expose events of the GtkWindow
};

// A pane shown by a widget: a GtkFrame (drawn on the window's GDK window)
// or a coloured GtkEventBox (a GDK window of its own) with a label.
class TestPane : public ContainerPane {
 public:
  enum Kind { kFrame, kBox };
  TestPane(SubPane* parent, const QN::Rect& bounds, Kind kind, const char* label,
           const char* colour = nullptr, int32_t panelIndex = 0);
  ~TestPane() override;

  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  bool ContextClick(int32_t x, int32_t y, int32_t modifiers) override;

  int32_t mouseDowns = 0;
  int32_t contextClicks = 0;
  bool closeInMouseDown = false;
  bool* aliveAfterClose = nullptr;  // set when still there right after its own Close
  bool* destroyed = nullptr;     // set by the destructor
  GtkWidget* label = nullptr;
};

// Runs GTK iterations until the condition holds or the time is up (scaled
// by QN_TIMEOUT_SCALE).
bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 60000);
// Runs GTK iterations until GTK's double-click time (read from its
// settings) has passed since the call, so that the next real click is a
// click of its own and not the second half of a double click.
void WaitOutDoubleClickTime();
// Runs a command of the system; true when it ended with status 0.
bool RunCommand(const std::string& commandLine);
// Moves the real pointer over a point of the window's content area and
// waits until the window has it there: the window manager may still be
// placing a window just shown, so the point is worked out again, and the
// pointer moved again, until it lands (false when it never does).
bool PointerTo(TestWindow* window, int32_t x, int32_t y);
// Clicks with the real pointer at a point of the window's content area.
bool ClickAt(TestWindow* window, int32_t x, int32_t y, int button);
// The window's pixel at a content point as 0xRRGGBB, after the events and
// redraws waiting have run (0xDEADBEEF when it cannot be read).
uint32_t PixelAt(TestWindow* window, int32_t x, int32_t y);
