// The MessageDialog record and its buttons without a window: the button
// roles, captions, a button that outlives its dialog, and MsgBox and
// ShowModal while the application quits (nothing is shown; the cancel
// code answers).
#include <gtest/gtest.h>

#include "runtime/loop/MainLoop.h"
#include "support/strings/String.h"
#include "ui/dialogs/MessageDialog.h"

namespace {

std::string Caption(RuntimeObject* button) {
  string caption = string::Adopt(MDBCaptionGetter(button, 0));
  return caption.IsEmpty() ? std::string() : std::string(caption.CString());
}

class MessageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog = MessageDialogNew();
    ASSERT_NE(nullptr, dialog);
    action = MDButtonGetter(&dialog->header, kMessageDialogAction);
    cancel = MDButtonGetter(&dialog->header, kMessageDialogCancel);
    alternate = MDButtonGetter(&dialog->header, kMessageDialogAlternate);
  }
  void TearDown() override {
    RuntimeUnlockObject(action);
    RuntimeUnlockObject(cancel);
    RuntimeUnlockObject(alternate);
    if (dialog) RuntimeUnlockObject(&dialog->header);
    RuntimeResetLoopForTesting();
  }
  MessageDialogObject* dialog = nullptr;
  RuntimeObject *action = nullptr, *cancel = nullptr, *alternate = nullptr;
};

TEST_F(MessageDialogTest, ButtonsKnowTheirRolesAndTheDefaultMovesBetweenThem) {
  EXPECT_EQ(kMessageDialogAction, MessageDialogButtonCode(action));
  EXPECT_EQ(kMessageDialogCancel, MessageDialogButtonCode(cancel));
  EXPECT_EQ(kMessageDialogAlternate, MessageDialogButtonCode(alternate));
  // Visible: the action button always; the others as set.
  EXPECT_TRUE(MDBBooleanGetter(action, 0));
  MDBBooleanSetter(action, 0, false);
  EXPECT_TRUE(MDBBooleanGetter(action, 0));
  EXPECT_FALSE(MDBBooleanGetter(cancel, 0));
  MDBBooleanSetter(cancel, 0, true);
  EXPECT_TRUE(MDBBooleanGetter(cancel, 0));
  EXPECT_EQ(1, dialog->cancelVisible);
  // Default: action at first; making cancel the default takes it away.
  EXPECT_TRUE(MDBBooleanGetter(action, 1));
  MDBBooleanSetter(cancel, 1, true);
  EXPECT_TRUE(MDBBooleanGetter(cancel, 1));
  EXPECT_FALSE(MDBBooleanGetter(action, 1));
  MDBBooleanSetter(cancel, 1, false);
  EXPECT_EQ(kMessageDialogNone, dialog->defaultCode);
  // Cancel role: the cancel button at first.
  EXPECT_TRUE(MDBBooleanGetter(cancel, 2));
  MDBBooleanSetter(alternate, 2, true);
  EXPECT_EQ(kMessageDialogAlternate, dialog->cancelCode);
  // Captions live in the dialog.
  MDBCaptionSetter(alternate, 0, string("Don't Save").Storage());
  EXPECT_EQ("Don't Save", Caption(alternate));
  MDBCaptionSetter(alternate, 0, nullptr);
  EXPECT_EQ("", Caption(alternate));
}

TEST_F(MessageDialogTest, AButtonOutlivingItsDialogAnswersNothing) {
  RuntimeUnlockObject(&dialog->header);
  dialog = nullptr;
  EXPECT_FALSE(MDBBooleanGetter(action, 0));
  MDBBooleanSetter(cancel, 1, true);
  MDBCaptionSetter(cancel, 0, string("x").Storage());
  EXPECT_EQ("", Caption(cancel));
}

TEST_F(MessageDialogTest, WhileQuittingNothingShowsAndTheCancelCodeAnswers) {
  RuntimeRequestQuit();
  RuntimeObject* pressed = MessageDialogShowModal(&dialog->header);
  EXPECT_EQ(cancel, pressed);
  RuntimeUnlockObject(pressed);
  // The captions stay as they were: no window was built.
  EXPECT_EQ("", Caption(action));
  const struct {
    int32_t buttons;
    int32_t answer;
  } cases[] = {{0, 2}, {1, 2}, {2, 3}, {3, 2}, {4, 2}, {5, 2}, {4 + 0x100, 2}, {9, 2}};
  for (const auto& c : cases)
    EXPECT_EQ(c.answer, VB_RuntimeMsgBox(string("Quit?").Storage(), c.buttons, nullptr))
        << c.buttons;
  RuntimeMsgBox(string("Bye\n\nNow").Storage());
}

}  // namespace
