/*
 * Runs the built launcher as a process of its own against a local TLS server and judges it by exit
 * code, log and the files left in the game folder. The update tests publish signed releases,
 * prepare the game folder and start the launcher with --exit-when-ready, so that it ends after its
 * first run. The server, game and scratch folders come from LauncherTest, and the later steps of a
 * test build on what its earlier runs left in them.
 */
#include "LauncherFixture.h"

namespace launchertest {
namespace {

const Tree kRelease1 = {{"RYN.exe", "#!/bin/sh\nexit 0\n"}, {"data/items.bin", patchtest::random_bytes(70000, 1)},
                        {"Env/Field0101.dat", patchtest::random_bytes(5000, 2)}};
// Against the first release one file changes, one is added and two stay, so an update has to do
// all three. The tree is built anew for publishing and for comparing, so random_bytes must return
// the same bytes for the same arguments.
Tree release2() {
  Tree files = kRelease1;
  files["data/items.bin"] = patchtest::random_bytes(90000, 3);
  files["Sound/new.mp3"] = patchtest::random_bytes(3000, 4);
  return files;
}

// Adds nothing to the fixture; it gives the update tests a suite name of their own.
class UpdateFlow : public LauncherTest {};

TEST_F(UpdateFlow, EmptyAndOutdatedFoldersReachTheLatestReleaseAndExitZero) {
  patchtest::TlsServer server(server_root);
  publish({{1, "1.0.0", kRelease1}, {2, "1.0.1", release2()}});

  // The first pass starts with no game folder at all, the second with release 1 and a version.ini
  // that says so.
  for (const bool outdated : {false, true}) {
    fs::remove_all(game);
    if (outdated) {
      patchtest::write_tree(game, kRelease1);
      patchtest::write_file(game / "version.ini", patchtest::version_ini("1.0.0", 1));
    }
    EXPECT_EQ(run_launcher({"--client-dir", game.string(), "--base-url=" + server.base_url(), "--exit-when-ready"}), 0)
        << output() << log();
    // game_files has to leave out version.ini, which is no part of the release tree but is read
    // from the same folder just below.
    EXPECT_EQ(game_files(), release2());
    EXPECT_EQ(patchcore::release::read_version_ini(game)->cliver, 2u);
    const auto text = log();
    // This 1.0.0 is the launcher's own version; the client's goes from 1.0.0 to 1.0.1 in the lines
    // below.
    EXPECT_NE(text.find(" Zef Launcher 1.0.0 iniciado; cliente: " + game.string() + "\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" bases: " + server.base_url() + "\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" atualizacao: cliente 1.0.1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" fase ready: Pronto para jogar\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" --exit-when-ready: fase ready, saindo com 0\r\n"), std::string::npos) << text;
  }
}

TEST_F(UpdateFlow, UnreachableServerEndsOfflineWithExitOne) {
  // Nothing listens on a port that was just found free, so the connection fails without any
  // outside network.
  const std::string closed = "https://127.0.0.1:" + std::to_string(patchtest::free_loopback_port()) + "/";
  // A notice left by the launcher before its restart is shown once and removed.
  patchtest::write_file(game / "launcher_cache" / "last_verify.txt", "Tudo certo: 3 arquivos verificados.\n");
  EXPECT_EQ(run_launcher({"--client-dir", game.string(), "--base-url", closed, "--exit-when-ready"}), 1) << output();
  const auto text = log();
  EXPECT_NE(text.find(" verificar arquivos (antes de reabrir): Tudo certo: 3 arquivos verificados.\r\n"),
            std::string::npos) << text;
  EXPECT_FALSE(fs::exists(game / "launcher_cache" / "last_verify.txt"));
  EXPECT_NE(text.find(" fase checking: Verificando atualizações…\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" atualizacao: erro Network("), std::string::npos) << text;
  EXPECT_NE(text.find(" fase offline: Sem conexão com o servidor de atualização.\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" --exit-when-ready: fase offline, saindo com 1\r\n"), std::string::npos) << text;
}

TEST_F(UpdateFlow, DocumentsSignedWithAnotherKeyAreRefused) {
  patchtest::TlsServer server(server_root);
  // The launcher accepts documents signed with ZEF_TEST_KEY, so a release published with this
  // second key must be refused.
  const auto other_key = scratch / "other-key.pem";
  patchtest::run_tool({ZEF_PUBLISHER, "keygen", other_key.string()}, scratch);
  publish({{1, "1.0.0", kRelease1}}, other_key);
  // A signed configuration from the wrong key is ignored too: "--base-url" decides.
  patchtest::run_tool({ZEF_PUBLISHER, "sign", other_key.string(), (server_root / "latest.json").string(),
                       (scratch / "unused.json").string()}, scratch);

  EXPECT_EQ(run_launcher({"--client-dir", game.string(), "--base-url", server.base_url(), "--exit-when-ready"}), 1);
  const auto text = log();
  EXPECT_NE(text.find(" fase error: Atualização inválida (assinatura). Tente mais tarde.\r\n"), std::string::npos) << text;
  // The refusal comes before any game file is written.
  EXPECT_EQ(game_files(), Tree{});

  // With an installed game the same refusal lets the player play the installed version.
  patchtest::write_tree(game, kRelease1);
  // version.ini is what tells the launcher which version is installed.
  patchtest::write_file(game / "version.ini", patchtest::version_ini("1.0.0", 1));
  // Still 1: being able to play the installed version is not the same as having reached the ready
  // phase.
  EXPECT_EQ(run_launcher({"--client-dir", game.string(), "--base-url", server.base_url(), "--exit-when-ready"}), 1);
  EXPECT_NE(log().find(" fase offline: Servidor de atualização indisponível. Você pode jogar com a versão instalada.\r\n"),
            std::string::npos);
}

TEST_F(UpdateFlow, SignedConfigurationChoosesTheBaseUrls) {
  patchtest::TlsServer server(server_root);
  publish({{1, "1.0.0", kRelease1}});
  const auto payload = scratch / "launcher-payload.json";
  // The first entry is no address and must be dropped, so the "bases" line in the log lists the
  // server alone.
  patchtest::write_file(payload, R"({"base_urls":["not a url", ")" + server.base_url() +
                                     R"("],"status_url":"http://127.0.0.1:9/api/status"})");
  // The launcher has not run yet, so the folder for its configuration has to be made here.
  fs::create_directories(game);
  patchtest::run_tool({ZEF_PUBLISHER, "sign", ZEF_TEST_KEY, payload.string(), (game / "launcher.json").string()}, scratch);
  // Started without --base-url, so the signed launcher.json is the source of the addresses.
  EXPECT_EQ(run_launcher({"--client-dir", game.string(), "--exit-when-ready"}), 0) << log();
  EXPECT_NE(log().find(" bases: " + server.base_url() + "\r\n"), std::string::npos) << log();
  EXPECT_NE(log().find(" status: http://127.0.0.1:9/api/status\r\n"), std::string::npos) << log();
  Tree expected = kRelease1;
  // game_files lists the configuration too. It is read back after the run, so the comparison shows
  // that the file is still there, not that its content stayed the same.
  expected["launcher.json"] = patchtest::read_file(game / "launcher.json");
  EXPECT_EQ(game_files(), expected);
}

TEST_F(UpdateFlow, ANewlyPublishedLauncherReplacesTheRunningOneWhichRestartsIntoIt) {
  patchtest::TlsServer server(server_root);
  // The published launcher is a stand-in that records how it was started.
  Tree with_launcher = release2();
  // Writes its arguments to restarted.txt in its own folder, which proves both that it was started
  // and with what.
  with_launcher["ZefLauncher.exe"] = "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/restarted.txt\"\n";
  publish({{1, "1.0.0", kRelease1}, {2, "1.0.1", with_launcher}});
  patchtest::write_tree(game, kRelease1);
  patchtest::write_file(game / "version.ini", patchtest::version_ini("1.0.0", 1));
  const auto running = game / "ZefLauncher.exe";
  fs::copy_file(ZEF_TEST_LAUNCHER, running);
  make_executable(running);
  // Read before the start, because the update moves this file aside and puts the new launcher
  // under its name.
  const auto original = patchtest::read_file(running);

  // Started from the game folder itself, so the game folder is its own folder.
  auto launcher = start_launcher({"--base-url", server.base_url(), "--exit-when-ready"}, running);
  int code = -1;
  ASSERT_TRUE(eventually([&] { return launcher.try_wait(code); }, kLauncherRunLimit)) << log();
  EXPECT_EQ(code, 0) << output() << log();
  // The new launcher is a separate process and may write its file after the old one has exited,
  // hence a second wait.
  ASSERT_TRUE(eventually([&] { return fs::exists(game / "restarted.txt"); })) << log();
  // The restart passes on the arguments of the first start, in the same order.
  EXPECT_EQ(patchtest::read_file(game / "restarted.txt"), "--base-url " + server.base_url() + " --exit-when-ready\n");
  EXPECT_EQ(patchtest::read_file(running), with_launcher["ZefLauncher.exe"]);
  // The replaced program is kept under the .old name, byte for byte.
  EXPECT_EQ(patchtest::read_file(game / "ZefLauncher.exe.old"), original);
  const auto text = log();
  EXPECT_NE(text.find(" auto-atualizacao: launcher em execucao renomeado para " + (game / "ZefLauncher.exe.old").string()),
            std::string::npos) << text;
  EXPECT_NE(text.find(" auto-atualizacao: reabrindo o launcher " + running.string() + "\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" auto-atualizacao: launcher novo aberto; saindo com 0\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace launchertest

namespace launchertest {
namespace {

TEST_F(LauncherTest, AGameFolderThatCannotBeMadeEndsWithTheSystemsTextAndExitOne) {
  // A regular file where a parent folder should be makes creating the game folder fail.
  patchtest::write_file(scratch / "a-file", "x");
  EXPECT_EQ(run_launcher({"--client-dir", (scratch / "a-file" / "game").string()}), 1);
  // Looked for in the program's output, since there is no game folder that could hold a log.
  EXPECT_NE(output().find("Zef Launcher: Not a directory"), std::string::npos) << output();
}

TEST_F(LauncherTest, DemoModeStartsNoUpdateAndEndsByItsTimer) {
  // "+1" is read as 1: a leading plus is allowed. The timer's end counts as a normal exit, hence
  // 0.
  EXPECT_EQ(run_launcher({"--client-dir", game.string(), "--demo", "--demo-exit-after=+1"}), 0) << output();
  const auto text = log();
  EXPECT_NE(text.find(" iniciado; cliente: " + game.string() + " (demo)\r\n"), std::string::npos) << text;
  // Demo mode must not even choose a server, so neither the addresses nor any update line may
  // appear in the log.
  EXPECT_EQ(text.find("bases: "), std::string::npos) << text;
  EXPECT_EQ(text.find("atualizacao"), std::string::npos) << text;
}

}  // namespace
}  // namespace launchertest
