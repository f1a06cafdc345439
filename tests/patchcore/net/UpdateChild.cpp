// A whole update (or verify) run in its own process, so that a test can kill it at any
// moment and a benchmark pays what a player pays, start-up included:
//   patchcore_update_child [--verify] [--stop-at KIND:FRACTION] <game folder> <base URL> <key hex>
// --stop-at stops the process (SIGSTOP) at the first report of KIND ("downloading" or
// "applying") whose count has reached FRACTION (0 to 1) of its total, so that a test can
// kill it at a chosen point of the run. Exit code 0 when the folder reached the latest
// release, 1 with the error on stderr.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "patchcore/remote/http_remote.h"
#include "patchcore/update/update.h"

namespace {

struct StopPoint {
  patchcore::Progress::Kind kind = patchcore::Progress::Kind::Checking;
  double fraction = 0;
  bool armed = false;

  static StopPoint parse(std::string_view spec) {
    StopPoint s;
    const std::size_t colon = spec.find(':');
    const std::string_view kind = spec.substr(0, colon);
    s.kind = kind == "applying" ? patchcore::Progress::Kind::Applying : patchcore::Progress::Kind::Downloading;
    s.fraction = std::atof(std::string(spec.substr(colon + 1)).c_str());
    s.armed = true;
    return s;
  }

  void check(const patchcore::Progress& p) {
    if (!armed || p.kind != kind || p.total == 0) return;
    if (static_cast<double>(p.done) < fraction * static_cast<double>(p.total)) return;
    armed = false;
    std::raise(SIGSTOP);
  }
};

}  // namespace

int main(int argc, char** argv) {
  bool verify = false;
  StopPoint stop;
  int next = 1;
  for (; next < argc && std::string_view(argv[next]).starts_with("--"); ++next) {
    const std::string_view flag = argv[next];
    if (flag == "--verify") verify = true;
    if (flag == "--stop-at" && next + 1 < argc) stop = StopPoint::parse(argv[++next]);
  }
  if (argc - next != 3) {
    std::fprintf(stderr, "usage: %s [--verify] [--stop-at KIND:FRACTION] <game folder> <base URL> <key hex>\n",
                 argv[0]);
    return 2;
  }
  auto key = patchcore::sign::parse_key_text(argv[next + 2]);
  if (!key.ok()) {
    std::fprintf(stderr, "%s\n", key.error().display().c_str());
    return 2;
  }
  const auto remote = patchcore::remote::HttpRemote::make({argv[next + 1]}, "ZefLauncher/1.0.0");
  const auto rules = patchcore::ignore::default_rules();
  patchcore::UpdateContext ctx;
  ctx.game_dir = argv[next];
  ctx.remote = remote.get();
  ctx.key = &*key;
  ctx.ignore = &rules;
  ctx.progress = [&stop](const patchcore::Progress& p) { stop.check(p); };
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
