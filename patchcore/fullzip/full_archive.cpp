#include "patchcore/fullzip/full_archive.h"

#include <cstring>
#include <limits>

#include "patchcore/text/text.h"

namespace patchcore::fullzip {

namespace {

constexpr std::uint64_t kMaxFetch = 8ull << 20;
constexpr std::uint64_t kTail = 22 + 65535;
constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();

constexpr std::uint32_t kEndSig = 0x06054b50;
constexpr std::uint32_t kLocatorSig = 0x07064b50;
constexpr std::uint32_t kZip64EndSig = 0x06064b50;
constexpr std::uint32_t kCentralSig = 0x02014b50;
constexpr std::uint32_t kLocalSig = 0x04034b50;

// Little-endian fields of a byte buffer; `ok` turns false when one reaches past the end.
struct Bytes {
  std::string_view data;
  bool ok = true;
  std::uint64_t le(std::uint64_t at, int width) {
    if (at > data.size() || data.size() - at < static_cast<std::uint64_t>(width)) {
      ok = false;
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(data[at + static_cast<std::uint64_t>(i)]);
    return v;
  }
  std::uint16_t u16(std::uint64_t at) { return static_cast<std::uint16_t>(le(at, 2)); }
  std::uint32_t u32(std::uint64_t at) { return static_cast<std::uint32_t>(le(at, 4)); }
  std::uint64_t u64(std::uint64_t at) { return le(at, 8); }
};

// The stored name as UTF-8 (invalid bytes replaced), with '\\' turned into '/'.
std::string entry_name(std::string_view raw) {
  std::string out;
  for (char32_t cp : text::decode_utf8_lossy(raw)) text::append_utf8(out, cp == U'\\' ? U'/' : cp);
  return out;
}

}  // namespace

Result<std::size_t> RangeReader::read(char* buffer, std::size_t size) {
  if (pos_ >= buffer_.size()) {
    if (next_ >= end_ || size == 0) return std::size_t{0};
    const std::uint64_t len = std::min(end_ - next_, kMaxFetch);
    auto bytes = remote_.fetch_range(path_, next_, len, total_);
    if (!bytes.ok()) return bytes.error();
    buffer_ = std::move(*bytes);
    pos_ = 0;
    next_ += len;
  }
  const std::size_t n = std::min(size, buffer_.size() - pos_);
  std::memcpy(buffer, buffer_.data() + pos_, n);
  pos_ += n;
  return n;
}

Result<std::string> RangeReader::read_exact(std::size_t n) {
  std::string out(n, '\0');
  std::size_t got = 0;
  while (got < n) {
    auto r = read(out.data() + got, n - got);
    if (!r.ok()) return r.error();
    if (*r == 0) return UpdateError::io_message("fim inesperado do arquivo zip");
    got += *r;
  }
  return out;
}

Status RangeReader::skip(std::uint64_t n) {
  char scratch[4096];
  while (n > 0) {
    auto r = read(scratch, static_cast<std::size_t>(std::min<std::uint64_t>(n, sizeof scratch)));
    if (!r.ok()) return r.error();
    if (*r == 0) return UpdateError::io_message("fim inesperado do arquivo zip");
    n -= *r;
  }
  return success();
}

Result<CentralDirectory> read_central_directory(const remote::Remote& remote, std::string path, std::uint64_t size) {
  const auto refuse = [&](const char* reason) {
    return UpdateError::other(path + ": zip invalido (" + reason + ")");
  };
  if (size < 22) return refuse("pequeno demais");
  const std::uint64_t tail_len = std::min(size, kTail);
  const std::uint64_t tail_start = size - tail_len;
  auto tail_bytes = remote.fetch_range(path, tail_start, tail_len, size);
  if (!tail_bytes.ok()) return tail_bytes.error();
  Bytes tail{*tail_bytes};

  std::optional<std::uint64_t> end_at;
  for (std::uint64_t i = tail_len - 22 + 1; i-- > 0;) {
    if (tail.u32(i) == kEndSig) {
      end_at = i;
      break;
    }
  }
  if (!end_at) return refuse("sem registro final");
  std::uint64_t count = tail.u16(*end_at + 10);
  std::uint64_t dir_size = tail.u32(*end_at + 12);
  std::uint64_t dir_offset = tail.u32(*end_at + 16);
  if (!tail.ok) return refuse("fim");

  if (count == 0xFFFF || dir_size == 0xFFFFFFFF || dir_offset == 0xFFFFFFFF) {
    if (*end_at < 20) return refuse("zip64");
    const std::uint64_t locator = *end_at - 20;
    if (tail.u32(locator) != kLocatorSig) return refuse("zip64");
    const std::uint64_t record = tail.u64(locator + 8);
    if (!tail.ok || record > kU64Max - 56 || record + 56 > size) return refuse("zip64");
    auto rec_bytes = remote.fetch_range(path, record, 56, size);
    if (!rec_bytes.ok()) return rec_bytes.error();
    Bytes rec{*rec_bytes};
    if (rec.u32(0) != kZip64EndSig) return refuse("zip64");
    count = rec.u64(32);
    dir_size = rec.u64(40);
    dir_offset = rec.u64(48);
    if (!rec.ok) return refuse("zip64");
  }
  if (dir_size == 0 || dir_offset > kU64Max - dir_size || dir_offset + dir_size > size) {
    return refuse("diretorio central");
  }

  std::string dir_bytes;
  if (dir_offset >= tail_start) {
    dir_bytes = tail_bytes->substr(static_cast<std::size_t>(dir_offset - tail_start), static_cast<std::size_t>(dir_size));
  } else {
    RangeReader reader(remote, path, size, dir_offset, dir_offset + dir_size);
    auto all = reader.read_exact(static_cast<std::size_t>(dir_size));
    if (!all.ok()) return all.error();
    dir_bytes = std::move(*all);
  }
  if (dir_bytes.size() < dir_size) return refuse("diretorio central");

  CentralDirectory out;
  out.path = path;
  out.remote = &remote;
  out.size = size;
  Bytes dir{dir_bytes};
  std::uint64_t at = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint32_t sig = dir.u32(at);
    const std::uint16_t flags = dir.u16(at + 8);
    const std::uint16_t method = dir.u16(at + 10);
    std::uint64_t stored = dir.u32(at + 20);
    std::uint64_t plain = dir.u32(at + 24);
    const std::uint64_t n = dir.u16(at + 28);
    const std::uint64_t m = dir.u16(at + 30);
    const std::uint64_t k = dir.u16(at + 32);
    std::uint64_t offset = dir.u32(at + 42);
    if (!dir.ok || sig != kCentralSig || dir_bytes.size() - at < 46) return refuse("entrada");
    if (n > dir_bytes.size() - at - 46) return refuse("nome");
    const std::string name = entry_name(std::string_view(dir_bytes).substr(at + 46, n));
    if (m > dir_bytes.size() - at - 46 - n) return refuse("extra");
    if (stored == 0xFFFFFFFF || plain == 0xFFFFFFFF || offset == 0xFFFFFFFF) {
      if (m < 4) return refuse("zip64");
      Bytes extra{std::string_view(dir_bytes).substr(at + 46 + n, m)};
      std::optional<std::pair<std::uint64_t, std::uint64_t>> field;  // data start, data size
      for (std::uint64_t e = 0; e + 4 <= m;) {
        const std::uint64_t id = extra.u16(e);
        const std::uint64_t len = extra.u16(e + 2);
        if (len > m - e - 4) return refuse("zip64");
        if (id == 0x0001) {
          field = std::make_pair(e + 4, len);
          break;
        }
        e += 4 + len;
      }
      if (!field) return refuse("zip64");
      Bytes data{std::string_view(dir_bytes).substr(at + 46 + n + field->first, field->second)};
      std::uint64_t v = 0;
      for (std::uint64_t* slot : {&plain, &stored, &offset}) {
        if (*slot != 0xFFFFFFFF) continue;
        *slot = data.u64(v);
        v += 8;
        if (!data.ok) return refuse("zip64");
      }
    }
    if ((flags & 1) == 0) out.entries[name] = EntryInfo{stored, plain, offset, n, method};
    at += 46 + n + m + k;
  }
  return out;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> entry_range(const CentralDirectory& dir, const std::string& name) {
  const auto it = dir.entries.find(name);
  if (it == dir.entries.end()) return std::nullopt;
  const EntryInfo& e = it->second;
  std::uint64_t end = text::saturating_add(text::saturating_add(text::saturating_add(e.header_offset, 30), e.name_len), 1024);
  end = std::min(text::saturating_add(end, e.stored_size), dir.size);
  return std::make_pair(e.header_offset, end);
}

namespace {

Status write_entry(objects::ByteSource& stored, std::uint16_t method, const std::filesystem::path& dest,
                   const ExpectedEntry& expected, const objects::WriteProgress& progress) {
  if (method == 0) return objects::write_verified(stored, dest, expected, progress);
  objects::InflateSource inflated(stored, objects::InflateSource::Format::RawDeflate);
  return objects::write_verified(inflated, dest, expected, progress);
}

}  // namespace

Status install_entry(const CentralDirectory& dir, const std::string& name, const std::filesystem::path& dest,
                     const ExpectedEntry& expected, const objects::WriteProgress& progress) {
  const auto it = dir.entries.find(name);
  if (it == dir.entries.end()) return UpdateError::not_found(dir.path + ": " + name);
  const EntryInfo& e = it->second;
  if (e.size != expected.size || (e.method != 0 && e.method != 8)) return UpdateError::hash_mismatch(dest.string());
  const auto range = entry_range(dir, name);
  RangeReader reader(*dir.remote, dir.path, dir.size, range->first, range->second);
  auto header = reader.read_exact(30);
  if (!header.ok()) return header.error();
  Bytes local{*header};
  const std::uint64_t n = local.u16(26);
  const std::uint64_t m = local.u16(28);
  const std::uint64_t data_start = e.header_offset + 30 + n + m;
  if (local.u32(0) != kLocalSig || data_start < e.header_offset || data_start > kU64Max - e.stored_size ||
      data_start + e.stored_size > dir.size) {
    return UpdateError::other(dir.path + ": cabecalho local invalido (" + name + ")");
  }
  // The local extra field may be longer than estimated: read to the real end.
  reader.set_end(data_start + e.stored_size);
  PATCHCORE_TRY(reader.skip(n + m));
  objects::LimitedSource stored(reader, e.stored_size);
  return write_entry(stored, e.method, dest, expected, progress);
}

Status install_from_block(const CentralDirectory& dir, std::string_view block, std::uint64_t block_start,
                          const std::string& name, const std::filesystem::path& dest, const ExpectedEntry& expected,
                          const objects::WriteProgress& progress) {
  const auto it = dir.entries.find(name);
  if (it != dir.entries.end()) {
    const EntryInfo& e = it->second;
    if (e.header_offset >= block_start && e.size == expected.size && (e.method == 0 || e.method == 8)) {
      const std::uint64_t at = e.header_offset - block_start;
      Bytes bytes{block};
      const std::uint32_t sig = bytes.u32(at);
      const std::uint64_t n = bytes.u16(at + 26);
      const std::uint64_t m = bytes.u16(at + 28);
      if (bytes.ok && sig == kLocalSig && at + 30 <= block.size()) {
        const std::uint64_t data = at + 30 + n + m;
        if (data <= block.size() && e.stored_size <= block.size() - data) {
          objects::MemorySource stored(block.substr(static_cast<std::size_t>(data), static_cast<std::size_t>(e.stored_size)));
          return write_entry(stored, e.method, dest, expected, progress);
        }
      }
    }
  }
  return install_entry(dir, name, dest, expected, progress);
}

}  // namespace patchcore::fullzip
