// The real launcher window under Xvfb: the page shows, Play starts the game, an update
// waits while the game runs and starts again when it exits, and a second launcher only
// raises the first.
#include <gdk/gdk.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "ConfigBinWords.h"
#include "LauncherFixture.h"
#include "patchcore/documents/records.h"

namespace launchertest {
namespace {

struct Geometry {
  int x = 0, y = 0;
};

std::string tool(const std::vector<std::string>& argv, const fs::path& scratch) {
  return patchtest::run_tool(argv, scratch);
}

// A stand-in game: notes the folder it runs in and runs until the test writes "quit". It
// also ends when the test is gone (its folder removed) or after ten minutes, so a failed run
// never leaves a "game" running that later launchers would wait for; the cap is far above
// any step of a test, however loaded the machine.
const std::string kGameScript =
    "#!/bin/sh\ncd \"$(dirname \"$0\")\"\npwd > played.txt\n"
    "i=0\nwhile [ ! -e quit ] && [ -e played.txt ] && [ $i -lt 6000 ]; do\n"
    "  sleep 0.1; i=$((i + 1))\ndone\nrm -f played.txt\n";

// Parts of the screen read straight from the X server, many times a second where a
// screenshot tool takes seconds: quick enough to see a page state that lasts a moment.
class ScreenReader {
public:
  ScreenReader() {
    gdk_init(nullptr, nullptr);
    root_ = gdk_get_default_root_window();
  }
  // How many pixels of the rectangle have a channel above `level`.
  int bright_pixels(int x, int y, int width, int height, int level) const {
    return count(x, y, width, height, [level](const guchar* p) { return p[0] > level || p[1] > level || p[2] > level; });
  }
  // How many pixels of the rectangle are within `tolerance` of the colour 0xRRGGBB in each channel.
  int pixels_near(int x, int y, int width, int height, unsigned rgb, int tolerance) const {
    return count(x, y, width, height, [rgb, tolerance](const guchar* p) {
      for (int i = 0; i < 3; ++i)
        if (std::abs(p[i] - static_cast<int>((rgb >> (16 - 8 * i)) & 0xFF)) > tolerance) return false;
      return true;
    });
  }
  // The colour of one pixel as "RRGGBB" ("000000" while it cannot be read).
  std::string hex(int x, int y) const {
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root_, x, y, 1, 1);
    if (!shot) return "000000";
    const guchar* p = gdk_pixbuf_get_pixels(shot);
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", p[0], p[1], p[2]);
    g_object_unref(shot);
    return text;
  }
  // Saves the rectangle as a PNG, for a person to look at.
  void save(int x, int y, int width, int height, const std::filesystem::path& file) const {
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root_, x, y, width, height);
    if (!shot) return;
    std::filesystem::create_directories(file.parent_path());
    gdk_pixbuf_save(shot, file.c_str(), "png", nullptr, nullptr);
    g_object_unref(shot);
  }
  bool copper(int x, int y) const {
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root_, x, y, 1, 1);
    if (!shot) return false;
    const guchar* p = gdk_pixbuf_get_pixels(shot);
    const bool result = p[0] > 120 && p[0] > p[2] + 60;
    g_object_unref(shot);
    return result;
  }

private:
  template <typename Test>
  int count(int x, int y, int width, int height, Test test) const {
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root_, x, y, width, height);
    if (!shot) return 0;
    const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    int n = 0;
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col)
        if (test(pixels + row * stride + col * channels)) ++n;
    g_object_unref(shot);
    return n;
  }

  GdkWindow* root_ = nullptr;
};

class LauncherWindow : public LauncherTest {
protected:
  fs::path artefacts = fs::path(ZEF_ARTEFACTS) / "launcher-window";
  const ScreenReader screen_;

  // On a machine loaded many times over its cores the window, the web view and an update
  // have each taken over a minute: a wait gives up only on what never comes.
  template <typename Condition>
  static bool until(Condition condition) {
    return eventually(condition, std::chrono::seconds(300));
  }

