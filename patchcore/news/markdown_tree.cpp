/*
 * Turns a parser's events into blocks through a stack of open frames. `start` pushes a frame,
 * `text` and the other leaf events fill the top one through `push_inline`, and `end` pops it and
 * hands the finished node to the frame below. Events must arrive in document order, with each end
 * matching its start, because frames are found by position alone. `finish` comes last and moves
 * the result out.
 */
#include "patchcore/news/markdown_tree.h"

#include <algorithm>

namespace patchcore::news {

namespace {

// Flattens a node to the words a reader would see, for use as alt text: `a **b**` in an image's
// description gives "a b". Markup is lost, and a nested image gives its own alt.
void append_plain_text(const Inline& node, std::string& out) {
  switch (node.kind) {
    case Inline::Kind::Text:
    case Inline::Kind::Code: out += node.s; break;
    case Inline::Kind::Image: out += node.alt; break;
    case Inline::Kind::Break: out += ' '; break;
    case Inline::Kind::Strong:
    case Inline::Kind::Em:
    case Inline::Kind::Link:
      for (const auto& child : node.c) append_plain_text(child, out);
      break;
  }
}

// Appends to an inline list, merging neighbouring texts and dropping empty ones.
void append_merged(std::vector<Inline>& list, Inline node) {
  if (node.kind == Inline::Kind::Text) {
    if (node.s.empty()) return;
    if (!list.empty() && list.back().kind == Inline::Kind::Text) {
      list.back().s += node.s;
      return;
    }
  }
  list.push_back(std::move(node));
}

// Only `text` is folded to lower case, so `prefix` must already be written in lower case.
bool starts_with_ascii_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

// The resolver is held by reference, so it must outlive the tree.
MarkdownTree::MarkdownTree(const ImageResolver& resolve_image) : resolve_image_(resolve_image) {
  // This bottom frame is what lets `top()` be used without an emptiness check, since `pop` refuses
  // to remove it.
  stack_.push_back(make_frame(FrameKind::Document));
}

MarkdownTree::Frame MarkdownTree::make_frame(FrameKind kind, Role role, std::uint8_t level, bool ordered) {
  Frame frame;
  frame.kind = kind;
  frame.role = role;
  frame.level = level;
  frame.ordered = ordered;
  return frame;
}

bool MarkdownTree::top_is_block_container() const {
  const auto kind = stack_.back().kind;
  return kind == FrameKind::Document || kind == FrameKind::Quote || kind == FrameKind::Item;
}

void MarkdownTree::push(Frame frame) { stack_.push_back(std::move(frame)); }

MarkdownTree::Frame MarkdownTree::pop() {
  if (stack_.size() <= 1) return make_frame(FrameKind::Code);  // the document frame stays; a stray end finds nothing
  Frame frame = std::move(stack_.back());
  stack_.pop_back();
  return frame;
}

// The top frame decides what becomes of the node: a list drops it, an image keeps its plain text,
// and a code block keeps text only.
void MarkdownTree::push_inline(Inline node) {
  Frame& frame = top();
  switch (frame.kind) {
    case FrameKind::List: return;
    case FrameKind::Inline: append_merged(frame.inlines, std::move(node)); return;
    case FrameKind::Image: append_plain_text(node, frame.text); return;
    case FrameKind::Code:
      if (node.kind == Inline::Kind::Text) frame.text += node.s;
      return;
    case FrameKind::Document:
    case FrameKind::Quote:
    case FrameKind::Item: {
      // Loose content, as in a tight list item, needs a paragraph around it. The new frame stays
      // on top, so the next text joins it until a block starts or the container ends.
      Frame paragraph = make_frame(FrameKind::Inline, Role::Implicit);
      append_merged(paragraph.inlines, std::move(node));
      push(std::move(paragraph));
      return;
    }
  }
}

// A block arriving while a list or an inline frame is on top is dropped.
void MarkdownTree::add_block(Block block) {
  if (top_is_block_container()) top().blocks.push_back(std::move(block));
}

// Does nothing unless an implicit paragraph is on top, so callers need not check first. The frame
// is popped before the block is added, because `add_block` looks at the new top.
void MarkdownTree::close_implicit_paragraph() {
  if (top().kind != FrameKind::Inline || top().role != Role::Implicit) return;
  Frame paragraph = pop();
  if (!paragraph.inlines.empty()) add_block(Block::para(std::move(paragraph.inlines)));
}

// Counts nesting inside a skipped element: an inner start takes 1 to 2, its end back to 1, and the
// skipped element's own end to 0. That last end still answers true, as no frame was pushed for it
// to pop.
bool MarkdownTree::skipping_event(bool is_start, bool is_end) {
  if (skip_ == 0) return false;
  if (is_start) ++skip_;
  if (is_end) --skip_;
  return true;
}

void MarkdownTree::start(Element element, std::uint8_t level, bool ordered, std::string destination) {
  if (skipping_event(true, false)) return;
  // Inline elements count too. With 32 open, the next start is skipped without raising `depth_`,
  // and its swallowed end does not lower it, so the count stays balanced.
  if (depth_ >= kMaxDepth) {
    skip_ = 1;
    return;
  }
  ++depth_;
  switch (element) {
    case Element::Paragraph:
    case Element::Heading:
      close_implicit_paragraph();
      push(make_frame(FrameKind::Inline, element == Element::Heading ? Role::Heading : Role::Paragraph, level));
      return;
    // The loose paragraph must close before the new block opens, or the quote would later be added
    // onto an inline frame and lost.
    case Element::Quote: close_implicit_paragraph(); push(make_frame(FrameKind::Quote)); return;
    case Element::CodeBlock: close_implicit_paragraph(); push(make_frame(FrameKind::Code)); return;
    case Element::List: close_implicit_paragraph(); push(make_frame(FrameKind::List, Role::Paragraph, 0, ordered)); return;
    case Element::Item: close_implicit_paragraph(); push(make_frame(FrameKind::Item)); return;
    // No paragraph is opened here, even directly in a block container: `push_inline` opens one
    // when the finished node comes back at the end.
    case Element::Emphasis: push(make_frame(FrameKind::Inline, Role::Em)); return;
    case Element::Strong: push(make_frame(FrameKind::Inline, Role::Strong)); return;
    case Element::Link: {
      Frame link = make_frame(FrameKind::Inline, Role::Link);
      if (starts_with_ascii_nocase(destination, "http://") || starts_with_ascii_nocase(destination, "https://"))
        link.target = std::move(destination);
      push(std::move(link));
      return;
    }
    case Element::Image: {
      if (top_is_block_container()) push(make_frame(FrameKind::Inline, Role::Implicit));
      Frame image = make_frame(FrameKind::Image);
      // Calling an empty `std::function` would throw, so no resolver counts as no answer.
      image.target = resolve_image_ ? resolve_image_(destination) : std::nullopt;
      push(std::move(image));
      return;
    }
  }
}

void MarkdownTree::end(Element element) {
  if (skipping_event(false, true)) return;
  // Clamped so that a stray end cannot push the count below zero and so allow deeper nesting.
  depth_ = std::max(0, depth_ - 1);
  switch (element) {
    case Element::Paragraph:
    case Element::Heading: {
      close_implicit_paragraph();
      Frame frame = pop();
      // A paragraph or heading left without content yields no block.
      if (frame.kind == FrameKind::Inline && !frame.inlines.empty())
        add_block(element == Element::Heading ? Block::heading(frame.level, std::move(frame.inlines))
                                              : Block::para(std::move(frame.inlines)));
      return;
    }
    case Element::Quote: {
      close_implicit_paragraph();
      Frame frame = pop();
      if (frame.kind == FrameKind::Quote) add_block(Block::quote(std::move(frame.blocks)));
      return;
    }
    case Element::CodeBlock: {
      close_implicit_paragraph();
      Frame frame = pop();
      if (frame.kind == FrameKind::Code) add_block(Block::code(std::move(frame.text)));
      return;
    }
    case Element::List: {
      close_implicit_paragraph();
      Frame frame = pop();
      if (frame.kind == FrameKind::List) add_block(Block::list(frame.ordered, std::move(frame.items)));
      return;
    }
    case Element::Item: {
      close_implicit_paragraph();
      Frame frame = pop();
      // Popping the item leaves its list on top. An item without blocks is still added, so the
      // list keeps its number of entries.
      if (frame.kind == FrameKind::Item && top().kind == FrameKind::List) top().items.push_back(std::move(frame.blocks));
      return;
    }
    case Element::Emphasis:
    case Element::Strong:
    case Element::Link:
    case Element::Image: end_inline_container(element); return;
  }
}

void MarkdownTree::end_inline_container(Element element) {
  Frame frame = pop();
  if (element == Element::Image) {
    if (frame.kind != FrameKind::Image) return;
    if (frame.target) push_inline(Inline::image(std::move(*frame.target), std::move(frame.text)));
    else push_inline(Inline::text(std::move(frame.text)));
    return;
  }
  if (frame.kind != FrameKind::Inline) return;
  if (element == Element::Emphasis) {
    push_inline(Inline::em(std::move(frame.inlines)));
  } else if (element == Element::Strong) {
    push_inline(Inline::strong(std::move(frame.inlines)));
  } else if (frame.target) {
    push_inline(Inline::link(std::move(*frame.target), std::move(frame.inlines)));
  } else {
    // Pushed one by one so the link's text merges with its neighbours: "see ", a refused link
    // "docs" and "." end as the single text "see docs.".
    for (auto& node : frame.inlines) push_inline(std::move(node));
  }
}

void MarkdownTree::text(std::string s) {
  if (!skipping_event(false, false)) push_inline(Inline::text(std::move(s)));
}

void MarkdownTree::inline_code(std::string s) {
  if (!skipping_event(false, false)) push_inline(Inline::code(std::move(s)));
}

// Sent as text so that two lines merge into one node, "a" and "b" becoming "a b".
void MarkdownTree::soft_break() { text(" "); }

void MarkdownTree::hard_break() {
  if (!skipping_event(false, false)) push_inline(Inline::line_break());
}

void MarkdownTree::rule() {
  if (skipping_event(false, false)) return;
  close_implicit_paragraph();
  add_block(Block::rule());
}

std::vector<Block> MarkdownTree::finish() {
  while (stack_.size() > 1) {
    // Keeps loose text lying directly in the document, while an unclosed quote is dropped with the
    // paragraph just added to it. Closing may already reach the document frame, hence the second
    // size check.
    close_implicit_paragraph();
    if (stack_.size() > 1) pop();
  }
  return std::move(stack_.front().blocks);
}

}  // namespace patchcore::news
