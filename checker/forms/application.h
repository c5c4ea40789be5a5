// The application object: the title of its error boxes, the creation of forms,
// the message loop, and the report of exceptions that reach it.
#pragma once

#include <exception>
#include <functional>
#include <new>
#include <string>
#include <type_traits>

#include "component.h"
#include "exception.h"
#include "form.h"

class TApplication : public TComponent {
 public:
  TApplication();
  // Destroys the forms (the application owns them).
  ~TApplication() override;

  // Prepares the system's controls for the program's windows.
  void Initialize();

  // The caption of the application's error boxes, in the system's ANSI code
  // page; the program's file name until the program sets it.
  std::string Title;

  // The first form created through CreateForm; its close ends the loop.
  TForm* MainForm() const { return m_pMainForm; }

  // Creates a form of the class TFormClass, owned by the application:
  //  1. allocates it and stores its address in `Reference`;
  //  2. constructs it (the create event fires at the end, after the whole
  //     constructor);
  //  3. when the construction throws, empties `Reference`, frees the memory
  //     and lets the exception go on;
  //  4. makes the first form so created the main form (its window exists,
  //     hidden, since the constructor).
  template <class TFormClass>
  void CreateForm(TFormClass*& Reference);
  // The same for a form of the class TFormClass, derived from the class that
  // `Reference` points to: CreateForm<TMyForm>(pForm).
  template <class TFormClass, class TReference>
  void CreateForm(TReference*& Reference);

  // Shows the main form and dispatches messages until Terminate; returns at
  // once when there is no main form.
  void Run();
  // Dispatches the messages that are waiting, as the loop does, and returns
  // when none is left (a quit message ends the loop: Terminated then holds).
  void ProcessMessages();
  // Ends the message loop: posts the quit message.
  void Terminate();
  bool Terminated() const { return m_bTerminated; }

  // One modal error box with the message of `E`, a stop icon and an OK button,
  // captioned with Title.
  void ShowException(const Exception& E);
  // Reports the exception `error` raised while `Sender` handled something (an
  // event, a message): through OnException when it is set, otherwise with
  // ShowException. An exception outside the Exception family is reported with
  // a text of its own. Never throws.
  void HandleException(TObject* Sender, std::exception_ptr error) noexcept;

  // When set, takes the place of the error box for exceptions that reach
  // HandleException.
  std::function<void(TObject* Sender, Exception& E)> OnException;

 private:
  void DispatchOne(MSG& message);

  TForm* m_pMainForm = nullptr;
  bool m_bTerminated = false;
};

// The one application object of the program.
extern TApplication* Application;

template <class TFormClass>
void TApplication::CreateForm(TFormClass*& Reference) {
  CreateForm<TFormClass, TFormClass>(Reference);
}

template <class TFormClass, class TReference>
void TApplication::CreateForm(TReference*& Reference) {
  static_assert(std::is_base_of<TReference, TFormClass>::value, "the reference must be of the form's class");
  void* memory = ::operator new(sizeof(TFormClass));
  // The address of the instance is known before its constructor runs (forms
  // derive along one line, so it is the same for every class on the way).
  Reference = static_cast<TReference*>(memory);
  TFormClass* form = nullptr;
  try {
    form = new (memory) TFormClass(this);
  } catch (...) {
    Reference = nullptr;
    ::operator delete(memory);
    throw;
  }
  form->AfterConstruction();
  if (!m_pMainForm) m_pMainForm = form;
}
