// The money, time and result helpers the auction and the exchange share, as tables of
// their edge cases; the notice bar without a scene.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/core/scene/ObjectManager.h"
#include "game/windows/trading/TradingHelpers.h"

namespace {

// The longest result, for INT64_MIN, has 19 digits, 6 dots and a sign, which with the terminator
// makes 27 of the 32 bytes.
std::string Gold(int64_t value) {
  char out[32];
  FormatGold(out, value);
  return out;
}

std::string TimeLeft(int32_t minutes) {
  char out[24];
  FormatTimeLeft(minutes, out, sizeof out);
  return out;
}

// -999 checks that no dot follows the sign, and INT64_MIN has no positive counterpart in 64 bits,
// so simply negating it would fail.
TEST(TradingHelpers, GoldIsGroupedByThreeWithAMinusSign) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},          {999, "999"},           {1000, "1.000"},          {1234567, "1.234.567"},
      {-1234, "-1.234"}, {-999, "-999"},         {2000000000, "2.000.000.000"},
      {INT64_MAX, "9.223.372.036.854.775.807"}, {INT64_MIN, "-9.223.372.036.854.775.808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Gold(value), text) << value;
}

TEST(TradingHelpers, TypedGoldSkipsSeparatorsAndRefusesAnythingElse) {
  const std::pair<const char*, int32_t> cases[] = {
      {"1.500.000", 1500000}, {"1,5", 15},        {" 42 ", 42},          {"2.000.000.000", 2000000000},
      {"2.000.000.001", -1},  {"99999999999999999999", -1},               {"...", -1},
      {"", -1},               {"12a", -1},        {"-5", -1},            {"0", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseGoldAmount(text), value) << text;
  EXPECT_EQ(ParseGoldAmount(nullptr), -1);
}

// The fee is two parts that together make 6.5 percent, each rounded up by itself: a total of 1
// costs 2, not 1. Totals of zero or less cost nothing.
TEST(TradingHelpers, TheFeeRoundsEachPartUp) {
  const std::pair<int64_t, int64_t> cases[] = {
      {100, 7}, {1, 2}, {0, 0}, {-50, 0}, {300, 20}, {1000, 65}, {2000000000, 130000000},
      // Totals two typed boxes can make, and beyond: no product overflows.
      {230584300921369395, 14987979559889011}, {4000000000000000000, 260000000000000000},
      {INT64_MAX, 599519182395560429}, {INT64_MIN, 0},
  };
  for (const auto& [total, fee] : cases) EXPECT_EQ(AuctionFee(total), fee) << total;
}

// The two largest units are shown and the rest is cut off: 4379 minutes are 3 x 1440 + 59, which
// gives "3d 0h".
TEST(TradingHelpers, TimeLeftInDaysHoursOrMinutes) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "< 1m"}, {-5, "< 1m"}, {1, "1m"}, {59, "59m"}, {60, "1h 0m"}, {61, "1h 1m"},
      {1439, "23h 59m"}, {1440, "1d 0h"}, {1500, "1d 1h"}, {4379, "3d 0h"},
  };
  for (const auto& [minutes, text] : cases) EXPECT_EQ(TimeLeft(minutes), text) << minutes;
}

TEST(TradingHelpers, ResultCodesHaveTheirTextsAndTheRestOneFailure) {
  EXPECT_STREQ(AuctionResultText(0), "Pronto.");
  EXPECT_STREQ(AuctionResultText(3), "Gold insuficiente.");
  EXPECT_STREQ(AuctionResultText(10), "Aguarde a operação anterior terminar.");
  EXPECT_STREQ(AuctionResultText(14), "Fale com o Leiloeiro em Velmora para usar o leilão.");
  // 15 is one past the highest code tested above, and the negative codes must not be used as an
  // index.
  for (int32_t code : {-1, 15, 1000, INT32_MIN})
    EXPECT_STREQ(AuctionResultText(code), "Não foi possível concluir a operação.") << code;
}

TEST(TradingHelpers, ANoticeWithoutASceneDoesNothing) {
  // The notice call must run with no scene set; getting past it without a crash is the whole
  // check.
  ASSERT_EQ(g_CurrentScene, nullptr);
  ShowWindowNotice("Gold insuficiente.");
}

}  // namespace
