#pragma once
// Readable text sources of the table files, for the command-line tool. One record per
// line, '#' starts a comment; see docs/formats-tables.md for each kind.
#include <string>
#include <vector>

#include "TableWriters.h"

namespace tables {

// Fields of one source line: words, and key=value pairs whose value may be "quoted".
struct SourceLine {
  int number = 0;
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> fields;
};

std::vector<SourceLine> ReadSourceLines(const std::string& text);

// Builds the named table file from its source; false with a message on a bad source.
bool BuildTable(const std::string& kind, const std::string& source, std::vector<uint8_t>& out,
                std::string& error);

}  // namespace tables
