/* The fixed fields of every control object: the first 100 bytes (object
 * header included) of Control, RectControl and each of their subclasses.
 * Compiled code reads and writes them through the class rows, whose
 * parameters are these byte positions; a subclass's own data follows at
 * byte 100. C, so that sample applications and plug-ins include it.
 *
 *   24 initialParent   the control named by InitialParent (not locked)
 *   28 unused
 *   32 pane            the control's pane (SubPane); null without one
 *   36 name            Name (string record, locked)
 *   40 index           position in a control array; 0x80000000: none
 *   44 tabPanelIndex   1-based page of the tab or page panel; 0: none
 *   48 visible, 49 enabled, 50 autoDeactivate, 51 mouseInside (8 bits)
 *   54..57             LockLeft, LockTop, LockRight, LockBottom (8 bits)
 *   58 bounds          top, left, bottom, right (signed 16 bits; bottom
 *                      and right exclusive) in the content coordinates of
 *                      the top-level window that shows the control
 *   68 nativeWindow    the window pane that shows the control
 *   72 view            the dialect Window object that owns the control
 *   76 mouseCursor     MouseCursor object (locked)
 *   80 balloonHelp, 84 disabledBalloonHelp, 88 helpTag (strings, locked)
 *   92 menuHandlers    name -> handler map, made on first use
 *   96 linkedControl   another control of the same window (not locked)
 */
#ifndef QN_CONTROLS_BASE_CONTROLFIELDS_H
#define QN_CONTROLS_BASE_CONTROLFIELDS_H

#include <stdint.h>

#include "objects/core/ObjectRecords.h"
#include "support/records/RecordLayout.h"

#define QN_CONTROL_NO_INDEX ((int32_t)0x80000000)
#define QN_CONTROL_SIZE 100

typedef struct ControlBounds {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
} ControlBounds;

typedef struct ControlObject {
  RuntimeObject header;
  RuntimeObject* initialParent;
  int32_t unused28;
  void* pane;
  stringStorage* name;
  int32_t index;
  int32_t tabPanelIndex;
  uint8_t visible;
  uint8_t enabled;
  uint8_t autoDeactivate;
  uint8_t mouseInside;
  uint8_t unused52[2];
  uint8_t lockLeft;
  uint8_t lockTop;
  uint8_t lockRight;
  uint8_t lockBottom;
  ControlBounds bounds;
  uint8_t unused66[2];
  void* nativeWindow;
  RuntimeObject* view;
  RuntimeObject* mouseCursor;
  stringStorage* balloonHelp;
  stringStorage* disabledBalloonHelp;
  stringStorage* helpTag;
  void* menuHandlers;
  RuntimeObject* linkedControl;
} ControlObject;

QN_ASSERT_OFFSET(ControlObject, initialParent, 24);
QN_ASSERT_OFFSET(ControlObject, pane, 32);
QN_ASSERT_OFFSET(ControlObject, name, 36);
QN_ASSERT_OFFSET(ControlObject, index, 40);
QN_ASSERT_OFFSET(ControlObject, tabPanelIndex, 44);
QN_ASSERT_OFFSET(ControlObject, visible, 48);
QN_ASSERT_OFFSET(ControlObject, enabled, 49);
QN_ASSERT_OFFSET(ControlObject, autoDeactivate, 50);
QN_ASSERT_OFFSET(ControlObject, mouseInside, 51);
QN_ASSERT_OFFSET(ControlObject, lockLeft, 54);
QN_ASSERT_OFFSET(ControlObject, lockTop, 55);
QN_ASSERT_OFFSET(ControlObject, lockRight, 56);
QN_ASSERT_OFFSET(ControlObject, lockBottom, 57);
QN_ASSERT_OFFSET(ControlObject, bounds, 58);
QN_ASSERT_OFFSET(ControlObject, nativeWindow, 68);
QN_ASSERT_OFFSET(ControlObject, view, 72);
QN_ASSERT_OFFSET(ControlObject, mouseCursor, 76);
QN_ASSERT_OFFSET(ControlObject, balloonHelp, 80);
QN_ASSERT_OFFSET(ControlObject, disabledBalloonHelp, 84);
QN_ASSERT_OFFSET(ControlObject, helpTag, 88);
QN_ASSERT_OFFSET(ControlObject, menuHandlers, 92);
QN_ASSERT_OFFSET(ControlObject, linkedControl, 96);
QN_ASSERT_SIZE(ControlObject, QN_CONTROL_SIZE);

#endif
