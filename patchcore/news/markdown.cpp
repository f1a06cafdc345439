#include "patchcore/news/markdown.h"

#include <dlfcn.h>
#include <md4c.h>

#include <cstdint>
#include <vector>

#include "patchcore/news/html_entities.h"
#include "patchcore/news/markdown_tree.h"

namespace patchcore::news {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// md4c's callbacks turned into the tree's events: the document block is not counted, a
// thematic break is one rule, a code span (enter, text, leave) is one inline code, and
// entities and NUL characters are decoded here because md4c passes them through as written.
//
// md4c 0.4.8 can also leave spans it never entered, and enter spans it never leaves (found
// by fuzzing: "- [](*******)**********" leaves four). The tree's nesting bound counts starts
// against ends, so an unmatched end would let a later element nest past it, and would close
// the list item around it. Only an end that closes an open element is passed on; elements
// still open inside it are closed first.
struct Adapter {
  MarkdownTree tree;
  std::string_view input;
  bool in_code_span = false;
  std::string code_span;

  struct Open {
    bool span;
    int type;  // MD_BLOCKTYPE or MD_SPANTYPE
  };
  std::vector<Open> open;

  static Adapter& of(void* user) { return *static_cast<Adapter*>(user); }

  // md4c 0.4.8 can hand over a text whose size it read from memory it never initialised,
  // and a text that starts past the end of the input (both found by fuzzing). Every text
  // lies inside the input, apart from md4c's own short constants (line breaks, and code
  // indentation in pieces of at most 16 blanks), which live in md4c's own image; anything
  // else is dropped rather than read.
  static constexpr std::size_t kLongestConstant = 16;
  bool plausible(const char* data, std::size_t size) const {
    const auto begin = reinterpret_cast<std::uintptr_t>(input.data());
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    if (at >= begin && at <= begin + input.size()) return size <= begin + input.size() - at;
    return size <= kLongestConstant && in_md4c_image(data);
  }

  static bool in_md4c_image(const void* address) {
    static const void* const md4c_base = [] {
      Dl_info info{};
      return dladdr(reinterpret_cast<const void*>(&md_parse), &info) != 0 ? info.dli_fbase : nullptr;
    }();
    Dl_info info{};
    return md4c_base != nullptr && dladdr(address, &info) != 0 && info.dli_fbase == md4c_base;
  }

  std::string attribute_text(const MD_ATTRIBUTE& attribute) const {
    std::string out;
    if (attribute.size == 0 || attribute.substr_offsets == nullptr || attribute.size > input.size()) return out;
    for (unsigned i = 0; attribute.substr_offsets[i] < attribute.size; ++i) {
      const MD_OFFSET from = attribute.substr_offsets[i], to = attribute.substr_offsets[i + 1];
      if (to < from || to > attribute.size) break;
      const std::string_view piece(attribute.text + from, to - from);
      switch (attribute.substr_types[i]) {
        case MD_TEXT_ENTITY: out += decode_entity(piece); break;
        case MD_TEXT_NULLCHAR: out += kReplacement; break;
        default: out += piece; break;
      }
    }
    return out;
  }

  static int enter_block(MD_BLOCKTYPE type, void* detail, void* user) {
    auto& self = of(user);
    auto& tree = self.tree;
    if (type != MD_BLOCK_DOC && type != MD_BLOCK_HR) self.open.push_back({false, type});
    switch (type) {
      case MD_BLOCK_DOC: break;
      case MD_BLOCK_HR: tree.rule(); break;
      case MD_BLOCK_QUOTE: tree.start(Element::Quote); break;
      case MD_BLOCK_UL: tree.start(Element::List, 0, false); break;
      case MD_BLOCK_OL: tree.start(Element::List, 0, true); break;
      case MD_BLOCK_LI: tree.start(Element::Item); break;
      case MD_BLOCK_H:
        tree.start(Element::Heading, static_cast<std::uint8_t>(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level));
        break;
      case MD_BLOCK_CODE: tree.start(Element::CodeBlock); break;
      case MD_BLOCK_P: tree.start(Element::Paragraph); break;
      default: tree.start(Element::Other); break;
    }
    return 0;
  }

  static Element block_element(MD_BLOCKTYPE type) {
    switch (type) {
      case MD_BLOCK_QUOTE: return Element::Quote;
      case MD_BLOCK_UL:
      case MD_BLOCK_OL: return Element::List;
      case MD_BLOCK_LI: return Element::Item;
      case MD_BLOCK_H: return Element::Heading;
      case MD_BLOCK_CODE: return Element::CodeBlock;
      case MD_BLOCK_P: return Element::Paragraph;
      default: return Element::Other;
    }
  }

