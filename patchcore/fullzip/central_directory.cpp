// The full archive's central directory, read from its tail by ranged requests.
#include <limits>

#include "patchcore/fullzip/full_archive.h"
#include "patchcore/fullzip/range_stream.h"
#include "patchcore/fullzip/zip_bytes.h"
#include "patchcore/text/text.h"

namespace patchcore::fullzip {

namespace {

// The end record is 22 bytes plus a comment whose length is a 16-bit field, so the record must
// start within the last 65557 bytes.
constexpr std::uint64_t kTail = 22 + 65535;
constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();

// The stored name as UTF-8 (invalid bytes replaced), with '\\' turned into '/'.
std::string entry_name(std::string_view raw) {
  std::string out;
  for (char32_t cp : text::decode_utf8_lossy(raw)) text::append_utf8(out, cp == U'\\' ? U'/' : cp);
  return out;
}

}  // namespace

// Fetches the tail, finds the end record in it, follows the zip64 record if needed, then walks the
// directory into a map by name. Structural faults are refused with the path and a short reason,
// while fetch errors pass through unchanged. The result keeps a pointer to remote, which must
// outlive it.
Result<CentralDirectory> read_central_directory(const remote::Remote& remote, std::string path, std::uint64_t size) {
  const auto refuse = [&](const char* reason) {
    return UpdateError::other(path + ": zip invalido (" + reason + ")");
  };
  if (size < 22) return refuse("pequeno demais");
  const std::uint64_t tail_len = std::min(size, kTail);
  const std::uint64_t tail_start = size - tail_len;
  auto tail_bytes = remote.fetch_range(path, tail_start, tail_len, size);
  if (!tail_bytes.ok()) return tail_bytes.error();
  ZipBytes tail{*tail_bytes};

  std::optional<std::uint64_t> end_at;
  // Searches backwards, so the signature nearest the end wins. The decrement inside the test lets
  // the unsigned index reach 0: a 22-byte archive tries just that one position.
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

  // A field at its maximum means the real value is in the zip64 record, found through the 20-byte
  // locator directly before the end record.
  if (count == 0xFFFF || dir_size == 0xFFFFFFFF || dir_offset == 0xFFFFFFFF) {
    if (*end_at < 20) return refuse("zip64");
    const std::uint64_t locator = *end_at - 20;
    if (tail.u32(locator) != kLocatorSig) return refuse("zip64");
    const std::uint64_t record = tail.u64(locator + 8);
    // The first comparison keeps record + 56 from wrapping around before it is checked against the
    // size.
    if (!tail.ok || record > kU64Max - 56 || record + 56 > size) return refuse("zip64");
    auto rec_bytes = remote.fetch_range(path, record, 56, size);
    if (!rec_bytes.ok()) return rec_bytes.error();
    ZipBytes rec{*rec_bytes};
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
  // A directory inside the tail costs no second request. For an archive of 10000000 bytes the tail
  // starts at 9934443, so a directory at 9950000 is cut out from position 15557.
  if (dir_offset >= tail_start) {
    dir_bytes = tail_bytes->substr(static_cast<std::size_t>(dir_offset - tail_start), static_cast<std::size_t>(dir_size));
  } else {
    dir_bytes.reserve(static_cast<std::size_t>(dir_size));
    RangeStream stream(remote, path, size, dir_offset, dir_offset + dir_size);
    PATCHCORE_TRY(stream.run([&](std::string_view bytes) {
      dir_bytes.append(bytes);
      return success();
    }));
  }
  if (dir_bytes.size() < dir_size) return refuse("diretorio central");

  CentralDirectory out;
  out.path = path;
  out.remote = &remote;
  out.size = size;
  ZipBytes dir{dir_bytes};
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
    // Each length is checked against what remains after the earlier parts, so the subtraction in
    // the next check cannot go below zero.
    if (n > dir_bytes.size() - at - 46) return refuse("nome");
    const std::string name = entry_name(std::string_view(dir_bytes).substr(at + 46, n));
    if (m > dir_bytes.size() - at - 46 - n) return refuse("extra");
    if (stored == 0xFFFFFFFF || plain == 0xFFFFFFFF || offset == 0xFFFFFFFF) {
      if (m < 4) return refuse("zip64");
      ZipBytes extra{std::string_view(dir_bytes).substr(at + 46 + n, m)};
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
      ZipBytes data{std::string_view(dir_bytes).substr(at + 46 + n + field->first, field->second)};
      std::uint64_t v = 0;
      // The extra field holds only the values that were at their maximum, in this order. If only
      // offset is, its value is the first 8 bytes, which is why v advances only for slots that are
      // read.
      for (std::uint64_t* slot : {&plain, &stored, &offset}) {
        if (*slot != 0xFFFFFFFF) continue;
        *slot = data.u64(v);
        v += 8;
        if (!data.ok) return refuse("zip64");
      }
    }
    // Entries with the encryption bit set are left out, so a lookup does not find them; of two
    // equal names the later one stays.
    if ((flags & 1) == 0) out.entries[name] = EntryInfo{stored, plain, offset, n, method};
    at += 46 + n + m + k;
  }
  return out;
}

// The range starts at the local header and adds 30 fixed bytes, the name, 1024 bytes of slack and
// the stored data. Offset 1000, name length 10 and stored size 500 give an end of 2564, cut to the
// archive's size. The sums saturate, so huge sizes from the directory cannot wrap to a small end.
// An unknown name gives nullopt.
std::optional<std::pair<std::uint64_t, std::uint64_t>> entry_range(const CentralDirectory& dir, const std::string& name) {
  const auto it = dir.entries.find(name);
  if (it == dir.entries.end()) return std::nullopt;
  const EntryInfo& e = it->second;
  std::uint64_t end = text::saturating_add(text::saturating_add(text::saturating_add(e.header_offset, 30), e.name_len), 1024);
  end = std::min(text::saturating_add(end, e.stored_size), dir.size);
  return std::make_pair(e.header_offset, end);
}

}  // namespace patchcore::fullzip
