#include "external_url.h"

#include "utf8_text.h"

namespace launcher {

namespace ipc {

bool is_external_url(std::string_view address) {
  std::string_view rest;
  if (istarts_with_ascii(address, "https://") && address.size() > 8) rest = address.substr(8);
  else if (istarts_with_ascii(address, "http://") && address.size() > 7) rest = address.substr(7);
  else return false;
  if (address.size() > 2048 || rest.front() == '/') return false;
  for (char32_t c : decode_utf8(address))
    if (is_unicode_space(c) || is_control(c) || c == U'"') return false;
  return true;
}

}  // namespace ipc

bool navigation_allowed(std::string_view address) {
  // WebKitGTK reports the custom scheme's pages in their own "zef://" form, so the
  // launcher's own scheme is the only prefix to let through.
  constexpr std::string_view kPage = "zef://app/";
  return address.size() > kPage.size() - 1 && address.substr(0, kPage.size()) == kPage;
}

}  // namespace launcher
