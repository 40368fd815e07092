// Unix files into and out of text fields: the field's edit pane reads or
// writes the stream that this item opens or makes.
#include <memory>

#include "controls/base/Control.h"
#include "controls/editcontrol/EditControl.h"
#include "files/unix/FolderItemImpUnix.h"

namespace {

EditControl* EditPaneOf(RuntimeObject* field) {
  return IsControl(field) ? dynamic_cast<EditControl*>(ControlPane(field)) : nullptr;
}

}  // namespace

bool FolderItemImpUnix::OpenStyledEditField(RuntimeObject* editField) {
  EditControl* pane = EditPaneOf(editField);
  if (!pane) return false;
  std::unique_ptr<RandomAccessMechanism> stream(OpenStream(true, false));
  if (!stream) return false;
  bool loaded = pane->LoadText(stream.get());
  if (!loaded && stream->errorCode) lastError = stream->errorCode;
  stream->Close();
  return loaded;
}

bool FolderItemImpUnix::SaveStyledEditField(RuntimeObject* editField) {
  EditControl* pane = EditPaneOf(editField);
  if (!pane) return false;
  std::unique_ptr<RandomAccessMechanism> stream(CreateFile(string("text")));
  if (!stream) return false;
  bool written = pane->SaveText(stream.get());
  // Where the disk is full the close is what fails.
  if (!stream->Close()) written = false;
  if (!written && stream->errorCode) lastError = stream->errorCode;
  return written;
}
