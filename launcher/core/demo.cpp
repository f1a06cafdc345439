/*
 * Feeds the page canned events in place of a real server and patch engine. Starting it sends the
 * status, notes and feed to the sink, then hands a list of timed steps to a detached thread that
 * sleeps and sends each event in turn. Page commands either replay such a list, answer with a
 * single event or go to the shared news object. The running flag, shared by the handle and the
 * thread, keeps two lists from interleaving.
 */
#include "demo.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "endpoints.h"
#include "patchcore/news/markdown.h"
#include "post_viewer.h"

namespace launcher::demo {

namespace {

constexpr std::uint64_t kPatchBytes = 42048307;
constexpr std::uint64_t kPatchFiles = 37;
constexpr std::uint64_t kVerifyFiles = 1834;
// Does not divide kVerifyFiles evenly: 30 steps make 1830 of 1834, so verify_script has to shorten
// the advance of its last step.
constexpr std::uint64_t kVerifyStep = 61;

// The defaults suit phases without a transfer: zero counters and no eta, which event_json writes
// as null.
StateEv state(Phase phase, std::string text, std::uint64_t done = 0, std::uint64_t total = 0,
              std::uint64_t speed = 0, std::optional<std::uint64_t> eta = std::nullopt) {
  return StateEv{phase, std::move(text), done, total, speed, eta};
}

std::string demo_body() {
  return std::string("## Como funciona\n\n") + "Troque **Cash** por gold direto com outros jogadores, sem taxa.\n\n" +
         "- Ofertas de compra e de venda no mesmo livro\n" + "- O preço é o melhor nível disponível\n" +
         "- Cancelamento a qualquer momento\n\n" + "![Batalha em Velmora](bg_battle.jpg)\n\n" +
         "Mais detalhes no [site do Zef](" + kGameSite + ").\n";
}

}  // namespace

// The latest version is fixed at 1.4.2, so passing "1.4.1" shows an installation that is behind
// and passing "1.4.2" one that is current.
Event version_event(std::string version, std::uint32_t cliver) {
  return VersionEv{std::move(version), cliver, std::string("1.4.2")};
}

NoteItem note(std::uint32_t cliver, std::string version, std::string date, std::string notes) {
  return NoteItem{cliver, std::move(version), std::move(date), std::move(notes)};
}

std::vector<NoteItem> sample_notes() {
  return {note(42, "1.4.2", "2026-10-19",
               "Casa de Leilões chega a Velmora\n- Compre e venda itens com o Leiloeiro.\n- Novas taxas e busca por nome."),
          note(41, "1.4.1", "2026-10-18",
               "Correções na mira em área e no frame do alvo\n- A mira em área respeita o alcance da habilidade."),
          note(40, "1.4.0", "2026-10-12", "Câmbio de Platina\n- Livro de ofertas entre Cash e gold, sem taxa.")};
}

FeedItem feed_item(PostKind kind, std::string date, std::string slug, std::string title,
                   std::optional<std::string> summary) {
  FeedItem item;
  item.kind = kind;
  item.date = std::move(date);
  item.title = std::move(title);
  item.summary = std::move(summary);
  // The URL is built while slug still holds its text, because the next line moves it away.
  // kGameSite already ends in a slash, so none is added here.
  item.url = std::string(kGameSite) + "noticias/" + slug;
  item.slug = std::move(slug);
  return item;
}

std::vector<FeedItem> sample_feed() {
  std::vector<FeedItem> items = {
      feed_item(PostKind::News, "2026-10-19", "2026-10-19-cambio-de-platina", "Câmbio de Platina: novo livro de ofertas",
                "Troque Cash por gold direto com outros jogadores."),
      feed_item(PostKind::Event, "2026-10-17", "2026-10-17-guerra-de-drevik", "Guerra de Drevik", "Hoje às 21:00."),
      feed_item(PostKind::Event, "2026-10-16", "2026-10-16-exp-em-dobro", "Fim de semana com EXP em dobro",
                std::nullopt),
      feed_item(PostKind::Warn, "2026-10-14", "2026-10-14-manutencao", "Manutenção programada: quinta, 04:00",
                "O servidor fica fora do ar por cerca de 1 hora."),
      feed_item(PostKind::News, "2026-10-13", "2026-10-13-balanceamento", "Balanceamento das classes em teste",
                "Mudanças nas habilidades de AL e BM em avaliação."),
      feed_item(PostKind::Event, "2026-10-12", "2026-10-12-guerra-do-castelo", "Guerra do Castelo",
                "Domingo às 21:00."),
  };
  // Only the first item gets a picture. It names the asset path directly, since resolve_image is
  // applied to post bodies alone.
  items.front().image = "assets/bg_battle.jpg";
  return items;
}

// Builds the whole run up front, with each delay counted from the previous step. The version event
// for 1.4.2 comes after the last applied file and before Ready, so the page shows the new version
// by the time it can play.
std::vector<ScriptStep> update_script() {
  const std::string downloading = "Baixando patch 1.4.2", applying = "Aplicando patch 1.4.2";
  std::vector<ScriptStep> steps = {
      {0, version_event("1.4.1", 41)},
      {0, state(Phase::Checking, "Verificando atualizações…")},
      {1200, state(Phase::Downloading, downloading, 800000, kPatchBytes, 8000000, 6)},
  };
  std::uint64_t done = 800000;
  for (int i = 1;; ++i) {
    // The speed swings between 6.5 and 9.5 million bytes per second, so it is never zero as a
    // divisor and the loop is sure to end. For i = 1 it is 8371106.
    const auto speed = static_cast<std::uint64_t>(std::llround(std::sin(i * 0.25) * 1500000 + 8000000));
    // A tenth of the speed matches the 100 ms delay, so the bar advances at the rate it displays:
    // 800000 + 837110 gives 1637110 after the first pass.
    const std::uint64_t next = done + speed / 10;
    done = std::min(next, kPatchBytes);
    // Division rounded up, so the eta reaches 0 only when no bytes are left. After the first pass,
    // 40411197 bytes at 8371106 per second give 5 seconds.
    const std::uint64_t eta = (kPatchBytes - done + speed - 1) / speed;
    steps.push_back({100, state(Phase::Downloading, downloading, done, kPatchBytes, speed, eta)});
    // Tests the uncapped value, after the push, so the step showing the full size is part of the
    // script.
    if (next >= kPatchBytes) break;
  }
  steps.push_back({100, state(Phase::Applying, applying, 1, kPatchFiles)});
  for (std::uint64_t file = 2; file <= kPatchFiles; ++file)
    steps.push_back({60, state(Phase::Applying, applying, file, kPatchFiles)});
  steps.push_back({60, version_event("1.4.2", 42)});
  steps.push_back({0, state(Phase::Ready, "Pronto para jogar")});
  return steps;
}

// Counts up in blocks of 61 files and ends exactly on the total. The last start is 1834 - 61 =
// 1773; b = 1769 reports 1830, then b = 1830 is capped to 1773 and reports 1834, which ends the
// loop.
std::vector<ScriptStep> verify_script() {
  std::vector<ScriptStep> steps;
  const std::uint64_t last_start = kVerifyFiles - kVerifyStep;
  for (std::uint64_t b = 0;; b += kVerifyStep) {
    steps.push_back({steps.empty() ? 0u : 100u,
                     state(Phase::Verifying, "Verificando arquivos", std::min(b, last_start) + kVerifyStep, kVerifyFiles)});
    if (b >= last_start) break;
  }
  steps.push_back({100, state(Phase::Ready, "Pronto para jogar")});
  steps.push_back({0, ipc::make_toast(ToastKind::Ok, "Tudo certo: " + std::to_string(kVerifyFiles) +
                                                         " arquivos verificados.")});
  return steps;
}

std::optional<std::string> resolve_image(std::string_view destination) {
  if (destination == "bg_battle.jpg") return std::string("assets/bg_battle.jpg");
  return std::nullopt;
}

// Looks the slug up in a freshly built feed. An unknown slug still gives a Ready post, with the
// placeholder title, kind News, an empty date and no URL. The body is the same for every slug.
PostEv post_event(const std::string& slug) {
  PostEv event;
  event.key = slug;
  event.kind = PostKind::News;
  event.title = "Notícia de demonstração";
  for (const auto& item : sample_feed()) {
    if (item.slug == slug) {
      event.kind = item.kind;
      event.title = item.title;
      event.date = item.date;
      event.url = item.url;
      break;
    }
  }
  event.state = PostState::Ready;
  event.blocks = patchcore::news::render_markdown(demo_body(), resolve_image);
  return event;
}

// Takes its own copies of the sink and the flag, so it can outlive the DemoHandle. The sink is
// called on this thread, and the flag is cleared only after the last event, which lets the next
// script start.
void thread_demo_script(std::vector<ScriptStep> steps, EventSink sink, std::shared_ptr<std::atomic<bool>> running) {
  for (auto& step : steps) {
    if (step.delay_ms != 0) std::this_thread::sleep_for(std::chrono::milliseconds(step.delay_ms));
    sink(std::move(step.event));
  }
  *running = false;
}

void play_script(DemoHandle& demo, std::vector<ScriptStep> steps) {
  // The exchange tests and sets the flag in one step, so of two simultaneous calls only one starts
  // a thread. A refused script is dropped, not queued.
  if (demo.script_running->exchange(true)) return;
  std::thread(thread_demo_script, std::move(steps), demo.sink, demo.script_running).detach();
}

std::shared_ptr<DemoHandle> start(const EventSink& sink) {
  sink(StatusEv{true, 312u});
  auto news = std::make_shared<NewsShared>();
  auto notes = sample_notes();
  // The shared news object receives the notes before the next line moves them into the event.
  news->set_notes(notes);
  sink(NotesEv{std::move(notes)});
  sink(FeedEv{sample_feed()});
  auto demo = std::make_shared<DemoHandle>(DemoHandle{sink, std::make_shared<std::atomic<bool>>(false), news});
  play_script(*demo, update_script());
  return demo;
}

void handle_command(DemoHandle& demo, const Command& command) {
  switch (command.kind) {
    case CommandKind::Play:
      demo.sink(ipc::make_toast(ToastKind::Info, "Demonstração: o jogo não é iniciado."));
      return;
    case CommandKind::Verify: play_script(demo, verify_script()); return;
    case CommandKind::Retry: play_script(demo, update_script()); return;
    case CommandKind::OpenPost: demo.sink(post_event(command.text)); return;
    case CommandKind::OpenNote: news::open_note(demo.news, command.cliver, demo.sink); return;
    default: return;
  }
}

}  // namespace launcher::demo
