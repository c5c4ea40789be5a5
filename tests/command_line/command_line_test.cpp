// The command-line rule over a table of command lines: every shape of quotes,
// blanks and tabs the program has to take, and GBK paths whose double-byte
// characters must be taken whole.
#include "command_line.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// count is what ArgumentCount should return, not counting the program's own path, and first is
// what ArgumentAt should return for index 1, empty when there is none.
struct Row {
  const char* what;
  std::string tail;  // what follows the program's path
  int count;
  std::string first;  // argument 1
};

// GBK: 中文 = D6D0 CEC4, 测试 = B2E2 CAD4, 表 = B1ED. Two characters whose
// trail byte is 0x5C, the backslash: 誠 = D55C, 乗 = 815C. The full-width
// blank 　 = A1A1 is no separator.
const std::string kChinese = "\xD6\xD0\xCE\xC4";
const std::string kTest = "\xB2\xE2\xCA\xD4";
const std::string kTable = "\xB1\xED";
// Both end in 0x5C; the row with kSincere before a quote expects that quote to close, giving 2
// arguments, so the trail byte must be read with its lead byte.
const std::string kSincere = "\xD5\x5C";
const std::string kRide = "\x81\x5C";
const std::string kWideBlank = "\xA1\xA1";

// Some rows traced: the unquoted path "C:\my files\a.exe" splits at the blank into 2 arguments;
// a"b c"d""e joins into the single argument ab cde; "x".exe with no blank before it belongs to the
// program's path, leaving 0; an empty quoted pair adds no argument.
const Row kRows[] = {
    {"nothing", "", 0, ""},
    {"only blanks and tabs", "  \t \t ", 0, ""},
    {"one path without blanks", " C:\\files\\a.exe", 1, "C:\\files\\a.exe"},
    {"a quoted path with blanks", " \"C:\\my files\\a.exe\"", 1, "C:\\my files\\a.exe"},
    {"the same path unquoted", " C:\\my files\\a.exe", 2, "C:\\my"},
    {"an empty quoted pair alone", " \"\"", 0, ""},
    {"empty quoted pairs and blanks", " \"\" \"\"\t\"\"\"\" ", 0, ""},
    {"a path, then an empty quoted pair", " C:\\a.exe \"\"", 1, "C:\\a.exe"},
    {"an empty quoted pair, then a path", " \"\"C:\\a.exe", 1, "C:\\a.exe"},
    {"an empty quoted pair, a blank, a path", " \"\" C:\\a.exe", 1, "C:\\a.exe"},
    {"only the folder part quoted", " \"C:\\my files\"\\a.exe", 1, "C:\\my files\\a.exe"},
    {"a path, a blank, a final quote", " C:\\a.exe \"", 1, "C:\\a.exe"},
    {"a path, a blank, a quote and more", " C:\\a.exe \"more text", 2, "C:\\a.exe"},
    {"two paths separated by a tab", " C:\\a.exe\tC:\\b.exe", 2, "C:\\a.exe"},
    {"three paths", " a b c", 3, "a"},
    {"text joined to the program's path", "\"x\".exe", 0, ""},
    {"stretches joined into one argument", " a\"b c\"d\"\"e", 1, "ab cde"},
    {"a quote left open runs to the end", " \"C:\\my files\\a.exe", 1, "C:\\my files\\a.exe"},
    {"a tab inside quotes is kept", " \"a\tb\"", 1, "a\tb"},
    {"other control characters separate", " a\x01" "b\x1F" "c", 3, "a"},
    {"DEL separates nothing", " a\x7F" "b", 1, "a\x7F" "b"},
    {"a GBK path", " C:\\" + kChinese + "\\" + kTable + ".exe", 1, "C:\\" + kChinese + "\\" + kTable + ".exe"},
    {"a quoted GBK path with a blank", " \"C:\\" + kTest + " " + kChinese + "\\a.exe\"", 1,
     "C:\\" + kTest + " " + kChinese + "\\a.exe"},
    {"trail bytes equal to the backslash", " C:\\" + kSincere + "\\" + kRide + ".exe", 1,
     "C:\\" + kSincere + "\\" + kRide + ".exe"},
    {"a trail byte 0x5C before a quote", " \"C:\\" + kSincere + "\" x", 2, "C:\\" + kSincere},
    {"the full-width blank is no separator", " a" + kWideBlank + "b", 1, "a" + kWideBlank + "b"},
    {"GBK paths separated by a tab", " " + kChinese + "\t" + kTest, 2, kChinese},
    {"a lead byte alone at the end", " C:\\a\xD5", 1, "C:\\a\xD5"},
};

// gtest finds PrintTo through the parameter type, so failing rows are named by `what` rather than
// shown as raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

class CommandLineRule : public testing::TestWithParam<Row> {};

// GetACP reports the ANSI code page, and 936 is the one in which the GBK rows above are
// double-byte text.
TEST(CommandLineCodePage, IsGbk) {
  // The GBK rows mean something only where the ANSI code page is 936.
  ASSERT_EQ(GetACP(), 936u);
}

TEST_P(CommandLineRule, CountAndFirstArgument) {
  const Row& row = GetParam();
  // Each row runs behind a bare program path and behind a quoted one holding a blank and GBK
  // bytes, so the shape of argument 0 must not shift what the tail yields.
  for (const std::string& program : {std::string("C:\\bin\\prjqorvix.exe"), "\"C:\\Program Files\\" + kChinese + "\\prjqorvix.exe\""}) {
    const std::string line = program + row.tail;
    SCOPED_TRACE(line);
    EXPECT_EQ(qorvix::ArgumentCount(line.c_str()), row.count);
    EXPECT_EQ(qorvix::ArgumentAt(line.c_str(), 1), row.first);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineRule, testing::ValuesIn(kRows));

TEST(CommandLineRule, ProgramPathAndLaterArguments) {
  // After the program's path come an empty pair that counts for nothing, the word one, "t w o",
  // and a lone final quote that adds nothing, hence a count of 2.
  const std::string line = "\"C:\\Program Files\\prjqorvix.exe\" \"\" one\t\"t w o\" \"";
  EXPECT_EQ(qorvix::ArgumentAt(line.c_str(), 0), "C:\\Program Files\\prjqorvix.exe");
  EXPECT_EQ(qorvix::ArgumentAt(line.c_str(), 2), "t w o");
  // Indexes past the last argument, such as 3 or 9, give an empty string rather than failing.
  EXPECT_EQ(qorvix::ArgumentAt(line.c_str(), 3), "");
  EXPECT_EQ(qorvix::ArgumentAt(line.c_str(), 9), "");
  EXPECT_EQ(qorvix::ArgumentCount(line.c_str()), 2);
}

TEST(CommandLineRule, EmptyAndNullLines) {
  EXPECT_EQ(qorvix::ArgumentCount(""), 0);
  // A null line is taken like an empty one.
  EXPECT_EQ(qorvix::ArgumentCount(nullptr), 0);
  EXPECT_EQ(qorvix::ArgumentAt(nullptr, 1), "");
}

}  // namespace
