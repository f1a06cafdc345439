// A whole update run in its own process, so that a test can kill it at any moment:
//   patchcore_update_child <game folder> <base URL> <public key hex>
// Exit code 0 when the folder reached the latest release, 1 with the error on stderr.
#include <cstdio>

#include "patchcore/remote/http_remote.h"
#include "patchcore/update/update.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <game folder> <base URL> <public key hex>\n", argv[0]);
    return 2;
  }
  auto key = patchcore::sign::parse_key_text(argv[3]);
  if (!key.ok()) {
    std::fprintf(stderr, "%s\n", key.error().display().c_str());
    return 2;
  }
  const auto remote = patchcore::remote::HttpRemote::make({argv[2]}, "ZefLauncher/1.0.0");
  const auto rules = patchcore::ignore::default_rules();
  patchcore::UpdateContext ctx;
  ctx.game_dir = argv[1];
  ctx.remote = remote.get();
  ctx.key = &*key;
  ctx.ignore = &rules;
  auto result = patchcore::update::run_update(ctx);
  if (!result.ok()) {
    std::fprintf(stderr, "%s\n", result.error().debug().c_str());
    return 1;
  }
  return 0;
}
