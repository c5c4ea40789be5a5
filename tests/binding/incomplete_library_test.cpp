// CVesk beside a qorvixdll.dll that lacks CheckNetwork: the binding is
// unusable as a whole, nothing reaches the library, and the library stays
// loaded until the binding is destroyed, which releases it exactly once.
#include <gtest/gtest.h>

#include <memory>

#include "CVesk.h"
#include "recording_library.h"

namespace qorvix::test {
namespace {

TEST(BindingToAnIncompleteLibrary, ForwardsNothingAndReleasesTheLibraryOnce) {
  auto vesk = std::make_unique<CVesk>();
  const RecordingLibrary library;
  ASSERT_TRUE(library.found()) << "the recording qorvixdll.dll is not loaded";
  ASSERT_NE(library.entry("ScanFile"), nullptr);
  ASSERT_EQ(library.entry("CheckNetwork"), nullptr) << "this stand-in must lack CheckNetwork";
  library.set_answers(1, 1, 1, 1, 1);

  expect_zero_answers(*vesk);
  EXPECT_EQ(library.calls(), 0);
  EXPECT_EQ(GetModuleHandleA("qorvixdll"), library.module()) << "still loaded while the binding lives";

  vesk.reset();
  EXPECT_EQ(GetModuleHandleA("qorvixdll"), nullptr) << "not released";
}

TEST(BindingToAnIncompleteLibrary, TakesAndGivesBackExactlyOneReference) {
  // The test's own reference keeps the library loaded through the binding's
  // life; a binding that released twice would unload it under the test.
  const HMODULE own = LoadLibraryA("qorvixdll");
  ASSERT_NE(own, nullptr);
  delete new CVesk;
  EXPECT_EQ(GetModuleHandleA("qorvixdll"), own) << "the binding gave back more than it took";
  FreeLibrary(own);
  EXPECT_EQ(GetModuleHandleA("qorvixdll"), nullptr) << "the binding kept a reference";
}

}  // namespace
}  // namespace qorvix::test