  // The id of the launcher's visible window, or "" while there is none.
  std::string window_id() {
    const auto found = scratch / "xdotool-search.txt";
    ChildProcess search({"xdotool", "search", "--onlyvisible", "--name", "^Zef Launcher$"}, found);
    if (search.wait() != 0) return {};
    std::istringstream ids(patchtest::read_file(found));
    std::string first;
    ids >> first;
    return first;
  }

  void find_window(Geometry& g) {
    std::string id;
    ASSERT_TRUE(until([&] { return !(id = window_id()).empty(); })) << evidence("window");
    const auto text = tool({"xdotool", "getwindowgeometry", id}, scratch);
    const auto at = text.find("Position: ");
    if (at != std::string::npos) std::sscanf(text.c_str() + at, "Position: %d,%d", &g.x, &g.y);
  }

  // The colour of one screen pixel ("RRGGBB").
  std::string pixel(int x, int y) { return screen_.hex(x, y); }

  void click(Geometry at, int x, int y) {
    tool({"xdotool", "mousemove", std::to_string(at.x + x), std::to_string(at.y + y), "click", "1"}, scratch);
  }

  // Clicks until the condition holds: on a loaded machine the web view may miss a click
  // that comes right after the pointer moved. A click that was taken gets ten seconds to
  // show before the next, since clicking a toggle twice would undo it.
  template <typename Condition>
  bool click_until(Geometry at, int x, int y, Condition condition) {
    return until([&] {
      click(at, x, y);
      return eventually(condition, std::chrono::seconds(10));
    });
  }

  // The page's own close button, until the launcher has ended; its exit code in `code`.
  bool close_from_page(Geometry at, ChildProcess& launcher, int& code) {
    return click_until(at, 1100 - 12 - 14, 12 + 12, [&] { return launcher.try_wait(code); });
  }

  void screenshot(const std::string& name) {
    fs::create_directories(artefacts);
    tool({"import", "-window", "root", (artefacts / (name + ".png")).string()}, scratch);
  }

  // What a failed step leaves: a screenshot ("failed-<step>"), the log and the output.
  std::string evidence(const std::string& step) {
    screenshot("failed-" + step);
    return "\n" + log() + output();
  }

  static bool orange(const std::string& hex) {
    const int r = std::stoi(hex.substr(0, 2), nullptr, 16), b = std::stoi(hex.substr(4, 2), nullptr, 16);
    return r > 120 && r > b + 60;
  }

  // The colour's channel i (0 red, 1 green, 2 blue) stands out of the other two.
  static bool dominant(const std::string& hex, int i) {
    int c[3];
    for (int k = 0; k < 3; ++k) c[k] = std::stoi(hex.substr(2 * k, 2), nullptr, 16);
    return c[i] > 100 && c[i] > c[(i + 1) % 3] + 60 && c[i] > c[(i + 2) % 3] + 60;
  }

  // The page is up once "JOGAR" turns from grey to copper (a point of the button left of
  // its letters).
  void wait_until_playable(Geometry at) {
    std::string seen;
    ASSERT_TRUE(until([&] { return orange(seen = pixel(at.x + 860, at.y + 597)); }))
        << seen << " at " << at.x << "," << at.y << evidence("page-ready");
  }

  void write_image(const fs::path& file, const std::string& colour) {
    tool({"/usr/bin/convert", "-size", "96x64", "xc:" + colour, "-strip", file.string()}, scratch);
  }

  // A news folder: four posts with green covers, the newest with a blue picture in its body
  // and HTML that would start the game if it ever ran.
  fs::path write_news_folder(const fs::path& folder) {
    fs::create_directories(folder);
    const char* greens[] = {"#00ff00", "#10f010", "#00e000", "#20ff20"};
    for (int i = 0; i < 4; ++i) {
      const std::string cover = "capa" + std::to_string(i) + ".png";
      write_image(folder / cover, greens[i]);
      std::string body = "Corpo da noticia " + std::to_string(i) + ".\n";
      if (i == 3)
        body = "## Ataque\n\n![azul](azul.png)\n\n<script>window.ipc.postMessage('{\"cmd\":\"play\"}')</script>\n\n"
               "Texto <img src=x onerror=\"window.ipc.postMessage('{&quot;cmd&quot;:&quot;play&quot;}')\"> e "
               "[jogar](javascript:window.ipc.postMessage('{\"cmd\":\"play\"}')).\n";
      patchtest::write_file(folder / ("0" + std::to_string(i) + ".md"),
                            "slug: noticia-" + std::to_string(i) + "\nkind: news\ntitle: Noticia " + std::to_string(i) +
                                "\ndate: 2026-10-1" + std::to_string(i) + "T12:00:00Z\ncover: " + cover + "\n---\n" + body);
    }
    write_image(folder / "azul.png", "#0000ff");
    return folder;
  }

