// Writes the post events the launcher would send for a corpus of hostile Markdown bodies,
// made by the real converter, for the page tests in Chromium:
//   launcher_post_events CORPUS_DIR IMAGE OUT_DIR
// OUT_DIR/post-events.json holds [{"name", "event"}]; OUT_DIR/cache/news/ the image the
// bodies may show ("known.png"), named by its hash. "broken.png" resolves to a cached
// address whose file is missing.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>

#include "event.h"
#include "patchcore/news/asset_path.h"
#include "patchcore/news/markdown.h"
#include "ReadFile.h"

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& path) {
  return testsupport::ReadFile(path);
}

std::map<std::string, std::string> corpus(const fs::path& folder) {
  std::map<std::string, std::string> bodies;
  for (const auto& entry : fs::directory_iterator(folder)) bodies[entry.path().stem().string()] = read(entry.path());
  bodies["emphasis"] = std::string(10000, '*') + "enfase" + std::string(10000, '*');
  std::string junk(512 * 1024, ' ');
  std::uint32_t seed = 7;
  const std::string alphabet = "*_[]()!<>`#-+>&;\\ \nab1.'\"=/:";
  for (char& c : junk) {
    seed = seed * 1103515245 + 12345;
    c = alphabet[(seed >> 16) % alphabet.size()];
  }
  bodies["junk"] = junk;
  return bodies;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "uso: launcher_post_events CORPUS IMAGEM SAIDA\n";
    return 2;
  }
  const fs::path out = argv[3];
  const std::string image = read(argv[2]);
  const std::string known = "cache/news/" + patchcore::news::sha256_hex(image) + ".png";
  fs::create_directories(out / "cache" / "news");
  std::ofstream(out / known, std::ios::binary) << image;
  const auto resolve = [&known](std::string_view destination) -> std::optional<std::string> {
    if (destination == "known.png") return known;
    if (destination == "broken.png") return "cache/news/" + std::string(64, '0') + ".png";
    return std::nullopt;
  };

  auto events = nlohmann::ordered_json::array();
  for (const auto& [name, body] : corpus(argv[1])) {
    launcher::PostEv post;
    post.key = name;
    post.title = name;
    post.state = launcher::PostState::Ready;
    post.blocks = patchcore::news::render_markdown(body, resolve);
    events.push_back({{"name", name}, {"event", nlohmann::ordered_json::parse(launcher::event_json(post))}});
  }
  std::ofstream(out / "post-events.json") << events.dump();
  return 0;
}
