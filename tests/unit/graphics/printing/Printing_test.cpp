// Printing through the stand-in print library (tests/printlib): jobs of
// pages drawn into the page pane, each page on a white pane, placed on the
// paper at the job's resolution; the resolution limits; the dialog; and
// everything without the library.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../GraphicsTestSupport.h"
#include "graphics/port/Graphics.h"
#include "graphics/GraphicsLayer.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "graphics/printing/GTKPrintHelper.h"
#include "graphics/printing/GTKPrintLibrary.h"
#include "graphics/printing/PrintPane.h"
#include "graphics/printing/PrinterSetup.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

// The running job: the Graphics object the printer opened, which owns the
// job's port and knows its copies and page range.
struct Job {
  RuntimeObject* graphics = nullptr;
  Graphics* port() const { return GraphicsObjectPort(graphics); }
  const GraphicsObject* fields() const { return reinterpret_cast<GraphicsObject*>(graphics); }
} gJob;

// Keeps the job a printer was opened with; true when there is one.
bool Started(RuntimeObject* graphics) {
  gJob.graphics = graphics;
  return graphics && gJob.port();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

RGBColor Colour(uint32_t rgb) {
  return RGBColor{(uint16_t)((rgb >> 16) * 257), (uint16_t)((rgb >> 8 & 0xFF) * 257),
                  (uint16_t)((rgb & 0xFF) * 257)};
}

QN::Rect Rect(int left, int top, int right, int bottom) {
  QN::Rect r;
  QN::SetRect(&r, left, top, right, bottom);
  return r;
}

// A page of a PDF rendered at 72 dpi (one pixel a point).
class Page {
 public:
  Page(const std::string& pdf, int number) {
    std::string base = pdf + "-page";
    std::string command = "pdftoppm -r 72 -png -f " + std::to_string(number) + " -l " +
                          std::to_string(number) + " -singlefile '" + pdf + "' '" + base + "'";
    EXPECT_EQ(system(command.c_str()), 0);
    pixbuf = gdk_pixbuf_new_from_file((base + ".png").c_str(), nullptr);
    EXPECT_TRUE(pixbuf);
  }
  ~Page() {
    if (pixbuf) g_object_unref(pixbuf);
  }
  uint32_t at(int x, int y) const {
    if (!pixbuf) return 0xDEADBEEF;
    const guchar* p = gdk_pixbuf_get_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) +
                      x * gdk_pixbuf_get_n_channels(pixbuf);
    return (uint32_t)p[0] << 16 | p[1] << 8 | p[2];
  }
  GdkPixbuf* pixbuf = nullptr;
};

class Printing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (HaveDisplay()) RegisterGraphicsLayer();
  }
  void SetUp() override {
    char name[] = "/tmp/qn-print-XXXXXX";
    ASSERT_TRUE(mkdtemp(name));
    folder = name;
    setenv("QN_PRINT_TEST_FOLDER", name, 1);
    GTKPrintForgetLibrary();
    gJob = Job();
  }
  void TearDown() override {
    GTKPrintForgetLibrary();
    std::string command = "rm -rf '" + folder + "'";
    ASSERT_EQ(system(command.c_str()), 0);
  }
  void BindStandIn() {
    const char* names[] = {QN_STANDIN_PRINT_LIBRARY, nullptr};
    ASSERT_TRUE(GTKPrintBindLibraryFrom(names));
  }
  void Configure(const std::string& text) {
    std::ofstream(folder + "/printer.conf") << text;
  }
  // Ends the running job: its Graphics object goes, and with it the port.
  void EndJob() {
    RuntimeUnlockObject(gJob.graphics);
    gJob = Job();
  }
  PrintPane* JobPane() { return static_cast<PrintPane*>(gJob.port()->GetPane()); }
  std::string Calls() { return ReadAll(folder + "/calls.txt"); }

  std::string folder;
};

