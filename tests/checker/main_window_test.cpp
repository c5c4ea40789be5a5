// The program itself, prjqorvix.exe, started under Wine on the test display
// beside a recording stand-in of qorvixdll.dll (or without any): where its
// window appears and how it looks, and every way of closing and minimising
// it, driven with the mouse and keyboard through the system's input.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "control_ids.h"
#include "drawn_text.h"
#include "glyph_marks.h"
#include "temp_files.h"
#include "wine_files.h"

namespace {

using qorvix::test::DibSection;
using qorvix::test::Ink;
using qorvix::test::InkOf;
using qorvix::test::MissingGlyphMark;
using qorvix::test::ReadLines;
using qorvix::test::TempDir;
using qorvix::test::WindowsPath;

bool WaitFor(const std::function<bool()>& done, DWORD ms = 20000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > ms) return false;
    Sleep(20);
  }
  return true;
}

struct WindowSearch {
  DWORD pid;
  const char* class_name;
  HWND found;
};

BOOL CALLBACK FindShown(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (pid != search->pid || std::string(name) != search->class_name || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// prjqorvix.exe copied into a folder of its own, with the stand-in library or
// without any, and started there.
class Program {
 public:
  explicit Program(bool with_library) : log_(dir_.path("probe.log")) {
    const std::string exe = dir_.path("prjqorvix.exe");
    EXPECT_TRUE(CopyFileA(WindowsPath(QORVIX_PROGRAM).c_str(), exe.c_str(), FALSE));
    if (with_library) {
      EXPECT_TRUE(CopyFileA(WindowsPath(QORVIX_PROBE_DLL).c_str(), dir_.path("qorvixdll.dll").c_str(), FALSE));
    }
    SetEnvironmentVariableA("QORVIX_PROBE_LOG", log_.c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string command = "\"" + exe + "\"";
    EXPECT_TRUE(CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, dir_.root().c_str(),
                               &startup, &process_));
    SetEnvironmentVariableA("QORVIX_PROBE_LOG", nullptr);
  }
  ~Program() {
    if (process_.hProcess) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 10000);
      }
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // A shown top-level window of the program of that class, or null.
  HWND Shown(const char* class_name) const {
    WindowSearch search{process_.dwProcessId, class_name, nullptr};
    EnumWindows(FindShown, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  HWND WaitMainWindow() const {
    HWND window = nullptr;
    WaitFor([&] { return (window = Shown("TfrmMain")) != nullptr; });
    return window;
  }
  bool Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
  // The exit code once the process has ended; -1 when it did not end in time.
  long WaitExit() const {
    if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<long>(code);
  }
  std::vector<std::string> LibraryLog() const { return ReadLines(log_); }

 private:
  TempDir dir_;
  std::string log_;
  PROCESS_INFORMATION process_{};
};

// Mouse and keyboard input through the system, as a person gives it.
void MouseClicks(int x, int y, int clicks) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  std::vector<INPUT> inputs;
  INPUT move{};
  move.type = INPUT_MOUSE;
  move.mi.dx = x * 65535 / (width - 1);
  move.mi.dy = y * 65535 / (height - 1);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs.push_back(move);
  for (int i = 0; i < clicks; ++i) {
    INPUT press = move;
    press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    INPUT release = move;
    release.mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    inputs.push_back(press);
    inputs.push_back(release);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The left button pressed at one point, the mouse moved in steps to another,
// and the button released there.
void MouseDrag(POINT from, POINT to) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  auto input = [&](int x, int y, DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = x * 65535 / (width - 1);
    in.mi.dy = y * 65535 / (height - 1);
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
    Sleep(50);
  };
  input(from.x, from.y, MOUSEEVENTF_MOVE);
  input(from.x, from.y, MOUSEEVENTF_LEFTDOWN);
  for (int step = 1; step <= 4; ++step) {
    input(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4, MOUSEEVENTF_MOVE);
  }
  input(to.x, to.y, MOUSEEVENTF_LEFTUP);
}

void Keys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = key;
    INPUT up = down;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(down);
    inputs.push_back(up);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The title bar's buttons, as the skin frame lays them out: 21 pixels square,
// 5 below the top, 6 in from the bar's ends and 2 apart.
enum class TitleButton { ControlBox, Minimize, Close };

POINT TitleButtonCentre(HWND main_window, TitleButton button) {
  HWND frame = FindWindowExA(main_window, nullptr, "TsuiForm", nullptr);
  RECT rect{};
  GetWindowRect(frame, &rect);
  const int width = rect.right - rect.left;
  int left = 6;
  if (button == TitleButton::Close) left = width - 6 - 21;
  if (button == TitleButton::Minimize) left = width - 6 - 21 - 2 - 21;
  return POINT{rect.left + left + 10, rect.top + 5 + 10};
}

// Opens the control-box menu with a click and waits for it.
bool OpenControlBoxMenu(const Program& program, HWND main_window) {
  const POINT at = TitleButtonCentre(main_window, TitleButton::ControlBox);
  MouseClicks(at.x, at.y, 1);
  return WaitFor([&] { return program.Shown("#32768") != nullptr; });
}

// A picture of the screen around the main window.
class ScreenShot {
 public:
  explicit ScreenShot(const RECT& area)
      : left_(area.left), top_(area.top), width_(area.right - area.left), height_(area.bottom - area.top) {
    pixels_.resize(static_cast<size_t>(width_) * height_);
    const qorvix::test::DibSection copy(width_, height_);
    HDC screen = GetDC(nullptr);
    BitBlt(copy.Dc(), 0, 0, width_, height_, screen, left_, top_, SRCCOPY | CAPTUREBLT);
    ReleaseDC(nullptr, screen);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) pixels_[static_cast<size_t>(y) * width_ + x] = copy.At(x, y);
  }

  // The colour at a point of the screen, as RGB.
  COLORREF At(int x, int y) const { return pixels_[static_cast<size_t>(y - top_) * width_ + (x - left_)]; }

  // Writes the picture as a 24-bit BMP file.
  bool Save(const std::string& path) const {
    const int row = (width_ * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width_;
    header.biHeight = height_;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = static_cast<DWORD>(row * height_);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + header.biSizeImage;
    std::vector<BYTE> data(header.biSizeImage, 0);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const COLORREF c = pixels_[static_cast<size_t>(height_ - 1 - y) * width_ + x];
        BYTE* out = &data[static_cast<size_t>(y) * row + x * 3];
        out[0] = GetBValue(c);
        out[1] = GetGValue(c);
        out[2] = GetRValue(c);
      }
    }
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(f, &file, sizeof file, &written, nullptr) && WriteFile(f, &header, sizeof header, &written, nullptr) &&
              WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    CloseHandle(f);
    return ok;
  }

 private:
  int left_, top_, width_, height_;
  std::vector<COLORREF> pixels_;
};

// The window's picture once it has finished painting, with `margin` pixels
// of the screen around it.
ScreenShot SettledPicture(HWND window, int margin = 0) {
  Sleep(1000);
  RECT rect{};
  GetWindowRect(window, &rect);
  return ScreenShot(RECT{rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin});
}

std::string Hex(COLORREF c) {
  char text[16];
  wsprintfA(text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

TEST(MainWindow, AppearsAt323By134With390By234AndLooksAsDesigned) {
  Program program(true);
  const HWND window = program.WaitMainWindow();
  ASSERT_NE(window, nullptr);
  char caption[64] = {};
  GetWindowTextA(window, caption, sizeof caption);
  EXPECT_STREQ(caption, "Korvane 2.5 Build0503");
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 323);
  EXPECT_EQ(rect.top, 134);
  EXPECT_EQ(rect.right - rect.left, 390);
  EXPECT_EQ(rect.bottom - rect.top, 234);

  const ScreenShot shot = SettledPicture(window, 8);
  EXPECT_TRUE(shot.Save(WindowsPath(QORVIX_ARTEFACTS "/main_window.bmp")));

  const COLORREF border = RGB(0, 44, 200);
  const COLORREF background = RGB(239, 235, 222);
  const int x = rect.left, y = rect.top;
  EXPECT_EQ(Hex(shot.At(x + 1, y + 120)), Hex(border)) << "left strip";
  EXPECT_EQ(Hex(shot.At(x + 388, y + 120)), Hex(border)) << "right strip";
  EXPECT_EQ(Hex(shot.At(x + 195, y + 232)), Hex(border)) << "bottom strip";
  EXPECT_EQ(Hex(shot.At(x + 200, y + 95)), Hex(background)) << "background behind the controls";
  // The top corners are cut away: what shows there is not the window's.
  EXPECT_EQ(Hex(shot.At(x, y)), Hex(shot.At(x - 4, y - 4))) << "top left corner outside the window";
  EXPECT_EQ(Hex(shot.At(x + 389, y)), Hex(shot.At(x + 393, y - 4))) << "top right corner outside the window";
  EXPECT_EQ(Hex(shot.At(x, y + 233)), Hex(border)) << "bottom corners square";

  // The file-name field shows its grey frame on all four sides: no label
  // beside it paints over any of them.
  const HWND field = FindWindowExA(FindWindowExA(window, nullptr, "TsuiForm", nullptr), nullptr, "Edit", nullptr);
  ASSERT_NE(field, nullptr);
  RECT f{};
  GetWindowRect(field, &f);
  EXPECT_EQ(f.left, x + 3 + 72);
  // Each side as the window columns or rows where it is not grey.
  const COLORREF frame = RGB(104, 104, 104);
  auto off_frame = [&](POINT from, POINT step, int count, int origin) {
    std::string wrong;
    for (int i = 0; i < count; ++i) {
      const int px = from.x + step.x * i, py = from.y + step.y * i;
      if (shot.At(px, py) != frame) wrong += " " + std::to_string((step.x ? px : py) - origin);
    }
    return wrong;
  };
  const int width = f.right - f.left, height = f.bottom - f.top;
  EXPECT_EQ(off_frame({f.left, f.top}, {0, 1}, height, y), "") << "left side, window rows";
  EXPECT_EQ(off_frame({f.right - 1, f.top}, {0, 1}, height, y), "") << "right side, window rows";
  EXPECT_EQ(off_frame({f.left, f.top}, {1, 0}, width, x), "") << "top side, window columns";
  EXPECT_EQ(off_frame({f.left, f.bottom - 1}, {1, 0}, width, x), "") << "bottom side, window columns";

  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(), 0);
}

// Where DrawTextW puts `text` in `font` as one line centred in `rect`, as the
// skinned button draws its caption.
RECT CentredTextRect(const LOGFONTW& font, const std::wstring& text, const RECT& rect) {
  const DibSection measure(1, 1);
  HFONT handle = CreateFontIndirectW(&font);
  HGDIOBJ oldFont = SelectObject(measure.Dc(), handle);
  RECT size{0, 0, 0, 0};
  DrawTextW(measure.Dc(), text.c_str(), static_cast<int>(text.size()), &size, DT_SINGLELINE | DT_CALCRECT);
  SelectObject(measure.Dc(), oldFont);
  DeleteObject(handle);
  const int left = (rect.left + rect.right - size.right) / 2;
  const int top = rect.top + (rect.bottom - rect.top - size.bottom) / 2;
  return RECT{left, top, left + size.right, top + size.bottom};
}

// A caption drawn with the mark where a control draws its own: a copy of the
// screen's `area` whose `face` is wiped, each row with the screen's colour at
// column `blank` on that row (so it keeps the face's shading), and over it
// `text` drawn black in `font` into the whole area with DrawTextW's `format`.
// Whether `mark` is found in its ink.
bool MarkFoundWhereDrawn(const ScreenShot& shot, const RECT& area, const RECT& face, int blank, const LOGFONTW& font,
                         const std::wstring& text, UINT format, const Ink& mark) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  const DibSection copy(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const POINT at{area.left + x, area.top + y};
      SetPixelV(copy.Dc(), x, y, shot.At(PtInRect(&face, at) ? blank : at.x, at.y));
    }
  }
  HFONT handle = CreateFontIndirectW(&font);
  HGDIOBJ oldFont = SelectObject(copy.Dc(), handle);
  SetTextColor(copy.Dc(), RGB(0, 0, 0));
  SetBkMode(copy.Dc(), TRANSPARENT);
  RECT box{0, 0, width, height};
  DrawTextW(copy.Dc(), text.c_str(), static_cast<int>(text.size()), &box, format);
  SelectObject(copy.Dc(), oldFont);
  DeleteObject(handle);
  return Contains(InkOf(width, height, RGB(0, 0, 0), [&](int x, int y) { return copy.At(x, y); }), mark);
}

