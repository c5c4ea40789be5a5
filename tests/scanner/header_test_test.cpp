/*
 * Checks how ReadHeaderVerdict classifies a file's start, and which refusal text each verdict
 * carries. Without "MZ" at offset 0 the verdict is NotMz. With it, e_lfanew must lead to a
 * signature whose four bytes all lie in the file, or the result is DosProgram; a signature of "MZ"
 * also gives DosProgram. "NE" and "LE" give SixteenBit, "PE\0\0" gives PeImage together with its
 * offset, and any other signature in these cases gives UnknownFormat.
 */
#include "header_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pe_builder.h"

namespace qorvix {
namespace {

using test::Bytes;

// An "MZ" file of `size` bytes whose e_lfanew is `lfanew` and whose bytes
// there are the four of `sig` (as far as the file reaches).
Bytes mz(size_t size, uint32_t lfanew, const char* sig) { return test::mz_leading_to(std::string(sig, 4), lfanew, size); }

struct HeaderCase {
  const char* name;
  Bytes bytes;
  HeaderVerdict verdict;
};

class HeaderTestCases : public testing::TestWithParam<HeaderCase> {};

// Only the verdict is compared here; the offset is checked separately below.
TEST_P(HeaderTestCases, Verdict) {
  const Bytes& b = GetParam().bytes;
  EXPECT_EQ(ReadHeaderVerdict(ByteView(b.data(), b.size())).verdict, GetParam().verdict);
}

// SignatureCutShort (0x82 bytes) beside PeEndingTheFile (0x84) shows all four signature bytes must
// be inside the file. PeWithoutZeros and LX show all four are compared, not just the first two.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderTestCases,
    testing::Values(
        HeaderCase{"Empty", Bytes(), HeaderVerdict::NotMz},
        HeaderCase{"OneByte", Bytes(1, 'M'), HeaderVerdict::NotMz},
        HeaderCase{"ReversedLetters", Bytes().str(0, "ZM", false).resize(256), HeaderVerdict::NotMz},
        HeaderCase{"LowerCase", Bytes().str(0, "mz", false).resize(256), HeaderVerdict::NotMz},
        HeaderCase{"MixedCase", Bytes().str(0, "Mz", false).resize(256), HeaderVerdict::NotMz},
        HeaderCase{"MzOnly", Bytes().str(0, "MZ", false), HeaderVerdict::DosProgram},
        HeaderCase{"ShorterThan64", Bytes(63).str(0, "MZ", false), HeaderVerdict::DosProgram},
        HeaderCase{"OffsetNegative", mz(256, 0xFFFFFFF0u, "PE\0\0"), HeaderVerdict::DosProgram},
        HeaderCase{"OffsetPastEnd", mz(256, 0x1000, "PE\0\0"), HeaderVerdict::DosProgram},
        HeaderCase{"SignatureCutShort", mz(0x82, 0x80, "PE\0\0"), HeaderVerdict::DosProgram},
        HeaderCase{"OffsetZeroFindsMz", mz(256, 0, "MZ\0\0"), HeaderVerdict::DosProgram},
        HeaderCase{"NewExecutable", mz(256, 0x80, "NE\0\0"), HeaderVerdict::SixteenBit},
        HeaderCase{"LinearExecutable", mz(256, 0x80, "LE\0\0"), HeaderVerdict::SixteenBit},
        HeaderCase{"LX", mz(256, 0x80, "LX\0\0"), HeaderVerdict::UnknownFormat},
        HeaderCase{"PeWithoutZeros", mz(256, 0x80, "PE\0X"), HeaderVerdict::UnknownFormat},
        HeaderCase{"Garbage", mz(256, 0x80, "ABCD"), HeaderVerdict::UnknownFormat},
        HeaderCase{"Pe", mz(256, 0x80, "PE\0\0"), HeaderVerdict::PeImage},
        HeaderCase{"PeEndingTheFile", mz(0x84, 0x80, "PE\0\0"), HeaderVerdict::PeImage},
        HeaderCase{"Pe32", test::build_pe({}), HeaderVerdict::PeImage},
        HeaderCase{"Pe32Plus", test::build_pe({true}), HeaderVerdict::PeImage}),
    [](const auto& info) { return std::string(info.param.name); });

// nt_offset is the e_lfanew value stored at offset 60, 0x44 here.
TEST(HeaderTest, AcceptedImageGivesItsHeaderOffset) {
  const Bytes b = mz(256, 0x44, "PE\0\0");
  EXPECT_EQ(ReadHeaderVerdict(ByteView(b.data(), b.size())).nt_offset, 0x44u);
}

// The texts are compared byte for byte as stored, so re-encoding these literals would fail.
// PeImage and NotMz, the verdicts refused or accepted without a box, carry no text.
TEST(HeaderTest, RefusalTextsAreTheGbkBytes) {
  EXPECT_STREQ(RefusalText(HeaderVerdict::SixteenBit), "\xB2\xBB\xD6\xA7\xB3\xD6\x31\x36\xCE\xBB\xBF\xC9\xD6\xB4\xD0\xD0\xCE\xC4\xBC\xFE");
  EXPECT_STREQ(RefusalText(HeaderVerdict::DosProgram), "\xB2\xBB\xD6\xA7\xB3\xD6\x44\x4F\x53\xBF\xC9\xD6\xB4\xD0\xD0\xCE\xC4\xBC\xFE");
  EXPECT_STREQ(RefusalText(HeaderVerdict::UnknownFormat), "\xCE\xB4\xD6\xAA\xCE\xC4\xBC\xFE\xB8\xF1\xCA\xBD");
  EXPECT_STREQ(kRefusalCaption, "\xBC\xEC\xB2\xE2\xCA\xA7\xB0\xDC");
  EXPECT_EQ(RefusalText(HeaderVerdict::PeImage), nullptr);
  EXPECT_EQ(RefusalText(HeaderVerdict::NotMz), nullptr);
}

}  // namespace
}  // namespace qorvix
