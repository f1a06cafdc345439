/*
 * Opens, lists, replaces and deletes files by game name, which the GamePath functions first turn
 * into a real path. Files opened without 'b' get a second stdio stream on top of the raw one,
 * whose callbacks translate line ends; closing the outer stream closes the raw one and frees the
 * shared TextStream. Failures come back as null, false or an empty list.
 */
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

#include "platform/GamePath.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// Text mode over a binary FILE: CR LF reads as LF, LF writes as CR LF.
struct TextStream {
  std::FILE* raw = nullptr;
  bool pendingCr = false;  // a CR read at the end of the last chunk, not yet given out
};

// A CR is held back until the next byte shows whether it starts a CR LF pair. "a CR LF b" gives "a
// LF b", while "a CR b" comes out unchanged. The flag lives in the stream, so a pair split over
// two calls still joins.
ssize_t TextRead(void* cookie, char* out, size_t size) {
  auto* s = static_cast<TextStream*>(cookie);
  size_t produced = 0;
  while (produced < size) {
    int c = std::fgetc(s->raw);
    if (c == EOF) {
      if (s->pendingCr) {
        out[produced++] = '\r';
        s->pendingCr = false;
      }
      break;
    }
    if (s->pendingCr) {
      s->pendingCr = false;
      if (c != '\n') {
        out[produced++] = '\r';
        if (produced == size) {
          // The lone CR took the last free place, so the byte after it goes back for the next
          // call.
          std::ungetc(c, s->raw);
          break;
        }
      }
    }
    if (c == '\r') {
      s->pendingCr = true;
      continue;
    }
    out[produced++] = static_cast<char>(c);
  }
  // Bytes read before an error are handed out first; the error is reported only when there are
  // none.
  if (produced == 0 && std::ferror(s->raw)) return -1;
  return static_cast<ssize_t>(produced);
}

ssize_t TextWrite(void* cookie, const char* data, size_t size) {
  auto* s = static_cast<TextStream*>(cookie);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n' && std::fputc('\r', s->raw) == EOF) return -1;
    if (std::fputc(data[i], s->raw) == EOF) return -1;
  }
  // Counts the caller's bytes, not the added CRs: "a LF" puts three bytes in the file and returns
  // 2.
  return static_cast<ssize_t>(size);
}

int TextSeek(void* cookie, off64_t* offset, int whence) {
  auto* s = static_cast<TextStream*>(cookie);
  // A held CR belongs to the old position and would otherwise come out ahead of the bytes at the
  // new one.
  s->pendingCr = false;
  if (fseeko(s->raw, *offset, whence) != 0) return -1;
  *offset = ftello(s->raw);
  return 0;
}

int TextClose(void* cookie) {
  std::unique_ptr<TextStream> s(static_cast<TextStream*>(cookie));
  return std::fclose(s->raw) == 0 ? 0 : -1;
}

bool IsWriteMode(const char* mode) { return std::strpbrk(mode, "wa+") != nullptr; }

}  // namespace

std::FILE* OpenFile(std::string_view name, const char* mode) {
  fs::path path;
  // Modes starting with 'r', "r+" included, need an existing file; "w" and "a" may create one.
  if (IsWriteMode(mode) && mode[0] != 'r') {
    path = ResolveForWrite(name);
  } else {
    auto found = ResolveExisting(name);
    if (!found) {
      errno = ENOENT;
      return nullptr;
    }
    path = *found;
  }
  std::string rawMode;
  for (const char* m = mode; *m; ++m)
    if (*m != 't' && *m != 'b') rawMode += *m;
  // The raw stream is opened binary in either case, so "rt" becomes "rb" and line ends are
  // translated only by the callbacks.
  rawMode += 'b';
  std::FILE* raw = std::fopen(path.c_str(), rawMode.c_str());
  if (!raw || std::strchr(mode, 'b')) return raw;

  auto* stream = new TextStream{raw};
  std::FILE* text = fopencookie(stream, rawMode.c_str(),
                                cookie_io_functions_t{TextRead, TextWrite, TextSeek, TextClose});
  // Without the outer stream TextClose will never run, so both objects are released here.
  if (!text) {
    std::fclose(raw);
    delete stream;
  }
  return text;
}

bool FileExists(std::string_view name) { return ResolveExisting(name).has_value(); }

bool DeleteFile(std::string_view name) {
  auto found = ResolveExisting(name);
  std::error_code ec;
  // The regular-file test matters because fs::remove would also delete an empty folder.
  return found && fs::is_regular_file(*found, ec) && fs::remove(*found, ec);
}

bool CreateDirectory(std::string_view name) {
  std::error_code ec;
  const fs::path path = ResolveForWrite(name);
  fs::create_directory(path, ec);
  // Judged by the outcome, so a folder that already exists counts as success.
  return fs::is_directory(path, ec);
}

std::vector<std::string> ListDirectory(std::string_view folder) {
  std::vector<std::string> names;
  auto found = ResolveExisting(folder);
  if (!found) return names;
  std::error_code ec;
  for (fs::directory_iterator it(*found, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// Takes over the file: it is closed here and the caller must not use it again.
std::vector<uint8_t> ReadWholeFile(std::FILE* file) {
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(file);
  return bytes;
}

}  // namespace platform

namespace platform {

// Copies to a temporary name beside the target and then renames it over the target, so a copy that
// fails midway leaves the old target untouched.
bool ReplaceFileFrom(std::string_view source, std::string_view target) {
  namespace fs = std::filesystem;
  const std::optional<fs::path> from = ResolveExisting(source);
  if (!from || !fs::is_regular_file(*from)) return false;
  const fs::path to = ResolveForWrite(target);
  fs::path temporary = to;
  temporary += ".tmp";
  std::error_code error;
  fs::copy_file(*from, temporary, fs::copy_options::overwrite_existing, error);
  if (!error) {
    if (std::FILE* file = std::fopen(temporary.c_str(), "rb+")) {
      std::fflush(file);
      // Pushes the copy to disk before the rename makes it the target.
      fsync(fileno(file));
      std::fclose(file);
    }
    if (fs::exists(to, error))
      fs::permissions(to, fs::perms::owner_write, fs::perm_options::add, error);
    // Trouble with the permissions is not final; the rename alone decides.
    error.clear();
    fs::rename(temporary, to, error);
  }
  if (!error) return true;
  fs::remove(temporary, error);
  return false;
}

}  // namespace platform