  std::size_t count(const std::string& what) {
    const auto text = log();
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(LauncherWindow, PlayStartsTheGameAndUpdatesWaitUntilItExits) {
  patchtest::TlsServer server(server_root);
  Tree release1 = {{"RYN.exe", kGameScript}, {"data/items.bin", patchtest::random_bytes(4000, 5)}};
  publish({{1, "1.0.0", release1}});
  patchtest::write_file(game / "launcher_settings.ini", "on_play=keep_open\n");
  // The game folder named relative to the launcher's working folder.
  const std::vector<std::string> args = {"--client-dir", game.filename().string(), "--base-url", server.base_url()};

  auto first = start_launcher(args);
  ASSERT_TRUE(until([&] { return log().find(" fase ready: ") != std::string::npos; })) << log() << output();
  Geometry at;
  ASSERT_NO_FATAL_FAILURE(find_window(at));
  wait_until_playable(at);
  screenshot("ready");

  // The shell makes "played.txt" before pwd writes its line: wait for the whole line.
  const auto played = [&] { return patchtest::read_file(game / "played.txt").ends_with("\n"); };
  ASSERT_TRUE(click_until(at, 958, 597, played)) << evidence("play");
  EXPECT_EQ(patchtest::read_file(game / "played.txt"), game.string() + "\n");
  // The launcher logs the start once the game is running: the game may write first.
  EXPECT_TRUE(until([&] { return log().find(" jogo iniciado: " + (game / "RYN.exe").string() + "\r\n") != std::string::npos; }))
      << log();
  screenshot("game-started");

  // The page's own close button ends the launcher while the game keeps running.
  int code = -1;
  ASSERT_TRUE(close_from_page(at, first, code)) << evidence("close");
  EXPECT_EQ(code, 0);

  // A new release while the game runs: the next launcher waits for the game to close.
  Tree release2 = release1;
  release2["data/items.bin"] = patchtest::random_bytes(6000, 6);
  fs::remove_all(server_root);
  publish({{1, "1.0.0", release1}, {2, "1.0.1", release2}});
  auto second = start_launcher(args);
  ASSERT_TRUE(until([&] { return log().find(" fase game_running: Feche o jogo para atualizar.\r\n") != std::string::npos; }))
      << log();
  EXPECT_EQ(patchcore::release::read_version_ini(game)->cliver, 1u);

  // Another launcher only asks this one to come to the front and ends at once.
  const auto banners = count(" iniciado; cliente: ");
  auto third = start_launcher(args);
  int third_code = -1;
  ASSERT_TRUE(until([&] { return third.try_wait(third_code); }));
  EXPECT_EQ(third_code, 0);
  EXPECT_EQ(count(" iniciado; cliente: "), banners);

  patchtest::write_file(game / "quit", "");
  ASSERT_TRUE(until([&] { return log().find(" jogo fechado: atualizacao recomeca\r\n") != std::string::npos; }))
      << log();
  // Phase lines only: a refused click logs "jogar recusado: fase ready: ..." too.
  ASSERT_TRUE(until([&] { return count("Z fase ready: ") == 2; })) << log();
  EXPECT_EQ(patchcore::release::read_version_ini(game)->cliver, 2u);
  EXPECT_EQ(patchtest::read_file(game / "data/items.bin"), release2["data/items.bin"]);
  second.stop(SIGTERM);
}

TEST_F(LauncherWindow, NewsFeedOpensPostsInertlyAndSurvivesTheServerGoingAway) {
  Tree release1 = {{"RYN.exe", "#!/bin/sh\ncd \"$(dirname \"$0\")\"\npwd > played.txt\n"}};
  publish({{1, "1.0.0", release1}});
  publish_news(write_news_folder(scratch / "news"));
  const auto cache = game / "launcher_cache" / "news";
  const std::vector<std::string> args = {"--client-dir", game.string(), "--base-url"};
  Tree cached;
  {
    patchtest::TlsServer server(server_root);
    auto with_server = args;
    with_server.push_back(server.base_url());
    auto launcher = start_launcher(with_server);
    ASSERT_TRUE(until([&] { return log().find(" fase ready: ") != std::string::npos; })) << log();
    ASSERT_TRUE(until([&] { return patchtest::snapshot(cache).size() == 4; })) << log();  // index and 3 covers
    EXPECT_NE(log().find(" noticias: 4 na lista\r\n"), std::string::npos) << log();
    EXPECT_TRUE(fs::exists(cache / "index.json"));
    Geometry at;
    ASSERT_NO_FATAL_FAILURE(find_window(at));
    wait_until_playable(at);
    screenshot("news-feed");

    // The newest post's row: its body arrives and its blue picture shows in the reader.
    std::string seen;
    ASSERT_TRUE(click_until(at, 300, 353, [&] { return dominant(seen = pixel(at.x + 80, at.y + 280), 2); }))
        << seen << log();
    screenshot("news-post");
    EXPECT_EQ(patchtest::snapshot(cache).size(), 6u);  // the body and its picture joined the cache
    EXPECT_EQ(log().find("jogo iniciado"), std::string::npos) << log();
    EXPECT_FALSE(fs::exists(game / "played.txt"));
    cached = patchtest::snapshot(cache);
    launcher.stop(SIGTERM);
  }

  // With the server gone the next start shows the cached feed with its covers and keeps
  // every cached file.
  auto without_server = args;
  without_server.push_back("https://127.0.0.1:" + std::to_string(patchtest::free_loopback_port()) + "/");
  auto launcher = start_launcher(without_server);
  ASSERT_TRUE(until([&] { return log().find(" noticias: Network(") != std::string::npos; })) << log();
  Geometry at;
  ASSERT_NO_FATAL_FAILURE(find_window(at));
  std::string seen;
  ASSERT_TRUE(until([&] { return dominant(seen = pixel(at.x + 700, at.y + 160), 1); })) << seen;
  screenshot("news-cached");
  EXPECT_EQ(patchtest::snapshot(cache), cached);
  launcher.stop(SIGTERM);
}

// Config.bin of 40 bytes (the client's words past the template included) and an ini with
// the client's own keys around the launcher's.
std::string stored_config_bin() {
  return config_words({7000, 14, 2, 80, 20, -1, 65, 2, 1, 1, 1, 0, 0, 0, 1, 11, 12, 13, 14, 15});
}
constexpr const char* kStoredIni =
    "# Opcoes extras do cliente (painel Opcoes no jogo). O resto fica no Config.bin.\n"
    "view_distance=3\nshow_fps=yes\nchat_reino=no\nui_scale=112\ngfx_preset=custom\nmsaa=4\n";

TEST_F(LauncherWindow, NotesStatusAndTheGameOptions) {
  patchtest::TlsServer server(server_root);
  notes_folder = scratch / "notes";
  for (int c = 1; c <= 3; ++c)
    patchtest::write_file(*notes_folder / (std::to_string(c) + ".md"),
                          "date: 2026-10-1" + std::to_string(c) + "T12:00:00Z\n---\nVersao " + std::to_string(c) +
                              " chega\n\n- <b>item</b> " + std::to_string(c) + "\n");
  Tree files = {{"RYN.exe", kGameScript}};
  publish({{1, "1.0.0", files}, {2, "1.0.1", files}, {3, "1.0.2", files}});
  patchtest::write_file(server_root / "status.json", R"({"online":true,"players":37})");
  share_server_tree();
  // The update server and the status endpoint come from the signed "launcher.json".
  const auto payload = scratch / "launcher-payload.json";
  patchtest::write_file(payload, R"({"base_urls":[")" + server.base_url() + R"("],"status_url":")" +
                                     server.base_url("status.json") + R"("})");
  fs::create_directories(game);
  tool({ZEF_PUBLISHER, "sign", ZEF_TEST_KEY, payload.string(), (game / "launcher.json").string()}, scratch);
  patchtest::write_file(game / "Config.bin", stored_config_bin());
  patchtest::write_file(game / "client_settings.ini", kStoredIni);
  patchtest::write_file(game / "launcher_settings.ini", "on_play=keep_open\n");

