#pragma once
// The shared set-up of the tests against a real update server: one nginx over TLS for the
// whole suite, a signing key made for the run, and a fresh game folder per test.
#include <gtest/gtest.h>

#include <memory>

#include "FaultServer.h"
#include "TlsServer.h"
#include "UpdateServerFixture.h"
#include "patchcore/remote/http_remote.h"
#include "patchcore/scan/hash_file.h"
#include "patchcore/update/update.h"

namespace patchtest {

class UpdateServerTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    served_root() = make_shared_folder("served");
    server() = std::make_unique<TlsServer>(served_root());
  }
  static void TearDownTestSuite() {
    server().reset();
    std::error_code ec;
    fs::remove_all(served_root(), ec);
  }
  static fs::path& served_root() {
    static fs::path root;
    return root;
  }
  static std::unique_ptr<TlsServer>& server() {
    static std::unique_ptr<TlsServer> s;
    return s;
  }

  void SetUp() override {
    scratch_ = make_shared_folder("case");
    game_ = scratch_ / "game";
    fs::create_directories(game_);
    publisher_ = std::make_unique<Publisher>(scratch_ / "publisher");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    site_ = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : site_) {
      if (c == '/') c = '-';
    }
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(scratch_, ec);
    fs::remove_all(served_root() / site_, ec);
  }

  // Publishes the releases on the suite's nginx and answers the base URL.
  std::string publish(const std::vector<Publisher::ReleaseSpec>& releases, const std::vector<std::string>& args = {}) {
    publisher_->publish(served_root() / site_, releases, args);
    return server()->base_url(site_);
  }

  // Replaces a release's patch archive with one holding `files`, and signs the release
  // document again for it.
  void replace_patch(int cliver, const Tree& files) {
    const fs::path site = served_root() / site_;
    const fs::path folder = scratch_ / ("patch-files-" + std::to_string(cliver));
    write_tree(folder, files);
    const fs::path archive = site / "zips" / ("patch-" + std::to_string(cliver) + ".zip");
    fs::remove(archive);
    std::vector<std::string> argv = {"zip", "-X", "-q", archive.string()};
    for (const auto& entry : files) argv.push_back(entry.first);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    run_tool(argv, scratch_);
    fs::current_path(previous);
    fs::permissions(archive, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::others_read);
    const auto hash = patchcore::scan::hash_file(archive);
    const fs::path doc = site / "releases" / (std::to_string(cliver) + ".json");
    std::string document = read_file(doc);
    std::string payload(patchcore::Signed::from_json(document).value().payload);
    // The release document's only size and digest are those of its patch.
    const std::size_t size_at = payload.find("\"size\": ") + 8;
    payload.replace(size_at, payload.find_first_not_of("0123456789", size_at) - size_at, std::to_string(hash->size));
    payload.replace(payload.find("\"sha256\": \"") + 11, 64, hash->sha256);
    write_file(doc, publisher_->sign(payload));
  }

  std::unique_ptr<patchcore::remote::HttpRemote> fast_remote(const std::vector<std::string>& bases) {
    using patchcore::remote::Duration;
    return patchcore::remote::HttpRemote::with_settings(bases, "ZefLauncher/1.0.0", Duration(30000),
                                                        {Duration(20), Duration(20), Duration(20)});
  }

  patchcore::UpdateContext context(const patchcore::remote::Remote& remote, const patchcore::sign::VerifyingKey& key) {
    patchcore::UpdateContext ctx;
    ctx.game_dir = game_;
    ctx.remote = &remote;
    ctx.key = &key;
    ctx.ignore = &rules_;
    ctx.progress = [this](const patchcore::Progress& p) { reports_.push_back(p); };
    return ctx;
  }

  // The player's own files, which no update may touch.
  static Tree player_files() {
    return {{"Config.bin", std::string("\x58\x1b\x07\x00", 4)},
            {"client_settings.ini", "view_distance=2\n"},
            {"logs/game.log", "played\n"},
            {"ScreenShot/shot1.bmp", "BM..."}};
  }

  Tree with_version(Tree tree, const std::string& version, int cliver) {
    tree["version.ini"] = version_ini(version, cliver);
    for (auto& [path, bytes] : player_files()) tree[path] = bytes;
    return tree;
  }

  fs::path scratch_, game_;
  std::string site_;
  std::unique_ptr<Publisher> publisher_;
  patchcore::ignore::IgnoreRules rules_ = patchcore::ignore::default_rules();
  std::vector<patchcore::Progress> reports_;
};

// Three releases: a large file that never changes (so patches stay small), a file that
// changes every release, one that appears in release 2, and one that release 3 removes.
inline std::vector<Publisher::ReleaseSpec> three_releases() {
  const std::string big = random_bytes(300 * 1024, 1);
  const std::string block = random_bytes(5 * 1024 * 1024 + 123, 2);  // a streamed entry
  return {
      {1, "1.0.0", {{"RYN.exe", "exe v1"}, {"data/big.pak", big}, {"data/old.dat", "old"}, {"Env/Field0101.dat", block}}},
      {2, "1.1.0",
       {{"RYN.exe", "exe v2"}, {"data/big.pak", big}, {"data/old.dat", "old"}, {"data/new.dat", "new in 2"},
        {"Env/Field0101.dat", block}}},
      {3, "1.2.0",
       {{"RYN.exe", "exe v3"}, {"data/big.pak", big}, {"data/new.dat", "new in 3"}, {"Env/Field0101.dat", block},
        {"texto com espaco.txt", "ola"}}},
  };
}

}  // namespace patchtest