TEST_F(Printing, WithoutTheLibraryNothingOpensAndEverythingReadsZero) {
  const char* none[] = {"libqn-no-such-print-library.so", nullptr};
  ASSERT_EQ(GTKPrintBindLibraryFrom(none), nullptr);
  uint32_t live = RuntimeLiveObjectCount();
  EXPECT_EQ(RuntimeOpenPrinter(nullptr), nullptr);
  EXPECT_EQ(RuntimeOpenPrinterDialog(nullptr, nullptr), nullptr);
  RuntimeObject* setup = DefinitionNewInstance(PrinterSetupClassDefinition());
  EXPECT_EQ(RuntimeOpenPrinter(setup), nullptr);
  EXPECT_EQ(setup->refCount, 1);
  for (int32_t index = 0; index <= 12; ++index)
    EXPECT_EQ(printerSetupInfoGetter(setup, index), 0) << index;
  EXPECT_FALSE(printerSetupPageSetup(setup, nullptr));
  EXPECT_EQ(PrinterSetupFields(setup)->maxHorizontalResolution, 0);
  RuntimeUnlockObject(setup);
  EXPECT_EQ(RuntimeLiveObjectCount(), live);
}

TEST_F(Printing, ATwoPageJobPrintsEachPageOnItsOwnAndOnlyWhatWasDrawn) {
  REQUIRE_DISPLAY();
  BindStandIn();
  Configure("Settings.Output.Job.NumCopies=2\n");
  // A job before: page names go on counting from one job to the next.
  ASSERT_TRUE(Started(RuntimeOpenPrinter(nullptr)));
  EndJob();
  ASSERT_TRUE(Started(RuntimeOpenPrinter(nullptr)));
  EXPECT_TRUE(gJob.port()->IsPrinter());
  EXPECT_EQ(gJob.fields()->copies, 2);
  EXPECT_EQ(gJob.fields()->firstPage, 0);
  EXPECT_EQ(gJob.fields()->lastPage, 65535);
  // 300 dpi limited to 72: the printable area of Letter with half-inch
  // margins in points.
  int32_t width = 0, height = 0;
  JobPane()->GetSize(&width, &height);
  EXPECT_EQ(width, 540);
  EXPECT_EQ(height, 720);

  gJob.port()->SetForeColor(Colour(0xFF0000));
  gJob.port()->FillRect(Rect(10, 20, 110, 70));
  JobPane()->Erase();  // NextPage
  gJob.port()->SetForeColor(Colour(0x0000FF));
  gJob.port()->FillRect(Rect(200, 300, 260, 400));
  EndJob();

  std::string calls = Calls();
  size_t first = calls.find("beginpage ", calls.find("job_print 1\n"));
  ASSERT_NE(first, std::string::npos);
  int name = atoi(calls.c_str() + first + 10);
  EXPECT_GE(name, 2);
  EXPECT_NE(calls.find("beginpage " + std::to_string(name + 1) + "\n"), std::string::npos);
  EXPECT_NE(calls.find("concat 540 0 0 720 36 36\n"), std::string::npos) << calls;
  EXPECT_NE(calls.find("rgbimage 540 720 1620\n"), std::string::npos) << calls;
  EXPECT_NE(calls.find("job_close 2\njob_print 2\n"), std::string::npos) << calls;

  std::string pdf = folder + "/job2.pdf";
  std::string bytes = ReadAll(pdf);
  // Decimal labels from the first page's name on, the second page next
  // (the PDF leaves out labels that are the pages' own numbers).
  EXPECT_NE(bytes.find("/Nums [\n   0 << /S /D /St " + std::to_string(name) + " >>\n  ]"),
            std::string::npos);
  Page one(pdf, 1), two(pdf, 2);
  EXPECT_EQ(one.at(36 + 60, 36 + 45), 0xFF0000u);
  EXPECT_EQ(one.at(36 + 230, 36 + 350), 0xFFFFFFu);
  EXPECT_EQ(one.at(36 + 5, 36 + 45), 0xFFFFFFu);
  EXPECT_EQ(two.at(36 + 230, 36 + 350), 0x0000FFu);
  EXPECT_EQ(two.at(36 + 60, 36 + 45), 0xFFFFFFu);  // the first page's drawing is gone
}

