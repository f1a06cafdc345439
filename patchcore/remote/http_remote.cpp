/*
 * Fetches files over HTTP with libcurl, trying several base servers with retries. The public fetch
 * methods fill a Request with callbacks and hand it to HttpRemote::request, which picks server and
 * attempt and calls perform for a single exchange; perform passes body blocks back through a sink
 * to those callbacks. An error's kind steers the loop: Network errors are tried again, while other
 * errors from a callback end the request. The agent, with its connection pool, and the preferred
 * server are shared state behind locks, so chunk threads can use one HttpRemote at once.
 * get_limited bypasses servers and retries.
 */
#include "patchcore/remote/http_remote.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>
#include <thread>

#include "patchcore/ignore/safe_path.h"
#include "patchcore/text/text.h"

namespace patchcore::remote {

namespace {

constexpr std::uint64_t kFetchLimit = 64ull << 20;
constexpr std::size_t kBlock = 64 * 1024;
constexpr Duration kHeadTimeout{30000};

// curl_global_init must come before other libcurl use and is not thread-safe in every build, hence
// the single guarded call that build_agent makes first.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool visible_ascii(std::string_view v) {
  // Read as unsigned char, a byte from 0x80 up compares as a large value and is refused, whether
  // or not plain char is signed. An empty value passes.
  for (unsigned char c : v) {
    if (c != '\t' && (c < 0x20 || c > 0x7E)) return false;
  }
  return true;
}

std::string_view trim_header(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  // libcurl hands over header lines with their line ending, so CR and LF are stripped at the back
  // as well as blanks.
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r' || v.back() == '\n')) {
    v.remove_suffix(1);
  }
  return v;
}

// `name` must be given in lower case, since only the line's letters are folded. The colon has to
// follow directly, so "content-type-x: a" does not match "content-type".
bool header_is(std::string_view line, std::string_view name) {
  if (line.size() <= name.size() || line[name.size()] != ':') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = line[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != name[i]) return false;
  }
  return true;
}

}  // namespace

struct Agent::Shared {
  std::string user_agent;
  Duration idle{};
  Duration connect{};
  std::string ca_file;
  CURLSH* share = nullptr;
  // One mutex for each kind of shared data, indexed by the value libcurl passes to the callbacks.
  std::mutex locks[CURL_LOCK_DATA_LAST];

  // Members are destroyed after this body, so the mutexes still exist if the cleanup calls lock
  // and unlock.
  ~Shared() {
    if (share) curl_share_cleanup(share);
  }

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<Shared*>(self)->locks[data].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* self) { static_cast<Shared*>(self)->locks[data].unlock(); }
};

