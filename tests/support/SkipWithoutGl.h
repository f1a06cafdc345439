#pragma once
// SKIP_WITHOUT_GL() << "why": ends a test that cannot run here because there is no GL
// context or display to draw into. On a developer's machine that is a skip. Under CI=true
// it is a failure: CI always provides one, and a pixel suite that quietly skips there
// would pass without having checked a pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace test_support {

inline bool SkipsFailHere() {
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

inline ::testing::TestPartResult::Type MissingGlOutcome() {
  return SkipsFailHere() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

inline const char* MissingGlNote() {
  return SkipsFailHere() ? "CI=true, where every run must have a GL context and a display: " : "";
}

}  // namespace test_support

#define SKIP_WITHOUT_GL() \
  return GTEST_MESSAGE_(::test_support::MissingGlNote(), ::test_support::MissingGlOutcome())
