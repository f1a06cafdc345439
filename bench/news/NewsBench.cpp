// Run by hand: build/release/bench/news/bench_news
// Each pair measures the launcher's news path and the bare library on the same bytes.
#include <benchmark/benchmark.h>
#include <cmark.h>
#include <sodium.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "news_feed.h"
#include "patchcore/documents/records.h"
#include "patchcore/news/markdown.h"

namespace {

// About 512 KiB of the Markdown a news post holds: headings, paragraphs with emphasis,
// links and entities, lists, quotes and code.
const std::string& body() {
  static const std::string text = [] {
    const std::string section =
        "## Novidades da semana\n\n"
        "A **Casa de Leilões** chega a *Velmora* com taxas menores &amp; busca por nome. Veja o "
        "[site](https://zefonline.com.br/noticias) e o `leiloeiro` perto da praça.\n\n"
        "- Compre e venda itens com o Leiloeiro.\n- Novas taxas e busca por nome.\n- Ofertas de *gold* e **Cash**.\n\n"
        "> Dica: confira os preços antes de vender.\n\n"
        "```\n/leilao buscar espada\n```\n\n![mapa](mapa.png)\n\n";
    // Only whole sections are added, so the text ends at or just under 524288 bytes and no code
    // fence or accented letter is cut in half.
    std::string out;
    while (out.size() + section.size() <= 512 * 1024) out += section;
    return out;
  }();
  return text;
}

// The resolver answers every name with the same path, so no file lookup enters the time. The first
// call of body() builds the text in the first round, and later calls return the same string.
void BM_RenderMarkdown(benchmark::State& state) {
  const auto resolve = [](std::string_view) -> std::optional<std::string> { return std::string("cache/news/x.png"); };
  for (auto _ : state) benchmark::DoNotOptimize(patchcore::news::render_markdown(body(), resolve));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body().size()));
}
BENCHMARK(BM_RenderMarkdown)->Unit(benchmark::kMillisecond);

void BM_CmarkHtml(benchmark::State& state) {
  for (auto _ : state) {
    char* html = cmark_markdown_to_html(body().data(), body().size(), CMARK_OPT_DEFAULT);
    benchmark::DoNotOptimize(html);
    // cmark hands over a string from malloc that the caller must free. Without this each round
    // would leak the whole HTML, and the release counts in the measured time.
    std::free(html);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body().size()));
}
BENCHMARK(BM_CmarkHtml)->Unit(benchmark::kMillisecond);

// A signed index of close to 1 MiB: as many valid posts as fit.
struct SignedIndex {
  patchcore::sign::VerifyingKey key;
  // The payload is the JSON text that gets signed. The envelope is a second JSON object that
  // carries this text as an escaped string, with the signature beside it.
  std::string payload, envelope;
  // The order matters: the payload must have its final number of posts before it is signed, and
  // the envelope can only be written once the signature exists. The secret key is a local, and
  // only the public key stays in the struct.
  SignedIndex() {
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0) std::abort();
    unsigned char secret[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(key.bytes.data(), secret);
    const std::string file = "news/files/" + std::string(64, 'a');
    const auto post = [&file](int i) {
      return nlohmann::ordered_json{
          {"slug", "noticia-" + std::to_string(i)}, {"kind", i % 7 == 0 ? "event" : "news"},
          {"title", "Câmbio de Platina: novo livro de ofertas " + std::to_string(i)}, {"date", "2026-10-19T12:00:00Z"},
          {"summary", "Troque Cash por gold direto com outros jogadores."}, {"cover", file + ".png"},
          {"body", file + ".md"}, {"assets", {{"mapa.png", file + ".jpg"}}},
          {"url", "https://zefonline.com.br/noticias/" + std::to_string(i)}};
    };
    // As many posts as keep the envelope (payload escaped, signature added) within 1 MiB.
    const auto envelope_size = [&post](int count) {
      nlohmann::ordered_json posts = nlohmann::ordered_json::array();
      for (int i = 0; i < count; ++i) posts.push_back(post(i));
      const auto text = nlohmann::ordered_json{{"format", 1}, {"generated", "g"}, {"posts", posts}}.dump();
      // The 88 letters stand in for the signature at its real length: 64 bytes in padded base64
      // take 22 groups of 4 characters. The size is therefore exact before anything is signed.
      return std::pair{nlohmann::ordered_json{{"payload", text}, {"sig", std::string(88, 'A')}}.dump().size(), text};
    };
    // This first guess divides the limit by the mean size of 100 posts: at 500 bytes each it would
    // give 2097. Posts with higher numbers are longer, since the number stands in the slug, title
    // and url, so the guess can be too high and the loop below takes off 8 posts at a time until
    // the envelope fits.
    int count = static_cast<int>(1048576 / (envelope_size(100).first / 100.0));
    while (envelope_size(count).first > 1048576) count -= 8;
    payload = envelope_size(count).second;
    unsigned char sig[64];
    // The signature covers the payload before JSON escaping, so a reader has to unescape the
    // string before verifying it.
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), secret);
    // The macro's length includes the closing zero, so b64 can go into the JSON as a C string.
    char b64[sodium_base64_ENCODED_LEN(64, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(b64, sizeof b64, sig, 64, sodium_base64_VARIANT_ORIGINAL);
    envelope = nlohmann::ordered_json{{"payload", payload}, {"sig", b64}}.dump();
    if (envelope.size() > 1048576) std::abort();
  }
};

const SignedIndex& index() {
  static const SignedIndex signed_index;
  return signed_index;
}

void BM_OpenSignedIndex(benchmark::State& state) {
  index();  // made before the clock runs
  for (auto _ : state) {
    auto opened = launcher::news::open_signed_index(index().envelope, index().key);
    if (!opened) state.SkipWithError("index refused");
    benchmark::DoNotOptimize(opened);
  }
  // The rate here counts envelope bytes, while the reader alone counts the smaller payload, so
  // compare the two by time per round.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * index().envelope.size()));
}
BENCHMARK(BM_OpenSignedIndex)->Unit(benchmark::kMillisecond);

// Reads the same payload with no envelope around it and no signature passed in, which leaves the
// cost of the JSON reader by itself.
void BM_NewsIndexReaderAlone(benchmark::State& state) {
  index();
  for (auto _ : state) benchmark::DoNotOptimize(patchcore::NewsIndex::from_json(index().payload));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * index().payload.size()));
}
BENCHMARK(BM_NewsIndexReaderAlone)->Unit(benchmark::kMillisecond);

}  // namespace
