// The program's start and stop around the message loop, and its outermost
// guard: an exception that escapes the start-up or the run is shown in the
// application's error box, and the program ends with the exit code 0.
#pragma once

#include "application.h"
#include "exception.h"

// Initialises the application, sets its title (text in the ANSI code page),
// creates the main form of the class TMainForm into `mainForm` and runs the
// message loop until the main form closes. Always returns 0.
template <class TMainForm>
int RunProgram(const char* title, TMainForm*& mainForm) {
  try {
    Application->Initialize();
    Application->Title = std::string(title);
    Application->CreateForm(mainForm);
    Application->Run();
  } catch (Exception& exception) {
    Application->ShowException(exception);
  } catch (...) {
    // Anything outside the Exception family is shown as an error box with an
    // empty text; what was caught first is not shown.
    try {
      throw Exception("");
    } catch (Exception& exception) {
      Application->ShowException(exception);
    }
  }
  return 0;
}
