// Markdown to the page's block tree: the shapes CommonMark texts give, and hostile texts
// that must never bring markup, script addresses or unbounded nesting into the tree.
#include <gtest/gtest.h>

#include <algorithm>

#include "patchcore/news/markdown.h"

namespace {

using namespace patchcore::news;
using B = Block;
using I = Inline;

// Stands in for the image lookup while render_markdown runs over short texts and its block tree is
// compared with one built by hand. known.png becomes a cache path; any other address gives no
// value, on which the image is replaced by its alt text. md passes this resolver on each call, and
// para and text build the expected trees. For hostile input the later tests give up exact trees
// and measure depth instead, counting the parser's elements rather than tree nodes.
std::optional<std::string> resolve_known(std::string_view destination) {
  if (destination == "known.png") return std::string("cache/news/known.png");
  return std::nullopt;
}

std::vector<Block> md(std::string_view text) { return render_markdown(text, resolve_known); }

std::vector<Block> para(std::vector<Inline> c) { return {B::para(std::move(c))}; }
std::vector<Inline> text(std::string s) { return {I::text(std::move(s))}; }

// Loose and tight lists give the same tree, with each item's text in a paragraph, and the number
// an ordered list starts at is not kept. An empty heading disappears, but an empty quote or list
// item stays. The fence indented by two takes two spaces off its content, so 40 become 38. Tables,
// strikethrough and task boxes remain plain text.
TEST(Markdown, BlockShapes) {
  struct Case {
    std::string in;
    std::vector<Block> out;
  } cases[] = {
      {"", {}},
      {"  \n\n \t\n", {}},
      {"# Titulo", {B::heading(1, text("Titulo"))}},
      {"Titulo\n===", {B::heading(1, text("Titulo"))}},
      {"Titulo\n---", {B::heading(2, text("Titulo"))}},
      {"###### seis", {B::heading(6, text("seis"))}},
      {"#", {}},
      {"um\ndois", para(text("um dois"))},
      {"um  \ndois", para({I::text("um"), I::line_break(), I::text("dois")})},
      {"- a\n- b", {B::list(false, {para(text("a")), para(text("b"))})}},
      {"- a\n\n- b", {B::list(false, {para(text("a")), para(text("b"))})}},
      {"3. tres\n4. quatro", {B::list(true, {para(text("tres")), para(text("quatro"))})}},
      {"-\n- b", {B::list(false, {{}, para(text("b"))})}},
      {"> citado", {B::quote(para(text("citado")))}},
      {">", {B::quote({})}},
      {"```js\nlet a = 1;\n  b\n```", {B::code("let a = 1;\n  b\n")}},
      {"  ```\n" + std::string(40, ' ') + "fundo\n  ```", {B::code(std::string(38, ' ') + "fundo\n")}},
      {"```\n```", {B::code("")}},
      {"    indentado", {B::code("indentado\n")}},
      {"***", {B::rule()}},
      {"a\n\n---\n\nb", {B::para(text("a")), B::rule(), B::para(text("b"))}},
      {"~~riscado~~ | a | b |\n|---|---|\n- [ ] tarefa",
       {B::para(text("~~riscado~~ | a | b | |---|---|")), B::list(false, {para(text("[ ] tarefa"))})}},
      {"# *[**x**](https://a.b)*",
       {B::heading(1, {I::em({I::link("https://a.b", {I::strong(text("x"))})})})}},
  };
  for (const auto& c : cases) EXPECT_EQ(md(c.in), c.out) << c.in;
}

// A link survives for http and https, in capitals too, and keeps its address as written; with ftp,
// mailto, a relative path or an anchor just its text is left. An unresolved image with empty alt
// text leaves nothing, so a paragraph holding just that disappears. Alt text is flattened:
// emphasis, code and a nested image give their words.
TEST(Markdown, InlineShapes) {
  struct Case {
    std::string in;
    std::vector<Block> out;
  } cases[] = {
      {"*em* e **forte** e `co  de`",
       para({I::em(text("em")), I::text(" e "), I::strong(text("forte")), I::text(" e "), I::code("co  de")})},
      {"[site](https://example.org/a?b=1)", para({I::link("https://example.org/a?b=1", text("site"))})},
      {"[site](HTTPS://EXAMPLE.ORG)", para({I::link("HTTPS://EXAMPLE.ORG", text("site"))})},
      {"[x](http://a) [y](ftp://a) [z](mailto:a@b.c) [w](../rel) [v](#anchor)",
       para({I::link("http://a", text("x")), I::text(" y z w v")})},
      {"<https://auto.link>", para({I::link("https://auto.link", text("https://auto.link"))})},
      {"![alt **forte**](known.png)", para({I::image("cache/news/known.png", "alt forte")})},
      {"antes ![texto alt](other.png) depois", para(text("antes texto alt depois"))},
      {"![](other.png)", {}},
      {"a ![](other.png)", para(text("a "))},
      {"![a `b` ![c](known.png)](known.png)", para({I::image("cache/news/known.png", "a b c")})},
      {"- ![x](known.png)", {B::list(false, {para({I::image("cache/news/known.png", "x")})})}},
  };
  for (const auto& c : cases) EXPECT_EQ(md(c.in), c.out) << c.in;
}

TEST(Markdown, EntitiesAndNulAreDecodedEverywhere) {
  // &ngE; is one entity that yields two code points. Zero, a number past U+10FFFF and a surrogate
  // become U+FFFD, while an unknown name stays as typed.
  EXPECT_EQ(md("&amp; &eacute; &#233; &#xE9; &ngE; &bogus; &#0; &#x110000; &#xD800;"),
            para(text("& \u00e9 \u00e9 \u00e9 \u2267\u0338 &bogus; \uFFFD \uFFFD \uFFFD")));
  // The length is needed, since the literal alone would end at the NUL.
  EXPECT_EQ(md(std::string("a\0b", 3)), para(text("a\uFFFDb")));
  // A scheme written with entities is decoded before the link check.
  EXPECT_EQ(md("[x](jav&#x61;script:alert(1)) [y](&#104;ttps://ok)"),
            para({I::text("x "), I::link("https://ok", text("y"))}));
  // The resolver is given the decoded name, or known.png wouldn't be found.
  EXPECT_EQ(md("![k](kn&#111;wn.png)"), para({I::image("cache/news/known.png", "k")}));
  EXPECT_EQ(md("&lt; &#x;"), para(text("< &#x;")));
}

// Inline tags go and the words between them stay, but an HTML block goes with its content: *x*
// inside the div is lost. A comment block ends on the line with its closing mark, so text on the
// next line is kept.
TEST(Markdown, RawHtmlNeverReachesTheTree) {
  struct Case {
    std::string in;
    std::vector<Block> out;
  } cases[] = {
      {"um <b>forte</b> dois", para(text("um forte dois"))},
      {"<div onclick=\"play()\">\n*x*\n</div>", {}},
      {"<script>window.ipc.postMessage('{\"cmd\":\"play\"}')</script>", {}},
      {"<b></b><i></i>", {}},
      {"<img src=x onerror=alert(1)>", {}},
      {"[a](javascript:alert(1)) [b](data:text/html,<script>x</script>) [c](JaVaScRiPt:x)", para(text("a b c"))},
      {"![x](javascript:alert(1))", para(text("x"))},
      {"<!-- comentario -->\ntexto", para(text("texto"))},
  };
  for (const auto& c : cases) EXPECT_EQ(md(c.in), c.out) << c.in;
}

TEST(Markdown, NestingStopsAtThirtyTwoLevels) {
  std::vector<Block> quotes = {};
  // Built from the inside out, starting with an empty list, so the innermost quote is empty: the
  // other eight marks and the word are dropped.
  for (int i = 0; i < 32; ++i) quotes = {B::quote(std::move(quotes))};
  EXPECT_EQ(md(std::string(40, '>') + " palavra"), quotes);

  // 31 quotes leave room for one paragraph; its emphasis goes one level too deep.
  std::vector<Block> inner = para(text("a "));
  for (int i = 0; i < 31; ++i) inner = {B::quote(std::move(inner))};
  EXPECT_EQ(md(std::string(31, '>') + " a *b*"), inner);
}

// The parser's elements around the deepest non-empty inline list, counting each paragraph
// as one (a list item's loose text gets a paragraph of the converter's own, so 33 is the most).
int deepest_inlines(const std::vector<Inline>& inlines, int depth) {
  // An empty list counts as 0, so an element left without content does not add to the result.
  int most = inlines.empty() ? 0 : depth;
  for (const auto& node : inlines) most = std::max(most, deepest_inlines(node.c, depth + 1));
  return most;
}
int deepest_inlines(const std::vector<Block>& blocks, int depth) {
  int most = 0;
  for (const auto& b : blocks) {
    most = std::max({most, deepest_inlines(b.c, depth + 1), deepest_inlines(b.blocks, depth + 1)});
    // A list and its item are two levels: for "- a" the paragraph is the third, and the result is
    // 3.
    for (const auto& item : b.items) most = std::max(most, deepest_inlines(item, depth + 2));
  }
  return most;
}

// An empty link around a run of emphasis marks, then more marks: a parser once ended spans
// here it never started; the list item must stay whole and nesting within the bound.
TEST(Markdown, EndsOfElementsNeverStartedChangeNothing) {
  const std::string stray_ends = "- [](*******)";
  const auto short_tree = md(stray_ends + std::string(10, '*'));
  ASSERT_EQ(short_tree.size(), 1u);
  EXPECT_EQ(short_tree[0].kind, Block::Kind::List);
  EXPECT_EQ(short_tree[0].items.size(), 1u);

  // 0xD3 alone is an incomplete UTF-8 sequence, set between runs of marks. The exact tree is left
  // open; its single outer list and its depth are checked.
  const auto deep = md(stray_ends + std::string(52, '*') + "\xd3" + std::string(23, '*') + "}" + std::string(36, '*'));
  ASSERT_EQ(deep.size(), 1u);
  EXPECT_EQ(deep[0].kind, Block::Kind::List);
  EXPECT_LE(deepest_inlines(deep, 0), 33);
}

// Deeply nested, huge or random input must end with a bounded tree, under the sanitizers.
TEST(Markdown, HostileCorpusStaysBounded) {
  // A std::function, because the lambda has to call itself. Inline nodes are not counted here.
  std::function<int(const std::vector<Block>&)> depth = [&](const std::vector<Block>& blocks) {
    int most = 0;  // the parser's elements: a quote is one level, a list and its item two
    for (const auto& b : blocks) {
      if (b.kind == Block::Kind::Quote) most = std::max(most, 1 + depth(b.blocks));
      for (const auto& item : b.items) most = std::max(most, 2 + depth(item));
    }
    return most;
  };
  std::string junk(512 * 1024, '\0');
  std::uint32_t seed = 12345;
  for (char& c : junk) {
    // The arithmetic wraps at 32 bits, which is defined for unsigned values. The index comes from
    // the high bits because the low bits of such a generator repeat quickly. 27 is the number of
    // characters in the string, counting its embedded NUL.
    seed = seed * 1103515245 + 12345;
    c = "*_[]()!<>`#-+>&;\\ \nab1.\x00\xc3\xa9\xff"[(seed >> 16) % 27];
  }
  const std::string inputs[] = {
      std::string(10000, '*') + "x" + std::string(10000, '*'),
      std::string(10000, '_') + "x",
      std::string(5000, '[') + "x" + std::string(5000, ']') + "(https://a)",
      std::string(2000, '-') + " x",
      [] { std::string s; for (int i = 0; i < 100; ++i) s += std::string(i * 2, ' ') + "- x\n"; return s; }(),
      [] { std::string s; for (int i = 0; i < 3000; ++i) s += "![a](known.png)"; return s; }(),
      junk,
  };
  for (const auto& in : inputs) {
    const auto tree = md(in);
    // The indented input asks for 100 nested lists; at two levels each, the limit of 32 leaves
    // room for 16.
    EXPECT_LE(depth(tree), 32);
  }
}

}  // namespace
