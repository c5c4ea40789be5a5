// The scan requests and the verdict boxes of the main form: for now the
// handlers that let the window run, doing nothing yet.
#include "Unit1.h"

void TfrmMain::sbtnScsngClick(TObject* /*Sender*/) {}

void TfrmMain::FormCreate(TObject* /*Sender*/) {}

void TfrmMain::schkMhdClick(TObject* /*Sender*/) {}

void TfrmMain::schkEldClick(TObject* /*Sender*/) {}

void TfrmMain::schkRegClick(TObject* /*Sender*/) {}

void TfrmMain::schkNtwClick(TObject* /*Sender*/) {}
