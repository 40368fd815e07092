// The plug-in's side of the plug-in interface: one function per runtime
// service, each reaching the runtime's function of the same (or the noted)
// name through the resolver on first use (RuntimeEntry.h), and the few
// operations that need no runtime. A service the runtime does not offer
// does nothing and answers 0, false or null. The controls call only these.
//
// Runtime objects cross as pointers to the runtime's records: objects
// (pictures, Graphics objects, windows, folder items, sockets, variants,
// memory blocks, databases) as QUILobjectStruct, control instances as the
// void pointers of the behaviour slots, texts as QUILstringStruct.
#pragma once
#include <stdint.h>

#include "runtime/plugins/QUILRecords.h"
#include "support/platform/GtkForward.h"
#include "support/strings/StringRecord.h"
#include "support/memory/Toolbox.h"

// Gives the plug-in's code typed calls into the runtime while keeping the runtime's objects,
// arrays and class references opaque. These types are only declared here, so code that sees just
// this header can hold and pass their pointers but cannot read a field, take a size or copy a
// record. Pointers answered by one call are handed to another, as a class reference from
// QUILGetClassRef goes to QUILnewInstance. QUILPluginMain has to store the resolver first; a
// service called earlier finds no function and tries again on its next call. Functions with C
// linkage come first, and the C++ overloads, which cannot share a C name, follow them.
typedef struct QUILobjectStruct QUILobjectStruct;
typedef struct QUILarrayStruct QUILarrayStruct;
typedef struct QUILclassRefStruct QUILclassRefStruct;
// The callback type that QUILRegisterDataSource takes. The name arrives as a C string, not as a
// runtime text, and the answer is a runtime object.
typedef QUILobjectStruct* (*QUILdataSourceOpen)(const char* name, int32_t flags);

// Keeps a symbol visible to the loader even when the library is built with hidden visibility as
// the default. The overloads after the extern "C" block do not carry it.
#define QUIL_EXPORT __attribute__((visibility("default")))

