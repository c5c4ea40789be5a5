// The application object and forms: the order of form creation, exceptions of
// the create event and of message handling, and the close of the main form.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "application.h"
#include "gui_support.h"
#include "sui_button.h"

namespace {

using qorvix::test::ApplicationScope;
using qorvix::test::BoxWatcher;
using qorvix::test::Pump;
using qorvix::test::PumpUntil;

// A component that tells when it is destroyed.
struct Tracked : TComponent {
  // Tracked keeps only the pointer, so the bool it names must outlive the component, because the
  // destructor writes through it.
  Tracked(TComponent* owner, bool* destroyed) : TComponent(owner), destroyed_(destroyed) {}
  ~Tracked() override { *destroyed_ = true; }
  bool* destroyed_;
};

// What a test form saw while it was being created.
struct CreationLog {
  std::vector<std::string> steps;
  // Each default is the opposite of what the test expects, so a create event that never ran, or
  // ran too early, leaves values that the assertions reject.
  bool reference_set_in_constructor = false;
  bool visible_in_create_event = true;
  bool main_form_in_create_event = true;
  bool part_ready_in_create_event = false;
};

// Set by a test before a TTestForm is built and cleared afterwards; the constructor and its create
// event write through it without a null check.
CreationLog* g_log = nullptr;

class TTestForm : public TForm {
 public:
  static TTestForm* instance;  // the reference that CreateForm fills

  explicit TTestForm(TComponent* owner) : TForm(owner, L"TTestForm") {
    g_log->steps.push_back("constructor");
    // CreateForm fills `instance` before it calls this constructor, so it already equals `this`
    // here; the test resets it to nullptr first so that a stale value cannot pass this check.
    g_log->reference_set_in_constructor = (instance == this);
    // Only stored here; CreateForm calls it after the constructor has returned and before the form
    // is shown or made the main form.
    OnCreate = [this](TObject*) {
      g_log->steps.push_back("create event");
      g_log->visible_in_create_event = IsWindowVisible(Handle()) != FALSE;
      g_log->main_form_in_create_event = Application->MainForm() != nullptr;
      g_log->part_ready_in_create_event = part_ != nullptr;
    };
    // Made after OnCreate was set: the event still sees it, because it fires
    // after the whole constructor.
    part_ = new TComponent(this);
  }