// Every Chinese caption shows real glyphs: none holds the missing-glyph mark
// of the form's font (MS Sans Serif, default character set, code page 936),
// which is what a prefix that links no CJK font to it draws for each Chinese
// character. Each caption must show text where its own text is drawn, with no
// frame or border there, so an empty caption passes nothing. The captions are
// black (the window text colour). The mark is first shown to be found where
// it is drawn: as the label's and the scan button's captions would show it,
// on the form's plain background and on the button's shaded face.
TEST(MainWindow, ChineseCaptionsAreDrawnWithRealGlyphs) {
  LOGFONTW font{};
  font.lfHeight = -11;
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpyW(font.lfFaceName, L"MS Sans Serif");
  const Ink mark = MissingGlyphMark(font);
  ASSERT_TRUE(mark.Any()) << "the form's font draws no mark for an unassigned character";

  Program program(true);
  const HWND window = program.WaitMainWindow();
  ASSERT_NE(window, nullptr);
  const ScreenShot shot = SettledPicture(window);

  // Each caption's place on the screen: `area`, where the mark is looked
  // for, and `text`, where the caption's own text is drawn. The label's area
  // is its designed bounds on the skin frame; its last column is the
  // file-name field's frame, which its text leaves out. A box's caption
  // lies right of its square.
  const HWND frame = FindWindowExA(window, nullptr, "TsuiForm", nullptr);
  ASSERT_NE(frame, nullptr);
  POINT origin{0, 0};
  ClientToScreen(frame, &origin);
  struct Caption {
    const char* name;
    RECT area;
    RECT text;
  };
  const RECT label{origin.x + 24, origin.y + 57, origin.x + 73, origin.y + 80};
  const RECT labelText{label.left, label.top, label.right - 1, label.bottom};
  std::vector<Caption> captions = {{"Label2 (file name)", label, labelText}};
  const std::pair<int, const char*> controls[] = {
      {kIdMultiHeadBox, "schkMhd"}, {kIdLoaderBox, "schkEld"}, {kIdRegistryBox, "schkReg"}, {kIdNetworkBox, "schkNtw"}};
  for (const auto& [id, name] : controls) {
    RECT area{};
    GetWindowRect(GetDlgItem(frame, id), &area);
    area.left += 19;
    captions.push_back({name, area, area});
  }
  // The scan button draws over its whole window a face with a one-pixel
  // border, a rim one pixel inside it and, while it has the focus, a dotted
  // rectangle 3 pixels in from its sides and 2 from its top and bottom; its
  // caption is centred on the whole window. Its text is looked at where
  // DrawTextW centres it, inside that dotted rectangle.
  const HWND scan = GetDlgItem(frame, kIdScanButton);
  RECT button{};
  GetWindowRect(scan, &button);
  wchar_t scanCaption[32] = {};
  GetWindowTextW(scan, scanCaption, 32);
  const RECT inside{button.left + 4, button.top + 3, button.right - 4, button.bottom - 3};
  const RECT centred = CentredTextRect(font, scanCaption, button);
  RECT scanText{};
  IntersectRect(&scanText, &centred, &inside);
  captions.push_back({"sbtnScsng", button, scanText});

  // The label's and the button's captions drawn with marks in place of their
  // Chinese characters, as each control draws its caption: the label's text
  // wiped with the background left of the label, the button's face inside
  // its dotted rectangle with that face's first column, left of the caption.
  EXPECT_TRUE(MarkFoundWhereDrawn(shot, label, labelText, label.left - 1, font, L"\u0378\u0378\u0378",
                                  DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK, mark))
      << "the mark is not found in a label drawn with it";
  EXPECT_TRUE(MarkFoundWhereDrawn(shot, button, inside, inside.left, font, L"\u0378\u0378(&S)",
                                  DT_SINGLELINE | DT_VCENTER | DT_CENTER, mark))
      << "the mark is not found on the scan button's face drawn with it";

  for (const Caption& caption : captions) {
    const RECT& a = caption.area;
    const RECT& t = caption.text;
    const Ink text = InkOf(t.right - t.left, t.bottom - t.top, RGB(0, 0, 0),
                           [&](int x, int y) { return shot.At(t.left + x, t.top + y); });
    EXPECT_TRUE(text.Any()) << caption.name << ": no text drawn";
    const Ink area = InkOf(a.right - a.left, a.bottom - a.top, RGB(0, 0, 0),
                           [&](int x, int y) { return shot.At(a.left + x, a.top + y); });
    EXPECT_FALSE(Contains(area, mark)) << caption.name << ": drawn with the missing-glyph mark";
  }

  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(), 0);
}

