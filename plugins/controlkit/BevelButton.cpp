// BevelButton: a self-drawn push, toggle or sticky button with a caption,
// an icon and a popup menu, and an action source for data binding: the
// objects added as action notification receivers are told of every action.
#include <gtk/gtk.h>

#include "BevelButton.h"
#include "support/memory/Toolbox.h"
#include "support/strings/TextEncoding.h"

namespace {

// The offsets the property rows carry.
enum BevelField : int32_t {
  // BevelIntegerSetter adds one of these offsets to the start of the instance data and writes
  // there, so a constant has to name the very field its property row stands for; kHasMenu is 12,
  // kBevel 92.
  kCaption = offsetof(BevelButtonData, caption),
  kHasMenu = offsetof(BevelButtonData, hasMenu),
  kIconAlign = offsetof(BevelButtonData, iconAlign),
  kCaptionAlign = offsetof(BevelButtonData, captionAlign),
  kCaptionPlacement = offsetof(BevelButtonData, captionPlacement),
  kMenuValue = offsetof(BevelButtonData, menuValue),
  kValue = offsetof(BevelButtonData, value),
  kTextFont = offsetof(BevelButtonData, textFont),
  kTextSize = offsetof(BevelButtonData, textSize),
  kBold = offsetof(BevelButtonData, bold),
  kItalic = offsetof(BevelButtonData, italic),
  kUnderline = offsetof(BevelButtonData, underline),
  kIcon = offsetof(BevelButtonData, icon),
  kIconDX = offsetof(BevelButtonData, iconDX),
  kIconDY = offsetof(BevelButtonData, iconDY),
  kCaptionDelta = offsetof(BevelButtonData, captionDelta),
  kBevel = offsetof(BevelButtonData, bevel),
  kButtonType = offsetof(BevelButtonData, buttonType),
};

// The rows are found by position through BevelEventRow. A new event needs its constant at the same
// index, and the event count handed to ControlRecord has to grow with it.
QUILevent gEvents[] = {
    {"MouseUp(X As Integer, Y As Integer) As Boolean", nullptr},
    {"MouseDown(X As Integer, Y As Integer) As Boolean", nullptr},
    {"Action", nullptr},
};
enum BevelEventRow { kMouseUpEvent = 0, kMouseDownEvent = 1, kActionEvent = 2 };

// Swaps a held string for another, held in turn.
void Hold(QUILstringStruct** field, QUILstringStruct* text) {
  // The new string is locked before the old one is let go, so setting the string already held
  // cannot drop its last lock in between. A null text just empties the field.
  if (text) QUILLockString(text);
  QUILUnlockString(*field);
  *field = text;
}

// --- setting up and releasing

void BevelSetUp(void* instance) {
  // The default caption and font are stored without a further lock: the button takes over the one
  // they come with, and BevelRelease gives it up.
  BevelButtonData* data = BevelData(instance);
  data->caption = QUILDefaultControlCaption();
  data->captionPlacement = 1;
  data->captionAlign = 3;
  data->textFont = QUILDefaultControlFont();
  data->textSize = QUILDefaultControlFontSize();
  data->inside = 0;
  data->handled = 0;
}

// The row must already be out of the list, which would otherwise keep a pointer to deleted memory.
void FreeRow(BevelMenuRow* row) {
  QUILUnlockString(row->text);
  delete row;
}

// The head moves on before each row is freed, so the list is whole at every step and ends as null.
// menuValue keeps its number.
void BevelDeleteAllRows(void* instance) {
  BevelButtonData* data = BevelData(instance);
  while (BevelMenuRow* row = data->rows) {
    data->rows = row->next;
    FreeRow(row);
  }
}

// Gives up every lock the instance took: both strings, the rows' texts, the receivers and the
// icon. Each field ends null or empty, so nothing is left pointing at what was released.
void BevelRelease(void* instance) {
  BevelButtonData* data = BevelData(instance);
  Hold(&data->caption, nullptr);
  Hold(&data->textFont, nullptr);
  BevelDeleteAllRows(instance);
  while (BevelReceiverNode* node = data->receivers) {
    data->receivers = node->next;
    QUILUnlockObject(node->receiver);
    delete node;
  }
  // The description was locked from the picture, so it is unlocked while the picture is still
  // held, the reverse of the order in BevelIconSetter.
  if (data->icon) {
    QUILUnlockPictureDescription(data->icon);
    QUILUnlockObject(data->icon);
    data->icon = nullptr;
  }
}

// --- properties

// Re-applies the caption: shown again, and its accelerator set.
void BevelApplyCaption(void* instance) {
  BevelButtonData* data = BevelData(instance);
  QUILInvalidateControl(instance);
  // The field keeps the caption as it was set; only the accelerator is taken from the interpreted
  // string, which is unlocked once used.
  QUILstringStruct* interpreted = QUILInterpretConstantValue(data->caption);
  QUILSetAccelerator(instance, interpreted);
  QUILUnlockString(interpreted);
}

// The caller receives a lock of its own on the string, apart from the one the field holds. A null
// caption is answered as null.
QUILstringStruct* BevelCaptionGetter(void* instance, int32_t) {
  QUILstringStruct* caption = BevelData(instance)->caption;
  if (caption) QUILLockString(caption);
  return caption;
}

// The field has to change first, since BevelApplyCaption reads the caption back from it.
void BevelCaptionSetter(void* instance, int32_t, QUILstringStruct* caption) {
  Hold(&BevelData(instance)->caption, caption);
  BevelApplyCaption(instance);
}

void BevelTextFontSetter(void* instance, int32_t, QUILstringStruct* font) {
  Hold(&BevelData(instance)->textFont, font);
}

void BevelDefaultFont(void* instance) {
  BevelButtonData* data = BevelData(instance);
  // Hold is not used here: it would add a second lock to a default font that already comes with
  // one, and BevelRelease unlocks only once.
  QUILUnlockString(data->textFont);
  data->textFont = QUILDefaultControlFont();
  data->textSize = QUILDefaultControlFontSize();
}

// Integer properties: the field at the row's offset.
void BevelIntegerSetter(void* instance, int32_t offset, int32_t value) {
  *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(BevelData(instance)) + offset) = value;
  QUILInvalidateControl(instance);
}

