// The main form TfrmMain in this test program, beside a recording stand-in of
// qorvixdll.dll: its description, the globals its constructor sets before the
// create event, FormClose, and the release of the library deferred while a
// call into it has not returned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Unit1.h"
#include "control_ids.h"
#include "gui_support.h"
#include "publisher_settings.h"
#include "temp_files.h"

namespace {

using qorvix::test::ApplicationScope;
using qorvix::test::Pump;
using qorvix::test::PumpUntil;
using qorvix::test::ReadLines;

// The stand-in library's record of what happened to it.
class ProbeLog {
 public:
  ProbeLog() : path_(dir_.path("probe.log")) { SetEnvironmentVariableA("QORVIX_PROBE_LOG", path_.c_str()); }
  ~ProbeLog() { SetEnvironmentVariableA("QORVIX_PROBE_LOG", nullptr); }
  // Reads the file afresh on each call, so every call shows the log as it stands at that moment.
  std::vector<std::string> lines() const { return ReadLines(path_); }

 private:
  qorvix::test::TempDir dir_;
  std::string path_;
};

// GetModuleHandleA takes no reference of its own, so this only reports whether the library is
// still mapped into the process.
bool LibraryLoaded() { return GetModuleHandleA("qorvixdll") != nullptr; }

// What the create event found.
struct CreateEventView {
  // Each default is the opposite of what the test expects, so a create event that never ran leaves
  // values the assertions reject.
  bool fired = false;
  bool engine_set = false;
  bool file_name_empty = false;
  bool frm_main_is_the_form = false;
  bool visible = true;
  int scan_result = -1;
};
CreateEventView g_view;

// The main form with a create event that looks around and scans through the
// binding, as a start-up scan would.
class TLookingForm : public TfrmMain {
 public:
  explicit TLookingForm(TComponent* owner) : TfrmMain(owner) {
    OnCreate = [this](TObject*) {
      g_view.fired = true;
      g_view.engine_set = g_pEngine != nullptr;
      g_view.file_name_empty = g_FileName.empty();
      g_view.frm_main_is_the_form = frmMain == this;
      g_view.visible = IsWindowVisible(Handle()) != FALSE;
      // The call object holds the binding for the length of the scan; when it gives no engine, -1
      // is recorded.
      TEngineCall call;
      g_view.scan_result = call.Engine() ? call.Engine()->ScanFile("start") : -1;
    };
  }
};

class MainForm : public ::testing::Test {
 protected:
  void TearDown() override {
    // Each test leaves the binding closed and the globals as at start.
    if (g_pEngine) {
      TCloseAction action = caHide;
      frmMain->FormClose(frmMain, action);
    }
    // Reset so that the next test's CreateForm starts from a null reference.
    frmMain = nullptr;
  }
  // Declared before `scope`, so the variable is set before the application exists and cleared only
  // after the application is gone.
  ProbeLog log;
  ApplicationScope scope;
};

TEST_F(MainForm, TheCreateEventFindsTheBindingAndAnEmptyFileNameBeforeTheWindowShows) {
  // Made non-empty first, so finding it empty in the create event shows the constructor cleared
  // it.
  g_FileName = "left over";
  g_view = CreateEventView{};
  // The explicit type builds a TLookingForm into frmMain, whose pointer type is TfrmMain.
  Application->CreateForm<TLookingForm>(frmMain);

  ASSERT_NE(frmMain, nullptr);
  EXPECT_TRUE(g_view.fired);
  EXPECT_TRUE(g_view.engine_set);
  EXPECT_TRUE(g_view.file_name_empty);
  EXPECT_TRUE(g_view.frm_main_is_the_form);
  EXPECT_FALSE(g_view.visible);
  EXPECT_EQ(g_view.scan_result, 1) << "the create event reaches the library through the binding";
  // One attach for the binding and one scan, both before CreateForm returns.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"attach", "scan start", "scan-end"}));
  EXPECT_EQ(Application->MainForm(), frmMain);
}

TEST_F(MainForm, TheFormIsBuiltAsDescribed) {
  Application->CreateForm(frmMain);
  ASSERT_NE(frmMain, nullptr);
  TfrmMain& f = *frmMain;

  EXPECT_EQ(f.Caption(), L"Korvane 2.5 Build0503");
  EXPECT_EQ(f.sfrmMain->Caption(), L"Korvane 2.5 Build0503");
  EXPECT_EQ(f.Left(), 323);
  EXPECT_EQ(f.Top(), 134);
  EXPECT_EQ(f.Width(), 390) << "the skin frame leaves no system frame";
  EXPECT_EQ(f.Height(), 234);
  EXPECT_EQ(f.ClientWidth(), 390);
  EXPECT_EQ(f.ClientHeight(), 234);
  EXPECT_EQ(f.Font().Name, L"MS Sans Serif");
  EXPECT_EQ(f.Font().Height, -11);
  EXPECT_FALSE(f.OldCreateOrder);

  EXPECT_EQ(f.sfrmMain->BorderColor(), 13118464u);
  EXPECT_EQ(f.sfrmMain->BorderWidth(), 3);
  EXPECT_EQ(f.sfrmMain->Color(), 14609391u);
  EXPECT_EQ(f.sfrmMain->RoundCorner(), 13);
  EXPECT_EQ(f.sfrmMain->TitleFont().Name, L"Tahoma");
  EXPECT_EQ(f.sfrmMain->TitleFont().Style, static_cast<unsigned>(fsBold));
  EXPECT_EQ(f.sfrmMain->TitleFont().Color, clWhite);
  ASSERT_EQ(f.sfrmMain->TitleBarButtons().size(), 3u);
  EXPECT_EQ(f.sfrmMain->TitleBarButtons()[0].ButtonType, suiControlBox);
  EXPECT_EQ(f.sfrmMain->TitleBarButtons()[1].ButtonType, suiClose);
  EXPECT_EQ(f.sfrmMain->TitleBarButtons()[2].ButtonType, suiMin);

  struct Expected {
    TWinControl* control;
    const char* name;
    int id, left, top, width, height;
    std::wstring text;
  };
  const std::vector<Expected> controls = {
      {f.sfrmMain, "sfrmMain", kIdSkinFrame, 3, 0, 384, 231, L"Korvane 2.5 Build0503"},
      {f.sedtFnm, "sedtFnm", kIdFileNameEdit, 72, 56, 241, 17, L""},
      {f.sbtnScsng, "sbtnScsng", kIdScanButton, 312, 56, 49, 17, L"\u626B\u63CF(&S)"},
      {f.surlAd, "surlAd", kIdLinkLabel, 240, 208, 145, 17, kPublisherName},
      // The verdict boxes size their width to their text: -1 leaves it open.
      {f.schkMhd, "schkMhd", kIdMultiHeadBox, 24, 120, -1, 19, L"\u5305\u542B\u591A\u4E2A\u53EF\u6267\u884C\u6587\u4EF6"},
      {f.schkEld, "schkEld", kIdLoaderBox, 24, 152, -1, 19, L"\u7ECF\u8FC7\u5916\u58F3\u52A0\u5BC6\u4FDD\u62A4"},
      {f.schkReg, "schkReg", kIdRegistryBox, 232, 120, -1, 19, L"\u8BD5\u56FE\u4FEE\u6539\u6CE8\u518C\u8868"},
      {f.schkNtw, "schkNtw", kIdNetworkBox, 232, 152, -1, 19, L"\u5177\u6709\u7F51\u7EDC\u529F\u80FD"},
  };
  // Name, place and size of a windowed control or a label; a width of -1 is
  // left open.
  const auto expect_placed = [&f](const auto* c, const char* name, int left, int top, int width, int height) {
    EXPECT_EQ(c->Name, name);
    EXPECT_EQ(f.FindComponent(name), c);
    EXPECT_EQ(c->Left(), left);
    EXPECT_EQ(c->Top(), top);
    if (width >= 0) {
      EXPECT_EQ(c->Width(), width);
    }
    EXPECT_EQ(c->Height(), height);
  };
  for (const Expected& e : controls) {
    SCOPED_TRACE(e.name);
    ASSERT_NE(e.control, nullptr);
    expect_placed(e.control, e.name, e.left, e.top, e.width, e.height);
    EXPECT_EQ(e.control->ControlId(), e.id);
    EXPECT_EQ(e.control->Text(), e.text);
    // Only the skin frame has the form as its parent; every other windowed control sits on the
    // skin frame.
    EXPECT_EQ(e.control->Parent(), e.id == kIdSkinFrame ? static_cast<TWinControl*>(&f) : f.sfrmMain);
  }
  // The labels have no window: the skin frame draws them.
  struct ExpectedLabel {
    TLabel* label;
    const char* name;
    int left, top, width, height;
    std::wstring text;
  };
  const std::vector<ExpectedLabel> labels = {
      {f.Label2, "Label2", 24, 57, 49, 23, L"\u6587\u4EF6\u540D"},
      {f.Label1, "Label1", 24, 208, 161, 17, kCreditLine},
  };
  for (const ExpectedLabel& e : labels) {
    SCOPED_TRACE(e.name);
    ASSERT_NE(e.label, nullptr);
    expect_placed(e.label, e.name, e.left, e.top, e.width, e.height);
    EXPECT_EQ(e.label->Caption(), e.text);
    EXPECT_EQ(e.label->Parent(), f.sfrmMain);
  }
  for (TsuiCheckBox* box : {f.schkMhd, f.schkEld, f.schkReg, f.schkNtw}) {
    EXPECT_FALSE(box->Checked());
    EXPECT_TRUE(box->AutoSize());
    // AutoSize sets the width to the caption's extent in the box's own font plus kAutoSizeExtra.
    EXPECT_EQ(box->Width(), TextExtent(box->FontHandle(), box->Caption()).cx + TsuiCheckBox::kAutoSizeExtra);
  }
  EXPECT_TRUE(f.sedtFnm->ReadOnly());
  EXPECT_EQ(f.sedtFnm->BorderColor(), 6842472u);

  EXPECT_EQ(f.surlAd->URL, kPublisherUrl);
  EXPECT_EQ(f.surlAd->Font().Color, clBlue);
  EXPECT_TRUE(f.surlAd->Font().Style & fsUnderline);
  EXPECT_EQ(f.surlAd->FontHoverColor, clRed);

  EXPECT_EQ(f.stmMain->Name, "stmMain");
  EXPECT_EQ(f.opdlgFnm->Title, "\xB4\xF2\xBF\xAA");  // 打开
  EXPECT_EQ(f.opdlgFnm->Filter, "Binaries|*.exe;*.dll");
  // The string is built with an explicit length of 22 so that it keeps its NULs: "Binaries" (8)
  // plus a NUL, "*.exe;*.dll" (11) plus a NUL, and a final NUL give 8+1+11+1+1 = 22.
  EXPECT_EQ(TOpenDialog::FilterList(f.opdlgFnm->Filter), std::string("Binaries\0*.exe;*.dll\0\0", 22));
  EXPECT_EQ(f.opdlgFnm->DefaultExt, "exe");
  EXPECT_EQ(f.opdlgFnm->FileName, "");

  // The tab order from the scan button on; the labels take no focus.
  f.Show();
  Pump();
  std::vector<HWND> order{GetNextDlgTabItem(f.Handle(), nullptr, FALSE)};
  // Five more steps after the first item give six handles, enough to cover every control that
  // takes focus.
  for (int i = 0; i < 5; ++i) order.push_back(GetNextDlgTabItem(f.Handle(), order.back(), FALSE));
  EXPECT_EQ(order, (std::vector<HWND>{f.sbtnScsng->Handle(), f.sedtFnm->Handle(), f.schkMhd->Handle(),
                                      f.schkEld->Handle(), f.schkReg->Handle(), f.schkNtw->Handle()}));
  EXPECT_EQ(GetFocus(), f.sbtnScsng->Handle()) << "the first control in tab order has the focus";
}

TEST_F(MainForm, ClosingDestroysTheBindingOnceAndEndsTheLoop) {
  Application->CreateForm(frmMain);
  ASSERT_TRUE(LibraryLoaded());
  const HWND window = frmMain->Handle();

  PostMessageW(window, WM_CLOSE, 0, 0);
  PostMessageW(window, WM_CLOSE, 0, 0);  // a second close destroys nothing
  Application->Run();

  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(g_pEngine, nullptr);
  EXPECT_FALSE(LibraryLoaded());
  // Two closes, yet the log shows only one detach-free.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"attach", "detach-free"}));
  EXPECT_TRUE(IsWindow(window)) << "the form itself goes with the application";
}

TEST_F(MainForm, ACloseDuringACallIntoTheLibraryReleasesItOnlyAfterTheCallReturns) {
  Application->CreateForm(frmMain);
  frmMain->Show();
  Pump();
  // Posted, not sent: nothing handles it until something pumps messages, which here happens inside
  // the scan.
  PostMessageW(frmMain->Handle(), WM_CLOSE, 0, 0);
  {
    TEngineCall call;
    ASSERT_NE(call.Engine(), nullptr);
    // The stand-in dispatches the close while the call runs, as the library's
    // refusal box would.
    EXPECT_EQ(call.Engine()->ScanFile("pump"), 0);
    EXPECT_EQ(g_pEngine, nullptr) << "the close ran during the call";
    EXPECT_TRUE(LibraryLoaded()) << "but the library stays until the call has returned";
  }
  // Releasing the call object lets the deferred release go ahead.
  EXPECT_FALSE(LibraryLoaded());
  // detach-free follows scan-end, so the library was freed only after the call had returned.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"attach", "scan pump", "scan-end", "detach-free"}));
}

}  // namespace
