// CVesk where the loader finds no qorvixdll.dll: construction succeeds, every
// forwarder answers 0, and destruction releases nothing.
#include <gtest/gtest.h>

#include <memory>

#include "CVesk.h"
#include "recording_library.h"

namespace {

TEST(BindingWithoutALibrary, AnswersZeroEverywhere) {
  ASSERT_EQ(GetFileAttributesA("qorvixdll.dll"), INVALID_FILE_ATTRIBUTES) << "a DLL in the working folder";
  auto vesk = std::make_unique<CVesk>();
  EXPECT_EQ(GetModuleHandleA("qorvixdll"), nullptr);

  qorvix::test::expect_zero_answers(*vesk);
  vesk.reset();
  EXPECT_EQ(GetModuleHandleA("qorvixdll"), nullptr);
}

}  // namespace
