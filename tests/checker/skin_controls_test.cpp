// The skinned controls: activations of the check box and the button, the
// standard messages they answer, the read-only field, the link label, and the
// skin frame's title bar, menu and window region.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application.h"
#include "gui_support.h"
#include "sui_button.h"
#include "sui_check_box.h"
#include "sui_edit.h"
#include "sui_form.h"
#include "sui_url_label.h"

namespace {

using qorvix::test::ApplicationScope;
using qorvix::test::Pump;
using qorvix::test::PumpUntil;

// A link label that records what it would hand to the shell.
struct TRecordingURLLabel : TsuiURLLabel {
  using TsuiURLLabel::TsuiURLLabel;
  // Replaces the hand-off to the shell with a record, so tests read `opened` to see which
  // addresses a click would have opened, and nothing is launched.
  void ShellOpen(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

// A shown form with a skin frame and one control of each kind on it.
struct TControlsForm : TForm {
  // The client size is set after the bounds and decides the size; with the system frame removed,
  // the window rect checked later is this 300 by 200 at 100,100.
  explicit TControlsForm(TComponent* owner) : TForm(owner, L"TControlsForm") {
    SetBounds(100, 100, 10, 10);
    SetClientSize(300, 200);
    frame = new TsuiForm(this, this);
    // A border of 3 puts the frame at left 3 with width 300 - 2 * 3 = 294 and height 200 - 3 =
    // 197, the numbers the frame test checks.
    frame->SetBorderWidth(3);
    frame->SetRoundCorner(13);
    frame->SetCaption(L"Controls");
    std::vector<TsuiTitleBarButton> buttons(3);
    buttons[0].ButtonType = suiControlBox;
    buttons[1].ButtonType = suiClose;
    buttons[2].ButtonType = suiMin;
    frame->SetTitleBarButtons(buttons);
    button = new TsuiButton(this, frame);
    button->SetBounds(10, 40, 60, 20);
    // The ampersand makes G the mnemonic that the accelerator way in the click test reaches with
    // Alt+G.
    button->SetCaption(L"&Go");
    // Tab orders 1, 2 and 3 give the cycle of button, edit and box that the Tab test walks; the
    // link gets no order.
    button->SetTabOrder(1);
    button->OnClick = [this](TObject*) { ++button_clicks; };
    edit = new TsuiEdit(this, frame);
    edit->SetBounds(80, 40, 150, 17);
    edit->SetReadOnly(true);
    edit->SetTabOrder(2);
    box = new TsuiCheckBox(this, frame);
    box->SetBounds(10, 80, 100, 19);
    box->SetCaption(L"box");
    box->SetTabOrder(3);
    // Recording Checked at the moment OnClick fires lets tests see that the state flipped before
    // the event, and how many events came.
    box->OnClick = [this](TObject*) { box_states_at_click.push_back(box->Checked()); };
    link = new TRecordingURLLabel(this, frame);
    link->SetBounds(10, 150, 100, 17);
    link->SetCaption(L"link");
  }
  TsuiForm* frame;
  TsuiButton* button;
  TsuiEdit* edit;
  TsuiCheckBox* box;
  TRecordingURLLabel* link;
  int button_clicks = 0;
  std::vector<bool> box_states_at_click;
};

// scope is built before SetUp runs, so the application exists when CreateForm fills form; Pump
// drains what showing the form queued.
class SkinControls : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->CreateForm(form);
    form->Show();
    Pump();
  }
  ApplicationScope scope;
  TControlsForm* form = nullptr;
};

void PostKey(HWND window, WPARAM key) {
  // lParam 1 is a repeat count of one with the previous-state bit clear, which marks a fresh
  // press.
  PostMessageW(window, WM_KEYDOWN, key, 1);
  // 0xC0000001 sets bits 30 and 31, key previously down and now going up, the usual flags of a
  // release.
  PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

void PostClick(HWND window, int x, int y) {
  // Posted, not sent, so the clicks go through the message loop like real input; the release
  // carries no MK_LBUTTON because the button is up.
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

enum class Activation { Mouse, Space, Enter, BmClick };

TEST_F(SkinControls, EachActivationOfACheckBoxFocusesItInvertsItAndThenRaisesOnClickOnce) {
  const HWND box = form->box->Handle();
  for (Activation activation : {Activation::Mouse, Activation::Space, Activation::Enter, Activation::BmClick}) {
    for (bool before : {false, true}) {
      SCOPED_TRACE(testing::Message() << "activation " << static_cast<int>(activation) << ", checked " << before);
      form->box->SetChecked(before);
      form->box_states_at_click.clear();
      // The button takes the focus first, so the final GetFocus check shows that the activation
      // itself moved the focus to the box.
      form->button->SetFocus();
      switch (activation) {
        case Activation::Mouse:
          PostClick(box, 5, 9);
          break;
        case Activation::Space:
        case Activation::Enter:
          // The keys reach the box through the loop's dialog navigation,
          // which must leave Enter to it.
          form->box->SetFocus();
          PostKey(box, activation == Activation::Space ? VK_SPACE : VK_RETURN);
          break;
        case Activation::BmClick:
          PostMessageW(box, BM_CLICK, 0, 0);
          break;
      }
      // PumpUntil waits for the first OnClick and the extra Pump drains what remains, so a second
      // OnClick would show as a second entry.
      ASSERT_TRUE(PumpUntil([&] { return !form->box_states_at_click.empty(); }));
      Pump();
      EXPECT_EQ(form->box_states_at_click, std::vector<bool>{!before}) << "OnClick once, after the inversion";
      EXPECT_EQ(form->box->Checked(), !before);
      EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), !before ? BST_CHECKED : BST_UNCHECKED);
      EXPECT_EQ(GetFocus(), box);
    }
  }
}

TEST_F(SkinControls, AKeyReleaseWhosePressTheControlDidNotReceiveActivatesNothing) {
  // Say the Enter that confirmed a dialog, released after the dialog has
  // closed onto the control that holds the focus; or a press that the control
  // saw before the focus went elsewhere and came back.
  const TsuiButtonControl* controls[] = {form->box, form->button};
  for (const TsuiButtonControl* control : controls) {
    const HWND window = control->Handle();
    for (WPARAM key : {WPARAM{VK_SPACE}, WPARAM{VK_RETURN}}) {
      for (bool pressed_before_focus_moved : {false, true}) {
        SCOPED_TRACE(testing::Message() << (control == form->box ? "box" : "button") << ", key " << key
                                        << (pressed_before_focus_moved ? ", press before the focus moved" : ""));
        form->box->SetChecked(false);
        form->box_states_at_click.clear();
        form->button_clicks = 0;
        ::SetFocus(window);
        // With a press, the focus leaves for the edit and comes back before the release, and that
        // release must still act on nothing.
        if (pressed_before_focus_moved && (key == VK_SPACE || control == form->box)) {
          PostMessageW(window, WM_KEYDOWN, key, 1);
          Pump();
          form->edit->SetFocus();
          ::SetFocus(window);
        }
        PostMessageW(window, WM_KEYUP, key, 0xC0000001);
        Pump();
        EXPECT_TRUE(form->box_states_at_click.empty());
        EXPECT_FALSE(form->box->Checked());
        EXPECT_EQ(form->button_clicks, 0);
      }
    }
  }
}

TEST_F(SkinControls, AHeldKeyWhoseFirstPressWentElsewhereActsNotAFreshPressActsOnce) {
  // Say the Enter that confirmed a dialog, held on after the dialog has closed
  // onto the control that holds the focus: only its auto-repeats and its
  // release reach the control. A fresh press with repeats of its own then acts
  // once.
  const TsuiButtonControl* controls[] = {form->box, form->button};
  // KF_REPEAT in the high word is lParam bit 30, the key already down, so these arrive as
  // auto-repeats of a press the control never saw.
  const LPARAM repeat = MAKELPARAM(1, KF_REPEAT);
  // Returns the OnClick count of both controls since the last call and resets it, so each phase is
  // counted on its own; the first call only clears.
  auto activations = [&] {
    const size_t count = form->box_states_at_click.size() + static_cast<size_t>(form->button_clicks);
    form->box_states_at_click.clear();
    form->button_clicks = 0;
    return count;
  };
  for (const TsuiButtonControl* control : controls) {
    const HWND window = control->Handle();
    for (WPARAM key : {WPARAM{VK_SPACE}, WPARAM{VK_RETURN}}) {
      SCOPED_TRACE(testing::Message() << (control == form->box ? "box" : "button") << ", key " << key);
      form->box->SetChecked(false);
      activations();
      ::SetFocus(window);
      for (int i = 0; i < 3; ++i) PostMessageW(window, WM_KEYDOWN, key, repeat);
      PostMessageW(window, WM_KEYUP, key, 0xC0000001);
      Pump();
      EXPECT_EQ(activations(), 0u) << "repeats without a first press, and their release";

      // lParam 1 has bit 30 clear, so this is the fresh press to which the two repeats and the
      // release belong.
      PostMessageW(window, WM_KEYDOWN, key, 1);
      for (int i = 0; i < 2; ++i) PostMessageW(window, WM_KEYDOWN, key, repeat);
      PostMessageW(window, WM_KEYUP, key, 0xC0000001);
      Pump();
      EXPECT_EQ(activations(), 1u) << "a fresh press, its repeats and its release";
    }
  }
}

// The clicks arrive as two separate press and release pairs; from unchecked, the first records
// true and the second false, each at its own OnClick.
TEST_F(SkinControls, ADoubleClickOnACheckBoxIsTwoActivations) {
  form->box->SetChecked(false);
  const HWND box = form->box->Handle();
  PostClick(box, 5, 9);
  PostClick(box, 5, 9);
  ASSERT_TRUE(PumpUntil([&] { return form->box_states_at_click.size() == 2; }));
  EXPECT_EQ(form->box_states_at_click, (std::vector<bool>{true, false}));
}

TEST_F(SkinControls, SettingTheCheckStateRaisesNothingAndRepaintsOnlyOnAChange) {
  const HWND box = form->box->Handle();
  form->box->SetChecked(false);
  Pump();
  // ValidateRect empties the update region, so GetUpdateRect below reports only what the following
  // SetChecked calls invalidate.
  ValidateRect(box, nullptr);
  form->box->SetChecked(false);
  EXPECT_FALSE(GetUpdateRect(box, nullptr, FALSE)) << "no repaint without a change";
  form->box->SetChecked(true);
  EXPECT_TRUE(GetUpdateRect(box, nullptr, FALSE));
  SendMessageW(box, BM_SETCHECK, BST_UNCHECKED, 0);
  EXPECT_FALSE(form->box->Checked());
  Pump();
  EXPECT_TRUE(form->box_states_at_click.empty()) << "neither SetChecked nor BM_SETCHECK raises OnClick";
}

TEST_F(SkinControls, AutoSizeGivesTheCheckBoxTheWidthOfItsText) {
  // Only the width follows the caption: the height of 19 and the left of 10 set in the form's
  // constructor stay.
  form->box->SetAutoSize(true);
  const int narrow = form->box->Width();
  form->box->SetCaption(L"a much longer caption");
  EXPECT_GT(form->box->Width(), narrow);
  EXPECT_EQ(form->box->Height(), 19);
  EXPECT_EQ(form->box->Left(), 10);
}

TEST_F(SkinControls, TheButtonClicksOnceForEachWayOfPressingIt) {
  const HWND button = form->button->Handle();
  struct Way {
    const char* name;
    std::function<void()> press;
  };
  // The accelerator goes to the edit while it holds the focus, so the form must route it to the
  // button; 0x20000001 is a repeat count of 1 with bit 29, Alt held.
  const std::vector<Way> ways = {
      {"mouse", [&] { PostClick(button, 5, 5); }},
      {"space", [&] { form->button->SetFocus(); PostKey(button, VK_SPACE); }},
      {"enter", [&] { form->button->SetFocus(); PostKey(button, VK_RETURN); }},
      {"accelerator", [&] { form->edit->SetFocus(); PostMessageW(form->edit->Handle(), WM_SYSCHAR, 'g', 0x20000001); }},
      {"BM_CLICK", [&] { PostMessageW(button, BM_CLICK, 0, 0); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const int before = form->button_clicks;
    way.press();
    // Waiting for the count to rise and then pumping the rest shows exactly one click per way, not
    // merely at least one.
    ASSERT_TRUE(PumpUntil([&] { return form->button_clicks > before; }));
    Pump();
    EXPECT_EQ(form->button_clicks, before + 1);
  }
}

TEST_F(SkinControls, TheReadOnlyFieldShowsItsTextAndTakesTheFocusButNoTyping) {
  const HWND edit = form->edit->Handle();
  char className[32] = {};
  GetClassNameA(edit, className, sizeof className);
  EXPECT_STRCASEEQ(className, "Edit") << "a standard edit control, readable by any tool";
  // SetText takes ANSI bytes and Text returns the wide string, so the pair checks the conversion
  // through the system's ANSI code page; TextA at the end converts back to the same bytes.
  form->edit->SetText(std::string("C:\\\xD6\xD0\xCE\xC4\\a.exe"));  // C:\中文\a.exe in GBK
  EXPECT_EQ(form->edit->Text(), L"C:\\\u4E2D\u6587\\a.exe");
  form->edit->SetFocus();
  // A character and a Backspace posted to the focused read-only field must change nothing and must
  // leave it focused.
  PostMessageW(edit, WM_CHAR, 'x', 1);
  PostKey(edit, VK_BACK);
  Pump();
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(form->edit->TextA(), "C:\\\xD6\xD0\xCE\xC4\\a.exe");
}

TEST_F(SkinControls, TabWalksTheControlsInTabOrder) {
  form->button->SetFocus();
  std::vector<HWND> visited;
  for (int i = 0; i < 3; ++i) {
    // GetFocus is read on each turn, so every Tab goes to whichever control holds the focus; three
    // Tabs from the button reach the edit, the box and then the button again.
    PostKey(GetFocus(), VK_TAB);
    Pump();
    visited.push_back(GetFocus());
  }
  EXPECT_EQ(visited, (std::vector<HWND>{form->edit->Handle(), form->box->Handle(), form->button->Handle()}));
}

TEST_F(SkinControls, TheLinkLabelOpensItsAddressUnlessItIsBlankAndTurnsRedUnderTheMouse) {
  const HWND link = form->link->Handle();
  // Of a blank made of spaces and a tab, an empty string and a real address, only the last reaches
  // ShellOpen, so a blank containing tabs counts as empty too.
  for (const std::string& url : {std::string(" \t "), std::string(""), std::string("https://example.org/")}) {
    form->link->URL = url;
    PostClick(link, 3, 3);
    Pump();
  }
  EXPECT_EQ(form->link->opened, std::vector<std::string>{"https://example.org/"});

  // A press on the label released elsewhere (the release reaches the label
  // outside its area, as the held capture delivers it), then a release over
  // the label without a press of its own: neither opens anything.
  form->link->opened.clear();
  PostMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  // A y of 60 lies below the label, whose height is 17, so this move and the release happen
  // outside it while the press still holds the mouse.
  PostMessageW(link, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, 60));
  PostMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(3, 60));
  Pump();
  PostMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  Pump();
  EXPECT_TRUE(form->link->opened.empty());
  EXPECT_EQ(GetCapture(), nullptr);

  PostMessageW(link, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  Pump();
  EXPECT_TRUE(form->link->MouseOver());
  PostMessageW(link, WM_MOUSELEAVE, 0, 0);
  Pump();
  EXPECT_FALSE(form->link->MouseOver());
  EXPECT_EQ(GetWindowLongPtrW(link, GWL_STYLE) & WS_TABSTOP, 0) << "the link takes no focus";
}

TEST_F(SkinControls, TheFrameTakesTheSystemFrameAwayAndRoundsOnlyTheTopCorners) {
  const HWND window = form->Handle();
  // All three style bits must be clear: no system caption, no sizing border and no maximise box.
  EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.right - rect.left, 300);
  EXPECT_EQ(rect.bottom - rect.top, 200);
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 100);
  // The frame leaves a strip of its border width on the left, right and bottom.
  EXPECT_EQ(form->frame->Left(), 3);
  EXPECT_EQ(form->frame->Top(), 0);
  EXPECT_EQ(form->frame->Width(), 294);
  EXPECT_EQ(form->frame->Height(), 197);

