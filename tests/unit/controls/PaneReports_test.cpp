// What control panes report once their window's close has begun: the
// changes GTK makes to their widgets (as the user's clicks and keys make
// them) reach no delegate, while the application's own changes through the
// panes still do; a check box or radio button still tells its delegate the
// value it shows.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "DisplayCheck.h"
#include "PaneFixtures.h"
#include "controls/checkbox/CheckBoxPane.h"
#include "controls/editcontrol/EditControlDelegate.h"
#include "controls/editcontrol/EditControlGTK.h"
#include "controls/panels/PanelPanes.h"
#include "controls/popupmenu/PopupMenuPane.h"
#include "controls/pushbutton/PushButtonPane.h"
#include "controls/radiobutton/RadioButtonPane.h"
#include "controls/reports/PaneReports.h"
#include "ui/GtkWindowPane.h"
#include "ui/subpane/PaneCall.h"

namespace {

// One log for every delegate of a test, in the order the reports came.
struct Log {
  std::vector<std::string> lines;
  void Add(const std::string& line) { lines.push_back(line); }
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(lines);
    return taken;
  }
};

struct BoxDelegate : CheckBoxDelegate {
  explicit BoxDelegate(Log* log) : log(log) {}
  void ValueShown(CheckBox* pane) override { log->Add(std::string("box shows ") + Shown(pane)); }
  void Action(CheckBox*) override { log->Add("box Action"); }
  static const char* Shown(CheckBox* pane) { return pane->GetValue() ? "on" : "off"; }
  Log* log;
};

struct RadioDelegate : RadioButtonDelegate {
  RadioDelegate(Log* log, const char* name) : log(log), name(name) {}
  void ValueShown(RadioButton* pane) override {
    log->Add(name + " shows " + (pane->GetValue() ? "on" : "off"));
  }
  void Action(RadioButton*) override { log->Add(name + " Action"); }
  void Deselected(RadioButton*) override { log->Add(name + " Deselected"); }
  Log* log;
  std::string name;
};

struct FieldDelegate : EditControlDelegate {
  explicit FieldDelegate(Log* log) : log(log) {}
  void TextChanged(EditControl*) override { log->Add("field TextChanged"); }
  Log* log;
};

struct PopupDelegate : PopupMenuDelegate {
  explicit PopupDelegate(Log* log) : log(log) {}
  void Change(PopupMenuPane*) override { log->Add("popup Change"); }
  void TextChanged(PopupMenuPane*) override { log->Add("popup TextChanged"); }
  Log* log;
};

struct TabsDelegate : TabPanelDelegate {
  explicit TabsDelegate(Log* log) : log(log) {}
  void PageChanged(TabPanel* pane) override {
    log->Add("tabs PageChanged " + std::to_string(pane->GetCurrentTab()));
  }
  Log* log;
};

struct ButtonDelegate : PushButtonDelegate {
  explicit ButtonDelegate(Log* log) : log(log) {}
  void Action(PushButton*) override { log->Add("button Action"); }
  Log* log;
};

using Lines = std::vector<std::string>;

class ClosingWindowPanes : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    window = new GtkWindowPane(R(0, 0, 400, 300));
    box = CheckBoxNew(&boxDelegate, FontSpec(), window, 0, R(10, 10, 110, 30), string("Box"),
                      false);
    one = RadioButtonNew(&oneDelegate, FontSpec(), window, 0, R(10, 40, 110, 60), string("One"),
                         true);
    two = RadioButtonNew(&twoDelegate, FontSpec(), window, 0, R(10, 70, 110, 90), string("Two"),
                         false);
    field = EditControlGTKCreate(&fieldDelegate, window, 0, R(10, 100, 160, 126), true,
                                 FontSpec(), EditPaneKind());
    popup = PopupMenuPaneNew(&popupDelegate, FontSpec(), window, 0, R(10, 140, 160, 166), true);
    popup->AddRow(string("a"), nullptr);
    popup->AddRow(string("b"), nullptr);
    tabs = TabPanelNewPane(&tabsDelegate, FontSpec(), window, 0, R(200, 10, 390, 110), nullptr, 0,
                           true);
    tabs->AppendTab(string("One"));
    tabs->AppendTab(string("Two"));
    button = PushButtonNew(&buttonDelegate, FontSpec(), window, 0, R(200, 140, 300, 166),
                           string("Button"));
    log.Take();
  }
  void TearDown() override {
    if (window) window->Close();
  }

  // What GTK does to each widget as the user's click or key would.
  void ActAsTheUser() {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(box->GetWidget()), TRUE);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(two->GetWidget()), TRUE);
    gtk_entry_set_text(GTK_ENTRY(field->GetWidget()), "typed");
    gtk_entry_set_text(GTK_ENTRY(GTK_COMBO(popup->GetWidget())->entry), "b");
    gtk_notebook_set_current_page(GTK_NOTEBOOK(tabs->GetWidget()), 1);
    gtk_widget_activate(button->GetWidget());
  }

  // The same changes made by the application through the panes.
  void ActAsTheApplication() {
    box->SetValue(false);
    one->SetValue(true);
    field->SetText(string("set"));
    popup->SetText(string("a"));
    tabs->SetCurrentTab(1);
    button->Push();
  }

  Log log;
  BoxDelegate boxDelegate{&log};
  RadioDelegate oneDelegate{&log, "one"}, twoDelegate{&log, "two"};
  FieldDelegate fieldDelegate{&log};
  PopupDelegate popupDelegate{&log};
  TabsDelegate tabsDelegate{&log};
  ButtonDelegate buttonDelegate{&log};
  GtkWindowPane* window = nullptr;
  CheckBox* box = nullptr;
  RadioButton* one = nullptr;
  RadioButton* two = nullptr;
  EditControlGTK* field = nullptr;
  PopupMenuPane* popup = nullptr;
  TabPanel* tabs = nullptr;
  PushButton* button = nullptr;
};