  TComponent* part_ = nullptr;
};
TTestForm* TTestForm::instance = nullptr;

TEST(FormCreation, CreateEventFiresAfterTheWholeConstructorBeforeTheWindowShows) {
  ApplicationScope scope;
  CreationLog log;
  g_log = &log;
  // Cleared so that only the reference CreateForm assigns can make the constructor's comparison
  // true.
  TTestForm::instance = nullptr;

  Application->CreateForm(TTestForm::instance);

  ASSERT_NE(TTestForm::instance, nullptr);
  EXPECT_EQ(log.steps, (std::vector<std::string>{"constructor", "create event"}));
  EXPECT_TRUE(log.reference_set_in_constructor) << "the reference is set before the constructor runs";
  EXPECT_TRUE(log.part_ready_in_create_event);
  EXPECT_FALSE(log.visible_in_create_event);
  EXPECT_FALSE(log.main_form_in_create_event) << "the form becomes the main form only after creation";
  EXPECT_EQ(Application->MainForm(), TTestForm::instance);
  EXPECT_FALSE(IsWindowVisible(TTestForm::instance->Handle()));
  // Cleared because `log` is a local of this test.
  g_log = nullptr;
}

// A form whose constructor fails after its window and a component exist.
template <class TError>
class TFailingForm : public TForm {
 public:
  explicit TFailingForm(TComponent* owner) : TForm(owner, L"TFailingForm") {
    // Owned by the form, so the test can check that CreateForm frees the form's components and
    // window along with it.
    new TComponent(this);
    throw TError("no form today");
  }
};

template <class TError>
void ExpectCreateFormClearsTheReference() {
  ApplicationScope scope;
  // Any non-null value works: after the throw, a null reference shows that CreateForm itself wrote
  // nullptr into it.
  TFailingForm<TError>* form = reinterpret_cast<TFailingForm<TError>*>(0x1);
  EXPECT_THROW(Application->CreateForm(form), TError);
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(Application->MainForm(), nullptr);
  // The application owns the forms it creates; a form whose constructor threw must not stay in
  // that list.
  EXPECT_TRUE(Application->Components().empty()) << "the failed form is not kept";
  EXPECT_EQ(FindWindowW(L"TFailingForm", nullptr), nullptr) << "its window is gone";
}

TEST(FormCreation, ConstructorThatThrowsClearsTheReferenceAndPassesTheExceptionOn) {
  // Once with the framework's Exception and once with a standard exception outside that family;
  // CreateForm must rethrow both unchanged.
  ExpectCreateFormClearsTheReference<Exception>();
  ExpectCreateFormClearsTheReference<std::runtime_error>();
}

TEST(FormCreation, ExceptionInTheCreateEventIsReportedAndCreationGoesOn) {
  ApplicationScope scope;
  std::vector<std::string> reported;
  TObject* reporter = nullptr;
  // Records the sender, so the test can check that the form being created is reported as the
  // source.
  Application->OnException = [&](TObject* sender, Exception& e) {
    reporter = sender;
    reported.push_back(e.Message);
  };
  struct TThrowingCreate : TForm {
    explicit TThrowingCreate(TComponent* owner) : TForm(owner, L"TThrowingCreate") {
      OnCreate = [](TObject*) { throw Exception("create failed"); };
    }
  };
  TThrowingCreate* form = nullptr;
  // CreateForm catches the create event's exception, passes it to OnException and then finishes,
  // so the form still becomes the main form.
  ASSERT_NO_THROW(Application->CreateForm(form));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(reported, std::vector<std::string>{"create failed"});
  EXPECT_EQ(reporter, form);
  EXPECT_EQ(Application->MainForm(), form);
}

// A windowed control that records the last messages of its window, as its own
// window procedure receives them.
struct TRecordingControl : TWinControl {
  TRecordingControl(TComponent* owner, TWinControl* parent, std::vector<UINT>* seen)
      : TWinControl(owner, parent), seen_(seen) {
    CreateHandle(L"TRecordingControl", WS_VISIBLE | WS_TABSTOP, 0);
  }
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Only these three messages are kept, so the expected list stays exact whatever painting or
    // activation messages arrive as well.
    if (message == WM_KILLFOCUS || message == WM_DESTROY || message == WM_NCDESTROY) seen_->push_back(message);
    return TWinControl::WndProc(message, wParam, lParam);
  }
  std::vector<UINT>* seen_;
};

TEST(FormCreation, ControlsSeeTheEndOfTheirWindowsWhileTheyAreWhole) {
  // Deleted by hand, and by the application that owns the form.
  for (bool by_owner : {false, true}) {
    SCOPED_TRACE(by_owner ? "by the owner" : "by hand");
    std::vector<UINT> seen;
    {
      ApplicationScope scope;
      struct TPlain : TForm {
        explicit TPlain(TComponent* owner) : TForm(owner, L"TPlain") {}
      };
      TPlain* form = nullptr;
      Application->CreateForm(form);
      auto* control = new TRecordingControl(form, form, &seen);
      control->SetBounds(10, 10, 50, 20);
      form->Show();
      // Focus is given so that destroying the window sends WM_KILLFOCUS first, while the control
      // is still a TRecordingControl and its override still records.
      control->SetFocus();
      Pump();
      ASSERT_EQ(GetFocus(), control->Handle());
      if (!by_owner) delete form;
    }
    // Checked after the scope has closed, so both ways of deleting the form have finished; all
    // three messages must have reached the override, in this order.
    EXPECT_EQ(seen, (std::vector<UINT>{WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY}));
  }
}

TEST(FormCreation, ComponentsAreDestroyedWithTheirForm) {
  ApplicationScope scope;
  bool destroyed = false;
  struct TPlain : TForm {
    explicit TPlain(TComponent* owner) : TForm(owner, L"TPlain") {}
  };
  TPlain* form = nullptr;
  Application->CreateForm(form);
  // Owned by the form and not kept anywhere else: only deleting the form can set `destroyed`.
  new Tracked(form, &destroyed);
  const HWND window = form->Handle();
  delete form;
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(IsWindow(window));
}

