/* The test plug-in: a class PluginCounter with a constructor, an automatic
 * Integer property, a String property with accessors of its own, a Double
 * and a read-only Integer property, methods and an event; a class C whose
 * method has a setter; a module PluginMath; global methods; a control
 * PluginGauge (and a record of a version no runtime reads). The global
 * method PluginSelfTest exercises the plug-in interface's property access
 * by name, method lookup by declaration and class enumeration;
 * PluginPaint draws into a Graphics object through the graphics and picture
 * services, PluginQueries asks the runtime about itself; the control
 * PluginPad draws, takes clicks and reports state changes through its
 * behaviour slots, and PluginPadCheck tries the control services on it; the
 * database engine PlugDB lives in testplugin_database.c. It reaches the
 * runtime only through the resolver its main entry receives. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "QNPluginSDK.h"

/* Hands a runtime a set of static records (classes, a module, global methods, controls) and then
   serves the calls that come back through them, leaving what it sees on stdout as "plugin:",
   "gauge:" and "pad:" lines. QUILPluginMain has to run first: it saves the library path, fills the
   p-prefixed function pointers that the other routines call without a check, and only then
   registers. Instance data lies inside the runtime's objects at the dataOffset of their record,
   which is read afresh on each access. Strings and objects are counted by lock and unlock calls,
   which the routines here must keep balanced. */
#define EXPORT __attribute__((visibility("default")))

/* The count field must stay first: the record of the automatic property Count gives 0 as its place
   in this data, and no accessor function here would notice a move. */
typedef struct Counter {
  int32_t count;  /* the automatic property "Count" */
  /* Holds one lock of its own, taken in NameSetter and given up by the next NameSetter call or by
     the destructor. Null until a name is set. */
  QUILstringStruct* name;
  double ratio;
  int32_t serial;
} Counter;

typedef void QUILobject;
typedef void QUILclassRef;

/* The spelling of these pointers matters. RESOLVE derives both the variable and the looked-up name
   from one word, so a pointer is named p plus the entry point's exact name, as in psocketPoll for
   "socketPoll". The first eight are filled by hand in QUILPluginMain. */
static void (*pRegisterPluginVersion)(int32_t);
static void (*pPluginRegisterClass)(QUILclassDefinition*);
static void (*pPluginRegisterModule)(QUILmoduleDefinition*);
static void (*pPluginRegisterMethod)(QUILmethodDefinition*);
static QUILstringStruct* (*pQUILBuildString)(const char*, int32_t);
static void (*pQUILLockString)(QUILstringStruct*);
static void (*pQUILUnlockString)(QUILstringStruct*);
static void* (*pGetEventInstance)(void*, QUILevent*);
static void (*pPluginRegisterControl)(void*);
static unsigned char (*pQUILGetPropValueInt)(QUILobject*, const char*, int32_t*);
static unsigned char (*pQUILSetPropValueInt)(QUILobject*, const char*, int32_t);
static unsigned char (*pQUILSetPropValueDouble)(QUILobject*, const char*, double);
static void* (*pQUILLoadObjectMethod)(QUILobject*, const char*);
static void* (*pQUILLoadGlobalMethod)(const char*, const char*);
static int32_t (*pQUILCountClassMethods)(QUILclassRef*);
static unsigned char (*pQUILGetClassMethod)(QUILclassRef*, int32_t, void**, QUILstringStruct**);
static int32_t (*pQUILCountClassProperties)(QUILclassRef*);
static unsigned char (*pQUILGetClassProperty)(QUILclassRef*, int32_t, void**, void**, int32_t*,
                                              QUILstringStruct**);
static QUILclassRef* (*ppluginObjectType)(const char*);
static QUILobject* (*pPluginNewInstance)(const char*);
static void (*pQUILUnlockObject)(QUILobject*);
static char* (*pStringGetCString)(QUILstringStruct*);

static void (*pPluginMarkSocketUsage)(void);
static void (*psocketDirectConnect)(QUILobject*, QUILstringStruct*, int32_t);
static void (*ppluginSocketListen)(QUILobject*);
static void (*psocketPoll)(QUILobject*);
static uint32_t (*psocketGetEvents)(QUILobject*);
static void (*pSocketWrite)(QUILobject*, QUILstringStruct*);
static QUILstringStruct* (*ppluginSocketRead)(QUILobject*, int32_t);
static QUILstringStruct* (*ppluginSocketReadAll)(QUILobject*);
static QUILstringStruct* (*ppluginSocketLookahead)(QUILobject*);
static int32_t (*psocketLastErrorCode)(QUILobject*);
static void (*psocketClose)(QUILobject*);

/* A copy of QNPLUGINPATH made at load, so that PathSeen can still report what the main entry saw
   if the environment changes later. A longer value is cut to 4095 characters. */
static char gPathSeen[4096];
/* As large as gPathSeen because the name may be cut from that whole path. It is kept for the
   library's destructor, which prints it long after DescribeLibrary worked it out. */
static char gLibraryName[sizeof gPathSeen];

/* A tentative definition, which C allows and C++ does not. Data needs the record's dataOffset
   here, while the full initialiser further down needs the functions that use Data. */
static QUILclassDefinition gCounterClass;

/* Finds the plug-in's part of an object by adding the record's dataOffset to the object's address.
   The offset is not cached, so a value stored into the record at registration counts from the next
   call on. */
static Counter* Data(void* instance) {
  return (Counter*)((char*)instance + gCounterClass.dataOffset);
}

static void CounterConstructor(void* self) {
  Data(self)->count = 1;
  /* NameSetter and the destructor both unlock whatever this field holds, so it must be null before
     either can run. */
  Data(self)->name = 0;
  Data(self)->serial = 17;
  printf("plugin: constructor (data at %d)\n", (int)gCounterClass.dataOffset);
}

