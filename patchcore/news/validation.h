#pragma once
// The rules a news index meets before the launcher shows anything of it.
#include <string_view>

#include "patchcore/documents/records.h"
#include "patchcore/error/update_error.h"

namespace patchcore::news {

// Success, or Other with the message of the first rule that fails (format first, then
// each post in list order, each post checked completely before the next).
Status validate_index(const NewsIndex& index);

// Slugs of patch posts are "patch-" and dotted decimal groups; other slugs are lowercase
// ASCII letters, digits and '-', and never begin with "patch-".
bool check_slug(std::string_view slug, NewsKind kind);

}  // namespace patchcore::news