TEST_F(Printing, APrinterOf300DpiPrintsAt72UntilBothLimitsAreLifted) {
  REQUIRE_DISPLAY();
  BindStandIn();
  RuntimeObject* setup = DefinitionNewInstance(PrinterSetupClassDefinition());
  EXPECT_EQ(printerSetupInfoGetter(setup, kPrintMaxHorizontalResolution), 72);
  EXPECT_EQ(printerSetupInfoGetter(setup, kPrintPageWidth), 612);
  printerSetupMaxResSetter(setup, kPrintMaxVerticalResolution, -1);
  printerSetupMaxResSetter(setup, kPrintMaxHorizontalResolution, -1);
  ASSERT_TRUE(Started(RuntimeOpenPrinter(setup)));
  EXPECT_EQ(setup->refCount, 2);  // the job holds its setup
  EXPECT_EQ(printerSetupInfoGetter(setup, kPrintHorizontalResolution), 300);
  EXPECT_EQ(printerSetupInfoGetter(setup, kPrintPageWidth), 2550);
  EXPECT_EQ(printerSetupInfoGetter(setup, kPrintPageLeft), -150);
  int32_t width = 0, height = 0;
  JobPane()->GetSize(&width, &height);
  EXPECT_EQ(width, 2250);
  EXPECT_EQ(height, 3000);
  // One inch square, one inch in from the printable area's corner.
  gJob.port()->SetForeColor(Colour(0x00FF00));
  gJob.port()->FillRect(Rect(300, 300, 600, 600));
  EndJob();
  EXPECT_EQ(setup->refCount, 1);
  EXPECT_NE(Calls().find("concat 540 0 0 720 36 36\n"), std::string::npos) << Calls();
  Page page(folder + "/job1.pdf", 1);
  EXPECT_EQ(page.at(36 + 108, 36 + 108), 0x00FF00u);
  EXPECT_GE(page.at(36 + 60, 36 + 108), 0xF0F0F0u);  // white, give or take the scaling
  EXPECT_GE(page.at(36 + 150, 36 + 108), 0xF0F0F0u);

  // PageSetupDialog shows nothing and copies the helper's values.
  EXPECT_FALSE(printerSetupPageSetup(setup, nullptr));
  EXPECT_EQ(PrinterSetupFields(setup)->horizontalResolution, 300);
  EXPECT_EQ(PrinterSetupFields(setup)->maxVerticalResolution, -1);
  RuntimeUnlockObject(setup);
}

// Answers the print dialog once it is on screen.
gboolean Answer(gpointer response) {
  for (GList* l = gtk_window_list_toplevels(); l; l = l->next) {
    if (GTK_IS_DIALOG(l->data) && GTK_WIDGET_VISIBLE(l->data)) {
      gtk_dialog_response(GTK_DIALOG(l->data), GPOINTER_TO_INT(response));
      return FALSE;
    }
  }
  return TRUE;
}

TEST_F(Printing, TheDialogCancelledGivesNilAndAnyOtherAnswerStartsTheJob) {
  REQUIRE_DISPLAY();
  BindStandIn();
  g_timeout_add(50, Answer, GINT_TO_POINTER(GTK_RESPONSE_CANCEL));
  uint32_t live = RuntimeLiveObjectCount();
  EXPECT_EQ(RuntimeOpenPrinterDialog(nullptr, nullptr), nullptr);
  EXPECT_EQ(RuntimeLiveObjectCount(), live);  // no Graphics object was made
  std::string calls = Calls();
  EXPECT_NE(calls.find("dialog_new Print Dialog 3\n"), std::string::npos) << calls;
  EXPECT_NE(calls.find("dialog_construct_range_page 6 0 65535 None Page Range\n"),
            std::string::npos);
  EXPECT_EQ(calls.find("beginpage"), std::string::npos);

  Configure("Range=2-5\n");
  g_timeout_add(50, Answer, GINT_TO_POINTER(GTK_RESPONSE_DELETE_EVENT));
  ASSERT_TRUE(Started(RuntimeOpenPrinterDialog(nullptr, nullptr)));
  EXPECT_EQ(gJob.fields()->firstPage, 2);
  EXPECT_EQ(gJob.fields()->lastPage, 5);
  EndJob();
  EXPECT_NE(Calls().find("job_print 1\n"), std::string::npos);
}

}  // namespace
