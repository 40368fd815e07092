// The dialect's Clipboard. Text goes through the standard CLIPBOARD
// selection and is exchanged with every application. Typed data (a type
// and its bytes) and pictures go through selections of their own ("_" and
// the type; "_PictureClipboard"); they are exchanged between the clipboard
// calls of one running application: the getters answer them only while
// this process owns the selection, from the copy it keeps, so nothing of
// another process's selection is ever taken for a record of this one.
// Other applications that ask for such a selection get the bytes
// themselves, never an address.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"
#include "support/strings/String.h"
#include "support/strings/StringRecord.h"

struct ClipboardObject {
  RuntimeObject header;
  uint8_t open;  // 1 from the initializer
};
QN_ASSERT_OFFSET(ClipboardObject, open, 24);

ObjectDefinition* ClipboardClassDefinition();
extern const ClassSpec kClipboardClass;

// CR LF and then lone CR become LF; empty lines stay.
string ClipboardConvertLineEnds(const string& text);

extern "C" {
void ClipboardInitializer(RuntimeObject* clipboard);
void ClipboardFinalizer(RuntimeObject* clipboard);
stringStorage* clipboardTextGetter(RuntimeObject* clipboard, int32_t parameter);
void clipboardTextSetter(RuntimeObject* clipboard, int32_t parameter, stringStorage* text);
RuntimeObject* clipboardPictureGetter(RuntimeObject* clipboard, int32_t parameter);
void clipboardPictureSetter(RuntimeObject* clipboard, int32_t parameter, RuntimeObject* picture);
void clipboardSetText(RuntimeObject* clipboard, stringStorage* text);
bool clipboardTextAvailable(RuntimeObject* clipboard);
bool clipboardMacDataAvailable(RuntimeObject* clipboard, stringStorage* type);
stringStorage* clipboardMacData(RuntimeObject* clipboard, stringStorage* type);
void clipboardAddMacData(RuntimeObject* clipboard, stringStorage* type, stringStorage* data);
bool clipboardPictureAvailable(RuntimeObject* clipboard);
void clipboardClose(RuntimeObject* clipboard);
// Used by the edit field and the list box.
bool ClipboardHasText();
void ClipboardPutText(stringStorage* text, bool convert);
}
