#pragma once
#include <string>

// Removes blanks, tabs, carriage returns and line feeds from both ends, in place.
void TrimWhitespace(std::string& text);
