// The program's entry: its two exception handlers and their error boxes, and a
// start-up whose create event fails.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <thread>
#include <vector>

#include "gui_support.h"
#include "program_entry.h"

namespace {

using qorvix::test::ApplicationScope;
using qorvix::test::BoxWatcher;
using qorvix::test::SeenBox;

// Which exception the constructor throws: 0 gives an Exception, 1 a std::bad_alloc, any other kind
// a plain int.
template <int kind>
struct TFailingMainForm : TForm {
  explicit TFailingMainForm(TComponent* owner) : TForm(owner, L"TFailingMainForm") {
    // The bytes are not converted: the test expects the same two bytes as the box's text.
    if (kind == 0) throw Exception("\xB4\xED");  // a GBK text
    if (kind == 1) throw std::bad_alloc();
    throw 42;
  }
};

template <int kind>
std::vector<SeenBox> RunFailingProgram(bool* reference_cleared) {
  ApplicationScope scope;
  BoxWatcher watcher;
  // Starts as a non-null value the test never dereferences, so the check after the run shows that
  // RunProgram set the reference to null when construction failed.
  TFailingMainForm<kind>* form = reinterpret_cast<TFailingMainForm<kind>*>(0x1);
  EXPECT_EQ(RunProgram("Korvane", form), 0);
  *reference_cleared = form == nullptr;
  EXPECT_EQ(FindWindowW(L"TFailingMainForm", nullptr), nullptr) << "no window was left";
  return watcher.boxes();
}

TEST(ProgramEntry, AnExceptionOfTheFamilyIsShownWithItsTextCaptionedWithTheTitle) {
  bool cleared = false;
  const auto boxes = RunFailingProgram<0>(&cleared);
  EXPECT_TRUE(cleared);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Korvane");
  EXPECT_EQ(boxes[0].text, "\xB4\xED");
  EXPECT_TRUE(boxes[0].has_icon);
}

TEST(ProgramEntry, AnyOtherExceptionGivesOneBoxWithAnEmptyText) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    bool cleared = false;
    // The kind must be a compile-time template argument, so the loop picks an instantiation by
    // branching.
    const auto boxes = kind == 1 ? RunFailingProgram<1>(&cleared) : RunFailingProgram<2>(&cleared);
    EXPECT_TRUE(cleared);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Korvane");
    EXPECT_EQ(boxes[0].text, "");
  }
}

struct TCreateFails : TForm {
  explicit TCreateFails(TComponent* owner) : TForm(owner, L"TCreateFails") {
    OnCreate = [](TObject*) { throw Exception("create event failed"); };
    OnClose = [this](TObject*, TCloseAction&) { shown_when_closed = IsWindowVisible(Handle()) != FALSE; };
  }
  // Static so that it can be read after RunProgram has returned. It must be reset before each run
  // because it keeps its value between tests.
  static bool shown_when_closed;
};
bool TCreateFails::shown_when_closed = false;

TEST(ProgramEntry, AFailedCreateEventIsReportedAndTheWindowStillShowsAndRuns) {
  ApplicationScope scope;
  BoxWatcher watcher;
  TCreateFails* form = nullptr;
  TCreateFails::shown_when_closed = false;
  // Closes the window once it shows.
  std::thread closer([] {
    HWND window = nullptr;
    // Polls every 20 ms and gives up after 500 tries, about 10 seconds.
    for (int i = 0; i < 500 && !(window && IsWindowVisible(window)); ++i) {
      Sleep(20);
      window = FindWindowW(L"TCreateFails", nullptr);
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  // Blocks in the message loop until the closer's WM_CLOSE ends it, so the thread is joined only
  // afterwards.
  EXPECT_EQ(RunProgram("Korvane", form), 0);
  closer.join();
  // Unlike a failed constructor, a failed create event leaves the form reference set.
  EXPECT_NE(form, nullptr);
  EXPECT_TRUE(TCreateFails::shown_when_closed);
  const auto boxes = watcher.boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Korvane");
  EXPECT_EQ(boxes[0].text, "create event failed");
}

}  // namespace
