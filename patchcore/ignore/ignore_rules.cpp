#include "patchcore/ignore/ignore_rules.h"

#include <algorithm>

#include "patchcore/text/text.h"

namespace patchcore::ignore {

namespace {

// The rules the launcher starts with. Comments are for the people who edit the list.
constexpr std::string_view kDefaultRules =
    "# Arquivos de controle de versao da pasta do cliente, nao sao para jogadores\r\n"
    "/.gitignore\r\n"
    "# Arquivos do proprio jogador\r\n"
    "/Config.bin\r\n/client_settings.ini\r\n/ryn_login.ini\r\n/ryn_charsel.ini\r\n/friend_ui.ini\r\n"
    "/bot_reconnect.ini\r\n/bot_city.ini\r\n/bot_route.txt\r\n/bot_path.txt\r\n/bot_heartbeat.txt\r\n"
    "/restart_ticket.bin\r\n/launcher_settings.ini\r\n/launcher_cache/\r\n/crashes/\r\n/ScreenShot/\r\n"
    "/crash_report.txt\r\n*.log\r\n/launcher.log.1\r\n"
    "# Diagnosticos que o cliente grava na pasta principal\r\n"
    "/RenderStateLog.txt\r\n/SamplerStateLog.txt\r\n/TextureStageStateLog.txt\r\n"
    "# Arquivos do publicador de patches e do launcher\r\n"
    "/version.ini\r\n/ZefLauncher.exe.old\r\n/ZefLauncher.exe.old.*\r\n/ZefLauncher.exe.new\r\n"
    "# Arquivos pela metade (gravacao atomica, downloads)\r\n"
    "*.tmp\r\n*.part\r\n"
    "# Restos de desenvolvimento\r\n"
    "*.pdb\r\n*.ilk\r\n*.iobj\r\n*.ipdb\r\n*.exp\r\n*.lib\r\n*.bak\r\n*.bak-*\r\n*.orig\r\n"
    "/RYN.exe.pre-*\r\n/RYN_*.exe\r\n/serverlist editor.exe\r\n/ui-edit/\r\n/RYNLauncher*\r\n"
    "/RIZEVavidiru*\r\n/TMPRYNLauncher*\r\n/TMPRIZEVavidiru*\r\n/ryn_launcher.py\r\n"
    "/ryn_launcher.ini\r\n/msvcp140d.dll\r\n/vcruntime140d.dll\r\n/ucrtbased.dll\r\n"
    "desktop.ini\r\nThumbs.db\r\n"
    "# Restos do launcher antigo e de um anti-cheat anterior, que nem o jogo nem o launcher usam\r\n"
    "/DotNetZip.dll\r\n/Launcher.bmp\r\n/mimetype\r\n/settings.txt\r\n";

using Step = Glob::Step;
using StepKind = Glob::StepKind;

bool is_run(const Step& step) { return step.kind == StepKind::Run || step.kind == StepKind::DeepRun; }

// The live states of a match: `at[k]` the step k entered, `inside[k]` the run k after it
// has read at least one character.
struct States {
  std::vector<char> at, inside;
  // Sized for a pattern of `steps` steps, all states dead; keeps the memory it has.
  void reset(std::size_t steps) {
    at.assign(steps + 1, 0);
    inside.assign(steps, 0);
  }
  void clear() {
    std::fill(at.begin(), at.end(), 0);
    std::fill(inside.begin(), inside.end(), 0);
  }
};

// Adds the states reachable without reading a character: past a run (which may be empty),
// and past the "/" of "**/", which stands for no folder at all only while the "**" is empty.
void close_over_empty(const std::vector<Step>& steps, States& s) {
  for (std::size_t k = 0; k < steps.size(); ++k) {
    if (!is_run(steps[k]) || !(s.at[k] || s.inside[k])) continue;
    s.at[k + 1] = 1;
    if (s.at[k] && steps[k].kind == StepKind::DeepRun && k + 1 < steps.size() &&
        steps[k + 1].kind == StepKind::Char && steps[k + 1].c == U'/')
      s.at[k + 2] = 1;
  }
}

// Whether the step takes the character: only "**" and literal slashes cross folders.
bool reads(const Step& step, char32_t c) {
  switch (step.kind) {
    case StepKind::Char: return c == step.c;
    case StepKind::DeepRun: return true;
    case StepKind::AnyChar:
    case StepKind::Run: return c != U'/';
  }
  return false;
}

// The automaton walks the text once, keeping the set of steps still alive: time grows
// with the pattern's length times the text's, never exponentially with the stars.
bool match_steps(const std::vector<Step>& steps, std::u32string_view t) {
  // Each thread keeps its states: every path of a large game folder meets every rule, and
  // a match that allocated its own took longer than the walk itself.
  thread_local States now, next;
  now.reset(steps.size());
  next.reset(steps.size());
  now.at[0] = 1;
  close_over_empty(steps, now);
  for (char32_t c : t) {
    next.clear();
    bool alive = false;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      const bool live = is_run(steps[k]) ? now.at[k] || now.inside[k] : now.at[k];
      if (!live || !reads(steps[k], c)) continue;
      (is_run(steps[k]) ? next.inside[k] : next.at[k + 1]) = 1;
      alive = true;
    }
    if (!alive) return false;
    close_over_empty(steps, next);
    std::swap(now, next);
  }
  return now.at[steps.size()] != 0;
}

}  // namespace

std::u32string to_u32(std::string_view s) { return text::decode_utf8_lossy(s); }

