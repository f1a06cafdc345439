/*
 * Records a version only after the sync has succeeded; if it fails, version.ini is not written.
 */
#include "patchcore/fileio/durability.h"
#include "patchcore/update/engine.h"

namespace patchcore::update {

Status record_version(const UpdateContext& ctx, const Version& version, std::uint32_t cliver) {
  PATCHCORE_TRY(fileio::sync_file_system(ctx.game_dir));
  return release::write_version_ini(ctx.game_dir, version, cliver);
}

}  // namespace patchcore::update
