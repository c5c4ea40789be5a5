#include "header_test.h"

namespace qorvix {
namespace {

constexpr uint64_t kElfanewAt = 0x3C;
constexpr uint32_t kNtSignature = 0x00004550;  // "PE\0\0"
constexpr uint16_t kSigMz = 0x5A4D, kSigNe = 0x454E, kSigLe = 0x454C;

// The texts stay GBK bytes: they go to the ANSI message box unchanged.
constexpr char kText16Bit[] = "\xB2\xBB\xD6\xA7\xB3\xD6" "16" "\xCE\xBB\xBF\xC9\xD6\xB4\xD0\xD0\xCE\xC4\xBC\xFE";  // 不支持16位可执行文件
constexpr char kTextDos[] = "\xB2\xBB\xD6\xA7\xB3\xD6" "DOS" "\xBF\xC9\xD6\xB4\xD0\xD0\xCE\xC4\xBC\xFE";           // 不支持DOS可执行文件
constexpr char kTextUnknown[] = "\xCE\xB4\xD6\xAA\xCE\xC4\xBC\xFE\xB8\xF1\xCA\xBD";                          // 未知文件格式

}  // namespace

const char kRefusalCaption[] = "\xBC\xEC\xB2\xE2\xCA\xA7\xB0\xDC";  // 检测失败

HeaderTest ReadHeaderVerdict(ByteView image) {
  uint16_t magic;
  if (!image.read_u16(0, magic) || magic != kSigMz) return {HeaderVerdict::NotMz};

  // An "MZ" file whose e_lfanew is missing, negative or names a signature that
  // does not lie wholly inside the file has no new-style header: a DOS program.
  uint32_t raw_lfanew, signature;
  if (!image.read_u32(kElfanewAt, raw_lfanew) || static_cast<int32_t>(raw_lfanew) < 0 ||
      !image.read_u32(raw_lfanew, signature))
    return {HeaderVerdict::DosProgram};

  if (signature == kNtSignature) return {HeaderVerdict::PeImage, raw_lfanew};
  switch (static_cast<uint16_t>(signature)) {
    case kSigNe:
    case kSigLe: return {HeaderVerdict::SixteenBit};
    case kSigMz: return {HeaderVerdict::DosProgram};
    default: return {HeaderVerdict::UnknownFormat};
  }
}

const char* RefusalText(HeaderVerdict verdict) {
  switch (verdict) {
    case HeaderVerdict::DosProgram: return kTextDos;
    case HeaderVerdict::SixteenBit: return kText16Bit;
    case HeaderVerdict::UnknownFormat: return kTextUnknown;
    case HeaderVerdict::PeImage:
    case HeaderVerdict::NotMz: break;
  }
  return nullptr;
}

}  // namespace qorvix
