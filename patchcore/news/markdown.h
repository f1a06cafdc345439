#pragma once
// Markdown (CommonMark, every extension off) to the page's closed block tree. Raw HTML is
// dropped, links keep only http(s) targets, images appear only where the caller's resolver
// answers, and nesting stops at 32 levels. Never fails.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "patchcore/news/blocks.h"

namespace patchcore::news {

// Given an image's destination as written, the address the page may load, or nothing.
using ImageResolver = std::function<std::optional<std::string>(std::string_view destination)>;

std::vector<Block> render_markdown(std::string_view markdown, const ImageResolver& resolve_image);

}  // namespace patchcore::news