  // Passes on the end of the innermost open element of that kind and type, closing what is
  // open inside it first; an end with no such element is dropped. A span's search stops at
  // its block.
  void leave(bool span, int type) {
    std::size_t at = open.size();  // one past the element that ends
    for (;; --at) {
      if (at == 0) return;
      const Open& element = open[at - 1];
      if (element.span == span && element.type == type) break;
      if (span && !element.span) return;
    }
    while (open.size() >= at) {
      const Open element = open.back();
      open.pop_back();
      if (element.span) end_span(static_cast<MD_SPANTYPE>(element.type));
      else tree.end(block_element(static_cast<MD_BLOCKTYPE>(element.type)));
    }
  }

  static int leave_block(MD_BLOCKTYPE type, void*, void* user) {
    if (type != MD_BLOCK_DOC && type != MD_BLOCK_HR) of(user).leave(false, type);
    return 0;
  }

  static int enter_span(MD_SPANTYPE type, void* detail, void* user) {
    auto& self = of(user);
    self.open.push_back({true, type});
    switch (type) {
      case MD_SPAN_CODE:
        self.in_code_span = true;
        self.code_span.clear();
        break;
      case MD_SPAN_EM: self.tree.start(Element::Emphasis); break;
      case MD_SPAN_STRONG: self.tree.start(Element::Strong); break;
      case MD_SPAN_A:
        self.tree.start(Element::Link, 0, false, self.attribute_text(static_cast<MD_SPAN_A_DETAIL*>(detail)->href));
        break;
      case MD_SPAN_IMG:
        self.tree.start(Element::Image, 0, false, self.attribute_text(static_cast<MD_SPAN_IMG_DETAIL*>(detail)->src));
        break;
      default: self.tree.start(Element::Other); break;
    }
    return 0;
  }

  static int leave_span(MD_SPANTYPE type, void*, void* user) {
    of(user).leave(true, type);
    return 0;
  }

  void end_span(MD_SPANTYPE type) {
    switch (type) {
      case MD_SPAN_CODE:
        in_code_span = false;
        tree.inline_code(std::move(code_span));
        code_span.clear();
        break;
      case MD_SPAN_EM: tree.end(Element::Emphasis); break;
      case MD_SPAN_STRONG: tree.end(Element::Strong); break;
      case MD_SPAN_A: tree.end(Element::Link); break;
      case MD_SPAN_IMG: tree.end(Element::Image); break;
      default: tree.end(Element::Other); break;
    }
  }

  static int text(MD_TEXTTYPE type, const MD_CHAR* data, MD_SIZE size, void* user) {
    auto& self = of(user);
    if (!self.plausible(data, size)) return 0;
    const std::string_view piece(data, size);
    if (self.in_code_span) {
      if (type == MD_TEXT_NULLCHAR) self.code_span += kReplacement;
      else if (type == MD_TEXT_SOFTBR || type == MD_TEXT_BR) self.code_span += ' ';
      else self.code_span += piece;
      return 0;
    }
    switch (type) {
      case MD_TEXT_NORMAL:
      case MD_TEXT_CODE: self.tree.text(std::string(piece)); break;
      case MD_TEXT_NULLCHAR: self.tree.text(std::string(kReplacement)); break;
      case MD_TEXT_ENTITY: self.tree.text(decode_entity(piece)); break;
      case MD_TEXT_SOFTBR: self.tree.soft_break(); break;
      case MD_TEXT_BR: self.tree.hard_break(); break;
      default: break;  // raw HTML and everything else is dropped
    }
    return 0;
  }
};

}  // namespace

std::vector<Block> render_markdown(std::string_view markdown, const ImageResolver& resolve_image) {
  if (markdown.empty()) return {};
  Adapter adapter{MarkdownTree(resolve_image), markdown, false, {}, {}};
  MD_PARSER parser{};
  parser.flags = 0;  // CommonMark without extensions: tables, strikethrough and the like stay text
  parser.enter_block = &Adapter::enter_block;
  parser.leave_block = &Adapter::leave_block;
  parser.enter_span = &Adapter::enter_span;
  parser.leave_span = &Adapter::leave_span;
  parser.text = &Adapter::text;
  md_parse(markdown.data(), static_cast<MD_SIZE>(markdown.size()), &parser, &adapter);
  return adapter.tree.finish();
}

}  // namespace patchcore::news