static void CounterDestructor(void* self) {
  pQUILUnlockString(Data(self)->name);
  printf("plugin: destructor\n");
}

/* Takes a lock on behalf of the caller. Without it, the caller's unlock would use up the lock that
   the object itself holds, and the field could be left pointing at a freed string. */
static QUILstringStruct* NameGetter(void* self, int32_t param) {
  QUILstringStruct* name = Data(self)->name;
  pQUILLockString(name);
  return name;
}

static void NameSetter(void* self, int32_t param, QUILstringStruct* value) {
  /* The new string is locked before the old one is unlocked. If a caller assigns the string the
     object already holds, the other order could drop its last lock and free it just before it is
     stored again. */
  pQUILLockString(value);
  pQUILUnlockString(Data(self)->name);
  Data(self)->name = value;
}

static double RatioGetter(void* self, int32_t param) { return Data(self)->ratio; }
static void RatioSetter(void* self, int32_t param, double value) { Data(self)->ratio = value; }
static int32_t SerialGetter(void* self, int32_t param) { return Data(self)->serial; }

/* Adds the stored count to both arguments, so the result shows that the right object's data was
   reached: on a fresh object, with count 1, Add(2, 3) gives 1 + 2 + 3 = 6. */
static int32_t CounterAdd(void* self, int32_t a, int32_t b) { return Data(self)->count + a + b; }

/* CounterBump identifies the event by the address of this entry, so it must pass an element of
   this very table and not a copy. */
static QUILevent gCounterEvents[] = {{"Changed(newValue As Integer)", 0}};

static void CounterBump(void* self, int32_t by) {
  /* The count changes before the event is raised, so a handler that reads Count sees the same
     number it receives as newValue. */
  Data(self)->count += by;
  /* The lookup is made for this one object at each call. A handler takes the object first and then
     the declared Integer, which the cast has to match; a null result means there is nothing to
     call. */
  void (*handler)(void*, int32_t) = (void (*)(void*, int32_t))pGetEventInstance(
      self, &gCounterEvents[0]);
  if (handler) handler(self, Data(self)->count);
}

static QUILstringStruct* CounterPathSeen(void* self) {
  return pQUILBuildString(gPathSeen, (int32_t)strlen(gPathSeen));
}

static QUILproperty gCounterProperties[] = {
    {"Behavior", "Count", "Integer", 0, QUILautomaticAccessor, QUILautomaticAccessor, 0, {0, 0, 0}},
    {"Behavior", "Name", "String", 0, (void*)NameGetter, (void*)NameSetter, 0, {0, 0, 0}},
    {"Behavior", "Ratio", "Double", 0, (void*)RatioGetter, (void*)RatioSetter, 0, {0, 0, 0}},
    {"Behavior", "Serial", "Integer", 0, (void*)SerialGetter, 0, 0, {0, 0, 0}},
};

/* Add is declared without the Function keyword and with parameters a and b, while SelfTest looks
   it up as "Function Add(x As Integer, y As Integer) As Integer". Keep the two spellings
   different, or that lookup no longer shows that keyword and parameter names do not matter. */
static QUILmethodDefinition gCounterMethods[] = {
    {(QUILproc)CounterAdd, 0, "Add(a As Integer, b As Integer) As Integer", 0},
    {(QUILproc)CounterBump, 0, "Sub Bump(by As Integer)", 0},
    {(QUILproc)CounterPathSeen, 0, "Function PathSeen() As String", 0},
};

/* The numbers after the tables are their lengths, written by hand: 4 properties, 3 methods, 1
   event. A new table entry needs its number raised here as well, or it lies beyond the stated
   length. */
static QUILclassDefinition gCounterClass = {
    7, "PluginCounter", 0, sizeof(Counter), 0, CounterConstructor, CounterDestructor,
    gCounterProperties, 4, gCounterMethods, 3, gCounterEvents, 1, 0, 0, 0, {0}};

/* A class whose one method has a setter: its member table shows the setter
 * form "=Text%%o<C>s". */
static QUILstringStruct* CTextGet(void* self) {
  static const char text[] = "c";
  return pQUILBuildString(text, 1);
}
/* Drops the value, so Text still reads "c" after an assignment. The function exists to put a
   non-null setter into the method record. */
static void CTextSet(void* self, QUILstringStruct* value) {}
static QUILmethodDefinition gCMethods[] = {
    {(QUILproc)CTextGet, (QUILproc)CTextSet, "Function Text() As String", 0},
};
/* The fields left out after the method count are zero by the rules of C, so this class has no
   events. */
static QUILclassDefinition gCClass = {7, "C", 0, 4, 0, 0, 0, 0, 0, gCMethods, 1};

/* A control with two methods, an automatic property that redraws and one
 * that does not, and an event. */
typedef struct Gauge {
  int32_t level;
  /* The Label property has no accessor functions, and its record gives 4 as the place of this
     field, right behind the four-byte level. That fits 4-byte pointers; any field put before it
     would need the record changed too. */
  QUILstringStruct* label;
} Gauge;
static QUILcontrol gGauge;
static Gauge* GaugeData(void* ctl) { return (Gauge*)((char*)ctl + gGauge.dataOffset); }
static void GaugeConstructor(void* ctl) {
  GaugeData(ctl)->level = 3;
  printf("gauge: constructor (data at %d)\n", (int)gGauge.dataOffset);
}
static void GaugeDestructor(void* ctl) { printf("gauge: destructor\n"); }
static int32_t GaugeNext(void* ctl) { return GaugeData(ctl)->level + 1; }
/* Writes the field directly and so does not pass through the Level property, the one whose record
   carries the redraw flag. */