// value is one byte at offset 34. BevelIntegerSetter would write four bytes, 34 to 37, and so run
// into the rows pointer at 36.
void BevelValueSetter(void* instance, int32_t, int32_t value) {
  BevelData(instance)->value = (uint8_t)value;
  QUILInvalidateControl(instance);
}

int32_t BevelMenuValueGetter(void* instance, int32_t) { return BevelData(instance)->menuValue; }

// menuValue has 16 bits at offset 32 with value right behind it at 34, so the four-byte write of
// BevelIntegerSetter would overwrite value too. FillMenu compares the number with the row indexes
// to tick the current row.
void BevelMenuValueSetter(void* instance, int32_t, int32_t value) {
  BevelData(instance)->menuValue = (int16_t)value;
}

// The new icon is held before the old one goes, so that setting the same
// picture again keeps it alive.
void BevelIconSetter(void* instance, int32_t, QUILobjectStruct* icon) {
  BevelButtonData* data = BevelData(instance);
  if (icon) QUILLockObject(icon);
  if (data->icon) {
    QUILUnlockPictureDescription(data->icon);
    QUILUnlockObject(data->icon);
  }
  data->icon = icon;
  // Emptied first, so that with a null icon no description of the old picture stays behind; a new
  // icon then fills it in.
  data->iconDescription = QUILpictureDescription{};
  if (icon) QUILLockPictureDescription(icon, &data->iconDescription);
  QUILInvalidateControl(instance);
}

// --- menu rows

BevelMenuRow* NewRow(QUILstringStruct* text, int32_t separator) {
  // The row takes its own lock on the text, which FreeRow later drops. It starts with a null next,
  // so it can be put at the end as it is.
  if (text) QUILLockString(text);
  return new BevelMenuRow{nullptr, text, separator};
}

// The link that points at the row of that index, or at the end's null.
BevelMenuRow** RowLink(void* instance, int32_t index) {
  // With rows A and B, index 1 gives the link inside A that points at B, and index 5 gives the
  // null link inside B. A negative index never enters the loop and gives the head, so callers deal
  // with negatives themselves.
  BevelMenuRow** link = &BevelData(instance)->rows;
  for (int32_t i = 0; *link && i < index; i++) link = &(*link)->next;
  return link;
}

