// A whole update (or verify) run in its own process, so that a test can kill it at any
// moment and a benchmark pays what a player pays, start-up included:
//   patchcore_update_child [--verify] <game folder> <base URL> <public key hex>
// Exit code 0 when the folder reached the latest release, 1 with the error on stderr.
#include <cstdio>
#include <string_view>

#include "patchcore/remote/http_remote.h"
#include "patchcore/update/update.h"

int main(int argc, char** argv) {
  const bool verify = argc > 1 && std::string_view(argv[1]) == "--verify";
  if (verify) {
    --argc;
    ++argv;
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s [--verify] <game folder> <base URL> <public key hex>\n", argv[0]);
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
  if (verify) {
    auto report = patchcore::update::verify_and_repair(ctx);
    if (!report.ok()) {
      std::fprintf(stderr, "%s\n", report.error().debug().c_str());
      return 1;
    }
    return 0;
  }
  auto result = patchcore::update::run_update(ctx);
  if (!result.ok()) {
    std::fprintf(stderr, "%s\n", result.error().debug().c_str());
    return 1;
  }
  return 0;
}
