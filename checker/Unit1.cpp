#include "Unit1.h"

CVesk* g_pEngine = nullptr;
std::string g_FileName;
TfrmMain* frmMain = nullptr;

namespace {

// Calls into the library that have not returned yet, and a binding that
// FormClose took away while one of them ran.
int g_nEngineCalls = 0;
CVesk* g_pClosedEngine = nullptr;

}  // namespace

TfrmMain::TfrmMain(TComponent* Owner) : TForm(Owner, L"TfrmMain") {
  LoadDescription();
  g_pEngine = new CVesk;
  g_FileName = "";
}

void TfrmMain::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {
  if (!g_pEngine) return;  // closed before: nothing left to destroy
  CVesk* engine = g_pEngine;
  g_pEngine = nullptr;
  if (g_nEngineCalls > 0) {
    // A call into the library is still on the stack (its box is up): the
    // library must stay loaded until that call has returned.
    g_pClosedEngine = engine;
  } else {
    delete engine;
  }
}

TEngineCall::TEngineCall() : m_pEngine(g_pEngine) { ++g_nEngineCalls; }

TEngineCall::~TEngineCall() {
  if (--g_nEngineCalls == 0 && g_pClosedEngine) {
    delete g_pClosedEngine;
    g_pClosedEngine = nullptr;
  }
}
