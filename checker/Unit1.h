// Unit1: the main form TfrmMain and the program's three globals.
//
// The form is built from its description (Unit1_form.cpp); its constructor then
// creates the one binding object of the scanner library and empties the file
// name, and only then does the create event fire. FormClose destroys the
// binding (the library is unloaded), and the close of this main form ends the
// program. The scan requests and the verdict boxes' handlers are in
// Unit1_scan_requests.cpp.
#pragma once

#include <string>

#include "CVesk.h"
#include "form.h"
#include "label.h"
#include "open_dialog.h"
#include "sui_button.h"
#include "sui_check_box.h"
#include "sui_edit.h"
#include "sui_form.h"
#include "sui_theme_manager.h"
#include "sui_url_label.h"

class TfrmMain : public TForm {
 public:
  // The components, set while the form is built from its description.
  TsuiForm* sfrmMain = nullptr;
  TsuiButton* sbtnScsng = nullptr;
  TsuiEdit* sedtFnm = nullptr;
  TLabel* Label2 = nullptr;
  TsuiCheckBox* schkMhd = nullptr;
  TsuiCheckBox* schkEld = nullptr;
  TsuiCheckBox* schkReg = nullptr;
  TsuiCheckBox* schkNtw = nullptr;
  TsuiURLLabel* surlAd = nullptr;
  TsuiThemeManager* stmMain = nullptr;
  TOpenDialog* opdlgFnm = nullptr;
  TLabel* Label1 = nullptr;

  // The handlers that the description wires to the events.
  void sbtnScsngClick(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void schkMhdClick(TObject* Sender);
  void schkEldClick(TObject* Sender);
  void schkRegClick(TObject* Sender);
  void schkNtwClick(TObject* Sender);
  void FormCreate(TObject* Sender);

  // Built by the application's form creation, with the application as owner.
  explicit TfrmMain(TComponent* Owner);

 private:
  // The form's description: its own settings, then every component with its
  // settings, in the order of the description, and the wiring of the events.
  void LoadDescription();
};

// The one binding object: set by the constructor, destroyed and emptied by
// FormClose.
extern CVesk* g_pEngine;
// The path of the most recent scan request, in the system's ANSI code page.
extern std::string g_FileName;
// The main form, stored by the form creation before its constructor runs.
extern TfrmMain* frmMain;

// Scans the file named by g_FileName through g_pEngine and, when the library
// inspected it, sets the four verdict boxes of frmMain from its verdicts.
// Called by the two scan requests (Unit1_scan_requests.cpp).
void ScanAndShow();

// One call into the scanner library through g_pEngine. The library's refusal
// box keeps messages flowing while the call runs, so the main form can be
// closed under it: FormClose then empties g_pEngine at once but the binding,
// and with it the library, is released only after the last such call has
// returned. Every call into the library holds one of these for its length:
//
//   TEngineCall call;
//   if (CVesk* engine = call.Engine()) result = engine->ScanFile(path);
class TEngineCall {
 public:
  TEngineCall();
  ~TEngineCall();
  TEngineCall(const TEngineCall&) = delete;
  TEngineCall& operator=(const TEngineCall&) = delete;

  // The binding as the call began; null once the form has closed.
  CVesk* Engine() const { return m_pEngine; }

 private:
  CVesk* m_pEngine;
};