  auto launcher = start_launcher({"--client-dir", game.string()});
  ASSERT_TRUE(until([&] { return log().find(" notas: 3 releases (") != std::string::npos; })) << log();
  ASSERT_TRUE(until([&] { return log().find(" status: servidor online\r\n") != std::string::npos; })) << log();
  // The cache is written just after that log line.
  const auto read_cache = [&] {
    return patchcore::NoteItem::list_from_json(patchtest::read_file(game / "launcher_cache/notes.json"));
  };
  ASSERT_TRUE(until([&] { return read_cache().ok(); }));
  const auto cached = read_cache();
  ASSERT_EQ(cached.value().size(), 3u);
  EXPECT_EQ(cached.value()[2].notes, "Versao 3 chega\n\n- <b>item</b> 3");
  EXPECT_EQ(cached.value()[2].date, "2026-10-13T09:00:00-03:00");
  Geometry at;
  ASSERT_NO_FATAL_FAILURE(find_window(at));
  wait_until_playable(at);
  std::string seen;
  EXPECT_TRUE(until([&] { return dominant(seen = pixel(at.x + 801, at.y + 148), 1); })) << seen;
  screenshot("notes-status");

  // While the game runs the form opens locked ("Salvar" greyed) and nothing is written.
  ASSERT_TRUE(click_until(at, 958, 597, [&] { return fs::exists(game / "played.txt"); })) << log();
  ASSERT_TRUE(until([&] { return log().find(" jogo iniciado: ") != std::string::npos; }));
  wait_until_playable(at);
  const auto form_open = [&] { return !orange(pixel(at.x + 860, at.y + 597)); };  // the form covers "JOGAR"
  // A point of "Salvar" left of its letters: copper once the form is unlocked.
  const auto save_enabled = [&] { return orange(pixel(at.x + 856, at.y + 546)); };
  ASSERT_TRUE(click_until(at, 1005, 25, form_open));
  screenshot("options-locked");
  EXPECT_FALSE(save_enabled());
  for (int i = 0; i < 3; ++i) click(at, 887, 555);
  EXPECT_TRUE(form_open());
  EXPECT_EQ(patchtest::read_file(game / "Config.bin"), stored_config_bin());
  EXPECT_EQ(patchtest::read_file(game / "client_settings.ini"), kStoredIni);