static void GaugeReset(void* ctl) { GaugeData(ctl)->level = 0; }
static QUILproperty gGaugeProperties[] = {
    {"Behavior", "Level", "Integer", QUILpropertyRedraws, QUILautomaticAccessor,
     QUILautomaticAccessor, 0, {0, 0, 0}},
    {"Behavior", "Label", "String", 0, QUILautomaticAccessor, QUILautomaticAccessor, 4,
     {0, 0, 0}},
};
static QUILmethodDefinition gGaugeMethods[] = {
    {(QUILproc)GaugeNext, 0, "Function Next() As Integer", 0},
    {(QUILproc)GaugeReset, 0, "Sub Reset()", 0},
};
static QUILevent gGaugeEvents[] = {{"Moved(level As Integer)", 0}};
static QUILcontrolBehaviour gGaugeBehaviour = {GaugeConstructor, GaugeDestructor};
static QUILcontrol gGauge = {7, "PluginGauge", sizeof(Gauge), 0, 0, 0, 40, 20,
                             gGaugeProperties, 2, gGaugeMethods, 2, gGaugeEvents, 1,
                             &gGaugeBehaviour, 0};
/* Version 2 records are not read: registering one changes nothing. */
static QUILcontrol gBroken = {2, "PluginBroken", 4, 0, 0, 0, 0, 0, gGaugeProperties, 2,
                              gGaugeMethods, 2, 0, 0, &gGaugeBehaviour, -1};

/* Lists a class by index from 0, with the count fetched first. A missing routine or setter is
   marked in the output, so Serial, registered without a setter, should come out as read-only. */
static void PrintMembers(const char* className) {
  QUILclassRef* cls = ppluginObjectType(className);
  int32_t count = pQUILCountClassMethods(cls);
  printf("plugin: %s has %d methods\n", className, (int)count);
  for (int32_t i = 0; i < count; i++) {
    /* Set to null on each round, so that a call that fails without filling it does not leave the
       previous round's string to be unlocked a second time. */
    QUILstringStruct* declaration = 0;
    void* routine = 0;
    if (pQUILGetClassMethod(cls, i, &routine, &declaration))
      printf("plugin:   %s%s\n", pStringGetCString(declaration), routine ? "" : " (no routine)");
    pQUILUnlockString(declaration);
  }
  count = pQUILCountClassProperties(cls);
  printf("plugin: %s has %d properties\n", className, (int)count);
  for (int32_t i = 0; i < count; i++) {
    QUILstringStruct* declaration = 0;
    void* getter = 0;
    void* setter = 0;
    if (pQUILGetClassProperty(cls, i, &getter, &setter, 0, &declaration))
      printf("plugin:   %s%s\n", pStringGetCString(declaration), setter ? "" : " (read-only)");
    pQUILUnlockString(declaration);
  }
}

/* What the plug-in interface lets a plug-in do with an object it is given. */
static void SelfTest(QUILobject* counter) {
  /* A fraction of each sign tells truncation from rounding when the Double is read as an Integer:
     truncation gives 2 and -2, rounding to nearest gives 3 and -3. */
  static const double ratios[] = {2.9, -2.9};
  for (int i = 0; i < 2; i++) {
    /* A marker: if the read fails and stores nothing, 99 is printed and not a believable number. */
    int32_t value = 99;
    unsigned char set = pQUILSetPropValueDouble(counter, "Ratio", ratios[i]);
    /* The property is registered as "Ratio"; asking for it in lower case also tests that the
       lookup ignores case. */
    unsigned char got = pQUILGetPropValueInt(counter, "ratio", &value);
    printf("plugin: Ratio set to %.1f (%d), read as Integer %d (%d)\n", ratios[i], set, (int)value,
           got);
  }
  int32_t serial = 0;
  unsigned char refused = !pQUILSetPropValueInt(counter, "Serial", 5);
  unsigned char read = pQUILGetPropValueInt(counter, "Serial", &serial);
  printf("plugin: Serial refuses the setter (%d), reads %d (%d)\n", refused, (int)serial, read);
  /* The routine found is CounterAdd itself or something callable like it, so the object goes in as
     the first argument, ahead of the two declared ones. */
  int32_t (*add)(QUILobject*, int32_t, int32_t) = (int32_t(*)(QUILobject*, int32_t, int32_t))
      pQUILLoadObjectMethod(counter, "Function Add(x As Integer, y As Integer) As Integer");
  printf("plugin: Add found by its declaration: Add(2, 3) = %d\n", add ? (int)add(counter, 2, 3) : -1);
  /* Differs from the lookup above in one parameter type only, so it shows whether types take part
     in the match. The result is just tested for null and never called. */
  printf("plugin: Add with a Double parameter: %s\n",
         pQUILLoadObjectMethod(counter, "Function Add(x As Double, y As Integer) As Integer")
             ? "found" : "not found");
  QUILstringStruct* (*mid)(QUILstringStruct*, int32_t) = (QUILstringStruct * (*)(
      QUILstringStruct*, int32_t)) pQUILLoadGlobalMethod("AnyModule",
                                                         "Function Mid(s As String, start As "
                                                         "Integer) As String");
  if (mid) {
    QUILstringStruct* text = pQUILBuildString("plug-in", 7);
    /* Counting from 1, character 6 of "plug-in" is the i, so the expected tail is "in". */
    QUILstringStruct* tail = mid(text, 6);
    printf("plugin: global Mid found by its declaration: Mid(\"plug-in\", 6) = \"%s\"\n",
           pStringGetCString(tail));
    pQUILUnlockString(tail);
    pQUILUnlockString(text);
  } else {
    printf("plugin: no global Mid\n");
  }
  PrintMembers("PluginCounter");
  /* The class's run-time record exists once an object of it was made. */
  QUILobject* c = pPluginNewInstance("C");
  PrintMembers("C");
  /* Released only after PrintMembers, because the listing needs an object of the class to have
     been made. */
  pQUILUnlockObject(c);
}