  // GetWindowRgn copies into an existing region, so an empty one is made first; ERROR means the
  // window has no region set.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(window, region), ERROR);
  // With a corner of 13, the two top corner pixels fall outside the region, while (6, 0) along the
  // top edge stays inside.
  EXPECT_FALSE(PtInRegion(region, 0, 0)) << "top left corner cut";
  EXPECT_FALSE(PtInRegion(region, 299, 0)) << "top right corner cut";
  EXPECT_TRUE(PtInRegion(region, 6, 0));
  EXPECT_TRUE(PtInRegion(region, 0, 199)) << "bottom corners square";
  EXPECT_TRUE(PtInRegion(region, 299, 199));
  DeleteObject(region);
}

TEST_F(SkinControls, TitleBarButtonsStandControlBoxLeftCloseRightMinimiseBesideIt) {
  const RECT controlBox = form->frame->TitleBarButtonRect(suiControlBox);
  const RECT close = form->frame->TitleBarButtonRect(suiClose);
  const RECT minimize = form->frame->TitleBarButtonRect(suiMin);
  for (const RECT& r : {controlBox, close, minimize}) {
    EXPECT_EQ(r.right - r.left, 21);
    EXPECT_EQ(r.bottom - r.top, 21);
    EXPECT_EQ(r.top, 5);
  }
  EXPECT_LT(controlBox.right, minimize.left);
  EXPECT_LT(minimize.right, close.left);
  // A right edge of 294 - 6 puts the close button 6 pixels inside the 294-pixel width of the
  // frame.
  EXPECT_EQ(close.right, 294 - 6);
}