// A form with a button whose click handler throws now and then.
struct TClickForm : TForm {
  explicit TClickForm(TComponent* owner) : TForm(owner, L"TClickForm") {
    button = new TsuiButton(this, this);
    button->SetBounds(10, 10, 80, 24);
    // Click 1 throws an Exception, click 2 throws std::bad_alloc, which is outside the Exception
    // family, and click 3 returns normally; `clicks` counts all three.
    button->OnClick = [this](TObject*) {
      ++clicks;
      if (clicks == 1) throw Exception("first click failed");
      if (clicks == 2) throw std::bad_alloc();
    };
  }
  TsuiButton* button;
  int clicks = 0;
};

TEST(MessageLoop, ExceptionsOfOneMessageAreReportedAndTheProgramGoesOn) {
  ApplicationScope scope;
  std::vector<std::string> reported;
  Application->OnException = [&](TObject*, Exception& e) { reported.push_back(e.Message); };
  TClickForm* form = nullptr;
  Application->CreateForm(form);

  // All three clicks are queued before any is dispatched, so the third is handled only if the loop
  // survives the exceptions of the first two.
  for (int i = 0; i < 3; ++i) PostMessageW(form->button->Handle(), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return form->clicks == 3; }));
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0], "first click failed");
  // The text made for bad_alloc is not fixed, so only its presence is checked.
  EXPECT_FALSE(reported[1].empty()) << "an exception outside the family gets a text of its own";
  EXPECT_TRUE(IsWindow(form->button->Handle()));
  EXPECT_FALSE(Application->Terminated());
}

TEST(MessageLoop, WithoutAnExceptionEventTheReportIsOneStopBoxCaptionedWithTheTitle) {
  ApplicationScope scope;
  Application->Title = "Korvane";
  TClickForm* form = nullptr;
  Application->CreateForm(form);
  // Started before the click so it is already watching when the modal box opens; it presses OK,
  // which lets the box, and so the click handler's report, return.
  BoxWatcher watcher;
  PostMessageW(form->button->Handle(), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return form->clicks == 1 && !watcher.boxes().empty(); }));
  // A further pump gives a second box time to appear, so a duplicate report would show in the size
  // check.
  Pump();
  const auto boxes = watcher.boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Korvane");
  EXPECT_EQ(boxes[0].text, "first click failed");
  EXPECT_TRUE(boxes[0].has_icon);
}

TEST(Closing, OnCloseGetsTheHideActionAndTheMainFormsCloseEndsTheLoop) {
  ApplicationScope scope;
  struct TClosing : TForm {
    explicit TClosing(TComponent* owner) : TForm(owner, L"TClosing") {
      // Each close offers caHide; the first is refused with caNone, and the second keeps caHide,
      // which for the main form ends the message loop.
      OnClose = [this](TObject* sender, TCloseAction& action) {
        proposed.push_back(action);
        senders_ok = senders_ok && sender == this;
        if (proposed.size() == 1) action = caNone;  // the first close is refused
      };
    }
    std::vector<TCloseAction> proposed;
    bool senders_ok = true;
  };
  TClosing* form = nullptr;
  Application->CreateForm(form);
  PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
  // Both closes are queued before Run starts, so Run dispatches them in order and returns after
  // the second.
  PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
  Application->Run();  // returns once the loop has ended

  EXPECT_TRUE(Application->Terminated());
  // The second close still proposes caHide: the caNone set during the first does not carry over.
  EXPECT_EQ(form->proposed, (std::vector<TCloseAction>{caHide, caHide}));
  EXPECT_TRUE(form->senders_ok);
  EXPECT_TRUE(IsWindow(form->Handle())) << "the main form lives on until the application goes";
}

TEST(Closing, ClosingAFormThatIsNotTheMainFormHidesIt) {
  ApplicationScope scope;
  struct TPlain : TForm {
    explicit TPlain(TComponent* owner) : TForm(owner, L"TPlain") {}
  };
  TPlain* main = nullptr;
  TPlain* other = nullptr;
  Application->CreateForm(main);
  Application->CreateForm(other);
  other->Show();
  // Close on a form that is not the main form hides it only; the following Pump dispatches
  // whatever that leads to.
  other->Close();
  Pump();
  EXPECT_FALSE(IsWindowVisible(other->Handle()));
  // Hiding a secondary form must not end the loop.
  EXPECT_FALSE(Application->Terminated());
}

}  // namespace