Agent build_agent(const std::string& user_agent, Duration idle, Duration connect) {
  global_init();
  auto shared = std::make_shared<Agent::Shared>();
  shared->user_agent = user_agent;
  shared->idle = idle;
  shared->connect = connect;
  if (const char* bundle = std::getenv("SSL_CERT_FILE"); bundle && *bundle) shared->ca_file = bundle;
  // One pool of kept-alive connections, DNS answers and TLS sessions for every copy.
  shared->share = curl_share_init();
  curl_share_setopt(shared->share, CURLSHOPT_LOCKFUNC, &Agent::Shared::lock);
  curl_share_setopt(shared->share, CURLSHOPT_UNLOCKFUNC, &Agent::Shared::unlock);
  // The callbacks get a raw pointer to the Shared object. It lives on the heap, so its address
  // stays the same when the shared_ptr is moved into the Agent.
  curl_share_setopt(shared->share, CURLSHOPT_USERDATA, shared.get());
  curl_share_setopt(shared->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
  curl_share_setopt(shared->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(shared->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  return Agent(std::move(shared));
}

Agent default_agent(const std::string& user_agent) {
  return build_agent(user_agent, Duration(30000), Duration(10000));
}

// Escapes the path byte by byte and keeps '/' as the separator: "a b/é" in UTF-8 becomes
// "a%20b/%C3%A9", and a '%' becomes "%25". A path that is already escaped would therefore be
// escaped twice.
std::string join_url(std::string_view base, std::string_view path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string url(base);
  if (url.empty() || url.back() != '/') url += '/';
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

std::filesystem::path part_path(const std::filesystem::path& path) {
  std::filesystem::path out = path;
  out += ".part";
  return out;
}

namespace {

// What the head of an answer tells the consumer of its body.
struct ResponseHead {
  long status = 0;
  std::string content_range;
  std::optional<std::uint64_t> content_length;  // none when the server does not say
};

// One HTTP exchange on an agent: the status, the headers that matter, and the body handed
// block by block to a sink. The sink may stop the transfer with an error.
struct Exchange {
  using Sink = std::function<Status(const ResponseHead& head, std::string_view block)>;

  ResponseHead head;
  std::string content_type;
  bool have_content_type = false;
  // Together with sink_error and stopped_on_status this tells perform why on_body stopped the
  // transfer, since libcurl reports a plain write error for both cases.
  bool sink_started = false;
  std::optional<UpdateError> sink_error;
  bool stopped_on_status = false;
  const Sink* sink = nullptr;
  RateLimiter* limiter = nullptr;
  const std::atomic<bool>* cancel = nullptr;
  CURL* easy = nullptr;
  Duration idle{};
  curl_off_t last_moved = -1;
  std::chrono::steady_clock::time_point last_activity = std::chrono::steady_clock::now();
  bool idle_expired = false;

  static size_t on_header(char* data, size_t size, size_t count, void* self_ptr) {
    auto* self = static_cast<Exchange*>(self_ptr);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
      // A new response (after a redirect or an interim answer) starts afresh.
      self->head.content_range.clear();
      self->content_type.clear();
      self->have_content_type = false;
    } else if (header_is(line, "content-range")) {
      // 14 is the 13 letters of "content-range" plus the colon; the 13 below is "content-type"
      // counted the same way.
      self->head.content_range = std::string(trim_header(line.substr(14)));
    } else if (header_is(line, "content-type")) {
      self->content_type = std::string(trim_header(line.substr(13)));
      self->have_content_type = true;
    }
    // A count other than the one received would make libcurl abort the transfer.
    return size * count;
  }

  static size_t on_body(char* data, size_t size, size_t count, void* self_ptr) {
    auto* self = static_cast<Exchange*>(self_ptr);
    const size_t n = size * count;
    // The status and length are looked up once, at the first block, when the headers of the answer
    // are complete.
    if (!self->sink_started) {
      long code = 0;
      curl_easy_getinfo(self->easy, CURLINFO_RESPONSE_CODE, &code);
      self->head.status = code;
      if (code < 200 || code > 299) {
        // The status decides; the body of an error answer is not read.
        self->stopped_on_status = true;
        return 0;
      }
      curl_off_t length = -1;
      // libcurl gives -1 for an unknown length, which leaves content_length empty.
      if (curl_easy_getinfo(self->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
        self->head.content_length = static_cast<std::uint64_t>(length);
      }
      self->sink_started = true;
    }
    Status st = (*self->sink)(self->head, std::string_view(data, n));
    if (!st.ok()) {
      self->sink_error = st.error();
      return 0;
    }
    // The pause happens inside the callback, so libcurl reads no further from the connection until
    // it is over.
    if (self->limiter) self->limiter->throttle(n);
    return n;
  }

  // Bounds every single wait of the connection: nothing moving for `idle` ends the
  // attempt, while a transfer that keeps moving is never cut.
  static int on_progress(void* self_ptr, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    auto* self = static_cast<Exchange*>(self_ptr);
    // A non-zero return makes libcurl abort. This is how a cancel reaches a transfer that is
    // waiting and gets no body block.
    if (self->cancel && self->cancel->load()) return 1;
    const auto now = std::chrono::steady_clock::now();
    // Only a change of this sum matters, not its value: totals that become known count as movement
    // just as bytes do. Starting last_moved at -1 makes the first call count as activity.
    const curl_off_t moved = dltotal + dlnow + ultotal + ulnow;
    if (moved != self->last_moved) {
      self->last_moved = moved;
      self->last_activity = now;
    } else if (now - self->last_activity > self->idle) {
      self->idle_expired = true;
      return 1;
    }
    return 0;
  }
};

// Answered means that a status was obtained, even 404 or 500, and the caller must still judge it.
// BodyFailed is a transfer that broke after a 2xx status, and NoResponse is another failure of the
// transfer.
enum class Outcome { NoResponse, Answered, SinkFailed, BodyFailed };

struct ExchangeResult {
  Outcome outcome = Outcome::NoResponse;
  long status = 0;
  std::string description;  // the client's description of a failure
  std::optional<UpdateError> sink_error;
  std::string content_range;
  std::optional<std::string> content_type;
};

ExchangeResult perform(const Agent& agent, const std::string& url, const std::optional<std::string>& range,
                       RateLimiter* limiter, const std::atomic<bool>* cancel, const Exchange::Sink& sink) {
  Agent::Shared* a = agent.get();
  CURL* easy = curl_easy_init();
  Exchange ex;
  ex.sink = &sink;
  ex.limiter = limiter;
  ex.cancel = cancel;
  ex.easy = easy;
  // The head must arrive within the fixed head time-out; the body's waits within `idle`.
  ex.idle = std::min(a->idle, kHeadTimeout);
  char errbuf[CURL_ERROR_SIZE] = {0};
  // Asks for the stored bytes without compression, so that lengths and range offsets refer to the
  // file itself.
  curl_slist* headers = curl_slist_append(nullptr, "Accept-Encoding: identity");
  std::string range_header;
  if (range) {
    range_header = "Range: " + *range;
    // curl_slist_append copies the string. The list itself is not copied by libcurl and has to
    // live until the transfer is over.
    headers = curl_slist_append(headers, range_header.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_SHARE, a->share);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  if (!a->user_agent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, a->user_agent.c_str());
  if (!a->ca_file.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, a->ca_file.c_str());
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // What began over TLS stays there: a redirect to http would hand an unsigned answer (the
  // server status, the news images) to whoever sits on the way.
  const bool secure = text::lower_ascii(url).starts_with("https://");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(a->connect.count()));
  curl_easy_setopt(easy, CURLOPT_MAXCONNECTS, 16L);
  // curl_easy_setopt is variadic, so numeric options must really have type long. With a limiter
  // the block size follows its allowance, held between 1024 bytes and 64 KiB.
  long buffer = static_cast<long>(kBlock);
  if (limiter) buffer = static_cast<long>(std::clamp<std::uint64_t>(limiter->allowance(), 1024, kBlock));
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, buffer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Exchange::on_header);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &ex);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Exchange::on_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &ex);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errbuf);
  // Without this, libcurl may use signals for time-outs, which does not suit a process with
  // several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Exchange::on_progress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &ex);
  // The progress callback is not called unless NOPROGRESS is switched off, and without it neither
  // cancel nor the idle limit would work.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  const CURLcode rc = curl_easy_perform(easy);
  long code = 0;
  // Must be read before the cleanup frees the handle.
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);

  ExchangeResult r;
  r.status = code;
  r.content_range = ex.head.content_range;
  if (ex.have_content_type && visible_ascii(ex.content_type)) r.content_type = ex.content_type;
  // Checked first: a sink that stopped the transfer also leaves a libcurl error in rc, and the
  // sink's own error is the one to report.
  if (ex.sink_error) {
    r.outcome = Outcome::SinkFailed;
    r.sink_error = ex.sink_error;
    return r;
  }
  // An answer cut off in on_body because of its status is still an answer, although rc holds a
  // write error.
  if (ex.stopped_on_status || (rc == CURLE_OK && code != 0)) {
    r.outcome = Outcome::Answered;
    if (rc == CURLE_OK && code >= 200 && code <= 299 && !ex.sink_started) {
      // An empty body: the sink still sees the start of it.
      ex.head.status = code;
      Status st = sink(ex.head, {});
      if (!st.ok()) {
        r.outcome = Outcome::SinkFailed;
        r.sink_error = st.error();
      }
    }
    return r;
  }
  // Only a redirect can name a protocol the request may not use once it began over https.
  const bool left_https = secure && rc == CURLE_UNSUPPORTED_PROTOCOL;
  // From the most specific cause to the most general: an idle abort would otherwise show as
  // libcurl's generic abort text.
  r.description = ex.idle_expired ? "nenhum dado recebido em " + std::to_string(ex.idle.count()) + " ms"
                  : left_https    ? std::string("redirecionamento para fora de https recusado")
                  : errbuf[0]     ? std::string(errbuf)
                                  : std::string(curl_easy_strerror(rc));
  r.outcome = (code >= 200 && code <= 299) ? Outcome::BodyFailed : Outcome::NoResponse;
  return r;
}

}  // namespace