TEST_F(SkinControls, TitleBarButtonsCloseAndMinimise) {
  int closes = 0;
  form->OnClose = [&](TObject*, TCloseAction& action) {
    ++closes;
    // caNone keeps the form open, so every close request can be counted on the same form.
    action = caNone;
  };
  const HWND frame = form->frame->Handle();
  const RECT minimize = form->frame->TitleBarButtonRect(suiMin);
  // The +10 offsets land inside the 21 by 21 button rect.
  PostClick(frame, minimize.left + 10, minimize.top + 10);
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(form->Handle()) != FALSE; }));
  EXPECT_EQ(closes, 0);
  ShowWindow(form->Handle(), SW_RESTORE);

  const RECT close = form->frame->TitleBarButtonRect(suiClose);
  PostClick(frame, close.left + 10, close.top + 10);
  ASSERT_TRUE(PumpUntil([&] { return closes == 1; }));
  // A press that leaves the button before the release does nothing.
  PostMessageW(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(close.left + 10, close.top + 10));
  // The release lands 30 pixels left of the close button, outside it, so this pair must not raise
  // OnClose.
  PostMessageW(frame, WM_LBUTTONUP, 0, MAKELPARAM(close.left - 30, close.top + 10));
  // A double click on the control box closes.
  const RECT controlBox = form->frame->TitleBarButtonRect(suiControlBox);
  PostMessageW(frame, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(controlBox.left + 10, controlBox.top + 10));
  ASSERT_TRUE(PumpUntil([&] { return closes == 2; }));
  // The last Pump lets any late close arrive, so a count of exactly 2 shows that the press
  // released outside did nothing.
  Pump();
  EXPECT_EQ(closes, 2);
}

