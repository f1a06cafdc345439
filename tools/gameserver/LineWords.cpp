/*
 * Turns a text file into numbered lines of words for a caller's step function. ForEachLine cuts
 * the text at newlines, has Words split each line and calls the step, which can use Number for its
 * numeric words. Errors travel as std::invalid_argument, and ForEachLine adds the line number to
 * them.
 */
#include "LineWords.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gameserver {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    // A comment starts only where a word could start: a#b stays one word. The same holds for
    // quotes, so ab"c is taken literally.
    if (line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        // The backslash is dropped and the next character taken as it is, so \" does not end the
        // word.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        word += line[i];
      }
      if (i == line.size()) throw std::invalid_argument("unterminated quote");
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

long Number(const std::string& word, long low, long high) {
  std::string_view s = word;
  bool negative = false;
  if (!s.empty() && s[0] == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  long value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  // The sign and prefix were removed by hand, so a second minus, as in "--5" or "0x-5", must be
  // refused here: from_chars would accept it. The end test refuses trailing characters such as
  // "12a".
  if (s.empty() || s[0] == '-' || error != std::errc() || end != s.data() + s.size())
    throw std::invalid_argument("not a number: " + word);
  if (negative) value = -value;
  if (value < low || value > high) throw std::invalid_argument("out of range: " + word);
  return value;
}

void ForEachLine(std::string_view text,
                 const std::function<void(const std::vector<std::string>&, int)>& step) {
  int number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The try covers both the splitting and the step, so errors from either get the number; blank
    // lines count too.
    try {
      const auto words = Words(line);
      if (!words.empty()) step(words, number);
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument("line " + std::to_string(number) + ": " + e.what());
    }
  }
}

std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::invalid_argument("cannot read " + path.string());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace gameserver
