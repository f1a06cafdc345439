// Opening posts and release notes: the events the page receives, the body's limits and
// hash check, and which images a body may show.
#include "post_viewer.h"

#include <gtest/gtest.h>

#include "EventRecorder.h"
#include "NewsServer.h"
#include "TempFolder.h"
#include "news_cache.h"

namespace launchertest {
namespace {

namespace fs = std::filesystem;
using namespace launcher;
using patchcore::news::Block;
using patchcore::news::Inline;

// The shared state starts with neither index nor notes, so each test decides what the viewer can
// find before it opens anything.
class PostViewer : public ::testing::Test {
protected:
  testsupport::TempFolder folder;
  fs::path game = folder.Path() / "game";
  NewsServer server;
  EventRecorder recorder;
  std::shared_ptr<NewsShared> shared = std::make_shared<NewsShared>();

  // Publishes the posts as a signed index, opens it with the server's key and puts it in the
  // shared state. The ASSERT returns from this helper alone; a test goes on after it fails.
  void set_index(const std::vector<nlohmann::ordered_json>& posts) {
    auto index = news::open_signed_index(server.publish(posts), server.key);
    ASSERT_TRUE(index);
    shared->set_index(std::move(index));
  }
  // Opens the post and waits for its answer after "loading".
  std::vector<PostEv> open(const std::string& slug) {
    // The recorder keeps the events of earlier opens, so the answer to this call starts at this
    // position.
    const auto before = recorder.events().size();
    news::open_post(shared, slug, recorder.sink(), game, server.remote);
    recorder.wait_until([&](const auto& events) {
      if (events.size() <= before) return false;
      // A first event that is not Loading is already the whole answer, as for an unknown slug.
      // After Loading a second event must come, so the wait then needs before + 2.
      const auto& first = std::get<PostEv>(events[before]);
      return first.state != PostState::Loading || events.size() >= before + 2;
    });
    std::vector<PostEv> posts;
    const auto events = recorder.events();
    for (std::size_t i = before; i < events.size(); ++i) posts.push_back(std::get<PostEv>(events[i]));
    return posts;
  }
  // Fields not set here keep their defaults, blocks among them.
  static PostEv post_event(std::string key, PostKind kind, PostState state, std::string title = {},
                           std::string date = {}) {
    PostEv e;
    e.key = std::move(key);
    e.kind = kind;
    e.title = std::move(title);
    e.date = std::move(date);
    e.state = state;
    return e;
  }
  static PostEv failed(std::string key, PostKind kind) { return post_event(std::move(key), kind, PostState::Failed); }
};

TEST_F(PostViewer, UnknownSlugGivesOneFailedEvent) {
  // Asked once with no index at all and once with an index that lacks the slug: both must give the
  // same single event, with no title, no date and no Loading before it.
  EXPECT_EQ(open("nada"), std::vector<PostEv>{failed("nada", PostKind::News)});
  set_index({server.post("outra", "2025-01-01T00:00:00Z")});
  EXPECT_EQ(open("nada"), std::vector<PostEv>{failed("nada", PostKind::News)});
}

TEST_F(PostViewer, BodyRendersWithItsListedImagesOnly) {
  const auto picture = server.put_file("\x89PNG picture", "png");
  // One image goes by its listed name, one by an outside address, and one by the server path of
  // the very file that is listed. The name "foto" alone gives an image; the path does not count as
  // a name.
  auto post = server.post("patch-1.4.2", "2025-03-01T02:30:00Z", "patch",
                          "# Notas\n\n![listada](foto) ![fora](https://evil/x.png) ![direta](" + picture + ")");
  post["assets"] = {{"foto", picture}};
  post["url"] = "http://";  // valid in an index, but no address the browser may open
  set_index({post});

  const auto events = open("patch-1.4.2");
  ASSERT_EQ(events.size(), 2u);
  // The date is the local day at UTC-3: 02:30 UTC on 1 March is 23:30 on 28 February.
  const PostEv loading = post_event("patch-1.4.2", PostKind::Patch, PostState::Loading, "Titulo patch-1.4.2", "2025-02-28");
  EXPECT_EQ(events[0], loading);
  PostEv ready = loading;
  ready.state = PostState::Ready;
  // The cached file is named by the server path without its first 11 characters.
  const std::string src = "cache/news/" + picture.substr(11);
  // Refused images leave their alt text, "fora" and "direta", joined into one text run. The slug
  // at the end is not in the body given above.
  ready.blocks = {Block::heading(1, {Inline::text("Notas")}),
                  Block::para({Inline::image(src, "listada"), Inline::text(" fora direta patch-1.4.2")})};
  EXPECT_EQ(events[1], ready);
  EXPECT_TRUE(fs::exists(news::cache_folder(game) / picture.substr(11)));

  // Opened again, the body and the image come from the cache.
  server.remote->failure = patchcore::UpdateError::network("sem rede");
  EXPECT_EQ(open("patch-1.4.2").back(), ready);
}

TEST_F(PostViewer, BodyLimitAndHashDecideBetweenReadyAndFailed) {
  const std::string exact(news::kBodyLimit, 'a');
  const std::string over(news::kBodyLimit + 1, 'b');
  auto fits = server.post("cabe", "2025-01-01T00:00:00Z");
  fits["body"] = server.put_file(exact, "md");
  auto too_big = server.post("grande", "2025-01-01T00:00:00Z");
  too_big["body"] = server.put_file(over, "md");
  auto altered = server.post("alterada", "2025-01-01T00:00:00Z");
  // Changes the bytes after the post was made, so the body no longer matches what the index lists.
  server.remote->files[altered["body"].get<std::string>()] += "!";
  set_index({fits, too_big, altered});

  EXPECT_EQ(open("cabe").back().state, PostState::Ready);
  EXPECT_EQ(open("grande").back().state, PostState::Failed);
  // A failed body still carries the title from the index, but no blocks, so nothing of the altered
  // text reaches the page.
  const PostEv bad = open("alterada").back();
  EXPECT_EQ(bad.state, PostState::Failed);
  EXPECT_TRUE(bad.blocks.empty());
  EXPECT_EQ(bad.title, "Titulo alterada");

  const auto cache = news::cache_folder(game);
  // Neither refused body may be left in the cache, where a later open could pick it up.
  const std::string over_name = too_big["body"].get<std::string>().substr(11);
  EXPECT_FALSE(fs::exists(cache / over_name));
  EXPECT_FALSE(fs::exists(cache / altered["body"].get<std::string>().substr(11)));
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // post is opened.
  std::ofstream(cache / over_name, std::ios::binary) << over;  // a cached body too large is deleted
  EXPECT_EQ(open("grande").back().state, PostState::Failed);
  EXPECT_FALSE(fs::exists(cache / over_name));
}

TEST_F(PostViewer, NotesRenderAtOnceWithImagesAsText) {
  shared->set_notes({{42, "1.4.2", "2026-10-19", "Leilao\n- ![icone](a.png) novo"}});
  news::open_note(shared, 42, recorder.sink());
  news::open_note(shared, 43, recorder.sink());
  // Two calls give two events: a note sends its answer directly, without Loading.
  const auto posts = recorder.of_type<PostEv>();
  ASSERT_EQ(posts.size(), 2u);
  // The key is "patch-" plus the cliver, and the title is built from the version.
  PostEv ready = post_event("patch-42", PostKind::Patch, PostState::Ready, "Notas do patch 1.4.2", "2026-10-19");
  ready.blocks = {Block::para({Inline::text("Leilao")}), Block::list(false, {{Block::para({Inline::text("icone novo")})}})};
  EXPECT_EQ(posts[0], ready);
  EXPECT_EQ(posts[1], failed("patch-43", PostKind::Patch));
}

}  // namespace
}  // namespace launchertest