BevelMenuRow* RowAt(void* instance, int32_t index) {
  // Without this check a negative index would answer the first row. An index past the end gives
  // null through the last link.
  if (index < 0) return nullptr;
  return *RowLink(instance, index);
}

void Append(void* instance, BevelMenuRow* row) {
  // Starting from the head's own address makes an empty list no special case: the new row is then
  // written straight into rows.
  BevelMenuRow** link = &BevelData(instance)->rows;
  while (*link) link = &(*link)->next;
  *link = row;
}

void BevelAddRow(void* instance, QUILstringStruct* text) { Append(instance, NewRow(text, 0)); }

// A separator takes up an index like any other row, for List, RemoveRow and the menu's choice
// alike.
void BevelAddSeparator(void* instance) { Append(instance, NewRow(nullptr, 1)); }

// An index outside the list does nothing. Working on the link rather than the row lets the first
// row go the same way as a later one.
void BevelRemoveRow(void* instance, int32_t index) {
  if (index < 0) return;
  BevelMenuRow** link = RowLink(instance, index);
  BevelMenuRow* row = *link;
  if (!row) return;
  *link = row->next;
  FreeRow(row);
}

// A negative index puts the row first, and one past the end puts it last: with three rows, index 9
// makes it the fourth.
void BevelInsertRow(void* instance, int32_t index, QUILstringStruct* text) {
  BevelMenuRow** link = RowLink(instance, index < 0 ? 0 : index);
  BevelMenuRow* row = NewRow(text, 0);
  row->next = *link;
  *link = row;
}

// The text is locked for the caller. A separator or an index outside the list gets a newly built
// string instead of null.
QUILstringStruct* BevelList(void* instance, int32_t index) {
  BevelMenuRow* row = RowAt(instance, index);
  if (row && row->text) {
    QUILLockString(row->text);
    return row->text;
  }
  return QUILBuildString("", 0);
}

// Only the text changes, not the separator flag: a separator given a text still shows as a line,
// and a row whose text is set to null shows as one as well.
void BevelSetList(void* instance, int32_t index, QUILstringStruct* text) {
  BevelMenuRow* row = RowAt(instance, index);
  if (row) Hold(&row->text, text);
}

// --- action receivers

void BevelAddReceiver(void* instance, QUILobjectStruct* receiver) {
  // New nodes go in at the front, so the receiver added last is told first. An object added twice
  // has two nodes and two locks, and is told twice.
  if (!receiver) return;
  QUILLockObject(receiver);
  BevelButtonData* data = BevelData(instance);
  data->receivers = new BevelReceiverNode{data->receivers, receiver};
}

// Takes out one node only, the latest added for that object, so each add needs a remove of its
// own. The node is unlinked before its lock is dropped.
void BevelRemoveReceiver(void* instance, QUILobjectStruct* receiver) {
  for (BevelReceiverNode** link = &BevelData(instance)->receivers; *link;
       link = &(*link)->next) {
    BevelReceiverNode* node = *link;
    if (node->receiver != receiver) continue;
    *link = node->next;
    QUILUnlockObject(node->receiver);
    delete node;
    return;
  }
}

// Tells every receiver, then fires Action.
void BevelAction(void* instance, int32_t) {
  // The integer argument goes unused. After a menu choice the row is read from menuValue, which
  // RunMenu stores before it calls this.
  typedef void (*PerformAction)(QUILobjectStruct*);
  for (BevelReceiverNode* node = BevelData(instance)->receivers; node; node = node->next) {
    auto perform = reinterpret_cast<PerformAction>(
        QUILInterfaceRoutine(node->receiver, "actionNotificationReceiver", "PerformAction"));
    // A receiver for which no such routine is found is passed over, and the rest are still told.
    if (perform) perform(node->receiver);
  }
  FireEvent(instance, &gEvents[kActionEvent]);
}

// --- drawing

void BevelDraw(void* instance, void* graphics) {
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  BevelDrawButton(instance, canvas, 0, 0, false);
}