// One request's consumer: `start` runs when a 2xx answer's body begins (once per
// attempt) with the length the answer announces, `block` for each piece, `finish` at the end, `abandon` when an attempt that
// started fails.
struct HttpRemote::Request {
  std::optional<std::string> range;  // the "range" header's value
  std::string expected_content_range;
  const std::atomic<bool>* cancel = nullptr;
  std::function<Status(std::optional<std::uint64_t> length)> start = [](std::optional<std::uint64_t>) {
    return success();
  };
  std::function<Status(std::string_view)> block;
  std::function<Status()> finish = [] { return success(); };
  std::function<void()> abandon = [] {};
  std::string display_path;
};

std::unique_ptr<HttpRemote> HttpRemote::with_settings(std::vector<std::string> base_urls,
                                                      const std::string& user_agent, Duration timeout,
                                                      std::array<Duration, 3> retry_delays) {
  std::unique_ptr<HttpRemote> r(new HttpRemote());
  r->base_urls_ = std::move(base_urls);
  r->user_agent_ = user_agent;
  r->timeout_ = timeout;
  r->retry_delays_ = retry_delays;
  r->agent_ = build_agent(user_agent, timeout, Duration(10000));
  // A fresh memory of the preferred server for this object; make replaces it with the one shared
  // by the whole process.
  r->preferred_base_ = std::make_shared<PreferredBase>();
  return r;
}

