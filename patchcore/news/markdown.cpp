#include "patchcore/news/markdown.h"

#include <cmark.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "patchcore/news/markdown_tree.h"

namespace patchcore::news {

namespace {

struct FreeNode {
  void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct FreeIter {
  void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
};

std::string or_empty(const char* text) { return text != nullptr ? text : ""; }

// The tree element a node with children opens; the document itself is not counted.
std::optional<Element> container_element(cmark_node_type type) {
  switch (type) {
    case CMARK_NODE_BLOCK_QUOTE: return Element::Quote;
    case CMARK_NODE_LIST: return Element::List;
    case CMARK_NODE_ITEM: return Element::Item;
    case CMARK_NODE_PARAGRAPH: return Element::Paragraph;
    case CMARK_NODE_HEADING: return Element::Heading;
    case CMARK_NODE_EMPH: return Element::Emphasis;
    case CMARK_NODE_STRONG: return Element::Strong;
    case CMARK_NODE_LINK: return Element::Link;
    case CMARK_NODE_IMAGE: return Element::Image;
    default: return std::nullopt;
  }
}

void enter_container(MarkdownTree& tree, cmark_node* node, Element element) {
  switch (element) {
    case Element::Heading:
      tree.start(element, static_cast<std::uint8_t>(cmark_node_get_heading_level(node)));
      return;
    case Element::List: tree.start(element, 0, cmark_node_get_list_type(node) == CMARK_ORDERED_LIST); return;
    case Element::Link:
    case Element::Image: tree.start(element, 0, false, or_empty(cmark_node_get_url(node))); return;
    default: tree.start(element); return;
  }
}

// Nodes without children come as one event: the code block becomes its own start, text and
// end so that the tree counts it like any other block; raw HTML is dropped.
void leaf(MarkdownTree& tree, cmark_node* node) {
  switch (cmark_node_get_type(node)) {
    case CMARK_NODE_TEXT: tree.text(or_empty(cmark_node_get_literal(node))); return;
    case CMARK_NODE_CODE: tree.inline_code(or_empty(cmark_node_get_literal(node))); return;
    case CMARK_NODE_SOFTBREAK: tree.soft_break(); return;
    case CMARK_NODE_LINEBREAK: tree.hard_break(); return;
    case CMARK_NODE_THEMATIC_BREAK: tree.rule(); return;
    case CMARK_NODE_CODE_BLOCK:
      tree.start(Element::CodeBlock);
      tree.text(or_empty(cmark_node_get_literal(node)));
      tree.end(Element::CodeBlock);
      return;
    default: return;
  }
}

}  // namespace

std::vector<Block> render_markdown(std::string_view markdown, const ImageResolver& resolve_image) {
  if (markdown.empty()) return {};
  // CommonMark without extensions (tables, strikethrough and the like stay text); entities,
  // backslash escapes and NUL characters arrive decoded in texts and destinations alike.
  const std::unique_ptr<cmark_node, FreeNode> document(
      cmark_parse_document(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT));
  MarkdownTree tree(resolve_image);
  if (!document) return tree.finish();
  const std::unique_ptr<cmark_iter, FreeIter> iter(cmark_iter_new(document.get()));
  for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
    cmark_node* node = cmark_iter_get_node(iter.get());
    const auto element = container_element(cmark_node_get_type(node));
    if (!element) {
      if (event == CMARK_EVENT_ENTER) leaf(tree, node);
    } else if (event == CMARK_EVENT_ENTER) {
      enter_container(tree, node, *element);
    } else {
      tree.end(*element);
    }
  }
  return tree.finish();
}

}  // namespace patchcore::news
