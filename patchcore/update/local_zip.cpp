// Extraction of an archive on disk (a downloaded patch) with the engine's own path rules:
// no links, no unsafe names, no two names that differ only in case.
#include <zip.h>

#include <memory>
#include <set>

#include "patchcore/fileio/output_file.h"
#include "patchcore/text/text.h"
#include "patchcore/update/engine.h"

namespace patchcore::update {

namespace fs = std::filesystem;

namespace {

// Code page 437, bytes 0x80 to 0xFF, for names that are not UTF-8.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

std::string from_cp437(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    // Bytes below 0x80 are taken as ASCII, the others through the table: 0x81 is entry 1, U+00FC.
    text::append_utf8(out, c < 0x80 ? c : kCp437High[c - 0x80]);
  }
  return out;
}

UpdateError zip_error(zip_error_t* error) {
  // System failures keep their errno, so they are reported as I/O errors and not as a bad archive.
  if (zip_error_system_type(error) == ZIP_ET_SYS) return UpdateError::io_errno(zip_error_code_system(error));
  return UpdateError::other(std::string("zip invalido: ") + zip_error_strerror(error));
}

UpdateError archive_error(zip_t* za) { return zip_error(zip_get_error(za)); }

struct ZipCloser {
  // Discarding closes the archive without writing anything back, which is all a read-only archive
  // needs.
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

// Works in two passes: the first checks every name, the second writes. A bad name anywhere in the
// archive therefore stops the call before a file is created. A failure in the second pass leaves
// the files already finished in place.
Result<std::vector<std::string>> install_local_full_zip(const fs::path& archive, const fs::path& target) {
  int code = 0;
  std::unique_ptr<zip_t, ZipCloser> za(zip_open(archive.c_str(), ZIP_RDONLY, &code));
  if (!za) {
    // With no archive handle to ask, the error is rebuilt from the code. It is converted before
    // zip_error_fini, which releases what the message text may rest on.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    UpdateError e = zip_error(&error);
    zip_error_fini(&error);
    return e;
  }
  const zip_int64_t count = zip_get_num_entries(za.get(), 0);
  struct Entry {
    zip_uint64_t index;
    ignore::SafePath path;
  };
  std::vector<Entry> entries;
  std::set<std::string> seen;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    // The raw bytes are asked for so that the choice between UTF-8 and code page 437 is made here
    // and not by libzip.
    const char* raw = zip_get_name(za.get(), index, ZIP_FL_ENC_RAW);
    if (!raw) return archive_error(za.get());
    const std::string_view bytes(raw);
    const std::string name = text::is_utf8(bytes) ? std::string(bytes) : from_cp437(bytes);
    // Folder entries are skipped; folders come from the paths of the files, so an empty folder in
    // the archive is not created.
    if (!name.empty() && (name.back() == '/' || name.back() == '\\')) continue;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // For Unix entries the upper 16 bits hold the file mode, and 0xA000 is the type of a symbolic
    // link. Mode 0xA1FF is refused, while a regular file's 0x81A4 leaves 0x8000 after the mask and
    // passes.
    if (zip_file_get_external_attributes(za.get(), index, 0, &opsys, &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0xA000) == 0xA000) {
      return UpdateError::unsafe_path(name);
    }
    auto safe = ignore::safe_relative_path(name);
    if (!safe.ok()) return safe.error();
    // "Data/a.txt" and "data/A.txt" would land on the same file wherever the file system ignores
    // case, the later one replacing the earlier.
    if (!seen.insert(text::lower_ascii(safe->text)).second) return UpdateError::unsafe_path(name);
    entries.push_back(Entry{index, std::move(*safe)});
  }
  std::vector<std::string> written;
  std::string buffer(64 * 1024, '\0');
  for (const Entry& entry : entries) {
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(za.get(), entry.index, 0));
    if (!file) return archive_error(za.get());
    const fs::path dest = target / entry.path.path();
    PATCHCORE_TRY(fileio::create_folders(dest.parent_path()));
    // The content goes to a neighbouring part file and takes its real name only after a successful
    // flush and close, so a failed read or write never leaves half a file under the final name.
    const fs::path part = dest.string() + ".part";
    fileio::OutputFile out;
    Status st = out.create(part);
    // A failed create skips the loop and a failed write ends it, both through st; a read of 0
    // bytes is the normal end.
    while (st.ok()) {
      const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
      if (n < 0) {
        st = zip_error(zip_file_get_error(file.get()));
        break;
      }
      if (n == 0) break;
      st = out.write(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    if (st.ok()) st = out.flush_and_close();
    if (st.ok()) st = fileio::rename_over(part, dest);
    // Failures of create, read, write, flush and rename all arrive here in st, so the part file is
    // cleaned up in one place.
    if (!st.ok()) {
      out.close();
      fileio::remove_quietly(part);
      return st.error();
    }
    written.push_back(entry.path.text);
  }
  return written;
}

}  // namespace patchcore::update
