// CVesk where the loader finds no qorvixdll.dll: construction succeeds, every
// forwarder answers 0, and destruction releases nothing.
#include <gtest/gtest.h>

#include <memory>

#include "CVesk.h"

namespace {

TEST(BindingWithoutALibrary, AnswersZeroEverywhere) {
  ASSERT_EQ(GetFileAttributesA("qorvixdll.dll"), INVALID_FILE_ATTRIBUTES) << "a DLL in the working folder";
  auto vesk = std::make_unique<CVesk>();
  EXPECT_EQ(GetModuleHandleA("qorvixdll"), nullptr);

  EXPECT_EQ(vesk->ScanFile("C:\\windows\\system32\\kernel32.dll"), 0);
  EXPECT_EQ(vesk->ScanFile(""), 0);
  EXPECT_FALSE(vesk->CheckMultiHead());
  EXPECT_FALSE(vesk->CheckExeLoader());
  EXPECT_FALSE(vesk->CheckRegEdit());
  EXPECT_FALSE(vesk->CheckNetwork());
  vesk.reset();
  EXPECT_EQ(GetModuleHandleA("qorvixdll"), nullptr);
}

}  // namespace
