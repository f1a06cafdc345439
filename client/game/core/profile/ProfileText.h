#pragma once
// Small text helpers of the player's own settings files.
#include <string_view>

// Difference of the first differing characters after lowering ASCII 'A'..'Z'; 0 when equal.
int StrCmpNoCase(const char* a, const char* b);
// Removes leading blanks and tabs and trailing blanks, tabs, carriage returns and line feeds.
void TrimInPlace(char* text);
// 1 for "yes", "true", "1", "sim"; 0 for "no", "false", "0", "nao" (any ASCII case); the
// default for anything else, an absent or an empty text.
int ParseProfileFlag(const char* text, int defaultValue);
