#pragma once
// Builds the block tree from a parser's stream of events: a stack of open frames, text
// merged as it arrives, paragraphs opened for loose inline content, and a depth bound
// past which an element is skipped with everything inside it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "patchcore/news/blocks.h"
#include "patchcore/news/markdown.h"

namespace patchcore::news {

enum class Element : std::uint8_t { Paragraph, Heading, Quote, CodeBlock, List, Item, Emphasis, Strong, Link, Image };

class MarkdownTree {
public:
  static constexpr int kMaxDepth = 32;

  explicit MarkdownTree(const ImageResolver& resolve_image);

  // `level` for a heading, `ordered` for a list, `destination` for a link or an image.
  void start(Element element, std::uint8_t level = 0, bool ordered = false, std::string destination = {});
  void end(Element element);
  void text(std::string s);
  void inline_code(std::string s);
  void soft_break();
  void hard_break();
  void rule();
  // Drops what is still open and returns the document's blocks.
  std::vector<Block> finish();

private:
  enum class FrameKind : std::uint8_t { Document, Quote, Item, List, Inline, Image, Code };
  enum class Role : std::uint8_t { Paragraph, Heading, Implicit, Strong, Em, Link };
  struct Frame {
    FrameKind kind = FrameKind::Document;
    Role role = Role::Paragraph;
    std::uint8_t level = 0;
    bool ordered = false;
    std::optional<std::string> target;  // a link's accepted href, an image's resolved src
    std::vector<Block> blocks;
    std::vector<std::vector<Block>> items;
    std::vector<Inline> inlines;
    std::string text;  // an image's alt text, a code block's content
  };

  static Frame make_frame(FrameKind kind, Role role = Role::Paragraph, std::uint8_t level = 0, bool ordered = false);
  bool skipping_event(bool is_start, bool is_end);
  Frame& top() { return stack_.back(); }
  bool top_is_block_container() const;
  void push(Frame frame);
  Frame pop();
  void push_inline(Inline node);
  void add_block(Block block);
  void close_implicit_paragraph();
  void end_inline_container(Element element);

  const ImageResolver& resolve_image_;
  std::vector<Frame> stack_;
  int depth_ = 0;
  int skip_ = 0;
};

}  // namespace patchcore::news