// While the window stands, GTK's changes are reported as the
// application's are.
TEST_F(ClosingWindowPanes, WhileTheWindowStandsTheUsersChangesAreReported) {
  ActAsTheUser();
  EXPECT_EQ((Lines{"box shows on", "box Action", "one shows off", "one Deselected", "two shows on",
                   "two Action", "field TextChanged", "popup TextChanged", "popup Change",
                   "tabs PageChanged 2", "button Action"}),
            log.Take());
}

TEST_F(ClosingWindowPanes, OnceTheWindowsCloseBeganOnlyTheApplicationsChangesAreReported) {
  // The window's close begins inside a call held on it: its panes live on
  // until the call ends, their events held.
  PaneCallResult result = PaneCallApplication(window, [&] {
    window->Close();
    ASSERT_TRUE(box->EventsHeld());
    ASSERT_FALSE(box->Closing());
    ActAsTheUser();
    // The widgets took the changes; the buttons' delegates learn their
    // values, nobody hears of a change.
    EXPECT_EQ((Lines{"box shows on", "one shows off", "two shows on"}), log.Take());
    EXPECT_TRUE(box->GetValue());
    GtkEntry* entry = GTK_ENTRY(GTK_COMBO(popup->GetWidget())->entry);
    EXPECT_EQ("b", std::string(gtk_entry_get_text(entry)));
    EXPECT_EQ(2, tabs->GetCurrentTab());

    ActAsTheApplication();
    EXPECT_EQ((Lines{"box shows off", "box Action", "two shows off", "two Deselected",
                     "one shows on", "one Action", "field TextChanged",
                     "popup TextChanged", "popup Change", "tabs PageChanged 1", "button Action"}),
              log.Take());
  });
  EXPECT_EQ(PaneCallResult::kDied, result);
  window = nullptr;
}

// The rule itself: an event is held once the pane's close, or one above
// it, has begun; an application's change is held only by the reporting
// pane's own close, and does not reach into a loop run inside it.
TEST_F(ClosingWindowPanes, AnApplicationsChangeIsHeldOnlyByTheReportingPanesOwnClose) {
  EXPECT_TRUE(PaneReports(box));
  EXPECT_FALSE(PaneReports(nullptr));
  EXPECT_FALSE(ApplicationChange::Open());
  PaneCallApplication(window, [&] {
    window->Close();
    EXPECT_FALSE(PaneReports(box));
    {
      ApplicationChange outer;
      {
        ApplicationChange inner;
        EXPECT_TRUE(PaneReports(box));
      }
      EXPECT_TRUE(ApplicationChange::Open());
      EXPECT_TRUE(PaneReports(box));
      // What a loop run inside the change dispatches (the user's input
      // while a handler of the change runs DoEvents) is no part of it.
      struct Asked {
        SubPane* pane;
        int answers = 0;
        bool reports = true;
      } asked{box};
      g_idle_add(
          [](gpointer data) -> gboolean {
            Asked* a = static_cast<Asked*>(data);
            a->answers++;
            a->reports = PaneReports(a->pane);
            return FALSE;
          },
          &asked);
      while (asked.answers == 0) g_main_context_iteration(nullptr, TRUE);
      EXPECT_FALSE(asked.reports);
      EXPECT_TRUE(PaneReports(box));
      PaneCallApplication(box, [&] {
        box->Close();
        EXPECT_FALSE(PaneReports(box));
        EXPECT_TRUE(PaneReports(one));
      });
    }
    EXPECT_FALSE(ApplicationChange::Open());
    EXPECT_FALSE(PaneReports(one));
  });
  window = nullptr;
}

// The holder every pane reports through: Reporting follows the rule
// above; UnlessClosing, for what follows the pane's state, stops only at
// the pane's own close; a forgotten delegate hears nothing.
TEST_F(ClosingWindowPanes, WhatAPaneReportsToHearsEventsUntilHeldAndItsStateUntilItCloses) {
  Log heard;
  ReportsTo<Log> to(box, &heard);
  auto states = [&] {
    return std::string(to.Reporting() ? "reports" : "-") + " " +
           (to.UnlessClosing() ? "shows" : "-");
  };
  EXPECT_EQ("reports shows", states());
  ReportsTo<Log> forgotten(one, &heard);
  forgotten.Forget();
  EXPECT_EQ(nullptr, forgotten.Reporting());
  EXPECT_EQ(nullptr, forgotten.UnlessClosing());
  PaneCallApplication(window, [&] {
    window->Close();
    EXPECT_EQ("- shows", states());
    {
      ApplicationChange change;
      EXPECT_EQ("reports shows", states());
    }
    PaneCallApplication(box, [&] {
      box->Close();
      EXPECT_EQ("- -", states());
      ApplicationChange change;
      EXPECT_EQ("- -", states());
    });
  });
  window = nullptr;
}

}  // namespace
