/* Controls as compiled code sees them, with a control class of its own
 * (a subclass of MoviePlayer, whose pane is a plain drawing area): a new
 * control's Index and PanelIndex, the design-time property stream, panel
 * pages, hiding and showing a group, control-array renumbering on Close,
 * Parent, and a Parent in another window. One line per check. */
#include "QNTry.h"
#include "QNWindows.h"
#include "QNGtk.h"

void* RuntimeControlArrayItemReference(void* window, const QNString* name, int32_t index);
void ControlClose(void* control);
void RuntimeMassPropertySetter(void* object, const QNString* data);
void RuntimeLockObject(void* o);

/* Set in AppMain before either window is constructed, since both CreateControls handlers make
   their controls from it. */
static RuntimeClass* gTestControl;
/* Each holds the reference QNNewControl or RuntimeNewObject gave, released at the end of AppMain.
   gItems keeps the order of creation, so after the renumbering its subscripts no longer match the
   controls' Index. */
static void *gGroup, *gShown, *gHidden, *gItems[4], *gLone;

static PropertyEntry* Row(void* o, const char* name) { return QNFindProperty(o, name); }

/* Calls the setter straight from the property's row, with the row's own parameter. The row isn't
   checked, so the property must exist; a value of 0 stands for nil. */
static void SetObject(void* o, const char* name, void* value) {
  PropertyEntry* p = Row(o, name);
  ((void (*)(void*, int32_t, void*))p->setter)(o, p->parameter, value);
}

/* Asks the GTK widget for its own flag, which ignores whether its ancestors are visible. This can
   differ from the control's Visible property, which AppMain prints separately. */
static int Visible(void* control) {
  return lib_gtk_widget_get_visible((void*)QNGetIntProperty(control, "Handle")) != 0;
}

static void Layout(void* self) {
  QNSizeWindow(self, 300, 200);
  QNSetIntProperty(self, "Visible", 1);
}

static void CreateControls(void* self) {
  gGroup = QNNewControl(gTestControl, 10, 10, 200, 100, 1);
  WindowAddControl(self, QN_STRING("Group"), gGroup);
  gShown = QNNewControl(gTestControl, 20, 20, 30, 30, 1);
  WindowAddControl(self, QN_STRING("Shown"), gShown);
  gHidden = QNNewControl(gTestControl, 60, 20, 30, 30, 0);
  WindowAddControl(self, QN_STRING("Hidden"), gHidden);
  /* InitialParent takes the parent's name, not the object, and Group is already in the window
     under that name. Shown and Hidden are of one class, so the row found for one serves both. */
  PropertyEntry* initial = Row(gShown, "InitialParent");
  ((void (*)(void*, int32_t, const QNString*))initial->setter)(gShown, 0, QN_STRING("Group"));
  ((void (*)(void*, int32_t, const QNString*))initial->setter)(gHidden, 0, QN_STRING("Group"));
  /* All four share the name Item, so Index tells them apart and is set before each joins the
     window. They sit at left 10, 50, 90 and 130, outside the group. */
  for (int32_t i = 0; i < 4; ++i) {
    gItems[i] = QNNewControl(gTestControl, 10 + 40 * i, 150, 30, 30, 1);
    QNSetIntProperty(gItems[i], "Index", i);
    WindowAddControl(self, QN_STRING("Item"), gItems[i]);
  }
}

static void* gOtherControl;
/* Has the one-argument shape TryCall is given below, so the new parent comes from a global. */
static void SetParentElsewhere(void* control) { SetObject(control, "Parent", gOtherControl); }

