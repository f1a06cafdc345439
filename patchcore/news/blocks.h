#pragma once
// The closed tree a Markdown text becomes for the launcher's page: blocks and inlines
// only, never markup. The kinds' order is their tag value.
#include <cstdint>
#include <string>
#include <vector>

namespace patchcore::news {

struct Inline {
  enum class Kind : std::uint8_t { Text = 0, Strong = 1, Em = 2, Code = 3, Link = 4, Image = 5, Break = 6 };
  Kind kind = Kind::Text;
  std::string s;           // Text, Code
  std::string href;        // Link
  std::string src, alt;    // Image
  std::vector<Inline> c;   // Strong, Em, Link

  static Inline text(std::string s) { return {Kind::Text, std::move(s), {}, {}, {}, {}}; }
  static Inline strong(std::vector<Inline> c) { return {Kind::Strong, {}, {}, {}, {}, std::move(c)}; }
  static Inline em(std::vector<Inline> c) { return {Kind::Em, {}, {}, {}, {}, std::move(c)}; }
  static Inline code(std::string s) { return {Kind::Code, std::move(s), {}, {}, {}, {}}; }
  static Inline link(std::string href, std::vector<Inline> c) { return {Kind::Link, {}, std::move(href), {}, {}, std::move(c)}; }
  static Inline image(std::string src, std::string alt) { return {Kind::Image, {}, {}, std::move(src), std::move(alt), {}}; }
  static Inline line_break() { return {Kind::Break, {}, {}, {}, {}, {}}; }
  bool operator==(const Inline&) const = default;
};

struct Block {
  enum class Kind : std::uint8_t { Heading = 0, Para = 1, List = 2, Quote = 3, Code = 4, Rule = 5 };
  Kind kind = Kind::Para;
  std::uint8_t level = 0;                  // Heading: 1 to 6
  std::vector<Inline> c;                   // Heading, Para
  bool ordered = false;                    // List
  std::vector<std::vector<Block>> items;   // List: each item a list of blocks
  std::vector<Block> blocks;               // Quote
  std::string s;                           // Code

  static Block heading(std::uint8_t level, std::vector<Inline> c) { return {Kind::Heading, level, std::move(c), false, {}, {}, {}}; }
  static Block para(std::vector<Inline> c) { return {Kind::Para, 0, std::move(c), false, {}, {}, {}}; }
  static Block list(bool ordered, std::vector<std::vector<Block>> items) { return {Kind::List, 0, {}, ordered, std::move(items), {}, {}}; }
  static Block quote(std::vector<Block> blocks) { return {Kind::Quote, 0, {}, false, {}, std::move(blocks), {}}; }
  static Block code(std::string s) { return {Kind::Code, 0, {}, false, {}, {}, std::move(s)}; }
  static Block rule() { return {Kind::Rule, 0, {}, false, {}, {}, {}}; }
  bool operator==(const Block&) const = default;
};

}  // namespace patchcore::news