std::unique_ptr<HttpRemote> HttpRemote::make(std::vector<std::string> base_urls, const std::string& user_agent) {
  // Initialised once, so the server that answered for one HttpRemote is tried first by the others
  // that make creates.
  static const auto process_wide = std::make_shared<PreferredBase>();
  auto r = with_settings(std::move(base_urls), user_agent, Duration(30000),
                         {Duration(500), Duration(1000), Duration(2000)});
  r->preferred_base_ = process_wide;
  return r;
}

// No value and 0 both remove the limit.
void HttpRemote::set_rate_limit(std::optional<std::uint32_t> kib_per_second) {
  if (kib_per_second && *kib_per_second != 0) {
    limiter_ = std::make_shared<RateLimiter>(*kib_per_second);
  } else {
    limiter_.reset();
  }
}

// Gives latest.json its own agent with a 5-second connect limit instead of 10, and request then
// makes 2 attempts per server instead of 4. Switching it off leaves an empty agent, which request
// takes as a sign to use the normal one.
void HttpRemote::set_latest_fast_path(bool enabled) {
  latest_agent_ = enabled ? build_agent(user_agent_, timeout_, Duration(5000)) : Agent();
}

std::vector<std::string> HttpRemote::ordered_bases() const {
  std::optional<std::string> remembered;
  {
    // The name is copied under the lock, so the list can be built without holding it.
    std::lock_guard g(preferred_base_->lock);
    remembered = preferred_base_->base;
  }
  std::vector<std::string> bases = base_urls_;
  if (remembered) {
    for (std::size_t i = 0; i < bases.size(); ++i) {
      if (bases[i] == *remembered) {
        // Moves the remembered server to the front and keeps the order of the rest: A, B, C with C
        // remembered becomes C, A, B. A remembered server that is not in this list changes
        // nothing.
        std::rotate(bases.begin(), bases.begin() + static_cast<std::ptrdiff_t>(i),
                    bases.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        break;
      }
    }
  }
  return bases;
}

void HttpRemote::remember_base(const std::string& base) const {
  std::lock_guard g(preferred_base_->lock);
  preferred_base_->base = base;
}

// Sleeps in slices of at most 50 ms so that a cancel is noticed quickly. It does not say why it
// returned, so the caller must check the flag again.
void HttpRemote::wait_before_retry(Duration delay, const std::atomic<bool>* cancel) const {
  const auto deadline = std::chrono::steady_clock::now() + delay;
  for (;;) {
    if (cancel && cancel->load()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(deadline - now, Duration(50)));
  }
}

// Tries each server in turn, with several attempts on each, and returns at the first success.
// Every attempt whose body began ends in either a successful finish or an abandon, so a consumer
// can open its resources in start and release them in those two.
Status HttpRemote::request(std::string_view path, Request& req) const {
  // The path is checked and normalised before a URL is built from it; a refused path causes no
  // request.
  auto safe = ignore::safe_relative_path(path);
  if (!safe.ok()) return safe.error();
  const std::string& normal = safe->text;
  const bool latest = latest_agent_ && normal == "latest.json";
  const Agent& agent = latest ? latest_agent_ : agent_;
  const int attempts = latest ? 2 : 4;
  const auto cancelled = [&] { return req.cancel && req.cancel->load(); };
  const UpdateError cancel_error = UpdateError::other("pedaco cancelado");

  std::optional<UpdateError> last;
  for (const std::string& base : ordered_bases()) {
    const std::string url = join_url(base, normal);
    for (int k = 1; k <= attempts; ++k) {
      // The second attempt waits for delay 0 and the fourth for delay 2, so the three delays serve
      // the four attempts exactly. The first attempt on each server does not wait.
      if (k >= 2) wait_before_retry(retry_delays_[static_cast<std::size_t>(k - 2)], req.cancel);
      if (cancelled()) return cancel_error;
      bool started = false;
      const Exchange::Sink sink = [&](const ResponseHead& head, std::string_view block) -> Status {
        if (!started) {
          started = true;
          if (req.range) {
            // A value with unprintable bytes is replaced by an empty string, which cannot equal
            // the expected range and keeps those bytes out of the error text.
            const std::string received = visible_ascii(head.content_range) ? head.content_range : std::string();
            // A 200 answer would carry the whole file from byte 0, and its bytes would land at the
            // wrong offset. The refusal has kind Other, so it ends the request without trying
            // another server.
            if (head.status != 206 || received != req.expected_content_range) {
              return UpdateError::other("leitura parcial recusada em " + url + " (HTTP " +
                                        std::to_string(head.status) + ", " + received + "; esperado " +
                                        req.expected_content_range + ")");
            }
          }
          PATCHCORE_TRY(req.start(head.content_length));
        }
        // An empty block marks the start of an empty body. start has run by now, which
        // fetch_to_writer needs to create its file even for zero bytes.
        if (block.empty()) return success();
        return req.block(block);
      };
      ExchangeResult r = perform(agent, url, req.range, limiter_.get(), req.cancel, sink);
      if (r.outcome == Outcome::SinkFailed) {
        if (started) req.abandon();
        // A consumer reports a Network error to ask for another attempt, as fetch_chunk does for a
        // body that is too long.
        if (r.sink_error->is(UpdateErrorKind::Network)) {
          last = *r.sink_error;
          continue;
        }
        return *r.sink_error;
      }
      if (r.outcome == Outcome::NoResponse || r.outcome == Outcome::BodyFailed) {
        if (started) req.abandon();
        // A cancel shows up here as an aborted transfer, so the flag is checked before the failure
        // is taken for a network error.
        if (cancelled()) return cancel_error;
        last = r.outcome == Outcome::NoResponse ? UpdateError::network(url + ": " + r.description)
                                                : UpdateError::network(r.description);
        continue;
      }
      if (r.status >= 200 && r.status <= 299) {
        Status done = req.finish();
        if (done.ok()) {
          // Remembered after finish has accepted the body, so a server that sent an incomplete one
          // does not become the preferred one here.
          remember_base(base);
          return done;
        }
        req.abandon();
        if (done.error().is(UpdateErrorKind::Network)) {
          last = done.error();
          continue;
        }
        return done;
      }
      if (started) req.abandon();
      // A missing file is not retried on this server and leaves `last` as it was; the next server
      // is asked.
      if (r.status == 404) break;
      last = UpdateError::network("HTTP " + std::to_string(r.status) + ": " + url);
      // Server errors from 500 up may pass and are retried. Other statuses, such as 403, go
      // straight to the next server.
      if (r.status >= 500) continue;
      break;
    }
  }
  // An earlier recorded error outweighs a 404: if one server gave 500 and the next 404, the caller
  // sees the network error. not_found is left for the case where no such error occurred.
  if (last) return *last;
  return UpdateError::not_found(std::string(path));
}

namespace {

// Progress without double counting: a retry that reads the body again reports nothing
// until it passes what an earlier attempt reached.
struct ProgressCounter {
  const OnBytes* on_bytes;
  std::uint64_t reported = 0;
  std::uint64_t received = 0;
  void restart() { received = 0; }
  // If the first attempt reached 300 bytes, a second one that gets 200 and then 200 more reports
  // nothing for the first block and 100 for the second.
  void add(std::uint64_t n) {
    received += n;
    if (received > reported) {
      if (*on_bytes) (*on_bytes)(received - reported);
      reported = received;
    }
  }
};

}  // namespace

Result<std::string> HttpRemote::fetch(std::string_view path, const OnBytes& on_bytes) const {
  return fetch_body(path, on_bytes, std::nullopt);
}

Result<std::string> HttpRemote::fetch_at_most(std::string_view path, std::uint64_t limit) const {
  return fetch_body(path, nullptr, limit);
}

Result<std::string> HttpRemote::fetch_body(std::string_view path, const OnBytes& on_bytes,
                                           std::optional<std::uint64_t> limit) const {
  // With a limit of 1000, up to 1001 bytes are kept: the extra byte lets the caller see that the
  // body was too large. Without a limit, 64 MiB is the most that is accepted and more is an error.
  const std::uint64_t keep = limit ? std::min(*limit, kFetchLimit) + 1 : kFetchLimit;
  std::string body;
  bool cut = false;
  ProgressCounter progress{&on_bytes};
  Request req;
  req.start = [&](std::optional<std::uint64_t> length) {
    // A retry starts from an empty body, so bytes of a failed attempt are not mixed with the new
    // ones.
    body.clear();
    // Grown block by block, a large document would be copied and its fresh pages touched
    // again at every doubling.
    if (length) body.reserve(static_cast<std::size_t>(std::min(*length, keep)));
    progress.restart();
    return success();
  };
  req.block = [&](std::string_view block) -> Status {
    if (body.size() + block.size() > keep) {
      if (!limit) return UpdateError::other("resposta maior que 64 MiB: " + std::string(path));
      // Enough is known: the body is too large. Ending the transfer here is not a failure
      // of the fetch, and no other attempt follows.
      body.append(block.substr(0, static_cast<std::size_t>(keep - body.size())));
      cut = true;
      // This error has kind Other, which makes request stop at once; `cut` then turns it into
      // success below. No abandon is set, so the kept bytes survive.
      return UpdateError::other("corpo cortado em " + std::to_string(keep) + " bytes");
    }
    body.append(block);
    progress.add(block.size());
    return success();
  };
  const Status done = request(path, req);
  if (!cut && !done.ok()) return done.error();
  return body;
}

// Downloads into the ".part" file and renames it over dest when the body is complete, so a failed
// attempt leaves the old dest in place.
Status HttpRemote::fetch_to_writer(std::string_view path, const std::filesystem::path& dest,
                                   const OnBytes& on_bytes) const {
  const auto part = part_path(dest);
  fileio::OutputFile file;
  ProgressCounter progress{&on_bytes};
  Request req;
  req.start = [&](std::optional<std::uint64_t>) -> Status {
    PATCHCORE_TRY(fileio::create_folders(dest.parent_path()));
    progress.restart();
    // Created anew for each attempt, since abandon has closed and removed the file of the one
    // before.
    return file.create(part);
  };
  req.block = [&](std::string_view block) -> Status {
    PATCHCORE_TRY(file.write(block));
    progress.add(block.size());
    return success();
  };
  req.finish = [&]() -> Status {
    PATCHCORE_TRY(file.flush_and_close());
    // Comes after the flush and close. If the rename fails, request calls abandon, which removes
    // the partial file.
    return fileio::rename_over(part, dest);
  };
  req.abandon = [&] {
    file.close();
    fileio::remove_quietly(part);
  };
  return request(path, req);
}

Status HttpRemote::fetch_range_to(std::string_view path, std::uint64_t start, std::uint64_t len, std::uint64_t total,
                                  const RangeSink& sink) const {
  const std::string shown(path);
  // The second test keeps start + len from wrapping before the third compares it with the total. A
  // length of 0 is refused because it has no last byte to name in the header.
  if (len < 1 || start > UINT64_MAX - len || start + len > total) {
    return UpdateError::other("leitura fora de " + shown + ": " + std::to_string(start) + "+" + std::to_string(len) +
                              " de " + std::to_string(total));
  }
  if (len > kFetchLimit) return UpdateError::other("leitura parcial grande demais: " + shown);
  const std::uint64_t last = start + len - 1;
  std::uint64_t delivered = 0;  // bytes the sink has had, over every attempt
  std::uint64_t received = 0;   // bytes of this attempt's body
  Request req;
  // start 100, len 50 and total 1000 ask for "bytes=100-149" and expect "bytes 100-149/1000"; both
  // ends are inclusive.
  req.range = "bytes=" + std::to_string(start) + "-" + std::to_string(last);
  req.expected_content_range = "bytes " + std::to_string(start) + "-" + std::to_string(last) + "/" + std::to_string(total);
  req.start = [&](std::optional<std::uint64_t>) {
    received = 0;
    return success();
  };
  req.block = [&](std::string_view block) -> Status {
    // Bytes past the range are not read; bytes an earlier attempt delivered are skipped.
    const std::uint64_t at = received;
    received += block.size();
    if (at >= len) return success();
    block = block.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), len - at)));
    // Suppose an earlier attempt delivered 100 bytes and this one brings blocks of 64. The first
    // block ends at 64 and is skipped; the second covers 64 to 128, loses its first 36 bytes and
    // delivers 28.
    if (at + block.size() <= delivered) return success();
    block.remove_prefix(static_cast<std::size_t>(delivered > at ? delivered - at : 0));
    // Counted before the sink runs, so a byte is handed over at most once, even when the sink
    // fails.
    delivered += block.size();
    return sink(block);
  };
  req.finish = [&]() -> Status {
    // Reported as a Network error so that request tries again; the next attempt continues after
    // the bytes already delivered.
    if (received < len) return UpdateError::network("leitura parcial incompleta: " + shown);
    return success();
  };
  return request(path, req);
}

