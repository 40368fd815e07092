#include "controls/editcontrol/EditControl.h"

#include <glib.h>
#include <string.h>

#include <string>

#include "builtins/text/StringFunctions.h"
#include "ui/controlbase/Control.h"
#include "objects/core/ObjectRef.h"
#include "runtime/binding/DataControlLink.h"
#include "support/strings/EncodingConversion.h"
#include "support/platform/GLibOwners.h"
#include "support/strings/TextEncoding.h"

EditControl::EditControl(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds)
    : ContainerPane(parent, panelIndex, bounds) {
  dataFieldName = string("");
}

EditControl::~EditControl() { UnbindDataControl(); }

bool EditControl::CanTakeFocus() {
  if (mRefusesFocus || !Enabled() || !Shown()) return false;
  for (SubPane* up = GetParent(); up && !up->IsWindow(); up = up->GetParent())
    if (!up->Shown()) return false;
  return true;
}

void EditControl::Close() {
  {
    // A closed pane shows no record: the data control lets go of the
    // owner, which must outlive the owner's release below all the same.
    ObjectRef hold(boundDataControl ? mOwnerControl : nullptr);
    UnbindDataControl();
    if (mOwnerControl && mOwnerRelease && mOwnerRelease(mOwnerControl, this))
      mOwnerControl = nullptr;
  }
  ContainerPane::Close();
}

int32_t EditControl::GetTextLength() {
  return StringDBCSLen(GetText(kEncodingUTF8).Storage());
}

// Whatever the pane was bound to it leaves first: bound twice, the data
// control would hold the owner twice and only let go of it once.
void EditControl::BindDataControl() {
  UnbindDataControl();
  if (dataFieldName.IsEmpty() || !mOwnerControl) return;
  RuntimeObject* found = ControlOfWindowNamed(mOwnerControl, dataFieldName);
  if (!found || !DataControlBindControl(found, mOwnerControl, kBoundEditField)) return;
  boundDataControl = found;
  DataControlUpdateBoundControls(found);
}

// The reference goes with the binding, so that a later unbind cannot
// reach a data control that has gone since.
void EditControl::UnbindDataControl() {
  RuntimeObject* bound = boundDataControl;
  boundDataControl = nullptr;
  if (bound && mOwnerControl) DataControlUnbindControl(bound, mOwnerControl, kBoundEditField);
}

void EditControl::SetOwnerControl(RuntimeObject* owner, OwnerRelease release) {
  mOwnerControl = owner;
  mOwnerRelease = release;
}

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Whether the bytes are UTF-8 once their zero bytes are left aside.
bool IsUTF8WithZeros(const char* bytes, int64_t length) {
  const char* end = bytes + length;
  for (const char* p = bytes; p < end;) {
    const char* zero = static_cast<const char*>(memchr(p, 0, end - p));
    const char* stop = zero ? zero : end;
    if (!g_utf8_validate(p, stop - p, nullptr)) return false;
    p = zero ? zero + 1 : end;
  }
  return true;
}

// UTF-8 bytes with each zero byte as U+FFFD.
std::string ReplaceZeros(const char* bytes, int64_t length) {
  std::string out;
  out.reserve(length);
  for (int64_t i = 0; i < length; ++i) {
    if (bytes[i])
      out += bytes[i];
    else
      out += kReplacement;
  }
  return out;
}

// The bytes with every valid UTF-8 character kept and each byte that
// begins none (a zero byte included) as U+FFFD.
std::string ReplaceInvalid(const char* bytes, int64_t length) {
  std::string out;
  out.reserve(length + length / 2);
  const char* end = bytes + length;
  for (const char* p = bytes; p < end;) {
    gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == 0 || c == (gunichar)-1 || c == (gunichar)-2) {
      out += kReplacement;
      p++;
      continue;
    }
    const char* next = g_utf8_next_char(p);
    out.append(p, next - p);
    p = next;
  }
  return out;
}

string UTF8Text(const std::string& bytes) {
  return string(bytes.data(), (int32_t)bytes.size(), kEncodingUTF8);
}

}  // namespace

bool EditTextFromFileBytes(const char* bytes, int64_t length, string* out,
                           const char* fallbackCharset) {
  *out = string();
  if (length <= 0) return true;
  // Each byte may widen to the three of U+FFFD: the text record must hold
  // that too.
  if (length > INT32_MAX / 3) return false;
  if (g_utf8_validate(bytes, length, nullptr)) {
    *out = string(bytes, (int32_t)length, kEncodingUTF8);
    return true;
  }
  if (IsUTF8WithZeros(bytes, length)) {
    *out = UTF8Text(ReplaceZeros(bytes, length));
    return true;
  }
  const char* charset =
      fallbackCharset ? fallbackCharset : GetEncodingConversionName(GetSystemEncoding());
  if (charset) {
    gsize read = 0, written = 0;
    GCharPtr converted(g_convert(bytes, length, "UTF-8", charset, &read, &written, nullptr));
    if (converted && (int64_t)read == length) {
      *out = UTF8Text(ReplaceZeros(converted.get(), (int64_t)written));
      return true;
    }
  }
  *out = UTF8Text(ReplaceInvalid(bytes, length));
  return true;
}
