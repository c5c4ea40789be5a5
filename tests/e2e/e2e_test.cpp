// The whole program under Wine: prjqorvix.exe beside the real qorvixdll.dll
// (or alone), started and driven as a person would, each case checking what
// a person sees. Every case is one run of the program, so a case walks
// through several requests in the order a person would make them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "control_ids.h"
#include "fixtures.h"
#include "program_driver.h"
#include "temp_files.h"

namespace qorvix::e2e {
namespace {

// The program's texts, GBK.
const std::string kOpenTitle = "\xB4\xF2\xBF\xAA";                           // 打开
const std::string kRefusalCaption = "\xBC\xEC\xB2\xE2\xCA\xA7\xB0\xDC";      // 检测失败
const std::string kSixteenBitText =                                           // 不支持16位可执行文件
    "\xB2\xBB\xD6\xA7\xB3\xD6" "16" "\xCE\xBB\xBF\xC9\xD6\xB4\xD0\xD0\xCE\xC4\xBC\xFE";
const std::string kArgumentsText = "\xB2\xCE\xCA\xFD\xB4\xED\xCE\xF3";       // 参数错误
const std::string kArgumentsCaption = "\xB4\xED\xCE\xF3";                    // 错误
const std::string kChineseFolder = "\xD6\xD0\xCE\xC4\xC4\xBF\xC2\xBC";       // 中文目录
const std::string kChineseName = "\xD1\xF9\xB1\xBE";                         // 样本

const int kBoxes[] = {kIdMultiHeadBox, kIdLoaderBox, kIdRegistryBox, kIdNetworkBox};

// The fixture files, some of them in a folder with a Chinese name.
class Files {
 public:
  Files() {
    chinese_ = dir_.path(kChineseFolder);
    CreateDirectoryA(chinese_.c_str(), nullptr);
    reg_net_ = chinese_ + "\\" + kChineseName + ".exe";
    loader_ = chinese_ + "\\" + kChineseName + " 2.dll";
    plain_ = dir_.path("plain.exe");
    sixteen_ = dir_.path("old16.exe");
    missing_ = dir_.path("missing.exe");
    ok_ = WriteAnsiFile(reg_net_, RegistryAndNetworkPe()) && WriteAnsiFile(loader_, LoaderWithSecondImagePe()) &&
          WriteAnsiFile(plain_, RegistryAndNetworkPe()) && WriteAnsiFile(sixteen_, SixteenBitProgram());
  }
  bool ok() const { return ok_; }
  std::string folder() const { return dir_.root(); }
  const std::string& reg_net() const { return reg_net_; }    // registry + network, Chinese path
  const std::string& loader() const { return loader_; }      // several images + packer, Chinese path with a blank
  const std::string& plain() const { return plain_; }        // registry + network, ASCII path
  const std::string& sixteen() const { return sixteen_; }    // refused with a box
  const std::string& missing() const { return missing_; }    // does not exist

