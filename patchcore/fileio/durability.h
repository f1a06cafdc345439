#pragma once
// Durability by batch. The engine writes and verifies a whole batch of staged files
// without forcing each to the disk, makes the batch durable with one sync of the file
// system that holds the game folder, and only then renames the files into place. Before
// "version.ini" is written the renames are made durable the same way, so the version file
// never names a release whose files could still be lost, and a crash or a power cut at
// any point leaves every name of the game folder on a whole file, old or new.
#include <filesystem>

#include "patchcore/error/update_error.h"

namespace patchcore::fileio {

// Forces every written file and folder change of the file system that holds `folder` to
// the disk (syncfs). Io when the folder cannot be opened or the system reports a failed
// write-back.
Status sync_file_system(const std::filesystem::path& folder);
// The same through a descriptor of a folder already open.
Status sync_file_system_at(int folder_fd);

}  // namespace patchcore::fileio