/* Polls both sockets until one of the events is seen on the second; the
 * events seen so far are kept in *seen. */
static int PollBoth(QUILobject* a, QUILobject* b, uint32_t wanted, uint32_t* seen) {
  /* Gives up after 20000 rounds with a pause of 1 ms, so a connection that never comes costs at
     least 20 seconds and then yields 0. Both sockets are polled because either end may have work
     to do before the event can show on the second. If the wanted bit is already in *seen, nothing
     is polled. */
  for (int i = 0; i < 20000 && !(*seen & wanted); i++) {
    psocketPoll(a);
    psocketPoll(b);
    *seen |= psocketGetEvents(b);
    if (!(*seen & wanted)) usleep(1000);
  }
  return (*seen & wanted) != 0;
}

/* Takes over the caller's lock on the text and releases it, so a socket call's result can be
   passed in directly and must not be used afterwards. Null is printed as an empty text. */
static void PrintText(const char* label, QUILstringStruct* text) {
  printf("plugin: %s \"%s\"\n", label, text ? pStringGetCString(text) : "");
  pQUILUnlockString(text);
}

/* A connection between two TCPSocket objects over loopback, made, written
 * and read only through the socket services of the plug-in interface. */
static void SocketSelfTest(void) {
  QUILobject* listener = pPluginNewInstance("TCPSocket");
  QUILobject* client = pPluginNewInstance("TCPSocket");
  /* Port 0 asks the system for any free port, which keeps runs side by side from colliding. The
     real number is read back after listening and used for the connection. */
  pQUILSetPropValueInt(listener, "Port", 0);
  ppluginSocketListen(listener);
  int32_t port = 0;
  pQUILGetPropValueInt(listener, "Port", &port);
  printf("plugin: socket listens on a port of its own: %d\n", port > 0);
  QUILstringStruct* address = pQUILBuildString("127.0.0.1", 9);
  psocketDirectConnect(client, address, port);
  pQUILUnlockString(address);
  uint32_t clientEvents = 0, listenerEvents = 0;
  int connected = PollBoth(listener, client, 1, &clientEvents);
  /* The roles are swapped to wait for the listener's own event. PollBoth stands left of && so that
     it runs even when the client's wait has failed; the other way round it would be skipped. */
  connected = PollBoth(client, listener, 1, &listenerEvents) && connected;
  printf("plugin: socket connected: %d\n", connected);
  QUILstringStruct* hello = pQUILBuildString("hello plug-in", 13);
  pSocketWrite(client, hello);
  pQUILUnlockString(hello);
  /* TCP may deliver the 13 bytes in pieces, so the loop looks ahead, which should leave the data
     in place, until all have arrived. Without this wait the reads below could print a different
     split from run to run. */
  for (int i = 0; i < 20000; i++) {
    psocketPoll(client);
    psocketPoll(listener);
    QUILstringStruct* all = ppluginSocketLookahead(listener);
    int enough = all && strlen(pStringGetCString(all)) >= 13;
    pQUILUnlockString(all);
    if (enough) break;
    usleep(1000);
  }
  printf("plugin: socket DataAvailable seen: %d\n", (psocketGetEvents(listener) & 4) != 0);
  /* The order of the three calls is the test: the lookahead shows the whole "hello plug-in", the
     read of 5 takes "hello", and the last read gets the remaining 8 characters, " plug-in" with
     its leading space. */
  PrintText("socket lookahead", ppluginSocketLookahead(listener));
  PrintText("socket read 5", ppluginSocketRead(listener, 5));
  PrintText("socket read all", ppluginSocketReadAll(listener));
  printf("plugin: socket errors %d %d\n", (int)psocketLastErrorCode(client),
         (int)psocketLastErrorCode(listener));
  psocketClose(client);
  psocketClose(listener);
  pQUILUnlockObject(client);
  pQUILUnlockObject(listener);
}

/* A module method has no object, so unlike the class methods it takes its declared parameter
   first. */
static int32_t Twice(int32_t x) { return 2 * x; }

static QUILmethodDefinition gMathMethods[] = {
    {(QUILproc)Twice, 0, "Function Twice(x As Integer) As Integer", 0},
};
static QUILmoduleDefinition gMathModule = {7, "PluginMath", gMathMethods, 1};

static QUILstringStruct* Greeting(void) {
  static const char text[] = "hello from the plug-in";
  /* The size of the array counts the closing zero byte, so one is taken off: 23 bytes give a
     length of 22. */
  return pQUILBuildString(text, (int32_t)sizeof text - 1);
}

/* Graphics, pictures and the runtime's own answers. */
static void (*pQUILGetGraphicsFontStyle)(void*, QUILfontStyle*);
static void (*pQUILSetGraphicsStyle)(void*, const QUILfontStyle*);
static void (*pQUILGetGraphicsOrigin)(void*, int32_t*, int32_t*);
static void* (*pQUILBuildPictureFromBuffer)(int32_t, int32_t, int32_t, const void*, int32_t);
static unsigned char (*pQUILDrawPicturePrimitive)(void*, void*, const int16_t*, int32_t);
static void* (*pQUILGetPictureMask)(void*, unsigned char);
static unsigned char (*pQUILLockPictureDescription)(void*, QUILpictureDescription*, int32_t);
static void (*punlockPictureDescription)(void*);
static void (*pRuntimeGraphicsFillRect)(void*, int32_t, int32_t, int32_t, int32_t);
static int32_t (*pQUILinRuntime)(void);
static double (*pQUILGetQNVersion)(void);
static void* (*pQUILGetProjectFolder)(void);
static void* (*pQUILBuildPictureFromGWorld)(void*, unsigned char);
/* Counts finished paints. A window may be painted any number of times, so PluginPaint prints its
   lines in the first one only, which keeps the output the same. */