TEST_F(SkinControls, TheHoverAndThePressOfATitleBarButtonRepaintOnlyTheTitleBar) {
  const HWND frame = form->frame->Handle();
  const RECT minimize = form->frame->TitleBarButtonRect(suiMin);
  const LPARAM on = MAKELPARAM(minimize.left + 10, minimize.top + 10);
  const LPARAM below = MAKELPARAM(minimize.left + 10, 100);
  struct Step {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  const Step steps[] = {
      {"onto the button", WM_MOUSEMOVE, 0, on},
      {"pressed", WM_LBUTTONDOWN, MK_LBUTTON, on},
      {"out while pressed", WM_MOUSEMOVE, MK_LBUTTON, below},
      {"released elsewhere", WM_LBUTTONUP, 0, below},
      {"back onto it", WM_MOUSEMOVE, 0, on},
      {"left", WM_MOUSELEAVE, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Each step starts with an empty update region, and SendMessageW returns only after the frame
    // has handled the message, so GetUpdateRect shows just what this step invalidated.
    ValidateRect(frame, nullptr);
    SendMessageW(frame, step.message, step.wParam, step.lParam);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(frame, &update, FALSE));
    EXPECT_LE(update.bottom, xp::kTitleBarHeight) << "what lies below the title bar stays as it is";
  }
  EXPECT_FALSE(IsIconic(form->Handle()));
}

TEST(ControlBoxMenu, HoldsMinimizeADisabledMaximizeRestoreASeparatorAndClose) {
  HMENU menu = TsuiForm::CreateControlBoxMenu();
  // There are four positions: Minimize, Maximize/Restore, a separator at index 2, and Close; the
  // separator's text is not read.
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  auto text = [&](int i) {
    wchar_t buffer[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), buffer, 64, MF_BYPOSITION);
    return std::wstring(buffer);
  };
  EXPECT_EQ(text(0), L"Minimize");
  EXPECT_EQ(text(1), L"Maximize/Restore");
  EXPECT_EQ(text(3), L"Close");
  EXPECT_FALSE(GetMenuState(menu, 0, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
  EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(menu, 2, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_FALSE(GetMenuState(menu, 3, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
  DestroyMenu(menu);
}

}  // namespace
