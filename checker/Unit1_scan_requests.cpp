// The scan requests and the verdict boxes of the main form.
//
// A request comes from the scan button (a file picked in the open dialog) or,
// once at start, from the program's single command-line argument. Either one
// stores the path in g_FileName, shows it in the file-name field and runs
// ScanAndShow, which sets the four verdict boxes when the library inspected
// the file. The verdict boxes only display: an activation inverts a box
// before its OnClick, and the handler inverts it back.
#include <windows.h>

#include <string>

#include "Unit1.h"
#include "command_line.h"

namespace {

// The two-or-more-arguments box: 参数错误 (wrong arguments) under 错误 (error).
constexpr char kTextWrongArguments[] = "\xB2\xCE\xCA\xFD\xB4\xED\xCE\xF3";
constexpr char kCaptionError[] = "\xB4\xED\xCE\xF3";

// Sets a verdict box to the opposite of what it shows now, without an OnClick.
void InvertBack(TsuiCheckBox* box) { box->SetChecked(!box->Checked()); }

}  // namespace

// Scans the file named by g_FileName and, when the library inspected it, sets
// the four verdict boxes, each right after its own check. On a result of 0
// nothing is touched and nothing is reported here (the library shows its own
// refusal box where it has one).
void ScanAndShow() {
  // A copy of the path: a second request made while the library's refusal box
  // is up assigns g_FileName anew, and the characters this call handed to the
  // library must stay as they are until it returns.
  const std::string path = g_FileName;
  int result = 0;
  {
    TEngineCall call;
    if (CVesk* engine = call.Engine()) result = engine->ScanFile(path.c_str());
  }
  if (result == 0) return;
  // The form may have been closed while the call ran; then there is nothing
  // left to ask, and nothing to show.
  TEngineCall call;
  CVesk* engine = call.Engine();
  if (!engine) return;
  frmMain->schkMhd->SetChecked(engine->CheckMultiHead());
  frmMain->schkEld->SetChecked(engine->CheckExeLoader());
  frmMain->schkReg->SetChecked(engine->CheckRegEdit());
  frmMain->schkNtw->SetChecked(engine->CheckNetwork());
}

void TfrmMain::sbtnScsngClick(TObject* /*Sender*/) {
  if (!opdlgFnm->Execute()) return;  // cancelled or failed: nothing changes
  g_FileName = opdlgFnm->FileName;
  sedtFnm->SetText(g_FileName);
  ScanAndShow();
}

void TfrmMain::FormCreate(TObject* /*Sender*/) {
  const char* commandLine = GetCommandLineA();
  const int count = qorvix::ArgumentCount(commandLine);
  if (count == 0) return;
  if (count >= 2) {
    MessageBoxA(nullptr, kTextWrongArguments, kCaptionError, MB_OK);
    return;
  }
  g_FileName = qorvix::ArgumentAt(commandLine, 1);
  sedtFnm->SetText(g_FileName);
  ScanAndShow();
}

void TfrmMain::schkMhdClick(TObject* /*Sender*/) { InvertBack(schkMhd); }

void TfrmMain::schkEldClick(TObject* /*Sender*/) { InvertBack(schkEld); }

void TfrmMain::schkRegClick(TObject* /*Sender*/) { InvertBack(schkReg); }

void TfrmMain::schkNtwClick(TObject* /*Sender*/) { InvertBack(schkNtw); }
