#pragma once
// Release trees, the publisher run over them, and snapshots of game folders to compare
// byte for byte.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TlsServer.h"
#include "patchcore/sign/signed.h"

#ifndef ZEF_PUBLISHER
#error "ZEF_PUBLISHER must name tools/publisher/publish.py"
#endif

namespace patchtest {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;  // '/' path -> bytes

inline void write_file(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

inline void write_tree(const fs::path& folder, const Tree& tree) {
  for (const auto& [path, bytes] : tree) write_file(folder / path, bytes);
}

// Every file below the folder, or below it but outside one subfolder.
inline Tree snapshot(const fs::path& folder, const fs::path& left_out = {}) {
  Tree tree;
  if (!fs::exists(folder)) return tree;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    if (!left_out.empty() && it->path() == folder / left_out) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) tree[fs::relative(it->path(), folder).generic_string()] = read_file(it->path());
  }
  return tree;
}

inline std::string random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

inline std::string version_ini(const std::string& version, int cliver) {
  return "[client]\r\nversion=" + version + "\r\ncliver=" + std::to_string(cliver) + "\r\n";
}

// A signing key made for the test run (or kept in the scratch folder from an earlier
// run), and the publisher that writes server trees with it.
class Publisher {
public:
  explicit Publisher(const fs::path& scratch) : scratch_(scratch) {
    fs::create_directories(scratch_);
    key_file_ = scratch_ / "publisher-key.pem";
    const char* command = fs::exists(key_file_) ? "pubkey" : "keygen";
    std::string hex = run_tool({ZEF_PUBLISHER, command, key_file_.string()}, scratch_);
    while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r')) hex.pop_back();
    hex = hex.substr(hex.size() - 64);
    auto key = patchcore::sign::parse_key_text(hex);
    if (!key.ok()) throw std::runtime_error("bad test key: " + hex);
    key_ = *key;
  }

  const patchcore::sign::VerifyingKey& key() const { return key_; }
  const fs::path& key_file() const { return key_file_; }
  // The public key as the 64 hex digits a program takes on its command line.
  std::string key_hex() const {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : key_.bytes) {
      out += digits[b >> 4];
      out += digits[b & 15];
    }
    return out;
  }

  struct ReleaseSpec {
    int cliver;
    std::string version;
    Tree files;
  };

  // Writes the server tree for the releases into `out` (world-readable for nginx).
  void publish(const fs::path& out, const std::vector<ReleaseSpec>& releases,
               const std::vector<std::string>& extra_args = {}) {
    std::vector<std::string> specs;
    for (const ReleaseSpec& r : releases) {
      const fs::path folder = scratch_ / ("release-" + std::to_string(r.cliver) + "-" + std::to_string(counter_++));
      write_tree(folder, r.files);
      specs.push_back(std::to_string(r.cliver) + "=" + r.version + "=" + folder.string());
    }
    publish_folders(out, specs, extra_args);
  }

  // The same from release folders already on disk: "CLIVER=VERSION=FOLDER" each.
  void publish_folders(const fs::path& out, const std::vector<std::string>& specs,
                       const std::vector<std::string>& extra_args = {}) {
    std::vector<std::string> argv = {ZEF_PUBLISHER, "publish", "--key", key_file_.string(), "--out", out.string()};
    argv.insert(argv.end(), extra_args.begin(), extra_args.end());
    argv.insert(argv.end(), specs.begin(), specs.end());
    run_tool(argv, scratch_);
  }

  // A signed envelope around any payload text.
  std::string sign(const std::string& payload) {
    const fs::path in = scratch_ / "payload.json", out = scratch_ / "signed.json";
    write_file(in, payload);
    run_tool({ZEF_PUBLISHER, "sign", key_file_.string(), in.string(), out.string()}, scratch_);
    return read_file(out);
  }

private:
  fs::path scratch_;
  fs::path key_file_;
  patchcore::sign::VerifyingKey key_;
  int counter_ = 0;
};

}  // namespace patchtest
