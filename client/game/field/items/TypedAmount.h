#pragma once
// What the text-input box's OK reads from its edit: an amount of gold, or a short text.
#include <cstdint>
#include <string>

struct TypedAmount {
  bool number = false;  // digits only, at least one
  bool fits = false;    // a number of at most 2147483647, as the amount records carry it
  int32_t value = 0;    // the amount when it fits
};

// Rewrites every '%' of `text` into '!' (the texts go on into formatted lines), then reads
// it as an amount. A number with more than ten digits or above 2147483647 does not fit: the
// amount records hold 32 bits and must never carry a cut-down value.
TypedAmount ReadTypedAmount(std::string& text);