extern "C" {

// The entry: stores the resolver, announces interface version 7, registers
// the ten controls; answers the last registration's result.
QUIL_EXPORT int32_t QUILPluginMain(QUILresolver resolver);
QUIL_EXPORT int32_t PluginEntry();
// The resolver's answer for any name; null before the entry ran.
QUIL_EXPORT void* HCallResolver(const char* name);

// Registration, with the method tables converted to 12-byte rows for a
// runtime older than 5.9. Each answers the runtime's result, 0 when the
// runtime does not offer the registration.
QUIL_EXPORT int32_t QUILRegisterControl(QUILcontrol* control);
// The definition must be writable and must outlive the call: on a runtime older than 5.9 its
// methods pointer is switched to a converted copy. Three methods, for example, become one block of
// 3 * 12 = 36 bytes. The switch happens only after the runtime's function has been found.
QUIL_EXPORT int32_t QUILRegisterClass(QUILclassDefinition* definition);
// Takes the same record type as QUILRegisterClass and differs only in the runtime name it asks
// for. A definition whose table was already converted is recognised by the table's address and is
// not converted twice.
QUIL_EXPORT int32_t QUILRegisterClassExtension(QUILclassDefinition* definition);
// A null definition is not stopped here: the conversion is skipped and the null goes on to the
// runtime's function.
QUIL_EXPORT int32_t QUILRegisterInterface(QUILinterfaceDefinition* definition);
// A module without methods, that is with a null table or a count of 0 or less, is registered with
// its record unchanged.
QUIL_EXPORT int32_t QUILRegisterModule(QUILmoduleDefinition* definition);
// Passes its single row on as it stands; the conversion to short rows applies only to tables held
// in a record.
QUIL_EXPORT int32_t QUILRegisterMethod(QUILmethodDefinition* method);
// The engine, cursor and table registrations take untyped pointers, so the compiler cannot notice
// when the wrong record is passed to one of them.
QUIL_EXPORT int32_t QUILRegisterDBEngine(void* engine);
QUIL_EXPORT int32_t QUILRegisterDBCursor(void* cursor);
QUIL_EXPORT int32_t QUILRegisterDBTable(void* table);

// The runtime.
QUIL_EXPORT int32_t QUILinRuntime();
// A 0 means either that the runtime said no or that it does not offer the service.
QUIL_EXPORT uint8_t QUILInDebugMode();
// Answers 0.0 when the service is not offered. Registration compares this value with 5.9 and so
// treats such a runtime as one that reads short method rows.
QUIL_EXPORT double QUILGetQNVersion();
QUIL_EXPORT void QUILYieldToQN();
QUIL_EXPORT QUILobjectStruct* QUILGetProjectFolder();
QUIL_EXPORT void QUILMessageBox(QUILstringStruct* text);

// Texts.
QUIL_EXPORT QUILstringStruct* QUILBuildString(const char* bytes, int32_t length);
QUIL_EXPORT void QUILLockString(QUILstringStruct* text);
QUIL_EXPORT void QUILUnlockString(QUILstringStruct* text);
// Asks the runtime for StringGetCString. The result is null when that name is not offered, so test
// it before reading any bytes.
QUIL_EXPORT char* QUILCString(QUILstringStruct* text);
QUIL_EXPORT unsigned char* QUILPString(QUILstringStruct* text);
QUIL_EXPORT uint32_t QUILGetStringEncoding(QUILstringStruct* text);
// Answers nothing, so its effect can only be on the text passed in, whereas QUILConvertString
// answers a text that the caller must pick up.
QUIL_EXPORT void QUILSetStringEncoding(QUILstringStruct* text, uint32_t encoding);
QUIL_EXPORT QUILstringStruct* QUILConvertString(QUILstringStruct* text, uint32_t encoding);
// Takes the font name as a C string, so a runtime text has to go through QUILCString first.
QUIL_EXPORT uint32_t QUILGetFontEncoding(const char* fontName);
// Takes the address of the caller's pointer, which lets the runtime put a different text there.
// Use the variable again after the call, not an earlier copy of the pointer.
QUIL_EXPORT void QUILStripAmpersands(QUILstringStruct** text);
QUIL_EXPORT QUILstringStruct* QUILInterpretConstantValue(QUILstringStruct* text);
QUIL_EXPORT QUILstringStruct* QUILDefaultControlFont();
QUIL_EXPORT QUILstringStruct* QUILDefaultControlCaption();
// A size of 0 can mean that the service is not offered, so do not take it for a usable font size
// without a check.
QUIL_EXPORT int32_t QUILDefaultControlFontSize();

// Objects, classes, methods, properties and events.
QUIL_EXPORT void QUILLockObject(QUILobjectStruct* object);
QUIL_EXPORT void QUILUnlockObject(QUILobjectStruct* object);
QUIL_EXPORT QUILobjectStruct* QUILnewInstance(const char* className);
// The answer is what the class reference form of QUILnewInstance takes, which separates looking up
// a class from creating its instances.
QUIL_EXPORT QUILclassRefStruct* QUILGetClassRef(const char* className);
// The result must be cast to a function pointer type that agrees with the declaration string. The
// compiler cannot compare the two, so change them together, and test for null before calling.
QUIL_EXPORT void* QUILLoadGlobalMethod(const char* moduleName, const char* declaration);
// The same rule on casting holds here, with the method looked up on an object instead of in a
// module.
QUIL_EXPORT void* QUILLoadObjectMethod(QUILobjectStruct* object, const char* declaration);
QUIL_EXPORT void* QUILInterfaceRoutine(QUILobjectStruct* object, const char* interfaceName,
                                       const char* routineName);
QUIL_EXPORT void* QUILGetEventInstance(void* instance, QUILevent* event);
// When the runtime does not offer the service this simply returns, and the code after the call
// runs on.
QUIL_EXPORT void QUILRaiseException(QUILobjectStruct* exception);
// When the service is not offered the answer is 0 and *out is left as it was. Test the answer, or
// set the variable beforehand.
QUIL_EXPORT uint8_t QUILGetPropValueInt(QUILobjectStruct* object, const char* name, int32_t* out);
QUIL_EXPORT uint8_t QUILGetPropValueString(QUILobjectStruct* object, const char* name,
                                           QUILstringStruct** out);
QUIL_EXPORT uint8_t QUILGetPropValueDouble(QUILobjectStruct* object, const char* name,
                                           double* out);
QUIL_EXPORT uint8_t QUILGetPropValueObject(QUILobjectStruct* object, const char* name,
                                           QUILobjectStruct** out);
// Writes through an unsigned char pointer, so the receiving variable must be an unsigned char and
// not a bool.
QUIL_EXPORT uint8_t QUILGetPropValueBool(QUILobjectStruct* object, const char* name,
                                         unsigned char* out);
QUIL_EXPORT uint8_t QUILSetPropValueInt(QUILobjectStruct* object, const char* name, int32_t value);
QUIL_EXPORT uint8_t QUILSetPropValueString(QUILobjectStruct* object, const char* name,
                                           QUILstringStruct* value);
QUIL_EXPORT uint8_t QUILSetPropValueDouble(QUILobjectStruct* object, const char* name,
                                           double value);
QUIL_EXPORT uint8_t QUILSetPropValueObject(QUILobjectStruct* object, const char* name,
                                           QUILobjectStruct* value);
QUIL_EXPORT uint8_t QUILSetPropValueBoolean(QUILobjectStruct* object, const char* name,
                                            unsigned char value);
QUIL_EXPORT QUILobjectStruct* QUILNewVariantString(QUILstringStruct* value);
QUIL_EXPORT QUILobjectStruct* QUILNewVariantInteger(int32_t value);
QUIL_EXPORT QUILobjectStruct* QUILNewVariantDouble(double value);
QUIL_EXPORT QUILobjectStruct* QUILNewVariantBoolean(uint8_t value);
// Takes an unsigned 32-bit value, while QUILNewVariantInteger takes a signed one. The runtime
// functions behind them differ, so choose by the kind of variant wanted, not by which one
// compiles.
QUIL_EXPORT QUILobjectStruct* QUILNewVariantColor(uint32_t value);
// Answers 0 when the service is not offered, so a 0 does not by itself prove that the array has an
// element.
QUIL_EXPORT int32_t QUILGetArrayUBound(QUILarrayStruct* array);
// The index goes to the runtime without a range check here, as it does in the two readers that
// follow, so keep it within the array's bounds.
QUIL_EXPORT int32_t QUILGetArrayInt(QUILarrayStruct* array, int32_t index);
QUIL_EXPORT QUILstringStruct* QUILGetArrayString(QUILarrayStruct* array, int32_t index);
QUIL_EXPORT QUILobjectStruct* QUILGetArrayObject(QUILarrayStruct* array, int32_t index);
QUIL_EXPORT QUILobjectStruct* QUILNewMemoryBlock(int32_t size);
QUIL_EXPORT void* QUILMemoryBlockGetPtr(QUILobjectStruct* block);
// The second argument is passed through to the runtime's function as given.
QUIL_EXPORT int32_t QUILMemoryBlockGetSize(QUILobjectStruct* block, int32_t parameter);
QUIL_EXPORT QUILobjectStruct* QUILPtrToMemoryBlock(void* address);

// Controls and windows.
QUIL_EXPORT void QUILGetControlBounds(void* instance, QN::Rect* bounds);
QUIL_EXPORT uint8_t QUILGetControlVisible(void* instance);
QUIL_EXPORT void QUILSetControlVisible(void* instance, uint32_t visible);
QUIL_EXPORT uint8_t QUILGetTabPanelVisible(void* instance);
QUIL_EXPORT uint8_t QUILGetControlEnabled(void* instance);
QUIL_EXPORT void QUILSetControlEnabled(void* instance, int32_t parameter, int32_t enabled);
QUIL_EXPORT int32_t QUILGetControlPosition(void* instance, int32_t which);
// The which argument selects the value to change and has the same type as in
// QUILGetControlPosition, so keep the selectors of the two calls in step.
QUIL_EXPORT void QUILSetControlPosition(void* instance, int32_t which, int32_t value);
QUIL_EXPORT QUILobjectStruct* QUILGetControlGraphics(void* instance);
QUIL_EXPORT GtkWidget* QUILGetControlHandle(void* instance);
QUIL_EXPORT void QUILInvalidateControl(void* instance);
// Takes four edges, not a position and a size: an area 10 wide and 5 high at left 20, top 30 is
// passed as 20, 30, 30, 35.
QUIL_EXPORT void QUILInvalidateControlRect(void* instance, int32_t left, int32_t top,
                                           int32_t right, int32_t bottom);
QUIL_EXPORT void QUILSetAccelerator(void* instance, QUILstringStruct* key);
QUIL_EXPORT uint8_t QUILGetControlFocus(void* instance);
QUIL_EXPORT void QUILSetControlFocus(void* instance, uint8_t focus);
QUIL_EXPORT QUILobjectStruct* QUILGetControlParent(void* instance);
QUIL_EXPORT QUILstringStruct* QUILGetControlName(void* instance);
QUIL_EXPORT QUILobjectStruct* QUILGetControlWindow(void* instance);
QUIL_EXPORT uint8_t QUILIsHIViewWindow(QUILobjectStruct* window);
QUIL_EXPORT GtkWidget* QUILGetWindowHandle(QUILobjectStruct* window);

// Graphics and pictures.
QUIL_EXPORT void GraphicsDrawLine(QUILobjectStruct* graphics, int32_t x1, int32_t y1, int32_t x2,
                                  int32_t y2);
QUIL_EXPORT void QUILGraphicsDrawString(QUILobjectStruct* graphics, QUILstringStruct* text,
                                        int32_t x, int32_t y, int32_t width);
QUIL_EXPORT int32_t QUILGraphicsStringWidth(QUILobjectStruct* graphics, QUILstringStruct* text);
QUIL_EXPORT int32_t QUILGraphicsStringHeight(QUILobjectStruct* graphics, QUILstringStruct* text,
                                             int32_t width);
QUIL_EXPORT int32_t QUILGraphicsTextHeight(QUILobjectStruct* graphics);
QUIL_EXPORT int32_t QUILGraphicsTextAscent(QUILobjectStruct* graphics);
QUIL_EXPORT void QUILGetGraphicsFontStyle(QUILobjectStruct* graphics, QUILfontStyle* style);
// Takes a whole style record. To change one part, fill the record with QUILGetGraphicsFontStyle,
// alter that part and pass it back; keep a copy to restore the earlier style.
QUIL_EXPORT void QUILSetGraphicsStyle(QUILobjectStruct* graphics, const QUILfontStyle* style);
QUIL_EXPORT void QUILGetGraphicsOrigin(QUILobjectStruct* graphics, int32_t* x, int32_t* y);
// Takes by value what QUILGetGraphicsOrigin writes through its two pointers, so the earlier origin
// can be read first and set again afterwards.
QUIL_EXPORT void QUILSetGraphicsOrigin(QUILobjectStruct* graphics, int32_t x, int32_t y);
QUIL_EXPORT GdkGC* QUILGraphicsDC(QUILobjectStruct* graphics);
// GDK's drawing functions take a drawable and a graphics context together, so this goes with
// QUILGraphicsDC for the same Graphics object.
QUIL_EXPORT GdkDrawable* QUILGraphicsGdkDrawable(QUILobjectStruct* graphics);
QUIL_EXPORT QUILobjectStruct* QUILNewPicture(int32_t width, int32_t height, int32_t depth);
QUIL_EXPORT QUILobjectStruct* QUILGetPictureGraphics(QUILobjectStruct* picture);
QUIL_EXPORT uint8_t QUILDrawPicturePrimitive(QUILobjectStruct* graphics, QUILobjectStruct* picture,
                                             const QN::Rect* rect, int32_t flag);
// The form with a mode has C linkage and answers a result; the two-argument overload below answers
// nothing, so its caller gets no sign of failure from it.
QUIL_EXPORT uint8_t QUILLockPictureDescription(QUILobjectStruct* picture,
                                               QUILpictureDescription* description, int32_t mode);
QUIL_EXPORT void QUILUnlockPictureDescription(QUILobjectStruct* picture);
QUIL_EXPORT void QUILUnlockSoundDescription(QUILobjectStruct* sound);
QUIL_EXPORT int32_t QUILLockSoundDescription(QUILobjectStruct* sound, void* description);
QUIL_EXPORT QUILobjectStruct* QUILGetPictureMask(QUILobjectStruct* picture, uint8_t create);
QUIL_EXPORT void QUILPictureClearCache(QUILobjectStruct* picture);
// The row step is given apart from the width, so rows in the buffer need not be packed tightly.
QUIL_EXPORT QUILobjectStruct* QUILBuildPictureFromBuffer(int32_t width, int32_t height,
                                                         int32_t type, const void* buffer,
                                                         int32_t rowBytes);
QUIL_EXPORT QUILobjectStruct* QUILBuildPictureFromGWorld(void* world, uint8_t flag);
QUIL_EXPORT QUILobjectStruct* QUILBuildPictureFromPictureDescription(
    const QUILpictureDescription* description, uint8_t flag);

// Files, sockets, databases and data sources.
QUIL_EXPORT QUILstringStruct* QUILpathFromFolderItem(QUILobjectStruct* item);
// Takes a C string, while QUILpathFromFolderItem answers a runtime text; going from one to the
// other needs QUILCString in between.
QUIL_EXPORT QUILobjectStruct* QUILFolderItemFromPath(const char* path);
QUIL_EXPORT void QUILMarkSocketUsage();
QUIL_EXPORT void QUILSocketConnect(QUILobjectStruct* socket, QUILstringStruct* address,
                                   int32_t port);
QUIL_EXPORT void QUILSocketClose(QUILobjectStruct* socket);
QUIL_EXPORT QUILstringStruct* QUILSocketReadAll(QUILobjectStruct* socket);
QUIL_EXPORT QUILstringStruct* QUILSocketRead(QUILobjectStruct* socket, int32_t byteCount);
QUIL_EXPORT void QUILSocketWrite(QUILobjectStruct* socket, QUILstringStruct* data);
QUIL_EXPORT int32_t QUILSocketLastErrorCode(QUILobjectStruct* socket);
QUIL_EXPORT QUILstringStruct* QUILSocketLookahead(QUILobjectStruct* socket);
QUIL_EXPORT QUILstringStruct* QUILSocketLocalAddressGetter(QUILobjectStruct* socket,
                                                           int32_t parameter);
QUIL_EXPORT void QUILSocketPoll(QUILobjectStruct* socket);
QUIL_EXPORT uint32_t QUILSocketGetEvents(QUILobjectStruct* socket);
QUIL_EXPORT void QUILSocketListen(QUILobjectStruct* socket);
QUIL_EXPORT QUILobjectStruct* DEZEvaDatabaseFromDBDatabase(void* handle, void* table);
QUIL_EXPORT QUILobjectStruct* DEZEvaCursorFromDBCursor(void* handle, void* table);
// Works on a database object the caller already has, unlike DEZEvaDatabaseFromDBDatabase, which
// answers one for the same pair of handle and table.
QUIL_EXPORT int32_t QUILConstructDBDatabase(QUILobjectStruct* database, void* handle,
                                            void* table);
QUIL_EXPORT void* QUILGetDBFromDEZEvaDatabase(QUILobjectStruct* database);
QUIL_EXPORT void* QUILGetCursorFromDEZEvaCursor(QUILobjectStruct* cursor);
QUIL_EXPORT void QUILSetDBIsConnected(QUILobjectStruct* database, uint8_t connected);
QUIL_EXPORT QUILstringStruct* QUILGetDBHost(QUILobjectStruct* database);
QUIL_EXPORT QUILstringStruct* QUILGetDBDatabaseName(QUILobjectStruct* database);
QUIL_EXPORT QUILstringStruct* QUILGetDBPassword(QUILobjectStruct* database);
QUIL_EXPORT QUILstringStruct* QUILGetDBUserName(QUILobjectStruct* database);
// The pointer answered here is the dialog argument of the three calls that follow: add the fields,
// show the dialog, then delete it. Nothing may use the pointer after the delete.
QUIL_EXPORT void* DEZEVAConnectionDialogCreate(QUILstringStruct* title);
QUIL_EXPORT void DEZEVAConnectionDialogAddField(void* dialog, QUILstringStruct* label,
                                                QUILstringStruct* value, int32_t flags);
QUIL_EXPORT int32_t DEZEVAConnectionDialogShow(void* dialog);
QUIL_EXPORT void DEZEVAConnectionDialogDelete(void* dialog);
QUIL_EXPORT void QUILRegisterDataSourceInterface(const char* name, void* function);
// Takes a typed callback, so a function with the wrong signature is rejected at compile time;
// QUILRegisterDataSourceInterface takes a plain void pointer and cannot offer that.
QUIL_EXPORT void QUILRegisterDataSource(const char* engineName, QUILdataSourceOpen open);
QUIL_EXPORT void QUILDesignAddDataSource();

// Operations of the plug-in itself.
// The control's data: the instance address plus the offset the runtime
// stored in the record when it registered it.
QUIL_EXPORT void* QUILGetControlData(void* instance, const QUILcontrol* control);
// The object's plug-in data: its address plus the definition's data offset.
QUIL_EXPORT void* QUILGetClassData(QUILobjectStruct* object, const QUILclassDefinition* definition);
// Marks the definition console-safe (value 4 in the field after its
// interfaces, which this runtime does not read) and answers it.
QUIL_EXPORT QUILclassDefinition* SetClassConsoleSafe(QUILclassDefinition* definition);
// The first four bytes of the text in the order they stand, blanks after a
// shorter one.
QUIL_EXPORT uint32_t QUILstringToOSType(QUILstringStruct* text);

}  // extern "C"

