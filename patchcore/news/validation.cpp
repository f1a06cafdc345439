/*
 * Checks a news index and stops at the first broken rule. `validate_index` passes one set of slugs
 * through `validate_post` for each post, where small yes-or-no helpers judge the fields and the
 * failure text is built around the slug.
 */
#include "patchcore/news/validation.h"

#include <set>
#include <string>

#include "patchcore/news/asset_path.h"
#include "patchcore/news/post_date.h"
#include "patchcore/text/text.h"

namespace patchcore::news {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// `group_open` is true just after a digit, so a dot needs a digit before it and the slug must end
// in one: "patch-1.2" passes, "patch-1..2", "patch-1." and "patch-" do not.
bool is_patch_slug(std::string_view slug) {
  constexpr std::string_view kPrefix = "patch-";
  if (slug.size() < kPrefix.size() || slug.substr(0, kPrefix.size()) != kPrefix) return false;
  const auto groups = slug.substr(kPrefix.size());
  bool group_open = false;
  for (char c : groups) {
    if (is_digit(c)) {
      group_open = true;
    } else if (c == '.' && group_open) {
      group_open = false;
    } else {
      return false;
    }
  }
  return group_open;
}

// An empty slug would pass here; `check_slug` has already tested the length and the outer hyphens.
bool is_plain_slug(std::string_view slug) {
  if (slug.size() >= 6 && slug.substr(0, 6) == "patch-") return false;
  for (char c : slug)
    if (!((c >= 'a' && c <= 'z') || is_digit(c) || c == '-')) return false;
  return true;
}

bool title_ok(std::string_view title) {
  // The limit counts code points, not bytes: "ação" is 4, though 6 bytes long. A title that is
  // empty or only white space fails.
  const auto code_points = text::decode_utf8_lossy(title);
  if (code_points.size() > 120) return false;
  for (char32_t c : code_points)
    if (!text::is_white_space(c)) return true;
  return false;
}

bool is_asset_with(const std::string& path, bool image) {
  const auto name = parse_asset_path(path);
  return name && (image ? is_image_extension(name->extension) : name->extension == "md");
}

bool url_ok(std::string_view url) {
  // Case matters here, unlike in the Markdown link test. `substr` from 0 merely shortens on a
  // short string, so the second comparison needs no length check.
  return (url.size() >= 7 && url.substr(0, 7) == "http://") || url.substr(0, 8) == "https://";
}

Status fail(std::string message) { return UpdateError::other(std::move(message)); }

Status validate_post(const NewsPost& post, std::set<std::string>& seen) {
  const std::string quoted = "'" + post.slug + "'";
  // The slug comes first because the later messages use it to name the post.
  if (!check_slug(post.slug, post.kind)) return fail("slug invalido: " + quoted);
  if (!seen.insert(post.slug).second) return fail("slug repetido: " + quoted);
  if (!title_ok(post.title)) return fail("titulo invalido em " + quoted);
  // An absent or empty summary is accepted.
  if (post.summary && text::decode_utf8_lossy(*post.summary).size() > 300)
    return fail("resumo longo demais em " + quoted);
  if (const auto date = parse_post_date(post.date); !date.ok())
    return fail("data invalida em " + quoted + ": " + date.error().text());
  if (!is_asset_with(post.body, false)) return fail("corpo invalido em " + quoted + ": " + post.body);
  if (post.cover && !is_asset_with(*post.cover, true)) return fail("capa invalida em " + quoted + ": " + *post.cover);
  for (const auto& [key, value] : post.assets)
    if (!is_asset_with(value, true)) return fail("imagem invalida em " + quoted + ": " + value);
  if (post.url && !url_ok(*post.url)) return fail("link invalido em " + quoted + ": " + *post.url);
  return success();
}

}  // namespace

bool check_slug(std::string_view slug, NewsKind kind) {
  // The length test must come first, since `front` and `back` are undefined on an empty view.
  if (slug.size() < 3 || slug.size() > 80 || slug.front() == '-' || slug.back() == '-') return false;
  return kind == NewsKind::Patch ? is_patch_slug(slug) : is_plain_slug(slug);
}

Status validate_index(const NewsIndex& index) {
  if (index.format != 1) return fail("formato de noticias nao suportado: " + std::to_string(index.format));
  // Lives across the whole loop, so a slug repeated between posts of different kinds is caught
  // too.
  std::set<std::string> seen;
  for (const auto& post : index.posts) PATCHCORE_TRY(validate_post(post, seen));
  return success();
}

}  // namespace patchcore::news