  // Once the game is closed the form unlocks and "Salvar" rewrites both files, keeping the
  // client's keys, and closes the form.
  patchtest::write_file(game / "quit", "");
  ASSERT_TRUE(until([&] { return !fs::exists(game / "played.txt"); }));
  ASSERT_TRUE(until(save_enabled));
  ASSERT_TRUE(click_until(at, 887, 555, [&] {
    return patchtest::read_file(game / "client_settings.ini").find("ui_scale=110") != std::string::npos;
  })) << log();
  EXPECT_TRUE(until([&] { return !form_open(); }));
  screenshot("options-saved");
  EXPECT_EQ(patchtest::read_file(game / "client_settings.ini"),
            "# Opcoes extras do cliente (painel Opcoes no jogo). O resto fica no Config.bin.\n"
            "view_distance=3\nhide_scenery=no\nhide_effects=no\nhide_skill_effects=no\nshow_fps=yes\n"
            "camera_lock=no\nui_scale=110\nchat_reino=no\ngfx_preset=custom\nmsaa=4\n");
  EXPECT_EQ(patchtest::read_file(game / "Config.bin"), stored_config_bin());
  launcher.stop(SIGTERM);
}

TEST_F(LauncherWindow, FirstFrameOfThePageShowsWhatTheLauncherKnows) {
  patchtest::TlsServer server(server_root);
  publish({{1, "1.0.0", {{"data/items.bin", patchtest::random_bytes(4000, 7)}}}});
  const std::vector<std::string> args = {"--client-dir", game.string(), "--base-url", server.base_url()};
  auto installing = args;
  installing.push_back("--exit-when-ready");
  ASSERT_EQ(run_launcher(installing), 0) << log() << output();

  // Installed: from its first frame the page names the client's version ("Cliente 1.0.0"),
  // never its empty start-up model's "Cliente não instalado", whose longer text reaches
  // into the part of the meta line read here.
  auto launcher = start_launcher(args);
  Geometry at;
  ASSERT_NO_FATAL_FAILURE(find_window(at));
  int frames = 0, empty_model_frames = 0;
  const bool shown = until([&] {
    if (!screen_.copper(at.x + 250, at.y + 40)) return false;  // the "Início" tab: the page is drawn
    ++frames;
    if (screen_.bright_pixels(at.x + 125, at.y + 612, 60, 14, 90) > 0) {
      ++empty_model_frames;
      return false;
    }
    return frames >= 20;
  });
  screenshot("first-frames-known-state");
  EXPECT_TRUE(shown) << evidence("known-state");
  EXPECT_EQ(empty_model_frames, 0) << "frames of the page before it had the launcher's state";
  launcher.stop(SIGTERM);
}

