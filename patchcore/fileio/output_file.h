#pragma once
// Files the engine writes: a 64 KiB write buffer in front of a POSIX descriptor (a response
// arrives in pieces of at most 16 KiB, and a system call per piece cost more than the copy
// into the buffer). Files staged for the game folder are closed without forcing them to
// the disk one by one: the run makes a whole batch durable before the renames that put it
// in place (durability.h).
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "patchcore/error/update_error.h"

namespace patchcore::fileio {

class OutputFile {
public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates or truncates the file.
  Status create(const std::filesystem::path& path);
  // Opens an existing file for writing, neither creating nor truncating it.
  Status open_existing(const std::filesystem::path& path);
  Status set_length(std::uint64_t length);
  // Moves the write position (after flushing what is buffered).
  Status seek(std::uint64_t offset);
  Status write(std::string_view bytes);
  Status flush();
  // Flushes the buffer and asks the system to start writing [offset, offset + length) to
  // the disk now, without waiting, so that a later sync finds little left to do.
  Status start_writeback(std::uint64_t offset, std::uint64_t length);
  // Flushes the buffer and closes, reporting a failure of either.
  Status flush_and_close();
  // Flushes the buffer and forces the data to the disk, then closes.
  Status sync_and_close();
  void close();

private:
  int fd_ = -1;
  char buffer_[64 * 1024];
  std::size_t used_ = 0;
};

// Renames `from` over `to`, replacing an existing file.
Status rename_over(const std::filesystem::path& from, const std::filesystem::path& to);
// Deletes a file, ignoring every failure.
void remove_quietly(const std::filesystem::path& path);
// Creates a folder with all its missing ancestors (nothing for an empty path).
Status create_folders(const std::filesystem::path& folder);
// Writes the bytes to `temp`, forces them to the disk and renames `temp` over `target`;
// on any failure `temp` is removed and the target is left as it was.
Status write_file_durably(const std::filesystem::path& temp, const std::filesystem::path& target,
                          std::string_view bytes);

}  // namespace patchcore::fileio