void BevelDrawInto(void* instance, void* graphics) {
  if (!graphics) return;
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  QN::Rect bounds = ControlBounds(instance);
  // The bounds are in window coordinates; the canvas turns their top left corner, in place, into
  // the Graphics object's own, so the button lands where it sits in the window.
  int32_t x = bounds.left, y = bounds.top;
  canvas.MapWindowPoint(&x, &y);
  BevelDrawButton(instance, canvas, x, y, true);
}

// Draws directly instead of invalidating, as the mouse handlers need: BevelMouseDown shows the
// pressed look before RunMenu starts to wait.
void Redraw(void* instance) { BevelDraw(instance, nullptr); }

// --- the mouse

// Window coordinates within the bounds, right and bottom edges included.
bool WithinClosed(const QN::Rect& r, int32_t x, int32_t y) {
  return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

// What PlaceMenu needs to know. It lives on RunMenu's stack, which lasts long enough because
// RunMenu does not return while the menu is visible.
struct MenuPlace {
  GtkWidget* host;
  QN::Rect bounds;
  int32_t hasMenu;
};

// The host widget's place on the screen: its window's origin, and its
// allocation within that window when it has none of its own.
void HostOrigin(GtkWidget* host, gint* x, gint* y) {
  *x = *y = 0;
  if (!host || !host->window) return;
  gdk_window_get_origin(host->window, x, y);
  if (GTK_WIDGET_NO_WINDOW(host)) *x += host->allocation.x, *y += host->allocation.y;
}

// GTK calls this to position the menu. For a host at 100, 200 on the screen and a button 60 wide
// and 22 high, hasMenu 1 gives 100, 222, just below, and 2 gives 160, 200, to the right. Only the
// size of the bounds counts here.
void PlaceMenu(GtkMenu*, gint* x, gint* y, gboolean* pushIn, gpointer user) {
  const MenuPlace* place = static_cast<const MenuPlace*>(user);
  HostOrigin(place->host, x, y);
  if (place->hasMenu == 1)
    *y += place->bounds.bottom - place->bounds.top;
  else
    *x += place->bounds.right - place->bounds.left;
  *pushIn = TRUE;
}

// chosen points at RunMenu's local variable. It stays -1 when the menu is dismissed, since no item
// is activated then.
void RememberChoice(GtkMenuItem* item, gpointer chosen) {
  *static_cast<int32_t*>(chosen) =
      GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "qn-row-index"));
}