// The web view takes seconds to start and load on a busy machine: the window shows the
// page's backdrop and logo before the page, never only an empty dark rectangle until it.
TEST_F(LauncherWindow, TheWindowShowsTheLogoBeforeThePage) {
  patchtest::TlsServer server(server_root);
  publish({{1, "1.0.0", {{"data/items.bin", patchtest::random_bytes(4000, 8)}}}});
  auto launcher = start_launcher({"--client-dir", game.string(), "--base-url", server.base_url()});
  Geometry at;
  ASSERT_NO_FATAL_FAILURE(find_window(at));
  const auto logo_shows = [&] { return screen_.bright_pixels(at.x + 16, at.y + 8, 180, 86, 150) > 400; };
  // The page's first frame: the steel top edge of its "Notícias" tab (the splash has no tabs).
  const auto page_shows = [&] { return screen_.pixels_near(at.x + 300, at.y + 31, 80, 1, 0x6E6474, 12) > 60; };
  bool logo_before_page = false;
  const bool shown = until([&] {
    if (page_shows()) return true;
    if (!logo_before_page && logo_shows()) {
      logo_before_page = true;
      screen_.save(at.x, at.y, 1100, 660, artefacts / "splash.png");
    }
    return false;
  });
  EXPECT_TRUE(shown) << evidence("page-after-splash");
  EXPECT_TRUE(logo_before_page) << "the window stayed empty until the page showed";
  // The page's own logo, decoded before the splash went.
  EXPECT_TRUE(until(logo_shows)) << evidence("page-logo");
  screenshot("page-after-splash");
  launcher.stop(SIGTERM);
}

TEST_F(LauncherWindow, DemoModePlaysItsUpdateToReadyAndWritesOnlyTheLog) {
  // Closed from the page once it is ready: the demo's own timer (tested without a window in
  // the e2e suite) counts from the start, and no fixed time is sure to outlast the page
  // coming up on a loaded machine.
  auto launcher = start_launcher({"--client-dir", game.string(), "--demo"});
  ASSERT_TRUE(until([&] { return fs::exists(game / "launcher.log"); }));
  Geometry at;
  ASSERT_NO_FATAL_FAILURE(find_window(at));
  wait_until_playable(at);
  screenshot("demo-ready");
  int code = -1;
  ASSERT_TRUE(close_from_page(at, launcher, code)) << evidence("demo-close");
  EXPECT_EQ(code, 0) << output();
  EXPECT_EQ(patchtest::snapshot(game).size(), 1u);
  EXPECT_TRUE(fs::exists(game / "launcher.log"));
}

}  // namespace
}  // namespace launchertest
