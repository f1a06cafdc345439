// Any text through the Markdown converter: never a crash, never a tree deeper than the
// nesting bound, and images only where the resolver answered.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "patchcore/news/markdown.h"

namespace {

using patchcore::news::Block;
using patchcore::news::Inline;

void check_inlines(const std::vector<Inline>& inlines, int depth) {
  if (depth > 32) std::abort();
  for (const auto& node : inlines) {
    if (node.kind == Inline::Kind::Image && node.src != "cache/news/ok.png") std::abort();
    if (node.kind == Inline::Kind::Link && node.href.find("://") == std::string::npos) std::abort();
    check_inlines(node.c, depth + 1);
  }
}

void check_blocks(const std::vector<Block>& blocks, int depth) {
  if (depth > 32) std::abort();
  for (const auto& block : blocks) {
    check_inlines(block.c, depth + 1);
    check_blocks(block.blocks, depth + 1);
    for (const auto& item : block.items) check_blocks(item, depth + 2);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto tree = patchcore::news::render_markdown(text, [](std::string_view destination) {
    return destination == "ok.png" ? std::optional<std::string>("cache/news/ok.png") : std::nullopt;
  });
  check_blocks(tree, 0);
  return 0;
}