static int gPainted;

/* A 24 x 16 buffer of the pixel type: the left half red-ish, the right half
 * blue-ish, each type its own shade so that a probe tells them apart; rows
 * padded to rowBytes with bytes of 0x55. */
#define PAD_W 24
#define PAD_H 16
static void* BuildPicture(int32_t type, int32_t shade) {
  int32_t size = type <= 2 ? 3 : 4;
  /* The 5 extra bytes make a row longer than its pixels: 24 * 3 + 5 = 77 for types 1 and 2, 24 * 4
     + 5 = 101 for types 3 and 4. Code that worked out the row length from the width would draw a
     slanted picture with the padding showing. */
  int32_t rowBytes = PAD_W * size + 5;
  unsigned char* bytes = malloc((size_t)rowBytes * PAD_H);
  memset(bytes, 0x55, (size_t)rowBytes * PAD_H);
  for (int y = 0; y < PAD_H; y++)
    for (int x = 0; x < PAD_W; x++) {
      unsigned char r = x < PAD_W / 2 ? 0xFF : (unsigned char)shade;
      unsigned char g = (unsigned char)(x < PAD_W / 2 ? shade : 0x20);
      unsigned char b = x < PAD_W / 2 ? 0x00 : 0xFF;
      unsigned char* p = bytes + y * rowBytes + x * size;
      /* The same colour is laid out in the byte order of each type: red first for 1, blue first
         for 2, and for the four-byte types an unused zero byte before red in 3 and after red in 4. */
      switch (type) {
        case 1: p[0] = r, p[1] = g, p[2] = b; break;
        case 2: p[0] = b, p[1] = g, p[2] = r; break;
        case 3: p[0] = 0, p[1] = r, p[2] = g, p[3] = b; break;
        case 4: p[0] = b, p[1] = g, p[2] = r, p[3] = 0; break;
      }
    }
  void* picture = pQUILBuildPictureFromBuffer(PAD_W, PAD_H, type, bytes, rowBytes);
  /* Only the picture leaves this function, so it must not rely on the buffer after this point. */
  free(bytes);
  return picture;
}

/* The window's Paint: a style set and read back, a green band drawn with
 * the dialect's FillRect in the style's colour, and one picture of each
 * pixel type at x = 20 + 40 (type - 1), y = 60. */
static void PluginPaint(void* g) {
  QUILfontStyle style = {0, pQUILBuildString("Sans", 4), 15, 0x00C000, 1, 0, 1, 0};
  pQUILSetGraphicsStyle(g, &style);
  QUILfontStyle seen = {0};
  pQUILGetGraphicsFontStyle(g, &seen);
  /* Stays -1 if the origin call stores nothing, which tells that case from a real origin of 0,0. */
  int32_t x = -1, y = -1;
  pQUILGetGraphicsOrigin(g, &x, &y);
  pRuntimeGraphicsFillRect(g, 20, 20, 160, 20);
  for (int32_t type = 1; type <= 4; type++) {
    void* picture = BuildPicture(type, 0x30 * type);
    /* The order is top, left, bottom, right. Type 3 gives left 20 + 40 * 2 = 100 and right 124,
       between top 60 and bottom 76. */
    int16_t rect[4] = {60, (int16_t)(20 + 40 * (type - 1)), 60 + PAD_H,
                       (int16_t)(20 + 40 * (type - 1) + PAD_W)};
    unsigned char drawn = picture && pQUILDrawPicturePrimitive(g, picture, rect, 0);
    if (!gPainted) printf("plugin: picture of type %d %s\n", (int)type, drawn ? "drawn" : "missing");
    pQUILUnlockObject(picture);
  }
  /* The counter moves on only here, after the loop, so the picture lines above and this line all
     belong to the first paint. */
  if (!gPainted++)
    printf("plugin: style %s %d 0x%06X bold %d italic %d underline %d, origin %d,%d\n",
           seen.fontName ? pStringGetCString(seen.fontName) : "(none)", (int)seen.size,
           (unsigned)seen.color, seen.bold, seen.italic, seen.underline, (int)x, (int)y);
  fflush(stdout);
  pQUILUnlockString(style.fontName);
  /* A second string, apart from style.fontName: reading the style back hands out a name that has
     to be released here as well. */
  pQUILUnlockString(seen.fontName);
}

/* What the runtime says of itself, and the buffers it refuses. */
static void PluginQueries(void) {
  printf("plugin: in runtime %d, version %.2f\n", (int)pQUILinRuntime(), pQUILGetQNVersion());
  void* folder = pQUILGetProjectFolder();
  printf("plugin: project folder %s\n", folder ? "given" : "missing");
  pQUILUnlockObject(folder);
  /* Enough for the small cases, 4 rows of 16 bytes. The huge case claims far more than is here, so
     it has to be refused before any pixel is read. */
  static unsigned char small[64];
  struct {
    const char* what;
    /* Each row breaks one rule. Four pixels of type 3 need 4 * 4 = 16 bytes, so a row length of 15
       is one short. The last row has a correct row length, but 98301 * 32767 bytes is over 3.2
       billion, more than a signed 32-bit size can hold. */
    int32_t width, height, type, rowBytes;
  } refused[] = {
      {"type 5", 4, 4, 5, 16},
      {"width 0", 0, 4, 1, 16},
      {"a short row length", 4, 4, 3, 15},
      {"a huge width x height", 32767, 32767, 1, 32767 * 3},
  };
  for (int i = 0; i < 4; i++)
    printf("plugin: %s gives %s\n", refused[i].what,
           pQUILBuildPictureFromBuffer(refused[i].width, refused[i].height, refused[i].type,
                                       small, refused[i].rowBytes)
               ? "a picture" : "null");
  printf("plugin: a world gives %s\n", pQUILBuildPictureFromGWorld(small, 0) ? "a picture" : "null");
  void* picture = BuildPicture(1, 0x80);
  /* The second argument says whether a missing mask may be made. This call passes 0 and must come
     before the one with 1, or there would be a mask to find. */
  printf("plugin: mask before any is %s\n", pQUILGetPictureMask(picture, 0) ? "there" : "null");
  void* mask = pQUILGetPictureMask(picture, 1);
  void* again = pQUILGetPictureMask(picture, 0);
  printf("plugin: mask made on request %s, then found %s\n", mask ? "yes" : "no",
         again == mask ? "the same" : "another");
  /* Unlocked on its own even when it is the same mask, since each of the two calls is treated as
     having handed out a lock. */
  pQUILUnlockObject(again);
  pQUILUnlockObject(mask);
  QUILpictureDescription d = {0};
  unsigned char locked = pQUILLockPictureDescription(picture, &d, 0);
  printf("plugin: locked %d: kind %d, %d x %d, pixels %s\n", locked, (int)d.kind, (int)d.width,
         (int)d.height, d.handle ? "given" : "missing");
  /* Pairs with a successful lock only; after a refused one there is nothing to undo. */
  if (locked) punlockPictureDescription(picture);
  pQUILUnlockObject(picture);
  fflush(stdout);
}

