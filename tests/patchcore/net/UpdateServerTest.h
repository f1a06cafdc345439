#pragma once
// The shared set-up of the tests against a real update server: one nginx over TLS for the
// whole suite, a signing key made for the run, and a fresh game folder per test.
#include <gtest/gtest.h>

#include <memory>

#include "FaultServer.h"
#include "TlsServer.h"
#include "UpdateServerFixture.h"
#include "patchcore/remote/http_remote.h"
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

  std::unique_ptr<patchcore::remote::HttpRemote> fast_remote(const std::vector<std::string>& bases) {
    using patchcore::remote::Duration;
    return patchcore::remote::HttpRemote::with_settings(bases, "ZefLauncher/1.0.0", Duration(3000),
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
