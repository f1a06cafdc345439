// A news index payload: read by the document reader, then checked by the news rules. The
// rules must never crash, and the helpers they share must agree with them on every post.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "patchcore/documents/records.h"
#include "patchcore/news/asset_path.h"
#include "patchcore/news/post_date.h"
#include "patchcore/news/validation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchcore;
  auto parsed = NewsIndex::from_json(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.ok()) return 0;
  NewsIndex& index = parsed.value();
  const bool valid = news::validate_index(index).ok();
  for (const auto& post : index.posts) {
    const auto shown = news::format_post_date(post.date);
    // A valid index has only dates that display, and bodies that parse as asset paths.
    if (valid && (!shown.ok() || !news::parse_asset_path(post.body))) std::abort();
    if (shown.ok() && shown->size() != 25) std::abort();
  }
  news::sort_posts(index.posts);
  return 0;
}