/* The control PluginPad: orange until clicked, then purple, with the
 * type 2 picture in its top left corner. */
typedef struct Pad {
  int32_t clicks;
} Pad;
static QUILcontrol gPad;
static void (*pPluginGetControlBounds)(void*, int16_t*);
static unsigned char (*pGetControlVisible)(void*);
static void (*pSetControlVisible)(void*, uint32_t);
static unsigned char (*pQUILGetControlEnabled)(void*);
static void* (*pQUILGetControlGraphics)(void*);
static void (*pQUILInvalidateControl)(void*);
static void* (*pQUILGetControlHandle)(void*);
static QUILstringStruct* (*pQUILGetControlName)(void*);
static void* (*pQUILGetControlParent)(void*);
static void* (*pgetControlWindow)(void*);
static Pad* PadData(void* ctl) { return (Pad*)((char*)ctl + gPad.dataOffset); }

static void PadOpen(void* ctl) { printf("pad: open\n"); }
static void PadRedraw(void* ctl, void* g) {
  int16_t r[4] = {0};
  pPluginGetControlBounds(ctl, r); /* top, left, bottom, right */
  /* The colour comes from the click count alone, so a redraw for any reason shows the right state.
     The font name is left null because only the fill colour is needed. */
  QUILfontStyle style = {0, 0, 12, PadData(ctl)->clicks ? 0x8000C0 : 0xFF8000, 0, 0, 0, 0};
  pQUILSetGraphicsStyle(g, &style);
  /* The dialect's drawing is in the control's own coordinates. */
  pRuntimeGraphicsFillRect(g, 0, 0, r[3] - r[1], r[2] - r[0]);
  void* picture = BuildPicture(2, 0x30 * 2);
  /* A picture drawn by the port goes where the window's coordinates say. */
  int16_t at[4] = {r[0], r[1], (int16_t)(r[0] + PAD_H), (int16_t)(r[1] + PAD_W)};
  pQUILDrawPicturePrimitive(g, picture, at, 0);
  pQUILUnlockObject(picture);
}
static unsigned char PadMouseDown(void* ctl, int32_t x, int32_t y, int32_t modifiers) {
  printf("pad: mouseDown at %d,%d\n", (int)x, (int)y);
  /* Counted before the redraw is requested, because PadRedraw picks its colour from this number. */
  PadData(ctl)->clicks++;
  pQUILInvalidateControl(ctl);
  fflush(stdout);
  return 1;
}
static void PadMouseUp(void* ctl, int32_t x, int32_t y) {
  printf("pad: mouseUp, %d click(s)\n", (int)PadData(ctl)->clicks);
  fflush(stdout);
}
static void PadStateChanged(void* ctl, int32_t what) { printf("pad: state changed %d\n", (int)what); }
static unsigned char PadMouseWheel(void* ctl, int32_t x, int32_t y, int32_t delta) {
  printf("pad: wheel at %d,%d by %d\n", (int)x, (int)y, (int)delta);
  fflush(stdout);
  return 1;
}
static void PadEnableMenuItems(void* ctl) {
  printf("pad: enable menu items\n");
  fflush(stdout);
}
/* The slots are filled by position, with 0 for those the pad does not handle. A handler put one
   place off would be called with another slot's arguments, and the casts to come would not reveal
   it. */
static QUILcontrolBehaviour gPadBehaviour = {
    0, 0, PadRedraw, PadMouseDown, 0, PadMouseUp, 0, 0, 0, PadOpen, 0, 0, 0, 0, {0, 0},
    0, 0, 0, PadStateChanged, 0, 0, PadMouseWheel, PadEnableMenuItems};
static QUILcontrol gPad = {7, "PluginPad", sizeof(Pad), 0, 0, 0, 60, 40, 0, 0, 0, 0, 0, 0,
                           &gPadBehaviour, 0};