enum class CloseWay { CloseButton, MenuClose, ControlBoxDoubleClick, WmClose };

TEST(MainWindow, EveryWayOfClosingRunsFormCloseOnceAndEndsTheProcessWithZero) {
  const std::vector<std::pair<CloseWay, const char*>> ways = {
      {CloseWay::CloseButton, "close button"},
      {CloseWay::MenuClose, "control-box menu Close"},
      {CloseWay::ControlBoxDoubleClick, "double click on the control box"},
      {CloseWay::WmClose, "WM_CLOSE"},
  };
  for (const auto& [way, name] : ways) {
    SCOPED_TRACE(name);
    Program program(true);
    const HWND window = program.WaitMainWindow();
    ASSERT_NE(window, nullptr);
    switch (way) {
      case CloseWay::CloseButton: {
        const POINT at = TitleButtonCentre(window, TitleButton::Close);
        MouseClicks(at.x, at.y, 1);
        break;
      }
      case CloseWay::MenuClose:
        ASSERT_TRUE(OpenControlBoxMenu(program, window));
        Keys({VK_UP, VK_RETURN});  // from no selection, Up picks the last item: Close
        break;
      case CloseWay::ControlBoxDoubleClick: {
        const POINT at = TitleButtonCentre(window, TitleButton::ControlBox);
        MouseClicks(at.x, at.y, 2);
        break;
      }
      case CloseWay::WmClose:
        PostMessageA(window, WM_CLOSE, 0, 0);
        break;
    }
    EXPECT_EQ(program.WaitExit(), 0);
    EXPECT_EQ(program.LibraryLog(), (std::vector<std::string>{"attach", "detach-free"}))
        << "the binding is destroyed (the library released) exactly once, by the close";
  }
}