 private:
  test::TempDir dir_;
  std::string chinese_, reg_net_, loader_, plain_, sixteen_, missing_;
  bool ok_ = false;
};

std::string Quoted(const std::string& path) { return " \"" + path + "\""; }

// The four marks, in the order Mhd, Eld, Reg, Ntw, as "1" and "0".
std::string Marks(const RunningProgram& program) {
  std::string marks;
  for (int id : kBoxes) marks += IsChecked(program.Control(id)) ? '1' : '0';
  return marks;
}

std::string Field(const RunningProgram& program) { return TextOf(program.Control(kIdFileNameEdit)); }

// Waits until the field shows `path`. The field is set before the scan and the
// program answers the driver only between messages, so once the path shows,
// the request's scan has run to its end (or stands in a refusal box).
::testing::AssertionResult ShowsPath(const RunningProgram& program, const std::string& path) {
  if (WaitUntil([&] { return Field(program) == path; })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the field shows \"" << Field(program) << "\", not \"" << path << "\"";
}

void ExpectNoDialog(const RunningProgram& program) {
  for (const Dialog& d : program.Dialogs()) ADD_FAILURE() << "unexpected box \"" << d.caption << "\": " << d.text;
}

void ExpectExitsWithZero(RunningProgram& program) {
  program.CloseMainWindow();
  DWORD code = 1234;
  ASSERT_TRUE(program.WaitExit(&code)) << "the program did not end after its window was closed";
  EXPECT_EQ(code, 0u);
}

// After posted input the program needs a moment to take it; the driver sees
// its state only between messages.
void Settle() { Sleep(300); }

TEST(EndToEnd, OneArgumentInAChineseFolderThenDialogRequestsAndVerdictBoxes) {
  Files files;
  ASSERT_TRUE(files.ok());
  RunningProgram program(ProgramPath(), Quoted(files.reg_net()));
  ASSERT_TRUE(program.WaitMainWindowShown());
  EXPECT_TRUE(ShowsPath(program, files.reg_net()));
  EXPECT_EQ(Marks(program), "0011");
  ExpectNoDialog(program);

  // Activations on a verdict box leave its mark as it was and give it the focus.
  const char* activation_names[] = {"click", "double click", "Space", "Enter"};
  for (int id : kBoxes) {
    const HWND box = program.Control(id);
    for (int how = 0; how < 4; ++how) {
      SCOPED_TRACE(std::string(activation_names[how]) + " on box " + std::to_string(id));
      const bool before = IsChecked(box);
      if (how == 0) program.Click(box);
      if (how == 1) program.DoubleClick(box);
      if (how == 2) program.Key(box, VK_SPACE);
      if (how == 3) program.Key(box, VK_RETURN);
      EXPECT_TRUE(WaitUntil([&] { return program.Focus() == box; }, 5000)) << "the box did not take the focus";
      Settle();
      EXPECT_EQ(IsChecked(box), before);
    }
  }
  Sleep(500);
  EXPECT_EQ(Marks(program), "0011");

  // A cancelled dialog changes nothing.
  program.PressScanButton();
  ASSERT_TRUE(program.CancelOpenDialog());
  Settle();
  EXPECT_EQ(Field(program), files.reg_net());
  EXPECT_EQ(Marks(program), "0011");

  // A file that does not exist: shown, scanned with result 0, no box touched, no message.
  program.PressScanButton();
  ASSERT_TRUE(program.ChooseInOpenDialog(files.missing()));
  EXPECT_TRUE(ShowsPath(program, files.missing()));
  EXPECT_EQ(Marks(program), "0011");
  ExpectNoDialog(program);

  // A Chinese path typed into the dialog: all four boxes set from its scan.
  program.PressScanButton();
  ASSERT_TRUE(program.ChooseInOpenDialog(files.loader()));
  EXPECT_TRUE(ShowsPath(program, files.loader()));
  EXPECT_EQ(Marks(program), "1100");
  ExpectNoDialog(program);

  ExpectExitsWithZero(program);
}

TEST(EndToEnd, OneArgumentRefusedBeforeTheWindowShows) {
  Files files;
  ASSERT_TRUE(files.ok());
  RunningProgram program(ProgramPath(), " " + files.sixteen());
  const Dialog box = program.WaitDialog(kRefusalCaption);
  ASSERT_TRUE(box.window) << "no refusal box";
  EXPECT_EQ(box.text, kSixteenBitText);
  EXPECT_FALSE(program.MainWindowShown()) << "the main window shows before the box is closed";
  ASSERT_TRUE(program.PressOk(box));
  ASSERT_TRUE(program.WaitMainWindowShown());
  EXPECT_TRUE(ShowsPath(program, files.sixteen()));
  EXPECT_EQ(Marks(program), "0000");
  ExpectNoDialog(program);
  ExpectExitsWithZero(program);
}

TEST(EndToEnd, TwoArgumentsThenAnOrdinaryStart) {
  Files files;
  ASSERT_TRUE(files.ok());
  RunningProgram program(ProgramPath(), " " + files.plain() + "\t" + files.sixteen());
  const Dialog box = program.WaitDialog(kArgumentsCaption);
  ASSERT_TRUE(box.window) << "no box for two arguments";
  EXPECT_EQ(box.text, kArgumentsText);
  EXPECT_FALSE(program.MainWindowShown()) << "the main window shows before the box is closed";
  ASSERT_TRUE(program.PressOk(box));
  ASSERT_TRUE(program.WaitMainWindowShown());
  EXPECT_EQ(Field(program), "");
  EXPECT_EQ(Marks(program), "0000");
  ExpectNoDialog(program);

  program.PressScanButton();
  ASSERT_TRUE(program.ChooseInOpenDialog(files.plain()));
  EXPECT_TRUE(ShowsPath(program, files.plain()));
  EXPECT_EQ(Marks(program), "0011");
  ExpectExitsWithZero(program);
}

TEST(EndToEnd, RequestsWhileARefusalBoxIsUpAndClosingUnderIt) {
  Files files;
  ASSERT_TRUE(files.ok());
  RunningProgram program(ProgramPath(), "");
  ASSERT_TRUE(program.WaitMainWindowShown());
  EXPECT_EQ(Field(program), "");
  EXPECT_EQ(Marks(program), "0000");

  // Cancelled before any scan: nothing changes.
  program.PressScanButton();
  ASSERT_TRUE(program.CancelOpenDialog());
  Settle();
  EXPECT_EQ(Field(program), "");
  EXPECT_EQ(Marks(program), "0000");

  // A successful scan, then a refused one: the boxes stay as the first set them.
  program.PressScanButton();
  ASSERT_TRUE(program.ChooseInOpenDialog(files.loader()));
  EXPECT_TRUE(ShowsPath(program, files.loader()));
  EXPECT_EQ(Marks(program), "1100");
  program.PressScanButton();
  ASSERT_TRUE(program.ChooseInOpenDialog(files.sixteen()));
  Dialog refusal = program.WaitDialog(kRefusalCaption);
  ASSERT_TRUE(refusal.window) << "no refusal box";
  EXPECT_EQ(refusal.text, kSixteenBitText);
  EXPECT_TRUE(ShowsPath(program, files.sixteen()));
  EXPECT_EQ(Marks(program), "1100");

  // While the box is up, a second request runs to its end and its verdicts stand.
  program.PressScanButton();
  ASSERT_TRUE(program.ChooseInOpenDialog(files.plain()));
  EXPECT_TRUE(ShowsPath(program, files.plain()));
  EXPECT_EQ(Marks(program), "0011");
  ASSERT_TRUE(program.PressOk(refusal));
  Settle();
  EXPECT_EQ(Field(program), files.plain());
  EXPECT_EQ(Marks(program), "0011");
  ExpectNoDialog(program);

  // The main window closed while a refusal box is up: no crash; the program
  // ends with 0 once the box is gone.
  program.PressScanButton();
  ASSERT_TRUE(program.ChooseInOpenDialog(files.sixteen()));
  refusal = program.WaitDialog(kRefusalCaption);
  ASSERT_TRUE(refusal.window) << "no refusal box";
  program.CloseMainWindow();
  Settle();
  if (IsWindow(refusal.window) && IsWindowVisible(refusal.window)) program.PressOk(refusal);
  DWORD code = 1234;
  ASSERT_TRUE(program.WaitExit(&code)) << "the program did not end";
  EXPECT_EQ(code, 0u);
}

TEST(EndToEnd, WithoutTheLibraryEveryRequestShowsItsPathAndNothingElse) {
  Files files;
  ASSERT_TRUE(files.ok());
  test::TempDir alone;
  const std::string exe = alone.path("prjqorvix.exe");
  ASSERT_TRUE(CopyFileA(ProgramPath().c_str(), exe.c_str(), FALSE));

  RunningProgram program(exe, Quoted(files.reg_net()));
  ASSERT_TRUE(program.WaitMainWindowShown());
  EXPECT_TRUE(ShowsPath(program, files.reg_net()));
  EXPECT_EQ(Marks(program), "0000");
  ExpectNoDialog(program);
  for (const std::string& path : {files.loader(), files.sixteen()}) {
    program.PressScanButton();
    ASSERT_TRUE(program.ChooseInOpenDialog(path));
    EXPECT_TRUE(ShowsPath(program, path));
    EXPECT_EQ(Marks(program), "0000");
    ExpectNoDialog(program);
  }
  ExpectExitsWithZero(program);
}

}  // namespace
}  // namespace qorvix::e2e
