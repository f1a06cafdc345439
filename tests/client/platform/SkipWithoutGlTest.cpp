// The pixel suites' missing-GL guard: a skip on a developer's machine, a failure in CI.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "SkipWithoutGl.h"

namespace {

// Runs the guard inside a plain function whose results gtest hands to an array, not to the running
// test, so that an expected failure can itself be checked. SetUp puts one CI setting in the
// environment before the body runs, the body then judges the one captured result, and TearDown
// puts the former value back.
void GuardedBody() { SKIP_WITHOUT_GL() << "no GL here"; }

// The CI variable as a test run may find it; no value means unset.
struct CiSetting {
  const char* name;
  const char* value;
};

void PrintTo(const CiSetting& setting, std::ostream* out) { *out << setting.name; }

class SkipWithoutGl : public ::testing::TestWithParam<CiSetting> {
protected:
  void SetUp() override {
    // Copied into a string because setenv may invalidate the pointer getenv returned. If CI was
    // unset, saved_ stays empty and TearDown unsets it again.
    if (const char* ci = std::getenv("CI")) saved_ = ci;
    if (GetParam().value) {
      setenv("CI", GetParam().value, 1);
    } else {
      unsetenv("CI");
    }
  }
  void TearDown() override {
    if (saved_) {
      setenv("CI", saved_->c_str(), 1);
    } else {
      unsetenv("CI");
    }
  }
  std::optional<std::string> saved_;
};

TEST_P(SkipWithoutGl, FailsUnderCiAndSkipsElsewhere) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter capture(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                        &results);
    GuardedBody();
  }
  ASSERT_EQ(results.size(), 1);
  // Just the exact text "true" calls for a failure; "false", an empty value and an unset CI skip.
  // The null check comes first because a std::string cannot be built from null.
  const bool ci = GetParam().value && std::string(GetParam().value) == "true";
  EXPECT_EQ(results.GetTestPartResult(0).type(),
            ci ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip);
  EXPECT_NE(std::string(results.GetTestPartResult(0).message()).find("no GL here"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CiSettings, SkipWithoutGl,
                         ::testing::Values(CiSetting{"True", "true"}, CiSetting{"Unset", nullptr},
                                           CiSetting{"False", "false"}, CiSetting{"Empty", ""}),
                         [](const auto& setting) { return std::string(setting.param.name); });

}  // namespace