Glob::Glob(std::u32string_view p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == U'*' && i + 1 < p.size() && p[i + 1] == U'*') {
      steps_.push_back({StepKind::DeepRun});
      ++i;
    } else if (p[i] == U'*') {
      steps_.push_back({StepKind::Run});
    } else if (p[i] == U'?') {
      steps_.push_back({StepKind::AnyChar});
    } else {
      steps_.push_back({StepKind::Char, p[i]});
    }
  }
  // Only literal slashes and "**" read a '/'.
  for (const Step& step : steps_) {
    if (step.kind == StepKind::DeepRun) {
      slashes_ = -1;
      break;
    }
    slashes_ += step.kind == StepKind::Char && step.c == U'/';
  }
  const auto is_char = [](const Step& s) { return s.kind == StepKind::Char; };
  const auto first_wild = std::find_if_not(steps_.begin(), steps_.end(), is_char);
  literal_ = first_wild == steps_.end();
  for (auto it = steps_.begin(); it != first_wild; ++it) head_ += it->c;
  if (literal_) return;
  auto after_wild = std::find_if_not(steps_.rbegin(), steps_.rend(), is_char).base();
  // The "/" of a last "**/" is read only when the "**" is not empty: it is no fixed tail.
  if (std::prev(after_wild)->kind == StepKind::DeepRun && after_wild != steps_.end() && after_wild->c == U'/') {
    ++after_wild;
  }
  for (auto it = after_wild; it != steps_.end(); ++it) tail_ += it->c;
  // The "/" right after a "**" is skipped when the "**" is empty: no literal it belongs to.
  const auto always_read = [&](std::vector<Step>::const_iterator it) {
    return is_char(*it) && !(it->c == U'/' && it != steps_.begin() && std::prev(it)->kind == StepKind::DeepRun);
  };
  std::u32string run;
  for (auto it = first_wild; it != after_wild; ++it) {
    if (always_read(it)) {
      run += it->c;
      continue;
    }
    if (run.size() > middle_.size()) middle_ = run;
    run.clear();
  }
  if (run.size() > middle_.size()) middle_ = run;
}

bool Glob::matches(std::u32string_view text) const {
  if (literal_) return text == head_;
  // Every match reads the leading and trailing literals as they stand, apart, around the
  // wildcards between them.
  if (text.size() < head_.size() + tail_.size() || !text.starts_with(head_) || !text.ends_with(tail_)) return false;
  // Every match also reads the middle literal somewhere between head and tail.
  const std::u32string_view between = text.substr(head_.size(), text.size() - head_.size() - tail_.size());
  if (!middle_.empty() && between.find(middle_) == std::u32string_view::npos) return false;
  return match_steps(steps_, text);
}

bool glob_match(std::u32string_view pattern, std::u32string_view text) { return Glob(pattern).matches(text); }

IgnoreRules IgnoreRules::parse(std::string_view rules_text) {
  IgnoreRules out;
  std::string_view line;
  while (text::next_content_line(rules_text, line)) {
    const bool negation = line.front() == '!';
    if (negation) line = text::trim_blanks(line.substr(1));
    IgnoreRule rule;
    if (!line.empty() && line.front() == '/') {
      rule.anchored = true;
      line.remove_prefix(1);
    }
    if (!line.empty() && line.back() == '/') {
      rule.dir_only = true;
      line.remove_suffix(1);
    }
    if (line.empty()) continue;
    if (line.find('/') != std::string_view::npos) rule.anchored = true;
    rule.pattern = to_u32(line);
    rule.glob = Glob(rule.pattern);
    (negation ? out.negations_ : out.rules_).push_back(std::move(rule));
  }
  return out;
}

bool IgnoreRules::is_ignored(std::string_view path_text, bool is_dir) const {
  const std::u32string path = to_u32(path_text);
  std::size_t begin = 0;
  for (int depth = 0;; ++depth) {
    const std::size_t slash = path.find(U'/', begin);
    const bool last = slash == std::u32string::npos;
    const std::size_t end = last ? path.size() : slash;
    const std::u32string_view prefix(path.data(), end);
    const std::u32string_view name(path.data() + begin, end - begin);
    for (const IgnoreRule& rule : rules_) {
      if (rule.dir_only && last && !is_dir) continue;
      // An anchored rule without "**" can only match the prefix of its own depth.
      if (rule.anchored && rule.glob.slashes() >= 0 && rule.glob.slashes() != depth) continue;
      if (!rule.glob.matches(rule.anchored ? prefix : name)) continue;
      // The first matching rule decides, unless a negation saves the path.
      if (!is_dir) {
        const std::size_t cut = path.rfind(U'/');
        const std::u32string_view leaf = cut == std::u32string::npos ? std::u32string_view(path)
                                                                    : std::u32string_view(path).substr(cut + 1);
        for (const IgnoreRule& neg : negations_) {
          if (neg.dir_only) continue;
          if (neg.glob.matches(neg.anchored ? std::u32string_view(path) : leaf)) return false;
        }
        return true;
      }
      const std::u32string folder_prefix = path + U"/";
      for (const IgnoreRule& neg : negations_) {
        if (!neg.anchored || neg.pattern.starts_with(folder_prefix)) return false;
      }
      return true;
    }
    if (last) return false;
    begin = slash + 1;
  }
}

IgnoreRules default_rules() { return IgnoreRules::parse(kDefaultRules); }

std::string_view default_rules_text() { return kDefaultRules; }

}  // namespace patchcore::ignore