/* What the control services tell of the pad in its window. */
static void PluginPadCheck(void* pad, void* window) {
  int16_t r[4] = {0};
  pPluginGetControlBounds(pad, r);
  QUILstringStruct* name = pQUILGetControlName(pad);
  /* Bounds come as top, left, bottom, right, so the indexes are swapped in pairs to print x before
     y. */
  printf("pad: %s at %d,%d to %d,%d, in its window %s, parent %s, widget %s\n",
         name ? pStringGetCString(name) : "(no name)", r[1], r[0], r[3], r[2],
         pgetControlWindow(pad) == window ? "yes" : "no",
         pQUILGetControlParent(pad) ? "a control" : "none",
         pQUILGetControlHandle(pad) ? "given" : "missing");
  pQUILUnlockString(name);
  pSetControlVisible(pad, 0);
  /* Kept in a variable because the pad is visible again by the time the line is printed. */
  int hidden = pGetControlVisible(pad);
  pSetControlVisible(pad, 1);
  printf("pad: visible %d after hiding, %d after showing; enabled %d\n", hidden,
         pGetControlVisible(pad), pQUILGetControlEnabled(pad));
  void* g = pQUILGetControlGraphics(pad);
  QUILfontStyle style = {0};
  pQUILGetGraphicsFontStyle(g, &style);
  printf("pad: its Graphics %s, text size %d\n", g ? "given" : "missing", (int)style.size);
  pQUILUnlockString(style.fontName);
  pQUILUnlockObject(g);
  fflush(stdout);
}
static QUILmethodDefinition gPadCheck = {(QUILproc)PluginPadCheck, 0,
                                         "PluginPadCheck(pad As Object, w As Object)", 0};

static QUILmethodDefinition gPaint = {(QUILproc)PluginPaint, 0, "PluginPaint(g As Graphics)", 0};
static QUILmethodDefinition gQueries = {(QUILproc)PluginQueries, 0, "PluginQueries()", 0};

static QUILmethodDefinition gGreeting = {(QUILproc)Greeting, 0, "PluginGreeting() As String", 0};
static QUILmethodDefinition gSelfTest = {(QUILproc)SelfTest, 0, "PluginSelfTest(target As Object)",
                                         0};
static QUILmethodDefinition gSocketSelfTest = {(QUILproc)SocketSelfTest, 0,
                                               "PluginSocketSelfTest()", 0};

/* Looks up the entry point by the word as spelled, casts the result to the pointer's own type and
   stores it. The value is the pointer stored, so a check can test it with !. It needs a variable
   called resolve in scope. */
#define RESOLVE(name) (p##name = (__typeof__(p##name))resolve(#name))

/* The database engine "PlugDB" (testplugin_database.c). */
int RegisterTestDatabaseEngine(QUILresolver resolve);

/* Runs when the runtime closes the library at quit. */
__attribute__((destructor)) static void Unloaded(void) {
  /* Uses the saved name and no runtime entry point. If the library is opened and closed without
     its main entry being called, the name is still empty. */
  printf("plugin: closed %s\n", gLibraryName);
}

/* What QNPLUGINPATH names: the library's own bytes, in memory (a memory
 * file's /proc entry links to "/memfd:NAME (deleted)") or in a file. */
static void DescribeLibrary(void) {
  char target[512];
  /* readlink adds no closing zero, so one byte is held back for it. On failure, as when the path
     is not a link, name and where keep their defaults and the path itself is described. */
  ssize_t n = readlink(gPathSeen, target, sizeof target - 1);
  const char* where = "on disk";
  const char* name = gPathSeen;
  if (n > 0) {
    target[n] = 0;
    name = target;
    char* deleted = strstr(target, " (deleted)");
    if (deleted) {
      *deleted = 0;
      where = "in a removed file";
    }
    /* Tested after the suffix is cut and overriding "in a removed file", since a memory file's
       link carries that suffix too: "/memfd:libX.so (deleted)" becomes the name "libX.so", in
       memory. */
    if (strncmp(target, "/memfd:", 7) == 0) {
      name = target + 7;
      where = "in memory";
    }
  }
  const char* slash = strrchr(name, '/');
  snprintf(gLibraryName, sizeof gLibraryName, "%s", slash ? slash + 1 : name);
  char head[4] = {0};
  int fd = open(gPathSeen, O_RDONLY);
  /* The tests run left to right, so a failed open or a short read gives 0 before the four bytes
     are compared with the ELF signature. */
  int elf = fd >= 0 && read(fd, head, 4) == 4 && memcmp(head, "\177ELF", 4) == 0;
  if (fd >= 0) close(fd);
  printf("plugin: its library %s, %s, %s\n", gLibraryName, where,
         elf ? "an ELF file" : "cannot be read");
}

/* Whether GTK is in the process. */
static int GtkMapped(void) {
  /* Searches the list of files mapped into the process for "libgtk" and stops at the first hit. If
     the list cannot be opened the answer is 0, the same as not mapped. */
  FILE* maps = fopen("/proc/self/maps", "r");
  char line[512];
  int found = 0;
  while (maps && !found && fgets(line, sizeof line, maps)) found = strstr(line, "libgtk") != 0;
  if (maps) fclose(maps);
  return found;
}

/* Nothing is registered until both groups of entry points are complete, so a missing one leaves
   the runtime without any record whose routines would call a null pointer. */
