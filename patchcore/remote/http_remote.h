#pragma once
// The update server over HTTP(S): mirrors in priority order, retries with waits, ranged
// reads, parallel chunk downloads and a shared bandwidth limit. TLS is verified against
// the system's roots, or the bundle that SSL_CERT_FILE names when it is set.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "patchcore/fileio/output_file.h"
#include "patchcore/remote/rate_limiter.h"
#include "patchcore/remote/remote.h"

namespace patchcore::remote {

using Duration = std::chrono::milliseconds;

// An HTTP agent: the settings of its requests and one pool of kept-alive connections.
// Copies share the pool.
class Agent {
public:
  struct Shared;
  Agent() = default;
  explicit Agent(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  Shared* get() const { return shared_.get(); }
  explicit operator bool() const { return shared_ != nullptr; }

private:
  std::shared_ptr<Shared> shared_;
};

// A new agent: the user agent (none when empty), the bound on each single wait of a
// connection, and the connect time-out.
Agent build_agent(const std::string& user_agent, Duration idle, Duration connect);
Agent default_agent(const std::string& user_agent);

// "<base>/<path>" with every byte of the path outside [A-Za-z0-9-._~/] percent-encoded.
std::string join_url(std::string_view base, std::string_view path);

struct LimitedBody {
  std::string body;
  std::optional<std::string> content_type;
};
// One GET of an absolute http(s) URL, no retries, at most `limit` body bytes.
Result<LimitedBody> get_limited(const Agent& agent, const std::string& url, std::uint64_t limit);

class HttpRemote;

// Everything a chunk worker needs of its download.
struct ChunkJob {
  std::uint64_t start = 0;
  std::uint64_t len = 0;
  std::uint64_t size = 0;
};

class HttpRemote final : public Remote {
public:
  // A remote that shares the process-wide memory of the mirror that served last.
  static std::unique_ptr<HttpRemote> make(std::vector<std::string> base_urls, const std::string& user_agent);
  // A remote with its own memory and the given time-out and retry waits.
  static std::unique_ptr<HttpRemote> with_settings(std::vector<std::string> base_urls,
                                                   const std::string& user_agent, Duration timeout,
                                                   std::array<Duration, 3> retry_delays);

  // KiB per second; absent or 0 removes the limit.
  void set_rate_limit(std::optional<std::uint32_t> kib_per_second);
  // A separate agent with a 5 s connect time-out and 2 attempts for "latest.json".
  void set_latest_fast_path(bool enabled);

  std::vector<std::string> ordered_bases() const;

  Result<std::string> fetch(std::string_view path, const OnBytes& on_bytes) const override;
  Result<std::string> fetch_at_most(std::string_view path, std::uint64_t limit) const override;
  Status fetch_to_writer(std::string_view path, const std::filesystem::path& dest,
                         const OnBytes& on_bytes) const override;
  Result<std::string> fetch_range(std::string_view path, std::uint64_t start, std::uint64_t len,
                                  std::uint64_t total) const override;
  Status fetch_range_to(std::string_view path, std::uint64_t start, std::uint64_t len, std::uint64_t total,
                        const RangeSink& sink) const override;
  Status download(std::string_view path, const std::filesystem::path& dest, std::uint64_t size,
                  const OnBytes& on_bytes) const override;

  // One chunk of a parallel download, written at its offset of the open partial file.
  Status fetch_chunk(std::string_view path, const ChunkJob& chunk, const std::atomic<bool>& cancel,
                     const OnBytes& progress, fileio::OutputFile& part_file) const;

  struct Request;  // one request's settings and consumer (http_remote.cpp)

private:
  struct PreferredBase {
    std::mutex lock;
    std::optional<std::string> base;
  };
  HttpRemote() = default;
  Status request(std::string_view path, Request& req) const;
  // The body in memory; with a limit, cut after `limit` + 1 bytes (see fetch_at_most).
  Result<std::string> fetch_body(std::string_view path, const OnBytes& on_bytes,
                                 std::optional<std::uint64_t> limit) const;
  void wait_before_retry(Duration delay, const std::atomic<bool>* cancel) const;
  void remember_base(const std::string& base) const;

  std::vector<std::string> base_urls_;
  std::string user_agent_;
  std::array<Duration, 3> retry_delays_{};
  Duration timeout_{};
  std::shared_ptr<PreferredBase> preferred_base_;
  Agent agent_;
  Agent latest_agent_;
  std::shared_ptr<RateLimiter> limiter_;
};

}  // namespace patchcore::remote