// The two-argument form locks the picture's pixels into the description
// through the runtime's "lockPictureDescription".
void QUILLockPictureDescription(QUILobjectStruct* picture, QUILpictureDescription* description);
// QUILnewInstance by class reference ("CreateInstance").
QUILobjectStruct* QUILnewInstance(QUILclassRefStruct* classRef);

// Property values by name, one overload per type.
inline uint8_t QUILGetPropValue(QUILobjectStruct* o, const char* name, int32_t* out) {
  // The type of out alone picks the service. A null out must be cast, since a bare nullptr fits
  // every overload equally.
  return QUILGetPropValueInt(o, name, out);
}
inline uint8_t QUILGetPropValue(QUILobjectStruct* o, const char* name, QUILstringStruct** out) {
  return QUILGetPropValueString(o, name, out);
}
inline uint8_t QUILGetPropValue(QUILobjectStruct* o, const char* name, double* out) {
  return QUILGetPropValueDouble(o, name, out);
}
inline uint8_t QUILGetPropValue(QUILobjectStruct* o, const char* name, QUILobjectStruct** out) {
  return QUILGetPropValueObject(o, name, out);
}
// A bool pointer does not convert to unsigned char*, so passing one matches no overload and fails
// to compile.
inline uint8_t QUILGetPropValue(QUILobjectStruct* o, const char* name, unsigned char* out) {
  return QUILGetPropValueBool(o, name, out);
}
// Also receives bool, short and plain char arguments, because promotion to int ranks above
// conversion to unsigned char. Passing true therefore sets the property through the integer
// service.
inline uint8_t QUILSetPropValue(QUILobjectStruct* o, const char* name, int32_t value) {
  return QUILSetPropValueInt(o, name, value);
}
inline uint8_t QUILSetPropValue(QUILobjectStruct* o, const char* name, QUILstringStruct* value) {
  return QUILSetPropValueString(o, name, value);
}
// A float promotes to double and lands here. An unsigned 32-bit value is ambiguous between the
// numeric overloads and needs a cast.
inline uint8_t QUILSetPropValue(QUILobjectStruct* o, const char* name, double value) {
  return QUILSetPropValueDouble(o, name, value);
}
// To pass a null object, cast it to QUILobjectStruct*: a bare nullptr is ambiguous with the text
// overload, and a literal 0 picks the integer one.
inline uint8_t QUILSetPropValue(QUILobjectStruct* o, const char* name, QUILobjectStruct* value) {
  return QUILSetPropValueObject(o, name, value);
}
// Chosen only for an argument that is already an unsigned char, so convert a bool first, as in
// (unsigned char)flag, to reach the boolean service.
inline uint8_t QUILSetPropValue(QUILobjectStruct* o, const char* name, unsigned char value) {
  return QUILSetPropValueBoolean(o, name, value);
}
