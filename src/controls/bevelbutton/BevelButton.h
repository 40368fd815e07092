// The bevel button: an internal pane, not a dialect class. A self-drawn push
// button on a GtkFixed that the list box header uses for its column
// headings: a GTK button box, a caption shortened with an ellipsis to fit,
// and, while its value is on (the heading of the sorted column), a triangle
// pointing the way of its sort direction. It reports mouse activity to a
// BevelButtonDelegate that its owner supplies (one per button, not owned),
// while the button's reports reach the application (PaneReports); state
// change 2000 is the application's click.
//
// Coordinates are window-content coordinates, except MouseMove, which gets
// the point relative to the button (and hands it on in window coordinates).
#pragma once
#include <stdint.h>

#include "controls/reports/PaneReports.h"
#include "support/memory/Toolbox.h"
#include "support/strings/String.h"
#include "ui/subpane/SubPane.h"

class BevelButton;
struct FontSpec;

class BevelButtonDelegate {
 public:
  virtual ~BevelButtonDelegate() = default;
  // The pointer moves over the button without a held button (first call).
  virtual bool MouseMoved(BevelButton* button, int32_t x, int32_t y) { return false; }
  // A press released inside the button, or state change 2000.
  virtual bool Clicked(BevelButton* button) { return false; }
  // A press landed inside the enabled button.
  virtual bool Pressed(BevelButton* button) { return false; }
  // The mouse moved with the button held.
  virtual bool Dragged(BevelButton* button, int32_t x, int32_t y) { return false; }
  // Right after MouseMoved, with the same point.
  virtual bool MouseMovedAfter(BevelButton* button, int32_t x, int32_t y) { return false; }
  // Before the button is drawn: true when the delegate drew it.
  virtual bool DrawButton(BevelButton* button) { return false; }
};

// Caption alignments.
enum {
  kBevelAlignLeft = 0,
  kBevelAlignCentre = 2,
  kBevelAlignRight = 3,
  kBevelAlignRightNoOffset = 4,
};
// The pane state code that clicks the button.
enum { kBevelStateClick = kPaneStateAction };

class BevelButton : public SubPane {
 public:
  // A button under the parent pane (its page, its window's GtkFixed), shown,
  // with the font, caption and tag; value 0, sort direction 1.
  BevelButton(BevelButtonDelegate* delegate, const FontSpec& font, SubPane* parent,
              const QN::Rect& bounds, const string& caption, int32_t tag);

  void SetCaption(const string& caption);
  const string& Caption() const { return mCaption; }
  int32_t Value() const { return mValue; }
  // A new value is stored; setting 1 again flips the sort direction; any
  // other repeat does nothing. A change redraws a shown button.
  void SetValue(int32_t value);
  int32_t SortDirection() const { return mSortDirection; }
  void SetSortDirection(int32_t direction);
  void SetAlignment(int32_t alignment, int32_t offset);
  int32_t Alignment() const { return mAlignment; }
  int32_t AlignmentOffset() const { return mAlignmentOffset; }
  void SetFontSpec(const FontSpec& font);
  int32_t Tag() const { return mTag; }
  bool Pressed() const { return mPressed; }
  bool Hover() const { return mHover; }
  BevelButtonDelegate* ButtonDelegate() const { return mDelegate.Get(); }
  // The owner lets go of the button (null: nothing is reported any more).
  void SetDelegate(BevelButtonDelegate* delegate) { mDelegate.Set(delegate); }

  // Pane
  void Draw() override;
  void Paint(Graphics* port) override;
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  int32_t MouseDrag(int32_t x, int32_t y) override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  void MouseEnter() override;
  void MouseExit() override;

  // SubPane
  void Activate() override;
  void Deactivate() override;
  void SetBounds(const QN::Rect& rect, bool redraw) override;
  int32_t ChangeState(int32_t code) override;
  void SetEnabled(bool enable, bool redraw) override;
  void DrawChildren(Graphics* port) override;
  void SetFont(const FontSpec& font) override { SetFontSpec(font); }

  // The GTK button box, then the caption.
  void PaintButtonBox(Graphics* port);

 private:
  bool Contains(int32_t x, int32_t y) const;
  void InvalidateIfShown();
  void PaintCaption(Graphics* port);
  void PaintSortTriangle(Graphics* port);

  ReportsTo<BevelButtonDelegate> mDelegate;
  string mCaption;
  int32_t mValue = 0;
  bool mPressed = false;
  bool mHover = false;
  int32_t mTag;
  int32_t mAlignment = kBevelAlignLeft;
  int32_t mAlignmentOffset = 0;
  int32_t mSortDirection = 1;
  bool mDrawingInto = false;
  int32_t mCaptionWidth = 0;  // measured by the last PaintCaption
};

// Where the caption starts: the alignment and its offset, the button's left
// and width, the caption's width, and whether the value is on (15 pixels
// kept free for the sort triangle at the right).
int32_t BevelButtonCaptionLeft(int32_t alignment, int32_t offset, int32_t left, int32_t width,
                               int32_t captionWidth, bool valueOn);
// The sort triangle's corners within the bounds, x and y alternating, the
// first corner repeated to close it: apex up for direction 1, down for -1.
void BevelButtonTrianglePoints(const QN::Rect& bounds, int32_t direction, int32_t points[8]);
