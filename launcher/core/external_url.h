#pragma once
// Which addresses may leave the launcher for the player's browser, and which navigations
// the web view may follow (only the launcher's own page).
#include <string_view>

namespace launcher {
namespace ipc {

// An http or https address of at most 2048 bytes, with a host, and without white space,
// control characters or quotation marks anywhere.
bool is_external_url(std::string_view address);

}  // namespace ipc

// The web view's navigation filter: the page's own scheme only.
bool navigation_allowed(std::string_view address);

}  // namespace launcher