Result<std::string> HttpRemote::fetch_range(std::string_view path, std::uint64_t start, std::uint64_t len,
                                            std::uint64_t total) const {
  std::string body;
  PATCHCORE_TRY(fetch_range_to(path, start, len, total, [&](std::string_view block) {
    // By the first block fetch_range_to has checked len, which is at most 64 MiB. The body is not
    // cleared on a retry, because delivered bytes are not repeated.
    if (body.empty()) body.reserve(static_cast<std::size_t>(len));
    body.append(block);
    return success();
  }));
  return body;
}

Status HttpRemote::fetch_chunk(std::string_view path, const ChunkJob& chunk, const std::atomic<bool>& cancel,
                               const OnBytes& on_progress, fileio::OutputFile& file) const {
  const std::string shown(path);
  // chunk.len must be at least 1, or the subtraction names a last byte before the start.
  const std::uint64_t last = chunk.start + chunk.len - 1;
  std::uint64_t count = 0;
  ProgressCounter progress{&on_progress};
  Request req;
  req.cancel = &cancel;
  req.range = "bytes=" + std::to_string(chunk.start) + "-" + std::to_string(last);
  req.expected_content_range =
      "bytes " + std::to_string(chunk.start) + "-" + std::to_string(last) + "/" + std::to_string(chunk.size);
  req.start = [&](std::optional<std::uint64_t>) -> Status {
    count = 0;
    progress.restart();
    // Unlike fetch_range_to, a retry writes the whole chunk again from its first byte, so
    // leftovers of a broken attempt are overwritten. The file stays open for the caller to close.
    return file.seek(chunk.start);
  };
  req.block = [&](std::string_view block) -> Status {
    // Has kind Other, so request returns it without another attempt, and its text is what the
    // chunk collector recognises as a cancellation.
    if (cancel.load()) return UpdateError::other("pedaco cancelado");
    // Nothing is ever written past the chunk's range.
    if (count + block.size() > chunk.len) return UpdateError::network("leitura parcial incompleta: " + shown);
    count += block.size();
    PATCHCORE_TRY(file.write(block));
    progress.add(block.size());
    return success();
  };
  req.finish = [&]() -> Status {
    PATCHCORE_TRY(file.flush());
    // A short body is a Network error and leads to a retry; a body that is too long was already
    // stopped in block.
    if (count != chunk.len) return UpdateError::network("leitura parcial incompleta: " + shown);
    return success();
  };
  return request(path, req);
}

