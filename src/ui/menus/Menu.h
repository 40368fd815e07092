// One menu element, whatever the toolkit: a menu bar, a title, an item, a
// separator or a row of a contextual menu. The dialect's MenuItem object
// holds one in its only field; the element holds its attributes and its
// child MenuItem objects in display order, one lock on each (and one on
// its tag). The GTK element (XMenuGTK) derives from it and puts widgets
// behind every setter, so callers change an element only through the
// virtual setters.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/containers/SimpleVector.h"
#include "support/strings/String.h"

class WindowPane;

// The index of an element that is no member of a menu item array.
constexpr int32_t kMenuNoIndex = (int32_t)0x80000000;

class Menu {
 public:
  Menu() = default;
  virtual ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  virtual void Update() {}
  virtual void Enable() { enabled = 1; }
  virtual void Disable() { enabled = 0; }
  virtual void SetText(const string& value) { text = value; }
  virtual void SetName(const string& value) { name = value; }
  virtual void SetIndex(int32_t value) { index = value; }
  virtual void SetTag(RuntimeObject* value);
  virtual void SetBalloonHelp(const string& value) { balloonHelp = value; }
  virtual void SetDisabledHelp(const string& value) { disabledHelp = value; }
  virtual void SetChecked(uint8_t value) { checked = value; }
  virtual void SetVisible(uint8_t value) { visible = value; }
  virtual void SetCommandKey(const string& value) { commandKey = value; }
  virtual void SetBold(uint8_t value) { bold = value; }
  virtual void SetItalic(uint8_t value) { italic = value; }
  virtual void SetUnderline(uint8_t value) { underline = value; }
  // Locks the item and adds it at the end.
  virtual void Append(RuntimeObject* item);
  // Locks the item and inserts it at index (0..count), moving later ones up.
  virtual void Insert(RuntimeObject* item, int32_t at);
  // Removes every entry of the item, last first, one unlock each.
  virtual void Remove(RuntimeObject* item);
  // Unlocks and removes the child at index; OutOfBoundsException outside
  // 0..count-1.
  virtual void RemoveAt(int32_t at);

  int32_t Count() const { return (int32_t)children.Count(); }
  RuntimeObject* ChildObject(int32_t at) const { return children[(uint32_t)at]; }

  SimpleVector<RuntimeObject*> children;
  int32_t index = kMenuNoIndex;
  string text;
  string name;
  string commandKey;
  RuntimeObject* tag = nullptr;
  string balloonHelp;
  string disabledHelp;
  uint8_t enabled = 1;
  uint8_t checked = 0;
  uint8_t visible = 1;
  uint8_t bold = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t autoEnable = 1;
};

// The child at index with one lock added; OutOfBoundsException and nil
// outside 0..count-1.
RuntimeObject* MenuChildAt(Menu* menu, int32_t at);
// The first direct child whose name equals name (case-blind), locked; nil
// when none.
RuntimeObject* MenuFindChild(Menu* menu, const string& name);
// Depth-first through the tree below menu: the first element named name
// whose index is index (kMenuNoIndex: items that are no array elements),
// locked; nil when none.
RuntimeObject* MenuLookup(Menu* menu, const string& name, int32_t index);
// The item of that name (case-blind, depth-first, not an element of a menu
// item array) in the menu bar of the current window: the frontmost of the
// dialect's windows that has a MenuBar, else the application's MenuBar.
// Locked; nil when there is none.
RuntimeObject* MenuItemInCurrentBar(const string& name);

// Carries a chosen item to the application (focus control, the window's
// views, the application's handler, the item's Action, the focus pane's
// built-in command); window may be null (the front window). True when
// something handled it; the enabling pass then runs once.
bool MenuDispatchItem(RuntimeObject* item, WindowPane* window);