static void OtherControls(void* self) {
  gOtherControl = QNNewControl(gTestControl, 5, 5, 50, 50, 1);
  WindowAddControl(self, QN_STRING("Other"), gOtherControl);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeClass* window = RuntimeLookupClass(QN_STRING("Window"));
  RuntimeClass* player = RuntimeLookupClass(QN_STRING("MoviePlayer"));
  if (!window || !player) {
    lib_printf("a class is missing\n");
    return;
  }
  RuntimeRegisterAppObject(0);
  gTestControl = QNSubclass(player, QN_STRING("TestControl"));

  /* Never added to a window: it shows the values of a fresh control and then receives the stream. */
  gLone = RuntimeNewObject(gTestControl);
  lib_printf("new: Index %x, PanelIndex %d\n", (unsigned)QNGetIntProperty(gLone, "Index"),
             QNGetIntProperty(gLone, "PanelIndex"));
  /* Left 7 (i), Visible (b), HelpTag "tip" (s), Top 9 (i). */
  int32_t left = (int32_t)(Row(gLone, "Left") - QNClassOf(gLone)->propertyTable);
  /* The stream names a property by its row's position in the class's propertyTable. Only the low
     byte is filled in below, the high byte being 0, so each position must be under 256. */
  int32_t visible = (int32_t)(Row(gLone, "Visible") - QNClassOf(gLone)->propertyTable);
  int32_t tag = (int32_t)(Row(gLone, "HelpTag") - QNClassOf(gLone)->propertyTable);
  int32_t top = (int32_t)(Row(gLone, "Top") - QNClassOf(gLone)->propertyTable);
  static unsigned char stream[64];
  static QNString record;
  int n = 0;
  stream[n++] = 0; /* length byte of the record's buffer */
  /* An integer is the two-byte position and then four bytes, high byte first: 0 0 0 7 is 7. */
  stream[n++] = 0, stream[n++] = (unsigned char)left, stream[n++] = 0, stream[n++] = 0;
  stream[n++] = 0, stream[n++] = 7;
  /* A boolean takes a single byte after its position. */
  stream[n++] = 0, stream[n++] = (unsigned char)visible, stream[n++] = 1;
  /* A string has a four-byte length, here 3, and then its bytes without a terminator. */
  stream[n++] = 0, stream[n++] = (unsigned char)tag, stream[n++] = 0, stream[n++] = 0;
  stream[n++] = 0, stream[n++] = 3, stream[n++] = 't', stream[n++] = 'i', stream[n++] = 'p';
  stream[n++] = 0, stream[n++] = (unsigned char)top, stream[n++] = 0, stream[n++] = 0;
  stream[n++] = 0, stream[n++] = 9;
  record.mRefCount = QN_CONSTANT_REFCOUNT;
  record.mBuffer = stream;
  record.mAllocatedSize = n;
  /* The leading length byte isn't counted: 1 + 6 + 3 + 9 + 6 bytes make n 25 and the length 24. */
  record.mLength = n - 1;
  record.mEncoding = QN_ENCODING_UNKNOWN;
  RuntimeMassPropertySetter(gLone, &record);
  ControlObject* lone = (ControlObject*)gLone;
  lib_printf("stream: Left %d, Visible %d, HelpTag %s, Top %d\n", QNGetIntProperty(gLone, "Left"),
             lone->visible, lone->helpTag ? QN_TEXT(lone->helpTag) : "", lone->bounds.top);
  lib_fflush(0);

  RuntimeClass* c = QNSubclass(window, QN_STRING("ControlWindow"));
  QNSetEventHandler(c, "Layout", (void*)Layout);
  QNSetEventHandler(c, "CreateControls", (void*)CreateControls);
  void* w = RuntimeNewObject(c);
  /* CreateControls has to run within this call, as the lines after it already use gGroup and
     gShown. */
  WindowDefaultConstructor(w);

  void* parent = QNGetObjectProperty(gShown, "Parent");
  lib_printf("Parent of Shown is Group %d, Group has none %d\n", parent == gGroup,
             QNGetObjectProperty(gGroup, "Parent") == 0);
  if (parent) RuntimeUnlockObject(parent);

  /* Item0 is printed too because it has no parent control, in contrast to Shown and Hidden, which
     lie in the group. */
  QNSetIntProperty(gGroup, "PanelIndex", 2);
  lib_printf("PanelIndex 2: TabPanelIndex Group %d, Shown %d, Hidden %d, Item0 %d\n",
             QNGetIntProperty(gGroup, "TabPanelIndex"), QNGetIntProperty(gShown, "TabPanelIndex"),
             QNGetIntProperty(gHidden, "TabPanelIndex"), QNGetIntProperty(gItems[0], "TabPanelIndex"));
  QNSetIntProperty(gGroup, "PanelIndex", -1);

  lib_printf("before: Group %d, Shown %d, Hidden %d\n", Visible(gGroup), Visible(gShown),
             Visible(gHidden));
  /* Hidden was created invisible and Shown visible, so hiding and showing their group tells
     whether each child gets back its own state. */
  QNSetIntProperty(gGroup, "Visible", 0);
  lib_printf("group hidden: Group %d, Shown %d, Hidden %d\n", Visible(gGroup), Visible(gShown),
             Visible(gHidden));
  QNSetIntProperty(gGroup, "Visible", 1);
  lib_printf("group shown: Group %d, Shown %d, Hidden %d, flags %d %d\n", Visible(gGroup),
             Visible(gShown), Visible(gHidden), QNGetIntProperty(gShown, "Visible"),
             QNGetIntProperty(gHidden, "Visible"));
  lib_fflush(0);

  /* An extra reference each, so that gItems[1] can still be read after its close. */
  for (int i = 0; i < 4; ++i) RuntimeLockObject(gItems[i]);
  ControlClose(gItems[1]);
  void* k[4];
  /* Index 3 is asked for on purpose: with three items left, numbered 0 to 2, the answer should be
     nil. */
  for (int32_t i = 0; i < 4; ++i)
    k[i] = RuntimeControlArrayItemReference(w, QN_STRING("Item"), i);
  lib_printf("closed Item(1): Item(0) %d, Item(1) was 2 %d, Item(2) was 3 %d, Item(3) nil %d\n",
             k[0] == gItems[0], k[1] == gItems[2], k[2] == gItems[3], k[3] == 0);
  void* closedWindow = QNGetObjectProperty(gItems[1], "Window");
  lib_printf("indexes now %d %d, closed one has no pane %d and no window %d\n",
             QNGetIntProperty(gItems[2], "Index"), QNGetIntProperty(gItems[3], "Index"),
             ((ControlObject*)gItems[1])->pane == 0, closedWindow == 0);
  if (closedWindow) RuntimeUnlockObject(closedWindow);
  /* The item references and the Window and Parent values read above are ours to release. */
  for (int i = 0; i < 3; ++i)
    if (k[i]) RuntimeUnlockObject(k[i]);
  lib_fflush(0);

  RuntimeClass* other = QNSubclass(window, QN_STRING("OtherWindow"));
  QNSetEventHandler(other, "Layout", (void*)Layout);
  QNSetEventHandler(other, "CreateControls", (void*)OtherControls);
  void* w2 = RuntimeNewObject(other);
  WindowDefaultConstructor(w2);
  /* TryCall hands back the exception raised, or 0 if there was none. Parent is then read again to
     see whether the refused change left Group in place. */
  void* raised = TryCall(SetParentElsewhere, gShown);
  const char* name = raised ? QN_TEXT(QNClassOf(raised)->className) : "nothing";
  parent = QNGetObjectProperty(gShown, "Parent");
  lib_printf("Parent in another window: %s, Parent still Group %d\n", name, parent == gGroup);
  if (parent) RuntimeUnlockObject(parent);
  if (raised) RuntimeUnlockObject(raised);
  SetObject(gShown, "Parent", 0);
  parent = QNGetObjectProperty(gShown, "Parent");
  lib_printf("Parent nil: now at the window %d\n", parent == 0);
  lib_fflush(0);

  /* The windows close while our references still keep them and their controls alive; those are
     dropped only afterwards. */
  RuntimeCloseWindow(w2);
  RuntimeCloseWindow(w);
  /* Our own reference and the one held for the close. */
  for (int i = 0; i < 4; ++i) RuntimeUnlockObject(gItems[i]), RuntimeUnlockObject(gItems[i]);
  RuntimeUnlockObject(gGroup);
  RuntimeUnlockObject(gShown);
  RuntimeUnlockObject(gHidden);
  RuntimeUnlockObject(gOtherControl);
  RuntimeUnlockObject(gLone);
  RuntimeUnlockObject(w2);
  RuntimeUnlockObject(w);
  lib_printf("done\n");
  RuntimeExit();
}
