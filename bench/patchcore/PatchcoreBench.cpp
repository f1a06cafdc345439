// Run by hand: build/release/bench/patchcore/bench_patchcore
// Each pair measures the engine and a command-line tool on the same bytes.
#include <benchmark/benchmark.h>
#include <tbb/parallel_for.h>

#include <memory>

#include "TlsServer.h"
#include "UpdateServerFixture.h"
#include "patchcore/remote/http_remote.h"
#include "patchcore/scan/hash_file.h"
#include "patchcore/update/update.h"

namespace {

namespace fs = std::filesystem;
using patchtest::Tree;

constexpr int kFiles = 64;
constexpr std::size_t kFileSize = 2u << 20;  // 128 MiB in all

// A folder of files to hash, made once and removed at exit.
struct HashFolder {
  fs::path dir = patchtest::make_shared_folder("bench-hash");
  std::vector<fs::path> files;
  HashFolder() {
    for (int i = 0; i < kFiles; ++i) {
      files.push_back(dir / ("file" + std::to_string(i) + ".bin"));
      patchtest::write_file(files.back(), patchtest::random_bytes(kFileSize, static_cast<unsigned>(i)));
    }
  }
  ~HashFolder() { fs::remove_all(dir); }
};

// The folder is written on the first call, which both hash benchmarks make before their loops, so
// creating the files is never timed. Both then read the same files.
const std::vector<fs::path>& hash_files() {
  static HashFolder folder;
  return folder.files;
}

void BM_EngineHashesFolder(benchmark::State& state) {
  const auto& files = hash_files();
  for (auto _ : state) {
    // Sized before the parallel loop: each task writes only its own slot, so the tasks need no
    // lock and the vector never moves under them.
    std::vector<std::string> digests(files.size());
    tbb::parallel_for(std::size_t{0}, files.size(), [&](std::size_t i) {
      digests[i] = patchcore::scan::hash_file(files[i])->sha256;
    });
    benchmark::DoNotOptimize(digests);
  }
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<std::int64_t>(kFileSize));
}
// Wall time is used because the hashing is spread over TBB's threads, and the main thread's CPU
// time would miss most of that work.
BENCHMARK(BM_EngineHashesFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpensslDgstHashesFolder(benchmark::State& state) {
  const auto& files = hash_files();
  // One process gets all 64 paths, so its start-up is paid once per round and not once per file.
  std::vector<std::string> argv = {"openssl", "dgst", "-sha256"};
  for (const fs::path& f : files) argv.push_back(f.string());
  const fs::path scratch = files.front().parent_path();
  for (auto _ : state) patchtest::run_tool(argv, scratch);
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<std::int64_t>(kFileSize));
}
BENCHMARK(BM_OpensslDgstHashesFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// One published release behind nginx over TLS, made once.
struct Site {
  fs::path root = patchtest::make_shared_folder("bench-site");
  fs::path scratch = patchtest::make_shared_folder("bench-work");
  // A pointer, so that the destructor can end the server before the folders go.
  std::unique_ptr<patchtest::TlsServer> server;
  std::unique_ptr<patchtest::Publisher> publisher;
  std::uint64_t bytes = 0;
  Site() {
    server = std::make_unique<patchtest::TlsServer>(root);
    publisher = std::make_unique<patchtest::Publisher>(scratch / "publisher");
    Tree files;
    for (int i = 0; i < 48; ++i) files["data/part" + std::to_string(i) + ".pak"] = patchtest::random_bytes(1u << 20, 50u + i);
    files["data/big.pak"] = patchtest::random_bytes(24u << 20, 7);
    // Sums the file contents, not the archive: 48 files of 1 MiB and one of 24 MiB make 72 MiB, or
    // 75497472 bytes.
    for (const auto& [path, content] : files) bytes += content.size();
    publisher->publish(root / "site", {{1, "1.0.0", files}});
  }
  ~Site() {
    // Members are destroyed only after this body has run, so without the reset the server would
    // still exist while its root folder is being deleted.
    server.reset();
    fs::remove_all(root);
    fs::remove_all(scratch);
  }
};

Site& site() {
  static Site s;
  return s;
}

void BM_EngineFullInstallOverLoopback(benchmark::State& state) {
  Site& s = site();
  const auto key = s.publisher->key();
  const auto rules = patchcore::ignore::default_rules();
  int round = 0;
  for (auto _ : state) {
    // Every round installs into a new, empty folder, so there is nothing to reuse from the round
    // before. The counter restarts at 0 whenever the library calls this function again, which
    // works because each folder is removed after its round.
    const fs::path game = s.scratch / ("game" + std::to_string(round++));
    fs::create_directories(game);
    const auto remote = patchcore::remote::HttpRemote::make({s.server->base_url("site")}, "ZefLauncher/1.0.0");
    // The context holds plain pointers to the remote, key and rules, so all three must outlive
    // run_update.
    patchcore::UpdateContext ctx;
    ctx.game_dir = game;
    ctx.remote = remote.get();
    ctx.key = &key;
    ctx.ignore = &rules;
    if (!patchcore::update::run_update(ctx).ok()) state.SkipWithError("install failed");
    // Deleting the installed game is not part of an install, so the clock stands still meanwhile.
    state.PauseTiming();
    fs::remove_all(game);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.bytes));
}
BENCHMARK(BM_EngineFullInstallOverLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

// Measures the download alone: nothing is unpacked, and each round writes to the same full.zip.
void BM_CurlFetchesTheFullArchive(benchmark::State& state) {
  Site& s = site();
  const std::string url = s.server->base_url("site/full/full-1.zip");
  for (auto _ : state) {
    patchtest::run_tool({"curl", "-sS", "--fail", "--cacert", s.server->ca_file().string(), "-o",
                         (s.scratch / "full.zip").string(), url},
                        s.scratch);
  }
  // Uses the size of the files, as the engine's benchmark does, so both rates rest on the same
  // number of bytes whatever the archive's own size.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.bytes));
}
BENCHMARK(BM_CurlFetchesTheFullArchive)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
