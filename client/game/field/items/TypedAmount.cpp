/*
 * Reads typed text as a 32-bit amount, reporting separately whether it is a number and whether it
 * fits.
 */
#include "game/field/items/TypedAmount.h"

#include <algorithm>
#include <limits>

TypedAmount ReadTypedAmount(std::string& text) {
  std::replace(text.begin(), text.end(), '%', '!');
  TypedAmount amount;
  amount.number = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!amount.number) return amount;
  // Leading zeros do not count towards the ten digits: "00042" leaves two, and "000" leaves none
  // and reads as 0.
  const size_t first = std::min(text.find_first_not_of('0'), text.size());
  if (text.size() - first > 10) return amount;
  int64_t value = 0;
  for (size_t i = first; i < text.size(); ++i) value = value * 10 + (text[i] - '0');
  if (value > std::numeric_limits<int32_t>::max()) return amount;
  amount.fits = true;
  amount.value = static_cast<int32_t>(value);
  return amount;
}