// The menu's items; answers how many.
int32_t FillMenu(void* instance, GtkWidget* menu, int32_t* chosen) {
  BevelButtonData* data = BevelData(instance);
  int32_t index = 0;
  // Separators are counted too, so the index stored with an item is the one RowAt uses: with Cut,
  // a separator and Paste, choosing Paste gives 2.
  for (BevelMenuRow* row = data->rows; row; row = row->next, index++) {
    GtkWidget* item;
    if (row->separator || !row->text) {
      item = gtk_separator_menu_item_new();
    } else {
      QUILstringStruct* utf8 = QUILConvertString(row->text, kEncodingUTF8);
      const char* label = utf8 ? QUILCString(utf8) : nullptr;
      if (index == data->menuValue) {
        item = gtk_check_menu_item_new_with_label(label ? label : "");
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
      } else {
        item = gtk_menu_item_new_with_label(label ? label : "");
      }
      // GTK has copied the label into the item by now, so the converted string can go.
      QUILUnlockString(utf8);
      g_object_set_data(G_OBJECT(item), "qn-row-index", GINT_TO_POINTER(index));
      // Connected only after the tick is set: gtk_check_menu_item_set_active itself emits
      // "activate", which would otherwise record the current row as chosen before the user has
      // seen the menu.
      g_signal_connect(item, "activate", G_CALLBACK(RememberChoice), chosen);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    gtk_widget_show(item);
  }
  return index;
}

// Pops the menu up and waits, in GTK's own blocking iterations, until it
// goes: the process sleeps while the user looks at it.
void RunMenu(void* instance) {
  BevelButtonData* data = BevelData(instance);
  GtkWidget* menu = gtk_menu_new();
  // A reference of our own keeps the menu object valid for the visibility test in the loop below,
  // whatever happens to it meanwhile.
  g_object_ref_sink(menu);
  int32_t chosen = -1;
  if (FillMenu(instance, menu, &chosen) > 0) {
    GtkWidget* host = QUILGetControlHandle(instance);
    MenuPlace place = {host, ControlBounds(instance), data->hasMenu};
    // This is a copy of the event, to be freed here. The button is 0 when something other than a
    // mouse press opened the menu.
    GdkEvent* event = gtk_get_current_event();
    guint button = event && event->type == GDK_BUTTON_PRESS ? event->button.button : 0;
    if (event) gdk_event_free(event);
    gtk_menu_popup(GTK_MENU(menu), nullptr, nullptr, PlaceMenu, &place, button,
                   gtk_get_current_event_time());
    while (GTK_WIDGET_VISIBLE(menu)) gtk_main_iteration_do(TRUE);
    // Other events, and with them application code, may have run during the wait, so the data is
    // fetched afresh.
    data = BevelData(instance);
    // The start values lie outside the button, so without a host window the pointer counts as not
    // inside. Otherwise inside is worked out from where the pointer is now that the menu has gone.
    gint x = -1, y = -1;
    if (host && host->window) {
      gdk_window_get_pointer(host->window, &x, &y, nullptr);
      if (GTK_WIDGET_NO_WINDOW(host)) x -= host->allocation.x, y -= host->allocation.y;
    }
    int32_t w = place.bounds.right - place.bounds.left, h = place.bounds.bottom - place.bounds.top;
    data->inside = 0 <= x && x <= w && 0 <= y && y <= h;
    // The button is released and redrawn before the action, so receivers and the Action event find
    // it in its final state.
    data->pressed = 0;
    Redraw(instance);
    if (chosen >= 0) {
      // Stored first, so that code run by the action already reads the new MenuValue.
      data->menuValue = (int16_t)chosen;
      BevelAction(instance, chosen);
    }
  }
  // Destroying takes the menu and its items down; the unref then drops the reference taken at the
  // start.
  gtk_widget_destroy(menu);
  g_object_unref(menu);
}

unsigned char BevelMouseDown(void* instance, int32_t x, int32_t y, int32_t) {
  if (!QUILGetControlEnabled(instance)) return 1;
  BevelButtonData* data = BevelData(instance);
  typedef unsigned char (*Handler)(void*, int32_t, int32_t);
  auto handler = reinterpret_cast<Handler>(QUILGetEventInstance(instance, &gEvents[kMouseDownEvent]));
  QN::Rect bounds = ControlBounds(instance);
  // The application is asked first, in coordinates relative to the button: a press at x 75 with
  // left at 60 arrives as 15. If it answers True, the button does not press or open its menu, and
  // BevelMouseUp hands it the release.
  data->handled = handler && handler(instance, x - bounds.left, y - bounds.top);
  data = BevelData(instance);
  if (data->handled) {
    data->pressed = 0;
    return 1;
  }
  data->pressed = 1;
  Redraw(instance);
  // The whole menu, choice and action included, is over before this returns, which is why
  // BevelMouseUp has little to do for a menu button.
  if (data->hasMenu) RunMenu(instance);
  return 1;
}

void BevelMouseDrag(void* instance, int32_t x, int32_t y) {
  BevelButtonData* data = BevelData(instance);
  if (data->hasMenu || data->handled || !QUILGetControlEnabled(instance)) return;
  QN::Rect bounds = ControlBounds(instance);
  // The point is given as y, then x. pressed follows the pointer, so dragging off the button lifts
  // it and coming back presses it again; a redraw happens only when that changes.
  uint8_t pressed = QN::PtInRect(QN::Point{y, x}, &bounds) ? 1 : 0;
  if (pressed == data->pressed) return;
  data->pressed = pressed;
  Redraw(instance);
}

void BevelMouseUp(void* instance, int32_t x, int32_t y) {
  if (!QUILGetControlEnabled(instance)) return;
  BevelButtonData* data = BevelData(instance);
  // RunMenu has already fired the action if a row was chosen, so only the released look is left to
  // do.
  if (data->hasMenu) {
    data->pressed = 0;
    Redraw(instance);
    return;
  }
  // pressed is 0 if the pointer was dragged off, so a release elsewhere leaves value alone. A
  // toggle goes from 0 to 1 and back; type 2 stays at 1 however often it is clicked. Both happen
  // before BevelAction, whose receivers thus see the new value.
  if (data->pressed) {
    data->pressed = 0;
    if (data->buttonType == 1) data->value = !data->value;
    if (data->buttonType == 2) data->value = 1;
    Redraw(instance);
  }
  QN::Rect bounds = ControlBounds(instance);
  if (data->handled) {
    typedef unsigned char (*Handler)(void*, int32_t, int32_t);
    auto handler = reinterpret_cast<Handler>(QUILGetEventInstance(instance, &gEvents[kMouseUpEvent]));
    if (handler) handler(instance, x - bounds.left, y - bounds.top);
  } else if (WithinClosed(bounds, x, y)) {
    BevelAction(instance, 0);
  }
  // Ends the press the application took over, so the next one starts fresh. The data is fetched
  // again because handlers may have run.
  BevelData(instance)->handled = 0;
}

void BevelPointerEntered(void* instance) {
  BevelData(instance)->inside = 1;
  QUILInvalidateControl(instance);
}

void BevelPointerLeft(void* instance) {
  BevelData(instance)->inside = 0;
  QUILInvalidateControl(instance);
}

void BevelNothing(void*) {}

// The button draws itself and has no widget of its own to offer; RunMenu gets its host from
// QUILGetControlHandle instead.
void* BevelGetControlHandle(void*) { return nullptr; }

const char* const kCaptionAlignLabels[] = {"=#484", "=#485", "=#486", "=#487"};
const char* const kCaptionPlacementLabels[] = {"=#488", "=#489", "=#490",
                                               "=#491", "=#492", "=#493"};
const char* const kIconAlignLabels[] = {"=#474", "=#475", "=#476", "=#477", "=#478",
                                        "=#479", "=#480", "=#481", "=#482", "=#483"};
const char* const kBevelLabels[] = {"=#468", "=#469", "=#470", "=#241",
                                    "=#240", "=#242", "=#243", "=#244"};
// Three labels, as many as the values 0 to 2 that hasMenu takes; the same goes for the button
// types below.
const char* const kHasMenuLabels[] = {"=#494", "=#495", "=#496"};
const char* const kButtonTypeLabels[] = {"=#471", "=#472", "=#473"};

// One setter serves all the plain integer rows, each row's offset telling it which field to write.
// Only four-byte fields may use it.
void* const kInteger = (void*)&BevelIntegerSetter;

// The casts to void* hide a wrong signature from the compiler, so a getter or setter must be
// checked by hand against its row's type.
QUILproperty gProperties[] = {
    PropertyRow("Appearance", "Caption", "String", 0, (void*)&BevelCaptionGetter,
                (void*)&BevelCaptionSetter,
                kCaption),
    PropertyRow("Appearance", "CaptionAlign", "Integer", 1, QUIL_DIRECT, kInteger, kCaptionAlign,
                kCaptionAlignLabels),
    PropertyRow("Appearance", "CaptionPlacement", "Integer", 1, QUIL_DIRECT, kInteger,
                kCaptionPlacement, kCaptionPlacementLabels),
    PropertyRow("Appearance", "CaptionDelta", "Integer", 1, QUIL_DIRECT, kInteger, kCaptionDelta),
    PropertyRow("Appearance", "Icon", "Picture", 1, QUIL_DIRECT, (void*)&BevelIconSetter, kIcon),
    PropertyRow("Appearance", "IconAlign", "Integer", 1, QUIL_DIRECT, kInteger, kIconAlign,
                kIconAlignLabels),
    PropertyRow("Appearance", "IconDX", "Integer", 1, QUIL_DIRECT, kInteger, kIconDX),
    PropertyRow("Appearance", "IconDY", "Integer", 1, QUIL_DIRECT, kInteger, kIconDY),
    PropertyRow("Appearance", "Bevel", "Integer", 1, QUIL_DIRECT, QUIL_DIRECT, kBevel,
                kBevelLabels),
    PropertyRow("Appearance", "HasMenu", "Integer", 1, QUIL_DIRECT, QUIL_DIRECT, kHasMenu,
                kHasMenuLabels),
    PropertyRow("Initial State", "Value", "Boolean", 1, QUIL_DIRECT, (void*)&BevelValueSetter,
                kValue),
    PropertyRow("Initial State", "MenuValue", "Integer", 1, (void*)&BevelMenuValueGetter,
                (void*)&BevelMenuValueSetter, kMenuValue),
    PropertyRow("Behavior", "ButtonType", "integer", 1, QUIL_DIRECT, QUIL_DIRECT, kButtonType,
                kButtonTypeLabels),
    PropertyRow("Font", "TextFont", "string", 1, QUIL_DIRECT, (void*)&BevelTextFontSetter,
                kTextFont),
    PropertyRow("Font", "TextSize", "integer", 1, QUIL_DIRECT, QUIL_DIRECT, kTextSize),
    PropertyRow("Font", "Bold", "boolean", 1, QUIL_DIRECT, QUIL_DIRECT, kBold),
    PropertyRow("Font", "Italic", "boolean", 1, QUIL_DIRECT, QUIL_DIRECT, kItalic),
    PropertyRow("Font", "Underline", "boolean", 1, QUIL_DIRECT, QUIL_DIRECT, kUnderline),
};

// List has two routines, one to read a row's text and one to assign it. Each routine's parameters
// after the instance must follow the declaration in its string, as the casts switch off the
// compiler's check.
QUILmethodDefinition gMethods[] = {
    {(QUILproc)&BevelDeleteAllRows, nullptr, "DeleteAllRows", 0},
    {(QUILproc)&BevelAddRow, nullptr, "AddRow(text As String)", 0},
    {(QUILproc)&BevelAddSeparator, nullptr, "AddSeparator", 0},
    {(QUILproc)&BevelRemoveRow, nullptr, "RemoveRow(row As Integer)", 0},
    {(QUILproc)&BevelInsertRow, nullptr, "InsertRow(row As Integer, text As String)", 0},
    {(QUILproc)&BevelList, (QUILproc)&BevelSetList, "List(row As Integer) As String", 0},
    {(QUILproc)&BevelAddReceiver, nullptr,
     "addActionNotificationReceiver(receiver As actionNotificationReceiver)", 0},
    {(QUILproc)&BevelRemoveReceiver, nullptr,
     "removeActionNotificationReceiver(receiver As actionNotificationReceiver)", 0},
};

// What binding shows of the button: the interface, the phrase, no extra.
const char* gBinding[] = {"ActionSource", "%1 pressed", ""};

// The record starts zeroed, so a slot not assigned here stays null.
QUILcontrolBehaviour gBehaviour = [] {
  QUILcontrolBehaviour b = {};
  b.constructor = BevelSetUp;
  b.destructor = BevelRelease;
  b.redraw = BevelDraw;
  b.mouseDown = BevelMouseDown;
  b.mouseDrag = BevelMouseDrag;
  b.mouseUp = BevelMouseUp;
  b.open = BevelNothing;
  b.close = commonClose;
  b.drawInto = BevelDrawInto;
  b.unused[0] = (QUILproc)&BevelApplyCaption;
  b.unused[1] = (QUILproc)&BevelDefaultFont;
  b.mouseEnter = BevelPointerEntered;
  b.mouseExit = BevelPointerLeft;
  b.stateChanged = CommonControlStateChanged;
  b.action = BevelAction;
  b.controlHandle = BevelGetControlHandle;
  return b;
}();

}  // namespace

// The counts 18, 8 and 3 are written by hand and must match the rows of gProperties, gMethods and
// gEvents. BevelData passes this same record to find an instance's data, whose size is given here.
QUILcontrol gBevelButtonControl = ControlRecord(
    "BevelButton", sizeof(BevelButtonData), 0x1D8, 172, 173, 60, 22,
    gProperties, 18, gMethods, 8, gEvents, 3, &gBehaviour,
    "ActionSource", gBinding, 1);