EXPORT void QUILPluginMain(QUILresolver resolve) {
  const char* path = getenv("QNPLUGINPATH");
  snprintf(gPathSeen, sizeof gPathSeen, "%s", path ? path : "");
  printf("plugin: main sees QNPLUGINPATH=%s\n", gPathSeen);
  DescribeLibrary();
  pRegisterPluginVersion = (void (*)(int32_t))resolve("RegisterPluginVersion");
  pPluginRegisterClass = (void (*)(QUILclassDefinition*))resolve("PluginRegisterClass");
  /* The resolver does not mind the case of a name. */
  pPluginRegisterModule = (void (*)(QUILmoduleDefinition*))resolve("pluginregistermodule");
  pPluginRegisterMethod = (void (*)(QUILmethodDefinition*))resolve("PluginRegisterMethod");
  pQUILBuildString = (QUILstringStruct * (*)(const char*, int32_t)) resolve("QUILBuildString");
  pQUILLockString = (void (*)(QUILstringStruct*))resolve("QUILLockString");
  pQUILUnlockString = (void (*)(QUILstringStruct*))resolve("QUILUnlockString");
  pGetEventInstance = (void* (*)(void*, QUILevent*))resolve("GetEventInstance");
  /* The chain stops at the first missing name and leaves the later pointers null, which is why the
     function must return here. */
  if (!pRegisterPluginVersion || !pPluginRegisterClass || !pPluginRegisterModule ||
      !pPluginRegisterMethod || !pQUILBuildString || !pQUILLockString || !pQUILUnlockString ||
      !pGetEventInstance || !RESOLVE(PluginRegisterControl) || !RESOLVE(QUILGetPropValueInt) ||
      !RESOLVE(QUILSetPropValueInt) || !RESOLVE(QUILSetPropValueDouble) ||
      !RESOLVE(QUILLoadObjectMethod) || !RESOLVE(QUILLoadGlobalMethod) || !RESOLVE(QUILCountClassMethods) ||
      !RESOLVE(QUILGetClassMethod) || !RESOLVE(QUILCountClassProperties) ||
      !RESOLVE(QUILGetClassProperty) || !RESOLVE(pluginObjectType) ||
      !RESOLVE(PluginNewInstance) || !RESOLVE(QUILUnlockObject) || !RESOLVE(StringGetCString) ||
      !RESOLVE(PluginMarkSocketUsage) || !RESOLVE(socketDirectConnect) ||
      !RESOLVE(pluginSocketListen) || !RESOLVE(socketPoll) || !RESOLVE(socketGetEvents) ||
      !RESOLVE(SocketWrite) || !RESOLVE(pluginSocketRead) || !RESOLVE(pluginSocketReadAll) ||
      !RESOLVE(pluginSocketLookahead) || !RESOLVE(socketLastErrorCode) || !RESOLVE(socketClose)) {
    printf("plugin: an entry point is missing\n");
    return;
  }
  printf("plugin: unknown name resolves to %p\n", resolve("NoSuchEntryPoint"));
  /* An entry point of the GUI layers: the runtime starts the GUI before it
     hands one out, so that the plug-in may call it at once. */
  int gtkBefore = GtkMapped();
  /* Fetched by itself between two readings of the process map. The graphics group has to wait
     until after this, since resolving one of its names earlier could bring GTK in and spoil the
     "before" reading. */
  int32_t (*screenCount)(void) = (int32_t (*)(void))resolve("getScreenCount");
  int gtkAfter = GtkMapped(); /* before the entry point is called */
  printf("plugin: GTK %s before a GUI entry point, %s after; %d screen(s)\n",
         gtkBefore ? "mapped" : "not mapped", gtkAfter ? "mapped" : "not mapped",
         screenCount ? (int)screenCount() : -1);
  /* The graphics and picture services, once GTK is in. */
  if (!RESOLVE(QUILGetGraphicsFontStyle) || !RESOLVE(QUILSetGraphicsStyle) ||
      !RESOLVE(QUILGetGraphicsOrigin) || !RESOLVE(QUILBuildPictureFromBuffer) ||
      !RESOLVE(QUILDrawPicturePrimitive) || !RESOLVE(QUILGetPictureMask) ||
      !RESOLVE(QUILLockPictureDescription) || !RESOLVE(unlockPictureDescription) ||
      !RESOLVE(RuntimeGraphicsFillRect) || !RESOLVE(QUILinRuntime) ||
      !RESOLVE(QUILGetQNVersion) || !RESOLVE(QUILGetProjectFolder) ||
      !RESOLVE(QUILBuildPictureFromGWorld) || !RESOLVE(PluginGetControlBounds) ||
      !RESOLVE(GetControlVisible) || !RESOLVE(SetControlVisible) ||
      !RESOLVE(QUILGetControlEnabled) || !RESOLVE(QUILGetControlGraphics) ||
      !RESOLVE(QUILInvalidateControl) || !RESOLVE(QUILGetControlHandle) ||
      !RESOLVE(QUILGetControlName) || !RESOLVE(QUILGetControlParent) ||
      !RESOLVE(getControlWindow)) {
    printf("plugin: a graphics entry point is missing\n");
    return;
  }
  /* The same 7 opens the class, module and control records below, apart from gBroken, which
     carries 2. */
  pRegisterPluginVersion(7);
  pPluginRegisterClass(&gCounterClass);
  pPluginRegisterModule(&gMathModule);
  pPluginRegisterMethod(&gGreeting);
  pPluginRegisterMethod(&gSelfTest);
  pPluginRegisterMethod(&gSocketSelfTest);
  pPluginRegisterMethod(&gPaint);
  pPluginRegisterMethod(&gQueries);
  pPluginRegisterMethod(&gPadCheck);
  pPluginMarkSocketUsage();
  pPluginRegisterClass(&gCClass);
  pPluginRegisterControl(&gGauge);
  /* Stands between two valid controls, so PluginPad also shows that a record passed over does not
     stop later registrations. */
  pPluginRegisterControl(&gBroken);
  pPluginRegisterControl(&gPad);
  if (!RegisterTestDatabaseEngine(resolve)) printf("plugin: the database engine is missing\n");
  /* Reads the record back after registration to show what the runtime wrote into it: the data
     offset, the property flags and the event's hook. */
  printf("plugin: gauge record: data offset %d, Level flags 0x%x, Label flags 0x%x, event %s\n",
         (int)gGauge.dataOffset, (unsigned)gGaugeProperties[0].flags,
         (unsigned)gGaugeProperties[1].flags, gGaugeEvents[0].hook ? "bound" : "unbound");
  printf("plugin: version 2 record: data offset %d\n", (int)gBroken.dataOffset);
  printf("plugin: registered\n");
  /* A process that ends before any shutdown task runs. */
  if (getenv("QN_TEST_PLUGIN_EXIT")) exit(3);
}
