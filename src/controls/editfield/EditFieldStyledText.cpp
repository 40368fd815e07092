// A styled EditField's StyledText: an object of its own that speaks to the
// field's pane (owning nothing), made with the pane, cut loose when the
// pane closes or the field goes, and filled by copy when the program
// assigns another StyledText to the field.
#include "ui/controlbase/Control.h"
#include "controls/editcontrol/EditControl.h"
#include "controls/editfield/EditField.h"
#include "controls/styledtext/StyledText.h"
#include "objects/core/ObjectRef.h"
#include "support/report/FailureReport.h"

namespace {

// The field's object goes: whoever else holds it finds it answering
// nothing rather than reaching a pane that may be gone.
void Drop(EditFieldObject* f) {
  if (!f->styledText) return;
  StyledTextForgetDelegate(f->styledText);
  RuntimeUnlockObject(f->styledText);
  f->styledText = nullptr;
}

}  // namespace

void EditFieldAttachStyledText(RuntimeObject* field, EditControl* pane) {
  EditFieldObject* f = EditFieldFields(field);
  Drop(f);
  if (f->styled && pane) f->styledText = NewStyledTextOver(pane);
}

bool EditFieldReleaseStyledText(RuntimeObject* field, EditControl* pane) {
  EditFieldObject* f = EditFieldFields(field);
  if (!f->styledText) return false;
  if (StyledTextDelegateOf(f->styledText) == static_cast<StyledTextDelegate*>(pane))
    StyledTextForgetDelegate(f->styledText);
  return true;
}

void EditFieldDropStyledText(RuntimeObject* field) { Drop(EditFieldFields(field)); }

extern "C" {

RuntimeObject* StyledTextObjectGetter(RuntimeObject* field, int32_t) {
  if (!field) {
    QNReportAssertion(__FILE__, __LINE__, "ctl");
    return nullptr;
  }
  RuntimeObject* styledText = EditFieldFields(field)->styledText;
  if (styledText) RuntimeLockObject(styledText);
  return styledText;
}

// The field never shares the object it is given: it copies its runs and
// paragraph alignments into its own.
void StyledTextObjectSetter(RuntimeObject* field, int32_t, RuntimeObject* source) {
  if (!field) {
    QNReportAssertion(__FILE__, __LINE__, "ctl");
    return;
  }
  EditFieldObject* f = EditFieldFields(field);
  if (source == f->styledText) return;
  if (source && !StyledTextDelegateOf(source)) return;
  EditControl* pane = EditFieldPane(field);
  if (!f->styled || !pane) return;
  ObjectRef hold(source);  // the source may be the only hold on itself
  Drop(f);
  f->styledText = NewStyledTextOver(pane);
  editTextSetter(field, 0, nullptr);
  if (!source || !f->styledText) return;
  int32_t runs = StyledTextRunCountGetter(source, 0);
  for (int32_t i = 0; i < runs; ++i) {
    ObjectRef run = ObjectRef::Adopt(StyledTextRunGetter(source, i));
    if (run) AppendStyledTextRun(f->styledText, run.Get());
  }
  int32_t paragraphs = StyledTextParagraphCountGetter(source, 0);
  for (int32_t i = 0; i < paragraphs; ++i) {
    ObjectRef paragraph = ObjectRef::Adopt(StyledTextParagraphGetter(source, i));
    if (!paragraph) {
      QNReportAssertion(__FILE__, __LINE__, "para");
      continue;
    }
    int32_t alignment = reinterpret_cast<ParagraphObject*>(paragraph.Get())->alignment;
    if (alignment != 0) StyledTextSetAlignment(f->styledText, i, alignment);
  }
  RuntimeControlRefresh(field, 1);
}

}  // extern "C"