TEST(MainWindow, MinimisingDoesNotClose) {
  Program program(true);
  const HWND window = program.WaitMainWindow();
  ASSERT_NE(window, nullptr);

  const POINT at = TitleButtonCentre(window, TitleButton::Minimize);
  MouseClicks(at.x, at.y, 1);
  EXPECT_TRUE(WaitFor([&] { return IsIconic(window) != FALSE; }));
  ShowWindowAsync(window, SW_RESTORE);
  ASSERT_TRUE(WaitFor([&] { return !IsIconic(window) && IsWindowVisible(window); }));
  Sleep(300);

  ASSERT_TRUE(OpenControlBoxMenu(program, window));
  Keys({VK_DOWN, VK_RETURN});  // the first item: Minimize
  EXPECT_TRUE(WaitFor([&] { return IsIconic(window) != FALSE; }));

  Sleep(300);
  EXPECT_TRUE(program.Running());
  EXPECT_EQ(program.LibraryLog(), std::vector<std::string>{"attach"}) << "FormClose has not run";
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(), 0);
}

TEST(MainWindow, DraggingTheTitleBarMovesTheWindowAndNothingMaximisesIt) {
  Program program(true);
  const HWND window = program.WaitMainWindow();
  ASSERT_NE(window, nullptr);
  Sleep(300);
  MouseDrag(POINT{323 + 200, 134 + 14}, POINT{323 + 240, 134 + 44});
  RECT rect{};
  EXPECT_TRUE(WaitFor([&] {
    GetWindowRect(window, &rect);
    return rect.left == 363 && rect.top == 164;
  }, 5000)) << rect.left << "," << rect.top;

  SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Sleep(300);
  GetWindowRect(window, &rect);
  EXPECT_FALSE(IsZoomed(window));
  EXPECT_EQ(rect.right - rect.left, 390);
  EXPECT_EQ(rect.bottom - rect.top, 234);
  EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(rect.left + 1, rect.top + 100)), HTCLIENT)
      << "no sizing border on the left strip";
  EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(rect.right - 1, rect.bottom - 1)), HTCLIENT)
      << "no sizing corner";
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(), 0);
}