// Makes a single attempt with no rate limit or cancel flag, and returns the body with its content
// type. A body of exactly `limit` bytes is accepted.
Result<LimitedBody> get_limited(const Agent& agent, const std::string& url, std::uint64_t limit) {
  const std::string lower = text::lower_ascii(url);
  if (!lower.starts_with("https://") && !lower.starts_with("http://")) {
    return UpdateError::other("URL nao e http(s): " + url);
  }
  // With a limit of 10 the cap is 11: a 12-byte block is cut to 11 bytes, and 11 > 10 ends the
  // transfer. At the largest limit the extra byte is left out, as the sum would wrap to 0.
  const std::uint64_t cap = limit == UINT64_MAX ? limit : limit + 1;
  std::string body;
  const Exchange::Sink sink = [&](const ResponseHead&, std::string_view block) -> Status {
    const std::uint64_t room = cap - body.size();
    body.append(block.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(room, block.size()))));
    if (body.size() > limit) {
      return UpdateError::other("resposta maior que " + std::to_string(limit) + " bytes: " + url);
    }
    return success();
  };
  ExchangeResult r = perform(agent, url, std::nullopt, nullptr, nullptr, sink);
  if (r.outcome == Outcome::SinkFailed) return *r.sink_error;
  if (r.outcome == Outcome::NoResponse) return UpdateError::network(url + ": " + r.description);
  if (r.outcome == Outcome::BodyFailed) return UpdateError::network(r.description);
  if (r.status == 404) return UpdateError::not_found(url);
  if (r.status < 200 || r.status > 299) return UpdateError::network("HTTP " + std::to_string(r.status) + ": " + url);
  return LimitedBody{std::move(body), r.content_type};
}

}  // namespace patchcore::remote
