/*
 * Runs ParseIPv4 over a table of valid and malformed strings, checking both the verdict and what
 * happens to the output.
 */
#include <gtest/gtest.h>

#include "platform/net/Sockets.h"

namespace {

TEST(ParseIPv4, TakesDottedDecimalOnly) {
  struct Case {
    const char* text;
    bool valid;
    uint32_t address;
  };
  const Case cases[] = {
      {"127.0.0.1", true, 0x7F000001}, {"0.0.0.0", true, 0},
      {"255.255.255.255", true, 0xFFFFFFFF}, {"10.20.30.40", true, 0x0A141E28},
      {"", false, 0}, {"1.2.3", false, 0}, {"1.2.3.4.5", false, 0}, {"256.1.1.1", false, 0},
      {"1..2.3", false, 0}, {" 1.2.3.4", false, 0}, {"1.2.3.4 ", false, 0},
      {"1.2.3.-4", false, 0}, {"localhost", false, 0}, {"1000.1.1.1", false, 0},
      {"0001.1.1.1", false, 0},
  };
  for (const Case& c : cases) {
    uint32_t address = 0xDEADBEEF;
    EXPECT_EQ(platform::ParseIPv4(c.text, address), c.valid) << '"' << c.text << '"';
    EXPECT_EQ(address, c.valid ? c.address : 0xDEADBEEF) << '"' << c.text << '"';
  }
}

}  // namespace
