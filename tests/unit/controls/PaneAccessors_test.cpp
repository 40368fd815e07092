// The accessors shared by control classes: the font group (stored in the
// control, handed whole to the pane when there is one) and the generic
// pane accessors (kept in both the pane and the control).
#include <gtest/gtest.h>
#include <stddef.h>

#include <string>
#include <vector>

#include "PaneFixtures.h"
#include "ui/controlbase/Control.h"
#include "ui/controlbase/PaneAccessors.h"
#include "graphics/fonts/FontSpec.h"
#include "objects/classes/PropertyAccessors.h"
#include "support/strings/String.h"
#include "ui/subpane/SubPane.h"
#include "ui/subpane/WindowPane.h"

namespace {

class Window : public WindowPane {
 public:
  Window() : WindowPane(R(0, 0, 400, 300)) {}
};

class TextPane : public ContainerPane {
 public:
  explicit TextPane(SubPane* parent) : ContainerPane(parent, 0, R(10, 10, 50, 30)) {}
  void SetFont(const FontSpec& font) override {
    fonts.push_back(std::string(font.name.IsEmpty() ? "" : font.name.CString()) + " " +
                    std::to_string(font.size) + " " + std::to_string(font.bold) +
                    std::to_string(font.italic) + std::to_string(font.underline));
  }
  void InvalidateBounds(bool) override { ++invalidations; }
  std::vector<std::string> fonts;
  int invalidations = 0;
  int32_t probe = 0;  // the pane's side of a pane-kept property
};

// A control object as compiled code lays it out: the fixed fields, then a
// font group and a property kept in the pane too.
struct TextControl {
  ControlObject control;
  ControlFontGroup font;
  int32_t kept;
};
constexpr int32_t kFont = offsetof(TextControl, font);

class PaneAccessorsTest : public ::testing::Test {
 protected:
  RuntimeObject* Object() { return reinterpret_cast<RuntimeObject*>(&fields); }
  TextControl fields{};
};

TEST_F(PaneAccessorsTest, TextSizeKeepsTheLow16BitsAndReadsThemSigned) {
  const struct {
    int32_t set, read;
  } cases[] = {{70000, 4464}, {-1, -1}, {12, 12}, {32768, -32768}};
  for (const auto& c : cases) {
    ControlTextSizeSetter(Object(), kFont + offsetof(ControlFontGroup, textSize), c.set);
    EXPECT_EQ(shortGetter(Object(), kFont + offsetof(ControlFontGroup, textSize)), c.read)
        << c.set;
  }
}

TEST_F(PaneAccessorsTest, WithoutAPaneAFontPropertyOnlyStoresAndThePaneLaterGetsTheGroup) {
  string name("Courier");
  ControlTextFontSetter(Object(), kFont, name.Storage());
  ControlBoldSetter(Object(), kFont + offsetof(ControlFontGroup, bold), 5);
  ControlTextSizeSetter(Object(), kFont + offsetof(ControlFontGroup, textSize), 18);
  EXPECT_EQ(fields.font.bold, 1);
  EXPECT_STREQ(stringStorage::CString(fields.font.textFont), "Courier");

  Window window;
  OwnedPanes owned;
  TextPane* pane = owned(new TextPane(&window));
  fields.control.pane = pane;
  ControlUnderlineSetter(Object(), kFont + offsetof(ControlFontGroup, underline), 1);
  ControlItalicSetter(Object(), kFont + offsetof(ControlFontGroup, italic), 1);
  EXPECT_EQ(pane->fonts, (std::vector<std::string>{"Courier 18 101", "Courier 18 111"}));
  FontSpec built;
  FontSpecFromControlFields(&built, Object(), kFont);
  EXPECT_EQ(built.size, 18);
  EXPECT_EQ(built.italic, 1);
  fields.control.pane = nullptr;
  string old = string::Adopt(fields.font.textFont);
}

TEST_F(PaneAccessorsTest, APaneKeptPropertyLivesInBothPlaces) {
  Window window;
  OwnedPanes owned;
  TextPane* pane = owned(new TextPane(&window));
  int32_t inPane = (int32_t)(reinterpret_cast<char*>(&pane->probe) - reinterpret_cast<char*>(pane));
  ASSERT_LT(inPane, 1024);
  // The mode picks the pane position of bits 20-29; bits 10-19 name an
  // unused spot that must stay untouched.
  ASSERT_TRUE(RuntimePaneAccessorMode());
  int32_t packed = PanePositions(offsetof(TextControl, kept), 0, inPane);
  fields.control.pane = pane;
  paneIntSetter(Object(), packed, 77);
  EXPECT_EQ(pane->probe, 77);
  EXPECT_EQ(fields.kept, 77);
  EXPECT_EQ(pane->invalidations, 1);
  pane->probe = 5;
  EXPECT_EQ(paneIntGetter(Object(), packed), 5);
  fields.control.pane = nullptr;
  EXPECT_EQ(paneIntGetter(Object(), packed), 77);
  paneIntSetter(Object(), packed, 3);
  EXPECT_EQ(fields.kept, 3);
  EXPECT_EQ(pane->probe, 5);
}

}  // namespace