BOOL CALLBACK CollectShownChild(HWND window, LPARAM param) {
  if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

// The two labels, which the skin frame draws, and the link label, a window of
// its own: each text inside its bounds in its colour on the frame's
// background. The bounds are those of the form's description.
TEST(MainWindow, EachLabelShowsItsTextInsideItsBoundsOnTheBackground) {
  SetCursorPos(0, 0);  // away from the link, which then shows its link colour
  Program program(true);
  const HWND window = program.WaitMainWindow();
  ASSERT_NE(window, nullptr);
  const ScreenShot shot = SettledPicture(window);
  const qorvix::test::PixelAt at = [&shot](int x, int y) { return shot.At(x, y); };

  const HWND frame = FindWindowExA(window, nullptr, "TsuiForm", nullptr);
  const HWND link = FindWindowExA(frame, nullptr, "TsuiURLLabel", nullptr);
  ASSERT_NE(link, nullptr);
  POINT origin{0, 0};
  ClientToScreen(frame, &origin);
  RECT visible{};
  GetClientRect(frame, &visible);
  OffsetRect(&visible, origin.x, origin.y);
  std::vector<HWND> children;
  EnumChildWindows(frame, CollectShownChild, reinterpret_cast<LPARAM>(&children));

  struct Label {
    const char* name;
    RECT bounds;  // in the frame's client area
    COLORREF text;
    HWND window;  // the label's own, for the link label
  };
  RECT link_bounds{};
  GetWindowRect(link, &link_bounds);
  OffsetRect(&link_bounds, -origin.x, -origin.y);
  const COLORREF window_text = GetSysColor(COLOR_WINDOWTEXT);
  const Label labels[] = {
      {"Label1, the credit line", RECT{24, 208, 24 + 161, 208 + 17}, window_text, nullptr},
      {"Label2, the file name's caption", RECT{24, 57, 24 + 49, 57 + 23}, window_text, nullptr},
      {"surlAd, the link in its link colour", link_bounds, RGB(0, 0, 255), link},
  };
  for (const Label& label : labels) {
    SCOPED_TRACE(label.name);
    qorvix::test::TextPlace place{label.bounds, label.text, RGB(239, 235, 222), visible};
    OffsetRect(&place.bounds, origin.x, origin.y);
    for (HWND child : children) {
      if (child == label.window) continue;
      RECT covered{};
      GetWindowRect(child, &covered);
      place.covered.push_back(covered);
    }
    EXPECT_EQ(qorvix::test::TextProblems(at, place), "");
  }

  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(), 0);
}

TEST(MainWindow, WithoutTheLibraryTheWindowShowsAndClosesNormally) {
  Program program(false);
  const HWND window = program.WaitMainWindow();
  ASSERT_NE(window, nullptr);
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(), 0);
}

}  // namespace
